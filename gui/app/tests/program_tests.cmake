# The tests that start the whole program: those of the lower libraries' windows that run in
# the program's own main window in one program, the main window's commands in another (both
# put the program back as it started after each test), those that make main windows of their
# own (the program's go before them) in a third, and a few that lean on the engine's state
# one program each. They reach the windows of every library as a user reaches them, so they
# live here, with the program they link: a change in the main window relinks none of those libraries'
# own tests. Each test is a CTest test of its own, under a private X server.

# pelgor_program_tests(NAME MAIN SOURCES...): a test program of the sources (below gui/)
# around the program's objects, started by MAIN (gui/app/tests).
function(pelgor_program_tests name main)
  list(TRANSFORM ARGN PREPEND ${CMAKE_SOURCE_DIR}/gui/)
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/tests/${main} ${ARGN})
  target_link_libraries(${name} PRIVATE pelgor_gui_program pelgor_gui_test_support pelgor_test_folders GTest::gtest)
  target_compile_definitions(${name} PRIVATE PELGOR_TESTDATA_DIR="${CMAKE_SOURCE_DIR}/testdata"
    PELGOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}" PELGOR_SHOT_DIR="${CMAKE_BINARY_DIR}" PELGOR_CLI="$<TARGET_FILE:pelgor-cli>")
  add_dependencies(${name} pelgor-cli resource_archive)
  # the list of its tests needs no display, but each test does
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/xvfb-test.sh)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES LABELS gui TIMEOUT 180)
endfunction()

pelgor_program_tests(pelgor_program_tests joined_program_tests_main.cpp
  # the engine's model window record, the bridge's requests, model windows and display texts;
  # a classic window's docked host, and an output window's quit beside the engine's
  app/tests/model_record_test.cpp app/tests/bridge_test.cpp app/tests/classic_window_host_test.cpp
  # the analysis tools' graph requests from a worker, with runs that pelgor-cli writes;
  # engine text into text windows (Document against pelgor-cli, a worker's lines, a closed
  # window, Show Text Window); the Table and Units Check tools
  app/tests/tool_graph_bridge_test.cpp app/tests/text_window_services_test.cpp app/tests/tool_table_bridge_test.cpp
  # Check Model's rows against pelgor-cli check's messages, records from a worker amid refreshes
  app/tests/syntax_pane_test.cpp
  # the subscript range selection dialog; Find and Replace Names (renames in the equations
  # and on the sketch, clashes counted, one undo step); Reform/Clean against the engine's
  # own rewrite
  app/tests/subscript_range_dialog_test.cpp app/tests/find_replace_names_test.cpp app/tests/reform_clean_test.cpp
  # the equation editor pane (filling, typing, saving with its undo point, a parse error on
  # its page, undo, the history and Escape) and a lookup's page in it
  app/tests/equation_editor_test.cpp app/tests/lookup_page_test.cpp
  # the subscripts pane's settings and its place; the model dictionary; the spell check;
  # the model-test panel and its runs; the subscripts pane and its range dialog; the
  # struxel browser on a copy of the library
  app/tests/subscripts_settings_test.cpp app/tests/model_dictionary_test.cpp app/tests/spell_check_dialog_test.cpp
  app/tests/plausor_panel_test.cpp app/tests/subscripts_panel_test.cpp app/tests/struxel_browser_test.cpp
  # the model dialogs: import layout, the pick-one list, the groups and the publish dialog,
  # whose package pelgor-cli checks
  app/tests/model_dialogs_test.cpp
  # Model > Model Settings and File > New; reference modes kept by undo
  app/tests/model_settings_command_test.cpp app/tests/refmode_undo_test.cpp
  # the simulation control dialog; the sensitivity set-up, save-list and sensitivity page,
  # whose files run as pelgor-cli runs them; on-sketch controls
  app/tests/sim_control_test.cpp app/tests/sensitivity_dialogs_test.cpp app/tests/sketch_controls_test.cpp)

pelgor_program_tests(pelgor_command_tests joined_program_tests_main.cpp
  # the file commands, the lookup editor pane, the Output Windows
  # commands and quitting with a kept output window open (by itself only: it ends the program)
  mainwindow/tests/file_commands_test.cpp mainwindow/tests/lookup_pane_test.cpp
  mainwindow/tests/output_windows_commands_test.cpp mainwindow/tests/output_windows_exit_test.cpp
  # a game through the main window's commands; models opened, closed and made new in one
  # session, each run, played and run live
  mainwindow/tests/game_commands_test.cpp mainwindow/tests/model_session_test.cpp
  # live mode: started, a slider dragged and stopped; a value typed over a slider's number
  mainwindow/tests/live_mode_test.cpp mainwindow/tests/live_slider_value_test.cpp
  # sensitivity to all's progress count; live mode from a sensitivity run's chart; graphs
  # placed on the sketch, outside and inside live mode
  mainwindow/tests/sens_to_all_main_test.cpp mainwindow/tests/sens_live_test.cpp
  mainwindow/tests/embedded_graphs_test.cpp mainwindow/tests/embedded_live_graphs_test.cpp
  # the Help menu (About, the documentation address, the problem report) and a packaged
  # model's menus; every menu item, tool and pop-up item against the command table
  mainwindow/tests/help_commands_test.cpp mainwindow/tests/packaged_menu_test.cpp mainwindow/tests/command_table_test.cpp
  # the project pane (its tree, watcher and file operations, files opened by kind, the
  # documentation tool); Export as XMILE and Compare Models
  mainwindow/tests/project_pane_test.cpp mainwindow/tests/model_file_commands_test.cpp
  # sliders of words, input sliders, the time slider, overrides and arrays; live overrides
  # against pelgor-cli; the message window (a failed run's messages as pelgor-cli writes them,
  # worker lines); the start screen and its latest-version check against a local https host
  # (python3 and openssl make it)
  mainwindow/tests/live_sliders_test.cpp mainwindow/tests/live_override_test.cpp
  mainwindow/tests/message_window_test.cpp mainwindow/tests/start_screen_test.cpp)

# The wait for engine work and the follow-up runs the engine asks for, in a program of its
# own: once the simulation control dialog has opened in a window (other tests of the
# commands open it), that window leaves every follow-up to the dialog for its life.
add_executable(gui_run_wait_tests ${CMAKE_CURRENT_SOURCE_DIR}/tests/program_tests_main.cpp
  ${CMAKE_SOURCE_DIR}/gui/mainwindow/tests/run_wait_test.cpp)
target_link_libraries(gui_run_wait_tests PRIVATE pelgor_gui_program pelgor_gui_test_support pelgor_test_folders GTest::gtest)
target_compile_definitions(gui_run_wait_tests PRIVATE PELGOR_TESTDATA_DIR="${CMAKE_SOURCE_DIR}/testdata"
  PELGOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}" PELGOR_SHOT_DIR="${CMAKE_BINARY_DIR}" PELGOR_CLI="$<TARGET_FILE:pelgor-cli>")
add_dependencies(gui_run_wait_tests pelgor-cli resource_archive)
pelgor_display_test(gui_run_wait_tests $<TARGET_FILE:gui_run_wait_tests>)
set_tests_properties(gui_run_wait_tests PROPERTIES TIMEOUT 120)

pelgor_program_tests(pelgor_main_window_tests main_window_tests_main.cpp
  # the option dialogs, the question dialog, the tree control's drags, the toolbar editor
  # with its Save and the next start, the bar's options road and Trovent trees
  app/tests/tool_windows_test.cpp
  # sketch editing with commands and the mouse, the view commands (find, select by kind,
  # the sketch tool bar's menus), tool switching with the sketch's edit commands
  mainwindow/tests/sketch_editing_test.cpp mainwindow/tests/sketch_mouse_test.cpp mainwindow/tests/view_commands_test.cpp
  mainwindow/tests/sketch_commands_test.cpp
  # a sketch saved and opened again, very large views; comments on the sketch
  mainwindow/tests/sketch_store_test.cpp mainwindow/tests/comment_panes_test.cpp
  # the floating object panes (right clicks, the variable, arrow and valve panels, undo,
  # the valve's name side, rescaling); the appearance window and pane
  mainwindow/tests/object_panes_test.cpp mainwindow/tests/appearance_test.cpp
  # the analysis tool bar; the tool bars' preferences item and View Defaults; the control
  # panel with its pages; the selection history of workbench variables
  mainwindow/tests/analysis_toolbar_test.cpp mainwindow/tests/preference_commands_test.cpp
  mainwindow/tests/control_panel_test.cpp mainwindow/tests/selection_history_test.cpp
  # pictures of the sketch (SVG, PNG, PDF) and its printing to a PDF file through the print
  # dialog; what the sketch paints: fills, frames, names, shadows, alignment and pictures
  mainwindow/tests/sketch_export_test.cpp mainwindow/tests/sketch_painting_test.cpp)

# wx/stc/stc.h needs the implicit string encoding (see gui/equations)
set_source_files_properties(${CMAKE_SOURCE_DIR}/gui/app/tests/syntax_pane_test.cpp
  ${CMAKE_SOURCE_DIR}/gui/app/tests/equation_editor_test.cpp ${CMAKE_SOURCE_DIR}/gui/app/tests/lookup_page_test.cpp
  PROPERTIES COMPILE_OPTIONS -UwxNO_IMPLICIT_WXSTRING_ENCODING)
