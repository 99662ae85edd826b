// The project pane in the running program (under a private X server): the model's folder as
// its tree, refreshed by the watcher, a root that will not fold, copy, rename and delete in
// the file's folder; files double-clicked by kind, the desktop's opener replaced by a script
// that records what it was given; and the documentation tool started on the model.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/treectrl.h>

#include "gui/sketch/link_messages.h"
#include "engine/runtime/tests/test_support.h"
#include "gui/test_support/program_test_support.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/doc_tool.h"
#include "gui/mainwindow/open_by_kind.h"
#include "gui/mainwindow/wxPelgorProjectExplorer.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/output/display_run_toggle.h"

namespace {

using namespace program_test;
namespace fs = std::filesystem;

std::string read_file(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines a recording opener wrote, sorted: openers run as separate processes.
std::vector<std::string> recorded_lines(const std::string &path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

void write_script(const std::string &path, const std::string &body)
{
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all);
}

// Lets the program run until done() holds, for at most the given time.
template <typename Done> bool wait_until(Done done, std::chrono::milliseconds most = std::chrono::seconds(5))
{
    auto end = std::chrono::steady_clock::now() + most;
    while (!done() && std::chrono::steady_clock::now() < end) {
        wxYield();  // the watcher's notices come through the toolkit's main loop
        run_pending_events();
        wxMilliSleep(20);
    }
    return done();
}

class ProjectPane : public ::testing::Test {
protected:
    // the test's own folder: two runs at once never share the files folder or the opener
    test_support::temp_folder own{"project_pane"};
    std::string folder, model, record, opener;
    std::vector<wxString> messages;
    // The program makes the pane from a command inside its main loop, where the watcher
    // finds the loop to listen in; the tests run outside it, so they give it one.
    static inline wxGUIEventLoop *loop = nullptr;
    static void SetUpTestSuite()
    {
        loop = new wxGUIEventLoop;
        wxEventLoopBase::SetActive(loop);
    }
    static void TearDownTestSuite()
    {
        wxEventLoopBase::SetActive(nullptr);
        delete loop;
        loop = nullptr;
    }

    void SetUp() override
    {
        // a folder name with a blank and a quotation mark: paths reach programs whole
        folder = own.file("project pane 'test'");
        fs::create_directories(folder);
        model = folder + "/m.mdl";
        record = folder + "/opener.log";
        ASSERT_TRUE(open_model_copy(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_two_stocks.mdl", model));
        // beside the folder, not in it: the pane lists the folder
        opener = (fs::path(folder).parent_path() / "project_pane_opener.sh").string();
        write_script(opener, "printf '%s\\n' \"$@\" >> \"" + record + "\"\n");
        setenv("PELGOR_LINK_OPENER", opener.c_str(), 1);
        auto answer = [this](const wxString &text) {
            messages.push_back(text);
            return wxString();
        };
        wxPelgorProjectExplorer::SetAnswersForTest(answer);
        SetLinkAnswersForTest([this](const wxString &text) {
            messages.push_back(text);
            return wxID_CANCEL;
        });
        if (!explorer() || !explorer()->IsShown()) toggle();
        run_pending_events();
    }
    void TearDown() override
    {
        wxPelgorProjectExplorer::SetAnswersForTest(nullptr);
        SetLinkAnswersForTest(nullptr);
        SetDocumentationToolAnswersForTest(nullptr);
        unsetenv("PELGOR_LINK_OPENER");
        close_shown_model();
        fs::current_path(fs::temp_directory_path());  // opening the model moved the working folder into it
    }
    static wxPelgorProjectExplorer *explorer() { return frame()->GetProjectExplorer(); }
    static void toggle()
    {
        wxCommandEvent event(wxEVT_MENU, id_project_explorer);
        frame()->ProcessWindowEvent(event);
        run_pending_events();
    }
    // The names below the root, as the tree shows them.
    static std::vector<std::string> listed()
    {
        std::vector<std::string> names;
        wxTreeCtrl *tree = explorer()->GetTreeCtrl();
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree->GetFirstChild(explorer()->GetRootItem(), cookie); item.IsOk();
             item = tree->GetNextChild(explorer()->GetRootItem(), cookie))
            names.push_back(std::string(tree->GetItemText(item).utf8_str()));
        return names;
    }
    static bool lists(const std::string &name)
    {
        for (const std::string &n : listed())
            if (n == name) return true;
        return false;
    }
    // A double click on the file's item in the tree.
    static void activate(const std::string &path)
    {
        explorer()->SelectPath(wxString::FromUTF8(path));
        wxTreeCtrl *tree = explorer()->GetTreeCtrl();
        ASSERT_EQ(explorer()->GetFilePath(), wxString::FromUTF8(path));
        wxTreeEvent event(wxEVT_TREE_ITEM_ACTIVATED, tree, tree->GetSelection());
        tree->ProcessWindowEvent(event);
        run_pending_events();
    }
    void make_run(const char *name)
    {
        std::string command = std::string(PELGOR_CLI) + " run \"" + model + "\" --run " + name + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
};

TEST_F(ProjectPane, ShowsTheModelFolderAndFollowsItsFiles)
{
    ASSERT_TRUE(explorer() && explorer()->IsShown());
    EXPECT_EQ(explorer()->GetRootPath(), wxString::FromUTF8(folder));
    wxTreeCtrl *tree = explorer()->GetTreeCtrl();
    EXPECT_EQ(tree->GetItemText(explorer()->GetRootItem()), wxS("project pane 'test'"));
    EXPECT_TRUE(lists("m.mdl"));

    // new files from outside appear; a changed content does not rebuild the tree
    std::ofstream(folder + "/notes.txt") << "first";
    EXPECT_TRUE(wait_until([] { return lists("notes.txt"); }));
    const wxTreeItemId root = explorer()->GetRootItem();
    std::ofstream(folder + "/notes.txt", std::ios::app) << " more";
    wait_until([] { return false; }, std::chrono::milliseconds(700));
    EXPECT_EQ(explorer()->GetRootItem(), root);
    fs::rename(folder + "/notes.txt", folder + "/renamed.txt");
    EXPECT_TRUE(wait_until([] { return lists("renamed.txt") && !lists("notes.txt"); }));
    fs::remove(folder + "/renamed.txt");
    EXPECT_TRUE(wait_until([] { return !lists("renamed.txt"); }));

    fs::create_directories(folder + "/sub");
    std::ofstream(folder + "/sub/inner.txt") << "x";
    ASSERT_TRUE(wait_until([] { return lists("sub"); }));
    const std::string shot = std::string(PELGOR_SHOT_DIR) + "/project_pane.png";
    std::system(("import -window root '" + shot + "' 2>/dev/null").c_str());

    // the root stays open; any other folder folds
    tree->Collapse(explorer()->GetRootItem());
    EXPECT_TRUE(tree->IsExpanded(explorer()->GetRootItem()));
    explorer()->ExpandPath(wxString::FromUTF8(folder + "/sub"));
    wxTreeItemId sub = tree->GetSelection();
    ASSERT_TRUE(tree->IsExpanded(sub));
    tree->Collapse(sub);
    EXPECT_FALSE(tree->IsExpanded(sub));

    // the tool hides the pane and shows it again
    toggle();
    EXPECT_FALSE(frame()->GetAuiManager().GetPane(explorer()).IsShown());
    toggle();
    EXPECT_TRUE(frame()->GetAuiManager().GetPane(explorer()).IsShown());
}

TEST_F(ProjectPane, CopyRenameAndDeleteStayInTheFilesFolder)
{
    const std::string notes = folder + "/notes.txt";
    std::ofstream(notes) << "text";
    const wxString path = wxString::FromUTF8(notes);
    // the working folder elsewhere: a bare new name still lands beside the file
    const fs::path cwd = own.path();
    fs::current_path(cwd);

    EXPECT_TRUE(explorer()->CopyOrRenameFile(id_pex_copy, path, wxS("copy.txt")));
    EXPECT_EQ(read_file(folder + "/copy.txt"), "text");
    EXPECT_FALSE(fs::exists(cwd / "copy.txt"));
    EXPECT_TRUE(lists("copy.txt"));

    // an existing name is never replaced, a folder part is refused; each says so
    std::ofstream(folder + "/taken.txt") << "keep";
    for (int command : {id_pex_copy, id_pex_rename}) {
        messages.clear();
        EXPECT_FALSE(explorer()->CopyOrRenameFile(command, path, wxS("taken.txt")));
        EXPECT_FALSE(explorer()->CopyOrRenameFile(command, path, wxS("../escaped.txt")));
        EXPECT_EQ(messages.size(), 2u);
    }
    EXPECT_EQ(read_file(folder + "/taken.txt"), "keep");
    EXPECT_FALSE(fs::exists(fs::path(folder).parent_path() / "escaped.txt"));

    EXPECT_TRUE(explorer()->CopyOrRenameFile(id_pex_rename, path, wxS("moved.txt")));
    EXPECT_FALSE(fs::exists(notes));
    EXPECT_EQ(read_file(folder + "/moved.txt"), "text");

    // delete asks: No keeps the file, Yes removes it
    const wxString moved = wxString::FromUTF8(folder + "/moved.txt");
    EXPECT_FALSE(explorer()->DeleteFile(moved));
    EXPECT_TRUE(fs::exists(folder + "/moved.txt"));
    wxPelgorProjectExplorer::SetAnswersForTest([](const wxString &) { return wxString(wxS("yes")); });
    EXPECT_TRUE(explorer()->DeleteFile(moved));
    EXPECT_FALSE(fs::exists(folder + "/moved.txt"));
    EXPECT_TRUE(wait_until([] { return !lists("moved.txt"); }));

    // a folder is no file to copy
    EXPECT_FALSE(explorer()->CopyOrRenameFile(id_pex_copy, wxString(), wxS("x.txt")));

    // reveal hands the file's folder to the opener
    EXPECT_TRUE(explorer()->RevealFile(wxString::FromUTF8(folder + "/copy.txt")));
    EXPECT_TRUE(wait_until([this] { return read_file(record) == folder + "\n"; })) << read_file(record);
}

TEST_F(ProjectPane, DoubleClickOpensByKind)
{
    make_run("base");
    ASSERT_TRUE(wait_until([] { return lists("base.ydfx"); }));
    // a run file becomes a dataset, and the second time stops being one
    activate(folder + "/base.ydfx");
    EXPECT_GE(find_display_run(frame()->GetModel(), wxS("base.ydfx")), 0);
    activate(folder + "/base.ydfx");
    EXPECT_LT(find_display_run(frame()->GetModel(), wxS("base.ydfx")), 0);

    // other files reach the opener only when the question is answered with Open
    std::ofstream(folder + "/notes.txt") << "text";
    std::ofstream(folder + "/README") << "text";
    ASSERT_TRUE(wait_until([] { return lists("notes.txt") && lists("README"); }));
    activate(folder + "/notes.txt");
    EXPECT_EQ(messages.size(), 1u);
    SetLinkAnswersForTest([this](const wxString &text) {
        messages.push_back(text);
        return wxID_OK;
    });
    activate(folder + "/notes.txt");
    activate(folder + "/README");
    // each opener is a process of its own, so the two lines may come in either order
    const std::vector<std::string> both_opened = {folder + "/README", folder + "/notes.txt"};
    EXPECT_TRUE(wait_until([&] { return recorded_lines(record) == both_opened; })) << read_file(record);

    // programs and desktop launchers are refused without a question
    write_script(folder + "/tool.sh", "touch \"" + folder + "/ran\"\n");
    std::ofstream(folder + "/start.desktop") << "[Desktop Entry]\n";
    ASSERT_TRUE(wait_until([] { return lists("tool.sh") && lists("start.desktop"); }));
    messages.clear();
    activate(folder + "/tool.sh");
    activate(folder + "/start.desktop");
    EXPECT_EQ(messages.size(), 2u);
    wxMilliSleep(200);
    EXPECT_FALSE(fs::exists(folder + "/ran"));
    EXPECT_EQ(recorded_lines(record), both_opened);

    // a model whose extension is in capitals opens in the window, and the pane follows it
    fs::create_directories(folder + "/other");
    fs::copy_file(model, folder + "/other/SECOND.MDL");
    ASSERT_TRUE(wait_until([] { return lists("other"); }));
    explorer()->ExpandPath(wxString::FromUTF8(folder + "/other"));
    activate(folder + "/other/SECOND.MDL");
    EXPECT_TRUE(wait_until([this] { return frame()->GetModelFileName() == wxString::FromUTF8(folder + "/other/SECOND.MDL"); }));
    EXPECT_EQ(explorer()->GetRootPath(), wxString::FromUTF8(folder + "/other"));
}

TEST_F(ProjectPane, DocumentationToolStartsOnTheModelFile)
{
    const std::string tool = folder + "/doc tool.sh";
    const std::string log = folder + "/tool.log";
    write_script(tool, "printf '%s\\n' \"$#\" \"$1\" > \"" + log + "\"\n");
    std::ofstream(folder + "/plain.txt") << "no program";
    set_documentation_tool_path(wxString());
    std::vector<wxString> asked;
    wxString pick = wxString::FromUTF8(folder + "/plain.txt");
    SetDocumentationToolAnswersForTest([&](const wxString &text) {
        asked.push_back(text);
        if (text.Contains(wxS("?"))) return wxString(wxS("yes"));
        return pick;
    });
    const wxString cwd = wxGetCwd();

    // not located: asked to locate it; a file that cannot run is refused
    wxCommandEvent run(wxEVT_MENU, id_run_doc_tool);
    frame()->ProcessWindowEvent(run);
    EXPECT_TRUE(documentation_tool_path().empty());
    // a program is kept, and starts only at the next command
    pick = wxString::FromUTF8(tool);
    frame()->ProcessWindowEvent(run);
    EXPECT_EQ(documentation_tool_path(), wxString::FromUTF8(tool));
    EXPECT_FALSE(fs::exists(log));
    frame()->ProcessWindowEvent(run);
    EXPECT_TRUE(wait_until([&] { return read_file(log) == "1\n" + model + "\n"; })) << read_file(log);
    EXPECT_EQ(wxGetCwd(), cwd);

    // a tool gone since: asked again
    fs::remove(tool);
    asked.clear();
    pick.clear();
    frame()->ProcessWindowEvent(run);
    ASSERT_FALSE(asked.empty());
    EXPECT_TRUE(asked.front().Contains(wxS("?")));
    set_documentation_tool_path(wxString());
}

}  // namespace
