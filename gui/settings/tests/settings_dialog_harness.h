// Shared by the model settings dialog's window tests: a modal hook that runs the dialog's
// loop with an answer inside it and answers the boxes and dialogs it opens, button presses,
// typing, and screenshots from the X server.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/utils.h>
#include <wx/image.h>
#include <wx/listbook.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "engine/files/new_model.h"
#include "engine/files/sketch_section.h"
#include "engine/model/model_layer.h"
#include "engine/model/units_records.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/run_flags.h"
#include "engine/session/session.h"
#include "gui/app_support/message_maps.h"
#include "gui/app_support/resource_archive.h"
#include "gui/settings/time_bounds_values.h"
#include "gui/settings/wxPelgorModelSettingsDialog.h"

namespace settings_test {

// Runs the settings dialog's modal loop and does answer inside it; message boxes are
// answered unseen (OK unless other says) and their texts kept.
class dialog_answers : public wxModalDialogHook {
public:
    std::function<void(wxPelgorModelSettingsDialog *)> answer;
    std::vector<wxString> messages;
    // The answer to every other dialog (message boxes included, after their text is kept);
    // empty: wxID_OK.
    std::function<int(wxDialog *)> other;
    int Enter(wxDialog *dialog) override
    {
        if (auto *settings = dynamic_cast<wxPelgorModelSettingsDialog *>(dialog)) {
            settings->CallAfter([this, settings] { answer(settings); });
            return wxID_NONE;
        }
        if (auto *box = dynamic_cast<wxMessageDialog *>(dialog)) messages.push_back(box->GetMessage());
        return other ? other(dialog) : wxID_OK;
    }
    void Exit(wxDialog *) override {}
};

inline void press(wxWindow *window, wxWindowID id)
{
    auto *button = dynamic_cast<wxButton *>(window->FindWindow(id));
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

inline void type(wxWindow *control, const char *text)
{
    if (auto *field = dynamic_cast<wxTextCtrl *>(control)) field->SetValue(wxString::FromUTF8(text));
    else if (auto *box = dynamic_cast<wxComboBox *>(control)) box->SetValue(wxString::FromUTF8(text));
    else FAIL() << "no field";
}

// The window as the screen shows it, for a look at the layout.
inline void save_screenshot(wxWindow *window, const char *name)
{
    window->Refresh();
    window->Update();
    for (int i = 0; i < 40; i++) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
    // the X server's own picture of the screen: what a user would see
    wxString path = wxString::FromUTF8(PELGOR_SHOT_DIR) + wxS("/") + wxString::FromUTF8(name);
    wxExecute(wxS("import -window root ") + path, wxEXEC_SYNC);
}

class SettingsDialog : public testing::Test {
protected:
    model_hnd model = nullptr;
    tag_model_settings_context context;
    dialog_answers hook;

    void SetUp() override
    {
        model = create_empty_model(nullptr, 0);
        ASSERT_NE(model, nullptr);
        context.model = model;
        context.file_name = wxS("/tmp/pelgor_settings_dialog/model.ymfx");
        hook.Register();
    }
    void TearDown() override
    {
        hook.Unregister();
        session_forget_model(model);
        free_model(model, 0);
    }
    tag_time_bound Bound(int i)
    {
        tag_time_bound bounds[n_time_bounds];
        read_time_bounds(model, bounds);
        return bounds[i];
    }
    // Shows the dialog modally, does answer in it; its result.
    int Run(int existing, int page_code, std::function<void(wxPelgorModelSettingsDialog *)> answer,
            bool *changed = nullptr)
    {
        hook.answer = std::move(answer);
        wxPelgorModelSettingsDialog dialog(context, existing, nullptr, wxS("Model Settings"), page_code);
        int result = dialog.ShowModal();
        if (changed) *changed = dialog.HasChanged();
        return result;
    }
};

}  // namespace settings_test
