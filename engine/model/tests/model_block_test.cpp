// Tests of the model block: a new model's control symbols and header, deep copies,
// freeing, the information stamp and the cached built-in symbols.
#include "engine/model/model_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "engine/model/expr_node.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_state.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/run_flags.h"
#include "engine/model/tests/model_test_support.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

class ModelBlock : public ::testing::Test {
protected:
    model_hnd model = nullptr;
    std::optional<model_test::parse_scope> parse;

    static void SetUpTestSuite() { model_test::start_model_layer(); }
    void SetUp() override
    {
        parse.emplace();
        set_preference(&tag_engine_preferences::toolkit_gui, 0);
    }
    void TearDown() override
    {
        free_model(model, 0);
        parse.reset();
    }

    uint32_t find(model_hnd m, const char *name)
    {
        std::string text(name);
        return find_symbol(m, text.data(), 0);
    }
    uint32_t add(model_hnd m, const char *name)
    {
        std::string text(name);
        return add_symbol(m, text.data(), 0, 0);
    }
};

bool registered(model_hnd m)
{
    for (int i = 0; i < registered_model_count(); i++)
        if (registered_model(i) == m) return true;
    return false;
}

}  // namespace

TEST_F(ModelBlock, NewModelHoldsTimeControlsAndRootGroup)
{
    model = new_model("/some/folder/My Model.mdl", 1, 0);
    ASSERT_NE(model, nullptr);
    tag_model_block *m = model_head(model);
    EXPECT_EQ(m->symbol_count, 6);
    EXPECT_EQ(m->hash_size, 100);
    EXPECT_EQ(m->overflow_used, 34u);
    EXPECT_TRUE(registered(model));

    uint32_t time = find(model, "Time");
    ASSERT_EQ(time, first_symbol_off);  // the first entry follows the 252-byte header
    tag_sym_entry *t = sym_entry(model, time);
    EXPECT_EQ(t->type, TIME_BASE);
    EXPECT_EQ(t->range_min, 0.0f);
    EXPECT_EQ(t->range_max, 1.0f);
    EXPECT_EQ(t->flags & sym_flag_kind_set, sym_flag_kind_set);
    EXPECT_EQ(t->subscripts, scalar_sub_rec);
    EXPECT_STREQ(pool_text(m->comment_pool, t->comment), "Internally defined simulation time.");

    uint32_t initial = find(model, "INITIAL TIME");
    for (const char *name : {"INITIAL TIME", "FINAL TIME", "TIME STEP", "SAVEPER"}) {
        uint32_t sym = find(model, name);
        ASSERT_NE(sym, 0u) << name;
        EXPECT_EQ(sym_entry(model, sym)->subscripts, scalar_sub_rec) << name;
    }

    // Time = INTEG (1, INITIAL TIME) as five nodes.
    tag_expr_node *n = equation_nodes(model, t->first_equation);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n[0].code, LEVEL);
    EXPECT_EQ(n[0].next, 2);
    EXPECT_EQ(n[0].child, 1);
    EXPECT_EQ(n[1].code, NAME);
    EXPECT_EQ(n[1].payload, time);
    EXPECT_EQ(n[2].code, INTEG);
    EXPECT_EQ(n[3].code, NUMBER);
    EXPECT_EQ(expr_node_number(&n[3]), 1.0f);
    EXPECT_EQ(n[4].code, NAME);
    EXPECT_EQ(n[4].payload, initial);

    uint32_t group = find(model, ".my model");
    ASSERT_NE(group, 0u);
    EXPECT_EQ(m->root_group, group);
    EXPECT_EQ(sym_entry(model, group)->type, GROUP);
    EXPECT_EQ(sym_entry(model, group)->group, group);

    tag_sub_rec *shared = sub_record(model, scalar_sub_rec);
    EXPECT_EQ(shared->element_count, 1u);
    EXPECT_EQ(shared->n_dims, 0);

    // Packed fields are copied out before the checks take references to them.
    tag_model_settings *settings = m->settings;
    ASSERT_NE(settings, nullptr);
    uint32_t version = settings->version;
    model_hnd owner = settings->owner;
    tag_hblk_head **heap = settings->heap;
    EXPECT_EQ(version, 364u);
    EXPECT_EQ(owner, model);
    EXPECT_NE(heap, nullptr);
}

TEST_F(ModelBlock, WithoutTimeEquationOnlyTimeAndGroup)
{
    model = new_model(nullptr, 0, 0);
    tag_model_block *m = model_head(model);
    EXPECT_EQ(m->symbol_count, 2);
    uint32_t time = find(model, "time");
    ASSERT_NE(time, 0u);
    EXPECT_EQ(sym_entry(model, time)->first_equation, 0u);
    EXPECT_EQ(find(model, "TIME STEP"), 0u);
    EXPECT_EQ(symbol_name_text(model, m->root_group), std::string("."));
}

TEST_F(ModelBlock, CopySurvivesTheSourceAndOwnsEveryBlock)
{
    model_hnd source = new_model("a.mdl", 1, 0);
    uint32_t stock = add(source, "Stock");
    sym_entry(source, stock)->comment = hblk_heap_add_string(model_head(source)->comment_pool, "a stock", 0);
    model_head(source)->tool_entry = 3;

    model = duplicate_model(source, 1);
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(registered(model));
    tag_model_block *m = model_head(model);
    tag_model_block *s = model_head(source);
    EXPECT_NE(+m->name_pool, +s->name_pool);
    EXPECT_NE(+m->hash_buckets, +s->hash_buckets);
    EXPECT_NE(+m->sorted_symbols, +s->sorted_symbols);
    EXPECT_EQ(m->tool_entry, 0);
    tag_model_settings *copied = m->settings, *original = s->settings;
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, original);
    tag_hblk_head **copied_heap = copied->heap, **original_heap = original->heap;
    model_hnd owner = copied->owner;
    uint32_t version = copied->version;
    EXPECT_NE(copied_heap, original_heap);
    EXPECT_EQ(owner, model);
    EXPECT_EQ(version, 364u);  // within the first 320 bytes

    free_model(source, 0);
    EXPECT_FALSE(registered(source));

    EXPECT_EQ(find(model, "stock"), stock);
    EXPECT_EQ(find(model, "TIME STEP"), find(model, "time_step"));
    EXPECT_STREQ(pool_text(m->comment_pool, sym_entry(model, stock)->comment), "a stock");
    // The copy keeps growing on its own.
    uint32_t flow = add(model, "Flow");
    EXPECT_NE(flow, 0u);
    EXPECT_EQ(find(model, "FLOW"), flow);
}

TEST_F(ModelBlock, CopyWithoutSettingsHasNone)
{
    model_hnd source = new_model(nullptr, 0, 0);
    model = duplicate_model(source, 0);
    tag_model_settings *settings = model_head(model)->settings;
    EXPECT_EQ(settings, nullptr);
    free_model(source, 0);
    EXPECT_EQ(duplicate_model(nullptr, 1), nullptr);
}

TEST_F(ModelBlock, FreeAcceptsNullAndOwnedRunArrays)
{
    free_model(nullptr, 0);
    model = new_model(nullptr, 1, 0);
    tag_model_block *m = model_head(model);
    m->level_slot_count = 2;
    m->aux_slot_count = 3;
    m->value_vector = static_cast<double *>(sized_alloc(5 * sizeof(double)));
    m->slot_types = static_cast<uint8_t *>(sized_alloc(5));
    m->range_block = hblk_create(0, 0, 0);
    // the whole table as a run data file gives it: 500 slots, the entry count and entries
    m->list_cache = static_cast<tag_hblk_head ***>(sized_alloc(4036));
    memset(m->list_cache, 0, 4036);
    m->list_cache[7] = hblk_create(0, 0, 0);

    model_hnd copy = duplicate_model(model, 0);
    tag_model_block *c = model_head(copy);
    EXPECT_EQ(+c->list_cache, nullptr);
    EXPECT_NE(+c->value_vector, +m->value_vector);
    EXPECT_NE(+c->range_block, +m->range_block);
    free_model(copy, 0);
    // TearDown frees the original with its cache; a sanitizer build catches a double free.
}

// A freed model is forgotten by whatever pointed at it: the run context whose arrays it
// held, the parse that entered names into it and the session that had it as current.
TEST_F(ModelBlock, AFreedModelIsForgottenByTheRunTheParseAndTheSession)
{
    model = new_model(nullptr, 1, 0);
    model_hnd copy = duplicate_model(model, 0);
    run_ctx->model = parse_state.model = copy;
    make_current_model(copy);
    free_model(copy, 0);
    EXPECT_EQ(run_ctx->model, nullptr);
    EXPECT_EQ(parse_state.model, nullptr);
    EXPECT_EQ(current_model(), nullptr);
    // another model's freeing leaves them alone
    copy = duplicate_model(model, 0);
    run_ctx->model = parse_state.model = model;
    make_current_model(model);
    free_model(copy, 0);
    EXPECT_EQ(run_ctx->model, model);
    EXPECT_EQ(parse_state.model, model);
    EXPECT_EQ(current_model(), model);
    run_ctx->model = parse_state.model = nullptr;
    make_current_model(nullptr);
}

TEST_F(ModelBlock, StampCutsInfoToSeventyFiveCharacters)
{
    model = new_model(nullptr, 0, 0);
    std::string long_name = "/x/" + std::string(100, 'n');
    stamp_model_info(model, long_name.c_str());
    tag_model_block *m = model_head(model);
    EXPECT_EQ(std::strlen(m->settings->model_info), 75u);
    EXPECT_EQ(m->settings->model_info[0], '(');
    EXPECT_EQ(m->stamp_mark, 13);

    stamp_model_info(model, "short.mdl");
    std::string info = m->settings->model_info;
    EXPECT_NE(info.find(") From short.mdl"), std::string::npos) << info;
    // Without a name the file name of the current stamp is kept.
    stamp_model_info(model, nullptr);
    EXPECT_STREQ(model_info_file_name(m->settings->model_info), "short.mdl");
}

TEST_F(ModelBlock, InfoFileNameTable)
{
    struct row {
        const char *info;
        const char *expected;
    } rows[] = {
        {"(Mon Jan 1 2024) From model.mdl", "model.mdl"},
        {"no bracket", ""},
        {"(x) Fr", ""},
        {"", ""},
    };
    for (size_t i = 0; i < std::size(rows); i++)
        EXPECT_STREQ(model_info_file_name(rows[i].info), rows[i].expected) << "row " << i;
}

// The control symbols are those of the model asked, whichever model they were last looked
// up in (here one that has no SAVEPER), stay as found until they are looked up again in
// that model, and go with it.
TEST_F(ModelBlock, ControlSymbolsAreThoseOfTheModelAsked)
{
    model = new_model(nullptr, 1, 0);
    model_hnd other = new_model(nullptr, 0, 0);
    add(other, "stock");
    cache_builtin_symbols(model);
    EXPECT_EQ(builtin_symbols(model).time, find(model, "Time"));
    EXPECT_EQ(builtin_symbols(model).time_step, find(model, "TIME STEP"));
    EXPECT_EQ(builtin_symbols(model).saveper, find(model, "SAVEPER"));

    EXPECT_EQ(builtin_symbols(other).saveper, 0u);
    uint32_t saveper = add(other, "SAVEPER");
    EXPECT_EQ(builtin_symbols(other).saveper, 0u);
    cache_builtin_symbols(other);
    EXPECT_EQ(builtin_symbols(other).saveper, saveper);
    EXPECT_EQ(builtin_symbols(model).saveper, find(model, "SAVEPER"));

    // freeing the model they were looked up in forgets them: no symbols of a freed model
    // for the next model asked, a null one included
    cache_builtin_symbols(other);
    free_model(other, 0);
    EXPECT_EQ(builtin_symbols(nullptr).saveper, 0u);
    EXPECT_EQ(builtin_symbols(nullptr).time, 0u);
}

TEST_F(ModelBlock, TokenLogGrowsBy512)
{
    uint32_t before = parse_state.buffers.token_log_capacity;
    grow_token_log();
    EXPECT_EQ(parse_state.buffers.token_log_capacity, before + 512);
    ASSERT_NE(parse_state.buffers.token_log, nullptr);
    parse_state.buffers.token_log[parse_state.buffers.token_log_capacity - 1] = 'x';  // the whole capacity is usable
}

TEST_F(ModelBlock, SymbolEntryOutsideTheTableIsNull)
{
    model = new_model("", 1, 0);
    ASSERT_NE(model, nullptr);
    const uint32_t last = add(model, "last one");
    ASSERT_NE(sym_entry(model, last), nullptr);
    const uint32_t used = model_head(model)->head.curind;
    const struct {
        int row;
        uint32_t sym;
        bool inside;
    } rows[] = {
        {1, first_symbol_off, true},
        {2, last, true},
        {3, 0, false},
        {4, 5, false},                                   // the model header, no entry
        {5, first_symbol_off - 1, false},
        {6, used - sym_entry_words + 1, false},          // would run past the words in use
        {7, used, false},
        {8, 0xFFFFFFFFu, false},                         // no wrap-around
        {9, 0xFFFFFFFFu - sym_entry_words + 2, false},
    };
    for (const auto &r : rows) EXPECT_EQ(sym_entry(model, r.sym) != nullptr, r.inside) << "row " << r.row;
    EXPECT_EQ(symbol_name_text(model, used + 1000), nullptr) << "names go through the same check";
}
