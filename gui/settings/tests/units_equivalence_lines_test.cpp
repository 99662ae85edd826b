// Units equivalence lines: packed into the model's settings and read back, and the default
// lines of the settings file under Units1 to Units100.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/model/units_equivalences.h"
#include "engine/runtime/settings_file.h"
#include "engine/session/session.h"
#include "gui/settings/units_equivalence_lines.h"
#include "settings_test_engine.h"

namespace {

using lines = std::vector<std::string>;

class UnitsLines : public ::testing::Test {
protected:
    model_hnd model = nullptr;

    void SetUp() override
    {
        model = create_empty_model(nullptr, 0);
        ASSERT_NE(model, nullptr);
        // an empty settings file of this test's own
        char path[1100];
        engine_ini_path(path, 0);
        std::ofstream(path, std::ios::trunc) << "";
    }
    void TearDown() override
    {
        session_forget_model(model);
        free_model(model, 0);
    }
};

TEST_F(UnitsLines, ModelLinesStoredAndReadBack)
{
    tag_model_settings *s = settings_of(model);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(model_equivalence_lines(s).empty());
    // blanks around names go, a blank line and a line of commas are not stored
    ASSERT_TRUE(store_model_equivalence_lines(s, {" Person , People", "", " , ", "Day,Days,d"}));
    EXPECT_EQ(model_equivalence_lines(s), (lines{"Person,People", "Day,Days,d"}));
    EXPECT_NE(packed_units_equivalences(model), nullptr);
    // the same lines again change nothing
    EXPECT_FALSE(store_model_equivalence_lines(s, {"Person,People", "Day,Days,d"}));
    // no line left: the model has none
    EXPECT_TRUE(store_model_equivalence_lines(s, {}));
    EXPECT_EQ(units_equivalences_offset(s), 0u);
    EXPECT_TRUE(model_equivalence_lines(s).empty());
}

TEST_F(UnitsLines, DefaultsUnderNumberedKeysAndTheEngineReadsAllHundred)
{
    // a gap in the keys closes up; older keys past the new lines are removed
    lines many;
    for (int n = 1; n <= 100; n++) many.push_back("u" + std::to_string(n) + ",v" + std::to_string(n));
    ASSERT_TRUE(write_default_equivalence_lines(many));
    lines got;
    ASSERT_TRUE(read_default_equivalence_lines(&got));
    EXPECT_EQ(got, many);

    // the engine's defaults of a model read every one of the hundred keys
    tag_model_settings *s = settings_of(model);
    read_units_equivalences(s, nullptr, 0, nullptr);
    lines in_model = model_equivalence_lines(s);
    ASSERT_EQ(in_model.size(), 100u);
    EXPECT_EQ(in_model[99], "u100,v100");

    ASSERT_TRUE(write_default_equivalence_lines({"Person,People", "", "Day,Days"}));
    ASSERT_TRUE(read_default_equivalence_lines(&got));
    EXPECT_EQ(got, (lines{"Person,People", "Day,Days"}));
    ASSERT_EQ(read_ini_file(nullptr, nullptr, 0), 1);
    EXPECT_EQ(get_profile_string("Units4", ""), 0);
    EXPECT_EQ(get_profile_string("Units100", ""), 0);
    write_ini_file(0);
}

}  // namespace
