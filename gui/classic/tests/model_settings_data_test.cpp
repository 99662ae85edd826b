// The model settings dialog's data without a display: reference-mode datasets written to
// their text file and read back, a file naming a variable the model lacks, the datasets
// stored into the model's settings and copied out again, and the size of a nested list.
#include "gui/classic/dialogs/model_settings_data.h"
#include "engine/runtime/session_record.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/files/model_file_open.h"
#include "engine/files/refmode_store.h"
#include "engine/files/settings_record.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/report.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/runtime/utf8_text.h"
#include "engine/session/session.h"

namespace {

// The tests lean on these names: region holds just north and south, so sales[east] and sales[west]
// name a known variable with an unknown element, while Stock takes no subscript at all.
const char *const model_text =
    "{UTF-8}\n"
    "region : north, south\n\t~\t\n\t~\t\t|\n\n"
    "sales[region] = 1\n\t~\t\n\t~\t\t|\n\n"
    "Stock = INTEG(sales[north], 1)\n\t~\t\n\t~\t\t|\n\n"
    "FINAL TIME  = 4\n\t~\tMonth\n\t~\t\t|\n\n"
    "INITIAL TIME  = 0\n\t~\tMonth\n\t~\t\t|\n\n"
    "TIME STEP  = 1\n\t~\tMonth\n\t~\t\t|\n\n"
    "SAVEPER  = TIME STEP\n\t~\tMonth\n\t~\t\t|\n\n";

// A fresh model is opened from a file for each test, so datasets stored by one test are not there
// for the next.
class ModelSettingsData : public ::testing::Test {
protected:
    void SetUp() override
    {
        files_test::start_engine_parts();
        const std::string path = folder.file("data.mdl");
        test_support::write_file(path, model_text);
        // The opener takes a writable char pointer, so it gets a copy and the const path stays as
        // it is.
        std::string copy = path;
        model = open_model_file(1, 0, copy.data(), session_preferences());
        ASSERT_NE(model, nullptr);
    }
    void TearDown() override
    {
        // The session lets go of the model while the handle is still valid; freeing first would
        // hand it a dangling one.
        session_forget_model(model);
        free_model(model, 0);
    }
    // Makes one entry by looking the name up in the open model, so it works only after SetUp.
    // Times and values run in parallel: {0, 1} with {1, 2.5f} means the points (0, 1) and (1,
    // 2.5).
    tag_refmode_points entry(const char *name, std::vector<float> times, std::vector<float> values)
    {
        tag_refmode_points e;
        EXPECT_EQ(set_var_element_from_name(model, name, &e.key), 1) << name;
        e.times = std::move(times);
        e.values = std::move(values);
        return e;
    }
    static void expect_same(const tag_refmode_dataset &a, const tag_refmode_dataset &b)
    {
        // Entries are compared by position, so order counts. The size check must come first and
        // stop the helper, or the loop could index past the end of b. Dataset names and set_index
        // are left to the caller.
        ASSERT_EQ(a.entries.size(), b.entries.size());
        for (size_t i = 0; i < a.entries.size(); i++) {
            EXPECT_EQ(compare_var_element(&a.entries[i].key, &b.entries[i].key), 0) << i;
            EXPECT_EQ(a.entries[i].times, b.entries[i].times) << i;
            EXPECT_EQ(a.entries[i].values, b.entries[i].values) << i;
        }
    }

    files_test::keep_directory directory;
    test_support::temp_folder folder{"settings_data"};
    model_hnd model = nullptr;
};

TEST_F(ModelSettingsData, ADatasetGoesToItsTextFileAndComesBack)
{
    tag_refmode_dataset written;
    written.name = "history";
    written.entries.push_back(entry("Stock", {0, 1}, {1, 2.5f}));
    written.entries.push_back(entry("sales[south]", {0.5f}, {-3}));
    const std::string path = folder.file("history.dat");
    ASSERT_EQ(write_refmode_text(model, written, path.c_str()), 1);
    // A variable's name stands on its own line, followed by one "time value" line per point. The
    // numbers chosen are exact in binary, so both the text and the floats read back can be
    // compared for equality.
    EXPECT_EQ(test_support::read_file(path), "Stock\n0 1\n1 2.5\nsales[south]\n0.5 -3\n");

    tag_refmode_dataset read;
    ASSERT_EQ(read_refmode_text(model, path.c_str(), &read), 1);
    expect_same(read, written);

    // The dataset already filled above is passed again on purpose: its two entries would show if a
    // failed open cleared it.
    EXPECT_EQ(read_refmode_text(model, folder.file("none.dat").c_str(), &read), 0);
    EXPECT_EQ(read.entries.size(), 2u) << "a file that cannot be opened changes nothing";
    EXPECT_EQ(write_refmode_text(model, written, folder.file("no/such/folder.dat").c_str()), 0);
}

TEST_F(ModelSettingsData, AVariableTheModelLacksIsReportedAndTheRestLoads)
{
    const std::string path = folder.file("mixed.dat");
    // The points under an unknown name are dropped with it, here 0 5, 1 6 and 0 9. Leading blanks,
    // a plus sign, words after the value, a carriage return and an exponent must all be accepted,
    // so -1e1 4 gives the point (-10, 4).
    test_support::write_file(path, "nothing here\n0 5\n1 6\nStock\n  0 1\n+1 2 trailing\nhalf 3\n2\n"
                                   "sales[east]\n0 9\nsales[north]\r\n-1e1 4\n");
    // The count runs on through the session, so the test compares against its value just before
    // the read.
    const int32_t errors = session_message_count(msg_error);
    tag_refmode_dataset read;
    ASSERT_EQ(read_refmode_text(model, path.c_str(), &read), 1);
    EXPECT_EQ(session_message_count(msg_error), errors + 3) << "nothing here, half 3, sales[east]";
    tag_refmode_dataset expected;
    // "half 3" is no point: it names a variable the model lacks and ends Stock's points;
    // "2" alone would have no value
    expected.entries.push_back(entry("Stock", {0, 1}, {1, 2}));
    expected.entries.push_back(entry("sales[north]", {-10}, {4}));
    expect_same(read, expected);
}

TEST_F(ModelSettingsData, DatasetsAreStoredIntoTheSettingsAndCopiedOut)
{
    tag_model_settings *s = settings_of(model);
    ASSERT_NE(s, nullptr);
    // The indexes checked below start from 0 only because the model has no sets yet.
    ASSERT_EQ(refmode_set_count(s), 0);
    tag_refmode_dataset first, second;
    first.name = "first";
    first.entries.push_back(entry("Stock", {0, 2}, {1, 3}));
    second.name = "second";
    second.entries.push_back(entry("sales[south]", {1}, {7}));
    ASSERT_EQ(store_refmode_datasets(model, {first, second}), 1);
    std::vector<tag_refmode_dataset> copied = copy_refmode_datasets(model);
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[0].name, "first");
    // The copy carries the index of the set it came from, here 1 for the dataset stored second.
    EXPECT_EQ(copied[1].set_index, 1);
    expect_same(copied[0], first);
    expect_same(copied[1], second);

    // deleting the first in the dialog removes its set; the second keeps its points
    remove_handle_at(0, copied);
    // Index 5 lies past the end of the one dataset left, and must remove nothing.
    remove_handle_at(5, copied);
    ASSERT_EQ(copied.size(), 1u);
    // The dataset left was copied from set 1 but now stands at position 0. Storing it must keep
    // its own points and not pick up those of the deleted set 0.
    ASSERT_EQ(store_refmode_datasets(model, copied), 1);
    ASSERT_EQ(refmode_set_count(s), 1);
    std::vector<tag_refmode_dataset> left = copy_refmode_datasets(model);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].name, "second");
    expect_same(left[0], second);
}

TEST_F(ModelSettingsData, ReferencesResolveOnlyWhenEveryPartIsKnown)
{
    // An element is counted even when it is not known: sales[west] fails to resolve and still
    // reports 1, while an unknown variable reports 0.
    struct Case {
        const char *text;
        int resolved;
        int32_t elements;
    } const cases[] = {{"Stock", 1, 0}, {"sales[north]", 1, 1}, {"sales[west]", 0, 1}, {"nothing", 0, 0}};
    for (const Case &c : cases) {
        std::string text = c.text;
        tag_var_ref ref{};
        // Scanning succeeds for all four texts, since they are well formed; an unknown name fails
        // only when it is resolved against the model.
        ASSERT_NE(scan_var_name(text.data(), &ref, 0, 0), nullptr) << c.text;
        tag_var_element key{};
        EXPECT_EQ(resolve_var_ref(model, &ref, &key), c.resolved) << c.text;
        EXPECT_EQ(key.n_elements, c.elements) << c.text;
    }
}

// Strings end in a NUL, a group of strings in another, and the list in one more. For "ab\0\0c\0\0"
// that is 3 + 1 for the first group, 2 + 1 for the second and 1 for the end, 8 bytes.
TEST(NestedListSize, CountsEveryTerminator)
{
    struct Case {
        const char *list;
        size_t bytes;  // sizeof(literal) adds one more NUL: the list's own end
    } const cases[] = {
        {"", 1},
        {"a\0b\0\0", 6},
        {"ab\0\0c\0\0", 8},
    };
    for (const Case &c : cases) EXPECT_EQ(nested_list_size(c.list), c.bytes) << c.bytes;
    // A null list takes no bytes, unlike the empty list, which still has its one end byte.
    EXPECT_EQ(nested_list_size(nullptr), 0u);
}

}  // namespace
