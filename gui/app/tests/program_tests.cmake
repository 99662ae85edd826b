# Tests that start the whole program: the windows of the lower libraries (the equation
# editor, the model dialogs, the settings, the experiments, the tool windows and the sketch's
# controls) reached as a user reaches them, through the main window. They live here, with the
# program they link, so that a change in the main window relinks none of those libraries' own
# tests.
# The pane inside the running program, under a private X server: Check Model's rows
# against pelgor-cli check's messages, records from a worker amid refreshes.
pelgor_program_test(gui_syntax_pane_tests 300 tests/syntax_pane_test.cpp)
# The subscript range selection dialog on a model of the running program.
pelgor_program_test(gui_range_dialog_tests 120 tests/subscript_range_dialog_test.cpp)
target_compile_definitions(gui_syntax_pane_tests PRIVATE PELGOR_CLI="$<TARGET_FILE:pelgor-cli>")
add_dependencies(gui_syntax_pane_tests pelgor-cli)
target_compile_options(gui_syntax_pane_tests PRIVATE -UwxNO_IMPLICIT_WXSTRING_ENCODING)
# Edit command 6061 in the running program, under a private X server: renames in the
# equations and on the sketch, clashes counted, one undo step, Cancel and the close box;
# the screenshot of the dialog goes to the build folder.
pelgor_program_test(gui_find_replace_names_tests 120 tests/find_replace_names_test.cpp)
# Model > Reform/Clean inside the running program, under a private X server: the dialog's
# starting choices, OK against the engine's own rewrite, Cancel and the close box; the
# screenshot of the dialog goes to the build folder.
pelgor_program_test(gui_reform_clean_tests 120 tests/reform_clean_test.cpp)
# The equation editor pane inside the running program, under a private X server: filling,
# typing, saving with its undo point, a parse error on its page, undo, the history and
# Escape, read back from the edit block and the model; the screenshot goes to the build
# folder.
pelgor_program_test(gui_equation_editor_tests 180 tests/equation_editor_test.cpp)
target_compile_options(gui_equation_editor_tests PRIVATE -UwxNO_IMPLICIT_WXSTRING_ENCODING)
# A lookup's page: the lookup editor in place of the equation text, saved like a text.
pelgor_program_test(gui_lookup_page_tests 120 tests/lookup_page_test.cpp)
target_compile_options(gui_lookup_page_tests PRIVATE -UwxNO_IMPLICIT_WXSTRING_ENCODING)
# The subscripts pane's settings dialog and the record of the pane's place.
pelgor_program_test(gui_subscripts_settings_tests 120 tests/subscripts_settings_test.cpp)

# The model dictionary dialog on the running program's model.
pelgor_program_test(gui_model_dictionary_tests 120 tests/model_dictionary_test.cpp)
# The spell-check dialog on the running program's model.
pelgor_program_test(gui_spell_check_dialog_tests 120 tests/spell_check_dialog_test.cpp)
# The model-test panel and its runs on the running program's model.
pelgor_program_test(gui_plausor_panel_tests 180 tests/plausor_panel_test.cpp)
# The subscripts pane and its range dialog on the running program's model.
pelgor_program_test(gui_subscripts_panel_tests 180 tests/subscripts_panel_test.cpp)
# The struxel browser on a copy of the library, inserting into the running program's model.
pelgor_program_test(gui_struxel_browser_tests 120 tests/struxel_browser_test.cpp)
add_dependencies(gui_struxel_browser_tests resource_archive)

# The model dialogs inside the running program, under a private X server: the import
# layout dialog, the pick-one list, the group dialogs and the publish dialog, whose package
# pelgor-cli checks; screenshots go to the build folder.
pelgor_program_test(gui_model_dialogs_tests 300 tests/model_dialogs_test.cpp)
target_compile_definitions(gui_model_dialogs_tests PRIVATE PELGOR_CLI="$<TARGET_FILE:pelgor-cli>")
add_dependencies(gui_model_dialogs_tests pelgor-cli)

# Model > Model Settings and File > New inside the running program.
pelgor_program_test(gui_model_settings_command_tests 120 tests/model_settings_command_test.cpp)
pelgor_program_test(gui_refmode_undo_tests 120 tests/refmode_undo_test.cpp)

# The simulation control dialog inside the running program, under a private X server: its
# pages against the model's settings, Save, Close, folding, constant changes and the main
# window's commands; screenshots of its pages go to the build folder.
pelgor_program_test(gui_sim_control_tests 300 tests/sim_control_test.cpp)
# The sensitivity set-up, save-list and sensitivity page in the running program, under a
# private X server: ticks, grid editors and labels, and files made through the windows run
# as pelgor-cli runs them; the screenshots go to the build folder.
pelgor_program_test(gui_sensitivity_dialogs_tests 300 tests/sensitivity_dialogs_test.cpp)
target_link_libraries(gui_sensitivity_dialogs_tests PRIVATE pelgor_gui_experiments)
target_compile_definitions(gui_sensitivity_dialogs_tests PRIVATE PELGOR_CLI="$<TARGET_FILE:pelgor-cli>")
add_dependencies(gui_sensitivity_dialogs_tests pelgor-cli)

# The option dialogs, the question dialog, the tree control's drags, the toolbar editor with
# its Save and the next start, the bar's options road and Trovent trees, in the running
# program under a private X server; screenshots of the windows go to the build folder.
pelgor_program_test(gui_tool_windows_tests 300 tests/tool_windows_test.cpp)

# On-sketch controls in the running program.
pelgor_program_test(gui_sketch_controls_tests 180 tests/sketch_controls_test.cpp)
target_compile_definitions(gui_sketch_controls_tests PRIVATE PELGOR_CLI="$<TARGET_FILE:pelgor-cli>")
add_dependencies(gui_sketch_controls_tests pelgor-cli)
