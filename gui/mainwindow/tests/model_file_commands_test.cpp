// Model > Export as XMILE and Model > Compare Models in the running program (under a
// private X server): the exported file is one pelgor-cli checks and runs to the same values
// while the window stays with its own file (a binary one too, saved binary again); the
// comparison lists the names and equations that differ in a text window, and a model
// compared with its own copy says so.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/arrstr.h>

#include <gtest/gtest.h>

#include "engine/files/model_file_open.h"
#include "engine/runtime/session_record.h"
#include "engine/runtime/tests/test_support.h"
#include "gui/test_support/program_test_support.h"
#include "gui/app/wxPelgorApp.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/output/wxPelgorTextWindow.h"

namespace {

using namespace program_test;
namespace fs = std::filesystem;

const std::string fixture = std::string(PELGOR_TESTDATA_DIR) + "/models/gui_two_stocks.mdl";

// Runs command while a timer answers its file dialog with answer (tried until it takes).
void command_with_file_dialog(int id, const std::function<bool()> &answer)
{
    after_timer chooser([&]() { answer(); });
    chooser.Start(200);
    wxCommandEvent event(wxEVT_MENU, id);
    frame()->ProcessWindowEvent(event);
    chooser.Stop();
    run_pending_events();
}

std::string cli(const std::string &args, const std::string &folder)
{
    std::string log = folder + "/cli.txt";
    int status = std::system(("cd '" + folder + "' && '" PELGOR_CLI "' " + args + " > cli.txt 2>&1").c_str());
    return std::to_string(status) + ": " + test_support::read_file(log);
}

// The listing's lines as marker and text: the window shows the tab after the marker as
// blanks.
std::vector<std::string> listing_lines(const wxString &text)
{
    std::vector<std::string> lines;
    for (const wxString &line : wxSplit(text, '\n', 0)) {
        std::string l(line.utf8_str());
        if (l.empty() || (l[0] != '<' && l[0] != '>')) continue;
        size_t from = l.find_first_not_of(" \t", 1);
        lines.push_back(l.substr(0, 1) + " " + (from == std::string::npos ? "" : l.substr(from)));
    }
    return lines;
}

wxPelgorTextWindow *text_window_titled(const wxString &part)
{
    for (wxPelgorOutputWindow *w : wxGetApp().GetOutputWindowsList())
        if (auto *text = dynamic_cast<wxPelgorTextWindow *>(w))
            if (text->GetTitle().Contains(part)) return text;
    return nullptr;
}

TEST(ModelFileCommands, ExportXmileWritesAFileTheCliReadsAndTheWindowKeepsItsOwnFile)
{
    test_support::temp_folder folder{"export_xmile"};
    std::string model = (folder.path() / "tanks.mdl").string();
    ASSERT_TRUE(open_model_copy(fixture, model));
    std::string chosen_name = "exported.xmile";
    command_with_file_dialog(id_export_xmile,
                             [&]() { return choose_in_file_dialog(folder.path().string(), chosen_name); });
    fs::path exported = folder.path() / chosen_name;
    ASSERT_TRUE(fs::exists(exported));
    EXPECT_NE(test_support::read_file(exported.string()).find("<xmile"), std::string::npos);
    EXPECT_EQ(frame()->GetModelFileName(), wxString::FromUTF8(model)) << "the window stays with its own file";
    EXPECT_TRUE(frame()->GetStatusBar()->GetStatusText(0).Contains(wxS("exported.xmile")));

    std::string checked = cli("check exported.xmile", folder.path().string());
    EXPECT_EQ(checked.rfind("0: ", 0), 0u) << checked;
    // the same values as the XMILE file pelgor-cli writes of the model
    EXPECT_EQ(cli("save tanks.mdl reference.xmile", folder.path().string()).rfind("0: ", 0), 0u);
    EXPECT_EQ(cli("run reference.xmile --run a --table a.tab", folder.path().string()).rfind("0: ", 0), 0u);
    EXPECT_EQ(cli("run exported.xmile --run b --table b.tab", folder.path().string()).rfind("0: ", 0), 0u);
    std::string a = test_support::read_file((folder.path() / "a.tab").string());
    std::string b = test_support::read_file((folder.path() / "b.tab").string());
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    close_shown_model();
}

// A binary model exported as XMILE stays a binary model: the window keeps its ".ymfx" file
// and the next Save writes that file in the binary form again.
TEST(ModelFileCommands, ExportXmileFromABinaryModelLeavesItBinary)
{
    test_support::temp_folder folder{"export_xmile_binary"};
    fs::copy_file(fixture, folder.path() / "tanks.mdl");
    ASSERT_EQ(cli("save tanks.mdl tanks.ymfx", folder.path().string()).rfind("0: ", 0), 0u);
    std::string model = (folder.path() / "tanks.ymfx").string();
    const std::string binary = test_support::read_file(model);
    ASSERT_EQ(binary.find("{UTF-8}"), std::string::npos) << "a binary fixture";
    close_shown_model();
    // the folder of the test before is gone, and the engine still remembers it
    wxSetWorkingDirectory(wxString::FromUTF8(folder.path().string()));
    set_model_directory(folder.path().string().c_str(), 0, session_preferences());
    ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(model)));
    message_report_take();
    run_pending_events();

    command_with_file_dialog(id_export_xmile,
                             [&]() { return choose_in_file_dialog(folder.path().string(), "tanks.xmile"); });
    fs::path exported = folder.path() / "tanks.xmile";
    ASSERT_TRUE(fs::exists(exported));
    EXPECT_NE(test_support::read_file(exported.string()).find("<xmile"), std::string::npos);
    EXPECT_EQ(frame()->GetModelFileName(), wxString::FromUTF8(model));

    fs::remove(model);
    ASSERT_TRUE(frame()->SaveModel(false));
    ASSERT_TRUE(fs::exists(model));
    const std::string saved = test_support::read_file(model);
    EXPECT_EQ(saved.substr(0, 16), binary.substr(0, 16)) << "the binary form's header";
    EXPECT_EQ(saved.find("<xmile"), std::string::npos);
    EXPECT_EQ(saved.find("{UTF-8}"), std::string::npos);
    EXPECT_EQ(cli("check tanks.ymfx", folder.path().string()).rfind("0: ", 0), 0u);
    close_shown_model();
}

TEST(ModelFileCommands, CompareListsTheDifferencesOfTwoModels)
{
    test_support::temp_folder folder{"compare_models"};
    std::string model = (folder.path() / "tanks.mdl").string();
    ASSERT_TRUE(open_model_copy(fixture, model));
    // the other model: one constant changed and one variable more
    std::string text = test_support::read_file(fixture);
    size_t at = text.find("transfer fraction = 0.1");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 23, "transfer fraction = 0.2");
    text.insert(text.find("INITIAL TIME"), "spare capacity = 7\n\t~\tlitres\n\t~\t\t|\n\n");
    std::string other = (folder.path() / "other.mdl").string();
    std::ofstream(other) << text;

    command_with_file_dialog(id_compare_models, [&]() { return open_in_file_dialog(other); });
    wxPelgorTextWindow *listing = text_window_titled(wxS("other.mdl"));
    ASSERT_TRUE(listing);
    // equal equations are not listed
    std::vector<std::string> expected = {"< spare capacity", "< transfer fraction = 0.2", "> transfer fraction = 0.1"};
    EXPECT_EQ(listing_lines(listing->GetText()), expected) << listing->GetText();
    listing->Raise();
    for (int i = 0; i < 25; i++) {
        wxTheApp->Yield(true);  // painted before the picture is taken
        wxMilliSleep(20);
    }
    const std::string shot = std::string(PELGOR_SHOT_DIR) + "/startscr-compare.png";
    std::system(("import -window root '" + shot + "' 2>/dev/null").c_str());
    listing->Destroy();
    run_pending_events();

    // a model compared with an unchanged copy: a box says they are the same, no listing
    std::string same = (folder.path() / "same.mdl").string();
    fs::copy_file(fixture, same);
    int boxes = 0;
    command_with_file_dialog(id_compare_models, [&]() {
        boxes += for_each_native_window("gtk_message_dialog_get_type", [](void *box) {
            respond_native_dialog(box, response_ok);
            return true;
        });
        return open_in_file_dialog(same);
    });
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(text_window_titled(wxS("same.mdl")), nullptr);
    close_shown_model();
}

}  // namespace
