// Storing reference-mode points into the current set: the entry of the key, an empty entry
// reused, a new entry appended with room grown by ten, value areas kept or replaced.
#include "engine/files/refmode_store.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/model/symbol_table.h"
#include "files_test_support.h"

namespace {

using V = std::vector<float>;

class RefmodeStore : public ::testing::Test {
protected:
    model_hnd model = nullptr;
    tag_model_settings *s = nullptr;

    void SetUp() override
    {
        model = new_model(nullptr, 1, 0);
        s = settings_of(model);
        s->owns_runs = 1;  // as a model read from a file: its sets go with it
        ASSERT_NE(new_refmode_set(s, "base", 2), nullptr);
    }
    void TearDown() override { free_model(model, 0); }

    static tag_var_element key(uint32_t variable)
    {
        tag_var_element k{};
        k.variable = variable;
        return k;
    }
    int32_t store(uint32_t variable, const V &x, const V &y)
    {
        tag_var_element k = key(variable);
        return store_refmode_points(s, &k, x.data(), y.data(), static_cast<int32_t>(x.size()));
    }
    tag_refmode_set *set() { return refmode_set(s, current_refmode_set_index(s)); }
    V values(int32_t entry)
    {
        tag_refmode_slot *slot = refmode_slot(set(), entry);
        const float *p = refmode_points(set(), slot);
        return p ? V(p, p + 2 * slot->n_points) : V{};
    }
};

TEST_F(RefmodeStore, EntriesAreFoundReusedAndAppended)
{
    EXPECT_EQ(store(100, {0, 5}, {1, 2}), 0);
    EXPECT_EQ(store(200, {0}, {7}), 1);
    EXPECT_EQ(set()->spare, 1) << "the set counts as edited";
    EXPECT_EQ(store(100, {0, 5, 10}, {1, 2, 3}), 0) << "the same key: the same entry";
    EXPECT_EQ(values(0), (V{0, 5, 10, 1, 2, 3}));
    EXPECT_EQ(set()->n_used, 2);
    EXPECT_EQ(set()->room, 2);

    // a full set grows by room for ten entries
    EXPECT_EQ(store(300, {1}, {9}), 2);
    EXPECT_EQ(set()->n_used, 3);
    EXPECT_EQ(set()->room, 12);
    EXPECT_EQ(values(0), (V{0, 5, 10, 1, 2, 3})) << "entries survive the move";
    EXPECT_EQ(refmode_slot(set(), 2)->variable, 300u);

    // an emptied entry is taken by the next new key, before appending
    empty_refmode_entry(set(), 1);
    EXPECT_EQ(values(1), V{});
    EXPECT_EQ(store(400, {2, 3}, {4, 5}), 1);
    EXPECT_EQ(refmode_slot(set(), 1)->variable, 400u);
    EXPECT_EQ(values(1), (V{2, 3, 4, 5}));
    EXPECT_EQ(set()->n_used, 3);
}

TEST_F(RefmodeStore, ShrinkingKeepsTheAreaAndGrowingReplacesIt)
{
    ASSERT_EQ(store(100, {0, 1, 2, 3}, {4, 5, 6, 7}), 0);
    uint32_t area = refmode_slot(set(), 0)->points;
    ASSERT_EQ(store(100, {9, 8}, {7, 6}), 0);
    EXPECT_EQ(refmode_slot(set(), 0)->points, area);
    EXPECT_EQ(values(0), (V{9, 8, 7, 6}));
    ASSERT_EQ(store(100, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}), 0);
    EXPECT_NE(refmode_slot(set(), 0)->points, area);
    EXPECT_EQ(values(0), (V{0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5}));
}

TEST_F(RefmodeStore, WithoutASetNothingIsStored)
{
    model_hnd bare = new_model(nullptr, 1, 0);
    tag_var_element k = key(1);
    float x = 0, y = 0;
    EXPECT_EQ(store_refmode_points(settings_of(bare), &k, &x, &y, 1), -1);
    EXPECT_EQ(current_refmode_set_index(settings_of(bare)), -1);
    free_model(bare, 0);
}

}  // namespace
