# pelgor_library(NAME DEPS ...): one static library from the .cpp files of the calling
# folder, and, when the folder has a tests/ subfolder and BUILD_TESTING is on, one GoogleTest
# binary from it.
#
# Engine code reaches the layers above it only through their service tables
# (engine/runtime/services.h), so programs and tests link the engine libraries normally.

# pelgor_test_folders: the private settings and log folders every test program starts with
# (engine/runtime/tests/shared/private_folders.cpp) and the session each test found put
# back after it (session_per_test.cpp), compiled once; a test program links it
# itself, as an object library's file goes only to the targets that name it.
if(BUILD_TESTING)
  add_library(pelgor_test_folders OBJECT ${CMAKE_SOURCE_DIR}/engine/runtime/tests/shared/private_folders.cpp
    ${CMAKE_SOURCE_DIR}/engine/runtime/tests/shared/session_per_test.cpp)
  target_include_directories(pelgor_test_folders PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(pelgor_test_folders PRIVATE GTest::gtest)
endif()

function(pelgor_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(pelgor_${name} STATIC ${sources})
  target_include_directories(pelgor_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(pelgor_${name} PUBLIC ${ARG_DEPS})

  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(test_sources AND BUILD_TESTING)
    add_executable(${name}_tests ${test_sources})
    target_link_libraries(${name}_tests PRIVATE pelgor_${name} pelgor_test_folders ${ARG_TEST_DEPS} GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name}_tests PRIVATE
      PELGOR_TESTDATA_DIR="${CMAKE_SOURCE_DIR}/testdata"
      PELGOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
endfunction()
