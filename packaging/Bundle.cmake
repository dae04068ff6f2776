# SPDX-License-Identifier: MIT
# The installed program: a relocatable Orvel.app/ folder under the prefix,
#
#   Orvel.app/Info.json            the information keys the program reads
#   Orvel.app/bin/orvel            the program
#   Orvel.app/libexec/orvel-capture  the capture tool, found from bin/
#   Orvel.app/libexec/orvel-desktop.so  the resident program, loaded by bin/orvel
#   Orvel.app/libexec/orvel-capture-wayland.so  the tool's Wayland routes, loaded by it
#   Orvel.app/Resources/           icons and the legal notice
#
# plus the freedesktop entries that let a desktop list and launch it:
# share/applications/<identifier>.desktop and the icon in the hicolor theme.
# Everything of Orvel's own is linked statically into these four files (the
# modules are found beside the executables that load them) and the rest comes
# from system packages, so the folder can be moved anywhere as it is.

set(ORVEL_BUNDLE_NAME Orvel.app)

# Values are written into JSON and a desktop entry without escaping, so they
# are held to the forms they are meant to have.
if(NOT ORVEL_BUNDLE_IDENTIFIER MATCHES "^[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$")
  message(FATAL_ERROR "ORVEL_BUNDLE_IDENTIFIER must be a reverse-DNS name, got '${ORVEL_BUNDLE_IDENTIFIER}'")
endif()
if(NOT ORVEL_BUILD_NUMBER MATCHES "^[0-9]+$")
  message(FATAL_ERROR "ORVEL_BUILD_NUMBER must be a whole number, got '${ORVEL_BUILD_NUMBER}'")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/Info.json.in ${CMAKE_BINARY_DIR}/packaging/Info.json @ONLY)

install(FILES ${CMAKE_BINARY_DIR}/packaging/Info.json DESTINATION ${ORVEL_BUNDLE_NAME})
install(TARGETS orvel RUNTIME DESTINATION ${ORVEL_BUNDLE_NAME}/bin)
install(TARGETS orvel-capture RUNTIME DESTINATION ${ORVEL_BUNDLE_NAME}/libexec)
# Loaded, not run: no execute bit, as for any shared object.
install(TARGETS orvel-desktop orvel-capture-wayland LIBRARY DESTINATION ${ORVEL_BUNDLE_NAME}/libexec
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/Legal DESTINATION ${ORVEL_BUNDLE_NAME}/Resources)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/orvel.svg DESTINATION ${ORVEL_BUNDLE_NAME}/Resources
  RENAME AppIcon.svg)

install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/orvel.svg DESTINATION share/icons/hicolor/scalable/apps
  RENAME ${ORVEL_BUNDLE_IDENTIFIER}.svg)

# The desktop entry names the executable by absolute path, which is only known
# once the install prefix is (cmake --install --prefix may change it), so it is
# written at install time by InstallDesktopEntry.cmake.
install(CODE "
  set(ORVEL_PROGRAM_PATH \"${ORVEL_BUNDLE_NAME}/bin/orvel\")
  set(ORVEL_CAPTURE_TOOL_PATH \"${ORVEL_BUNDLE_NAME}/libexec/orvel-capture\")
  set(ORVEL_BUNDLE_IDENTIFIER \"${ORVEL_BUNDLE_IDENTIFIER}\")
  set(ORVEL_DESKTOP_TEMPLATE \"${CMAKE_CURRENT_LIST_DIR}/orvel.desktop.in\")
  set(ORVEL_CAPTURE_DESKTOP_TEMPLATE \"${CMAKE_CURRENT_LIST_DIR}/orvel-capture.desktop.in\")
")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallDesktopEntry.cmake)
