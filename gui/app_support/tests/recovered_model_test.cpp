// The recovered copy of the current model, saved from a real classic model window: beside
// the model's file under RECOVERED_ and its name, the file itself left alone, the user told
// where in a message titled "Model recovered"; nothing without a model window, no message
// when the save is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/runtime/gui_services.h"
#include "engine/runtime/services.h"
#include "engine/runtime/tests/test_support.h"
#include "gui/app_support/recovered_model.h"
#include "gui/classic/main/model_window_save.h"
#include "gui/classic/tests/classic_model_window_support.h"

namespace {

namespace fs = std::filesystem;

// Saves a recovered copy from a real model window and checks the files, the message and the window
// title. The suite starts the window support once, and each test opens its own copy of a fixture
// model in its own folder. While SaveRecoveredModel runs, a changed copy of the service table
// sends native alerts into the shared alerts list, which is emptied before each test.
struct alert {
    std::string title, text;
    int buttons;
};
// The list has static storage because the alert callback is a lambda without captures and can
// reach nothing else.
std::vector<alert> alerts;

class RecoveredModel : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        classic_test::start_model_windows(&saved_services, [](const char *, const char *, int) { return 1; });
    }
    static void TearDownTestSuite() { classic_test::end_model_windows(saved_services); }
    void SetUp() override { alerts.clear(); }
    void TearDown() override { classic_test::close_model_windows(folder); }

    static tag_gui_services with_alerts_kept()
    {
        // The table in force is copied and one entry replaced, so the other services go on working
        // during the save.
        tag_gui_services table = gui_services;
        table.native_alert = [](const char *title, const char *text, int buttons) {
            // A std::string must not be built from a null pointer, so a missing title or text is
            // kept as empty.
            alerts.push_back({title ? title : "", text ? text : "", buttons});
            return 1;
        };
        return table;
    }

    static tag_gui_services saved_services;
    // GoogleTest builds a new fixture object for each test, so each test gets its folder from a
    // call of its own.
    fs::path folder = classic_test::make_test_folder("recovered_model_");
    const fs::path fixture = fs::path(PELGOR_TESTDATA_DIR) / "models/gui_two_stocks.mdl";
};
tag_gui_services RecoveredModel::saved_services;

TEST_F(RecoveredModel, SavedBesideTheFileAndNamedInTheMessage)
{
    classic_window_rec *record = classic_test::open_model_copy(folder, fixture, "model.mdl");
    ASSERT_NE(record, nullptr);
    const std::string original = test_support::read_file((folder / "model.mdl").string());
    char title_before[512] = {};
    winemu::PelgorGetWindowText(model_frame(record), title_before, sizeof title_before);

    int found = 0;
    {
        // The inner block limits the changed table to the save itself; the checks after it run
        // outside that scope.
        services_scope<tag_gui_services> kept(with_alerts_kept());
        found = SaveRecoveredModel();
    }
    EXPECT_EQ(found, 1);
    const fs::path recovered = folder / "RECOVERED_model.mdl";
    ASSERT_TRUE(fs::exists(recovered));
    // Searching backwards from position 0 can only match at the very start, so 0 means that the
    // file begins with the marker.
    EXPECT_EQ(test_support::read_file(recovered.string()).rfind("{UTF-8}", 0), 0u);
    EXPECT_EQ(test_support::read_file((folder / "model.mdl").string()), original) << "the model's own file stays";
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Model recovered");
    EXPECT_EQ(alerts[0].text, "We have saved a recovered version of the model to : " + recovered.string());
    EXPECT_EQ(alerts[0].buttons, 1) << "OK only";
    char title_after[512] = {};
    winemu::PelgorGetWindowText(model_frame(record), title_after, sizeof title_after);
    EXPECT_STREQ(title_after, title_before) << "the title is left as it was";
}

TEST_F(RecoveredModel, NothingWithoutAModelWindowAndNoMessageForARefusedSave)
{
    {
        // This part must come before a model is opened, and it relies on TearDown having closed
        // the windows of an earlier test.
        services_scope<tag_gui_services> kept(with_alerts_kept());
        EXPECT_EQ(SaveRecoveredModel(), 0);
    }
    EXPECT_TRUE(alerts.empty());

    classic_window_rec *record = classic_test::open_model_copy(folder, fixture, "locked.mdl");
    ASSERT_NE(record, nullptr);
    model_window_state(record)->read_only = 1;
    {
        services_scope<tag_gui_services> kept(with_alerts_kept());
        // The result tells whether a window was found, not whether a file was written: it is 1
        // here although the save is refused.
        EXPECT_EQ(SaveRecoveredModel(), 1) << "a window was found";
    }
    EXPECT_TRUE(alerts.empty()) << "the save said nothing was saved";
    EXPECT_FALSE(fs::exists(folder / "RECOVERED_locked.mdl"));
}

}  // namespace
