// The view commands, finding a variable, select by kind, bringing objects to the front, the
// workbench variable and the sketch tool bar's menus, in a real main window under a
// private X server. Events go to the windows through ProcessWindowEvent; modal dialogs and
// pop-up menus are answered by hooks, and results are read from the model's records.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/spinbutt.h>
#include <wx/textdlg.h>

#include "engine/files/model_file_open.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/text_output.h"
#include "engine/runtime/settings_file.h"
#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/resource_loaders.h"
#include "engine/runtime/gv.h"
#include "engine/session/session.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/test_support/program_test_support.h"
#include "gui/test_support/sketch_window_support.h"
#include "gui/app_support/view_messages.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/mainwindow/wxPelgorViewOrderDialog.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorChoice.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

using namespace sketch_window_test;

std::string word(int number, const char *name, int x, int y, int shape = 3, int flags = 3)
{
    return "10," + std::to_string(number) + "," + name + "," + std::to_string(x) + "," + std::to_string(y) +
           ",30,12," + std::to_string(shape) + "," + std::to_string(flags) + ",0,0,0,0,0,0,0,0,0,0,0,0\n";
}

// Answers modal dialogs without showing them: message boxes are counted with their texts,
// a text entry gets the prepared value.
class dialog_answers : public wxModalDialogHook {
public:
    int answer = wxID_OK;
    wxString entry;
    std::vector<wxString> messages;
    // When set, answers every dialog first; wxID_NONE lets the dialog show for real.
    std::function<int(wxDialog *)> handler;
    int Enter(wxDialog *dialog) override
    {
        if (handler) return handler(dialog);
        if (auto *box = dynamic_cast<wxMessageDialog *>(dialog)) messages.push_back(box->GetMessage());
        if (auto *text = dynamic_cast<wxTextEntryDialog *>(dialog)) {
            if (answer == wxID_OK) text->SetValue(entry);
        }
        return answer;
    }
    void Exit(wxDialog *) override {}
};

class ViewCommands : public ::testing::Test {
protected:
    static void SetUpTestSuite() { set_quiet_messages(1); }

    // views: the lines of each view's objects, the first view named "View 1", the others
    // by names.
    void Open(const std::string &equations, const std::vector<std::string> &views,
              const std::vector<std::string> &names = {})
    {
        std::string text = "{UTF-8}\n" + equations + control_lines;
        for (size_t i = 0; i < views.size(); i++) {
            std::string name = i < names.size() ? names[i] : "View " + std::to_string(i + 1);
            text += sketch_head + ("*" + name + "\n") + view_style + views[i];
        }
        text += sketch_end;
        path = folder.file("model.mdl");
        frame = new wxPelgorTopWindow();
        panel = show_model(frame, path, text);
        ASSERT_NE(panel, nullptr);
        hooks.Register();
        Paint();
    }

    void TearDown() override
    {
        hooks.Unregister();
        wxPelgorTopWindow::SetPopupMenuHookForTest(nullptr);
        if (frame) {
            frame->Close(true);
            Pump();
        }
    }

    static void Pump() { pump_events(); }
    void Paint() { paint(panel); }
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
        Pump();
    }

    model_hnd model() const { return frame->GetModel(); }
    int view_index() { return frame->GetSketchSpecific()->view_index; }
    int views() { return model_head(model())->sketch_view_count; }
    std::string view_name(int i) { return view_record(sketch_view_at(model(), i))->name; }
    tag_node_object *node(int i) { return GetSketchNode(part_view(frame->GetSketchSpecific()), i); }
    uint32_t sym(const char *name)
    {
        std::string text = name;
        return find_symbol(model(), text.data(), 0);
    }
    int undo_count() { return frame->GetUndoPoints().Count(); }
    wxString last_undo() { return frame->GetUndoPoints().Current()->m_description; }
    std::set<int> selection() { return panel->GetSelection(); }

    files_test::keep_directory keep;
    test_support::temp_folder folder{"views"};
    std::string path;
    wxPelgorTopWindow *frame = nullptr;
    wxPelgorSketchPanel *panel = nullptr;
    dialog_answers hooks;
};

const char *const abc = "a = 1 ~~|\nb = a ~~|\nc = 2 ~~|\n";

TEST_F(ViewCommands, ViewListOffersANewViewAndSwitchesViews)
{
    Open(abc, {word(1, "a", 100, 100), word(1, "a", 100, 100) + word(2, "b", 200, 100)}, {"View 1", "Flows"});
    wxChoice *list = frame->GetSketchWindow()->GetViewChoice();
    ASSERT_EQ(list->GetCount(), 3u);
    EXPECT_EQ(list->GetString(1), wxS("Flows"));
    EXPECT_EQ(list->GetString(2), GetMessageText(key_new_view_entry));
    EXPECT_EQ(list->GetSelection(), 0);
    const int points = undo_count();

    auto choose = [&](int item) {
        list->SetSelection(item);
        wxCommandEvent event(wxEVT_CHOICE, list->GetId());
        event.SetEventObject(list);
        event.SetInt(item);
        event.SetString(list->GetString(static_cast<unsigned>(item)));
        list->ProcessWindowEvent(event);
        Pump();
    };
    choose(0);  // the view already shown
    EXPECT_EQ(view_index(), 0);
    EXPECT_EQ(undo_count(), points);
    choose(1);
    EXPECT_EQ(view_index(), 1);
    EXPECT_EQ(undo_count(), points);  // a plain switch records nothing
    choose(2);
    EXPECT_EQ(views(), 3);
    EXPECT_EQ(view_index(), 2);
    EXPECT_EQ(view_name(2), "View 3");
    EXPECT_EQ(undo_count(), points + 1);
    EXPECT_EQ(last_undo(), GetMessageText(key_undo_new_view));
    ASSERT_EQ(list->GetCount(), 4u);
    EXPECT_EQ(list->GetSelection(), 2);

    // the View menu's command does the same
    Command(id_new_view);
    EXPECT_EQ(views(), 4);
    EXPECT_EQ(view_index(), 3);
    EXPECT_EQ(view_name(3), "View 4");
    EXPECT_EQ(undo_count(), points + 2);

    // undo takes the new views away again
    Command(id_undo);
    EXPECT_EQ(views(), 3);
    Command(id_undo);
    EXPECT_EQ(views(), 2);
    EXPECT_LT(view_index(), 2);
}

TEST_F(ViewCommands, PreviousAndNextStopAtTheEnds)
{
    Open(abc, {word(1, "a", 100, 100), word(1, "b", 100, 100), word(1, "c", 100, 100)});
    const int points = undo_count();
    struct row {
        int n, command, view;
    } rows[] = {{1, id_previous_view, 0}, {2, id_next_view, 1}, {3, id_next_view, 2},
                {4, id_next_view, 2},     {5, id_previous_view, 1}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.n);
        Command(r.command);
        EXPECT_EQ(view_index(), r.view);
        EXPECT_EQ(frame->GetSketchWindow()->GetViewChoice()->GetSelection(), r.view);
    }
    EXPECT_EQ(undo_count(), points);
    // the view tool bar's tools reach the same commands
    wxCommandEvent tool(wxEVT_TOOL, id_previous_view);
    tool.SetEventObject(frame->GetSketchWindow()->GetViewToolBar());
    frame->GetSketchWindow()->GetViewToolBar()->ProcessWindowEvent(tool);
    EXPECT_EQ(view_index(), 0);
}

TEST_F(ViewCommands, RenameStoresACutNameAndCancelKeepsIt)
{
    Open(abc, {word(1, "a", 100, 100), word(1, "b", 100, 100)});
    Command(id_next_view);
    const int points = undo_count();
    hooks.entry = wxString::FromUTF8("Über uns");
    Command(id_rename_view);
    EXPECT_EQ(view_name(1), "\xC3\x9C" "ber uns");
    EXPECT_EQ(frame->GetSketchWindow()->GetViewChoice()->GetString(1), wxString::FromUTF8("Über uns"));
    EXPECT_EQ(undo_count(), points + 1);

    hooks.entry = wxString('x', 60);
    Command(id_rename_view);
    EXPECT_EQ(view_name(1), std::string(view_name_max, 'x'));

    hooks.answer = wxID_CANCEL;
    hooks.entry = wxS("ignored");
    Command(id_rename_view);
    EXPECT_EQ(view_name(1), std::string(view_name_max, 'x'));
    EXPECT_EQ(undo_count(), points + 2);
}

TEST_F(ViewCommands, DeleteShowsTheNextViewAndUndoBringsItBack)
{
    Open(abc, {word(1, "a", 100, 100), word(1, "b", 100, 100), word(1, "c", 100, 100)});
    Command(id_next_view);
    Command(id_delete_view);
    ASSERT_EQ(views(), 2);
    EXPECT_EQ(view_index(), 1);
    EXPECT_EQ(view_name(1), "View 2");  // the old third view under the name of its new place
    EXPECT_EQ(node(1)->reference, sym("c"));
    EXPECT_EQ(frame->GetSketchWindow()->GetViewChoice()->GetCount(), 3u);
    Command(id_undo);
    EXPECT_EQ(views(), 3);
    EXPECT_EQ(view_name(1), "View 2");
    Command(id_next_view);
    EXPECT_EQ(node(1)->reference, sym("c"));
}

TEST_F(ViewCommands, AViewShownForTheFirstTimeSizesItsPlainWordsOnce)
{
    // on the second view a plain word far too narrow for its name, and a boxed one
    Open(abc, {word(1, "a", 100, 100), word(1, "b", 100, 100, 0) + word(2, "c", 200, 100, 3)});
    auto narrow = [&](int i) {
        node(i)->width = 3;
        node(i)->height = 3;
    };
    Command(id_next_view);
    ASSERT_EQ(view_index(), 1);
    EXPECT_GT(node(1)->width, 3);
    EXPECT_EQ(node(2)->width, 30);  // a box keeps the size it was drawn with
    narrow(1);
    Command(id_previous_view);
    Command(id_next_view);
    EXPECT_EQ(node(1)->width, 3);  // not again
}

TEST_F(ViewCommands, FindWalksTheViewsFromTheLastHit)
{
    // a on view 1 twice, on view 2 once (as a shadow word), b on view 1 only
    Open(abc, {word(1, "a", 100, 100) + word(2, "b", 200, 100) + word(3, "a", 300, 100, 3, 2),
               word(1, "c", 100, 100) + word(2, "a", 200, 100, 3, 2)});
    frame->SetWorkBenchVar(wxS("a"), false);
    ASSERT_EQ(frame->GetWorkBenchSymbol(), sym("a"));
    Command(id_find_next);
    EXPECT_EQ(view_index(), 0);
    EXPECT_EQ(selection(), (std::set<int>{1}));
    Command(id_find_next);
    EXPECT_EQ(selection(), (std::set<int>{3}));
    Command(id_find_next);
    EXPECT_EQ(view_index(), 1);
    EXPECT_EQ(selection(), (std::set<int>{2}));
    EXPECT_TRUE(hooks.messages.empty());
    // round again: nothing after the hit here, and the first view is not the start
    Command(id_find_next);
    EXPECT_EQ(view_index(), 0);
    EXPECT_EQ(selection(), (std::set<int>{1}));

    // b is only on this view, before the place after the hit: said so, selection kept
    frame->SetWorkBenchVar(wxS("b"), false);
    panel->SelectionClear();
    Command(id_find_next);
    EXPECT_EQ(selection(), (std::set<int>{2}));
    Command(id_find_next);
    ASSERT_EQ(hooks.messages.size(), 1u);
    EXPECT_EQ(hooks.messages[0], wxString::Format(GetMessageText(key_find_only_earlier), wxS("b")));
    EXPECT_EQ(selection(), (std::set<int>{2}));

    // clearing the selection starts from the first object again
    panel->SelectionClear();
    Command(id_find_next);
    EXPECT_EQ(selection(), (std::set<int>{2}));
    EXPECT_EQ(hooks.messages.size(), 1u);

    // the selected word's variable, searched after it: a, found on the first view
    Command(id_next_view);
    panel->SelectionAdd(2, false);
    Command(id_find_previous);
    EXPECT_EQ(view_index(), 0);
    EXPECT_EQ(selection(), (std::set<int>{1}));
    EXPECT_EQ(frame->GetWorkBenchSymbol(), sym("a"));
}

TEST_F(ViewCommands, SelectByKindAddsToTheSelection)
{
    Open("s = INTEG(f, 1) ~~|\nf = 1 ~~|\nx = s ~~|\n",
         {word(1, "s", 100, 100) + word(2, "x", 200, 100) + word(3, "x", 300, 100, 0, 2) +
          "11,4,0,100,200,6,8,34,3,0,0,1,0,0,0,0,0,0,0,0,0\n" + word(5, "f", 100, 220, 40, 3) +
          "1,6,1,2,0,0,0,0,0,64,0,-1--1--1,,1|(150,100)|\n" +
          "1,7,4,1,4,0,0,22,0,0,0,-1--1--1,,1|(100,150)|\n"});
    ASSERT_EQ(node(4)->kind, sketch_kind_valve);
    struct row {
        int n, id;
        std::set<int> selected;
    } rows[] = {
        {1, 6051, {1, 2, 4, 5, 6, 7}},  // arrows, valves and up, primary words
        {2, 6052, {3}},                 // shadow words
        {3, 6053, {2, 3, 5}},           // words of variables that are no level
        {4, 6055, {6}},                 // plain arrows
        {5, 6056, {7}},                 // pipes
        {6, 6057, {1}},                 // words of levels
        {7, 6058, {4, 5}},              // valves with their flow words
        {8, 6054, {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.n);
        panel->SelectionClear();
        Command(r.id);
        EXPECT_EQ(selection(), r.selected);
    }
    // the selection grows
    panel->SelectionClear();
    Command(6052);
    Command(6057);
    EXPECT_EQ(selection(), (std::set<int>{1, 3}));
}

TEST_F(ViewCommands, BringForwardDrawsTheSelectionLast)
{
    // the arrow stands for a link of the equations, so the load keeps it
    Open("a = 1 ~~|\nb = 2 ~~|\nc = a ~~|\n", {word(1, "a", 100, 100) + word(2, "b", 110, 100) + word(3, "c", 400, 100) +
               "1,4,1,3,0,0,0,0,0,64,0,-1--1--1,,1|(250,100)|\n"});
    Paint();
    // where the two words overlap, the later one is hit
    EXPECT_EQ(panel->GetMouseRegion(wxPoint(105, 100)).object, 2);
    panel->SelectionAdd(1, false);
    Command(id_bring_forward);
    // b, c and the arrow keep their order; a comes last
    EXPECT_EQ(node(1)->reference, sym("b"));
    EXPECT_EQ(node(2)->reference, sym("c"));
    EXPECT_EQ(node(4)->reference, sym("a"));
    auto *arrow = reinterpret_cast<tag_arrow_object *>(GetSketchObject(part_view(frame->GetSketchSpecific()), 3));
    ASSERT_NE(arrow, nullptr);
    ASSERT_EQ(arrow->kind, sketch_kind_arrow);
    EXPECT_EQ(arrow->from, 4);
    EXPECT_EQ(arrow->to, 2);
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(last_undo(), wxStripMenuCodes(GetMessageText(key_bring_forward)));
    Paint();
    EXPECT_EQ(panel->GetMouseRegion(wxPoint(105, 100)).object, 4);
}

TEST_F(ViewCommands, WorkbenchHistoryGrowsByNewTextsOnly)
{
    Open(abc, {word(1, "a", 100, 100)});
    frame->SetWorkBenchVar(wxS("a"), false);
    frame->SetWorkBenchVar(wxS("A"), false);  // the same, whatever the case
    frame->SetWorkBenchVar(wxS("no such name"), false);
    EXPECT_EQ(frame->GetWorkBenchHistory().size(), 1u);
    EXPECT_EQ(frame->GetWorkBenchSymbol(), sym("a"));
    frame->SetWorkBenchVar(wxS("b"), false);
    EXPECT_EQ(frame->GetWorkBenchHistory(), (std::vector<wxString>{wxS("a"), wxS("b")}));
    EXPECT_EQ(frame->GetWorkBenchHistoryPos(), 1);
    EXPECT_TRUE(frame->GetStatusBar()->GetStatusText(0).EndsWith(wxS("b")));
}

TEST_F(ViewCommands, AQuotedWorkbenchNameIsShownWithoutQuotes)
{
    Open("\"a, b\" = 1 ~~|\nc = \"a, b\" ~~|\n", {word(1, "c", 100, 100)});
    frame->SetWorkBenchVar(wxS("\"a,_b\""), false);
    ASSERT_NE(frame->GetWorkBenchSymbol(), 0u);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), GetMessageText(key_workbench_label) + wxS("a, b"));
}

TEST_F(ViewCommands, HideLevelSpinStopsAtTheEnds)
{
    Open(abc, {word(1, "a", 100, 100)});
    wxPelgorSketchWindow *window = frame->GetSketchWindow();
    auto spin = [&](int value) {
        wxSpinEvent event(wxEVT_SPIN);
        event.SetPosition(value);
        window->OnHideLevelSpin(event);
        Pump();
    };
    frame->SetHideLevel(17);
    spin(0);  // down: the next level, but there is none
    EXPECT_EQ(frame->GetSketchSpecific()->hide_level, 17);
    spin(2);
    EXPECT_EQ(frame->GetSketchSpecific()->hide_level, 16);
    frame->SetHideLevel(0);
    spin(2);
    EXPECT_EQ(frame->GetSketchSpecific()->hide_level, 0);
    spin(0);
    EXPECT_EQ(frame->GetSketchSpecific()->hide_level, 1);
    EXPECT_EQ(window->GetHideLevelChoice()->GetSelection(), 1);
    // the View menu's switch: any level to 0, 0 to every level
    Command(id_toggle_display_level);
    EXPECT_EQ(frame->GetSketchSpecific()->hide_level, 0);
    Command(id_toggle_display_level);
    EXPECT_EQ(frame->GetSketchSpecific()->hide_level, 17);
    EXPECT_EQ(window->GetHideLevelChoice()->GetSelection(), 17);
}

// Hidden and linked views through the View menu: its Linked Views submenu as it opens,
// the flag bytes the commands leave, and undo.
class HiddenViews : public ViewCommands {
protected:
    void OpenFour()
    {
        Open(abc, {word(1, "a", 100, 100), word(1, "b", 100, 100), word(1, "c", 100, 100), word(1, "a", 50, 50)});
        // shown views without a link (a plain file writes 0, a link to the first hidden view)
        for (int i = 0; i < views(); i++) view_record(sketch_view_at(model(), i))->option = 2;
    }
    std::vector<int> flags()
    {
        std::vector<int> out;
        for (int i = 0; i < views(); i++) out.push_back(view_record(sketch_view_at(model(), i))->option);
        return out;
    }
    // The View menu opened: the submenu's labels, ticks and enabled items, and the hide
    // item's label.
    struct submenu_state {
        std::vector<wxString> labels;
        std::vector<bool> ticked, enabled;
        wxString hide_label;
    };
    submenu_state OpenViewMenu()
    {
        wxPelgorMainMenuBar *bar = frame->GetMainMenuBar();
        wxMenuEvent open(wxEVT_MENU_OPEN, 0, bar->m_viewMenu);
        frame->ProcessWindowEvent(open);
        submenu_state out;
        for (wxMenuItem *item : bar->m_viewsSubmenu->GetMenuItems()) {
            out.labels.push_back(item->GetItemLabelText());
            out.ticked.push_back(item->IsChecked());
            out.enabled.push_back(item->IsEnabled());
        }
        out.hide_label = bar->FindItem(id_view_hidden)->GetItemLabel();
        EXPECT_TRUE(bar->FindItem(static_cast<int>(bar->m_viewsSubmenuItemID))->IsEnabled());
        return out;
    }
};

using flag_list = std::vector<int>;
using bools = std::vector<bool>;

TEST_F(HiddenViews, HideLinkUnlinkAndShowKeepTheFlagsAndUndo)
{
    OpenFour();
    const wxString none = GetMessageText(key_views_no_link);
    // no hidden view: the submenu holds "(none)" alone, ticked
    submenu_state menu = OpenViewMenu();
    EXPECT_EQ(menu.labels, std::vector<wxString>{none});
    EXPECT_EQ(menu.ticked, bools{true});
    EXPECT_EQ(menu.hide_label, GetMessageText(key_view_hidden));

    const int points = undo_count();
    Command(id_next_view);
    Command(id_view_hidden);
    EXPECT_EQ(flags(), (flag_list{2, 3, 2, 2}));
    EXPECT_EQ(undo_count(), points + 1);
    EXPECT_EQ(last_undo(), GetMessageText(key_views_undo_hide));
    EXPECT_EQ(view_index(), 1);
    menu = OpenViewMenu();
    // the hidden view shown is listed but cannot be linked to itself
    EXPECT_EQ(menu.labels, (std::vector<wxString>{none, wxS("View 2")}));
    EXPECT_EQ(menu.ticked, (bools{false, false}));
    EXPECT_EQ(menu.enabled, (bools{true, false}));
    EXPECT_EQ(menu.hide_label, GetMessageText(key_views_show_view));

    Command(id_next_view);
    menu = OpenViewMenu();
    EXPECT_EQ(menu.ticked, (bools{true, false}));
    EXPECT_EQ(menu.enabled, (bools{true, true}));
    EXPECT_EQ(menu.hide_label, GetMessageText(key_view_hidden));
    Command(id_underlay_view_first + 1);
    EXPECT_EQ(flags(), (flag_list{2, 3, 0, 2}));
    EXPECT_EQ(undo_count(), points + 2);
    EXPECT_EQ(view_index(), 2);
    EXPECT_EQ(OpenViewMenu().ticked, (bools{false, true}));
    // linked already: nothing new
    Command(id_underlay_view_first + 1);
    EXPECT_EQ(undo_count(), points + 2);
    Command(id_underlay_view_first);
    EXPECT_EQ(flags(), (flag_list{2, 3, 2, 2}));
    EXPECT_EQ(last_undo(), GetMessageText(key_views_undo_unlink));
    // "(none)" with no link records nothing
    Command(id_underlay_view_first);
    EXPECT_EQ(undo_count(), points + 3);
    Command(id_underlay_view_first + 1);
    Command(id_underlay_view_first + 2);  // no second hidden view
    EXPECT_EQ(flags(), (flag_list{2, 3, 0, 2}));

    // a later view hidden after the first: the link stays on View 2
    Command(id_next_view);
    Command(id_view_hidden);
    EXPECT_EQ(flags(), (flag_list{2, 3, 0, 3}));
    // View 2 shown again: the view linked to it loses its link
    Command(id_previous_view);
    Command(id_previous_view);
    Command(id_view_hidden);
    EXPECT_EQ(flags(), (flag_list{2, 2, 2, 3}));
    EXPECT_EQ(last_undo(), GetMessageText(key_views_undo_show));
    EXPECT_EQ(undo_count(), points + 6);
    // one undo brings the hidden view and the link back
    Command(id_undo);
    EXPECT_EQ(flags(), (flag_list{2, 3, 0, 3}));
}

TEST_F(HiddenViews, LinkingFromAHiddenViewShowsItFirst)
{
    OpenFour();
    Command(id_view_hidden);  // View 1
    Command(id_next_view);
    Command(id_next_view);
    Command(id_next_view);
    Command(id_view_hidden);  // View 4
    ASSERT_EQ(view_index(), 3);
    EXPECT_EQ(flags(), (flag_list{3, 2, 2, 3}));
    // View 4 linked to View 1: it leaves the hidden views and takes place 0
    Command(id_underlay_view_first + 1);
    EXPECT_EQ(flags(), (flag_list{3, 2, 2, 0}));
    submenu_state menu = OpenViewMenu();
    EXPECT_EQ(menu.labels.size(), 2u);
    EXPECT_EQ(menu.ticked, (bools{false, true}));
}

TEST_F(HiddenViews, ReorderedViewsKeepTheirLinksAndOneUndoRestoresTheOrder)
{
    Open(abc, {word(1, "a", 100, 100), word(1, "b", 100, 100), word(1, "c", 100, 100)}, {"A", "B", "C"});
    view_record(sketch_view_at(model(), 0))->option = 0;  // A linked to C
    view_record(sketch_view_at(model(), 1))->option = 2;
    view_record(sketch_view_at(model(), 2))->option = 3;  // C hidden
    Command(id_next_view);
    const int points = undo_count();
    bool up_at_top = true, down_at_bottom = true;
    hooks.handler = [&](wxDialog *dialog) {
        auto *order = dynamic_cast<wxPelgorViewOrderDialog *>(dialog);
        if (!order) return static_cast<int>(wxID_OK);
        EXPECT_EQ(order->GetList()->GetCount(), 3u);
        auto click = [](wxButton *button) {
            wxCommandEvent event(wxEVT_BUTTON, button->GetId());
            event.SetEventObject(button);
            button->ProcessWindowEvent(event);
        };
        // the buttons follow the selection
        auto select = [order](int item) {
            order->GetList()->SetSelection(item);
            wxCommandEvent event(wxEVT_LISTBOX, order->GetList()->GetId());
            event.SetEventObject(order->GetList());
            event.SetInt(item);
            order->GetList()->ProcessWindowEvent(event);
        };
        select(2);
        click(order->GetUpButton());
        click(order->GetUpButton());
        up_at_top = order->GetUpButton()->IsEnabled();
        select(2);
        down_at_bottom = order->GetDownButton()->IsEnabled();
        click(order->GetDownButton());  // nothing below the last
        return static_cast<int>(wxID_OK);
    };
    Command(id_reorder_views);
    EXPECT_FALSE(up_at_top);
    EXPECT_FALSE(down_at_bottom);
    EXPECT_EQ(view_name(0), "C");
    EXPECT_EQ(view_name(1), "A");
    EXPECT_EQ(view_name(2), "B");
    // B stays the view shown, at its new place
    EXPECT_EQ(view_index(), 2);
    EXPECT_EQ(node(1)->reference, sym("b"));
    wxChoice *list = frame->GetSketchWindow()->GetViewChoice();
    // C is hidden: the list marks it
    EXPECT_EQ(list->GetString(0), wxS("C ") + wxString(wxUniChar(hidden_view_mark)));
    EXPECT_EQ(list->GetSelection(), 2);
    // A still shows C beneath it: C is the first hidden view either way
    EXPECT_EQ(view_record(sketch_view_at(model(), 1))->option, 0);
    EXPECT_EQ(undo_count(), points + 1);
    EXPECT_EQ(last_undo(), GetMessageText(key_views_order_title));

    Command(id_undo);
    EXPECT_EQ(view_name(0), "A");
    EXPECT_EQ(view_name(1), "B");
    EXPECT_EQ(view_name(2), "C");

    // cancelled, or left in the same order: nothing happens
    for (int answer : {static_cast<int>(wxID_CANCEL), static_cast<int>(wxID_OK)}) {
        hooks.handler = [answer](wxDialog *) { return answer; };
        const int before = undo_count();
        Command(id_reorder_views);
        EXPECT_EQ(view_name(0), "A");
        EXPECT_EQ(undo_count(), before);
    }
}

TEST_F(ViewCommands, PresentationShowsThePanelAloneAndPutsItBack)
{
    Open(abc, {word(1, "a", 100, 100)});
    wxWindow *home = panel->GetParent();
    ASSERT_EQ(home->GetSizer()->GetItem(static_cast<size_t>(0))->GetWindow(), panel);
    // the dialog shows for real; a timer inside its modal loop looks and ends it, by the
    // command (F11 and Escape send it) or by the cancel button
    hooks.handler = [](wxDialog *) { return static_cast<int>(wxID_NONE); };
    for (int ending = 0; ending < 2; ending++) {
        SCOPED_TRACE(ending);
        bool presented = false;
        program_test::after_timer check([&] {
            wxDialog *dialog = wxPelgorTopWindow::GetPresentationDialog();
            presented = dialog && panel->GetParent() == dialog && dialog->IsModal() &&
                        dialog->GetTitle() == GetMessageText(key_views_presentation_title);
            if (!dialog) return;
            if (ending == 0) {
                wxCommandEvent again(wxEVT_MENU, id_presentation_mode);
                dialog->ProcessWindowEvent(again);
            } else {
                wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
                cancel.SetEventObject(dialog->FindWindow(wxID_CANCEL));
                dialog->FindWindow(wxID_CANCEL)->ProcessWindowEvent(cancel);
            }
        });
        check.StartOnce(200);
        Command(id_presentation_mode);
        EXPECT_TRUE(presented);
        EXPECT_EQ(wxPelgorTopWindow::GetPresentationDialog(), nullptr);
        EXPECT_EQ(panel->GetParent(), home);
        EXPECT_EQ(home->GetSizer()->GetItem(static_cast<size_t>(0))->GetWindow(), panel);
        EXPECT_EQ(home->GetSizer()->GetItem(panel)->GetProportion(), 1);
    }
}

TEST_F(ViewCommands, ViewListCallsOfOtherWindowsAndRunModeQueries)
{
    Open(abc, {word(1, "a", 100, 100), word(1, "b", 100, 100), word(1, "c", 100, 100)}, {"A", "B", "C"});
    frame->SelectViewByName(wxS("C"));
    EXPECT_EQ(view_index(), 2);
    // unknown names and the new-view entry change nothing
    frame->SelectViewByName(wxS("D"));
    frame->SelectViewByName(GetMessageText(key_new_view_entry));
    EXPECT_EQ(view_index(), 2);
    EXPECT_EQ(views(), 3);
    wxChoice *list = frame->GetSketchWindow()->GetViewChoice();
    frame->SetViewListSelection(0);
    EXPECT_EQ(list->GetSelection(), 0);
    EXPECT_EQ(view_index(), 2);  // selected, not shown
    frame->SetViewListSelection(9);
    EXPECT_EQ(list->GetSelection(), 0);
    EXPECT_EQ(frame->GetSketchWindowScreenPosition(), frame->GetSketchWindow()->GetScreenPosition());

    struct row {
        int mode;
        bool in_progress, mode2, mode3, a, b, c;
    } rows[] = {{0, false, false, false, false, false, false}, {1, true, false, false, false, false, false},
                {2, true, true, false, false, false, false},   {3, false, false, true, false, false, false},
                {4, false, false, false, false, false, true},  {5, false, false, false, true, false, false},
                {6, false, false, false, false, false, false}, {7, false, false, false, false, false, true},
                {8, false, false, false, true, false, false},  {10, false, false, false, false, false, true},
                {11, false, false, false, true, false, false}, {14, false, false, false, true, false, false},
                {15, false, false, false, false, true, false}, {16, false, false, false, false, true, false},
                {17, false, false, false, false, false, false}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.mode);
        frame->SetRunMode(r.mode);
        EXPECT_EQ(frame->IsRunInProgress(), r.in_progress);
        EXPECT_EQ(frame->IsRunMode2(), r.mode2);
        EXPECT_EQ(frame->IsRunMode3(), r.mode3);
        EXPECT_EQ(frame->IsRunModeGroupA(), r.a);
        EXPECT_EQ(frame->IsRunModeGroupB(), r.b);
        EXPECT_EQ(frame->IsRunModeGroupC(), r.c);
    }
    frame->SetRunMode(run_mode_idle);
    // a saved model's folder, without a trailing separator
    EXPECT_EQ(frame->GetModelDirectory(), wxFileName(wxString::FromUTF8(path)).GetPath());
    EXPECT_FALSE(frame->GetModelDirectory().EndsWith(wxS("/")));
    EXPECT_EQ(frame->GetCurrentModel(), model());

    // once the model is closed: no stale handle, nothing made current, the working folder
    frame->CloseModel(nullptr, false);
    Pump();
    EXPECT_EQ(frame->GetCurrentModel(), nullptr);
    model_hnd current = session_model();
    frame->MakeModelCurrent();
    EXPECT_EQ(session_model(), current);
    EXPECT_TRUE(frame->GetModelFileName().empty());
    EXPECT_EQ(frame->GetModelDirectory(), wxGetCwd());

    // a new model, not yet saved, is the current one and lives in the working folder
    Command(id_new_model);
    ASSERT_NE(frame->GetCurrentModel(), nullptr);
    EXPECT_TRUE(frame->GetModelFileName().empty());
    EXPECT_EQ(frame->GetModelDirectory(), wxGetCwd());
    frame->CloseModel(nullptr, false);
    Pump();
}

// The menus of the sketch tool bar, taken by the hook and answered by their item ids.
TEST_F(HiddenViews, TheViewListMarksHiddenViewsAndAPackagedModelGetsNoNewView)
{
    OpenFour();
    const wxString mark = wxS(" ") + wxString(wxUniChar(hidden_view_mark));
    wxChoice *list = frame->GetSketchWindow()->GetViewChoice();
    auto items = [&] {
        std::vector<wxString> out;
        for (unsigned i = 0; i < list->GetCount(); i++) out.push_back(list->GetString(i));
        return out;
    };
    const wxString new_view = GetMessageText(key_new_view_entry);
    Command(id_next_view);
    Command(id_view_hidden);
    EXPECT_EQ(items(), (std::vector<wxString>{wxS("View 1"), wxS("View 2") + mark, wxS("View 3"), wxS("View 4"), new_view}));
    EXPECT_EQ(list->GetSelection(), 1);
    // the marked view is still found by its list entry, and the bare name finds nothing
    Command(id_previous_view);
    frame->SelectViewByName(wxS("View 2"));
    Pump();
    EXPECT_EQ(view_index(), 0);
    frame->SelectViewByName(wxS("View 2") + mark);
    Pump();
    EXPECT_EQ(view_index(), 1);

    // opened from a package: no new-view entry, the last view can still be picked by name,
    // and the sketch tool bar takes no clicks
    tag_model_settings *s = settings_of(model());
    ASSERT_TRUE(s);
    s->package_open = 1;
    frame->GetSketchWindow()->ReloadViewList();
    frame->UpdateCommandStates();
    EXPECT_EQ(items(), (std::vector<wxString>{wxS("View 1"), wxS("View 2") + mark, wxS("View 3"), wxS("View 4")}));
    frame->SelectViewByName(wxS("View 4"));
    Pump();
    EXPECT_EQ(view_index(), 3);
    EXPECT_FALSE(frame->GetSketchToolBar()->IsEnabled());
    s->package_open = 0;
    frame->GetSketchWindow()->ReloadViewList();
    frame->UpdateCommandStates();
    EXPECT_EQ(items().back(), new_view);
    EXPECT_TRUE(frame->GetSketchToolBar()->IsEnabled());
}

TEST_F(ViewCommands, TheHideLevelChoiceTakesTheDisplayColours)
{
    Open(abc, {word(1, "a", 100, 100)});
    EXPECT_NE(dynamic_cast<wxPelgorChoice *>(frame->GetSketchWindow()->GetHideLevelChoice()), nullptr);
    wxChoice plain(frame, wxID_ANY);
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted colours" : "plain colours");
        set_inverted_colours_option(inverted);
        wxPelgorChoice choice(frame, wxID_ANY);
        EXPECT_EQ(choice.GetBackgroundColour(), get_display_colour(plain.GetBackgroundColour()));
        EXPECT_EQ(choice.GetForegroundColour(), get_display_colour(plain.GetForegroundColour()));
    }
    set_inverted_colours_option(false);
}

TEST_F(ViewCommands, ControlWheelZoomsInTenthStepsAboutThePointer)
{
    Open(abc, {word(1, "a", 100, 100) + word(2, "b", 600, 400)});
    wxStatusBar *status = frame->GetStatusBar();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->GetStatusText(2), wxS("Zoom : 100 %"));
    // a real wheel notch with Control held, the pointer over the sketch
    const wxPoint at(200, 150);
    const wxPoint before = panel->DeviceToLogical(at);
    const wxPoint screen = panel->ClientToScreen(at);
    frame->Raise();
    Pump();
    const std::string xdotool = "xdotool mousemove --sync " + std::to_string(screen.x) + " " + std::to_string(screen.y) +
                                " keydown ctrl click 4 keyup ctrl";
    ASSERT_EQ(std::system(xdotool.c_str()), 0);
    for (int i = 0; i < 100 && panel->GetZoom() == 1.0; i++) {
        Pump();
        wxMilliSleep(20);
    }
    EXPECT_NEAR(panel->GetZoom(), 1.1, 1e-9);
    EXPECT_EQ(status->GetStatusText(2), wxS("Zoom : 110 %"));
    // the point under the pointer stays within one scroll step of it
    const wxPoint after = panel->DeviceToLogical(at);
    EXPECT_LE(std::abs(after.x - before.x), 10);
    EXPECT_LE(std::abs(after.y - before.y), 10);

    // wheel events as the toolkit delivers them: parts of a notch add up, several notches
    // zoom at once, and the scale stays within 6 % and 2000 %
    auto wheel = [&](int rotation, bool control) {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.m_controlDown = control;
        event.m_x = at.x;
        event.m_y = at.y;
        event.SetEventObject(panel);
        panel->ProcessWindowEvent(event);
        Pump();
    };
    struct {
        int row, rotation;
        bool control;
        double zoom;
        const char *text;
    } rows[] = {
        {1, 60, true, 1.1, "Zoom : 110 %"},          // half a notch: no step yet
        {2, 60, true, 1.21, "Zoom : 121 %"},         // the other half
        {3, -360, true, 1.21 / 1.331, "Zoom : 90 %"},  // three notches out at once
        {4, 120, false, 1.21 / 1.331, "Zoom : 90 %"},  // without Control the wheel scrolls
        {5, -120 * 60, true, 0.06, "Zoom : 6 %"},
        {6, 120 * 80, true, 20.0, "Zoom : 2000 %"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << "row " << r.row);
        wheel(r.rotation, r.control);
        EXPECT_NEAR(panel->GetZoom(), r.zoom, 1e-9);
        EXPECT_EQ(status->GetStatusText(2), wxString::FromUTF8(r.text));
    }
    // the view keeps the zoom in whole percents; switching back shows it again
    EXPECT_EQ(view_record(part_view(frame->GetSketchSpecific()))->zoom, 2000);
}

TEST_F(ViewCommands, FitToWindowLeavesSixPixelsAroundTheSketch)
{
    Open(abc, {word(1, "a", 100, 100) + word(2, "b", 2600, 1400)});
    Command(id_zoom_fit);
    const wxSize client = panel->GetClientSize();
    const double zoom = panel->GetZoom();
    ASSERT_LT(zoom, 1.0);
    // the words' boxes: 30 by 12 either side of their centres
    const wxPoint top_left = panel->LogicalToDevice(wxPoint(100 - 30, 100 - 12));
    const wxPoint bottom_right = panel->LogicalToDevice(wxPoint(2600 + 30, 1400 + 12));
    const int left = top_left.x, right = client.x - bottom_right.x, top = top_left.y, bottom = client.y - bottom_right.y;
    // the axis that limits the scale has 6 pixels on each side, the other is centred
    EXPECT_GE(std::min({left, right, top, bottom}), 5);
    EXPECT_LE(std::abs(left - right), 2);
    EXPECT_LE(std::abs(top - bottom), 2);
    EXPECT_LE(std::min(left, top), 7);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(2),
              wxString::Format(wxS("Zoom : %d %%"), static_cast<int>(zoom * 100 + 1e-9)));
}

class ToolBarMenus : public ViewCommands {
protected:
    std::vector<std::vector<int>> menus;  // the ids of every menu shown, separators 0
    std::vector<std::vector<bool>> enabled;  // whether each item could be chosen
    int choose = 0;  // the item to choose in the next menu (0: none, -1: the first)
    std::vector<int> submenu;             // the first submenu's ids

    void Hook()
    {
        wxPelgorTopWindow::SetPopupMenuHookForTest([this](wxMenu *menu) {
            // the open event reaches the frame as a shown pop-up's does; the menu bar's rules
            // leave the pop-up's own item states alone
            wxMenuEvent open(wxEVT_MENU_OPEN, 0, menu);
            frame->ProcessWindowEvent(open);
            std::vector<int> ids;
            std::vector<bool> on;
            for (wxMenuItem *item : menu->GetMenuItems()) {
                ids.push_back(item->IsSeparator() ? 0 : item->GetId());
                on.push_back(item->IsEnabled());
                if (wxMenu *sub = item->GetSubMenu())
                    for (wxMenuItem *inner : sub->GetMenuItems()) submenu.push_back(inner->GetId());
            }
            menus.push_back(ids);
            enabled.push_back(on);
            if (!choose) return;
            int id = choose == -1 ? menu->FindItemByPosition(0)->GetId() : choose;
            wxMenu *target = menu;
            if (!menu->FindChildItem(id))
                for (wxMenuItem *item : menu->GetMenuItems())
                    if (item->GetSubMenu() && item->GetSubMenu()->FindChildItem(id)) target = item->GetSubMenu();
            wxCommandEvent event(wxEVT_MENU, id);
            event.SetEventObject(target);
            if (!target->ProcessEvent(event)) frame->ProcessWindowEvent(event);
        });
    }
    // click: where the mouse opened the drop-down, in tool bar points; (-1, -1) as from
    // the keyboard
    void DropDown(int tool, bool arrow, wxPoint click = wxPoint(-1, -1))
    {
        wxAuiToolBarEvent event(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, tool);
        event.SetDropDownClicked(arrow);
        event.SetClickPoint(click);
        event.SetEventObject(frame->GetSketchToolBar());
        frame->GetSketchToolBar()->ProcessWindowEvent(event);
        Pump();
    }
};

TEST_F(ToolBarMenus, WorkbenchToolsArmFromTheButtonAndOfferOneMenuItem)
{
    Open(abc, {word(1, "a", 100, 100)});
    Hook();
    wxAuiToolBar *bar = frame->GetSketchToolBar();
    EXPECT_EQ(bar->GetToolToggled(sketch_tool_lock), true);
    DropDown(sketch_tool_add_existing, false);
    EXPECT_TRUE(menus.empty());
    EXPECT_EQ(frame->GetSketchToolID(), sketch_tool_add_existing);
    // a tool with a drop-down arrow shows itself pressed by sticking
    EXPECT_TRUE(bar->GetToolSticky(sketch_tool_add_existing));
    EXPECT_TRUE(bar->FindTool(sketch_tool_add_existing)->HasDropDown());
    EXPECT_FALSE(bar->GetToolToggled(sketch_tool_lock));

    // the arrow: one item, which places the workbench variable as a shadow at once
    DropDown(sketch_tool_shadow, true);
    ASSERT_EQ(menus.size(), 1u);
    ASSERT_EQ(menus[0].size(), 1u);
    EXPECT_TRUE(enabled[0][0]);
}

TEST_F(ToolBarMenus, ShadowMenuPlacesTheWorkbenchVariableOrSaysWhyNot)
{
    Open(abc, {word(1, "a", 100, 100)});
    Hook();
    panel->SetDeleteAnswerForTest(-2);  // messages are shown (and answered by the hook)
    auto objects = [&] { return static_cast<int>(view_record(part_view(frame->GetSketchSpecific()))->object_count); };
    const int before = objects(), points = undo_count();
    choose = -1;

    // no workbench variable: nothing placed, and the user is told why
    DropDown(sketch_tool_shadow, true);
    EXPECT_EQ(objects(), before);
    ASSERT_EQ(hooks.messages.size(), 1u);
    EXPECT_EQ(hooks.messages[0], GetMessageText(key_workbench_needed));

    // from the keyboard: a shadow word of b in the middle of what is in view
    frame->SetWorkBenchVar(wxS("b"), false);
    DropDown(sketch_tool_shadow, true);
    ASSERT_EQ(objects(), before + 1);
    tag_node_object *shadow = node(before);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(shadow->reference), sym("b"));
    EXPECT_EQ(shadow->flags & 0x01, 0) << "a shadow, not the variable's own word";
    const wxSize client = panel->GetClientSize();
    wxPoint on_screen = panel->LogicalToDevice(wxPoint(shadow->x, shadow->y));
    EXPECT_NEAR(on_screen.x, client.x / 2, 2);
    EXPECT_NEAR(on_screen.y, client.y / 2, 2);
    EXPECT_EQ(undo_count(), points + 1);
    EXPECT_EQ(frame->GetSketchToolID(), sketch_tool_lock) << "nothing is left armed";

    // with the mouse: where the menu opened, as near as the sketch allows, the word whole in view
    wxAuiToolBar *bar = frame->GetSketchToolBar();
    const wxRect button = bar->GetToolRect(sketch_tool_shadow);
    DropDown(sketch_tool_shadow, true, button.GetBottomLeft());
    ASSERT_EQ(objects(), before + 2);
    shadow = node(before + 1);
    on_screen = panel->LogicalToDevice(wxPoint(shadow->x, shadow->y));
    const wxPoint opened = panel->ScreenToClient(bar->ClientToScreen(button.GetBottomLeft()));
    auto distance = [](wxPoint a, wxPoint b) { return std::hypot(a.x - b.x, a.y - b.y); };
    EXPECT_LT(distance(on_screen, opened), distance(wxPoint(client.x / 2, client.y / 2), opened));
    EXPECT_GE(on_screen.x - shadow->width, 0);
    EXPECT_GE(on_screen.y - shadow->height, 0);
    EXPECT_LE(on_screen.x + shadow->width, client.x);
    EXPECT_LE(on_screen.y + shadow->height, client.y);

    // the model-variable drop-down places the same way, but never a second such word
    hooks.messages.clear();
    frame->SetWorkBenchVar(wxS("a"), false);
    DropDown(sketch_tool_add_existing, true);
    EXPECT_EQ(objects(), before + 2);
    ASSERT_EQ(hooks.messages.size(), 1u);
    EXPECT_EQ(hooks.messages[0], wxString::Format(GetMessageText(key_model_word_exists), wxS("a")));
    frame->SetWorkBenchVar(wxS("c"), false);
    DropDown(sketch_tool_add_existing, true);
    ASSERT_EQ(objects(), before + 3);
    EXPECT_EQ(node(before + 2)->flags & 0x01, 0x01) << "the variable's own word";
}

TEST_F(ToolBarMenus, LayoutMenuFollowsTheNumberSelected)
{
    Open(abc, {word(1, "a", 100, 100) + word(2, "b", 200, 100) + word(3, "c", 300, 100)});
    Hook();
    DropDown(sketch_tool_layout, false);
    EXPECT_TRUE(menus.empty());
    ASSERT_EQ(hooks.messages.size(), 1u);
    EXPECT_EQ(hooks.messages[0], GetMessageText(key_layout_nothing_selected));
    auto has = [](const std::vector<int> &ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    struct row {
        int n, selected;
        bool align, space;
    } rows[] = {{1, 1, false, false}, {2, 2, true, false}, {3, 3, true, true}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.n);
        panel->SelectionClear();
        for (int i = 1; i <= r.selected; i++) panel->SelectionAdd(i, false);
        menus.clear();
        DropDown(sketch_tool_layout, true);
        ASSERT_EQ(menus.size(), 1u);
        EXPECT_EQ(menus[0].back(), id_bring_forward);
        EXPECT_EQ(has(menus[0], id_align_left), r.align);
        EXPECT_EQ(has(menus[0], id_same_size), r.align);
        EXPECT_EQ(has(menus[0], id_space_across), r.space);
    }
}

TEST_F(ToolBarMenus, LayoutBarFollowsTheToolAndTheSelectionAndKeepsItsPlace)
{
    const int32_t *place = session_preferences().layout_toolbar1;
    // what the program starts with when the settings name no place
    for (size_t i = 0; i < 4; i++) {
        set_preference(&tag_engine_preferences::layout_toolbar1, i, i == 3 ? 1 : 0);
        set_preference(&tag_engine_preferences::layout_toolbar2, i, i == 1 ? 2 : 0);
    }
    Open(abc, {word(1, "a", 100, 100) + word(2, "b", 200, 100) + word(3, "c", 300, 100)});
    Hook();
    EXPECT_EQ(frame->GetLayoutToolBar(), nullptr);
    panel->SwitchTool(sketch_tool_move);
    Pump();
    wxAuiToolBar *bar = frame->GetLayoutToolBar();
    ASSERT_NE(bar, nullptr);
    // nothing remembered: docked at the top, in the second row
    wxAuiPaneInfo &pane = frame->GetAuiManager().GetPane(bar);
    ASSERT_TRUE(pane.IsOk());
    EXPECT_FALSE(pane.IsFloating());
    EXPECT_EQ(pane.dock_direction, wxAUI_DOCK_TOP);
    EXPECT_EQ(pane.dock_row, 2);

    const int aligns[] = {id_align_left, id_align_centre_across, id_align_right, id_align_top, id_align_centre_down,
                          id_align_bottom, id_same_width, id_same_height, id_same_size};
    struct {
        int selected;
        bool align, space, front;
    } rows[] = {{0, false, false, false}, {1, false, false, true}, {2, true, false, true}, {3, true, true, true}};
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.selected << " selected");
        panel->SelectionClear();
        for (int i = 1; i <= r.selected; i++) panel->SelectionAdd(i, false);
        frame->UpdateCommandStates();
        for (int id : aligns) EXPECT_EQ(bar->GetToolEnabled(id), r.align) << "id " << id;
        EXPECT_EQ(bar->GetToolEnabled(id_space_across), r.space);
        EXPECT_EQ(bar->GetToolEnabled(id_space_down), r.space);
        EXPECT_EQ(bar->GetToolEnabled(id_bring_forward), r.front);
    }
    // a tool of the bar is the layout command
    const int before = node(1)->y;
    node(3)->y = static_cast<int16_t>(before + 40);
    panel->SelectionClear();
    panel->SelectionAdd(3, false);
    panel->SelectionAdd(1, false);
    frame->UpdateCommandStates();
    wxCommandEvent align(wxEVT_TOOL, id_align_top);
    align.SetEventObject(bar);
    bar->ProcessWindowEvent(align);
    Pump();
    EXPECT_EQ(node(3)->y, before);

    // the right-click menu: preferences, four sides and reset, the pop-up's own states
    auto right_click = [&](int item) {
        choose = item;
        menus.clear();
        enabled.clear();
        wxAuiToolBarEvent event(wxEVT_AUITOOLBAR_RIGHT_CLICK, bar->GetId());
        event.SetEventObject(bar);
        bar->ProcessWindowEvent(event);
        Pump();
    };
    right_click(id_dock_layout_right);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0], (std::vector<int>{id_toolbar_preferences, 0, id_dock_layout_top, id_dock_layout_left,
                                          id_dock_layout_right, id_dock_layout_bottom, 0, id_layout_toolbar_reset}));
    EXPECT_EQ(enabled[0], (std::vector<bool>{true, true, true, true, true, true, true, true}));
    bar = frame->GetLayoutToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(frame->GetAuiManager().GetPane(bar).dock_direction, wxAUI_DOCK_RIGHT);
    EXPECT_TRUE(bar->HasFlag(wxAUI_TB_VERTICAL));

    // another tool takes the bar away and keeps its place; the right-click tool brings it
    // back there
    panel->SwitchTool(sketch_tool_variable);
    Pump();
    EXPECT_EQ(frame->GetLayoutToolBar(), nullptr);
    EXPECT_EQ(place[0], 0);
    EXPECT_EQ(place[3], wxAUI_DOCK_RIGHT);
    panel->SwitchTool(sketch_tool_right_click);
    Pump();
    bar = frame->GetLayoutToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(frame->GetAuiManager().GetPane(bar).dock_direction, wxAUI_DOCK_RIGHT);
    EXPECT_TRUE(bar->HasFlag(wxAUI_TB_VERTICAL));
    right_click(id_layout_toolbar_reset);
    bar = frame->GetLayoutToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(frame->GetAuiManager().GetPane(bar).dock_direction, wxAUI_DOCK_TOP);
    EXPECT_EQ(frame->GetAuiManager().GetPane(bar).dock_row, 2);
    EXPECT_TRUE(bar->HasFlag(wxAUI_TB_HORIZONTAL));

    // a remembered floating place comes back as it was
    panel->SwitchTool(sketch_tool_lock);
    size_t i = 0;
    for (int32_t value : {1, 120, 90}) set_preference(&tag_engine_preferences::layout_toolbar1, i++, value);
    panel->SwitchTool(sketch_tool_move);
    Pump();
    ASSERT_NE(frame->GetLayoutToolBar(), nullptr);
    wxAuiPaneInfo &floating = frame->GetAuiManager().GetPane(frame->GetLayoutToolBar());
    EXPECT_TRUE(floating.IsFloating());
    EXPECT_EQ(floating.floating_pos, wxPoint(120, 90));
    panel->SwitchTool(sketch_tool_lock);
    EXPECT_EQ(place[0], 1);
}

TEST_F(ToolBarMenus, ObjectKindFromTheMenuOrTheRightClick)
{
    Open(abc, {word(1, "a", 100, 100)});
    Hook();
    choose = 6329;
    DropDown(sketch_tool_io_button, true);
    ASSERT_EQ(menus.size(), 1u);
    // the slider and graph objects, then every control kind the sketch builds
    const std::vector<int> kinds{6326, 6329, 6331, 6332, 6333, 6334, 6335, 6336, 6337, 6338, 6339, 6341, 6340,
                                 6342, 6343, 6344, 6345};
    EXPECT_EQ(menus[0], kinds);
    EXPECT_EQ(enabled[0], std::vector<bool>(kinds.size(), true));
    EXPECT_EQ(frame->GetIOObjectToolID(), 6329);

    // the right click changes the kind placed later, nothing else
    menus.clear();
    choose = 6326;
    wxAuiToolBarEvent click(wxEVT_AUITOOLBAR_RIGHT_CLICK, sketch_tool_io_button);
    click.SetEventObject(frame->GetSketchToolBar());
    frame->GetSketchToolBar()->ProcessWindowEvent(click);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(submenu, kinds);
    EXPECT_EQ(frame->GetIOObjectToolID(), 6329);
    std::vector<int> tail(menus[0].end() - 4, menus[0].end());
    EXPECT_EQ(tail, (std::vector<int>{id_dock_sketch_top, id_dock_sketch_left, id_dock_sketch_right,
                                      id_dock_sketch_bottom}));

    // elsewhere on the bar only the preferences and the docking
    menus.clear();
    submenu.clear();
    choose = 0;
    wxAuiToolBarEvent other(wxEVT_AUITOOLBAR_RIGHT_CLICK, sketch_tool_move);
    other.SetEventObject(frame->GetSketchToolBar());
    frame->GetSketchToolBar()->ProcessWindowEvent(other);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].size(), 6u);
    EXPECT_TRUE(submenu.empty());
}

TEST_F(ToolBarMenus, TheDockingAndShowingItemsMoveTheBar)
{
    Open(abc, {word(1, "a", 100, 100)});
    wxAuiManager *manager = wxAuiManager::GetManager(frame->GetSketchToolBar());
    ASSERT_NE(manager, nullptr);
    struct row {
        int n, command, direction;
    } rows[] = {{1, id_dock_sketch_left, wxAUI_DOCK_LEFT},
                {2, id_dock_sketch_bottom, wxAUI_DOCK_BOTTOM},
                {3, id_dock_sketch_right, wxAUI_DOCK_RIGHT},
                {4, id_dock_sketch_top, wxAUI_DOCK_TOP}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.n);
        Command(r.command);
        EXPECT_EQ(manager->GetPane(frame->GetSketchToolBar()).dock_direction, r.direction);
    }
    // the View menu hides the bar and shows it again
    Command(id_toolbar_sketch);
    EXPECT_FALSE(manager->GetPane(frame->GetSketchToolBar()).IsShown());
    Command(id_toolbar_sketch);
    EXPECT_TRUE(manager->GetPane(frame->GetSketchToolBar()).IsShown());
}

TEST_F(ViewCommands, DarkColoursTwiceRestoreTheOptionAndPressTheLockTool)
{
    Open(abc, {word(1, "a", 100, 100)});
    const bool before = inverted_colours_option();
    wxAuiToolBar *bar = frame->GetSketchToolBar();
    for (int k = 1; k <= 2; k++) {
        SCOPED_TRACE(k);
        panel->SwitchTool(sketch_tool_move);
        Command(id_dark_mode);
        EXPECT_EQ(inverted_colours_option(), k == 1 ? !before : before);
        EXPECT_EQ(frame->GetMenuBar()->IsChecked(id_dark_mode), inverted_colours_option());
        EXPECT_EQ(frame->GetSketchToolID(), sketch_tool_lock);
        EXPECT_TRUE(bar->GetToolToggled(sketch_tool_lock));
        EXPECT_FALSE(bar->GetToolToggled(sketch_tool_move));
    }
}

TEST_F(ViewCommands, TheIconSizeSettingSizesTheSketchTools)
{
    Open(abc, {word(1, "a", 100, 100)});
    char path[4096];
    engine_ini_path(path, 0);
    std::string kept;
    bool had = std::filesystem::exists(path);
    if (had) kept = test_support::read_file(path);
    test_support::write_file(path, kept + "\nIconSize=0\n");  // 16 pixels
    EXPECT_EQ(sketch_icon_size(), 16);
    frame->RebuildToolBars();
    wxAuiToolBar *bar = frame->GetSketchToolBar();
    EXPECT_EQ(bar->FindTool(sketch_tool_move)->GetBitmap().GetWidth(), 16);
    if (had) test_support::write_file(path, kept);
    else remove(path);
    frame->RebuildToolBars();
    EXPECT_EQ(bar->FindTool(sketch_tool_move)->GetBitmap().GetWidth(), sketch_icon_size());
}

}  // namespace
