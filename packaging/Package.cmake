# SPDX-License-Identifier: MIT
# The Debian package, made by `cpack -G DEB` in the build folder. It installs
# the same executables as the bundle, laid out as a system package under /usr:
#
#   bin/orvel                         the program
#   libexec/orvel/orvel-capture       the capture tool, found from bin/
#   libexec/orvel/orvel-desktop.so    the resident program, loaded by bin/orvel
#   libexec/orvel/orvel-capture-wayland.so  the tool's Wayland routes, loaded by it
#   share/orvel/Info.json, Legal      the information keys and resources; their
#                                     place tells the program it runs from a
#                                     package, whose files it must not replace
#   share/applications, icons, metainfo, man/man1, doc/orvel
#
# These rules belong to the component "system", left out of a plain
# `cmake --install`, which keeps installing the relocatable bundle.

set(ORVEL_PACKAGE_PREFIX /usr)
set(system COMPONENT system EXCLUDE_FROM_ALL)

# Release records kept by hand must name the version being built.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^orvel \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog must start with the entry of ${PROJECT_VERSION}")
endif()
file(READ ${CMAKE_CURRENT_LIST_DIR}/orvel.metainfo.xml.in metainfo_text)
if(NOT metainfo_text MATCHES "<release version=\"${PROJECT_VERSION}\"")
  message(FATAL_ERROR "packaging/orvel.metainfo.xml.in must list the release ${PROJECT_VERSION}")
endif()

set(packaging_out ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_CURRENT_LIST_DIR}/orvel.metainfo.xml.in
  ${packaging_out}/${ORVEL_BUNDLE_IDENTIFIER}.metainfo.xml @ONLY)

# Debian wants the manual page and the changelog compressed, without a time
# stamp in the gzip header so that the same sources give the same package.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(compressed)
foreach(pair "orvel.1;orvel.1.gz" "changelog;changelog.gz")
  list(GET pair 0 source)
  list(GET pair 1 target)
  add_custom_command(OUTPUT ${packaging_out}/${target}
    COMMAND sh -c "\"$1\" -9nc \"$2\" > \"$3\"" sh ${GZIP_PROGRAM}
      ${CMAKE_CURRENT_LIST_DIR}/${source} ${packaging_out}/${target}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${source} VERBATIM)
  list(APPEND compressed ${packaging_out}/${target})
endforeach()
add_custom_target(orvel-package-files ALL DEPENDS ${compressed})

# Directories as a package has them, whatever the umask of the build.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS orvel RUNTIME DESTINATION bin ${system})
install(TARGETS orvel-capture RUNTIME DESTINATION libexec/orvel ${system})
install(TARGETS orvel-desktop orvel-capture-wayland LIBRARY DESTINATION libexec/orvel
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ ${system})
install(FILES ${packaging_out}/Info.json ${CMAKE_CURRENT_LIST_DIR}/Legal DESTINATION share/orvel ${system})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/orvel.svg DESTINATION share/icons/hicolor/scalable/apps
  RENAME ${ORVEL_BUNDLE_IDENTIFIER}.svg ${system})
install(FILES ${packaging_out}/${ORVEL_BUNDLE_IDENTIFIER}.metainfo.xml DESTINATION share/metainfo ${system})
install(FILES ${packaging_out}/orvel.1.gz DESTINATION share/man/man1 ${system})
# The package's copyright file covers Orvel's own files, in Debian's format;
# the libraries keep theirs in their own packages.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION share/doc/orvel ${system})
install(FILES ${packaging_out}/changelog.gz DESTINATION share/doc/orvel ${system})
install(CODE "
  set(ORVEL_PROGRAM_PATH bin/orvel)
  set(ORVEL_CAPTURE_TOOL_PATH libexec/orvel/orvel-capture)
  set(ORVEL_BUNDLE_IDENTIFIER \"${ORVEL_BUNDLE_IDENTIFIER}\")
  set(ORVEL_DESKTOP_TEMPLATE \"${CMAKE_CURRENT_LIST_DIR}/orvel.desktop.in\")
  set(ORVEL_CAPTURE_DESKTOP_TEMPLATE \"${CMAKE_CURRENT_LIST_DIR}/orvel-capture.desktop.in\")
" ${system})
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallDesktopEntry.cmake ${system})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvel)
set(CPACK_PACKAGE_VENDOR "The Orvel developers")
set(CPACK_PACKAGE_CONTACT "Orvel developers <dev@orvel.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screenshot to compact JPEG, pasted where you click")
set(CPACK_PACKAGING_INSTALL_PREFIX ${ORVEL_PACKAGE_PREFIX})
set(CPACK_INSTALL_PREFIX ${ORVEL_PACKAGE_PREFIX})
# Install with DESTDIR under the final prefix, so the desktop entries name
# /usr/bin/orvel and not the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL system)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_NAME orvel)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://orvel.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opening the captures folder and the download page goes through xdg-open;
# the Wayland backend needs Qt's Wayland platform.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-wayland")
# The synopsis line comes from the summary above; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Orvel lives in the system tray. One shortcut lets you pick a window or
drag an area, another takes the screen under the pointer. Each capture is
stored as a JPEG of bounded size in your pictures folder, put on the
clipboard as the file, the picture or its path, and pasted where you click
next.")
include(CPack)
