# Runs at install time (cmake --install): writes
# share/applications/<identifier>.desktop with Exec naming the bundle's
# executable under the final prefix.
#
# The path is quoted and escaped as desktop entries require, so a prefix with
# spaces, quotes or dollars still launches the program and nothing else:
# first the quoting rule (\ " ` $ take a backslash), then the string rule
# (every backslash doubles), and % doubles for the field codes.
set(exec "${CMAKE_INSTALL_PREFIX}/${ORVEL_BUNDLE_NAME}/bin/orvel")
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

set(desktop "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/${ORVEL_BUNDLE_IDENTIFIER}.desktop")
message(STATUS "Installing: ${desktop}")
configure_file("${ORVEL_DESKTOP_TEMPLATE}" "${desktop}" @ONLY)
