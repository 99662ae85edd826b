// The struxel browser in the running program, on a copy of the library the program ships:
// Tools > Struxels docks it with the library's tree, a struxel chosen in the tree shows its
// sketch, and inserting it adds its variables to the user's model with one undo point,
// after which the saved model still passes the check. A screenshot goes to the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/dataview.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include "engine/files/model_file_open.h"
#include "engine/runtime/session_record.h"
#include "engine/files/settings_record.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/session/session.h"
#include "gui/test_support/program_test_support.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/struxel_commands.h"
#include "gui/sketch/wxPelgorStruxelsWindow.h"
#include "engine/runtime/pooled_preference.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {
using namespace program_test;
namespace fs = std::filesystem;

// Message boxes are recorded instead of shown.
class message_record : public wxModalDialogHook {
public:
    std::vector<wxString> messages;
    int Enter(wxDialog *dialog) override
    {
        if (auto *box = dynamic_cast<wxMessageDialog *>(dialog)) messages.push_back(box->GetMessage());
        return wxID_OK;
    }
    void Exit(wxDialog *) override {}
};

bool has_symbol(model_hnd model, const char *name)
{
    std::string text = name;
    return model && find_symbol(model, text.data(), 0) != 0;
}

// The labels of the children of parent (the invisible root for an empty item).
std::vector<wxString> tree_labels(wxDataViewTreeCtrl *tree, const wxDataViewItem &parent)
{
    wxDataViewItemArray children;
    tree->GetModel()->GetChildren(parent, children);
    std::vector<wxString> labels;
    for (const wxDataViewItem &child : children) labels.push_back(tree->GetItemText(child));
    return labels;
}

wxDataViewItem tree_child(wxDataViewTreeCtrl *tree, const wxDataViewItem &parent, const wxString &label)
{
    wxDataViewItemArray children;
    tree->GetModel()->GetChildren(parent, children);
    for (const wxDataViewItem &child : children)
        if (tree->GetItemText(child) == label) return child;
    return wxDataViewItem();
}

class StruxelBrowser : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::copy(fs::path(PELGOR_SOURCE_DIR) / "data" / "struxels", library.path(), fs::copy_options::recursive);
        set_pooled_preference(&tag_engine_preferences::struxel_path, library.path().string().c_str());
        model_path = models.file("inventory.mdl");
        ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_inventory.mdl", model_path));
        frame()->SetSize(1400, 900);
    }
    void TearDown() override
    {
        // each test starts from Tools > Struxels of its own
        if (wxPelgorStruxelsWindow *browser = FindStruxelBrowser(frame())) {
            frame()->GetAuiManager().DetachPane(browser);
            browser->Destroy();
            frame()->GetAuiManager().Update();
        }
        close_shown_model();
    }

    test_support::temp_folder library{"struxels"};
    test_support::temp_folder models{"struxel-models"};
    std::string model_path;
};

TEST_F(StruxelBrowser, ListsTheLibraryAndInsertsAStruxelWithOneUndoPoint)
{
    message_record boxes;
    boxes.Register();
    wxCommandEvent tools_struxels(wxEVT_MENU, id_struxels);
    frame()->ProcessWindowEvent(tools_struxels);
    run_pending_events();
    wxPelgorStruxelsWindow *browser = FindStruxelBrowser(frame());
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(frame()->GetAuiManager().GetPane(browser).IsShown());

    // the index is open: its six categories under the first item, the insert tool off
    wxDataViewTreeCtrl *tree = browser->GetTree();
    EXPECT_EQ(tree_labels(tree, wxDataViewItem()),
              (std::vector<wxString>{wxS("Struxels"), wxS("Goal seeking"), wxS("Growth"), wxS("Delays"),
                                     wxS("Stocks and flows"), wxS("Feedback loops"), wxS("Other structures")}));
    wxDataViewItem goal = tree_child(tree, wxDataViewItem(), wxS("Goal seeking"));
    EXPECT_EQ(tree_labels(tree, goal), (std::vector<wxString>{wxS("first order goal seeking")}));
    EXPECT_EQ(tree_labels(tree, tree_child(tree, wxDataViewItem(), wxS("Feedback loops"))).size(), 2u);
    EXPECT_EQ(browser->GetCurrentFile(), wxS("Struxel.mdl"));
    EXPECT_FALSE(browser->GetToolBar()->GetToolEnabled(wxPelgorStruxelsWindow::id_insert));

    // a struxel chosen in the tree: its model file is shown under the variable's name
    browser->ChooseTreeItem(tree_child(tree, goal, wxS("first order goal seeking")));
    run_pending_events();
    EXPECT_EQ(browser->GetCurrentFile(), wxS("goal_seeking.mdl"));
    EXPECT_TRUE(has_symbol(browser->GetStruxelModel(), "Adjustment time"));
    EXPECT_EQ(browser->GetEntryChoice()->GetStringSelection(), wxS("first order goal seeking"));
    EXPECT_TRUE(browser->GetToolBar()->GetToolEnabled(wxPelgorStruxelsWindow::id_insert));
    // the user's model keeps its place as the engine's current model
    EXPECT_EQ(session_model(), frame()->GetModel());

    // Insert edits the user's model, by the main window's rule: not a packaged model
    tag_model_settings *settings = settings_of(frame()->GetModel());
    settings->package_open = 1;
    frame()->UpdateMenus();
    EXPECT_FALSE(browser->GetToolBar()->GetToolEnabled(wxPelgorStruxelsWindow::id_insert));
    const int undo_packaged = frame()->GetUndoPoints().Count();
    browser->InsertStruxel();
    run_pending_events();
    EXPECT_EQ(frame()->GetUndoPoints().Count(), undo_packaged) << "nothing was pasted";
    settings->package_open = 0;
    frame()->UpdateMenus();
    EXPECT_TRUE(browser->GetToolBar()->GetToolEnabled(wxPelgorStruxelsWindow::id_insert));

    const int undo_before = frame()->GetUndoPoints().Count();
    browser->InsertStruxel();
    run_pending_events();
    EXPECT_EQ(frame()->GetUndoPoints().Count(), undo_before + 1);
    for (const char *name : {"State", "Adjustment", "Goal", "Adjustment time", "Inventory"})
        EXPECT_TRUE(has_symbol(frame()->GetModel(), name)) << name;

    for (int i = 0; i < 10; i++) wxTheApp->Yield(true);
    std::string shot = std::string(PELGOR_SHOT_DIR) + "/struxel-browser.png";
    EXPECT_EQ(std::system(("import -window root '" + shot + "'").c_str()), 0);

    // saved and read again, the model with the struxel passes the engine's check
    ASSERT_TRUE(frame()->SaveModel(false));
    model_hnd current = session_model();
    model_hnd saved = load_model_text(model_path.c_str(), 0, nullptr, 1, nullptr, session_preferences());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(model_head(saved)->check_passed, 1);
    EXPECT_TRUE(has_symbol(saved, "Adjustment time"));
    session_replace_model(saved, current);
    free_model(saved, 0);
    session_use_model(current);
    boxes.Unregister();
    for (const wxString &message : boxes.messages) ADD_FAILURE() << message;
}

// Bookmarks need a selected entry; a file that cannot be loaded leaves the shown struxel; a
// missing guide is said in a message box.
TEST_F(StruxelBrowser, BookmarksMissingFilesAndTheGuide)
{
    wxCommandEvent tools_struxels(wxEVT_MENU, id_struxels);
    frame()->ProcessWindowEvent(tools_struxels);
    run_pending_events();
    wxPelgorStruxelsWindow *browser = FindStruxelBrowser(frame());
    ASSERT_NE(browser, nullptr);
    wxAuiToolBar *tools = browser->GetToolBar();
    message_record boxes;
    boxes.Register();

    ASSERT_TRUE(browser->OpenStruxel(wxS("Growth loop"), wxS("exponential_growth.mdl")));
    browser->AddBookmark();
    EXPECT_EQ(browser->GetBookmarks().count("Growth loop"), 1u);
    EXPECT_TRUE(tools->GetToolEnabled(wxPelgorStruxelsWindow::id_remove_bookmark));
    // the same display name again keeps its first file
    ASSERT_TRUE(browser->OpenStruxel(wxS("growth LOOP"), wxS("supply_line.mdl")));
    int entries = 0;
    for (unsigned i = 0; i < browser->GetEntryChoice()->GetCount(); i++)
        entries += browser->GetEntryChoice()->GetString(i).IsSameAs(wxS("Growth loop"), false);
    EXPECT_EQ(entries, 1);
    browser->GetEntryChoice()->SetStringSelection(wxS("Growth loop"));
    browser->RemoveBookmark();
    EXPECT_TRUE(browser->GetBookmarks().empty());
    EXPECT_FALSE(tools->GetToolEnabled(wxPelgorStruxelsWindow::id_remove_bookmark));

    // without a selected entry the bookmark tools have nothing to act on
    browser->GetEntryChoice()->SetSelection(wxNOT_FOUND);
    wxCommandEvent choice(wxEVT_CHOICE, browser->GetEntryChoice()->GetId());
    choice.SetEventObject(browser->GetEntryChoice());
    browser->GetEntryChoice()->ProcessWindowEvent(choice);
    EXPECT_FALSE(tools->GetToolEnabled(wxPelgorStruxelsWindow::id_add_bookmark));
    EXPECT_FALSE(tools->GetToolEnabled(wxPelgorStruxelsWindow::id_remove_bookmark));

    // a file that is not there: reported with its path, the shown struxel stays
    const wxString before = browser->GetCurrentFile();
    boxes.messages.clear();
    EXPECT_FALSE(browser->OpenStruxel(wxS("Nothing"), wxS("sub\\missing.mdl")));
    EXPECT_EQ(browser->GetCurrentFile(), before);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_NE(boxes.messages[0].find(wxString::FromUTF8((library.path() / "sub/missing.mdl").string())), wxString::npos)
        << boxes.messages[0];

    fs::remove(library.path() / "struxel.pdf");
    boxes.messages.clear();
    browser->OpenGuide();
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_NE(boxes.messages[0].find(wxS("guide")), wxString::npos) << boxes.messages[0];
    boxes.Unregister();
}

}  // namespace
