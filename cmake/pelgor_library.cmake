# pelgor_library(NAME DEPS ...): one static library from the .cpp files of the calling
# folder, and, when the folder has a tests/ subfolder, one GoogleTest binary from it.
#
# Engine code reaches services of layers that are linked in only where they exist through
# weak references; a weak reference does not pull a member out of a static library. So
# every program links the engine libraries it uses whole (pelgor_link_whole): whatever is
# built is in the program, and a stand-in never hides the real service. Layers that exist
# give their services to the layers below through hooks (files_install_hooks and the like),
# which programs call at start; the hooks also install themselves when loaded.

# Links the given engine libraries into target with every member.
function(pelgor_link_whole target)
  set(files)
  foreach(lib ${ARGN})
    list(APPEND files $<TARGET_FILE:${lib}>)
  endforeach()
  target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${files} "LINKER:--no-whole-archive")
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()

function(pelgor_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(pelgor_${name} STATIC ${sources})
  target_include_directories(pelgor_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(pelgor_${name} PUBLIC ${ARG_DEPS})

  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(test_sources)
    add_executable(${name}_tests ${test_sources} ${CMAKE_SOURCE_DIR}/engine/runtime/tests/shared/private_folders.cpp)
    set(engine_libs pelgor_${name})
    foreach(dep ${ARG_DEPS})
      if(dep MATCHES "^pelgor_")
        list(APPEND engine_libs ${dep})
      endif()
    endforeach()
    pelgor_link_whole(${name}_tests ${engine_libs})
    target_link_libraries(${name}_tests PRIVATE ${ARG_TEST_DEPS} GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name}_tests PRIVATE
      PELGOR_TESTDATA_DIR="${CMAKE_SOURCE_DIR}/testdata"
      PELGOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
endfunction()
