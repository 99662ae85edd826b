// The folder tree in a real frame: without a root folder it shows the toolkit's own top
// entries; rooted at a folder it shows that folder alone, opened, and never collapsed,
// while its sub-folders open and close; a double click on a file stays inside it.
#include <filesystem>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/treectrl.h>

#include "engine/runtime/tests/test_support.h"
#include "gui/app/tests/screen_shot.h"
#include "gui/dialogs/wxPelgorFolderControl.h"

namespace {

std::vector<wxString> top_entries(wxGenericDirCtrl *tree)
{
    std::vector<wxString> names;
    wxTreeCtrl *t = tree->GetTreeCtrl();
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = t->GetFirstChild(tree->GetRootId(), cookie); item.IsOk();
         item = t->GetNextChild(tree->GetRootId(), cookie))
        names.push_back(t->GetItemText(item));
    return names;
}

wxTreeItemId child_named(wxTreeCtrl *t, wxTreeItemId parent, const wxString &name)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = t->GetFirstChild(parent, cookie); item.IsOk(); item = t->GetNextChild(parent, cookie))
        if (t->GetItemText(item) == name) return item;
    return wxTreeItemId();
}

class FolderControl : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("folders"), wxDefaultPosition, wxSize(400, 400));
        frame->Bind(wxEVT_DIRCTRL_FILEACTIVATED, [this](wxCommandEvent &) { reached_frame++; });
        frame->Show();
    }
    void TearDown() override { frame->Destroy(); }
    wxFrame *frame = nullptr;
    int reached_frame = 0;
};

TEST_F(FolderControl, WithoutRootTheToolkitEntriesStay)
{
    auto *plain = new wxGenericDirCtrl(frame, wxID_ANY);
    auto *ours = new wxPelgorFolderControl(frame, wxID_ANY, wxEmptyString);
    EXPECT_EQ(top_entries(ours), top_entries(plain));
    EXPECT_FALSE(ours->GetRootFolderItem().IsOk());
}

TEST_F(FolderControl, RootedAtAFolderItShowsThatFolderAlone)
{
    test_support::temp_folder folder("folders");
    const std::filesystem::path root = folder.path() / "projects";
    std::filesystem::create_directories(root / "alpha" / "inner");
    std::filesystem::create_directories(root / "beta");
    test_support::write_file(root / "notes.txt", "x");
    const wxString root_text = wxString::FromUTF8(root.string().c_str());

    auto *tree = new wxPelgorFolderControl(frame, wxID_ANY, root_text, root_text, wxDefaultPosition, wxSize(300, 300));
    frame->Layout();
    wxTreeCtrl *t = tree->GetTreeCtrl();
    ASSERT_EQ(top_entries(tree), std::vector<wxString>{wxS("projects")});
    const wxTreeItemId top = tree->GetRootFolderItem();
    ASSERT_TRUE(top.IsOk());
    EXPECT_TRUE(t->IsExpanded(top));
    const wxTreeItemId alpha = child_named(t, top, wxS("alpha"));
    ASSERT_TRUE(alpha.IsOk());
    EXPECT_TRUE(child_named(t, top, wxS("beta")).IsOk());

    // the top entry does not collapse; a sub-folder opens and closes
    t->Collapse(top);
    EXPECT_TRUE(t->IsExpanded(top));
    t->Expand(alpha);
    EXPECT_TRUE(t->IsExpanded(alpha));
    EXPECT_TRUE(child_named(t, alpha, wxS("inner")).IsOk());
    t->Collapse(alpha);
    EXPECT_FALSE(t->IsExpanded(alpha));
    screen_shot::save(frame, "folder_control.png");

    // a file activated in the tree does not reach the parent
    wxCommandEvent activated(wxEVT_DIRCTRL_FILEACTIVATED, tree->GetId());
    activated.SetEventObject(tree);
    tree->GetEventHandler()->ProcessEvent(activated);
    EXPECT_EQ(reached_frame, 0);
    tree->Destroy();
}

}  // namespace
