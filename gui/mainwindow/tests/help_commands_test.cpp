// The Help menu in the running program (under a private X server): About's texts, the help
// pages enabled only with a documentation address, and a problem report saved as a file
// whose path the program names.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/filefn.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/version.h>

#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/settings_file.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/runtime/version_text.h"
#include "gui/app_support/documentation_address.h"
#include "gui/test_support/program_test_support.h"
#include "gui/mainwindow/command_ids.h"
#include "gui/mainwindow/wxPelgorProblemReportDialog.h"
#include "gui/settings/settings_folder.h"

namespace {

using namespace program_test;

// Records what each modal dialog shows and answers it: the About box with its texts, the
// report dialog filled in, message boxes with their text.
class dialog_record : public wxModalDialogHook {
public:
    std::vector<wxString> texts, messages;
    bool include_settings_at_first = true;
    dialog_record() { Register(); }
    ~dialog_record() override { Unregister(); }
    int Enter(wxDialog *dialog) override
    {
        if (auto *box = dynamic_cast<wxMessageDialog *>(dialog)) {
            messages.push_back(box->GetMessage());
            return wxID_OK;
        }
        if (auto *report = dynamic_cast<wxPelgorProblemReportDialog *>(dialog)) {
            include_settings_at_first = report->GetIncludeSettings();
            report->GetDescriptionControl()->SetValue(wxS("The graph froze"));
            report->GetEmailControl()->SetValue(wxS("me@example.org"));
            return wxID_OK;
        }
        texts.push_back(dialog->GetTitle());
        for (wxWindow *child : dialog->GetChildren())
            if (auto *text = dynamic_cast<wxStaticText *>(child)) texts.push_back(text->GetLabel());
        return wxID_OK;
    }
    void Exit(wxDialog *) override {}
};

void command(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    frame()->ProcessWindowEvent(event);
    run_pending_events();
}

TEST(HelpCommands, AboutShowsTheVersionAndTheToolkitItRunsOn)
{
    dialog_record record;
    command(id_about);
    wxVersionInfo wx = wxGetLibraryVersionInfo();
    wxString toolkit = wxString::Format(wxS("(wx%d.%d.%d.0)"), wx.GetMajor(), wx.GetMinor(), wx.GetMicro());
    ASSERT_GE(record.texts.size(), 7u);
    EXPECT_EQ(record.texts[0], wxS("About Pelgor"));
    EXPECT_EQ(record.texts[3], wxString::FromUTF8(version_string()));
    EXPECT_TRUE(record.texts[6].EndsWith(toolkit)) << record.texts[6];
}

// The program lets the settings table go after its start: the address is read from the
// file as it is on disk whenever a page is asked for. Without one the pages are those the
// program ships in its data folder (the build's here), a page it does not ship being
// their index.
TEST(HelpCommands, HelpPagesFollowTheDocumentationAddressInTheSettingsFileElseTheShippedPages)
{
    wxMenuBar *bar = frame()->GetMenuBar();
    ASSERT_FALSE(ini_table_loaded());
    char path[1025];
    engine_ini_path(path, 0);
    const std::string kept = test_support::read_file(path);
    char data[1025];
    const wxString shipped = wxS("file://") + wxString::FromUTF8(shared_data_dir(data, sizeof data));
    const wxString index = shipped + wxS("Help/HTML/index.html");
    struct row {
        int n;
        const char *page;
        wxString without_address, with_address;
    };
    const row rows[] = {
        {0, "index.html", index, wxS("file:///nowhere/docs/index.html")},
        {1, "", index, wxS("file:///nowhere/docs/")},
        // 2, 3: a shipped page; its query is no part of the file
        {2, "documentation/fn_sin.html", shipped + wxS("Help/HTML/documentation/fn_sin.html"),
         wxS("file:///nowhere/docs/documentation/fn_sin.html")},
        {3, "23865.html?zoom_highlightsub=transform", shipped + wxS("Help/HTML/23865.html"),
         wxS("file:///nowhere/docs/23865.html?zoom_highlightsub=transform")},
        // 5: a page not shipped opens the index
        {5, "documentation/no_such_page.html?q=x", index, wxS("file:///nowhere/docs/documentation/no_such_page.html?q=x")},
        // 4: no way out of the help folder
        {4, "../../readme.html", index, wxS("file:///nowhere/docs/../../readme.html")},
    };
    frame()->UpdateMenus();
    for (int id : {int(id_help_index), int(id_help_read_me), int(id_help_web_page)})
        EXPECT_TRUE(bar->IsEnabled(id)) << id;
    EXPECT_TRUE(wxFileExists(wxString::FromUTF8(data) + wxS("Help/HTML/index.html")));
    EXPECT_TRUE(wxFileExists(wxString::FromUTF8(data) + wxS("Help/readme.html")));
    for (const row &r : rows) EXPECT_EQ(documentation_page_url(r.page), r.without_address) << "row " << r.n;
    test_support::write_file(path, kept + "DocumentationAddress=file:///nowhere/docs\n");
    frame()->UpdateMenus();
    for (int id : {int(id_help_index), int(id_help_read_me), int(id_help_web_page)})
        EXPECT_TRUE(bar->IsEnabled(id)) << id;
    for (const row &r : rows) EXPECT_EQ(documentation_page_url(r.page), r.with_address) << "row " << r.n;
    test_support::write_file(path, kept);
    EXPECT_EQ(documentation_page_url("index.html"), index);
}

TEST(HelpCommands, AProblemReportIsSavedInTheSettingsFolderAndNamed)
{
    namespace fs = std::filesystem;
    fs::path folder(std::string(GetSettingsFolder().utf8_str()));
    auto reports = [&]() {
        std::vector<fs::path> found;
        for (const auto &entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().rfind("problem-report-", 0) == 0) found.push_back(entry.path());
        return found;
    };
    for (const fs::path &old : reports()) fs::remove(old);
    dialog_record record;
    command(id_report_problem);
    EXPECT_FALSE(record.include_settings_at_first) << "the settings file is left out unless asked for";
    std::vector<fs::path> written = reports();
    ASSERT_EQ(written.size(), 1u);
    std::string text = test_support::read_file(written[0]);
    EXPECT_NE(text.find("The graph froze"), std::string::npos);
    EXPECT_NE(text.find("me@example.org"), std::string::npos);
    ASSERT_EQ(record.messages.size(), 1u);
    EXPECT_TRUE(record.messages[0].Contains(wxString::FromUTF8(written[0].string()))) << record.messages[0];
    fs::remove(written[0]);
}

}  // namespace
