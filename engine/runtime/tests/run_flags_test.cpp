#include "engine/runtime/engine_services.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/runtime/tests/shared/engine_fixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

class RunFlags : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine_test::start_engine_sync(); }
};

TEST_F(RunFlags, SharedValuesKeepWhatWasSetSignExtended)
{
    set_quiet_messages(-1);
    EXPECT_EQ(get_quiet_messages(), -1);
    set_quiet_messages(0);
    set_hold_levels(1);
    EXPECT_EQ(get_hold_levels(), 1);
    set_hold_levels(0);
    set_pause_request(1);
    EXPECT_EQ(get_pause_request(), 1);
    set_pause_request(0);
    // A series stop stays set for the following runs until a reader clears it.
    set_stop_request(stop_series);
    EXPECT_EQ(get_stop_request(), -999);
    EXPECT_EQ(get_stop_request(), -999);
    set_stop_request(stop_none);

    char path[] = "/models/a.mdl";
    set_startup_file(path);
    EXPECT_EQ(get_startup_file(), path);  // stored as passed, not copied
    set_startup_file(nullptr);
    EXPECT_EQ(get_startup_file(), nullptr);

    set_sim_mode(1, 0);
    EXPECT_EQ(get_sim_mode(), 1);
    set_sim_mode(0, 0);
}

std::vector<model_handle> freed;

void free_and_unregister(model_handle model, int)
{
    freed.push_back(model);
    unregister_model_handle(model);
}

TEST_F(RunFlags, RegistryHoldsEachModelOnceAndFreesNewestFirst)
{
    tag_hblk_head *blocks[3] = {};
    model_handle a = &blocks[0], b = &blocks[1], c = &blocks[2];
    register_model_handle(a);
    register_model_handle(b);
    register_model_handle(a);
    EXPECT_EQ(registered_model_count(), 2);
    unregister_model_handle(c);  // never registered: nothing changes
    EXPECT_EQ(registered_model_count(), 2);
    register_model_handle(c);

    tag_engine_services store{};
    store.free_model = free_and_unregister;
    services_scope<tag_engine_services> scope(store);
    freed.clear();
    free_registered_models();
    EXPECT_EQ(freed, (std::vector<model_handle>{c, b, a}));
    EXPECT_EQ(registered_model_count(), 0);
}

TEST_F(RunFlags, NumberTextHas17SignificantDigitsInTheCLocale)
{
    struct {
        double value;
        const char *text;
    } rows[] = {
        {0.1, "0.10000000000000001"},  // 1
        {100, "100"},                  // 2
        {-2.5, "-2.5"},                // 3
        {1e300, "1.0000000000000001e+300"},
        {-1.298074214633707e33, "-1.2980742146337069e+33"},  // 5: the missing value
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        SCOPED_TRACE(i + 1);
        EXPECT_STREQ(format_double_17(rows[i].value), rows[i].text);
    }
    FILE *file = tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(fprint_double_17(file, 0.1), 19);
    rewind(file);
    char text[32] = {};
    ASSERT_NE(fgets(text, sizeof text, file), nullptr);
    EXPECT_STREQ(text, "0.10000000000000001");
    fclose(file);

    EXPECT_EQ(string_to_double("  2.5e3 apples"), 2500);
    EXPECT_EQ(string_to_double("none"), 0);
}

TEST_F(RunFlags, TypeNamesAndWindowKinds)
{
    EXPECT_STREQ(var_type_name(7), "Unknown");
    EXPECT_STREQ(var_type_name(24), "U Constant");
    EXPECT_STREQ(var_type_name(8), "Level");
    EXPECT_STREQ(var_type_name(26), "Lookup");
    EXPECT_EQ(close_window_by_kind(0, nullptr), -1);
    EXPECT_EQ(close_window_by_kind(5, nullptr), -1);
    EXPECT_EQ(close_window_by_kind(4, nullptr), 1);
}

TEST_F(RunFlags, TextHashKeepsItsHighBits)
{
    EXPECT_EQ(text_hash(""), 1745u);
    EXPECT_EQ(text_hash("a"), 28017u);
    EXPECT_GT(text_hash("a rather long variable name"), 0xFFFFFFFFull);
}

TEST_F(RunFlags, NameMapKeepsTheLastNumber)
{
    tag_name_map *map = new_name_map();
    name_map_set(map, "0A1B", 3);
    name_map_set(map, "0A1B", 7);
    name_map_set(map, "\xc3\xa9t\xc3\xa9", 9);
    EXPECT_EQ(name_map_get(map, "0A1B"), 7);
    EXPECT_EQ(name_map_get(map, "\xc3\xa9t\xc3\xa9"), 9);
    EXPECT_EQ(name_map_get(map, "0a1b"), 0);
    delete_name_map(map);
}

TEST_F(RunFlags, RegularFileExistsFollowsLinksAndRefusesFolders)
{
    test_support::temp_folder temp{"flags"};
    const fs::path &dir = temp.path();
    std::ofstream(dir / "f.mdl") << "x";
    fs::create_symlink(dir / "f.mdl", dir / "link.mdl");
    EXPECT_EQ(regular_file_exists((dir / "f.mdl").c_str()), 1);
    EXPECT_EQ(regular_file_exists((dir / "link.mdl").c_str()), 1);
    EXPECT_EQ(regular_file_exists(dir.c_str()), 0);
    EXPECT_EQ(regular_file_exists((dir / "none").c_str()), 0);
}

}  // namespace
