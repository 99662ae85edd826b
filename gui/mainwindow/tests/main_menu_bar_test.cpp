// The main menu bar on real toolkit menus under a private X server: its menus and items,
// the rules that enable items when a menu opens, the recent models of the File menu, and
// the count of objects the layout commands move.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <vector>

#include "engine/files/model_file_open.h"
#include "engine/runtime/session_record.h"
#include "engine/model/model_layer.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/sync.h"
#include "engine/session/session.h"
#include "engine/sketch/sketch_view.h"
#include "gui/app_support/message_maps.h"
#include "gui/app/tests/bare_app_tests.h"
#include "gui/mainwindow/wxPelgorMainMenuBar.h"

namespace {

// Drives a menu bar that is not attached to a window. A test marks commands as built, describes
// the program in a tag_menu_state, passes that with a menu to ApplyOpenRules and reads the items
// back. An item is enabled only when it is marked built and the rules allow it, so the tests of
// the rules call BuildAll first. Each test gets a fresh bar, because marks and refilled menus
// would otherwise carry over.
class MainMenuBar : public testing::Test {
protected:
    void SetUp() override { bar = new wxPelgorMainMenuBar; }
    // No frame takes ownership of the bar, so the fixture deletes it itself.
    void TearDown() override { delete bar; }
    // Marks every command of every menu built, so only the rules decide.
    void BuildAll(wxMenu *menu = nullptr)
    {
        // Called without a menu, it starts the walk at each top menu; the calls with a menu do the
        // marking.
        if (!menu) {
            for (size_t m = 0; m < bar->GetMenuCount(); m++) BuildAll(bar->GetMenu(m));
            // Recent entries are not in the File menu until ApplyOpenRules adds them, so the walk
            // cannot meet them and their ids are marked by range.
            for (int id = id_recent_first; id <= id_recent_last; id++) bar->SetCommandBuilt(id);
            return;
        }
        // An item that opens a submenu is not marked itself, only the commands below it are.
        // Separators carry no command and are passed over.
        for (wxMenuItem *item : menu->GetMenuItems()) {
            if (item->GetSubMenu()) BuildAll(item->GetSubMenu());
            else if (!item->IsSeparator()) bar->SetCommandBuilt(item->GetId());
        }
    }
    bool Enabled(int id)
    {
        // An id found nowhere in the bar counts as not enabled, so false means either a disabled
        // item or an absent one.
        wxMenuItem *item = bar->FindItem(id);
        return item && item->IsEnabled();
    }
    wxPelgorMainMenuBar *bar = nullptr;
};

TEST_F(MainMenuBar, TenMenusInOrderWithTheirItems)
{
    // The checks below index the menus by position, so a wrong count has to end the test here.
    ASSERT_EQ(bar->GetMenuCount(), 10u);
    EXPECT_EQ(bar->GetMenu(0), bar->m_fileMenu);
    EXPECT_EQ(bar->GetMenu(6), bar->m_toolsMenu);
    ASSERT_EQ(bar->GetMenu(8), bar->m_windowMenu);
    // Writes a separator as 0, so that one comparison covers the items, their order and where the
    // separators stand.
    auto window_ids = [this] {
        std::vector<int> ids;
        for (wxMenuItem *item : bar->m_windowMenu->GetMenuItems()) ids.push_back(item->IsSeparator() ? 0 : item->GetId());
        return ids;
    };
    EXPECT_EQ(window_ids(), (std::vector<int>{6433, 6434})) << "with no output window: its two commands, never empty";
    // Two titles give a separator and two consecutive ids after the fixed commands.
    // GetItemLabelText strips mnemonics, so "a & b" comes back whole only if the ampersand was
    // escaped when the label was set.
    bar->FillWindowMenu({wxS("Graph: a & b"), wxS("Table of \"a\"")});
    EXPECT_EQ(window_ids(), (std::vector<int>{6433, 6434, 0, id_window_entry_first, id_window_entry_first + 1}));
    EXPECT_EQ(bar->m_windowMenu->FindItem(id_window_entry_first)->GetItemLabelText(), wxS("Graph: a & b"))
        << "a title's ampersand is shown, not taken for a mnemonic";
    bar->FillWindowMenu({});
    EXPECT_EQ(window_ids(), (std::vector<int>{6433, 6434})) << "a refill drops the windows that went";
    std::vector<int> file_ids;
    for (wxMenuItem *item : bar->m_fileMenu->GetMenuItems()) file_ids.push_back(item->IsSeparator() ? 0 : item->GetId());
    EXPECT_EQ(file_ids, (std::vector<int>{6000, 6001, 0, 6002, 6003, 6004, 0, 6005, 0, 6009, 6010, 6011, 0, wxID_EXIT, 0}))
        << "with no recent models the menu ends with a separator after Exit";
    EXPECT_FALSE(bar->m_fileMenu->FindItem(id_save)->GetHelp().empty()) << "File items have help texts";
    // Positions 1 to 16 hold the levels with their own number as label; with one item before them
    // and one after, that makes 18.
    ASSERT_EQ(bar->m_hideLevelMenu->GetMenuItemCount(), 18u);
    EXPECT_EQ(bar->m_hideLevelMenu->FindItemByPosition(1)->GetItemLabelText(), wxS("1"));
    EXPECT_EQ(bar->m_hideLevelMenu->FindItemByPosition(16)->GetItemLabelText(), wxS("16"));
    EXPECT_EQ(bar->m_hideLevelMenu->FindItemByPosition(17)->GetId(), id_hide_level_last);
    EXPECT_TRUE(bar->FindItem(id_slider_range)->IsCheckable());
    EXPECT_TRUE(bar->FindItem(id_dark_mode)->IsCheckable());
    EXPECT_TRUE(bar->FindItem(id_run_doc_tool)->GetItemLabelText().EndsWith(wxS(" Lumadoc")));
    EXPECT_EQ(bar->FindItem(id_preferences)->GetAccel()->GetKeyCode(), ',');
    EXPECT_NE(bar->m_alignSubmenuItemID, 0u);
    EXPECT_NE(bar->m_viewsSubmenuItemID, 0u);
    wxMenu *export_menu = nullptr;
    // The second argument receives the menu that directly holds the item, which gives access to
    // the export submenu without a member for it.
    bar->FindItem(id_export_sketch, &export_menu);
    ASSERT_NE(export_menu, nullptr);
    std::vector<int> export_ids;
    for (wxMenuItem *item : export_menu->GetMenuItems()) export_ids.push_back(item->GetId());
    EXPECT_EQ(export_ids, (std::vector<int>{id_export_sketch, id_export_sketch_png, id_export_sketch_pdf}))
        << "View > Export Sketch offers SVG, PNG and PDF";
}

TEST_F(MainMenuBar, OnlyBoundCommandsAreOffered)
{
    EXPECT_FALSE(Enabled(id_save)) << "nothing is bound yet";
    // Marking a command takes effect at once, with no rules applied in between; line by line the
    // test then shows that the rules keep it enabled and that removing the mark disables it again.
    bar->SetCommandBuilt(id_save);
    EXPECT_TRUE(Enabled(id_save));
    std::vector<wxString> recent;
    tag_menu_state state;
    // The state keeps a pointer to the list, so the vector must outlive each use of the state.
    state.recent_models = &recent;
    bar->ApplyOpenRules(bar->m_fileMenu, state);
    EXPECT_TRUE(Enabled(id_save));
    EXPECT_FALSE(Enabled(id_save_as)) << "the rules allow it, but it has no handler";
    bar->SetCommandBuilt(id_save, false);
    EXPECT_FALSE(Enabled(id_save));
    tag_menu_state plain;
    // The hide level commands need a selection. With one object selected, the missing handlers are
    // the only reason left for the submenu to be disabled.
    plain.selected_count = 1;
    bar->ApplyOpenRules(bar->m_editMenu, plain);
    wxMenuItem *levels = nullptr;
    // The item that opens the submenu is recognised by its submenu pointer, as no id for it is at
    // hand here.
    for (wxMenuItem *item : bar->m_editMenu->GetMenuItems())
        if (item->GetSubMenu() == bar->m_hideLevelMenu) levels = item;
    ASSERT_NE(levels, nullptr);
    EXPECT_FALSE(levels->IsEnabled()) << "a submenu with nothing bound is disabled";
    // One bound level is enough: the submenu's item becomes enabled when the rules are next
    // applied, though the other levels stay unbound.
    bar->SetCommandBuilt(id_hide_level_first + 3);
    bar->ApplyOpenRules(bar->m_editMenu, plain);
    EXPECT_TRUE(levels->IsEnabled());
}

TEST_F(MainMenuBar, RulesFollowTheRunModeAndThePackagedModel)
{
    BuildAll();
    std::vector<wxString> recent;
    // Each row names one state and the one command checked under it. Neighbouring rows show the
    // limits: in a packaged model Save As is allowed at protection 0 and refused at 2, while copy
    // is still allowed at 2 and refused at 3.
    struct {
        int row;
        int run_mode;
        bool sim_control, packaged;
        int protection;
        int id;
        bool enabled;
    } cases[] = {
        {1, run_mode_idle, false, false, 0, id_open_model, true},
        {2, run_mode_idle, true, false, 0, id_open_model, false},          // the simulation control dialog is open
        {3, run_mode_idle, true, false, 0, id_save, false},
        {4, run_mode_idle, true, false, 0, id_start_live, false},
        {5, run_mode_live, false, false, 0, id_stop_live, true},           // live simulation
        {6, run_mode_idle, false, false, 0, id_stop_live, false},
        {7, run_mode_idle, false, true, 0, id_save, false},                // packaged model
        {8, run_mode_idle, false, true, 0, id_save_as, true},              // unprotected: Save As stays
        {9, run_mode_idle, false, true, 2, id_save_as, false},
        {10, run_mode_idle, false, true, 2, id_copy, true},
        {11, run_mode_idle, false, true, 3, id_copy, false},
        {12, run_mode_game, false, false, 0, wxID_EXIT, false},            // a game runs
        {13, run_mode_idle, false, false, 0, wxID_EXIT, true},
        {14, run_mode_idle, false, true, 0, id_check_units, true},
        {15, run_mode_idle, false, true, 0, id_check_model, false},
        {16, run_mode_idle, false, true, 2, id_export_sketch_png, true},   // pictures follow copy's rule
        {17, run_mode_idle, false, true, 3, id_export_sketch_pdf, false},
        {18, run_mode_live, false, false, 0, id_print, false},             // live simulation
    };
    for (const auto &c : cases) {
        tag_menu_state state;
        state.run_mode = c.run_mode;
        state.sim_control_open = c.sim_control;
        state.packaged = c.packaged;
        state.has_settings = c.packaged;
        state.protection_level = c.protection;
        state.model_protection_level = c.protection;
        // Copy is disabled with nothing selected, so one object is selected in every row to leave
        // the decision to protection and run mode.
        state.selected_count = 1;
        state.recent_models = &recent;
        // All menus are updated because a row's command may be in any of them. The bar is shared
        // by the rows, so the rules must also enable again what an earlier row disabled, as
        // wxID_EXIT in rows 12 and 13 shows.
        for (size_t m = 0; m < bar->GetMenuCount(); m++) bar->ApplyOpenRules(bar->GetMenu(m), state);
        EXPECT_EQ(Enabled(c.id), c.enabled) << "row " << c.row;
    }
}

// The Edit items a model just opened, an empty selection or a missing workbench variable
// cannot serve are disabled, in the menu as on the tool bar.
TEST_F(MainMenuBar, EditItemsAndToolsFollowTheSelectionAndTheUndoPoints)
{
    BuildAll();
    std::vector<wxString> recent;
    auto *frame = new wxFrame(nullptr, wxID_ANY, wxS("tools"));
    // The tool bar is a child of the frame, so destroying the frame at the end removes it too.
    auto *tools = new wxAuiToolBar(frame, wxID_ANY);
    for (int id : {id_undo, id_redo, id_cut, id_copy, id_paste}) tools->AddTool(id, wxS("t"), wxBitmap(16, 16));
    tools->Realize();
    // Rows 13 to 15 separate the two sources for a find: the workbench variable serves when
    // nothing is selected, but not when two objects without a variable are; a selected variable
    // serves without a workbench one.
    struct {
        int row;
        int selected;
        bool undo, redo, workbench, variable;
        int id;
        bool enabled;
    } cases[] = {
        {1, 0, false, false, false, false, id_undo, false},  // a model just opened
        {2, 0, false, false, false, false, id_redo, false},
        {3, 0, true, false, false, false, id_undo, true},
        {4, 0, false, true, false, false, id_redo, true},
        {5, 0, false, false, false, false, id_cut, false},  // nothing selected
        {6, 0, false, false, false, false, id_copy, false},
        {7, 0, false, false, false, false, id_delete, false},
        {8, 0, false, false, false, false, id_paste, false},  // nothing copied
        {9, 2, false, false, false, false, id_cut, true},
        {10, 2, false, false, false, false, id_copy, true},
        {11, 2, false, false, false, false, id_delete, true},
        {12, 0, false, false, false, false, id_find_next, false},  // no workbench variable
        {13, 0, false, false, true, false, id_find_next, true},
        {14, 2, false, false, true, false, id_find_previous, false},  // no variable word selected
        {15, 1, false, false, false, true, id_find_previous, true},
        {16, 0, false, false, false, false, id_hide_level_first + 2, false},  // a level for nothing
        {17, 1, false, false, false, false, id_hide_level_first + 2, true},
    };
    for (const auto &c : cases) {
        tag_menu_state state;
        state.selected_count = c.selected;
        state.can_undo = c.undo;
        state.can_redo = c.redo;
        state.workbench_variable = c.workbench;
        state.variable_selected = c.variable;
        state.recent_models = &recent;
        for (size_t m = 0; m < bar->GetMenuCount(); m++) bar->ApplyOpenRules(bar->GetMenu(m), state);
        bar->ApplyToolRules(tools, state);
        EXPECT_EQ(Enabled(c.id), c.enabled) << "row " << c.row;
        // Only five of the commands have a tool. For the others, such as id_delete, FindTool
        // returns null and just the menu item is checked.
        if (tools->FindTool(c.id)) { EXPECT_EQ(tools->GetToolEnabled(c.id), c.enabled) << "tool of row " << c.row; }
    }
    frame->Destroy();
}

TEST_F(MainMenuBar, LayoutItemsFollowTheNumberOfObjectsSelected)
{
    BuildAll();
    const int across_and_down[] = {id_space_across, id_space_down};
    // Counts 0 to 3 cover both sides of each threshold: one object for sizes and stacking order,
    // two for aligning, three for spacing.
    for (int c = 0; c <= 3; c++) {
        for (bool move_tool : {false, true}) {
            tag_menu_state state;
            state.move_tool = move_tool;
            state.layout_objects = c;
            state.layout_any_node = c > 0;
            bar->ApplyOpenRules(bar->m_layoutMenu, state);
            // Without the move tool the selection counts as empty. Three objects then enable
            // nothing, while two objects with the tool enable aligning but not spacing.
            int n = move_tool ? c : 0;
            EXPECT_EQ(Enabled(id_fit_sizes), n >= 1) << c << move_tool;
            EXPECT_EQ(Enabled(id_bring_forward), n >= 1) << c << move_tool;
            EXPECT_EQ(Enabled(id_align_left), n >= 2) << c << move_tool;
            EXPECT_EQ(Enabled(id_snap_to_grid), n >= 2) << c << move_tool;
            EXPECT_EQ(bar->m_layoutMenu->FindItem(bar->m_sizeSubmenuItemID)->IsEnabled(), n >= 2) << c << move_tool;
            for (int id : across_and_down) EXPECT_EQ(Enabled(id), n >= 3) << c << move_tool;
        }
    }
}

TEST_F(MainMenuBar, RecentModelsFollowTheListOnEveryOpening)
{
    BuildAll();
    std::vector<wxString> recent;
    // Twelve paths are more than the menu takes, and entries 3 and 4 are replaced by a blank one
    // and one with an ampersand.
    for (int i = 0; i < 12; i++) recent.push_back(wxString::Format(wxS("/models/m%d.mdl"), i));
    recent[3] = wxS("   ");
    recent[4] = wxS("/models/a&b.mdl");
    tag_menu_state state;
    state.recent_models = &recent;
    bar->ApplyOpenRules(bar->m_fileMenu, state);
    bar->ApplyOpenRules(bar->m_fileMenu, state);  // a second opening rebuilds, never adds
    std::vector<int> ids;
    for (wxMenuItem *item : bar->m_fileMenu->GetMenuItems())
        if (item->GetId() >= id_recent_first && item->GetId() <= id_recent_last) ids.push_back(item->GetId());
    // An id is 6013 plus the index in the list, and a blank entry leaves a gap instead of moving
    // the rest up: index 3 would be 6016, and index 4 is still 6017. Index 9 gives the last id,
    // 6022, so entries 10 and 11 are not shown.
    EXPECT_EQ(ids, (std::vector<int>{6013, 6014, 6015, 6017, 6018, 6019, 6020, 6021, 6022})) << "the blank entry is skipped";
    EXPECT_EQ(bar->FindItem(6017)->GetItemLabelText(), wxS("/models/a&b.mdl"));
    state.sim_control_open = true;
    bar->ApplyOpenRules(bar->m_fileMenu, state);
    EXPECT_FALSE(Enabled(6013)) << "not while busy";
    // The state still points to this vector, so the next opening sees the empty list and the menu
    // ends with its separator again.
    recent.clear();
    bar->ApplyOpenRules(bar->m_fileMenu, state);
    EXPECT_EQ(bar->m_fileMenu->GetMenuItems().back()->IsSeparator(), true);
}

TEST(LayoutObjects, AValveAndItsAttachedWordCountOnceAndArrowsNotAtAll)
{
    // The synchronisation objects are made only if the process has none yet; the session and the
    // model layer are started before the model is loaded.
    if (!GV.worker_park_event) create_engine_sync_objects();
    session_install();
    model_layer_start();
    session_engine_strings();
    set_quiet_messages(1);
    model_hnd model = load_model_text(PELGOR_TESTDATA_DIR "/models/gui_inventory.mdl", 0, nullptr, 0, nullptr, session_preferences());
    ASSERT_NE(model, nullptr);
    tag_sketch_view *view = sketch_view_at(model, 0);
    ASSERT_NE(view, nullptr);
    // The selections hold object numbers of the first sketch view. In row 3 the valve 3 and the
    // word 4 make one object and the stock 1 another, giving 2 whatever the order; in row 6 only 8
    // counts.
    struct {
        int row;
        std::vector<int> selection;
        int count;
        bool any_node;
    } cases[] = {
        {1, {1}, 1, true},           // the stock
        {2, {3, 4}, 1, true},        // a valve and its flow's word
        {3, {4, 1, 3}, 2, true},
        {4, {1, 12, 15}, 3, true},
        {5, {5, 13, 14}, 0, false},  // arrows only
        {6, {8, 99}, 1, true},       // a number without an object is skipped
    };
    for (const auto &c : cases) {
        // Starts as the opposite of the expected value, so a call that leaves the flag unwritten
        // fails the row.
        bool any_node = !c.any_node;
        EXPECT_EQ(count_layout_objects(view, c.selection, &any_node), c.count) << "row " << c.row;
        EXPECT_EQ(any_node, c.any_node) << "row " << c.row;
    }
    // The view was obtained from this model, so the model is freed only after the last row has
    // used it.
    free_model(model, 0);
}

}  // namespace

int main(int argc, char **argv)
{
    // The result of run_tests becomes the exit code. The first callback loads the strings before
    // it rebuilds the message maps and returns true to report success; the second repeats the load
    // with 1 in place of 0.
    return bare_app_test::run_tests(
        argc, argv,
        [] {
            LoadResourceStrings(0, nullptr);
            RebuildMessageMaps();
            return true;
        },
        [] { LoadResourceStrings(1, nullptr); });
}
