// The main window's menu bar: builds every menu with the texts of the command table,
// remembers which commands have a handler, and enables items by the table each time a menu
// opens.
#include "gui/mainwindow/wxPelgorMainMenuBar.h"

#include <wx/accel.h>

#include "engine/sketch/sketch_edit.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/window_menu_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/dialog_messages.h"
#include "gui/app_support/sens_to_all_messages.h"
#include "gui/app_support/game_messages.h"
#include "gui/app_support/main_window_messages.h"
#include "gui/app_support/view_messages.h"
#include "gui/app_support/sensitivity_output_messages.h"
#include "gui/app_support/resource_archive.h"
#include "gui/app_support/override_messages.h"
#include "gui/app_support/sketch_export_messages.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace {
// Builds the menus in the constructor and from then on decides which entries are enabled. An entry
// is offered if its id is in m_built, meaning that a handler was bound, and the command table
// allows it under the present conditions. The constructor greys the entries, since nothing is
// bound yet, and SetCommandBuilt turns them on one by one. Later ApplyOpenRules, ApplyRules and
// ApplyToolRules work the state out anew from a tag_menu_state, for menus and tool bars alike.
// Refilling a menu makes new items, whose state has to be set again.
constexpr int separator = 0;
constexpr int n_hide_levels = 18;  // level 0, "1" to "16", level 17
// Both ends of the id range count, hence the + 1: ids 10 to 19 would be 10 entries.
constexpr int n_recent_models = id_recent_last - id_recent_first + 1;
constexpr int menu_picture_size = 16;

// Appends the commands ids in order, each with its label and help from the command table;
// separator draws a line.
void append_rows(wxMenu *menu, std::initializer_list<int> ids)
{
    // The value 0 stands for a line in the menu, so a command with id 0 could not be listed this
    // way.
    for (int id : ids) {
        if (id == separator) menu->AppendSeparator();
        else menu->Append(id, command_label(id), command_help(id));
    }
}

// wxWidgets lets only an item made checkable carry a mark, so commands that show one are added
// here and not by append_rows.
void append_check_row(wxMenu *menu, int id) { menu->AppendCheckItem(id, command_label(id), command_help(id)); }

}  // namespace

// Each menu is made and filled first and then appended, which hands it over to the bar. The member
// pointers do not own the menus; they serve later refills and lookups.
wxPelgorMainMenuBar::wxPelgorMainMenuBar()
{
    m_fileMenu = new wxPelgorMenu;
    // FillRecentModels appends at the end of this menu, so the last separator must stay the last
    // fixed row.
    append_rows(m_fileMenu, {id_new_model, id_open_model, separator, id_close_model, id_save, id_save_as, separator,
                             id_publish, separator, id_print, id_print_preview, id_page_setup, separator, id_exit,
                             separator});  // the recent models follow

    m_editMenu = new wxPelgorMenu;
    FillEditMenu();
    m_viewMenu = new wxPelgorMenu;
    FillViewMenu();

    m_layoutMenu = new wxPelgorMenu;
    auto *align = new wxPelgorMenu;
    append_rows(align, {id_align_left, id_align_centre_across, id_align_right, separator, id_align_top,
                        id_align_centre_down, id_align_bottom});
    // wxWidgets chooses the id of an item that holds a submenu; it is kept so that the item can be
    // found later.
    m_alignSubmenuItemID = m_layoutMenu->AppendSubMenu(align, GetMessageText(key_align_menu))->GetId();
    m_layoutMenu->AppendSeparator();
    auto *size = new wxPelgorMenu;
    append_rows(size, {id_same_width, id_same_height, id_same_size});
    m_sizeSubmenuItemID = m_layoutMenu->AppendSubMenu(size, GetMessageText(key_same_size))->GetId();
    m_layoutMenu->AppendSeparator();
    append_rows(m_layoutMenu, {id_space_across, id_space_down, id_snap_to_grid, id_bring_forward, id_fit_sizes});

    m_modelMenu = new wxPelgorMenu;
    append_rows(m_modelMenu, {id_model_settings, separator, id_check_model, id_check_units, id_reform_clean,
                              separator, id_spell_check, separator, id_compare_models, id_groups, separator,
                              id_import_data, id_export_xmile});

    m_simulateMenu = new wxPelgorMenu;
    append_rows(m_simulateMenu, {id_simulation_control, id_sens_to_all, id_sens_graph, id_sens_statistics, separator,
                                 id_start_live, id_stop_live, separator, id_save_live_run, separator, id_start_game,
                                 id_game_end, separator, id_reset_selected_sliders, id_reset_all_sliders, id_override,
                                 id_reset_overrides});
    append_check_row(m_simulateMenu, id_slider_range);

    m_toolsMenu = new wxPelgorMenu;
    append_rows(m_toolsMenu, {id_control_panel, id_struxels, id_variable_list, separator});
    // the documentation tool goes by its own name, which no translation changes
    auto *doc_tool = new wxPelgorMenu;
    doc_tool->Append(id_run_doc_tool, command_label(id_run_doc_tool) + wxS(" Lumadoc"));
    doc_tool->Append(id_locate_doc_tool, command_label(id_locate_doc_tool) + wxS(" Lumadoc"));
    m_toolsMenu->AppendSubMenu(doc_tool, GetMessageText(key_doc_tool_menu));
    m_toolsMenu->AppendSeparator();
    // its key is the table's, given by the frame's accelerators and shown in the menu
    m_toolsMenu->Append(id_preferences, command_label(id_preferences) + wxS("\tCTRL+,"));
    append_rows(m_toolsMenu, {id_options, id_select_language, separator, id_toolkit_gui});

    auto *outputs = new wxPelgorMenu;
    append_rows(outputs, {id_show_outputs, id_hide_outputs, id_close_outputs, separator, id_text_window});
    auto *help = new wxPelgorMenu;
    append_rows(help, {id_help_index, id_help_read_me, id_help_web_page, separator, id_report_problem, id_about,
                       id_start_screen});

    // The order of these calls is the order of the menus in the bar.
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

    // Must come after the last Append, as it walks the menus in the bar. With no command bound yet
    // it greys everything.
    for (size_t m = 0; m < GetMenuCount(); m++) DisableUnbuilt(GetMenu(m));
}

// Rebuilds the whole menu. The label at position n, counted from 0, gets id_window_entry_first +
// n, so the id leads back to its place in labels. Labels beyond id_window_entry_last are left out,
// and an empty list gives just the two fixed rows.
void wxPelgorMainMenuBar::FillWindowMenu(const std::vector<wxString> &labels)
{
    while (m_windowMenu->GetMenuItemCount() > 0) m_windowMenu->Destroy(m_windowMenu->FindItemByPosition(0));
    append_rows(m_windowMenu, {id_window_bring_all, id_window_close_all});
    if (!labels.empty()) m_windowMenu->AppendSeparator();
    int id = id_window_entry_first;
    for (const wxString &label : labels) {
        if (id > id_window_entry_last) break;
        // a title is shown as it is: an ampersand in it is no mnemonic
        wxString text = label;
        // "R&D" is passed on as "R&&D" and shown as "R&D"; undoubled, the ampersand would vanish
        // and make D the mnemonic.
        text.Replace(wxS("&"), wxS("&&"));
        m_windowMenu->Append(id++, text);
    }
    // New items start enabled, so the ones without a handler are greyed after every refill.
    DisableUnbuilt(m_windowMenu);
}

// Empties the menu first, so that a second call doubles nothing. Destroying an item destroys its
// submenu too: m_hideLevelMenu gets a new menu each time, and item pointers kept from before must
// not be used.
void wxPelgorMainMenuBar::FillEditMenu()
{
    while (m_editMenu->GetMenuItemCount() > 0) m_editMenu->Destroy(m_editMenu->FindItemByPosition(0));
    m_hideLevelMenu = new wxPelgorMenu;
    m_hideLevelMenu->Append(id_hide_level_first, GetMessageText(key_hide_level_base));
    // Levels 1 to 16 show their number, while 0 and 17 have texts of their own, so the loop ends
    // before 17. The id of a level is always id_hide_level_first plus the level.
    for (int level = 1; level < n_hide_levels - 1; level++)
        m_hideLevelMenu->Append(id_hide_level_first + level, wxString::Format(wxS("%d"), level));
    m_hideLevelMenu->Append(id_hide_level_last, GetMessageText(key_hide_level_all));
    // Stops the build if the id range and the number of levels drift apart, since ids and levels
    // would no longer match.
    static_assert(id_hide_level_last - id_hide_level_first + 1 == n_hide_levels);

    auto *select = new wxPelgorMenu;
    // The rows are grouped for the reader and not by id. The handler passes the id on as the kind,
    // so rows may change places here, but an id must keep its meaning.
    append_rows(select, {id_select_kind_first, id_select_kind_first + 1, separator, id_select_kind_first + 2,
                         id_select_kind_first + 6, id_select_kind_last, separator, id_select_kind_first + 4,
                         id_select_kind_first + 5, separator, id_select_kind_first + 3});

    append_rows(m_editMenu, {id_undo, id_redo, separator, id_cut, id_copy, id_paste, id_delete, separator});
    m_editMenu->AppendSubMenu(m_hideLevelMenu, GetMessageText(key_hide_level_menu));
    append_rows(m_editMenu, {id_select_all});
    m_editMenu->AppendSubMenu(select, GetMessageText(key_select_menu));
    append_rows(m_editMenu, {separator, id_select_marked, id_find_replace_names, separator, id_find_variable,
                             id_find_previous, id_find_next});
}

// Rebuilds the menu from nothing, as FillEditMenu does. m_viewsSubmenu and m_viewsSubmenuItemID
// are set anew, because the old submenu goes with its item.
void wxPelgorMainMenuBar::FillViewMenu()
{
    while (m_viewMenu->GetMenuItemCount() > 0) m_viewMenu->Destroy(m_viewMenu->FindItemByPosition(0));
    auto *toolbars = new wxPelgorMenu;
    append_rows(toolbars, {id_toolbar_simulation, id_toolbar_sketch, id_toolbar_analysis, separator});
    auto *dock_simulation = new wxPelgorMenu;
    append_rows(dock_simulation, {id_dock_simulation_top, id_dock_simulation_bottom});
    toolbars->AppendSubMenu(dock_simulation, GetMessageText(key_dock_simulation));
    toolbars->AppendSeparator();
    auto *dock_sketch = new wxPelgorMenu;
    append_rows(dock_sketch, {id_dock_sketch_top, id_dock_sketch_left, id_dock_sketch_right, id_dock_sketch_bottom});
    toolbars->AppendSubMenu(dock_sketch, GetMessageText(key_dock_sketch));
    toolbars->AppendSeparator();
    auto *dock_analysis = new wxPelgorMenu;
    append_rows(dock_analysis, {id_dock_analysis_top, id_dock_analysis_left, id_dock_analysis_right,
                                id_dock_analysis_bottom});
    toolbars->AppendSubMenu(dock_analysis, GetMessageText(key_dock_analysis));

    m_viewMenu->AppendSubMenu(toolbars, GetMessageText(key_toolbars_menu));
    append_rows(m_viewMenu, {separator, id_zoom_in, id_zoom_out, id_zoom_100, id_zoom_percent, id_zoom_fit,
                             id_rescale_sketches, id_fit_clear_boxes, separator});
    append_check_row(m_viewMenu, id_show_behavior);
    append_rows(m_viewMenu, {id_toggle_display_level, separator, id_previous_view, id_next_view, id_variables_page,
                             separator, id_view_hidden});
    // filled with the other views each time it opens
    m_viewsSubmenu = new wxPelgorMenu;
    // The submenu starts empty, so ApplyRules cannot judge it by its contents and goes by this id.
    m_viewsSubmenuItemID = m_viewMenu->AppendSubMenu(m_viewsSubmenu, GetMessageText(key_linked_views_menu))->GetId();
    append_rows(m_viewMenu, {separator, id_new_view, id_rename_view, id_delete_view, id_reorder_views,
                             id_view_defaults, separator, id_presentation_mode, separator});
    append_check_row(m_viewMenu, id_old_sketch);
    m_viewMenu->AppendSeparator();
    append_check_row(m_viewMenu, id_dark_mode);
    m_viewMenu->AppendSeparator();
    auto *export_sketch = new wxPelgorMenu;
    const struct {
        int id;
        const char *picture;
    } export_rows[] = {{id_export_sketch, "export-svg.svg"},
                       {id_export_sketch_png, "export-png.svg"},
                       {id_export_sketch_pdf, "export-pdf.svg"}};
    for (const auto &row : export_rows) {
        // Made by hand because the picture has to be set before the item joins the menu; wxWidgets
        // does not promise that a later one is shown.
        auto *item = new wxMenuItem(export_sketch, row.id, command_label(row.id));
        item->SetBitmap(LoadToolBitmap(wxString::FromUTF8(row.picture), menu_picture_size, menu_picture_size));
        export_sketch->Append(item);
    }
    m_viewMenu->AppendSubMenu(export_sketch, GetMessageText(key_export_sketch));
}

// Records whether a command has a handler and brings its menu item in step. The record is kept
// even if no menu holds the item, since tool bars are judged by it as well.
void wxPelgorMainMenuBar::SetCommandBuilt(int id, bool built)
{
    if (built) m_built.insert(id);
    else m_built.erase(id);
    wxMenuItem *item = FindItem(id);
    if (!item) return;
    item->Enable(built);
    // Withdrawing a command ends here: the submenus above keep their state until the rules are
    // next applied.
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

// Only greys, never enables. The result tells whether the menu holds anything bound, by which the
// caller one level up judges the item holding it: one bound command among three is enough.
bool wxPelgorMainMenuBar::DisableUnbuilt(wxMenu *menu)
{
    bool any_built = false;
    for (wxMenuItem *item : menu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        if (wxMenu *sub = item->GetSubMenu()) {
            // a submenu with nothing to offer is shown disabled, unless its own item is
            // bound (one filled when it opens)
            bool offers = DisableUnbuilt(sub) || IsCommandBuilt(item->GetId());
            // The recursion stands left of the ||, so the entries inside are greyed even if the
            // holder itself is bound.
            if (!offers) item->Enable(false);
            any_built = any_built || offers;
            continue;
        }
        if (IsCommandBuilt(item->GetId())) any_built = true;
        else item->Enable(false);
    }
    return any_built;
}

void wxPelgorMainMenuBar::FillRecentModels(const tag_menu_state &state)
{
    // The old entries are found by id, so the fixed rows stay; ids without an item are passed
    // over.
    for (int id = id_recent_first; id <= id_recent_last; id++)
        if (wxMenuItem *item = m_fileMenu->FindChildItem(id)) m_fileMenu->Destroy(item);
    // Without a list the old entries are still gone, and the menu ends at its separator.
    if (!state.recent_models) return;
    const std::vector<wxString> &list = *state.recent_models;
    for (int index = 0; index < n_recent_models && index < static_cast<int>(list.size()); index++) {
        wxString path = list[index];
        path.Trim(true).Trim(false);
        if (path.empty()) continue;
        // a path is no mnemonic: its ampersands are shown as they are
        path.Replace(wxS("&"), wxS("&&"));
        // The id follows the place in the list and not in the menu: if entry 1 is blank, entry 2
        // still gets id_recent_first + 2, so the id leads back to the right path.
        const int id = id_recent_first + index;
        m_fileMenu->Append(id, path)->Enable(ItemOffered(id, state, conditions_now(state)));
    }
}

// Climbs from a submenu to its topmost menu and compares the bar that one hangs in. A context menu
// hangs in none, so the answer for it is false.
bool wxPelgorMainMenuBar::HoldsMenu(const wxMenu *menu) const
{
    if (!menu) return false;
    while (menu->GetParent()) menu = menu->GetParent();
    return menu->GetMenuBar() == this;
}

// Meant for the moment a menu opens. The recent models are filled in before the rules are applied,
// so that the new entries are judged in the same pass.
void wxPelgorMainMenuBar::ApplyOpenRules(wxMenu *menu, const tag_menu_state &state)
{
    if (!menu) return;
    if (menu == m_fileMenu) FillRecentModels(state);
    ApplyRules(menu, state);
}

// Unlike ApplyOpenRules this leaves the recent models as they were last filled and changes only
// what is enabled.
void wxPelgorMainMenuBar::ApplyRulesToAll(const tag_menu_state &state)
{
    for (size_t m = 0; m < GetMenuCount(); m++) ApplyRules(GetMenu(m), state);
}

// holding has one bit for each condition that is true for all commands alike; item_conditions adds
// those that depend on the id. The table is asked about both together, so callers can work holding
// out once and reuse it for every item.
bool wxPelgorMainMenuBar::ItemOffered(int id, const tag_menu_state &state, uint64_t holding) const
{
    return IsCommandBuilt(id) && command_enabled(id, holding | item_conditions(id, state));
}

// Works the conditions out once, so that the overload below judges the whole tree of submenus by
// the same state.
bool wxPelgorMainMenuBar::ApplyRules(wxMenu *menu, const tag_menu_state &state)
{
    return ApplyRules(menu, state, conditions_now(state));
}

// Sets each item and returns whether any is on, which decides the state of the submenu's own item
// one level up. An empty menu returns false.
bool wxPelgorMainMenuBar::ApplyRules(wxMenu *menu, const tag_menu_state &state, uint64_t holding)
{
    bool any_on = false;
    for (wxMenuItem *item : menu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        bool on;
        if (wxMenu *sub = item->GetSubMenu()) {
            // a submenu offers what its items offer; one filled when it opens (its own
            // item bound) offers itself
            on = ApplyRules(sub, state, holding) || IsCommandBuilt(item->GetId());
            // Once its item is bound, the Linked Views submenu would be on in every state; the
            // rule for a new view limits that.
            if (item->GetId() == static_cast<int>(m_viewsSubmenuItemID)) on = on && command_enabled(id_new_view, holding);
        } else {
            on = ItemOffered(item->GetId(), state, holding);
        }
        // Enable is called only on a change, which spares needless work each time a menu opens.
        if (item->IsEnabled() != on) item->Enable(on);
        any_on = any_on || on;
    }
    return any_on;
}

// Judges the tools by the same rules as the menu items, so a command is on or off in both places.
// Returns whether a tool changed; a null bar gives false.
bool wxPelgorMainMenuBar::ApplyToolRules(wxAuiToolBar *bar, const tag_menu_state &state)
{
    if (!bar) return false;
    const uint64_t holding = conditions_now(state);
    bool changed = false;
    for (size_t i = 0; i < bar->GetToolCount(); i++) {
        wxAuiToolBarItem *tool = bar->FindToolByIndex(static_cast<int>(i));
        // controls (the run-name box), labels and separators have no command
        if (!tool || tool->GetId() <= 0) continue;
        // The id alone is not enough, since a control placed in the bar may have a positive id
        // too.
        if (tool->GetKind() != wxITEM_NORMAL && tool->GetKind() != wxITEM_CHECK && tool->GetKind() != wxITEM_RADIO)
            continue;
        bool on = ItemOffered(tool->GetId(), state, holding);
        if (bar->GetToolEnabled(tool->GetId()) == on) continue;
        bar->EnableTool(tool->GetId(), on);
        changed = true;
    }
    // EnableTool of a wxAuiToolBar changes the state without painting, so one refresh follows for
    // all the changes together.
    if (changed) bar->Refresh(false);
    return changed;
}

// The same for a native wxToolBar. IsButton passes over separators and controls, and no refresh is
// needed because the native bar repaints a tool when it is enabled or disabled.
bool wxPelgorMainMenuBar::ApplyToolRules(wxToolBar *bar, const tag_menu_state &state)
{
    if (!bar) return false;
    const uint64_t holding = conditions_now(state);
    bool changed = false;
    for (size_t i = 0; i < bar->GetToolsCount(); i++) {
        const wxToolBarToolBase *tool = bar->GetToolByPos(static_cast<int>(i));
        if (!tool || !tool->IsButton() || tool->GetId() <= 0) continue;
        bool on = ItemOffered(tool->GetId(), state, holding);
        if (bar->GetToolEnabled(tool->GetId()) == on) continue;
        bar->EnableTool(tool->GetId(), on);
        changed = true;
    }
    return changed;
}

// Works without a menu bar object, so m_built is not asked: a command without a handler is not
// greyed here. A submenu's own item keeps its state even if everything inside is off.
void apply_command_rules(wxMenu *menu, const tag_menu_state &state)
{
    const uint64_t holding = conditions_now(state);
    for (wxMenuItem *item : menu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        if (wxMenu *sub = item->GetSubMenu()) {
            apply_command_rules(sub, state);
            continue;
        }
        const bool on = command_enabled(item->GetId(), holding | item_conditions(item->GetId(), state));
        if (item->IsEnabled() != on) item->Enable(on);
    }
}

// A row of the table that has a key gives one entry, which sends the row's first_id; where a row
// covers several ids, the key reaches the first. shared_underline is the command for Ctrl+U (Cmd+U
// on a Mac), and 0 adds no such entry.
wxAcceleratorTable wxPelgorMainMenuBar::MakeAccelerators(int shared_underline)
{
    std::vector<wxAcceleratorEntry> entries;
    int count = 0;
    const tag_command_row *rows = command_rows(&count);
    for (int i = 0; i < count; i++)
        if (rows[i].accel_key) entries.emplace_back(rows[i].accel_flags, rows[i].accel_key, rows[i].first_id);
    if (shared_underline) entries.emplace_back(wxACCEL_CMD, static_cast<int>('U'), shared_underline);
    return wxAcceleratorTable(static_cast<int>(entries.size()), entries.data());
}

// Counts the distinct nodes in a selection, a valve and its flow word as one. A number listed
// twice counts once, and numbers without an object are skipped. any_node may be null.
int count_layout_objects(tag_sketch_view *view, const std::vector<int> &selection, bool *any_node)
{
    // Written before the test of view, so the caller gets a definite answer even without a view.
    if (any_node) *any_node = false;
    if (!view) return 0;
    std::set<int> distinct;
    for (int number : selection) {
        const unsigned char *object = view_object(view, number);
        // Byte 2 of a record is its kind. Lower kinds are not nodes, so the cast below is right
        // only for records that pass this test.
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
