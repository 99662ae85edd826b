// The command table in the running program: in each state a user meets (no model, a model,
// a selection, after a run, live, a game, a packaged model) every item of every menu as it
// opens, every tool of the tool bars and every item of their pop-up menus has the state its
// row gives; a command added with a condition is greyed in all of them at once.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/textctrl.h>
#include <wx/aui/auibar.h>
#include <wx/toolbar.h>

#include "engine/files/settings_record.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/analysis/tool_sets.h"
#include "gui/app_support/run_mode.h"
#include "gui/test_support/program_test_support.h"
#include "gui/mainwindow/command_table.h"
#include "gui/mainwindow/wxPelgorMainMenuBar.h"
#include "gui/mainwindow/wxPelgorToolBar.h"
#include "gui/sketch/wxPelgorSketchPanel.h"
#include "gui/sketch/wxPelgorSketchWindow.h"

namespace {

using namespace program_test;

wxPelgorMainMenuBar *menus() { return dynamic_cast<wxPelgorMainMenuBar *>(frame()->GetMenuBar()); }

void command(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    frame()->ProcessWindowEvent(event);
    run_pending_events();
}

// Checks one item of a menu bar's menu or a tool: offered exactly when it has a handler
// and its row's conditions hold. Every item has a row.
void expect_command(int id, bool enabled, bool needs_handler, const std::string &where)
{
    EXPECT_NE(find_command_row(id), nullptr) << where << ": command " << id << " is missing from the table";
    const bool expected = (!needs_handler || menus()->IsCommandBuilt(id)) && frame()->CommandAllowedNow(id);
    EXPECT_EQ(enabled, expected) << where << ": command " << id;
}

// The items of a menu of the menu bar, submenus included, which the table places in place.
void walk_menu(wxMenu *menu, command_menu place, const std::string &where, int *count)
{
    for (wxMenuItem *item : menu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        if (wxMenu *sub = item->GetSubMenu()) {
            walk_menu(sub, place, where + " > " + item->GetItemLabelText().utf8_string(), count);
            continue;
        }
        expect_command(item->GetId(), item->IsEnabled(), true, where);
        if (const tag_command_row *row = find_command_row(item->GetId())) {
            EXPECT_EQ(row->menu, place) << where << ": command " << item->GetId() << " is placed elsewhere";
        }
        ++*count;
    }
}

void walk_bar(wxAuiToolBar *bar, command_bar place, const std::string &where, int *count)
{
    if (!bar) return;
    for (size_t i = 0; i < bar->GetToolCount(); i++) {
        wxAuiToolBarItem *tool = bar->FindToolByIndex(static_cast<int>(i));
        if (!tool || tool->GetId() <= 0) continue;
        if (tool->GetKind() != wxITEM_NORMAL && tool->GetKind() != wxITEM_CHECK && tool->GetKind() != wxITEM_RADIO)
            continue;
        expect_command(tool->GetId(), bar->GetToolEnabled(tool->GetId()), true, where);
        if (const tag_command_row *row = find_command_row(tool->GetId())) {
            EXPECT_EQ(row->bar, place) << where << ": command " << tool->GetId() << " is placed elsewhere";
        }
        // the tool shows the texts its row gives it, in the live set those of that set
        const bool live = frame()->GetRunMode() == run_mode_live;
        const wxString label = wxStripMenuCodes(command_tool_label(tool->GetId(), live));
        if (!label.empty()) {
            EXPECT_EQ(tool->GetLabel(), label) << where << ": command " << tool->GetId();
            // bars built by the one-line form of AddTool keep the help as the short help
            const wxString help = wxStripMenuCodes(command_tool_help(tool->GetId(), live));
            EXPECT_TRUE(tool->GetLongHelp() == help || tool->GetShortHelp() == help)
                << where << ": command " << tool->GetId();
        }
        ++*count;
    }
}

// Pop-up items are bound on their menus: no handler is recorded for them.
void walk_popup(wxMenu *menu, const std::string &where, int *count)
{
    for (wxMenuItem *item : menu->GetMenuItems()) {
        if (item->IsSeparator() || item->GetId() < 0) continue;
        if (wxMenu *sub = item->GetSubMenu()) {
            walk_popup(sub, where, count);
            continue;
        }
        expect_command(item->GetId(), item->IsEnabled(), false, where);
        ++*count;
    }
}

// The right-click menus of the four tool bars, read as they would be shown.
void walk_toolbar_popups(int *count)
{
    wxPelgorTopWindow::SetPopupMenuHookForTest([count](wxMenu *menu) { walk_popup(menu, "tool bar pop-up", count); });
    std::vector<wxAuiToolBar *> bars = {frame()->GetSimulationToolBar(), frame()->GetSketchToolBar(),
                                        frame()->GetLayoutToolBar(), frame()->GetAnalysisToolBar()};
    for (wxAuiToolBar *bar : bars) {
        if (!bar) continue;
        wxAuiToolBarEvent click(wxEVT_AUITOOLBAR_RIGHT_CLICK, bar->GetId());
        click.SetEventObject(bar);
        bar->ProcessWindowEvent(click);
    }
    wxPelgorTopWindow::SetPopupMenuHookForTest(nullptr);
}

// Every menu opened as a user opens it, every tool bar as it stands after idle time, every
// pop-up as it is shown: each against the table. Returns how many items were checked.
int walk_everything(const std::string &state)
{
    SCOPED_TRACE(state);
    run_pending_events();
    int count = 0;
    wxPelgorMainMenuBar *bar = menus();
    for (size_t m = 0; m < bar->GetMenuCount(); m++) {
        wxMenuEvent open(wxEVT_MENU_OPEN, 0, bar->GetMenu(m));
        frame()->ProcessWindowEvent(open);
        // the menus stand in the order of the places
        walk_menu(bar->GetMenu(m), static_cast<command_menu>(menu_file + m), bar->GetMenuLabelText(m).utf8_string(),
                  &count);
    }
    walk_bar(frame()->GetSimulationToolBar(), bar_simulation, "simulation tool bar", &count);
    walk_bar(frame()->GetSketchToolBar(), bar_sketch, "sketch tool bar", &count);
    walk_bar(frame()->GetLayoutToolBar(), bar_layout, "layout tool bar", &count);
    if (wxPelgorSketchWindow *window = frame()->GetSketchWindow()) {
        wxToolBar *view = window->GetViewToolBar();
        for (size_t i = 0; view && i < view->GetToolsCount(); i++) {
            const wxToolBarToolBase *tool = view->GetToolByPos(static_cast<int>(i));
            if (!tool || !tool->IsButton() || tool->GetId() <= 0) continue;
            expect_command(tool->GetId(), view->GetToolEnabled(tool->GetId()), true, "view tool bar");
            if (const tag_command_row *row = find_command_row(tool->GetId())) {
                EXPECT_EQ(row->bar, bar_view);
            }
            ++count;
        }
    }
    // the analysis tools share one row; each adds whether this program shows its output
    if (wxPelgorToolBar *analysis = frame()->GetAnalysisToolBar()) {
        const tag_tool_set *set = tool_table(0);
        for (size_t i = 0; i < analysis->GetToolCount(); i++) {
            wxAuiToolBarItem *item = analysis->FindToolByIndex(static_cast<int>(i));
            const int slot = analysis->GetItemSlot(item);
            tool_hnd tool = set && set->slots && slot >= 0 ? set->slots[slot] : nullptr;
            const bool shown = tool && wxPelgorToolBar::HasOutputWindow(tool_record(tool)->tool_class);
            const uint64_t holding = frame()->ConditionsNow() | (shown ? uint64_t{cond_tool_has_window} : 0);
            EXPECT_EQ(analysis->GetToolEnabled(item->GetId()), command_enabled(id_analysis_bar_tool, holding))
                << "analysis tool " << i;
            ++count;
        }
    }
    walk_toolbar_popups(&count);
    return count;
}

bool holds(uint64_t condition) { return (frame()->ConditionsNow() & condition) == condition; }
bool enabled(int id) { return frame()->GetMenuBar()->IsEnabled(id); }

std::string inventory() { return std::string(PELGOR_TESTDATA_DIR) + "/models/gui_inventory.mdl"; }

TEST(CommandTable, EveryItemFollowsItsRowInEachState)
{
    test_support::temp_folder folder("command_table");
    close_shown_model();
    EXPECT_GT(walk_everything("no model"), 100);
    EXPECT_FALSE(holds(cond_model));
    EXPECT_TRUE(holds(cond_not_busy | cond_idle));

    ASSERT_TRUE(open_model_copy(inventory(), folder.file("inventory.mdl")));
    frame()->GetRunNameControl()->ChangeValue(wxS("walked"));
    walk_everything("a model");
    EXPECT_TRUE(holds(cond_model | cond_editable | cond_model_text_file | cond_a_view));
    EXPECT_FALSE(holds(cond_selection));
    EXPECT_FALSE(enabled(id_cut)) << "nothing selected";
    EXPECT_TRUE(enabled(id_save) && enabled(id_publish) && enabled(id_model_settings));
    EXPECT_FALSE(enabled(id_stop_live)) << "the live commands wait for live simulation";

    // the move tool shows the layout tool bar over the selection
    wxCommandEvent move(wxEVT_MENU, id_move_tool);
    move.SetEventObject(frame()->GetSketchToolBar());
    frame()->GetSketchToolBar()->ProcessWindowEvent(move);
    frame()->GetSketchPanel()->SelectAllCommand();
    frame()->UpdateMenus();
    walk_everything("a selection");
    EXPECT_TRUE(holds(cond_selection | cond_move_tool | cond_layout_two));
    EXPECT_TRUE(enabled(id_cut) && enabled(id_copy) && enabled(id_delete) && enabled(id_align_left));
    ASSERT_NE(frame()->GetLayoutToolBar(), nullptr);
    frame()->GetSketchPanel()->SelectionClear();

    command(id_simulate);
    settle_run();
    walk_everything("after a run");
    EXPECT_TRUE(holds(cond_model | cond_editable | cond_idle));

    frame()->GetRunNameControl()->ChangeValue(wxS("live"));
    command(id_start_live);
    ASSERT_EQ(frame()->GetRunMode(), run_mode_live);
    walk_everything("live");
    EXPECT_TRUE(holds(cond_live));
    EXPECT_FALSE(holds(cond_not_busy) || holds(cond_idle));
    EXPECT_TRUE(enabled(id_stop_live) && enabled(id_save_live_run) && enabled(id_slider_range));
    EXPECT_FALSE(enabled(id_start_live) || enabled(id_save) || enabled(id_exit) || enabled(id_close_outputs));
    EXPECT_TRUE(enabled(id_text_window)) << "the text window only shows text";
    // the live menu of a constant's slider on the sketch
    int live_items = 0;
    wxPelgorSketchPanel *panel = frame()->GetSketchPanel();
    wxPelgorSketchPanel::SetLiveMenuHookForTest([&live_items](wxMenu *menu) {
        walk_popup(menu, "live menu", &live_items);
        return 0;
    });
    panel->ShowDrevlinSliderMenu(15, true);
    wxPelgorSketchPanel::SetLiveMenuHookForTest(nullptr);
    EXPECT_EQ(live_items, 2);
    {
        dialog_answers no({native_windows::response_no});
        command(id_stop_live);
    }
    ASSERT_EQ(frame()->GetRunMode(), run_mode_idle);

    tag_model_settings *s = settings_of(frame()->GetModel());
    s->package_open = 1;
    frame()->UpdateMenus();
    walk_everything("a packaged model");
    EXPECT_FALSE(holds(cond_not_packaged));
    EXPECT_TRUE(holds(cond_copy_allowed | cond_save_copy_allowed)) << "protection level 0";
    EXPECT_FALSE(enabled(id_save) || enabled(id_cut) || enabled(id_model_settings) || enabled(id_publish));
    EXPECT_TRUE(enabled(id_save_as) && enabled(id_check_units));
    EXPECT_FALSE(frame()->GetSketchToolBar()->IsEnabled()) << "a packaged model is not drawn on";
    s->package_open = 0;
    close_shown_model();
}

TEST(CommandTable, EveryItemFollowsItsRowInAGame)
{
    test_support::temp_folder folder("command_table_game");
    ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_game.mdl", folder.file("game.mdl")));
    frame()->GetRunNameControl()->ChangeValue(wxS("played"));
    command(id_start_game);
    ASSERT_EQ(frame()->GetRunMode(), run_mode_game);
    walk_everything("a game");
    EXPECT_TRUE(holds(cond_game | cond_game_can_go_on));
    EXPECT_FALSE(holds(cond_not_busy) || holds(cond_game_can_back_up)) << "at the first pause";
    EXPECT_TRUE(enabled(id_game_end));
    EXPECT_FALSE(enabled(id_start_live) || enabled(id_exit) || enabled(id_save) || enabled(id_simulation_control));
    command(id_game_end);
    ASSERT_EQ(frame()->GetRunMode(), run_mode_idle);
    close_shown_model();
}

// A command added to the table with a condition is greyed in the menu, on the tool bar and
// in a pop-up at once, and a key for it does nothing; when the condition holds, all offer it.
TEST(CommandTable, AnAddedCommandIsGreyedEverywhereAtOnce)
{
    test_support::temp_folder folder("command_table_added");
    ASSERT_TRUE(open_model_copy(inventory(), folder.file("inventory.mdl")));
    constexpr int id_added = 6990;
    add_command_row_for_test({id_added, id_added, cond_selection, 0, 0, wxACCEL_CMD, 'J', menu_tools, bar_simulation});
    static int ran;
    ran = 0;
    wxPelgorMainMenuBar *bar = menus();
    bar->m_toolsMenu->Append(id_added, wxS("Added"));
    bar->BindCommandTo(frame(), id_added, [](wxCommandEvent &) { ran++; });
    wxAuiToolBar *tools = frame()->GetSimulationToolBar();
    tools->AddTool(id_added, wxS("Added"), wxBitmap(16, 16));
    tools->Realize();
    wxMenu popup;
    popup.Append(id_added, wxS("Added"));

    auto states = [&] {
        frame()->UpdateMenus();
        frame()->ApplyCommandRules(&popup);
        return std::vector<bool>{bar->IsEnabled(id_added), tools->GetToolEnabled(id_added), popup.IsEnabled(id_added)};
    };
    frame()->GetSketchPanel()->SelectionClear();
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false})) << "nothing selected";
    command(id_added);
    EXPECT_EQ(ran, 0) << "its key does nothing either";
    frame()->GetSketchPanel()->SelectAllCommand();
    EXPECT_EQ(states(), (std::vector<bool>{true, true, true}));
    command(id_added);
    EXPECT_EQ(ran, 1);
    frame()->GetSketchPanel()->SelectionClear();
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));

    tools->DeleteTool(id_added);
    tools->Realize();
    bar->m_toolsMenu->Destroy(id_added);
    bar->SetCommandBuilt(id_added, false);
    remove_command_rows_for_test();
    close_shown_model();
}

void sketch_key(int code, bool control = false)
{
    wxPelgorSketchPanel *panel = frame()->GetSketchPanel();
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = code;
    key.m_controlDown = control;
    key.SetEventObject(panel);
    panel->ProcessWindowEvent(key);
    run_pending_events();
}

// The keys of the sketch that stand for a window command (a tool key, Delete, Escape's lock
// tool, Ctrl+G, H) do nothing while that command's row refuses it, as its menu item and tool
// are greyed then.
TEST(CommandTable, SketchKeysAskTheTable)
{
    test_support::temp_folder folder("command_table_keys");
    ASSERT_TRUE(open_model_copy(inventory(), folder.file("inventory.mdl")));
    wxPelgorSketchPanel *panel = frame()->GetSketchPanel();
    tag_model_window_part *part = frame()->GetSketchSpecific();
    int finds = 0;
    auto count_finds = [&finds](wxCommandEvent &event) {
        finds++;
        event.Skip();
    };
    frame()->Bind(wxEVT_MENU, count_finds, sketch_key_find_selected);

    // a packaged model is not drawn on: its tool keys pick no tool (the tool a window keeps
    // across models is whatever the test before chose, so this one starts from the lock)
    frame()->PressSketchTool(sketch_tool_lock);
    tag_model_settings *s = settings_of(frame()->GetModel());
    s->package_open = 1;
    sketch_key('V');
    EXPECT_EQ(frame()->GetSketchToolID(), sketch_tool_lock);
    s->package_open = 0;
    sketch_key('2');
    ASSERT_EQ(frame()->GetSketchToolID(), sketch_tool_move);
    panel->SelectAllCommand();
    const std::set<int> selected(panel->GetSelection().begin(), panel->GetSelection().end());
    const int level = part->hide_level;

    for (int id : {sketch_key_delete, sketch_key_find_selected, sketch_key_toggle_levels, sketch_tool_lock,
                   sketch_tool_variable})
        add_command_row_for_test({id, id, cond_never, 0, 0, 0, 0, menu_none, bar_none});
    sketch_key(WXK_DELETE);
    EXPECT_EQ(std::set<int>(panel->GetSelection().begin(), panel->GetSelection().end()), selected)
        << "nothing was deleted";
    sketch_key('G', true);
    EXPECT_EQ(finds, 0);
    sketch_key('H');
    EXPECT_EQ(part->hide_level, level);
    sketch_key('V');
    EXPECT_EQ(frame()->GetSketchToolID(), sketch_tool_move);
    sketch_key(WXK_ESCAPE);
    EXPECT_EQ(frame()->GetSketchToolID(), sketch_tool_move) << "Escape still clears the selection only";
    EXPECT_TRUE(panel->GetSelection().empty());
    remove_command_rows_for_test();

    // with the rows' own rules the same keys act
    sketch_key('H');
    EXPECT_NE(part->hide_level, level);
    sketch_key('H');
    sketch_key('V');
    EXPECT_EQ(frame()->GetSketchToolID(), sketch_tool_variable);
    sketch_key(WXK_ESCAPE);
    EXPECT_EQ(frame()->GetSketchToolID(), sketch_tool_lock);
    frame()->Unbind(wxEVT_MENU, count_finds, sketch_key_find_selected);
    close_shown_model();
}

}  // namespace
