# voxa_add_test(NAME name SOURCES ... LIBS ...)
# One GoogleTest executable per folder; it runs on Qt's offscreen platform.
function(voxa_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest voxa_testmain)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # Tests may lay out an installation from the medium and the data files.
  target_compile_definitions(${T_NAME} PRIVATE
    VOXA_MEDIUM_DIR="${CMAKE_BINARY_DIR}/medium"
    VOXA_DATA_DIR="${PROJECT_SOURCE_DIR}/data"
    VOXA_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
  add_dependencies(${T_NAME} medium)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VOXA_BIN_DIR=${CMAKE_BINARY_DIR}/bin;VOXA_ALIASES=${CMAKE_BINARY_DIR}/tests/no-such-aliases.conf"
    TIMEOUT 600)
endfunction()

# voxa_add_offset_screen_test(NAME name FILTER pattern)
# Runs the tests of a test program that the filter names once more on a
# screen left of and above the desktop's corner (the platform argument wins
# over the environment), so that window placement is tried away from 0, 0.
function(voxa_add_offset_screen_test)
  cmake_parse_arguments(T "" "NAME;FILTER" "" ${ARGN})
  add_test(NAME ${T_NAME}_offset_screen
    COMMAND ${T_NAME} -platform offscreen:configfile=${PROJECT_SOURCE_DIR}/testsupport/offsetscreen.json
            --gtest_filter=${T_FILTER})
  get_test_property(${T_NAME} ENVIRONMENT environment)
  set_tests_properties(${T_NAME}_offset_screen PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 600)
endfunction()

# voxa_add_bench(NAME name SOURCES ... LIBS ...)
function(voxa_add_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${B_NAME} EXCLUDE_FROM_ALL ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_include_directories(${B_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/testsupport)
  target_compile_definitions(${B_NAME} PRIVATE
    VOXA_MEDIUM_DIR="${CMAKE_BINARY_DIR}/medium"
    VOXA_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
  add_dependencies(${B_NAME} medium)
  set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  add_dependencies(benchmarks ${B_NAME})
endfunction()
