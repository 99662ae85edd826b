// The main window's menu bar: builds every menu, remembers which commands have a handler,
// and enables items from the frame's state each time a menu opens.
#include "gui/mainwindow/wxPelgorMainMenuBar.h"

#include <cstring>

#include <wx/accel.h>

#include "engine/runtime/file_kinds.h"
#include "engine/sketch/sketch_edit.h"
#include "gui/app/gui_messages.h"
#include "gui/app/window_menu_messages.h"
#include "gui/app/gui_text.h"
#include "gui/app/dialog_messages.h"
#include "gui/app/sens_to_all_messages.h"
#include "gui/app/game_messages.h"
#include "gui/app/main_window_messages.h"
#include "gui/app/view_messages.h"
#include "gui/app/sensitivity_output_messages.h"
#include "gui/app/resource_archive.h"
#include "gui/app/override_messages.h"
#include "gui/app/sketch_export_messages.h"
#include "gui/sketch/wxPelgorSketchPanel.h"
#include "gui/app/run_mode.h"

namespace {
constexpr int separator = 0;
constexpr int n_hide_levels = 18;  // level 0, "1" to "16", level 17
constexpr int n_recent_models = id_recent_last - id_recent_first + 1;
constexpr int menu_picture_size = 16;

struct tag_menu_row {
    int id;   // separator for a separator
    long key; // label
};

void append_rows(wxMenu *menu, std::initializer_list<tag_menu_row> rows)
{
    for (const tag_menu_row &row : rows) {
        if (row.id == separator) menu->AppendSeparator();
        else menu->Append(row.id, GetMessageText(row.key));
    }
}

// The kind of the model file's extension, by the engine's table.
bool model_file_is(const wxString &path, int kind)
{
    if (path.empty()) return false;
    return file_kind_of(path.utf8_str(), -1) == kind;
}

bool model_file_is_binary_x(const wxString &path)
{
    const char *extension = file_extension(path.utf8_str());
    return extension && strcasecmp(extension, "ymfx") == 0;
}
}  // namespace

wxPelgorMainMenuBar::wxPelgorMainMenuBar()
{
    m_fileMenu = new wxPelgorMenu;
    auto file_item = [this](int id, long label, long help) {
        m_fileMenu->Append(id, GetMessageText(label), GetMessageText(help));
    };
    file_item(id_new_model, key_new, key_help_new);
    file_item(id_open_model, key_open, key_help_open);
    m_fileMenu->AppendSeparator();
    file_item(id_close_model, key_close, key_help_close);
    file_item(id_save, key_save, key_help_save);
    file_item(id_save_as, key_save_as, key_help_save_as);
    m_fileMenu->AppendSeparator();
    file_item(id_publish, key_publish, key_help_publish);
    m_fileMenu->AppendSeparator();
    file_item(id_print, key_print, key_help_print);
    file_item(id_print_preview, key_preview, key_help_preview);
    file_item(id_page_setup, key_page_setup, key_help_page_setup);
    m_fileMenu->AppendSeparator();
    file_item(id_exit, key_exit, key_help_exit);
    m_fileMenu->AppendSeparator();  // the recent models follow

    m_editMenu = new wxPelgorMenu;
    FillEditMenu();
    m_viewMenu = new wxPelgorMenu;
    FillViewMenu();

    m_layoutMenu = new wxPelgorMenu;
    auto *align = new wxPelgorMenu;
    append_rows(align, {{id_align_left, key_align_left}, {id_align_centre_across, key_align_centres},
                        {id_align_right, key_align_right}, {separator, 0}, {id_align_top, key_align_top},
                        {id_align_centre_down, key_align_centres}, {id_align_bottom, key_align_bottom}});
    m_alignSubmenuItemID = m_layoutMenu->AppendSubMenu(align, GetMessageText(key_align_menu))->GetId();
    m_layoutMenu->AppendSeparator();
    auto *size = new wxPelgorMenu;
    append_rows(size, {{id_same_width, key_same_width}, {id_same_height, key_same_height},
                       {id_same_size, key_same_size}});
    m_sizeSubmenuItemID = m_layoutMenu->AppendSubMenu(size, GetMessageText(key_same_size))->GetId();
    m_layoutMenu->AppendSeparator();
    append_rows(m_layoutMenu, {{id_space_across, key_space_across}, {id_space_down, key_space_down},
                               {id_snap_to_grid, key_snap_to_grid}, {id_bring_forward, key_bring_forward},
                               {id_fit_sizes, key_fit_sizes}});

    m_modelMenu = new wxPelgorMenu;
    append_rows(m_modelMenu, {{id_model_settings, key_model_settings}, {separator, 0},
                              {id_check_model, key_check_model}, {id_check_units, key_check_units},
                              {id_reform_clean, key_reform_clean}, {separator, 0},
                              {id_spell_check, key_spell_check}, {separator, 0},
                              {id_compare_models, key_compare_models}, {id_groups, key_dlg_menu_groups},
                              {separator, 0}, {id_import_data, key_dlg_menu_import_data},
                              {id_export_xmile, key_export_xmile}});

    m_simulateMenu = new wxPelgorMenu;
    append_rows(m_simulateMenu, {{id_simulation_control, key_simulate}, {id_sens_to_all, key_sa_menu_sens_to_all},
                                 {id_sens_graph, key_spread_graph_menu}, {id_sens_statistics, key_spread_stats_menu},
                                 {separator, 0},
                                 {id_start_live, key_start_live}, {id_stop_live, key_stop_live}, {separator, 0},
                                 {id_save_live_run, key_save_live_run}, {separator, 0},
                                 {id_start_game, key_start_game}, {id_game_end, key_end_game}, {separator, 0},
                                 {id_reset_selected_sliders, key_reset_selected_sliders},
                                 {id_reset_all_sliders, key_reset_all_sliders},
                                 {id_override, key_ovr_menu}, {id_reset_overrides, key_ovr_reset_menu}});
    m_simulateMenu->AppendCheckItem(id_slider_range, GetMessageText(key_slider_range));

    m_toolsMenu = new wxPelgorMenu;
    append_rows(m_toolsMenu, {{id_control_panel, key_control_panel}, {id_struxels, key_struxels},
                              {id_variable_list, key_variable_list}, {separator, 0}});
    // the documentation tool goes by its own name, which no translation changes
    auto *doc_tool = new wxPelgorMenu;
    doc_tool->Append(id_run_doc_tool, GetMessageText(key_run_doc_tool) + wxS(" Lumadoc"));
    doc_tool->Append(id_locate_doc_tool, GetMessageText(key_locate_doc_tool) + wxS(" Lumadoc"));
    m_toolsMenu->AppendSubMenu(doc_tool, GetMessageText(key_doc_tool_menu));
    m_toolsMenu->AppendSeparator();
    m_toolsMenu->Append(id_preferences, GetMessageText(key_preferences) + wxS("\tCTRL+,"));
    append_rows(m_toolsMenu, {{id_options, key_options}, {id_select_language, key_select_language},
                              {separator, 0}, {id_toolkit_gui, key_toolkit_gui}});

    auto *outputs = new wxPelgorMenu;
    append_rows(outputs, {{id_show_outputs, key_show_outputs}, {id_hide_outputs, key_hide_outputs},
                          {id_close_outputs, key_close_outputs}, {separator, 0}, {id_text_window, key_text_window}});
    auto *help = new wxPelgorMenu;
    append_rows(help, {{id_help_index, key_help_topics}, {id_help_read_me, key_help_read_me},
                       {id_help_web_page, key_help_web_page}, {separator, 0}, {id_report_problem, key_report_problem},
                       {id_about, key_about}, {id_start_screen, key_start_screen}});

    Append(m_fileMenu, GetMessageText(key_menu_file));
    Append(m_editMenu, GetMessageText(key_menu_edit));
    Append(m_viewMenu, GetMessageText(key_menu_view));
    Append(m_layoutMenu, GetMessageText(key_menu_layout));
    Append(m_modelMenu, GetMessageText(key_menu_model));
    Append(m_simulateMenu, GetMessageText(key_menu_simulate));
    Append(m_toolsMenu, GetMessageText(key_menu_tools));
    Append(outputs, GetMessageText(key_menu_windows));
    m_windowMenu = new wxPelgorMenu;
    FillWindowMenu({});
    Append(m_windowMenu, GetMessageText(key_menu_window));
    Append(help, GetMessageText(key_menu_help));

    for (size_t m = 0; m < GetMenuCount(); m++) DisableUnbuilt(GetMenu(m));
}

void wxPelgorMainMenuBar::FillWindowMenu(const std::vector<wxString> &labels)
{
    while (m_windowMenu->GetMenuItemCount() > 0) m_windowMenu->Destroy(m_windowMenu->FindItemByPosition(0));
    append_rows(m_windowMenu, {{id_window_bring_all, key_window_bring_all}, {id_window_close_all, key_window_close_all}});
    if (!labels.empty()) m_windowMenu->AppendSeparator();
    int id = id_window_entry_first;
    for (const wxString &label : labels) {
        if (id > id_window_entry_last) break;
        // a title is shown as it is: an ampersand in it is no mnemonic
        wxString text = label;
        text.Replace(wxS("&"), wxS("&&"));
        m_windowMenu->Append(id++, text);
    }
    DisableUnbuilt(m_windowMenu);
}

void wxPelgorMainMenuBar::FillEditMenu()
{
    while (m_editMenu->GetMenuItemCount() > 0) m_editMenu->Destroy(m_editMenu->FindItemByPosition(0));
    m_hideLevelMenu = new wxPelgorMenu;
    m_hideLevelMenu->Append(id_hide_level_first, GetMessageText(key_hide_level_base));
    for (int level = 1; level < n_hide_levels - 1; level++)
        m_hideLevelMenu->Append(id_hide_level_first + level, wxString::Format(wxS("%d"), level));
    m_hideLevelMenu->Append(id_hide_level_last, GetMessageText(key_hide_level_all));
    static_assert(id_hide_level_last - id_hide_level_first + 1 == n_hide_levels);

    auto *select = new wxPelgorMenu;
    append_rows(select, {{6051, key_select_variables}, {6052, key_select_stocks}, {separator, 0},
                         {6053, key_select_arrows}, {6057, key_select_delay_arrows}, {6058, key_select_pipes},
                         {separator, 0}, {6055, key_select_valves}, {6056, key_select_shadows}, {separator, 0},
                         {6054, key_select_comments}});

    append_rows(m_editMenu, {{id_undo, key_undo}, {id_redo, key_redo}, {separator, 0}, {id_cut, key_cut},
                             {id_copy, key_copy}, {id_paste, key_paste}, {id_delete, key_delete}, {separator, 0}});
    m_editMenu->AppendSubMenu(m_hideLevelMenu, GetMessageText(key_hide_level_menu));
    m_editMenu->Append(id_select_all, GetMessageText(key_select_all));
    m_editMenu->AppendSubMenu(select, GetMessageText(key_select_menu));
    append_rows(m_editMenu, {{separator, 0}, {id_select_marked, key_select_marked}, {id_find_replace_names, key_replace_in_names},
                             {separator, 0}, {id_find_variable, key_find_variable},
                             {id_find_previous, key_find_previous}, {id_find_next, key_find_next}});
}

void wxPelgorMainMenuBar::FillViewMenu()
{
    while (m_viewMenu->GetMenuItemCount() > 0) m_viewMenu->Destroy(m_viewMenu->FindItemByPosition(0));
    auto *toolbars = new wxPelgorMenu;
    append_rows(toolbars, {{id_toolbar_simulation, key_toolbar_simulation}, {id_toolbar_sketch, key_toolbar_sketch},
                           {id_toolbar_analysis, key_toolbar_analysis}, {separator, 0}});
    auto *dock_simulation = new wxPelgorMenu;
    append_rows(dock_simulation, {{id_dock_simulation_top, key_dock_top}, {id_dock_simulation_bottom, key_dock_bottom}});
    toolbars->AppendSubMenu(dock_simulation, GetMessageText(key_dock_simulation));
    toolbars->AppendSeparator();
    auto *dock_sketch = new wxPelgorMenu;
    append_rows(dock_sketch, {{id_dock_sketch_top, key_dock_top}, {id_dock_sketch_left, key_dock_left},
                              {id_dock_sketch_right, key_dock_right}, {id_dock_sketch_bottom, key_dock_bottom}});
    toolbars->AppendSubMenu(dock_sketch, GetMessageText(key_dock_sketch));
    toolbars->AppendSeparator();
    auto *dock_analysis = new wxPelgorMenu;
    append_rows(dock_analysis, {{id_dock_analysis_top, key_dock_top}, {id_dock_analysis_left, key_dock_left},
                                {id_dock_analysis_right, key_dock_right}, {id_dock_analysis_bottom, key_dock_bottom}});
    toolbars->AppendSubMenu(dock_analysis, GetMessageText(key_dock_analysis));

    m_viewMenu->AppendSubMenu(toolbars, GetMessageText(key_toolbars_menu));
    append_rows(m_viewMenu, {{separator, 0}, {id_zoom_in, key_zoom_in}, {id_zoom_out, key_zoom_out},
                             {id_zoom_100, key_zoom_100}, {id_zoom_percent, key_zoom_percent},
                             {id_zoom_fit, key_zoom_fit}, {id_rescale_sketches, key_rescale_sketches},
                             {id_fit_clear_boxes, key_fit_clear_boxes}, {separator, 0}});
    m_viewMenu->AppendCheckItem(id_show_behavior, GetMessageText(key_show_behavior));
    append_rows(m_viewMenu, {{id_toggle_display_level, key_toggle_display_level}, {separator, 0},
                             {id_previous_view, key_previous_view}, {id_next_view, key_next_view},
                             {id_variables_page, key_variables_page}, {separator, 0},
                             {id_view_hidden, key_view_hidden}});
    // filled with the other views each time it opens
    m_viewsSubmenu = new wxPelgorMenu;
    m_viewsSubmenuItemID = m_viewMenu->AppendSubMenu(m_viewsSubmenu, GetMessageText(key_linked_views_menu))->GetId();
    append_rows(m_viewMenu, {{separator, 0}, {id_new_view, key_new_view}, {id_rename_view, key_rename_view},
                             {id_delete_view, key_delete_view}, {id_reorder_views, key_reorder_views},
                             {id_view_defaults, key_view_defaults}, {separator, 0},
                             {id_presentation_mode, key_views_presentation}, {separator, 0}});
    m_viewMenu->AppendCheckItem(id_old_sketch, GetMessageText(key_old_sketch));
    m_viewMenu->AppendSeparator();
    m_viewMenu->AppendCheckItem(id_dark_mode, GetMessageText(key_dark_mode));
    m_viewMenu->AppendSeparator();
    auto *export_sketch = new wxPelgorMenu;
    const struct {
        int id;
        long label;
        const char *picture;
    } export_rows[] = {{id_export_sketch, key_export_svg_item, "export-svg.svg"},
                       {id_export_sketch_png, key_export_png_item, "export-png.svg"},
                       {id_export_sketch_pdf, key_export_pdf_item, "export-pdf.svg"}};
    for (const auto &row : export_rows) {
        auto *item = new wxMenuItem(export_sketch, row.id, GetMessageText(row.label));
        item->SetBitmap(LoadToolBitmap(wxString::FromUTF8(row.picture), menu_picture_size, menu_picture_size));
        export_sketch->Append(item);
    }
    m_viewMenu->AppendSubMenu(export_sketch, GetMessageText(key_export_sketch));
}

void wxPelgorMainMenuBar::SetCommandBuilt(int id, bool built)
{
    if (built) m_built.insert(id);
    else m_built.erase(id);
    wxMenuItem *item = FindItem(id);
    if (!item) return;
    item->Enable(built);
    if (!built) return;
    // the submenus on the way to the item offer something again
    for (wxMenu *menu = item->GetMenu(); menu && menu->GetParent(); menu = menu->GetParent())
        for (wxMenuItem *holder : menu->GetParent()->GetMenuItems())
            if (holder->GetSubMenu() == menu) holder->Enable(true);
}

bool wxPelgorMainMenuBar::IsCommandBuilt(int id) const
{
    return m_built.count(id) != 0;
}

bool wxPelgorMainMenuBar::DisableUnbuilt(wxMenu *menu)
{
    bool any_built = false;
    for (wxMenuItem *item : menu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        if (wxMenu *sub = item->GetSubMenu()) {
            // a submenu with nothing to offer is shown disabled, unless its own item is
            // bound (one filled when it opens)
            bool offers = DisableUnbuilt(sub) || IsCommandBuilt(item->GetId());
            if (!offers) item->Enable(false);
            any_built = any_built || offers;
            continue;
        }
        if (IsCommandBuilt(item->GetId())) any_built = true;
        else item->Enable(false);
    }
    return any_built;
}

void wxPelgorMainMenuBar::FillRecentModels(const tag_menu_state &state, bool busy)
{
    for (int id = id_recent_first; id <= id_recent_last; id++)
        if (wxMenuItem *item = m_fileMenu->FindChildItem(id)) m_fileMenu->Destroy(item);
    if (!state.recent_models) return;
    const std::vector<wxString> &list = *state.recent_models;
    for (int index = 0; index < n_recent_models && index < static_cast<int>(list.size()); index++) {
        wxString path = list[index];
        path.Trim(true).Trim(false);
        if (path.empty()) continue;
        // a path is no mnemonic: its ampersands are shown as they are
        path.Replace(wxS("&"), wxS("&&"));
        m_fileMenu->Append(id_recent_first + index, path)->Enable(!busy && IsCommandBuilt(id_recent_first + index));
    }
}

bool command_allowed(int id, const tag_menu_state &state)
{
    const bool busy = run_mode_in_progress(state.run_mode) || state.sim_control_open;
    const bool live = state.run_mode == run_mode_live;
    const bool gaming = state.run_mode == run_mode_game || state.sim_control_open;
    const bool packaged = state.packaged;
    const bool editable = !busy && !packaged;
    const bool selection = state.selected_count > 0;
    const int layout = state.move_tool ? state.layout_objects : 0;
    if (id >= id_recent_first && id <= id_recent_last) return !busy;
    // a level is given to the selected objects
    if (id >= id_hide_level_first && id <= id_hide_level_last) return !packaged && selection;
    if (id >= id_same_width && id <= id_align_bottom) return layout >= 2;
    if (id >= id_analysis_first && id <= id_analysis_last) return !state.toolbar_read_only;
    // a view is not linked to itself
    if (id >= id_underlay_view_first && id <= id_underlay_view_last) return editable && id != state.own_underlay_item;
    // the sketch stays locked while a simulation is being set up
    if (id >= id_move_tool && id <= sketch_tool_right_click && state.sim_control_open) return false;
    switch (id) {
    case id_exit: return state.run_mode == run_mode_idle;
    // Output windows; closing them waits for the end of a live run or game
    case id_show_outputs:
    case id_hide_outputs: return true;
    case id_close_outputs:
    case id_window_close_all: return state.run_mode == run_mode_idle;
    // the engine's text window only shows text: it may be looked at during any run
    case id_text_window: return true;
    // File
    case id_print:
    case id_print_preview:
    case id_page_setup:
    case id_print_command:
    case id_new_model:
    case id_open_model:
    case id_close_model: return !busy;
    case id_publish:
        return !state.model_file_name.empty() && !packaged && !busy &&
               (model_file_is(state.model_file_name, file_kind_model_text) ||
                model_file_is_binary_x(state.model_file_name));
    case id_save: return editable;
    // an unprotected packaged model may still be saved under another name
    case id_save_as: return editable || (!busy && state.has_settings && state.protection_level == 0);
    // Edit
    case id_undo: return editable && state.can_undo;
    case id_redo: return editable && state.can_redo;
    case id_cut:
    case id_delete: return editable && selection;
    case id_paste: return editable && state.can_paste;
    case id_copy: return !busy && (!packaged || state.model_protection_level < 3) && selection;
    // a picture of the whole view, under copy's rule for packaged models
    case id_export_sketch_png:
    case id_export_sketch_pdf: return !busy && (!packaged || state.model_protection_level < 3);
    case id_unlisted_selection_edit: return editable && selection;
    case id_find_replace_names: return editable && state.variable_words_selected > 0;
    case id_select_marked: return !packaged;
    // Find Next looks for the workbench variable, Find Previous for the selected one
    case id_find_next: return state.workbench_variable;
    // the variable picker reads the model only
    case id_find_variable: return state.has_settings;
    // the history pane only reads the window's own list, so it opens even during a run
    case id_variable_list: return true;
    case id_find_previous: return state.variable_selected;
    // View
    case id_previous_view:
    case id_next_view: return state.view_count > 1;
    case id_presentation_mode: return state.view_count > 0;
    case id_edit_sketch_text: return editable && model_file_is(state.model_file_name, file_kind_model_text);
    case id_new_view:
    case id_rename_view:
    case id_delete_view:
    case id_reorder_views:
    case id_view_defaults:
    case id_view_hidden:
    case id_rescale_sketches:
    case id_fit_clear_boxes: return editable;
    // Layout, and the layout tool of the sketch tool bar
    case sketch_tool_layout: return state.move_tool;
    // the equation tool opens the editor, which no run may share the model with
    case sketch_tool_equation: return !busy;
    // the reference-mode tool may add a set to the model
    case sketch_tool_reference_mode: return editable;
    case id_fit_sizes: return state.move_tool && state.layout_any_node;
    case id_bring_forward: return layout >= 1;
    case id_snap_to_grid: return layout >= 2;
    case id_space_across:
    case id_space_down: return layout >= 3;
    // Model
    case id_model_settings:
    case id_check_model:
    case id_reform_clean:
    case id_spell_check:
    case id_import_data:
    case id_groups:
    case id_export_xmile:
    case id_compare_models: return editable;
    case id_model_command_6214: return false;
    case id_check_units:
    case id_error_list: return !busy;
    // Simulate
    case id_stop_live:
    case id_save_live_run:
    case id_reset_selected_sliders:
    case id_reset_all_sliders:
    case id_slider_range:
    case id_override:
    case id_reset_overrides: return live;
    case id_start_live: return !live && !gaming;
    case id_simulation_control:
    case id_sens_to_all:
    case id_sens_graph:
    case id_sens_statistics: return !busy;
    case id_start_game: return !busy;
    case id_plausor: return !busy;
    case id_game_end: return state.run_mode == run_mode_game;
    case id_gaming_values: return state.run_mode == run_mode_game;
    case id_game_continue: return state.run_mode == run_mode_game && state.game_can_go_on;
    // at the first pause (state 4) there is nothing to go back to
    case id_game_back_up: return state.run_mode == run_mode_game && state.game_state == 2;
    // Tools
    case id_struxels: return editable;
    case id_run_doc_tool:
    case id_locate_doc_tool:
    case id_preferences:
    case id_toolbar_preferences:
    case id_options:
    case id_select_language:
    case id_toolkit_gui: return !busy;
    // Help: the pages at the documentation address, or those the program ships
    case id_help_index:
    case id_help_read_me:
    case id_help_web_page: return state.documentation_address;
    default: return true;
    }
}

bool wxPelgorMainMenuBar::HoldsMenu(const wxMenu *menu) const
{
    if (!menu) return false;
    while (menu->GetParent()) menu = menu->GetParent();
    return menu->GetMenuBar() == this;
}

void wxPelgorMainMenuBar::ApplyOpenRules(wxMenu *menu, const tag_menu_state &state)
{
    if (!menu) return;
    if (menu == m_fileMenu) {
        const bool busy = run_mode_in_progress(state.run_mode) || state.sim_control_open;
        FillRecentModels(state, busy);
    }
    ApplyRules(menu, state);
}

void wxPelgorMainMenuBar::ApplyRulesToAll(const tag_menu_state &state)
{
    for (size_t m = 0; m < GetMenuCount(); m++) ApplyRules(GetMenu(m), state);
}

bool wxPelgorMainMenuBar::ApplyRules(wxMenu *menu, const tag_menu_state &state)
{
    bool any_on = false;
    for (wxMenuItem *item : menu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        bool on;
        if (wxMenu *sub = item->GetSubMenu()) {
            // a submenu offers what its items offer; one filled when it opens (its own
            // item bound) offers itself
            on = ApplyRules(sub, state) || IsCommandBuilt(item->GetId());
            if (item->GetId() == static_cast<int>(m_viewsSubmenuItemID)) on = on && command_allowed(id_new_view, state);
        } else {
            on = IsCommandBuilt(item->GetId()) && command_allowed(item->GetId(), state);
        }
        if (item->IsEnabled() != on) item->Enable(on);
        any_on = any_on || on;
    }
    return any_on;
}

bool wxPelgorMainMenuBar::ApplyToolRules(wxAuiToolBar *bar, const tag_menu_state &state)
{
    if (!bar) return false;
    bool changed = false;
    for (size_t i = 0; i < bar->GetToolCount(); i++) {
        wxAuiToolBarItem *tool = bar->FindToolByIndex(static_cast<int>(i));
        // controls (the run-name box), labels and separators have no command
        if (!tool || tool->GetId() <= 0) continue;
        if (tool->GetKind() != wxITEM_NORMAL && tool->GetKind() != wxITEM_CHECK && tool->GetKind() != wxITEM_RADIO)
            continue;
        bool on = IsCommandBuilt(tool->GetId()) && command_allowed(tool->GetId(), state);
        if (bar->GetToolEnabled(tool->GetId()) == on) continue;
        bar->EnableTool(tool->GetId(), on);
        changed = true;
    }
    if (changed) bar->Refresh(false);
    return changed;
}

bool wxPelgorMainMenuBar::ApplyToolRules(wxToolBar *bar, const tag_menu_state &state)
{
    if (!bar) return false;
    bool changed = false;
    for (size_t i = 0; i < bar->GetToolsCount(); i++) {
        const wxToolBarToolBase *tool = bar->GetToolByPos(static_cast<int>(i));
        if (!tool || !tool->IsButton() || tool->GetId() <= 0) continue;
        bool on = IsCommandBuilt(tool->GetId()) && command_allowed(tool->GetId(), state);
        if (bar->GetToolEnabled(tool->GetId()) == on) continue;
        bar->EnableTool(tool->GetId(), on);
        changed = true;
    }
    return changed;
}

wxAcceleratorTable wxPelgorMainMenuBar::MakeAccelerators(int shared_underline)
{
    wxAcceleratorEntry entries[] = {
        {wxACCEL_CMD, 'H', id_hide_selection},
        {wxACCEL_CMD, 'R', id_simulate},
        {wxACCEL_CMD, WXK_TAB, id_next_window},
        {wxACCEL_CMD, ',', id_preferences},
        {wxACCEL_CMD, 'U', shared_underline},
    };
    int n = sizeof entries / sizeof entries[0];
    return wxAcceleratorTable(shared_underline ? n : n - 1, entries);
}

int count_layout_objects(tag_sketch_view *view, const std::vector<int> &selection, bool *any_node)
{
    if (any_node) *any_node = false;
    if (!view) return 0;
    std::set<int> distinct;
    for (int number : selection) {
        const unsigned char *object = view_object(view, number);
        if (!object || object[2] < sketch_kind_variable) continue;
        if (any_node) *any_node = true;
        const auto *node = reinterpret_cast<const tag_node_object *>(object);
        int counted = number;
        if (node->shape & node_shape_attached) {
            // the pair is a valve followed by its flow word: count it by the valve
            int partner = node->kind == sketch_kind_valve ? number + 1 : number - 1;
            const unsigned char *other = view_object(view, partner);
            if (other && other[2] >= sketch_kind_variable) counted = std::min(number, partner);
        }
        distinct.insert(counted);
    }
    return static_cast<int>(distinct.size());
}
