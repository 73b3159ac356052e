# stratik_register_component(<target> [REGISTRY <file>])
# Registers the component library <target> after each build, by running regsvr on
# it against the build tree's registry (${CMAKE_BINARY_DIR}/registry by default).
# The library is built without GNU unique symbols, which would keep it from ever
# being unloaded (CoFreeUnusedLibraries); static libraries linked into a component
# should avoid inline variables and function-local statics in headers for the same reason.
function(stratik_register_component target)
  cmake_parse_arguments(R "" "REGISTRY" "" ${ARGN})
  if(NOT R_REGISTRY)
    set(R_REGISTRY ${CMAKE_BINARY_DIR}/registry)
  endif()
  add_dependencies(${target} regsvr)
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env STRATIK_REGISTRY=${R_REGISTRY} ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:regsvr> $<TARGET_FILE:${target}>
    COMMENT "Registering ${target}"
    VERBATIM)
endfunction()
