// Select Language over language files in a private data folder: which files are listed,
// which one OK picks, and what it stores.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <wx/dir.h>
#include <wx/listbox.h>

#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/settings_file.h"
#include "engine/runtime/tests/test_support.h"
#include "gui/settings/tests/preferences_test_support.h"
#include "gui/settings/wxPelgorLanguageSelectionDialog.h"

namespace {

namespace fs = std::filesystem;

// The program's language file under another language name; translation marks it as an
// accepted translation.
std::string language_file_named(const char *language, bool translation)
{
    // Starting from the real file keeps everything but the name and the tag as the program expects
    // it.
    std::string bytes = test_support::read_file(PELGOR_LANGUAGE_FILE);
    auto *header = reinterpret_cast<tag_language_file_header *>(bytes.data());
    // Clearing the field and copying one byte less than its size leaves the name ended by a zero,
    // even when it is cut.
    std::memset(header->language_name, 0, sizeof header->language_name);
    std::strncpy(header->language_name, language, sizeof header->language_name - 1);
    header->translation_tag = translation ? language_file_magic : 0;
    return bytes;
}

// Gives "-" when the key is absent, so a test can tell that from a key stored with an empty value.
std::string lang_file_setting()
{
    read_ini_file(nullptr, nullptr, -1);
    // The value is copied out of the shared line buffer before the next settings call can reuse
    // it.
    std::string value = get_profile_string("LangFile", "") ? text_path.line_buffer : "-";
    write_ini_file(0);
    return value;
}

// A data folder of its own for one test, the program's language restored afterwards.
class LanguageSelection : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::make_unique<test_support::temp_folder>("languages");
        // Set before engine_ini_path is called below, so that the path is worked out with the
        // test's own folder in force.
        setenv("PELGOR_DATA_DIR", folder_->path().c_str(), 1);
        char buffer[1100];
        // The settings start out empty, which is why a test that stores nothing finds no LangFile.
        test_support::write_file(engine_ini_path(buffer, 0), "");
    }
    void TearDown() override
    {
        unsetenv("PELGOR_DATA_DIR");
        // The loaded strings belong to the whole process, so a language left behind would reach
        // later tests.
        LoadResourceStrings(0, PELGOR_LANGUAGE_FILE);
        folder_.reset();
    }
    void add(const char *file, const std::string &bytes) { test_support::write_file(folder_->path() / file, bytes); }

    std::unique_ptr<test_support::temp_folder> folder_;
};

TEST_F(LanguageSelection, ListsUsableFilesAndStoresTheChosenOne)
{
    add("en09040000.yrf", language_file_named("English", false));  // English needs no tag
    add("tt.yrf", language_file_named("Testish", true));
    add("untagged.yrf", language_file_named("Untagged", false));
    // The tag is in order here; only the cut to 100 bytes can keep this file out of the list.
    add("short.yrf", language_file_named("Short", true).substr(0, 100));
    wxPelgorLanguageSelectionDialog dialog(nullptr, wxID_ANY, wxS("Pelgor"));
    ASSERT_EQ(dialog.m_list->GetCount(), 2u);
    EXPECT_EQ(dialog.m_list->GetString(0), wxS("English"));  // sorted
    EXPECT_EQ(dialog.m_list->GetString(1), wxS("Testish"));
    EXPECT_EQ(dialog.m_list->GetSelection(), wxNOT_FOUND);
    dialog.Show();
    preferences_test::save_screenshot(&dialog, "language_selection.png");

    wxString notice;
    dialog.SetNoticeHandler([&notice](const wxString &text) { notice = text; });
    dialog.m_list->SetSelection(1);
    wxCommandEvent ok(wxEVT_BUTTON);
    // The handler is called directly, without a modal loop, so the result is read from the return
    // code.
    dialog.OnOK(ok);
    EXPECT_EQ(dialog.GetReturnCode(), language_dialog_ok);
    EXPECT_EQ(dialog.GetLanguageFile(), wxS("tt.yrf"));
    EXPECT_EQ(lang_file_setting(), "tt.yrf");
    EXPECT_FALSE(notice.empty());
}

// OK without a selection still ends with language_dialog_ok. A caller can tell that nothing was
// chosen only by the empty file name.
TEST_F(LanguageSelection, NothingSelectedStoresNothing)
{
    add("en09040000.yrf", language_file_named("English", false));
    wxPelgorLanguageSelectionDialog dialog(nullptr, wxID_ANY, wxS("Pelgor"));
    bool told = false;
    dialog.SetNoticeHandler([&told](const wxString &) { told = true; });
    wxCommandEvent ok(wxEVT_BUTTON);
    dialog.OnOK(ok);
    EXPECT_EQ(dialog.GetReturnCode(), language_dialog_ok);
    EXPECT_TRUE(dialog.GetLanguageFile().empty());
    EXPECT_EQ(lang_file_setting(), "-");
    EXPECT_FALSE(told);
}

TEST_F(LanguageSelection, SameNameTwiceTakesTheFirstInTheFolder)
{
    // the folder's order is the file system's; the test takes it from the toolkit's walk
    add("one.yrf", language_file_named("Testish", true));
    // The two names differ only in case, yet both are listed. OK must give the file that the
    // folder walk meets first, whichever of the two files the selected entry came from.
    add("two.yrf", language_file_named("TESTISH", true));
    wxPelgorLanguageSelectionDialog dialog(nullptr, wxID_ANY, wxS("Pelgor"));
    ASSERT_EQ(dialog.m_list->GetCount(), 2u);
    wxDir dir(wxString::FromUTF8(folder_->path().string()));
    wxString first;
    // Uses the same pattern as the files added above, so the walk's first hit is one.yrf or
    // two.yrf, depending on the file system.
    ASSERT_TRUE(dir.GetFirst(&first, wxS("*.yrf"), wxDIR_FILES));
    dialog.SetNoticeHandler([](const wxString &) {});
    dialog.m_list->SetSelection(0);
    wxCommandEvent ok(wxEVT_BUTTON);
    dialog.OnOK(ok);
    EXPECT_EQ(dialog.GetLanguageFile(), first);
}

}  // namespace
