// Model > Reform/Clean inside the running program (under a private X server): the dialog
// starts from the model's stored choices; OK rewrites the model as the engine does
// headless with the same choices and records one undo point; Cancel and the close box
// leave model, history and the engine's options alone.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/radiobut.h>

#include "engine/files/model_file_open.h"
#include "engine/runtime/session_record.h"
#include "engine/files/model_reform.h"
#include "engine/files/model_text_file.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/session/session.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"
#include "gui/app_support/message_report.h"
#include "gui/test_support/program_test_support.h"
#include "gui/equations/wxPelgorReformCleanDialog.h"

namespace {
using namespace program_test;

std::string read_text(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The radio button or button of the dialog with this message as its label.
template <typename T>
T *control(wxWindow *dialog, long key)
{
    return dynamic_cast<T *>(wxWindow::FindWindowByLabel(GetMessageText(key), dialog));
}

wxPelgorReformCleanDialog *shown_dialog()
{
    for (wxWindow *w : wxTopLevelWindows)
        if (auto *d = dynamic_cast<wxPelgorReformCleanDialog *>(w); d && d->IsShown()) return d;
    return nullptr;
}

void click(wxWindow *button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

// The equations section of the model's text: the sketch a window shows has its arrows laid
// out afresh, which a model read headless has not.
std::string equations_text(model_hnd model, const std::string &path)
{
    EXPECT_EQ(write_model_text(model, path.c_str(), 1, 0, 0), 1);
    std::string text = read_text(path);
    return text.substr(0, text.find("\\\\\\---///"));
}

class ReformClean : public testing::Test {
protected:
    // Opens a copy of the two-stock model, with the settings lines of the stored reform and
    // clean choices appended when given.
    void Open(const std::string &settings = "")
    {
        if (frame()->GetModel()) frame()->CloseModel(nullptr, false);
        path = folder.file("reform_model.mdl");
        std::ofstream(path, std::ios::binary)
            << read_text(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_two_stocks.mdl") << settings;
        ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(path.c_str())));
        message_report_take();
        run_pending_events();
    }
    // Runs Model > Reform/Clean with answer acting on the shown dialog.
    void RunCommand(const std::function<void(wxPelgorReformCleanDialog *)> &answer)
    {
        bool answered = false;
        wxTheApp->CallAfter([&] {
            wxPelgorReformCleanDialog *dialog = shown_dialog();
            ASSERT_NE(dialog, nullptr);
            answered = true;
            answer(dialog);
        });
        wxCommandEvent command(wxEVT_MENU, id_reform_clean);
        frame()->ProcessWindowEvent(command);
        run_pending_events();
        EXPECT_TRUE(answered) << "the command shows its dialog";
    }
    void TearDown() override
    {
        close_shown_model();
    }
    test_support::temp_folder folder{"reform_clean"};
    std::string path;
};
}  // namespace

TEST_F(ReformClean, DialogStartsFromTheStoredChoices)
{
    struct Case {
        const char *settings;
        long order, form;
    } cases[] = {
        {"", key_reform_by_group, key_reform_as_typed},
        {"///---\\\\\\\n:L<%^E!@\n77:1\n78:2\n", key_reform_by_name, key_reform_squeezed},
        {"///---\\\\\\\n:L<%^E!@\n77:0\n78:1\n", key_reform_by_group, key_reform_parsed},
    };
    for (const Case &c : cases) {
        Open(c.settings);
        wxPelgorReformCleanDialog dialog(frame(), frame()->GetModel(), {});
        for (long key : {key_reform_by_group, key_reform_by_name, key_reform_as_typed,
                         key_reform_parsed, key_reform_squeezed}) {
            auto *button = control<wxRadioButton>(&dialog, key);
            ASSERT_NE(button, nullptr) << GetMessageText(key);
            EXPECT_EQ(button->GetValue(), key == c.order || key == c.form) << c.settings << GetMessageText(key);
        }
    }
}

TEST_F(ReformClean, OkRewritesAsTheEngineDoesAndRecordsOneUndoPoint)
{
    Open("///---\\\\\\\n:L<%^E!@\n77:0\n78:0\n");
    model_hnd before = frame()->GetModel();
    int points = frame()->GetUndoPoints().Count();
    ASSERT_FALSE(frame()->IsModified());
    RunCommand([](wxPelgorReformCleanDialog *dialog) {
        control<wxRadioButton>(dialog, key_reform_by_name)->SetValue(true);
        control<wxRadioButton>(dialog, key_reform_parsed)->SetValue(true);
        dialog->Raise();
        for (int i = 0; i < 20; i++) {
            wxYield();
            wxMilliSleep(20);
        }
        std::string shot = "import -window root '" + std::string(PELGOR_SHOT_DIR) + "/reform_clean_dialog.png'";
        EXPECT_NE(std::system(shot.c_str()), -1);
        click(dialog->FindWindow(wxID_OK));
    });
    EXPECT_NE(frame()->GetModel(), before) << "the model was read back as a new one";
    EXPECT_TRUE(frame()->IsModified());
    ASSERT_EQ(frame()->GetUndoPoints().Count(), points + 1);
    EXPECT_EQ(frame()->GetUndoPoints().Current()->m_description, GetMessageText(key_reform_undo));
    EXPECT_EQ(reform_options.source_encoding, 1);
    EXPECT_EQ(reform_options.target_encoding, 1);
    std::string shown = equations_text(frame()->GetModel(), folder.file("shown.mdl"));

    // the same file rewritten headless with the same choices
    model_hnd current = session_model();
    model_hnd headless = load_model_text(path.c_str(), 0, nullptr, 0, nullptr, session_preferences());
    ASSERT_NE(headless, nullptr);
    reform_options = {1, 1, 1, 1};
    model_hnd rewritten = nullptr;
    ASSERT_EQ(write_model_from_window(session_preferences(), headless, reform_as_set, &rewritten), 1);
    session_use_model(current);
    EXPECT_EQ(shown, equations_text(rewritten, folder.file("headless.mdl")));
    free_model(rewritten, 0);
    EXPECT_NE(shown.find("transfer fraction"), std::string::npos) << shown;

    // the choices are not stored in the model: the dialog again shows the stored ones
    wxPelgorReformCleanDialog again(frame(), frame()->GetModel(), {});
    EXPECT_TRUE(control<wxRadioButton>(&again, key_reform_by_group)->GetValue());
    EXPECT_TRUE(control<wxRadioButton>(&again, key_reform_as_typed)->GetValue());
}

TEST_F(ReformClean, CancelAndTheCloseBoxChangeNothing)
{
    const std::function<void(wxPelgorReformCleanDialog *)> answers[] = {
        [](wxPelgorReformCleanDialog *dialog) { click(dialog->FindWindow(wxID_CANCEL)); },
        [](wxPelgorReformCleanDialog *dialog) { dialog->Close(); },
    };
    for (const auto &answer : answers) {
        Open();
        model_hnd before = frame()->GetModel();
        int points = frame()->GetUndoPoints().Count();
        reform_options = {0, 0, 7, 9};
        RunCommand([&](wxPelgorReformCleanDialog *dialog) {
            control<wxRadioButton>(dialog, key_reform_by_name)->SetValue(true);
            answer(dialog);
        });
        EXPECT_EQ(frame()->GetModel(), before);
        EXPECT_FALSE(frame()->IsModified());
        EXPECT_EQ(frame()->GetUndoPoints().Count(), points);
        EXPECT_EQ(reform_options.order, 0);
        EXPECT_EQ(reform_options.source_encoding, 7);
        EXPECT_EQ(reform_options.target_encoding, 9);
    }
}
