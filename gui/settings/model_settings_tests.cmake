# The model settings dialog: what it needs beyond the folder's library, and its tests.

# The dialog shows the simulation control dialog's integration page.
target_link_libraries(pelgor_gui_settings PUBLIC pelgor_gui_experiments)

# Time bounds, units equivalence lines and the password block on real models, without a
# display.
add_executable(gui_model_settings_tests tests/time_bounds_values_test.cpp tests/units_equivalence_lines_test.cpp
               tests/model_password_test.cpp ${CMAKE_SOURCE_DIR}/engine/runtime/tests/shared/private_folders.cpp)
target_link_libraries(gui_model_settings_tests PRIVATE pelgor_gui_settings pelgor_files pelgor_sketch pelgor_sim
                      pelgor_rundata pelgor_model pelgor_runtime GTest::gtest_main)
gtest_discover_tests(gui_model_settings_tests DISCOVERY_TIMEOUT 60)
