// The model settings dialog in real windows: which pages it makes and shows first, Cancel
// leaving the model alone, OK writing the time bounds and telling a change from none, and
// the password page's fields.
#include "settings_dialog_harness.h"

#include "engine/files/model_password.h"
#include "engine/session/session.h"
#include "gui/app_support/model_settings_messages.h"
#include "gui/settings/wxPelgorModelSettingsDialog_FileFormat.h"
#include "gui/settings/wxPelgorModelSettingsDialog_Password.h"
#include "gui/settings/wxPelgorModelSettingsDialog_TimeBounds.h"

namespace {

using namespace settings_test;

TEST_F(SettingsDialog, PagesAndTheFirstOneShown)
{
    const struct {
        int row;
        int existing;
        int code;
        int pages;
        int shown;  // page code of the selected page
    } rows[] = {{1, 1, 0, 13, ms_page_time_bounds},      {2, 1, ms_page_units, 13, ms_page_units},
                {3, 0, ms_page_units, 7, ms_page_time_bounds}, {4, 1, 12, 13, ms_page_time_bounds},
                {5, 1, ms_page_date_display, 13, ms_page_date_display},
                {6, 0, ms_page_active_initial, 7, ms_page_active_initial},
                {7, 1, ms_page_password, 13, ms_page_password}, {8, 1, -3, 13, ms_page_time_bounds},
                {9, 1, ms_page_file_format, 13, ms_page_file_format}, {10, 0, ms_page_file_format, 7, ms_page_time_bounds},
                {11, 1, ms_page_aliases, 13, ms_page_aliases}, {12, 0, ms_page_aliases, 7, ms_page_time_bounds}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        int result = Run(r.existing, r.code, [&](wxPelgorModelSettingsDialog *dialog) {
            EXPECT_EQ(static_cast<int>(dialog->GetBook()->GetPageCount()), r.pages);
            EXPECT_EQ(dialog->GetBook()->GetCurrentPage(), dialog->GetPage(r.shown));
            EXPECT_EQ(dialog->GetPage(ms_page_password) != nullptr, r.existing == 1);
            // a close request leaves the dialog open
            EXPECT_FALSE(dialog->Close());
            press(dialog, wxID_CANCEL);
        });
        EXPECT_EQ(result, wxID_CANCEL);
    }
}

TEST_F(SettingsDialog, SketchFormatOnlyForModelTextFiles)
{
    for (const char *file : {"model.mdl", "model.ymfx"}) {
        SCOPED_TRACE(file);
        context.file_name = wxS("/tmp/pelgor_settings_dialog/") + wxString::FromUTF8(file);
        const bool text = wxString::FromUTF8(file).EndsWith(wxS(".mdl"));
        Run(1, ms_page_file_format, [&](wxPelgorModelSettingsDialog *dialog) {
            auto *page = dynamic_cast<wxPelgorModelSettingsDialog_FileFormat *>(dialog->GetPage(ms_page_file_format));
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->GetSketchFormatChoice()->IsEnabled(), text);
            EXPECT_EQ(page->GetVersionControlButton()->IsEnabled(), text);
            if (text) page->GetSketchFormatChoice()->SetSelection(1);
            press(dialog, wxID_OK);
        });
        EXPECT_EQ(model_sketch_version(model), 301);
    }
}

TEST_F(SettingsDialog, CancelChangesNothingAndOkWritesTheTimeBounds)
{
    auto edit = [](wxPelgorModelSettingsDialog *dialog, wxWindowID button) {
        auto *page = dynamic_cast<wxPelgorModelSettingsDialog_TimeBounds *>(dialog->GetPage(ms_page_time_bounds));
        ASSERT_NE(page, nullptr);
        type(page->GetValueControl(bound_final), "50");
        page->GetUnitBox()->SetValue(wxS("Year"));
        if (button == wxID_OK) save_screenshot(dialog, "model_settings_time_bounds.png");
        press(dialog, button);
    };
    bool changed = true;
    EXPECT_EQ(Run(1, 0, [&](wxPelgorModelSettingsDialog *d) { edit(d, wxID_CANCEL); }, &changed), wxID_CANCEL);
    EXPECT_FALSE(changed);
    EXPECT_EQ(Bound(bound_final).value, 100.0f);
    EXPECT_EQ(Bound(bound_final).unit, "Month");

    EXPECT_EQ(Run(1, 0, [&](wxPelgorModelSettingsDialog *d) { edit(d, wxID_OK); }, &changed), wxID_OK);
    EXPECT_TRUE(changed);
    EXPECT_EQ(Bound(bound_final).value, 50.0f);
    for (int i = 0; i < n_time_bounds; i++) EXPECT_EQ(Bound(i).unit, "Year") << i;
    // the re-check ran and stamped the model
    EXPECT_EQ(model_head(model)->check_passed, 1);

    // OK with nothing changed: no change to record
    EXPECT_EQ(Run(1, 0, [&](wxPelgorModelSettingsDialog *d) { press(d, wxID_OK); }, &changed), wxID_OK);
    EXPECT_FALSE(changed);
    EXPECT_TRUE(hook.messages.empty());
}

// OK with a FINAL TIME typed below INITIAL TIME keeps the dialog open on the time bounds,
// names both and writes nothing; FINAL TIME equal to INITIAL TIME is taken.
TEST_F(SettingsDialog, FinalTimeBeforeInitialTimeIsRefusedAtOk)
{
    auto page_of = [](wxPelgorModelSettingsDialog *dialog) {
        return dynamic_cast<wxPelgorModelSettingsDialog_TimeBounds *>(dialog->GetPage(ms_page_time_bounds));
    };
    bool stayed = false;
    EXPECT_EQ(Run(1, ms_page_units,
                  [&](wxPelgorModelSettingsDialog *dialog) {
                      auto *page = page_of(dialog);
                      ASSERT_NE(page, nullptr);
                      type(page->GetValueControl(bound_final), "-5");
                      press(dialog, wxID_OK);
                      stayed = dialog->IsModal() && dialog->GetBook()->GetCurrentPage() == page;
                      if (!stayed) return;
                      save_screenshot(dialog, "model_settings_final_before_initial.png");
                      press(dialog, wxID_CANCEL);
                  }),
              wxID_CANCEL);
    EXPECT_TRUE(stayed) << "the dialog stays open on the time bounds";
    ASSERT_EQ(hook.messages.size(), 1u);
    EXPECT_EQ(hook.messages[0], wxString::Format(GetMessageText(key_ms_final_before_initial), wxS("-5"), wxS("0")));
    EXPECT_EQ(Bound(bound_final).value, 100.0f);

    hook.messages.clear();
    EXPECT_EQ(Run(1, 0,
                  [&](wxPelgorModelSettingsDialog *dialog) {
                      type(page_of(dialog)->GetValueControl(bound_final), "0");
                      press(dialog, wxID_OK);
                  }),
              wxID_OK);
    EXPECT_TRUE(hook.messages.empty());
    EXPECT_EQ(Bound(bound_final).value, 0.0f);
}

TEST_F(SettingsDialog, PasswordFieldsAndTheirMismatch)
{
    auto page_of = [](wxPelgorModelSettingsDialog *dialog) {
        return dynamic_cast<wxPelgorModelSettingsDialog_Password *>(dialog->GetPage(ms_page_password));
    };
    // equal texts set the password; the fields are empty afterwards
    Run(1, ms_page_password, [&](wxPelgorModelSettingsDialog *dialog) {
        wxPelgorModelSettingsDialog_Password *page = page_of(dialog);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->GetPasswordField()->IsEnabled());
        type(page->GetPasswordField(), "river");
        type(page->GetConfirmField(), "river");
        EXPECT_EQ(page->GetStatus()->GetLabel(), GetMessageText(4381));
        press(dialog, wxID_OK);
        EXPECT_TRUE(page->GetPasswordField()->IsEmpty());
        EXPECT_TRUE(page->GetConfirmField()->IsEmpty());
    });
    ASSERT_TRUE(model_has_password(model));
    const uint32_t hash = (*model_head(model)->run_file_block)->magic;

    // a stored password shows the mask in disabled fields; OK keeps it
    Run(1, ms_page_password, [&](wxPelgorModelSettingsDialog *dialog) {
        wxPelgorModelSettingsDialog_Password *page = page_of(dialog);
        EXPECT_FALSE(page->GetPasswordField()->IsEnabled());
        EXPECT_EQ(page->GetStatus()->GetLabel(), GetMessageText(4379));
        press(dialog, wxID_OK);
    });
    EXPECT_EQ((*model_head(model)->run_file_block)->magic, hash);

    // deleted, then two different texts: the old password stays, and the user is told
    bool changed = true;
    Run(1, ms_page_password, [&](wxPelgorModelSettingsDialog *dialog) {
        wxPelgorModelSettingsDialog_Password *page = page_of(dialog);
        press(page, page->GetDeleteButton()->GetId());
        EXPECT_TRUE(page->GetPasswordField()->IsEnabled());
        type(page->GetPasswordField(), "lake");
        type(page->GetConfirmField(), "lakes");
        save_screenshot(dialog, "model_settings_password.png");
        EXPECT_EQ(page->GetStatus()->GetLabel(), GetMessageText(4380));
        press(dialog, wxID_OK);
    }, &changed);
    EXPECT_FALSE(changed);
    ASSERT_TRUE(model_has_password(model));
    EXPECT_EQ((*model_head(model)->run_file_block)->magic, hash);
    ASSERT_EQ(hook.messages.size(), 1u);
    EXPECT_EQ(hook.messages[0], GetMessageText(4383));

    // deleted and both empty: no password
    Run(1, ms_page_password, [&](wxPelgorModelSettingsDialog *dialog) {
        wxPelgorModelSettingsDialog_Password *page = page_of(dialog);
        press(page, page->GetDeleteButton()->GetId());
        press(dialog, wxID_OK);
    }, &changed);
    EXPECT_TRUE(changed);
    EXPECT_FALSE(model_has_password(model));

    // a text model file keeps no password: the group is disabled
    context.file_name = wxS("/tmp/pelgor_settings_dialog/model.mdl");
    Run(1, ms_page_password, [&](wxPelgorModelSettingsDialog *dialog) {
        EXPECT_FALSE(page_of(dialog)->GetPasswordField()->IsThisEnabled() &&
                     page_of(dialog)->GetPasswordField()->IsEnabled());
        press(dialog, wxID_CANCEL);
    });
}

class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

}  // namespace

int main(int argc, char **argv)
{
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 2;
    wxInitAllImageHandlers();
    set_engine_defaults();
    if (!GV.worker_park_event) create_engine_sync_objects();
    if (LoadResourceStrings(0, nullptr) != 1) return 3;
    model_layer_start();
    load_time_unit_words();  // as the program's start loads them: the date page lists them
    session_engine_strings();
    set_quiet_messages(1);
    RebuildMessageMaps();
    auto *resources = new CResources(wxString::FromUTF8(PELGOR_ARCHIVE));
    resources->Open();
    SetResourcesObject(resources);
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    SetResourcesObject(nullptr);
    delete resources;
    free_time_unit_words();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
