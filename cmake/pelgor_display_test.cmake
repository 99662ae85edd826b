# pelgor_display_test(NAME ARGS...): a test that needs a display, run under a private X
# server (scripts/xvfb-test.sh ARGS...) and labelled `gui`, so that `ctest -LE gui` runs
# the rest on a machine without one.
function(pelgor_display_test name)
  add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/scripts/xvfb-test.sh ${ARGN})
  set_property(TEST ${name} APPEND PROPERTY LABELS gui)
endfunction()
