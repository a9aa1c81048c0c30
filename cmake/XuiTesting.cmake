include(GoogleTest)
find_package(GTest REQUIRED)

set(XUI_TEST_ENV
  "QT_QPA_PLATFORM=offscreen"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
  "ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "XUI_BUILD_DIR=${CMAKE_BINARY_DIR}"
  "XUI_SOURCE_DIR=${CMAKE_SOURCE_DIR}")

# Tests run in a root of their own (tests/run/bin, with tests/run/Data beside it), so settings the
# plug-in's code writes relative to its working folder ("..\Data\ZKV3DAppXUI.ini", ".\Config.ini")
# never change the build tree's own files that the viewer uses.
set(XUI_TEST_WORK_DIR ${CMAKE_BINARY_DIR}/tests/run/bin)
file(MAKE_DIRECTORY ${XUI_TEST_WORK_DIR} ${CMAKE_BINARY_DIR}/tests/run/Data)

# xui_add_test(name SOURCES a.cpp b.cpp LIBS lib1 lib2): one GoogleTest program, each test a ctest.
function(xui_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  # A test reaches the helpers of other test folders ("tests/platform/TempFolder.h") besides
  # the libraries it links.
  xui_include_root(${name} PRIVATE tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${XUI_TEST_WORK_DIR}
    PROPERTIES TIMEOUT 300)
  # gtest_discover_tests splits a list-valued property into separate arguments, so only the first
  # variable would reach ENVIRONMENT: set it on the discovered tests (${name}_TESTS) afterwards.
  set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${env_file}
    "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT [==[${XUI_TEST_ENV}]==])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
endfunction()
