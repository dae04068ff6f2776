# SPDX-License-Identifier: MIT
# Client code for Wayland protocol extensions, generated at build time from the
# descriptions in protocols/ (our own, or the ones Debian's -dev packages ship).
pkg_get_variable(WAYLAND_SCANNER wayland-scanner wayland_scanner)
if(NOT WAYLAND_SCANNER)
  message(FATAL_ERROR "wayland-scanner not found (Debian: libwayland-dev)")
endif()

# orvel_wayland_protocol(<target> <xml>): generates <name>-client.h and its
# glue code into the build tree and adds both to <target>.
function(orvel_wayland_protocol target xml)
  get_filename_component(name ${xml} NAME_WE)
  set(out ${CMAKE_BINARY_DIR}/protocols)
  file(MAKE_DIRECTORY ${out})
  add_custom_command(OUTPUT ${out}/${name}-client.h
    COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${out}/${name}-client.h
    DEPENDS ${xml} VERBATIM)
  add_custom_command(OUTPUT ${out}/${name}-protocol.c
    COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${out}/${name}-protocol.c
    DEPENDS ${xml} VERBATIM)
  target_sources(${target} PRIVATE ${out}/${name}-client.h ${out}/${name}-protocol.c)
  target_include_directories(${target} PUBLIC ${out})
endfunction()
