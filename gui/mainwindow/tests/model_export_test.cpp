// Model > Export as XMILE and Model > Compare Models in the running program: the file chosen
// in the desktop's file chooser is written or read, and the model stays attached to its
// own file.
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/timer.h>

#include "engine/runtime/tests/test_support.h"
#include "gui/app/tests/program_test_support.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/output/wxPelgorTextWindow.h"

namespace {

using namespace program_test;

class ModelExport : public ::testing::Test {
protected:
    test_support::temp_folder folder{"export"};
    std::string model_path;

    void SetUp() override
    {
        model_path = folder.file("model.mdl");
        test_support::write_file(model_path, test_support::read_file(std::string(PELGOR_TESTDATA_DIR) +
                                                                     "/models/gui_two_stocks.mdl"));
        ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(model_path)));
        ASSERT_TRUE(frame()->SaveModel(false));
        run_pending_events();
    }
    void TearDown() override
    {
        if (frame()->GetModel()) frame()->CloseModel(nullptr, false);
        frame()->OpenModelFile(wxString());
        run_pending_events();
    }

    // Runs command id while a timer answers its file chooser with name in the folder, or
    // cancels it when name is empty; whether the chooser was answered. A chooser still up
    // (one that let an answer go while it loaded the folder) is answered again, and after
    // 10 s cancelled.
    bool RunWithChooser(int id, const std::string &name, bool open)
    {
        const std::string where = folder.path().string();
        bool answered = false;
        int ticks = 0;
        struct answering : wxTimer {
            std::function<void()> action;
            void Notify() override { action(); }
        } answer;
        answer.action = [&]() {
            if (++ticks > 100) answer_native_dialogs(response_cancel);
            else if (name.empty()) answered = answer_native_dialogs(response_cancel) > 0 || answered;
            else if (open) answered = choose_existing_file(where + "/" + name) || answered;
            else answered = choose_in_file_dialog(where, name) || answered;
        };
        answer.Start(100);
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame());
        frame()->ProcessWindowEvent(event);
        answer.Stop();
        run_pending_events();
        return answered;
    }

    // An open chooser takes a file by its whole path.
    static bool choose_existing_file(const std::string &path)
    {
        auto set_file = gtk_entry<int (*)(void *, const char *)>("gtk_file_chooser_set_filename");
        if (!set_file) return false;
        return for_each_native_window("gtk_file_chooser_dialog_get_type", [&](void *dialog) {
            set_file(dialog, path.c_str());
            respond_native_dialog(dialog, response_accept);
            return false;
        }) > 0;
    }
};

TEST_F(ModelExport, XmileIsWrittenAndTheModelKeepsItsFile)
{
    const std::string before = test_support::read_file(model_path);
    ASSERT_TRUE(RunWithChooser(id_export_xmile, "exported.xmile", false));
    const std::string xmile = test_support::read_file(folder.file("exported.xmile"));
    EXPECT_EQ(xmile.rfind("<?xml", 0), 0u);
    EXPECT_NE(xmile.find("<xmile"), std::string::npos);
    EXPECT_NE(xmile.find("Water"), std::string::npos);
    EXPECT_EQ(frame()->GetModelFileName(), wxString::FromUTF8(model_path));
    EXPECT_EQ(test_support::read_file(model_path), before);

    // cancelled: nothing written
    ASSERT_TRUE(RunWithChooser(id_export_xmile, "", false));
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(folder.file("model.xmile"))));
}

TEST_F(ModelExport, CompareListsTheChangedEquationInATextWindow)
{
    std::string other = test_support::read_file(model_path);
    const size_t at = other.find("transfer fraction = ");
    ASSERT_NE(at, std::string::npos);
    other.insert(at + 20, "2 * ");
    test_support::write_file(folder.file("other.mdl"), other);
    ASSERT_TRUE(RunWithChooser(id_compare_models, "other.mdl", true));
    wxPelgorTextWindow *listing = nullptr;
    for (wxWindow *window : wxTopLevelWindows)
        if (auto *text = dynamic_cast<wxPelgorTextWindow *>(window))
            if (text->GetTitle().Contains(wxS("other.mdl"))) listing = text;
    ASSERT_NE(listing, nullptr);
    EXPECT_TRUE(listing->GetText().Contains(wxS("transfer fraction")));
    listing->Close(true);
    run_pending_events();
    EXPECT_EQ(frame()->GetModelFileName(), wxString::FromUTF8(model_path));
}

}  // namespace
