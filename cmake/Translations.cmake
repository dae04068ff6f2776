# SPDX-License-Identifier: MIT
# The translation catalogs of translations/ (kept by
# scripts/update-translations.sh), compiled by lrelease at build time and built
# into a target as Qt resources, :/i18n/orvel_<language>.qm; the target's code
# calls Q_INIT_RESOURCE(orvel_translations).
#
# Debian 12 ships lrelease in qt6-l10n-tools without Qt's LinguistTools CMake
# package (that comes with qt6-tools-dev), so the program is found here and
# the commands are written out.
set(ORVEL_TRANSLATIONS_DIR ${PROJECT_SOURCE_DIR}/translations CACHE INTERNAL "Where the catalogs live")
set(ORVEL_CATALOGS fr de es pt_BR CACHE INTERNAL "The languages Orvel has a catalog for")

find_program(ORVEL_LRELEASE NAMES lrelease-qt6 lrelease
  HINTS /usr/lib/qt6/bin /usr/lib/qt6/libexec /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/qt6/bin
  DOC "Qt 6's lrelease, which compiles the translation catalogs")
if(NOT ORVEL_LRELEASE)
  message(FATAL_ERROR "lrelease not found: it compiles Orvel's translations. On Debian: "
    "apt-get install qt6-l10n-tools (or set ORVEL_LRELEASE to its path).")
endif()

function(orvel_add_translations target)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/i18n)
  file(MAKE_DIRECTORY ${dir})
  set(qms)
  set(entries)
  foreach(language ${ORVEL_CATALOGS})
    set(ts ${ORVEL_TRANSLATIONS_DIR}/orvel_${language}.ts)
    set(qm ${dir}/orvel_${language}.qm)
    add_custom_command(OUTPUT ${qm}
      COMMAND ${ORVEL_LRELEASE} -silent -nounfinished ${ts} -qm ${qm}
      DEPENDS ${ts}
      COMMENT "Compiling the ${language} catalog"
      VERBATIM)
    list(APPEND qms ${qm})
    string(APPEND entries "    <file alias=\"orvel_${language}.qm\">orvel_${language}.qm</file>\n")
  endforeach()
  set(qrc ${dir}/orvel_translations.qrc)
  file(CONFIGURE OUTPUT ${qrc} CONTENT
    "<RCC>\n  <qresource prefix=\"/i18n\">\n${entries}  </qresource>\n</RCC>\n" @ONLY)
  set(cpp ${dir}/qrc_orvel_translations.cpp)
  add_custom_command(OUTPUT ${cpp}
    COMMAND Qt6::rcc --name orvel_translations --output ${cpp} ${qrc}
    DEPENDS ${qrc} ${qms} Qt6::rcc
    COMMENT "Building the translation catalogs into ${target}"
    VERBATIM)
  set_source_files_properties(${cpp} PROPERTIES SKIP_AUTOGEN ON GENERATED ON)
  target_sources(${target} PRIVATE ${cpp})
  # The code knows its catalogs from this list alone.
  string(REPLACE ";" "," catalogs "${ORVEL_CATALOGS}")
  target_compile_definitions(${target} PRIVATE ORVEL_CATALOGS="${catalogs}")
endfunction()
