# The model dialogs inside the running program, under a private X server: the import
# layout dialog, the pick-one list, the group dialogs and the publish dialog, whose package
# pelgor-cli checks; screenshots go to the build folder.
pelgor_program_test(gui_model_dialogs_tests 300 ${CMAKE_CURRENT_SOURCE_DIR}/tests/model_dialogs_test.cpp)
target_compile_definitions(gui_model_dialogs_tests PRIVATE PELGOR_CLI="$<TARGET_FILE:pelgor-cli>")
add_dependencies(gui_model_dialogs_tests pelgor-cli)
