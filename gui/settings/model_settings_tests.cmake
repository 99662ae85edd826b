# The model settings dialog: what it needs beyond the folder's library, and its tests.

# The dialog shows the simulation control dialog's integration page.
target_link_libraries(pelgor_gui_settings PUBLIC pelgor_gui_experiments)

# Time bounds, units equivalence lines, the password block and reference-mode files on real models, without a
# display.
add_executable(gui_model_settings_tests tests/time_bounds_values_test.cpp tests/units_equivalence_lines_test.cpp
               tests/model_password_test.cpp tests/reference_mode_file_test.cpp)
target_link_libraries(gui_model_settings_tests PRIVATE pelgor_test_folders)
target_link_libraries(gui_model_settings_tests PRIVATE pelgor_gui_settings pelgor_files pelgor_sketch pelgor_sim
                      pelgor_rundata pelgor_model pelgor_runtime GTest::gtest_main)
gtest_discover_tests(gui_model_settings_tests DISCOVERY_TIMEOUT 60)

# The dialog and its pages in real windows, under a private X server.
add_executable(gui_model_settings_dialog_tests tests/settings_dialog_test.cpp tests/settings_pages_test.cpp
               tests/model_pages_values_test.cpp)
target_link_libraries(gui_model_settings_dialog_tests PRIVATE pelgor_test_folders)
target_link_libraries(gui_model_settings_dialog_tests PRIVATE pelgor_gui_settings pelgor_files pelgor_sketch pelgor_sim
                      pelgor_rundata pelgor_model pelgor_runtime GTest::gtest)
target_compile_definitions(gui_model_settings_dialog_tests PRIVATE PELGOR_SHOT_DIR="${CMAKE_BINARY_DIR}"
                           PELGOR_ARCHIVE="${PELGOR_DATA_DIR}/pelgor.bin")
pelgor_display_test(gui_model_settings_dialog_tests
  $<TARGET_FILE:gui_model_settings_dialog_tests>)
set_tests_properties(gui_model_settings_dialog_tests PROPERTIES TIMEOUT 120)

# From the outside: Model Settings, a password on a binary model and the last-model
# preference, driven with keys and clicks under a window manager; screenshots go to the
# build folder.
pelgor_display_test(pelgor_gui_model_settings_session
  ${CMAKE_CURRENT_SOURCE_DIR}/tests/model_settings_session.sh
          $<TARGET_FILE:pelgor> $<TARGET_FILE:pelgor-cli> ${CMAKE_SOURCE_DIR}/testdata/models/gui_inventory.mdl
          ${CMAKE_BINARY_DIR}/model_settings_session_shots)
set_tests_properties(pelgor_gui_model_settings_session PROPERTIES TIMEOUT 240)
