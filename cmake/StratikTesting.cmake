# stratik_add_gtest(<name> SOURCES ... [LIBS ...] [ENV VAR=value ...])
# One GoogleTest executable; every test case becomes a ctest entry. Widget tests
# run headless, and every test gets its own registry file and program folder so
# no test sees another's settings. No test sees the machine's printers: the print
# service is one that is not there (a test of printing starts a service of its own).
set(STRATIK_NO_PRINT_SERVICE "CUPS_SERVER=${CMAKE_BINARY_DIR}/tests/no-print-service.sock")
include(GoogleTest)
find_package(GTest REQUIRED)

function(stratik_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock ${T_LIBS})
  target_compile_definitions(${name} PRIVATE
    STRATIK_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    STRATIK_BIN_DIR="${STRATIK_BIN_DIR}"
    STRATIK_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # gtest_discover_tests keeps only the first variable of an ENVIRONMENT list, so the
  # environment is set by running each test (and the listing) through "cmake -E env".
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "${CMAKE_COMMAND};-E;env;QT_QPA_PLATFORM=offscreen;STRATIK_REGISTRY=${CMAKE_BINARY_DIR}/tests/${name}.registry;ASAN_OPTIONS=detect_leaks=0;${STRATIK_NO_PRINT_SERVICE};${T_ENV}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endfunction()

# stratik_add_wm_test(<name> <target> [ENV VAR=value ...])
# Runs a whole GoogleTest executable once on a private X server with the openbox
# window manager (tests/wm/under-openbox.sh), for what only a real desktop shows:
# where a window manager places dialogs, which window holds the keyboard focus.
function(stratik_add_wm_test name target)
  cmake_parse_arguments(T "" "" "ENV" ${ARGN})
  add_test(NAME ${name}
           COMMAND ${CMAKE_SOURCE_DIR}/tests/wm/under-openbox.sh $<TARGET_FILE:${target}> --gtest_brief=1
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # A whole program on a desktop is among the longest tests: started first, it runs
  # beside the others instead of after them, also in a fresh build without timings.
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "STRATIK_REGISTRY=${CMAKE_BINARY_DIR}/tests/${name}.registry;ASAN_OPTIONS=detect_leaks=0;${STRATIK_NO_PRINT_SERVICE};${T_ENV}"
    COST 1000)
endfunction()
