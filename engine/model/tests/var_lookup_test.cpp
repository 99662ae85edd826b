// Tests of resolving references written as text to types and value slots, the embedded
// lookup of WITH LOOKUP variables and clearing symbol flags.
#include "engine/model/var_lookup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/model/expr_node.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/utf8_text.h"
#include "engine/model/tests/model_test_support.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

// The model is put together by hand, with no equations parsed, so that the slots are known
// numbers: Stock is a scalar at slot 1, and Sales has an element for each pair of a Region and a
// Product element. The helpers write symbol entries and records straight into the model's blocks,
// and lookup() then asks for a reference against them.
class VarLookup : public ::testing::Test {
protected:
    model_hnd model = nullptr;
    // Held as an optional so that the scope opens in SetUp and closes in TearDown, after the model
    // has been freed, rather than with the fixture object.
    std::optional<model_test::parse_scope> parse;
    uint32_t region = 0, product = 0, sales = 0, stock = 0;
    std::vector<uint32_t> regions, products;

    static void SetUpTestSuite() { model_test::start_model_layer(); }
    void SetUp() override
    {
        parse.emplace();
        set_preference(&tag_engine_preferences::toolkit_gui, 0);
        model = new_model(nullptr, 1, 0);
        // Messages left from creating the model are dropped, because several tests demand that a
        // lookup reports nothing or exactly one message.
        take_delivered_messages();

        stock = add("Stock", LEVEL);
        sym_entry(model, stock)->first_slot = 1;
        region = make_range("Region", {"north", "south"}, regions);
        product = make_range("Product", {"p0", "p1", "p2"}, products);
        // Sales[Region, Product] from slot 10, strides 3 and 1.
        sales = add("Sales", AUXILIARY);
        sym_entry(model, sales)->first_slot = 10;
        // Product varies fastest. An element's slot is 10 + 3 * region position + product
        // position, which gives the six slots 10 (north,p0) to 15 (south,p2).
        sym_entry(model, sales)->subscripts = sub_rec({region, product}, {3, 1});
    }
    void TearDown() override
    {
        free_model(model, 0);
        parse.reset();
    }

    // Sets the type directly where a parser would have inferred it. The name is copied first
    // because add_symbol takes a writable buffer. The result is the symbol's offset, from which
    // callers fetch the entry again each time instead of keeping a pointer over further additions.
    uint32_t add(const char *name, int type)
    {
        std::string text(name);
        uint32_t sym = add_symbol(model, text.data(), 0, 0);
        sym_entry(model, sym)->type = static_cast<uint8_t>(type);
        return sym;
    }
    // A range with its elements and its record in range_block.
    uint32_t make_range(const char *name, std::vector<const char *> elements, std::vector<uint32_t> &out)
    {
        // out must be empty on entry: its size becomes the element count, and its indexes become
        // the element positions.
        uint32_t range = add(name, FVAR);
        for (const char *e : elements) out.push_back(add(e, FCONST));
        tag_model_block *m = model_head(model);
        if (!m->range_block) m->range_block = hblk_create(0, 0, 0);
        // The record is three words followed by one word per element, so Region with two elements
        // takes 4 * (3 + 2) = 20 bytes. Word 0 is the range, word 1 the count; word 2 is not
        // written here.
        uint32_t rec = hblk_append(m->range_block, 4 * (3 + static_cast<uint32_t>(out.size())), 0);
        uint32_t *w = hblk_ptr(m->range_block, rec);
        w[0] = range;
        w[1] = static_cast<uint32_t>(out.size());
        for (size_t i = 0; i < out.size(); i++) {
            w[3 + i] = out[i];
            sym_entry(model, out[i])->range_record = rec;
            // For an element, first_slot is its position in the range counted from 0. It is the
            // factor that a stride multiplies: south is 1, so it adds 1 * 3 to a slot of Sales.
            sym_entry(model, out[i])->first_slot = static_cast<int64_t>(i);
        }
        sym_entry(model, range)->range_record = rec;
        return range;
    }
    // ranges and strides run in parallel and need the same length, since the loop is bounded by
    // ranges alone. The result is the record's offset in the pool, the form in which a symbol
    // entry refers to it.
    uint32_t sub_rec(std::vector<uint32_t> ranges, std::vector<int64_t> strides)
    {
        tag_hblk_head **pool = model_head(model)->record_pool;
        uint32_t off = hblk_append(pool, sizeof(tag_sub_rec), 0);
        tag_sub_rec *r = reinterpret_cast<tag_sub_rec *>(hblk_ptr(pool, off));
        r->n_dims = static_cast<int16_t>(ranges.size());
        for (size_t i = 0; i < ranges.size(); i++) {
            r->ranges[i] = ranges[i];
            r->strides[i] = strides[i];
        }
        return off;
    }
    // Returns the type of what the text refers to, or 0 when it cannot be resolved. slot is an
    // output that has a meaning only with a type other than 0.
    int lookup(const char *text, int64_t *slot, int allow_range = 0, int mode = 0)
    {
        return var_slot_from_name(model, text, nullptr, slot, allow_range, mode);
    }
};

}  // namespace

TEST_F(VarLookup, ReferencesResolveToTypeAndSlot)
{
    struct row {
        const char *text;
        int allow_range;
        int type;      // 0: not resolved
        int64_t slot;  // checked when resolved
    } rows[] = {
        {"Stock", 0, LEVEL, 1},                   // 0
        {"stock", 0, LEVEL, 1},                   // 1
        {"Sales[south,p2]", 0, AUXILIARY, 15},    // 2 10 + 3*1 + 1*2
        {"sales[ north , p0 ]", 0, AUXILIARY, 10},  // 3
        {"Sales[north]", 0, 0, 0},                // 4 too few subscripts
        {"Sales[north,p0,p1]", 0, 0, 0},          // 5 too many
        {"Stock[north]", 0, 0, 0},                // 6 scalar with a subscript
        {"Sales[p0,north]", 0, 0, 0},             // 7 elements of the wrong ranges
        {"Sales[Region,p1]", 0, 0, 0},            // 8 a range without allow_range
        {"Sales[Region,p1]", 1, 0, 0},            // 9 no element selected
        {"Sales[south,nothing]", 0, 0, 0},        // 10 unknown element
        {"Nobody", 0, 0, 0},                      // 11
        {"Sales[south", 0, 0, 0},                 // 12 syntax error
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        // Starting each row at -1 keeps the slot of an earlier row from passing for this one's.
        int64_t slot = -1;
        int type = lookup(rows[i].text, &slot, rows[i].allow_range);
        EXPECT_EQ(type, rows[i].type) << "row " << i;
        if (rows[i].type) {
            EXPECT_EQ(slot, rows[i].slot) << "row " << i;
        }
    }
    EXPECT_TRUE(take_delivered_messages().empty());  // failures report nothing
}

TEST_F(VarLookup, RangeStandsForItsSelectedElement)
{
    // Bit 0x0002 on an element makes it the selected one of its range; here that is south.
    sym_entry(model, regions[1])->flags |= 0x0002;
    int64_t slot = 0;
    EXPECT_EQ(lookup("Sales[Region,p1]", &slot, 1), AUXILIARY);
    // Region gives south at position 1, hence 3, and p1 gives 1, so the slot is 14.
    EXPECT_EQ(slot, 10 + 3 + 1);
    // The selection is still in place, yet without allow_range the range name is refused.
    EXPECT_EQ(lookup("Sales[Region,p1]", &slot, 0), 0);
}

TEST_F(VarLookup, TestInputsAndConstraintsHaveSlotZero)
{
    uint32_t test = add("Check Me", TEST_INPUT);
    add("Limit", CONSTRAINT);
    // A slot other than 0 is stored on purpose, to show that the answer 0 does not come from the
    // entry.
    sym_entry(model, test)->first_slot = 44;
    int64_t slot = -1;
    // The bracketed names are no symbols of this model, so a test input resolves without its
    // subscripts being looked up.
    EXPECT_EQ(lookup("Check Me[anything,at,all]", &slot), TEST_INPUT);
    EXPECT_EQ(slot, 0);
    slot = -1;
    EXPECT_EQ(lookup("Limit", &slot), CONSTRAINT);
    EXPECT_EQ(slot, 0);
}

TEST_F(VarLookup, CheckedModelAnswersFromSlotTypes)
{
    uint32_t table = add("Table", LOOKUP);
    sym_entry(model, table)->first_slot = 2;
    tag_model_block *m = model_head(model);
    m->level_slot_count = 4;
    m->aux_slot_count = 16;
    // One byte per slot: 4 level slots and 16 auxiliary slots make 20.
    m->slot_types = static_cast<uint8_t *>(sized_alloc(20));
    std::memset(m->slot_types, AUXILIARY, 20);
    // Slot 15 is Sales[south,p2], while Sales[north,p2] at slot 12 stays AUXILIARY. Two elements
    // of one variable can thus answer with different types.
    m->slot_types[15] = CONSTANT;
    // This is Table's own slot. The wrong type is planted there so that an answer of LOOKUP can
    // only have come from the symbol.
    m->slot_types[2] = CONSTANT;

    int64_t slot;
    EXPECT_EQ(lookup("Sales[south,p2]", &slot), AUXILIARY);  // before the check: own type
    m->check_passed = 1;
    EXPECT_EQ(lookup("Sales[south,p2]", &slot), CONSTANT);
    EXPECT_EQ(lookup("Sales[north,p2]", &slot), AUXILIARY);
    EXPECT_EQ(lookup("Table", &slot), LOOKUP);  // never from the slot table
    EXPECT_TRUE(take_delivered_messages().empty());

    // Mode 1 names every data variable among the users of a constant-typed reference.
    uint32_t data = add("Imports", EXG);
    uint32_t other = add("Other", AUXILIARY);
    m = model_head(model);
    m->uses_block = hblk_create(0, 0, 0);
    uint32_t list = hblk_append(m->uses_block, 12, 0);
    uint32_t *w = hblk_ptr(m->uses_block, list);
    // A uses record starts with the number of users, followed by their symbols.
    w[0] = 2;
    w[1] = data;
    w[2] = other;
    sym_entry(model, sales)->uses = list;
    EXPECT_EQ(lookup("Sales[south,p2]", &slot, 0, 1), CONSTANT);
    auto delivered = take_delivered_messages();
    // ASSERT, since the lines below index the first message and must not run on an empty vector.
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].kind, 3);
    EXPECT_NE(delivered[0].text.find("Imports"), std::string::npos) << delivered[0].text;
}

TEST_F(VarLookup, WithLookupVariableLeadsToItsLookup)
{
    uint32_t input = add("Input", AUXILIARY);
    uint32_t table = add("#Effect#", LOOKUP);
    sym_entry(model, table)->first_slot = 3;
    uint32_t effect = add("Effect", AUXILIARY);
    sym_entry(model, effect)->first_slot = 7;
    // Effect = WITH LOOKUP (Input, #Effect#), after a leading comment node.
    tag_model_block *m = model_head(model);
    // The equation record has 20 bytes ahead of its nodes, and each of the five nodes takes 12.
    uint32_t eq = hblk_heap_alloc(m->equation_heap, 20 + 5 * 12, 1, 0);
    tag_expr_node *n = equation_nodes(model, eq);
    n[0].code = COMMENT;
    n[0].next = 1;
    n[1].code = AUXILIARY;
    n[1].next = 2;
    // Links count nodes from the node that holds them: child 1 leads from node 1 to node 2, the
    // name on the left, and next 2 leads to node 3, the right side.
    n[1].child = 1;
    n[2].code = NAME;
    n[2].payload = effect;
    n[3].code = WITH_LOOKUP;
    n[3].next = 1;
    n[4].code = NAME;
    n[4].payload = table;
    (void)input;
    sym_entry(model, effect)->first_equation = eq;
    EXPECT_EQ(embedded_lookup_of(model, effect), table);
    // Stock has no equation at all, which gives 0 just as a variable without a lookup of its own
    // would.
    EXPECT_EQ(embedded_lookup_of(model, stock), 0u);

    sym_entry(model, effect)->flags |= 0x0001;
    int64_t slot;
    EXPECT_EQ(lookup("Effect", &slot, 0, 0), AUXILIARY);
    EXPECT_EQ(slot, 7);
    // Mode 2 follows the variable to its lookup and gives that symbol's type and slot, 3, where
    // mode 0 stays with Effect at slot 7.
    EXPECT_EQ(lookup("Effect", &slot, 0, 2), LOOKUP);
    EXPECT_EQ(slot, 3);
}

TEST_F(VarLookup, ElementSlotsOfRunFiles)
{
    struct row {
        const char *text;
        bool found;
        int64_t slot;
    } rows[] = {
        {"Sales[south,p1]", true, 14},
        {"Stock", true, 1},
        {"Sales[Region,p1]", false, 0},  // ranges never stand for elements here
        {"Sales[p1,south]", false, 0},
        {"Sales[", false, 0},
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        int64_t slot = -1;
        // The result is a symbol, not a type, and 0 means not found. South and p1 give 10 + 3 + 1
        // = 14.
        uint32_t sym = find_run_element(model, rows[i].text, &slot);
        EXPECT_EQ(sym != 0, rows[i].found) << "row " << i;
        if (rows[i].found) {
            EXPECT_EQ(slot, rows[i].slot) << "row " << i;
        }
    }
}

TEST_F(VarLookup, ClearFlagsOnEverySymbol)
{
    sym_entry(model, stock)->flags |= 0x0014;
    sym_entry(model, sales)->flags |= 0x0004 | sym_flag_delete;
    clear_symbol_flags(model, 0x0014);
    EXPECT_EQ(sym_entry(model, stock)->flags & 0x0014, 0);
    // The whole flag word is compared: 0x0004 must be gone and the delete flag, which is outside
    // the mask, must be left.
    EXPECT_EQ(sym_entry(model, sales)->flags, sym_flag_delete);
}

TEST_F(VarLookup, CommentTexts)
{
    tag_model_block *m = model_head(model);
    uint32_t off = hblk_heap_add_string(m->comment_pool, "a comment", 0);
    EXPECT_STREQ(model_text_at(model, off, 1), "a comment");
    // Offset 0 stands for no text. Like a null model, it gives an empty string and not a null
    // pointer, so a caller can print the result unchecked.
    EXPECT_STREQ(model_text_at(model, 0, 1), "");
    EXPECT_STREQ(model_text_at(nullptr, off, 0), "");
}
