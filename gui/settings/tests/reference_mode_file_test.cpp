// The reference-mode text file on a real model: import keeps the points of the names the
// model has (with their elements) and drops the rest, export writes what import reads back.
#include <string>

#include "engine/files/settings_record.h"
#include "engine/runtime/report.h"
#include "engine/session/session.h"
#include "gui/settings/reference_mode_file.h"
#include "settings_test_engine.h"

namespace {

using settings_test::equation;

struct point {
    float x, y;
    bool operator==(const point &) const = default;
};

class ReferenceModeFile : public ::testing::Test {
protected:
    test_support::temp_folder folder{"refmodes"};
    model_hnd model = nullptr;

    void SetUp() override
    {
        std::string text = "region : north, south\n\t~\t\t~\t\t|\n\n" +
                           equation("Sales", "10", "Widget") + equation("Unit cost", "5", "Dollar") +
                           equation("FINAL TIME", "100", "Month") + equation("INITIAL TIME", "0", "Month") +
                           equation("SAVEPER", "TIME STEP", "Month") + equation("TIME STEP", "1", "Month");
        model = settings_test::model_from_text(folder, "model.mdl", text);
        ASSERT_NE(model, nullptr);
    }
    void TearDown() override
    {
        session_forget_model(model);
        free_model(model, 0);
    }
    std::string Write(const std::string &name, const std::string &text)
    {
        std::string path = (folder.path() / name).string();
        test_support::write_file(path, text);
        return path;
    }
    // The points of slot i of set k.
    std::vector<point> Points(int32_t k, int32_t i)
    {
        tag_refmode_set *set = refmode_set(settings_of(model), k);
        tag_refmode_slot *slot = refmode_slot(set, i);
        const float *p = refmode_points(set, slot);
        std::vector<point> result;
        for (int32_t n = 0; p && n < slot->n_points; n++) result.push_back({p[n], p[slot->n_points + n]});
        return result;
    }
};

TEST_F(ReferenceModeFile, ImportKeepsKnownNamesAndPointLinesOnly)
{
    const std::string path = Write("in.dat",
                                   "Sales[north]\n"
                                   "0 1.5\n"
                                   "  +2 3 99\n"      // a third number is ignored
                                   "4,5\n"            // no blank: no second number, no point
                                   "Unknown var\n"    // not in the model: reported, dropped
                                   "1 2\n"
                                   ".5 7\n"           // a decimal point starts a name line
                                   "unit_COST\n"      // case and underscores do not matter
                                   "10 2e1\n"
                                   "\n"              // a blank line ends the block
                                   "11 1\n"
                                   "Sales[east]\n"    // no such element
                                   "1 1\n"
                                   "Sales[south]\n"); // no points: no series
    tag_model_settings *s = settings_of(model);
    ASSERT_NE(new_refmode_set(s, "in", 10), nullptr);
    const int32_t errors = session_message_count(msg_error);
    EXPECT_EQ(read_reference_mode_file(model, 0, path.c_str()), 2);
    EXPECT_GE(session_message_count(msg_error) - errors, 2);

    tag_refmode_set *set = refmode_set(s, 0);
    ASSERT_EQ(set->n_used, 2);
    EXPECT_EQ(refmode_slot(set, 0)->n_elements, 1u);
    EXPECT_EQ(Points(0, 0), (std::vector<point>{{0, 1.5f}, {2, 3}}));
    EXPECT_EQ(refmode_slot(set, 1)->n_elements, 0u);
    EXPECT_EQ(Points(0, 1), (std::vector<point>{{10, 20}}));

    EXPECT_EQ(read_reference_mode_file(model, 0, (folder.path() / "missing.dat").string().c_str()), -1);
    EXPECT_FALSE(reference_mode_file_readable((folder.path() / "missing.dat").string().c_str()));
    EXPECT_FALSE(reference_mode_file_readable(Write("empty.dat", "").c_str()));
}

TEST_F(ReferenceModeFile, ExportReadsBackAndGrowsTheSet)
{
    // more series than the set's first room, so the import has to grow it
    std::string text;
    for (int i = 0; i < 12; i++) {
        text += i % 2 ? "Sales[south]\n" : "Unit cost\n";
        text += std::to_string(i) + " " + std::to_string(i * 0.1234567) + "\n-1e-7 1000000\n";
    }
    tag_model_settings *s = settings_of(model);
    ASSERT_NE(new_refmode_set(s, "first", 10), nullptr);
    ASSERT_EQ(read_reference_mode_file(model, 0, Write("in.dat", text).c_str()), 12);
    EXPECT_GE(refmode_set(s, 0)->room, 12);

    const std::string out = (folder.path() / "out.dat").string();
    ASSERT_EQ(write_reference_mode_file(model, refmode_set(s, 0), out.c_str()), 1);
    const std::string written = test_support::read_file(out);
    EXPECT_EQ(written.substr(0, written.find('\n', written.find('\n', written.find('\n') + 1) + 1) + 1),
              "Unit cost\n0 0\n-1e-07 1e+06\n");
    EXPECT_NE(written.find("Sales[south]\n1 0.123457\n"), std::string::npos);

    ASSERT_NE(new_refmode_set(s, "second", 10), nullptr);
    ASSERT_EQ(read_reference_mode_file(model, 1, out.c_str()), 12);
    for (int32_t i = 0; i < 12; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(refmode_slot(refmode_set(s, 1), i)->variable, refmode_slot(refmode_set(s, 0), i)->variable);
        std::vector<point> a = Points(0, i), b = Points(1, i);
        ASSERT_EQ(a.size(), b.size());
        // six significant digits survive the trip
        for (size_t n = 0; n < a.size(); n++) {
            EXPECT_NEAR(b[n].x, a[n].x, 1e-5 * std::max(1.0f, std::abs(a[n].x)));
            EXPECT_NEAR(b[n].y, a[n].y, 1e-5 * std::max(1.0f, std::abs(a[n].y)));
        }
    }

    // a set whose series have no points writes an empty file; removing closes the gap
    ASSERT_NE(new_refmode_set(s, "empty", 10), nullptr);
    ASSERT_EQ(write_reference_mode_file(model, refmode_set(s, 2), out.c_str()), 1);
    EXPECT_EQ(test_support::read_file(out), "");
    EXPECT_EQ(remove_refmode_set(s, 0), 1);
    EXPECT_EQ(refmode_set_count(s), 2);
    EXPECT_STREQ(hblk_text(refmode_set(s, 0)->store, refmode_set(s, 0)->name), "second");
    EXPECT_EQ(remove_refmode_set(s, 5), 0);
}

}  // namespace
