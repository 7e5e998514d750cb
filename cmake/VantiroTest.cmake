# vantiro_test(NAME source.cpp [more sources] LIBS lib1 lib2 ...)
#
# One Qt Test executable, registered with CTest. Tests run offscreen and
# get the build's bin folder (where the programs and the prebuilt template
# installation live) through VANTIRO_BIN_DIR. A test that links the test
# installations works on databases and is labelled "database": scripts/test.sh
# runs those once more against a Firebird server.
function(vantiro_test name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VANTIRO_BIN_DIR=${CMAKE_BINARY_DIR}/bin;VANTIRO_SOURCE_DIR=${CMAKE_SOURCE_DIR};ASAN_OPTIONS=detect_leaks=0"
    TIMEOUT 600)
  list(FILTER T_LIBS INCLUDE REGEX "^vantiro_testsupport")
  if(T_LIBS)
    set_tests_properties(${name} PROPERTIES LABELS database)
  endif()
endfunction()
