# Helpers that keep the per-area CMake files short: a library is every .cpp below its source
# directories, a test program is every .cpp in its test directory.

# village_library(NAME DIRS dir... [PUBLIC_INCLUDE dir...] [DEPS target...] [PRIVATE_DEPS target...])
function(village_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;PUBLIC_INCLUDE;DEPS;PRIVATE_DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${ARG_PUBLIC_INCLUDE})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    village_warnings(${name})
  else()
    # Nothing built yet for this area: headers and dependencies only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${ARG_PUBLIC_INCLUDE})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
  endif()
endfunction()

# village_test(NAME LABEL label [DIR dir] [LIBS target...] [NO_SANITIZE]): one GoogleTest program
# from every .cpp in DIR (default: the current source directory), each test registered with ctest.
function(village_test name)
  cmake_parse_arguments(ARG "NO_SANITIZE" "LABEL;DIR" "LIBS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    VILLAGE_RESOURCES_DIR="${VILLAGE_RESOURCES_DIR}"
    VILLAGE_TEST_DATA_DIR="${ARG_DIR}/data")
  village_warnings(${name})
  if(ARG_NO_SANITIZE)
    village_no_sanitize(${name})
  endif()
  # llvmpipe renders on the calling thread: its worker threads, still running at exit, can crash
  # LeakSanitizer's tracer on a loaded machine, and pixels do not depend on them.
  gtest_discover_tests(${name} PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "LP_NUM_THREADS=0"
                       DISCOVERY_TIMEOUT 60)
endfunction()

# village_layer_refusal(NAME name LABEL label FILE fixture AS folder EXPECT regex): a ctest that
# runs the layer check on one fixture file as a file of Classes/<folder> and passes when the
# check refuses it with a message matching EXPECT.
function(village_layer_refusal)
  cmake_parse_arguments(ARG "" "NAME;LABEL;FILE;AS;EXPECT" "" ${ARGN})
  add_test(NAME ${ARG_NAME}
           COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DFILES=${ARG_FILE} -DAS=${ARG_AS}
                   -P ${CMAKE_SOURCE_DIR}/cmake/LayerCheck.cmake)
  set_tests_properties(${ARG_NAME} PROPERTIES LABELS ${ARG_LABEL} PASS_REGULAR_EXPRESSION "${ARG_EXPECT}")
endfunction()
