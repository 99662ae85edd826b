// Command ids of the main window: shared by menu items, tool-bar tools and accelerators.
// The toolkit's standard ids serve exit, about, preferences and find; the program's own
// start at 6000 and come in families (recent models, hide levels, select by kind, views,
// layout, control-panel pages) whose first and last ids are named here.
#pragma once

#include <wx/defs.h>

enum main_command_id : int {
    id_exit = wxID_EXIT,
    id_about = wxID_ABOUT,
    id_preferences = wxID_PREFERENCES,
    id_find = wxID_FIND,

    // File
    id_new_model = 6000,
    id_open_model = 6001,
    id_close_model = 6002,
    id_save = 6003,
    id_save_as = 6004,
    id_publish = 6005,
    id_print = 6009,
    id_print_preview = 6010,
    id_page_setup = 6011,
    id_print_command = 6012,
    id_recent_first = 6013,
    id_recent_last = 6022,

    // Edit
    id_undo = 6024,
    id_redo = 6025,
    id_cut = 6026,
    id_copy = 6027,
    id_export_sketch_png = 6028,  // View > Export Sketch > PNG picture, under copy's rule
    id_paste = 6029,
    id_delete = 6030,
    id_hide_selection = 6031,   // accelerator only: one level above the sketch's level
    id_hide_level_first = 6032, // level 0; 6033 to 6048 are levels 1 to 16
    id_hide_level_last = 6049,  // level 17
    id_select_all = 6050,
    id_select_kind_first = 6051, // the id chooses the kind of object selected
    id_select_kind_last = 6058,
    // in no menu and bound to nothing: only its enable rule (an editable model with a
    // selection) is kept, beside the other selection edits
    id_unlisted_selection_edit = 6059,
    id_select_marked = 6060,      // Edit > Select Marked: offered unless packaged, bound to nothing
    id_find_replace_names = 6061,
    id_find_variable = 6062,
    id_find_first = 6063,
    id_find_next = 6064,
    id_find_previous = 6065,
    id_find_last = 6067,
    id_presentation_mode = 6068,
    id_edit_sketch_text = 6069,

    // View
    id_toolbar_first = 6074,
    id_toolbar_simulation = 6074,
    id_toolbar_sketch = 6075,
    id_toolbar_analysis = 6076,
    id_dock_simulation_top = 6078,
    id_dock_simulation_bottom = 6081,
    id_dock_sketch_top = 6082,
    id_dock_sketch_left = 6083,
    id_dock_sketch_right = 6084,
    id_dock_sketch_bottom = 6085,
    id_dock_analysis_top = 6086,
    id_dock_analysis_left = 6087,
    id_dock_analysis_right = 6088,
    id_dock_analysis_bottom = 6089,
    id_toolbar_last = 6089,
    // the layout tool bar's right-click menu: dock it on one side, or put it back in its first place
    id_dock_layout_top = 6090,
    id_dock_layout_left = 6091,
    id_dock_layout_right = 6092,
    id_dock_layout_bottom = 6093,
    id_layout_toolbar_reset = 6094,
    id_zoom_fit = 6099,
    id_zoom_in = 6100,
    id_zoom_out = 6101,
    id_zoom_100 = 6102,
    id_zoom_percent = 6103,
    id_rescale_sketches = 6104,
    id_fit_clear_boxes = 6105,
    id_show_behavior = 6106,
    id_previous_view = 6107,
    id_next_view = 6108,
    id_new_view = 6111,
    id_variables_page = 6112,
    id_view_hidden = 6113,
    id_underlay_view_first = 6114,
    id_underlay_view_last = 6178,
    id_rename_view = 6179,
    id_delete_view = 6180,
    id_reorder_views = 6181,
    id_view_defaults = 6182,
    id_toolbar_preferences = 6077,  // the Tool Bars page of the preferences alone
    id_toggle_display_level = 6183,
    id_old_sketch = 6184,
    id_dark_mode = 6185,
    id_export_sketch = 6187,      // the SVG picture of the Export Sketch submenu
    id_export_sketch_pdf = 6188,  // its PDF document; its PNG picture is id_export_sketch_png

    // Layout
    id_bring_forward = 6190,
    id_fit_sizes = 6192,
    id_layout_first = 6192,
    id_same_width = 6193,
    id_same_height = 6194,
    id_same_size = 6195,
    id_align_centre_across = 6196,
    id_align_left = 6197,
    id_align_right = 6198,
    id_align_top = 6199,
    id_align_centre_down = 6200,
    id_align_bottom = 6201,
    id_space_across = 6202,
    id_space_down = 6203,
    id_snap_to_grid = 6204,
    id_layout_last = 6204,
    id_subscripts_pane = 6206,
    id_project_explorer = 6207,

    // Model
    id_model_settings = 6208,
    id_check_model = 6209,
    id_check_units = 6210,
    id_reform_clean = 6211,
    id_spell_check = 6212,
    id_import_data = 6213,
    id_model_reserved = 6214,  // a Model command no menu offers: always greyed
    id_export_xmile = 6215,
    id_compare_models = 6216,
    // the model's groups (no number of its own in the classic menus)
    id_groups = 6590,

    // Simulate
    id_simulation_control = 6217,
    id_start_live = 6218,
    id_stop_live = 6219,
    id_save_live_run = 6224,
    id_reset_selected_sliders = 6225,
    id_reset_all_sliders = 6226,
    id_override = 6227,
    id_reset_overrides = 6229,
    id_slider_range = 6234,
    id_simulate = 6239,
    id_live_tool = 6240,
    id_auto_override = 6241,
    id_gaming_values = 6222,
    id_game_end = 6242,
    id_game_continue = 6243,
    id_game_back_up = 6244,
    id_start_game = 6245,
    id_plausor = 6255,
    id_sens_to_all = 6591,  // Simulate > Sensitivity to all... (no number of its own in the classic menus)
    id_sens_graph = 6592,   // Simulate > Sensitivity Graph (neither has a number in the classic menus)
    id_sens_statistics = 6593,  // Simulate > Sensitivity Statistics
    // stands for every tool of the analysis tool bar, whose ids the toolkit gives
    id_analysis_bar_tool = 6962,
    id_analysis_first = 6256,
    id_analysis_last = 6260,
    id_next_window = 6263,

    // Tools and panes
    id_control_page_first = 6276,
    id_control_page_last = 6282,
    id_subscripts_settings = 6283,
    id_control_panel_settings = 6284,
    id_syntax_panel_settings = 6285,
    id_control_panel = 6286,
    id_error_list = 6287,
    id_struxels = 6288,
    id_variable_list = 6289,
    id_run_doc_tool = 6294,
    id_locate_doc_tool = 6295,
    id_select_language = 6296,
    id_options = 6297,

    // Output windows and help
    id_show_outputs = 6298,
    id_hide_outputs = 6299,
    id_close_outputs = 6300,
    id_text_window = 6302,
    // the Window menu: the output windows' own numbers for all of them, then one entry per
    // window or strip group, newest first (the output windows' entry numbers, 6578 on, are
    // taken by commands of this window)
    id_window_bring_all = 6433,
    id_window_close_all = 6434,
    id_window_entry_first = 6700,
    id_window_entry_last = 6799,
    id_run_name_file = 6306,
    id_run_comment = 6307,
    id_toolkit_gui = 6308,
    id_help_index = 6309,
    id_help_read_me = 6310,
    id_help_web_page = 6311,
    id_start_screen = 6312,
    // Help > Report a problem: a problem report written to a file (no number of its own before)
    id_report_problem = 6970,
    id_move_tool = 6314,
};
