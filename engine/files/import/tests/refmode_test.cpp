// Reference-mode sets written as runs beside their model: the points merged at half a
// TIME STEP, hostile set names refused, foreign files kept, failed sets kept in the model.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "engine/files/import/import_layer.h"
#include "engine/files/import/refmode_import.h"
#include "engine/runtime/import_services.h"
#include "engine/files/import/tests/import_test_support.h"
#include "engine/files/settings_record.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/file_table.h"

using namespace import_test;

namespace {

class Refmodes : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        model_path_ = file("m.mdl");
        model_ = new_model(model_path_.c_str(), 1, 0);
        settings_of(model_)->owns_runs = 1;  // as a model whose settings were read: its sets go with it
    }
    void TearDown() override
    {
        free_model(model_, 0);
        ImportTest::TearDown();
    }
    uint32_t symbol(const char *name)
    {
        std::string n = name;
        return add_symbol(model_, n.data(), 0, 0);
    }
    // A set named name with one slot per variable, each with the points (time, value).
    tag_refmode_set *add_set(const char *name, std::vector<std::pair<uint32_t, std::vector<std::pair<float, float>>>> slots,
                             std::vector<int> element_counts = {})
    {
        tag_refmode_set *set = new_refmode_set(settings_of(model_), name, static_cast<int32_t>(slots.size()));
        uint32_t element = symbol("north");
        for (size_t k = 0; k < slots.size(); k++) {
            tag_refmode_slot *slot = refmode_slot(set, static_cast<int32_t>(k));
            slot->variable = slots[k].first;
            slot->n_elements = k < element_counts.size() ? static_cast<uint32_t>(element_counts[k]) : 0;
            for (uint32_t e = 0; e < slot->n_elements; e++) slot->elements[e] = element;
            const auto &points = slots[k].second;
            slot->n_points = static_cast<int32_t>(points.size());
            slot->points = hblk_heap_alloc(set->store, static_cast<uint32_t>(points.size() * 8), 1, 0);
            float *p = reinterpret_cast<float *>(hblk_bytes(set->store, slot->points));
            for (size_t i = 0; i < points.size(); i++) {
                p[i] = points[i].first;
                p[points.size() + i] = points[i].second;
            }
            set->n_used = static_cast<int32_t>(k + 1);
        }
        return set;
    }
    std::string model_path_;
    model_hnd model_ = nullptr;
};

TEST_F(Refmodes, SetsBecomeRunsBesideTheModel)
{
    // TIME STEP 1: points closer than 0.5 are one time, the one entered last gives the value
    add_set("ref", {{symbol("pop"), {{0, 1}, {0.1f, 2}, {1, 3}}}});
    EXPECT_EQ(import_refmode_sets(model_, model_path_.c_str(), 1), 1);
    std::string run = file("ref.ydfx");
    ASSERT_TRUE(std::filesystem::exists(run));
    EXPECT_EQ(table_of(run), "Time\tpop\t\n0\t2\t\n1\t3\t\n");
    std::string bytes = test_support::read_file(run);
    EXPECT_EQ(bytes.substr(4, 31), " Edited Reference Modes for m.m");
    // written again over its own earlier run
    EXPECT_EQ(import_refmode_sets(model_, model_path_.c_str(), 1), 1);
    EXPECT_EQ(table_of(run), "Time\tpop\t\n0\t2\t\n1\t3\t\n");
}

TEST_F(Refmodes, HostileNamesAndForeignFilesAreLeftAlone)
{
    uint32_t pop = symbol("pop");
    add_set("../escape", {{pop, {{0, 1}}}});
    add_set("/tmp/pelgor_refmode_absolute", {{pop, {{0, 1}}}});
    test_support::write_file(file("precious.ydfx"), "not a run of reference modes");
    add_set("precious", {{pop, {{0, 1}}}});
    take_delivered_messages();
    import_refmode_sets(model_, model_path_.c_str(), 1);
    std::vector<tag_delivered_message> m = take_delivered_messages();
    EXPECT_TRUE(said(m, "The reference modes ../escape are not written"));
    EXPECT_TRUE(said(m, "The reference modes /tmp/pelgor_refmode_absolute are not written"));
    EXPECT_TRUE(said(m, "precious.ydfx is not a run of reference modes and is kept"));
    EXPECT_FALSE(std::filesystem::exists(folder_.path().parent_path() / "escape.ydfx"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/pelgor_refmode_absolute.ydfx"));
    EXPECT_EQ(test_support::read_file(file("precious.ydfx")), "not a run of reference modes");
}

// A file of the set's name that cannot be read was said to be no run of reference modes:
// the system's reason is said, and the file kept.
TEST_F(Refmodes, UnreadableFileIsKeptWithTheReason)
{
    uint32_t pop = symbol("pop");
    struct row {
        int n;
        const char *name;
        int fail_call;  // the nth read or seek of the file table fails with EIO, or 0
        const char *reason;
    } rows[] = {
        {1, "folder", 0, "cannot be read (Is a directory)"},
        {2, "failing", 1, "cannot be read (Input/output error)"},
    };
    for (const row &r : rows) {
        std::string run = file(std::string(r.name) + ".ydfx");
        if (r.fail_call) test_support::write_file(run, "a run of reference modes, for all it can tell");
        else std::filesystem::create_directory(run);
        while (refmode_set_count(settings_of(model_)) > 0) remove_refmode_set(settings_of(model_), 0);
        add_set(r.name, {{pop, {{0, 1}}}});
        take_delivered_messages();
        file_table_fail_call(r.fail_call, EIO);
        import_refmode_sets(model_, model_path_.c_str(), 1);
        file_table_fail_call(0, 0);
        std::vector<tag_delivered_message> m = take_delivered_messages();
        EXPECT_TRUE(said(m, "The reference modes " + std::string(r.name) + " are not written: " + run + " " + r.reason))
            << "row " << r.n;
        EXPECT_FALSE(said(m, "is not a run of reference modes")) << "row " << r.n;
        EXPECT_EQ(refmode_set_count(settings_of(model_)), 1) << "row " << r.n;
        if (r.fail_call) EXPECT_EQ(test_support::read_file(run), "a run of reference modes, for all it can tell");
    }
}

// A name the system cannot look up (one part longer than a file name may be) threw out of
// the whole save or run; now that set alone is reported and kept in the model.
TEST_F(Refmodes, NameTooLongForTheSystemIsReportedAndKept)
{
    const std::string long_name(300, 'r');
    add_set(long_name.c_str(), {{symbol("pop"), {{0, 1}}}});
    add_set("ref", {{symbol("pop"), {{0, 1}, {1, 3}}}});
    take_delivered_messages();
    EXPECT_EQ(import_refmode_sets(model_, model_path_.c_str(), 1), 1);
    EXPECT_TRUE(said(take_delivered_messages(), "The reference modes " + long_name + " are not written: whether "));
    EXPECT_EQ(refmode_set_count(settings_of(model_)), 2);
    EXPECT_EQ(table_of(file("ref.ydfx")), "Time\tpop\t\n0\t1\t\n1\t3\t\n") << "the other set is written";
}

TEST_F(Refmodes, FailedSetStaysInTheModel)
{
    uint32_t pop = symbol("pop");
    // pop with no subscript in one slot and one in the other: the set cannot be imported
    add_set("broken", {{pop, {{0, 1}}}, {pop, {{0, 2}}}}, {0, 1});
    take_delivered_messages();
    import_refmode_sets(model_, model_path_.c_str(), 1);
    EXPECT_TRUE(said(take_delivered_messages(), "The reference modes broken could not be written as a run"));
    EXPECT_EQ(refmode_set_count(settings_of(model_)), 1) << "kept, so that saving the model keeps it";
    EXPECT_FALSE(std::filesystem::exists(file("broken.ydfx")));
}

}  // namespace

namespace {

// The engine reaches the sets through its data-import table once the import installs it.
TEST_F(Refmodes, ReachedThroughTheDataImportTable)
{
    services_scope<tag_import_services> keep(import_services);  // puts the table back afterwards
    EXPECT_EQ(import_data_for_model(model_, model_path_.c_str(), 1), 0) << "headless: nothing imported";
    import_layer_install();
    add_set("tabled", {{symbol("pop"), {{0, 1}, {1, 2}}}});
    EXPECT_EQ(import_data_for_model(model_, model_path_.c_str(), 1), 1);
    EXPECT_EQ(table_of(file("tabled.ydfx")), "Time\tpop\t\n0\t1\t\n1\t2\t\n");
}

}  // namespace
