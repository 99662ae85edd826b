# The preferences dialog and its pages; the help buttons lead to the documentation site of
# the equation editor's setting.
target_link_libraries(pelgor_gui_settings PUBLIC pelgor_gui_equations)

# The preferences dialog and its pages in real windows, under a private X server, reading
# back from the preferences and the settings file.
add_executable(gui_preferences_tests tests/preferences_test_main.cpp tests/preferences_dialog_test.cpp
               tests/language_selection_test.cpp tests/colour_picker_test.cpp tests/view_defaults_test.cpp tests/preference_pages_test.cpp
               tests/settings_config_test.cpp)
target_link_libraries(gui_preferences_tests PRIVATE pelgor_test_folders)
target_link_libraries(gui_preferences_tests PRIVATE pelgor_gui_settings GTest::gtest)
target_compile_definitions(gui_preferences_tests PRIVATE PELGOR_SHOT_DIR="${CMAKE_BINARY_DIR}"
                          PELGOR_ARCHIVE="${PELGOR_DATA_DIR}/pelgor.bin"
                          PELGOR_LANGUAGE_FILE="${PELGOR_DATA_DIR}/en09040000.yrf")
pelgor_display_test(gui_preferences_tests $<TARGET_FILE:gui_preferences_tests>)
set_tests_properties(gui_preferences_tests PROPERTIES TIMEOUT 120)
