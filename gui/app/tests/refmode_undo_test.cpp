// Reference modes in the running program (under a private X server): one imported on the
// Model Settings page and kept with OK goes with Edit > Undo and comes back, its points
// too, with Edit > Redo.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/modalhook.h>
#include <wx/textdlg.h>

#include "engine/files/settings_record.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/tests/test_support.h"
#include "gui/test_support/program_test_support.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/settings/wxPelgorModelSettingsDialog.h"
#include "gui/settings/wxPelgorModelSettingsDialog_RefModes.h"

namespace {

using namespace program_test;

// In the settings dialog: imports on the reference modes page, keeps the name offered, OK.
class import_and_ok : public wxModalDialogHook {
public:
    int Enter(wxDialog *dialog) override
    {
        if (dynamic_cast<wxTextEntryDialog *>(dialog)) return wxID_OK;
        auto *settings = dynamic_cast<wxPelgorModelSettingsDialog *>(dialog);
        if (!settings) return wxID_NO;
        settings->CallAfter([settings] {
            auto *page = dynamic_cast<wxPelgorModelSettingsDialog_RefModes *>(settings->GetPage(ms_page_refmodes));
            if (page) click(page->GetImportButton());
            click(dynamic_cast<wxButton *>(settings->FindWindow(wxID_OK)));
        });
        return wxID_NONE;
    }
    void Exit(wxDialog *) override {}

private:
    static void click(wxWindow *button)
    {
        if (!button) return;
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    }
};

void command(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    frame()->ProcessWindowEvent(event);
    run_pending_events();
}

// The reference modes of the shown model as "name:points of the first entry".
std::string reference_modes()
{
    tag_model_settings *s = settings_of(frame()->GetModel());
    std::string out;
    for (int32_t i = 0; i < refmode_set_count(s); i++) {
        tag_refmode_set *set = refmode_set(s, i);
        out += hblk_text(set->store, set->name);
        out += ":" + std::to_string(set->n_used > 0 ? refmode_slot(set, 0)->n_points : 0) + " ";
    }
    return out;
}

TEST(ReferenceModeUndo, ImportIsUndoneAndRedone)
{
    ASSERT_NE(frame(), nullptr);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("refmode_undo_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(open_model_copy(PELGOR_TESTDATA_DIR "/models/gui_inventory.mdl", (folder / "inventory.mdl").string()));
    const std::string data = (folder / "Observed.dat").string();
    test_support::write_file(data, "Inventory\n0 100\n10 150\n20 120\n");
    choose_reference_mode_file = [&data](wxWindow *, long, const wxString &, const wxString &) {
        return wxString::FromUTF8(data.c_str());
    };
    ASSERT_EQ(reference_modes(), "");

    import_and_ok hook;
    hook.Register();
    command(id_model_settings);
    hook.Unregister();
    EXPECT_EQ(reference_modes(), "Observed:3 ");

    command(id_undo);
    EXPECT_EQ(reference_modes(), "");
    command(id_redo);
    EXPECT_EQ(reference_modes(), "Observed:3 ");

    close_shown_model();
    std::filesystem::remove_all(folder);
}

}  // namespace
