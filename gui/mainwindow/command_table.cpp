// The main window's command table and the conditions that hold now. A command is offered
// when every condition its row needs holds; a command without a row is always offered.
#include "gui/mainwindow/command_table.h"

#include <cstring>
#include <vector>

#include <wx/accel.h>

#include "engine/runtime/file_kinds.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/game_messages.h"
#include "gui/app_support/live_messages.h"
#include "gui/app_support/subscripts_panel_messages.h"
#include "gui/app_support/dialog_messages.h"
#include "gui/app_support/main_window_messages.h"
#include "gui/app_support/override_messages.h"
#include "gui/app_support/sens_to_all_messages.h"
#include "gui/app_support/sensitivity_output_messages.h"
#include "gui/app_support/sketch_export_messages.h"
#include "gui/app_support/view_messages.h"
#include "gui/app_support/window_menu_messages.h"
#include "gui/app_support/run_mode.h"
#include "gui/mainwindow/analysis_tool_options.h"
#include "gui/mainwindow/wxPelgorMainMenuBar.h"
#include "gui/sketch/wxPelgorSketchPanel.h"
#include "gui/sketch/wxPelgorStruxelsWindow.h"

namespace {
// A row that needs none passes whatever the state is, since no bit can be missing from zero. It
// differs from having no row in that the row still gives the command its texts and its menu and
// bar. It also stops the search, so a later family row holding the same id is not reached.
constexpr uint64_t none = 0;
// The toolkit reads this flag as the Cmd key on macOS and as Ctrl elsewhere, so one row gives the
// usual shortcut on both. A row with zero in both the flag and the key places names no shortcut
// here.
constexpr int cmd = wxACCEL_CMD;
// a packaged model is not drawn on, nor a sketch while a simulation is set up
constexpr uint64_t drawing = cond_not_packaged | cond_sketch_unlocked;

// Rows are looked up first to last: a command's own row stands before a family holding it.
const tag_command_row table[] = {
    // File
    {id_new_model, id_new_model, cond_not_busy, key_new, key_help_new, 0, 0, menu_file, bar_simulation,
     key_new_tool, key_help_new},
    {id_open_model, id_open_model, cond_not_busy, key_open, key_help_open, 0, 0, menu_file, bar_simulation,
     key_open_tool, key_help_open},
    {id_close_model, id_close_model, cond_not_busy, key_close, key_help_close, 0, 0, menu_file, bar_none},
    {id_save, id_save, cond_editable, key_save, key_help_save, 0, 0, menu_file, bar_simulation,
     key_save_tool, key_help_save},
    // an unprotected packaged model may still be saved under another name
    {id_save_as, id_save_as, cond_not_busy | cond_save_copy_allowed, key_save_as, key_help_save_as, 0, 0, menu_file,
     bar_none},
    {id_publish, id_publish, cond_editable | cond_publishable_file, key_publish, key_help_publish, 0, 0, menu_file,
     bar_none},
    {id_print, id_print, cond_not_busy, key_print, key_help_print, 0, 0, menu_file, bar_none},
    {id_print_preview, id_print_preview, cond_not_busy, key_preview, key_help_preview, 0, 0, menu_file, bar_simulation,
     key_print_tool, key_print_tool},
    {id_page_setup, id_page_setup, cond_not_busy, key_page_setup, key_help_page_setup, 0, 0, menu_file, bar_none},
    {id_print_command, id_print_command, cond_not_busy, 0, 0, 0, 0, menu_none, bar_none},
    // quitting waits for the end of a live run or game
    {id_exit, id_exit, cond_idle, key_exit, key_help_exit, 0, 0, menu_file, bar_none},
    {id_recent_first, id_recent_last, cond_not_busy, 0, 0, 0, 0, menu_file, bar_none},

    // Edit
    {id_undo, id_undo, cond_editable | cond_can_undo, key_undo, 0, 0, 0, menu_edit, bar_simulation,
     key_undo_tool, key_undo_tool},
    {id_redo, id_redo, cond_editable | cond_can_redo, key_redo, 0, 0, 0, menu_edit, bar_simulation,
     key_redo_tool, key_redo_tool},
    {id_cut, id_cut, cond_editable | cond_selection, key_cut, 0, 0, 0, menu_edit, bar_simulation,
     key_cut_tool, key_help_cut},
    {id_copy, id_copy, cond_not_busy | cond_copy_allowed | cond_selection, key_copy, 0, 0, 0, menu_edit,
     bar_simulation, key_copy_tool, key_help_copy},
    {id_paste, id_paste, cond_editable | cond_can_paste, key_paste, 0, 0, 0, menu_edit, bar_simulation,
     key_paste_tool, key_help_paste},
    {id_delete, id_delete, cond_editable | cond_selection, key_delete, 0, 0, 0, menu_edit, bar_none},
    {id_hide_selection, id_hide_selection, none, 0, 0, cmd, 'H', menu_none, bar_none},
    // a level is given to the selected objects
    {id_hide_level_first, id_hide_level_last, cond_not_packaged | cond_selection, 0, 0, 0, 0, menu_edit, bar_none},
    {id_select_all, id_select_all, none, key_select_all, 0, 0, 0, menu_edit, bar_none},
    {id_select_kind_first, id_select_kind_first, none, key_select_variables, 0, 0, 0, menu_edit, bar_none},
    {id_select_kind_first + 1, id_select_kind_first + 1, none, key_select_stocks, 0, 0, 0, menu_edit, bar_none},
    {id_select_kind_first + 2, id_select_kind_first + 2, none, key_select_arrows, 0, 0, 0, menu_edit, bar_none},
    {id_select_kind_first + 3, id_select_kind_first + 3, none, key_select_comments, 0, 0, 0, menu_edit, bar_none},
    {id_select_kind_first + 4, id_select_kind_first + 4, none, key_select_valves, 0, 0, 0, menu_edit, bar_none},
    {id_select_kind_first + 5, id_select_kind_first + 5, none, key_select_shadows, 0, 0, 0, menu_edit, bar_none},
    {id_select_kind_first + 6, id_select_kind_first + 6, none, key_select_delay_arrows, 0, 0, 0, menu_edit, bar_none},
    {id_select_kind_last, id_select_kind_last, none, key_select_pipes, 0, 0, 0, menu_edit, bar_none},
    {id_unlisted_selection_edit, id_unlisted_selection_edit, cond_editable | cond_selection, 0, 0, 0, 0, menu_none,
     bar_none},
    {id_select_marked, id_select_marked, cond_not_packaged, key_select_marked, 0, 0, 0, menu_edit, bar_none},
    {id_find_replace_names, id_find_replace_names, cond_editable | cond_variable_words, key_replace_in_names, 0, 0, 0,
     menu_edit, bar_none},
    // the variable picker reads the model only
    {id_find_variable, id_find_variable, cond_model, key_find_variable, 0, 0, 0, menu_edit, bar_none},
    // Find Previous looks for the selected variable, Find Next for the workbench variable
    {id_find_previous, id_find_previous, cond_variable_selected, key_find_previous, 0, 0, 0, menu_edit, bar_none},
    {id_find_next, id_find_next, cond_workbench_variable, key_find_next, 0, 0, 0, menu_edit, bar_none},
    {id_edit_sketch_text, id_edit_sketch_text, cond_editable | cond_model_text_file, 0, 0, 0, 0, menu_none, bar_none},

    // View
    {id_toolbar_simulation, id_toolbar_simulation, none, key_toolbar_simulation, 0, 0, 0, menu_view, bar_none},
    {id_toolbar_sketch, id_toolbar_sketch, none, key_toolbar_sketch, 0, 0, 0, menu_view, bar_none},
    {id_toolbar_analysis, id_toolbar_analysis, none, key_toolbar_analysis, 0, 0, 0, menu_view, bar_none},
    {id_toolbar_preferences, id_toolbar_preferences, cond_not_busy, key_toolbar_preferences, 0, 0, 0, menu_none,
     bar_popup},
    {id_dock_simulation_top, id_dock_simulation_top, none, key_dock_top, 0, 0, 0, menu_view, bar_popup},
    {id_dock_simulation_bottom, id_dock_simulation_bottom, none, key_dock_bottom, 0, 0, 0, menu_view, bar_popup},
    {id_dock_sketch_top, id_dock_sketch_top, none, key_dock_top, 0, 0, 0, menu_view, bar_popup},
    {id_dock_sketch_left, id_dock_sketch_left, none, key_dock_left, 0, 0, 0, menu_view, bar_popup},
    {id_dock_sketch_right, id_dock_sketch_right, none, key_dock_right, 0, 0, 0, menu_view, bar_popup},
    {id_dock_sketch_bottom, id_dock_sketch_bottom, none, key_dock_bottom, 0, 0, 0, menu_view, bar_popup},
    {id_dock_analysis_top, id_dock_analysis_top, none, key_dock_top, 0, 0, 0, menu_view, bar_popup},
    {id_dock_analysis_left, id_dock_analysis_left, none, key_dock_left, 0, 0, 0, menu_view, bar_popup},
    {id_dock_analysis_right, id_dock_analysis_right, none, key_dock_right, 0, 0, 0, menu_view, bar_popup},
    {id_dock_analysis_bottom, id_dock_analysis_bottom, none, key_dock_bottom, 0, 0, 0, menu_view, bar_popup},
    {id_dock_layout_top, id_dock_layout_top, none, key_dock_top, 0, 0, 0, menu_none, bar_popup},
    {id_dock_layout_left, id_dock_layout_left, none, key_dock_left, 0, 0, 0, menu_none, bar_popup},
    {id_dock_layout_right, id_dock_layout_right, none, key_dock_right, 0, 0, 0, menu_none, bar_popup},
    {id_dock_layout_bottom, id_dock_layout_bottom, none, key_dock_bottom, 0, 0, 0, menu_none, bar_popup},
    {id_zoom_in, id_zoom_in, none, key_zoom_in, 0, 0, 0, menu_view, bar_none},
    {id_zoom_out, id_zoom_out, none, key_zoom_out, 0, 0, 0, menu_view, bar_none},
    {id_zoom_100, id_zoom_100, none, key_zoom_100, 0, 0, 0, menu_view, bar_none},
    {id_zoom_percent, id_zoom_percent, none, key_zoom_percent, 0, 0, 0, menu_view, bar_none},
    {id_zoom_fit, id_zoom_fit, none, key_zoom_fit, 0, 0, 0, menu_view, bar_none},
    {id_rescale_sketches, id_rescale_sketches, cond_editable, key_rescale_sketches, 0, 0, 0, menu_view, bar_none},
    {id_fit_clear_boxes, id_fit_clear_boxes, cond_editable, key_fit_clear_boxes, 0, 0, 0, menu_view, bar_none},
    {id_show_behavior, id_show_behavior, none, key_show_behavior, 0, 0, 0, menu_view, bar_none},
    {id_toggle_display_level, id_toggle_display_level, none, key_toggle_display_level, 0, 0, 0, menu_view, bar_none},
    {id_previous_view, id_previous_view, cond_two_views, key_previous_view, 0, 0, 0, menu_view, bar_view},
    {id_next_view, id_next_view, cond_two_views, key_next_view, 0, 0, 0, menu_view, bar_view},
    {id_variables_page, id_variables_page, none, key_variables_page, 0, 0, 0, menu_view, bar_view},
    {id_view_hidden, id_view_hidden, cond_editable, key_view_hidden, 0, 0, 0, menu_view, bar_none},
    // a view is not linked to itself
    {id_underlay_view_first, id_underlay_view_last, cond_editable | cond_other_view, 0, 0, 0, 0, menu_view, bar_none},
    {id_new_view, id_new_view, cond_editable, key_new_view, 0, 0, 0, menu_view, bar_view},
    {id_rename_view, id_rename_view, cond_editable, key_rename_view, 0, 0, 0, menu_view, bar_view},
    {id_delete_view, id_delete_view, cond_editable, key_delete_view, 0, 0, 0, menu_view, bar_none},
    {id_reorder_views, id_reorder_views, cond_editable, key_reorder_views, 0, 0, 0, menu_view, bar_none},
    {id_view_defaults, id_view_defaults, cond_editable, key_view_defaults, 0, 0, 0, menu_view, bar_none},
    {id_presentation_mode, id_presentation_mode, cond_a_view, key_views_presentation, 0, 0, 0, menu_view, bar_none},
    {id_old_sketch, id_old_sketch, none, key_old_sketch, 0, 0, 0, menu_view, bar_none},
    {id_dark_mode, id_dark_mode, none, key_dark_mode, 0, 0, 0, menu_view, bar_none},
    {id_export_sketch, id_export_sketch, none, key_export_svg_item, 0, 0, 0, menu_view, bar_none},
    // pictures of the whole view, under copy's rule for packaged models
    {id_export_sketch_png, id_export_sketch_png, cond_not_busy | cond_copy_allowed, key_export_png_item, 0, 0, 0,
     menu_view, bar_none},
    {id_export_sketch_pdf, id_export_sketch_pdf, cond_not_busy | cond_copy_allowed, key_export_pdf_item, 0, 0, 0,
     menu_view, bar_none},

    // Layout: the move tool's selection, counted as layout commands move it
    {id_align_left, id_align_left, cond_layout_two, key_align_left, 0, 0, 0, menu_layout, bar_layout,
     key_align_left, key_align_left},
    {id_align_centre_across, id_align_centre_across, cond_layout_two, key_align_centres, 0, 0, 0, menu_layout,
     bar_layout, key_align_centres, key_align_centres},
    {id_align_right, id_align_right, cond_layout_two, key_align_right, 0, 0, 0, menu_layout, bar_layout,
     key_align_right, key_align_right},
    {id_align_top, id_align_top, cond_layout_two, key_align_top, 0, 0, 0, menu_layout, bar_layout,
     key_align_top, key_align_top},
    {id_align_centre_down, id_align_centre_down, cond_layout_two, key_align_centres, 0, 0, 0, menu_layout, bar_layout,
     key_align_centres, key_align_centres},
    {id_align_bottom, id_align_bottom, cond_layout_two, key_align_bottom, 0, 0, 0, menu_layout, bar_layout,
     key_align_bottom, key_align_bottom},
    {id_same_width, id_same_width, cond_layout_two, key_same_width, 0, 0, 0, menu_layout, bar_layout,
     key_same_width, key_same_width},
    {id_same_height, id_same_height, cond_layout_two, key_same_height, 0, 0, 0, menu_layout, bar_layout,
     key_same_height, key_same_height},
    {id_same_size, id_same_size, cond_layout_two, key_same_size, 0, 0, 0, menu_layout, bar_layout,
     key_same_size, key_same_size},
    {id_space_across, id_space_across, cond_layout_three, key_space_across, 0, 0, 0, menu_layout, bar_layout,
     key_space_across, key_space_across},
    {id_space_down, id_space_down, cond_layout_three, key_space_down, 0, 0, 0, menu_layout, bar_layout,
     key_space_down, key_space_down},
    {id_snap_to_grid, id_snap_to_grid, cond_layout_two, key_snap_to_grid, 0, 0, 0, menu_layout, bar_none},
    {id_bring_forward, id_bring_forward, cond_layout_one, key_bring_forward, 0, 0, 0, menu_layout, bar_layout,
     key_bring_forward, key_bring_forward},
    {id_fit_sizes, id_fit_sizes, cond_move_tool | cond_layout_node, key_fit_sizes, 0, 0, 0, menu_layout, bar_none},

    // Model
    {id_model_settings, id_model_settings, cond_editable, key_model_settings, 0, 0, 0, menu_model, bar_none},
    {id_check_model, id_check_model, cond_editable, key_check_model, 0, 0, 0, menu_model, bar_none},
    {id_check_units, id_check_units, cond_not_busy, key_check_units, 0, 0, 0, menu_model, bar_none},
    {id_reform_clean, id_reform_clean, cond_editable, key_reform_clean, 0, 0, 0, menu_model, bar_none},
    {id_spell_check, id_spell_check, cond_editable, key_spell_check, 0, 0, 0, menu_model, bar_none},
    {id_compare_models, id_compare_models, cond_editable, key_compare_models, 0, 0, 0, menu_model, bar_none},
    {id_groups, id_groups, cond_editable, key_dlg_menu_groups, 0, 0, 0, menu_model, bar_none},
    {id_import_data, id_import_data, cond_editable, key_dlg_menu_import_data, 0, 0, 0, menu_model, bar_none},
    {id_export_xmile, id_export_xmile, cond_editable, key_export_xmile, 0, 0, 0, menu_model, bar_none},
    {id_model_reserved, id_model_reserved, cond_never, 0, 0, 0, 0, menu_none, bar_none},
    {id_error_list, id_error_list, cond_not_busy, 0, 0, 0, 0, menu_none, bar_simulation,
     key_error_list_tool, key_error_list_tool},

    // Simulate
    {id_simulation_control, id_simulation_control, cond_not_busy, key_simulate, 0, 0, 0, menu_simulate,
     bar_simulation, key_simulate, key_simulate},
    {id_sens_to_all, id_sens_to_all, cond_not_busy, key_sa_menu_sens_to_all, 0, 0, 0, menu_simulate, bar_none},
    {id_sens_graph, id_sens_graph, cond_not_busy, key_spread_graph_menu, 0, 0, 0, menu_simulate, bar_none},
    {id_sens_statistics, id_sens_statistics, cond_not_busy, key_spread_stats_menu, 0, 0, 0, menu_simulate, bar_none},
    // neither live nor in a game, nor a simulation being set up
    {id_start_live, id_start_live, cond_not_busy, key_start_live, 0, 0, 0, menu_simulate, bar_none},
    {id_stop_live, id_stop_live, cond_live, key_stop_live, 0, 0, 0, menu_simulate, bar_none},
    {id_save_live_run, id_save_live_run, cond_live, key_save_live_run, 0, 0, 0, menu_simulate, bar_simulation,
     0, 0, key_live_save_run, key_help_live_save_run},
    {id_start_game, id_start_game, cond_not_busy, key_start_game, 0, 0, 0, menu_simulate, bar_simulation,
     key_start_game, key_help_start_game},
    {id_game_end, id_game_end, cond_game, key_end_game, 0, 0, 0, menu_simulate, bar_simulation,
     key_end_game, key_end_game},
    {id_gaming_values, id_gaming_values, cond_game, 0, 0, 0, 0, menu_none, bar_simulation,
     key_gaming_values, key_help_gaming_values},
    {id_game_continue, id_game_continue, cond_game | cond_game_can_go_on, 0, 0, 0, 0, menu_none, bar_simulation,
     key_game_continue, key_help_game_continue},
    // at the first pause there is nothing to go back to
    {id_game_back_up, id_game_back_up, cond_game | cond_game_can_back_up, 0, 0, 0, 0, menu_none, bar_simulation,
     key_game_back_up, key_help_game_back_up},
    {id_reset_selected_sliders, id_reset_selected_sliders, cond_live, key_reset_selected_sliders, 0, 0, 0,
     menu_simulate, bar_simulation, 0, 0, key_live_reset_selected, key_help_live_reset_selected},
    {id_reset_all_sliders, id_reset_all_sliders, cond_live, key_reset_all_sliders, 0, 0, 0, menu_simulate, bar_simulation,
     0, 0, key_live_reset_all, key_help_live_reset_all},
    {id_override, id_override, cond_live, key_ovr_menu, 0, 0, 0, menu_simulate, bar_simulation,
     0, 0, key_ovr_tool, key_ovr_tool_help},
    {id_reset_overrides, id_reset_overrides, cond_live, key_ovr_reset_menu, 0, 0, 0, menu_simulate, bar_simulation,
     0, 0, key_ovr_tool, key_ovr_reset_tool_help},
    {id_slider_range, id_slider_range, cond_live, key_slider_range, 0, 0, 0, menu_simulate, bar_none},
    {id_simulate, id_simulate, none, 0, 0, cmd, 'R', menu_none, bar_simulation,
     key_simulate_tool, key_help_simulate},
    // the live menu of a variable on the sketch
    {live_menu_slider_settings, live_menu_slider_settings, cond_live, 0, 0, 0, 0, menu_none, bar_popup},
    {live_menu_override, live_menu_override, cond_live, 0, 0, 0, 0, menu_none, bar_popup},
    {id_live_tool, id_live_tool, none, 0, 0, 0, 0, menu_none, bar_simulation,
     key_drevlin_tool, key_help_drevlin, key_live_stop_tool, key_live_stop_tool},
    {id_auto_override, id_auto_override, none, 0, 0, 0, 0, menu_none, bar_simulation,
     0, 0, key_live_hold, key_help_live_hold},
    {id_plausor, id_plausor, cond_not_busy, 0, 0, 0, 0, menu_none, bar_simulation,
     key_plausor_tool, key_help_plausor},
    {id_run_name_file, id_run_name_file, none, 0, 0, 0, 0, menu_none, bar_simulation,
     key_run_name_file_tool, key_help_run_name_file},
    {id_run_comment, id_run_comment, none, 0, 0, 0, 0, menu_none, bar_simulation,
     key_run_comment_tool, key_help_run_comment},
    {id_next_window, id_next_window, none, 0, 0, cmd, WXK_TAB, menu_none, bar_none},
    {id_analysis_first, id_analysis_last, cond_toolbar_writable, 0, 0, 0, 0, menu_none, bar_none},
    {id_analysis_bar_tool, id_analysis_bar_tool, cond_model | cond_tool_has_window, 0, 0, 0, 0, menu_none, bar_none},

    // the sketch tool bar: a packaged model is not drawn on, nor a sketch while a
    // simulation is set up
    {sketch_tool_layout, sketch_tool_layout, cond_not_packaged | cond_move_tool, 0, 0, 0, 0, menu_none, bar_sketch,
     key_tool_layout, key_help_layout},
    // the equation tool opens the editor, which no run may share the model with
    {sketch_tool_equation, sketch_tool_equation, cond_editable, 0, 0, 0, 0, menu_none, bar_sketch,
     key_tool_equation, key_help_equation},
    // the reference-mode tool may add a set to the model
    {sketch_tool_reference_mode, sketch_tool_reference_mode, cond_editable, 0, 0, 0, 0, menu_none, bar_sketch,
     key_tool_refmode, key_help_refmode},
    {sketch_tool_lock, sketch_tool_lock, cond_not_packaged, 0, 0, 0, 0, menu_none, bar_sketch,
     key_tool_lock, key_help_lock},
    // the drawing tools, each with its texts, then the family's rule for the ids between them
    {sketch_tool_move, sketch_tool_move, drawing, 0, 0, 0, 0, menu_none, bar_sketch,
     key_tool_move, key_help_move},
    {sketch_tool_variable, sketch_tool_variable, drawing, 0, 0, 0, 0, menu_none, bar_sketch,
     key_tool_variable, key_help_variable},
    {sketch_tool_stock, sketch_tool_stock, drawing, 0, 0, 0, 0, menu_none, bar_sketch,
     key_tool_stock, key_help_stock},
    {sketch_tool_lookup, sketch_tool_lookup, drawing, 0, 0, 0, 0, menu_none, bar_sketch,
     key_tool_lookup, key_help_lookup},
    {sketch_tool_arrow, sketch_tool_arrow, drawing, 0, 0, 0, 0, menu_none, bar_sketch,
     key_tool_arrow, key_help_arrow},
    {sketch_tool_flow, sketch_tool_flow, drawing, 0, 0, 0, 0, menu_none, bar_sketch,
     key_tool_flow, key_help_flow},
    {sketch_tool_add_existing, sketch_tool_add_existing, drawing, 0, 0, 0, 0, menu_none, bar_sketch,
     key_tool_add_existing, key_help_add_existing},
    {sketch_tool_shadow, sketch_tool_shadow, drawing, 0, 0, 0, 0, menu_none, bar_sketch,
     key_tool_shadow, key_help_shadow},
    {sketch_tool_merge, sketch_tool_merge, drawing, 0, 0, 0, 0, menu_none, bar_sketch,
     key_tool_merge, key_help_merge},
    {sketch_tool_io_button, sketch_tool_io_button, drawing, 0, 0, 0, 0, menu_none, bar_sketch,
     key_tool_io, key_help_io},
    {sketch_tool_comment, sketch_tool_comment, drawing, 0, 0, 0, 0, menu_none, bar_sketch,
     key_tool_comment, key_help_comment},
    {sketch_tool_show, sketch_tool_show, drawing, 0, 0, 0, 0, menu_none, bar_sketch,
     key_tool_show, key_help_show},
    {sketch_tool_hide, sketch_tool_hide, drawing, 0, 0, 0, 0, menu_none, bar_sketch,
     key_tool_hide, key_help_hide},
    {sketch_tool_erase, sketch_tool_erase, drawing, 0, 0, 0, 0, menu_none, bar_sketch,
     key_tool_erase, key_help_erase},
    {sketch_tool_delete, sketch_tool_delete, drawing, 0, 0, 0, 0, menu_none, bar_sketch,
     key_tool_delete, key_help_delete},
    {sketch_tool_right_click, sketch_tool_right_click, drawing, 0, 0, 0, 0, menu_none, bar_sketch,
     key_tool_right_click, key_help_right_click},
    {id_move_tool, sketch_tool_right_click, drawing, 0, 0, 0, 0, menu_none, bar_sketch},

    // Tools
    {id_control_panel, id_control_panel, none, key_control_panel, 0, 0, 0, menu_tools, bar_simulation,
     key_control_panel, key_help_control_panel},
    {id_struxels, id_struxels, cond_editable, key_struxels, 0, 0, 0, menu_tools, bar_none},
    // the pane's Insert pastes the struxel into the model
    {wxPelgorStruxelsWindow::id_insert, wxPelgorStruxelsWindow::id_insert, cond_editable, 0, 0, 0, 0, menu_none,
     bar_struxels},
    // the history pane reads the window's own list only, so it opens even during a run
    {id_variable_list, id_variable_list, none, key_variable_list, 0, 0, 0, menu_tools, bar_none},
    {id_run_doc_tool, id_run_doc_tool, cond_not_busy, key_run_doc_tool, 0, 0, 0, menu_tools, bar_none},
    {id_locate_doc_tool, id_locate_doc_tool, cond_not_busy, key_locate_doc_tool, 0, 0, 0, menu_tools, bar_none},
    {id_preferences, id_preferences, cond_not_busy, key_preferences, 0, cmd, ',', menu_tools, bar_none},
    {id_options, id_options, cond_not_busy, key_options, 0, 0, 0, menu_tools, bar_none},
    {id_select_language, id_select_language, cond_not_busy, key_select_language, 0, 0, 0, menu_tools, bar_none},
    {id_toolkit_gui, id_toolkit_gui, cond_not_busy, key_toolkit_gui, 0, 0, 0, menu_tools, bar_none},
    {id_subscripts_pane, id_subscripts_pane, none, 0, 0, 0, 0, menu_none, bar_simulation,
     key_subscripts_pane, key_subscripts_pane},
    {id_project_explorer, id_project_explorer, none, 0, 0, 0, 0, menu_none, bar_simulation,
     key_project_explorer_tool, key_help_project_explorer},
    {id_subscripts_settings, id_subscripts_settings, none, 0, 0, 0, 0, menu_none, bar_popup},
    {id_control_page_first, id_control_page_last, none, 0, 0, 0, 0, menu_none, bar_popup},
    {id_tool_options_entry, id_tool_options_entry, none, 0, 0, 0, 0, menu_none, bar_popup},
    {id_edit_tools_entry, id_edit_tools_entry, none, 0, 0, 0, 0, menu_none, bar_popup},
    {id_layout_toolbar_reset, id_layout_toolbar_reset, none, 0, 0, 0, 0, menu_none, bar_popup},
    {id_control_panel_settings, id_control_panel_settings, none, key_control_panel_settings, 0, 0, 0, menu_none,
     bar_popup},
    {id_syntax_panel_settings, id_syntax_panel_settings, none, key_errlist_settings_title, 0, 0, 0, menu_none,
     bar_popup},

    // Output windows: closing them waits for the end of a live run or game; the engine's
    // text window only shows text, so it may be looked at during any run
    {id_show_outputs, id_show_outputs, none, key_show_outputs, 0, 0, 0, menu_windows, bar_simulation,
     key_show_outputs_tool, key_show_outputs},
    {id_hide_outputs, id_hide_outputs, none, key_hide_outputs, 0, 0, 0, menu_windows, bar_simulation,
     key_hide_outputs_tool, key_hide_outputs},
    {id_close_outputs, id_close_outputs, cond_idle, key_close_outputs, 0, 0, 0, menu_windows, bar_simulation,
     key_close_outputs_tool, key_close_outputs},
    {id_text_window, id_text_window, none, key_text_window, 0, 0, 0, menu_windows, bar_none},
    {id_window_bring_all, id_window_bring_all, none, key_window_bring_all, 0, 0, 0, menu_window, bar_none},
    {id_window_close_all, id_window_close_all, cond_idle, key_window_close_all, 0, 0, 0, menu_window, bar_none},
    {id_window_entry_first, id_window_entry_last, none, 0, 0, 0, 0, menu_window, bar_none},

    // Help: the pages at the documentation address, or those the program ships
    {id_help_index, id_help_index, cond_documentation, key_help_topics, 0, 0, 0, menu_help, bar_none},
    {id_help_read_me, id_help_read_me, cond_documentation, key_help_read_me, 0, 0, 0, menu_help, bar_none},
    {id_help_web_page, id_help_web_page, cond_documentation, key_help_web_page, 0, 0, 0, menu_help, bar_none},
    {id_report_problem, id_report_problem, none, key_report_problem, 0, 0, 0, menu_help, bar_none},
    {id_about, id_about, none, key_about, 0, 0, 0, menu_help, bar_none},
    {id_start_screen, id_start_screen, none, key_start_screen, 0, 0, 0, menu_help, bar_none},
};

// Rows added while the program runs, kept apart because the table itself is constant. The
// reference gives callers the one shared list: find_command_row searches it before the table, and
// the two functions at the end of the file fill and empty it.
std::vector<tag_command_row> &rows_for_tests()
{
    // As a local static the list is built at the first call, so a lookup made while other globals
    // are still being set up finds a valid, empty list. It then lasts until the program ends,
    // which means rows stay in force until they are cleared.
    static std::vector<tag_command_row> rows;
    return rows;
}

// The kind of the model file's extension, by the engine's table.
bool model_file_is(const wxString &path, int kind)
{
    // A model that has no file name yet is of no kind at all. Both cond_model_text_file and
    // cond_publishable_file are then absent, so id_publish and id_edit_sketch_text are refused for
    // it.
    if (path.empty()) return false;
    return file_kind_of(path.utf8_str(), -1) == kind;
}

// Compares the extension itself instead of asking the engine's table for a kind, as model_file_is
// does. It serves cond_publishable_file alone, as the second of the two sorts of file that
// id_publish accepts.
bool model_file_is_binary_x(const wxString &path)
{
    const char *extension = path.empty() ? nullptr : file_extension(path.utf8_str());
    // The null test must come first, because strcasecmp may not be given a null pointer and an
    // empty path leads to one. Case is ignored, so YMFX and ymfx both match, while a longer or
    // shorter extension does not.
    return extension && strcasecmp(extension, "ymfx") == 0;
}

// Turns a yes or no into a mask that can be OR-ed in without a branch. A false answer adds zero
// and so cannot clear a bit set earlier; where several lines could give the same bit, one true
// answer is enough.
uint64_t when(bool holds, uint64_t condition) { return holds ? condition : 0; }
}  // namespace

// Returns the first row whose range holds the id, both ends included, or null when there is none.
// For example 6040 lies between id_hide_level_first (6032) and id_hide_level_last (6049) and gets
// that family's one row. Callers read null in two ways: command_enabled takes it as permission,
// the text functions as no text.
const tag_command_row *find_command_row(int id)
{
    // Added rows are searched first, so one with the id of a table row replaces that row for rules
    // and texts alike. Among added rows the earliest wins. A pointer returned from this list stays
    // good only until the list grows or is cleared.
    for (const tag_command_row &row : rows_for_tests())
        if (id >= row.first_id && id <= row.last_id) return &row;
    // The order of the table decides between overlapping ranges. The row for sketch_tool_move must
    // stand before the one running from id_move_tool to sketch_tool_right_click, or the family row
    // would answer for it and its tool texts would be lost.
    for (const tag_command_row &row : table)
        if (id >= row.first_id && id <= row.last_id) return &row;
    // No row is a normal outcome, not an error: an id nobody listed counts as offered. A command
    // that has to be refused in some state therefore needs a row of its own or a family that
    // covers it.
    return nullptr;
}

// Hands out the whole table for callers that walk it, in the order in which lookups search it.
// Rows added with add_command_row_for_test are not among them. The count is written through the
// pointer unchecked, so the caller must pass a real address.
const tag_command_row *command_rows(int *count)
{
    *count = static_cast<int>(sizeof table / sizeof table[0]);
    // The table has static storage, so the pointer remains valid for the life of the program and
    // the caller has nothing to free. A family counts as one row, so the count is of rows and not
    // of command ids.
    return table;
}

// Boils the menu state down to one mask with a bit for each condition that holds. It reads nothing
// but its argument, so the result is a snapshot: once a run starts or the selection changes, it
// has to be worked out again. Conditions that depend on the command itself, such as
// cond_other_view, are left to item_conditions.
uint64_t conditions_now(const tag_menu_state &state)
{
    const bool live = state.run_mode == run_mode_live;
    const bool game = state.run_mode == run_mode_game;
    // An open simulation control counts as busy even though no run is going on. This is wider than
    // the test for cond_idle below, which looks at the run mode alone.
    const bool busy = run_mode_in_progress(state.run_mode) || state.sim_control_open;
    // Layout commands work on the move tool's selection, so with another tool the count is taken
    // as zero and all three layout counts fail together. With the move tool off and 5 in
    // layout_objects, layout is 0 and id_align_left is refused.
    const int layout = state.move_tool ? state.layout_objects : 0;
    // Starting from zero means a condition is missing until a line below grants it. A new
    // condition that a row asks for but that gets no line here, in item_conditions or from the
    // caller keeps its command refused.
    uint64_t holding = 0;
    // Rows can ask for a condition to hold but not for one to be absent. States that block
    // commands are therefore stored the other way round, as not busy here and as not packaged,
    // sketch unlocked and tool bar writable below.
    holding |= when(!busy, cond_not_busy);
    // With the simulation control open and the run mode idle, this bit holds while cond_not_busy
    // does not. In that state id_exit and id_close_outputs stay offered, but id_open_model and
    // id_print are refused.
    holding |= when(state.run_mode == run_mode_idle, cond_idle);
    // The live and game bits come from comparing one run mode with two values, so they do not hold
    // together. A row that asked for both could not be satisfied.
    holding |= when(live, cond_live);
    holding |= when(game, cond_game);
    // Taken from the state without looking at the run mode, so the flag alone proves nothing about
    // a game being played. The row for id_game_continue asks for cond_game as well, which keeps a
    // flag left over from an earlier game from offering the command.
    holding |= when(state.game_can_go_on, cond_game_can_go_on);
    // For any other value of game_state the bit is absent and id_game_back_up is refused, even in
    // the middle of a game. As with going on, the row adds cond_game itself, because this test
    // does not look at the run mode.
    holding |= when(state.game_state == 2, cond_game_can_back_up);
    holding |= when(!state.packaged, cond_not_packaged);
    // The level matters for packaged models alone. A packaged model at level 2 may be copied from
    // and one at level 3 may not, while an ordinary model passes at any level. The PNG and PDF
    // exports ask for the same bit, so a change here moves them along with id_copy.
    holding |= when(!state.packaged || state.model_protection_level < 3, cond_copy_allowed);
    // This reads protection_level, not the model_protection_level that the copy rule reads, and
    // accepts zero alone. It is also the stricter rule: a packaged model without settings is
    // refused here, whereas the copy rule does not ask about settings.
    holding |= when(!state.packaged || (state.has_settings && state.protection_level == 0), cond_save_copy_allowed);
    holding |= when(state.has_settings, cond_model);
    // This counts the selection whatever tool is chosen, unlike the layout conditions, which need
    // the move tool. Cutting and deleting can thus be offered at a moment when aligning is not.
    holding |= when(state.selected_count > 0, cond_selection);
    holding |= when(state.can_undo, cond_can_undo);
    holding |= when(state.can_redo, cond_can_redo);
    holding |= when(state.can_paste, cond_can_paste);
    holding |= when(model_file_is(state.model_file_name, file_kind_model_text), cond_model_text_file);
    // Wider than the line above: a text model gains both bits, a ymfx file this one alone. For a
    // ymfx file id_publish can then be offered, while id_edit_sketch_text, which asks for
    // cond_model_text_file, stays refused.
    holding |= when(model_file_is(state.model_file_name, file_kind_model_text) ||
                        model_file_is_binary_x(state.model_file_name),
                    cond_publishable_file);
    // Separate from cond_selection, because a selection may hold no variable words at all. In that
    // case id_cut can still be offered, but id_find_replace_names is refused.
    holding |= when(state.variable_words_selected > 0, cond_variable_words);
    holding |= when(state.variable_selected, cond_variable_selected);
    holding |= when(state.workbench_variable, cond_workbench_variable);
    holding |= when(state.view_count > 0, cond_a_view);
    // With a single view, cond_a_view holds and this does not: id_presentation_mode is offered,
    // but id_previous_view and id_next_view are refused, as there is no second view to go to. With
    // no views both bits are absent.
    holding |= when(state.view_count > 1, cond_two_views);
    holding |= when(state.move_tool, cond_move_tool);
    // Asks whether the selection holds a node rather than how many objects it has, so it does not
    // go through the layout count. It has to test the move tool itself for that reason.
    holding |= when(state.move_tool && state.layout_any_node, cond_layout_node);
    holding |= when(layout >= 1, cond_layout_one);
    // The three layout bits build on one another, so a row names just the smallest count it needs.
    // With 2 objects the first two hold and the third does not: id_align_left is offered and
    // id_space_across is refused. With 3 objects all of them hold.
    holding |= when(layout >= 2, cond_layout_two);
    holding |= when(layout >= 3, cond_layout_three);
    // Looks at the simulation control alone and not at the run mode. The drawing tools, which ask
    // for this and for an unpackaged model, therefore stay offered during a live run, when
    // cond_not_busy is absent.
    holding |= when(!state.sim_control_open, cond_sketch_unlocked);
    // Guards the rows from id_analysis_first to id_analysis_last, which ask for nothing else. A
    // read-only tool bar refuses them in any run mode, and a writable one offers them even during
    // a run.
    holding |= when(!state.toolbar_read_only, cond_toolbar_writable);
    holding |= when(state.documentation_address, cond_documentation);
    return holding;
}

// Adds what depends on the command as well as on the state. It is kept out of conditions_now so
// that one mask can serve many ids. For an id outside the underlay range it returns 0, which takes
// nothing away, because the result is OR-ed into the other conditions.
uint64_t item_conditions(int id, const tag_menu_state &state)
{
    const bool view_item = id >= id_underlay_view_first && id <= id_underlay_view_last;
    // The entry standing for the shown view is left without the bit its row needs. If
    // own_underlay_item is 6116, id 6116 gets 0 and is refused, while 6117 gets cond_other_view
    // and then depends on cond_editable alone.
    return when(view_item && id != state.own_underlay_item, cond_other_view);
}

// The whole answer for one id from the state, with the item's own conditions included. It works
// out every condition anew at each call; a caller with many ids to test can call conditions_now
// once and use the other overload instead.
bool command_enabled(int id, const tag_menu_state &state)
{
    // The OR must include item_conditions, since the underlay row asks for a bit that
    // conditions_now does not give. A caller of the mask overload has to add it in the same way,
    // or the whole family from 6114 to 6178 is refused.
    return command_enabled(id, conditions_now(state) | item_conditions(id, state));
}

// Decides from a mask made beforehand and does not look at the state itself. The answer is as
// fresh as the mask, and conditions that the caller alone knows can be OR-ed in before the call.
bool command_enabled(int id, uint64_t holding)
{
    const tag_command_row *row = find_command_row(id);
    // Clearing the bits that hold leaves those that are missing, and any bit left over refuses the
    // command. If a row needs 011 and 001 holds, 010 remains and the answer is no; if 111 holds,
    // nothing remains and the answer is yes. Extra bits do no harm. The null test comes first, so
    // an id without a row is offered.
    return !row || (row->needs & ~holding) == 0;
}

// Looks the text up at each call and keeps no copy. A key of 0 means the row has no label, and an
// empty string comes back, just as for an id without a row. Families such as the recent models
// have 0 here, because one row cannot hold a different name for each id.
wxString command_label(int id)
{
    const tag_command_row *row = find_command_row(id);
    return row && row->label ? GetMessageText(row->label) : wxString();
}

// This is the row's general help text and not the one for its tool button. The two are filled in
// separately: id_undo has no help here but does have one for its tool, so an empty result does not
// mean that command_tool_help is empty too.
wxString command_help(int id)
{
    const tag_command_row *row = find_command_row(id);
    return row && row->help ? GetMessageText(row->help) : wxString();
}

// With live_set the row's live label is preferred and the ordinary tool label steps in when there
// is none. Without live_set the live label is ignored, even if it is the only one:
// id_save_live_run then gives an empty string. An unknown id gives an empty string as well.
wxString command_tool_label(int id, bool live_set)
{
    const tag_command_row *row = find_command_row(id);
    if (!row) return wxString();
    // For id_live_tool this picks key_live_stop_tool when live_set is true and key_drevlin_tool
    // when it is not, so one button can change its wording. The choice is made on the key, before
    // any text is fetched, so a live text that turned out empty would not bring the ordinary one
    // back.
    const long key = live_set && row->live_label ? row->live_label : row->tool_label;
    return key ? GetMessageText(key) : wxString();
}

// Follows the same rule as command_tool_label, but on the help keys and independently of it. A row
// with a live label and no live help would show the live label beside the ordinary help, so the
// live texts are best given in pairs.
wxString command_tool_help(int id, bool live_set)
{
    const tag_command_row *row = find_command_row(id);
    if (!row) return wxString();
    const long key = live_set && row->live_help ? row->live_help : row->tool_help;
    // Key 0 is caught here and not passed on as a message number. It arises when neither text
    // applies, as for id_auto_override without live_set, whose ordinary tool texts are both 0.
    return key ? GetMessageText(key) : wxString();
}

// The row is copied into the list, so the caller's own may go away afterwards. Adding one can move
// the rows already there, which makes pointers to them from find_command_row invalid; pointers
// into the table are not affected.
void add_command_row_for_test(const tag_command_row &row) { rows_for_tests().push_back(row); }
// Drops all added rows at once and brings the table's own rules back. Without this call an added
// row goes on overriding the table for the rest of the process, and so in whatever test runs next.
void remove_command_rows_for_test() { rows_for_tests().clear(); }
