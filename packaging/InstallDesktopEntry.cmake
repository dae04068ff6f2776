# SPDX-License-Identifier: MIT
# Runs at install time (cmake --install): writes
# share/applications/<identifier>.desktop and <identifier>.capture.desktop
# with Exec naming the installed executables under the final prefix
# (ORVEL_PROGRAM_PATH and ORVEL_CAPTURE_TOOL_PATH, relative to the prefix: the
# bundle and the system package keep them in different places).
#
# The path is quoted and escaped as desktop entries require, so a prefix with
# spaces, quotes or dollars still launches the program and nothing else:
# first the quoting rule (\ " ` $ take a backslash), then the string rule
# (every backslash doubles), and % doubles for the field codes.

# Writes the entry of <template> into <file>, with Exec naming <program>.
function(orvel_install_desktop_entry template file program)
  set(exec "${program}")
  if(exec MATCHES "[\n\r]")
    message(FATAL_ERROR "An install prefix with a line break cannot be named in a desktop entry")
  endif()
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "%" "%%" exec "${exec}")
  set(ORVEL_EXEC "\"${exec}\"")
  set(desktop "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/${file}")
  message(STATUS "Installing: ${desktop}")
  configure_file("${template}" "${desktop}" @ONLY)
endfunction()

orvel_install_desktop_entry("${ORVEL_DESKTOP_TEMPLATE}" "${ORVEL_BUNDLE_IDENTIFIER}.desktop"
  "${CMAKE_INSTALL_PREFIX}/${ORVEL_PROGRAM_PATH}")
# The capture tool has an entry of its own, hidden from menus, for the
# desktops that grant their screenshot interface by desktop entry.
orvel_install_desktop_entry("${ORVEL_CAPTURE_DESKTOP_TEMPLATE}" "${ORVEL_BUNDLE_IDENTIFIER}.capture.desktop"
  "${CMAKE_INSTALL_PREFIX}/${ORVEL_CAPTURE_TOOL_PATH}")
