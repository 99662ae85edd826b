// The publication a model starts from: package and model names, display runs, and the
// setting files of the set-up, each listed once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/new_model.h"
#include "engine/files/publish_defaults.h"
#include "engine/files/settings_record.h"
#include "engine/runtime/gv.h"
#include "engine/session/display_runs.h"
#include "engine/session/session.h"
#include "engine/sim/run_driver.h"
#include "files_test_support.h"

namespace {

using test_support::temp_folder;

// Builds a small model, gives it display runs and comma-separated file lists, then checks the
// names that default_publish_settings puts in the publication and their order. The fixture creates
// an empty model in a temporary folder for each test; the tests change its settings through s
// before asking for the publication. This helper copies the resulting linked list into a vector,
// so one comparison covers names, order and count.
std::vector<std::string> names_of(const tag_publish_settings *r)
{
    std::vector<std::string> out;
    for (const tag_publish_file *f = r->files; f; f = f->next) out.emplace_back(f->name);
    return out;
}

class PublishDefaults : public ::testing::Test {
protected:
    temp_folder folder{"pubdef"};
    files_test::keep_directory keep;
    model_hnd model = nullptr;
    tag_model_settings *s = nullptr;

    void SetUp() override
    {
        model = create_empty_model(folder.file("plant.mdl").c_str(), 0);
        ASSERT_NE(model, nullptr);
        s = settings_of(model);
        ASSERT_NE(s, nullptr);
    }
    // The session drops the model before it is freed, so the order of these two calls matters.
    void TearDown() override
    {
        session_forget_model(model);
        free_model(model, 0);
    }
    void add_display_run_name(const char *name)
    {
        // The current count is the index of the new entry; the count goes up only after the entry
        // is filled.
        int n = display_run_count(s);
        set_settings_text(s, &display_run_entry(s, n)->name, name, 0);
        display_run_entry(s, n)->run_index = -1;  // no loaded run behind it
        s->display_run_count = n + 1;
    }
};

TEST_F(PublishDefaults, ListsRunsThenSettingFilesOnce)
{
    add_display_run_name("base");
    add_display_run_name("test.ydfx");
    tag_run_request *request = model_run_request(model);
    ASSERT_NE(request, nullptr);
    // blanks around names, an empty item and a name already listed in other letter case
    set_settings_text(s, &request->sens_control, " a , b.ysc,, A.YSC ", 0);
    set_settings_text(s, &request->save_list, "keep", 0);
    set_settings_text(s, &request->data_runs, "BASE.ydfx,history", 0);

    tag_publish_settings *r = default_publish_settings(model, "/m/plant.mdl", "made by hand");
    // Missing endings are added before names are compared, ignoring letter case: "a" becomes
    // a.ysc, so A.YSC is dropped. The check spans lists too: BASE.ydfx repeats the display run
    // base.ydfx, leaving only history.ydfx from data_runs.
    EXPECT_EQ(names_of(r), (std::vector<std::string>{"/m/plant.ypmx", "/m/plant.mdl", "base.ydfx", "test.ydfx",
                                                     "a.ysc", "b.ysc", "keep.lst", "history.ydfx"}));
    EXPECT_EQ(r->include_settings, 1);
    EXPECT_EQ(r->option_1 + r->option_2 + r->option_3 + r->option_4 + r->option_5 + r->option_6, 6);
    EXPECT_EQ(r->kind, publish_kind_model);
    EXPECT_EQ(r->use_password, 0);
    EXPECT_STREQ(r->description, "made by hand");
}

TEST_F(PublishDefaults, WithoutModelFileTheFirstNamesAreEmpty)
{
    add_display_run_name("base");
    tag_publish_settings *r = default_publish_settings(model, "", nullptr);
    // The package and model names keep their two leading places even when empty, so runs still
    // start at the third.
    EXPECT_EQ(names_of(r), (std::vector<std::string>{"", "", "base.ydfx"}));
    EXPECT_STREQ(r->description, "");
    EXPECT_EQ(model_opened_from_package(model), 0);
    // no model at all: the two empty names only
    EXPECT_EQ(names_of(default_publish_settings(nullptr, nullptr, nullptr)), (std::vector<std::string>{"", ""}));
}

}  // namespace
