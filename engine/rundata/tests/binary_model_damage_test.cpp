// Damaged binary models: good binary model files (testdata/models/*.ymfx) with the few
// bytes changed that once made the model check or the run follow a reference out of its
// block, loop for ever or trust a count of the writer's. Each is refused with a message
// naming the file as damaged, or, where only the writer's check results are wrong, loaded
// to be checked again.
#include <gtest/gtest.h>

#include "engine/model/model_check.h"
#include "engine/rundata/loaded_model_check.h"
#include "engine/runtime/message_ids.h"
#include "engine/rundata/tests/run_file_fixture.h"

using namespace run_fixture;

namespace {

class DamagedBinaryModel : public RunFileTest {
protected:
    std::string file = path("damaged.ymfx");

    static std::string fixture(const char *name)
    {
        return test_support::read_file(std::string(PELGOR_TESTDATA_DIR) + "/models/" + name);
    }
    model_hnd load(const std::string &bytes)
    {
        test_support::write_file(file, bytes);
        return load_run_file(file.c_str(), 2, file_kind_run_data_x, 0, 0);
    }
};

struct tag_byte_change {
    size_t at;
    uint8_t value;
};

// Byte offsets in growth.ymfx: the model block at 320 (entries from 592, 88 bytes each),
// the ordered list at 1648, the name pool at 1696, the record pool at 3716, the equation
// heap at 4436 (Time's number 1 at 4524; records 51, 105 and 121 have their nodes at
// 4660, 4876 and 4940). In
// sim_macros.ymfx byte 34584 is the payload of a NAME in a macro's equation (its entry 2),
// byte 25274 lies in the counts of a macro record, byte 11120 in its ordered list, byte
// 38704 in a link to an equation record (which 0xFF moves into the record at word 246),
// byte 19780 in the symbol on the left side of that record, the equation of smoothed i
// (which 0x80 turns into the macro SMOOTH3).
TEST_F(DamagedBinaryModel, ReferencesOutOfTheirBlockAreRefused)
{
    struct row {
        int id;
        const char *what;
        const char *model;
        std::vector<tag_byte_change> changes;
    } const rows[] = {
        {1, "a sibling link far past its record", "growth.ymfx", {{4903, 0x21}}},
        {2, "a sibling link back to its record's first node", "growth.ymfx", {{4686, 0xFE}, {4687, 0xFF}}},
        {3, "a leaf's symbol inside an entry", "growth.ymfx", {{4676, 107}}},
        {4, "a leaf's symbol in front of the entries", "growth.ymfx", {{4968, 47}}},
        {5, "a node of no known kind", "growth.ymfx", {{4660, 127}}},
        {6, "a unit's first equation past the equation heap", "growth.ymfx", {{1302, 5}}},
        {7, "TIME STEP's units record past the units block", "growth.ymfx", {{868, 237}}},
        {8, "the subscript chain leading out of the record pool", "growth.ymfx", {{3739, 3}}},
        {9, "an ordered-list entry inside an entry", "growth.ymfx", {{1648, 55}}},
        {10, "a free chunk of the name pool reaching past it", "growth.ymfx", {{1913, 0xFF}}},
        {11, "a macro's name of an entry past its entries", "sim_macros.ymfx", {{34584, 84}}},
        {12, "a macro's inputs, outputs and locals more than its entries", "sim_macros.ymfx", {{25274, 207}}},
        {13, "an entry listed twice in the ordered list, another left out", "sim_macros.ymfx", {{11120, 0x80}}},
        {14, "an equation's record starting inside another's", "sim_macros.ymfx", {{38704, 0xFF}}},
        {15, "an equation whose left side names a macro, not its variable", "sim_macros.ymfx", {{19780, 0x80}}},
        {16, "Time's rate a number other than 1", "growth.ymfx", {{4527, 0x1F}}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.id) + ": " + r.what);
        std::string bytes = fixture(r.model);
        for (const tag_byte_change &c : r.changes) {
            ASSERT_LT(c.at, bytes.size());
            ASSERT_NE(static_cast<uint8_t>(bytes[c.at]), c.value);
            bytes[c.at] = static_cast<char>(c.value);
        }
        model_hnd model = load(bytes);
        EXPECT_EQ(model, nullptr);
        if (model) free_model(model, 0);
        EXPECT_TRUE(delivered(take_delivered_messages(), msg_binary_model_damaged, msg_error));
    }
    for (const char *name : {"growth.ymfx", "sim_macros.ymfx"}) {
        model_hnd model = load(fixture(name));
        EXPECT_NE(model, nullptr) << name;
        if (model) free_model(model, 0);
    }
}

// A binary model whose file leaves out the equation heap, while its entries name equations:
// the check followed them into a heap that was not there.
TEST_F(DamagedBinaryModel, AModelWithoutItsEquationHeapIsRefused)
{
    model_hnd model = load(fixture("no_equation_heap.ymfx"));
    EXPECT_EQ(model, nullptr);
    if (model) free_model(model, 0);
    EXPECT_TRUE(delivered(take_delivered_messages(), msg_binary_model_damaged, msg_error));
}

// An equation heap the file marks a plain block has no free list: the check once walked
// its words as one, out of the block, in a model whose records named no equation.
TEST_F(DamagedBinaryModel, AnEquationHeapThatIsAPlainBlockIsRefused)
{
    model_hnd model = new_model(nullptr, 1, 0);
    ASSERT_TRUE(loaded_model_sound(model));
    tag_hblk_head **plain = hblk_create(64, 0, 0);
    hblk_append(plain, 64, 0);
    uint32_t *w = hblk_ptr(plain, 0);
    for (uint32_t i = hblk_header_words; i < (*plain)->curind; i++) w[i] = 0x10000 + i;  // far past the block
    std::swap(model_head(model)->equation_heap, plain);
    EXPECT_FALSE(loaded_model_sound(model));
    std::swap(model_head(model)->equation_heap, plain);
    hblk_free(plain);
    free_model(model, 0);
}

// The stateful-object count lies in the model block the writer's check filled: with its
// high bytes set a run without a new check wrote billions of objects. The element count of
// the scalar subscript record is the check's as well: with a byte of it set, the check
// gave the model 117 million value slots and its run a file of 2 GB.
TEST_F(DamagedBinaryModel, ALoadedModelIsCheckedAgainBeforeItRuns)
{
    const std::string good = fixture("growth.ymfx");
    auto changed = [&good](size_t at, uint8_t value) {
        std::string bytes = good;
        bytes[at] = static_cast<char>(value);
        return bytes;
    };
    const std::string objects = changed(355, 0x89);    // the high byte of the stateful-object count
    const std::string elements = changed(3742, 0xFF);  // the third byte of the scalar record's element count
    uint64_t good_slots = 0;
    for (const std::string *b : {&good, &objects, &elements}) {
        model_hnd model = load(*b);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model_head(model)->check_passed, 0);
        EXPECT_EQ(model_head(model)->check_state, check_state_stale);
        check_model(model, 1, 0);
        EXPECT_EQ(model_head(model)->check_passed, 1);
        const uint64_t slots = model_head(model)->level_slot_count + model_head(model)->aux_slot_count;
        if (b == &good) good_slots = slots;
        EXPECT_EQ(slots, good_slots);
        const uint64_t objects = model_head(model)->memory_slot_count;  // a packed field: read by value
        EXPECT_EQ(objects, 0u);
        free_model(model, 0);
    }
}

// A damaged byte of sim_macros.ymfx that the load takes (the shape of a tree is the
// check's to judge): byte 20074 lies in a call's argument list, which leaves a list node
// without its argument. The check before a run fails instead of crashing.
TEST_F(DamagedBinaryModel, AnExpansionThatFailsLeavesTheCheckFailed)
{
    for (const tag_byte_change &c : {tag_byte_change{20074, 0x00}}) {
        SCOPED_TRACE("byte " + std::to_string(c.at));
        std::string bytes = fixture("sim_macros.ymfx");
        ASSERT_NE(static_cast<uint8_t>(bytes[c.at]), c.value);
        bytes[c.at] = static_cast<char>(c.value);
        model_hnd model = load(bytes);
        ASSERT_NE(model, nullptr);
        recheck_model(model);  // as before a run
        EXPECT_EQ(model_head(model)->check_passed, 0);
        free_model(model, 0);
    }
}

}  // namespace
