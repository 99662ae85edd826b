// Tests of the symbol table: name normalisation, lookup through buckets and overflow
// groups across rebuilds, the ordered list, renaming, purging and reuse of entries,
// refused names, subscript range placeholders and numbered name runs.
#include "engine/model/symbol_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/model/expr_node.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_state.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/names.h"
#include "engine/model/tests/model_test_support.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

class SymbolTable : public ::testing::Test {
protected:
    model_hnd model = nullptr;
    std::optional<model_test::parse_scope> parse;

    static void SetUpTestSuite() { model_test::start_model_layer(); }
    void SetUp() override
    {
        parse.emplace();
        set_preference(&tag_engine_preferences::toolkit_gui, 0);
        model = new_model(nullptr, 1, 0);
        take_delivered_messages();
    }
    void TearDown() override
    {
        free_model(model, 0);
        parse.reset();
    }

    uint32_t find(const char *name)
    {
        std::string text(name);
        return find_symbol(model, text.data(), 0);
    }
    uint32_t add(const char *name, int report_unknown = 0)
    {
        std::string text(name);
        return add_symbol(model, text.data(), 0, report_unknown);
    }
    tag_model_block *head() { return model_head(model); }
    std::string name_of(uint32_t sym) { return symbol_name_text(model, sym); }

    // Every named entry of the list is found under its name; the list is sorted with the
    // emptied entries at its end; no hash slot holds an emptied entry.
    void expect_consistent()
    {
        tag_model_block *m = head();
        bool emptied_seen = false;
        for (int32_t i = 0; i < m->symbol_count; i++) {
            uint32_t sym = m->sorted_symbols[i];
            tag_sym_entry *e = sym_entry(model, sym);
            if (e->name == 0) {
                emptied_seen = true;
                continue;
            }
            EXPECT_FALSE(emptied_seen) << "named entry behind an emptied one at " << i;
            EXPECT_EQ(find(name_of(sym).c_str()), sym) << name_of(sym);
            if (i > 0 && sym_entry(model, m->sorted_symbols[i - 1])->name) {
                EXPECT_LT(compare_variable_names(name_of(m->sorted_symbols[i - 1]).c_str(), name_of(sym).c_str()), 0)
                    << "order at " << i;
            }
        }
        auto check_slot = [&](uint32_t sym) {
            if (sym) {
                EXPECT_NE(sym_entry(model, sym)->name, 0u) << "hash slot holds emptied entry " << sym;
            }
        };
        for (int32_t h = 0; h < m->hash_size; h++) check_slot(m->hash_buckets[h]);
        for (uint32_t w = static_cast<uint32_t>(m->hash_size) / 3 + 1; w < m->overflow_used; w++)
            if ((w - (m->hash_size / 3 + 1)) % 5 != 4) check_slot(m->hash_overflow[w]);
    }
};

}  // namespace

TEST_F(SymbolTable, NormalisationInPlace)
{
    struct row {
        const char *in;
        const char *out;
    } rows[] = {
        {"time step", "time step"},          // 0
        {"TIME_STEP", "TIME STEP"},          // 1
        {"Time  Step", "Time Step"},         // 2
        {" TIME STEP ", "TIME STEP"},        // 3
        {"\t_a _\t b__", "a b"},             // 4
        {"..Time", "Time"},                  // 5
        {".group", ".group"},                // 6
        {"a\\_b", "a\\_b"},                  // 7 escaped underscore stays
        {"a\\__b", "a\\_ b"},                // 8
        {"___", ""},                         // 9
        {"x_", "x"},                         // 10
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        std::string text(rows[i].in);
        symbol_hash(text.data(), 100);
        EXPECT_STREQ(text.c_str(), rows[i].out) << "row " << i;
    }
    // Case and separators do not change the bucket.
    std::string a = "Birth_Rate", b = "  birth \t RATE";
    EXPECT_EQ(symbol_hash(a.data(), 197), symbol_hash(b.data(), 197));
}

TEST_F(SymbolTable, FindNormalisesTheCallersText)
{
    uint32_t step = find("TIME STEP");
    ASSERT_NE(step, 0u);
    struct row {
        const char *in;
        const char *after;
    } rows[] = {{"time step", "time step"},
                {"TIME_STEP", "TIME STEP"},
                {"Time  Step", "Time Step"},
                {" TIME STEP ", "TIME STEP"}};
    for (size_t i = 0; i < std::size(rows); i++) {
        std::string text(rows[i].in);
        EXPECT_EQ(find_symbol(model, text.data(), 0), step) << "row " << i;
        EXPECT_STREQ(text.c_str(), rows[i].after) << "row " << i;
    }
    EXPECT_EQ(find("..Time"), find("Time"));
    EXPECT_EQ(find(".Time"), 0u);  // one dot belongs to a group name
    EXPECT_EQ(find("nothing"), 0u);
    std::string text = "Time";
    EXPECT_EQ(find_symbol(model, text.data(), 1), 0u);
    EXPECT_EQ(find_symbol(nullptr, text.data(), 0), 0u);
}

TEST_F(SymbolTable, AddingAKnownNameChangesNothing)
{
    uint32_t sym = add("Birth Rate");
    int32_t count = head()->symbol_count;
    EXPECT_EQ(add("BIRTH_RATE"), sym);
    EXPECT_EQ(add("  birth   rate "), sym);
    EXPECT_EQ(head()->symbol_count, count);
    EXPECT_EQ(name_of(sym), "Birth Rate");  // case as first added
    tag_sym_entry *e = sym_entry(model, sym);
    EXPECT_EQ(e->group, head()->root_group);
    EXPECT_EQ(e->range_min, static_cast<float>(missing_value));
    EXPECT_EQ(e->range_max, static_cast<float>(missing_value));
    EXPECT_EQ(add(""), 0u);
    EXPECT_EQ(add(" _ "), 0u);
}

TEST_F(SymbolTable, RehashKeepsEverySymbolFindable)
{
    std::vector<uint32_t> syms;
    std::mt19937 rng(7);
    std::vector<int> order(300);
    for (int i = 0; i < 300; i++) order[i] = i;
    std::shuffle(order.begin(), order.end(), rng);
    for (int i : order) {
        syms.push_back(add(("v" + std::to_string(i)).c_str()));
        if (head()->symbol_count == 95) {
            EXPECT_EQ(head()->hash_size, 100);
        }
        if (head()->symbol_count == 96) {
            EXPECT_EQ(head()->hash_size, 197);
        }
    }
    for (size_t k = 0; k < order.size(); k++)
        EXPECT_EQ(find(("V" + std::to_string(order[k])).c_str()), syms[k]) << order[k];
    expect_consistent();
}

TEST_F(SymbolTable, GrowthsMakeTheTableARebuildFromTheNamesMakes)
{
    // Names of every kind (plain, quoted, with underscores, beyond ASCII) added through
    // several growths of the table, which take the tags of the table they replace: the
    // table is the one a rebuild from the names makes, and every name is found.
    auto name_at = [](int i) -> std::string {
        switch (i % 4) {
        case 0: return "level " + std::to_string(i);
        case 1: return "\"quoted " + std::to_string(i) + "\"";
        case 2: return "with_underscore_" + std::to_string(i);
        default: return "ni\xc3\xb1o " + std::to_string(i);
        }
    };
    symbol_sort_defer(model);
    for (int i = 0; i < 700; i++) add(name_at(i).c_str());
    symbol_sort_settle(model);
    tag_model_block *m = head();
    ASSERT_GT(m->hash_size, 700);
    auto table = [this] {
        tag_model_block *h = head();
        std::vector<uint32_t> words(h->hash_buckets, h->hash_buckets + 2 * size_t(h->hash_size));
        words.insert(words.end(), h->hash_overflow, h->hash_overflow + h->overflow_used);
        const uint32_t base = overflow_tag_base(h->overflow_capacity);
        words.insert(words.end(), h->hash_overflow + base, h->hash_overflow + base + h->overflow_used);
        return words;
    };
    const std::vector<uint32_t> grown = table();
    rebuild_symbol_hash(model);
    EXPECT_EQ(table(), grown);
    for (int i = 0; i < 700; i++) EXPECT_NE(find(name_at(i).c_str()), 0u) << i;
    expect_consistent();
}

// A lookup passes the names of its bucket whose tag differs without reading them: names of
// one tag must still be told apart by their bytes, and a name that is no plain one must
// still be compared whatever its tag.
TEST_F(SymbolTable, TagsPassOnlyNamesThatCannotMatch)
{
    // "AQ" and "BA" hash alike: 0x41 * 16 + 0x51 == 0x42 * 16 + 0x41.
    std::string aq = "AQ", ba = "ba";
    EXPECT_EQ(symbol_name_tag("AQ"), symbol_name_tag("BA"));
    EXPECT_EQ(symbol_hash(aq.data(), 100), symbol_hash(ba.data(), 100));
    uint32_t first = add("AQ"), second = add("ba");
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(find("aq"), first);
    EXPECT_EQ(find("BA"), second);
    EXPECT_EQ(find("AB"), 0u);

    struct row {
        const char *name;
        bool plain;
    } rows[] = {{"Birth Rate", true}, {"birth_rate", true}, {"a\\_b", false}, {"\"quoted\"", false}, {"'a'", false},
                {"Größe", false}, {"x1 y2", true}};
    for (const row &r : rows) {
        std::string name = r.name;
        symbol_hash(name.data(), 100);  // the tag is of the normalised name
        EXPECT_EQ((symbol_name_tag(name.c_str()) & symbol_tag_plain) != 0, r.plain) << r.name;
    }
    EXPECT_TRUE(symbol_tags_differ(symbol_name_tag("AQ"), symbol_name_tag("AR")));
    EXPECT_FALSE(symbol_tags_differ(symbol_name_tag("AQ"), symbol_name_tag("AR") & ~symbol_tag_plain));

    // Across rebuilds, renames and removals the tags follow their names: hundreds of names
    // in few buckets, every one found under each spelling.
    std::vector<uint32_t> syms;
    for (int i = 0; i < 400; i++) syms.push_back(add(("Level " + std::to_string(i)).c_str()));
    for (int i = 0; i < 400; i += 7) {
        std::string renamed = "renamed_" + std::to_string(i);
        rename_symbol(model, syms[i], renamed.data());
    }
    for (int i = 0; i < 400; i++) {
        std::string spelled = i % 7 == 0 ? "RENAMED " + std::to_string(i) : "level_" + std::to_string(i);
        EXPECT_EQ(find(spelled.c_str()), syms[i]) << spelled;
        if (i % 7 == 0) {
            EXPECT_EQ(find(("Level " + std::to_string(i)).c_str()), 0u) << i;
        }
    }
    EXPECT_EQ(find("AQ"), first);
    EXPECT_EQ(find("BA"), second);
    expect_consistent();
    // A copy of the model carries the tags along.
    model_hnd copy = duplicate_model(model, 0);
    ASSERT_NE(copy, nullptr);
    std::string name = "level 3";
    EXPECT_EQ(find_symbol(copy, name.data(), 0), syms[3]);
    free_model(copy, 0);
}

TEST_F(SymbolTable, ExactOrderPlacesByBytes)
{
    std::string b = "beta", a = "Alpha", c = "alpha2";
    add_symbol(model, b.data(), 1, 0);
    add_symbol(model, a.data(), 1, 0);
    add_symbol(model, c.data(), 1, 0);
    // Byte order puts the capital A before every lower-case name.
    std::vector<std::string> names;
    for (int32_t i = 0; i < head()->symbol_count; i++) names.push_back(name_of(head()->sorted_symbols[i]));
    auto pos = [&](const char *n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    EXPECT_LT(pos("Alpha"), pos("alpha2"));
    EXPECT_LT(pos("alpha2"), pos("beta"));
}

TEST_F(SymbolTable, EntriesCrossingASegmentStartAtIt)
{
    // Entry 741 in block order would start at word 16370 and run over word 16384.
    std::vector<uint32_t> syms;
    for (int i = 0; head()->symbol_count < 745; i++) syms.push_back(add(("n" + std::to_string(i)).c_str()));
    uint32_t off = first_symbol_off;
    for (int i = 0; i < 740; i++) off = next_symbol_off(off);
    EXPECT_EQ(off, 16348u);
    EXPECT_EQ(next_symbol_off(off), 16384u);
    // Entries 0 to 5 are the new model's own; entry k + 6 is syms[k].
    EXPECT_EQ(syms[741 - 6], 16384u);
    EXPECT_EQ(syms[740 - 6], 16348u);
    expect_consistent();  // the rebuilds walked the block across the boundary
}

TEST_F(SymbolTable, RenameMovesBetweenChains)
{
    for (int i = 0; i < 40; i++) add(("filler " + std::to_string(i)).c_str());
    uint32_t sym = add("Old Name");
    uint32_t eq = hblk_heap_alloc(head()->equation_heap, 32, 1, 0);
    sym_entry(model, sym)->first_equation = eq;

    std::string new_name = "  Zeta_Name ";
    rename_symbol(model, sym, new_name.data());
    EXPECT_STREQ(new_name.c_str(), "Zeta Name");
    EXPECT_EQ(find("Old Name"), 0u);
    EXPECT_EQ(find("zeta name"), sym);
    EXPECT_EQ(sym_entry(model, sym)->first_equation, eq);
    EXPECT_EQ(name_of(sym), "Zeta Name");
    expect_consistent();
    EXPECT_TRUE(take_delivered_messages().empty());

    // Renaming every filler in turn exercises removal from buckets shared with chains.
    for (int i = 0; i < 40; i++) {
        std::string from = "filler " + std::to_string(i);
        uint32_t f = find(from.c_str());
        std::string to = "renamed " + std::to_string(i);
        rename_symbol(model, f, to.data());
        EXPECT_EQ(find(to.c_str()), f);
        EXPECT_EQ(find(from.c_str()), 0u);
    }
    expect_consistent();
    EXPECT_TRUE(take_delivered_messages().empty());
}

TEST_F(SymbolTable, PurgeEmptiesAndLaterNamesReuseEntries)
{
    std::vector<uint32_t> syms;
    for (int i = 0; i < 30; i++) syms.push_back(add(("p" + std::to_string(i)).c_str()));
    int32_t count = head()->symbol_count;
    uint32_t keep_eq = hblk_heap_alloc(head()->equation_heap, 32, 1, 0);
    sym_entry(model, syms[3])->first_equation = keep_eq;
    sym_entry(model, syms[3])->flags |= sym_flag_redefine;
    uint32_t gone[3] = {syms[5], syms[17], syms[29]};
    for (uint32_t s : gone) sym_entry(model, s)->flags |= sym_flag_delete;
    head()->macro_state = 3;

    purge_marked_symbols(model);
    EXPECT_EQ(head()->symbol_count, count);
    EXPECT_EQ(head()->macro_state, 1);
    EXPECT_TRUE(head()->model_flags & model_flag_reusable);
    EXPECT_EQ(sym_entry(model, syms[3])->first_equation, 0u);
    EXPECT_EQ(find("p3"), syms[3]);
    for (const char *n : {"p5", "p17", "p29"}) EXPECT_EQ(find(n), 0u) << n;
    for (int32_t i = count - 3; i < count; i++)
        EXPECT_EQ(sym_entry(model, head()->sorted_symbols[i])->type, sym_type_emptied);
    expect_consistent();

    std::vector<uint32_t> reused = {add("q1"), add("q2"), add("q3")};
    std::sort(reused.begin(), reused.end());
    std::sort(std::begin(gone), std::end(gone));
    EXPECT_TRUE(std::equal(reused.begin(), reused.end(), std::begin(gone)));
    EXPECT_EQ(head()->symbol_count, count);
    expect_consistent();
    // With nothing left to reuse, the next name is appended and the flag clears.
    add("q4");
    EXPECT_EQ(head()->symbol_count, count + 1);
    EXPECT_FALSE(head()->model_flags & model_flag_reusable);
}

TEST_F(SymbolTable, CheckingAnEquationRefusesNewNamesQuietly)
{
    int32_t count = head()->symbol_count;
    parse->set_editor_block(-1);
    EXPECT_EQ(add("Unknown", 1), 0u);
    EXPECT_EQ(find("Unknown"), 0u);
    EXPECT_TRUE(take_delivered_messages().empty());
    EXPECT_EQ(head()->symbol_count, count + 1);
    uint32_t last = head()->sorted_symbols[count];
    EXPECT_EQ(sym_entry(model, last)->type, sym_type_emptied);
    EXPECT_EQ(sym_entry(model, last)->name, 0u);
    EXPECT_NE(find("time"), 0u);  // known names still resolve
    EXPECT_NE(add("TIME STEP", 1), 0u);

    parse->set_editor_block(0);
    EXPECT_EQ(add("Known Later"), last);  // the refused entry is reused
    expect_consistent();
}

TEST_F(SymbolTable, EditorRefusalReportsWhenAsked)
{
    parse->set_editor_block(1);  // an editor block is open
    EXPECT_EQ(add("Typo Name", 1), 0u);
    auto delivered = take_delivered_messages();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].kind, 8);
    EXPECT_NE(delivered[0].text.find("Typo Name"), std::string::npos);
    // Without the request the name is accepted; allow_new_names accepts it too.
    EXPECT_NE(add("Fine Name", 0), 0u);
    parse->set_new_names_allowed(true);
    EXPECT_NE(add("Another", 1), 0u);
    EXPECT_TRUE(take_delivered_messages().empty());
    parse->set_new_names_allowed(false);
}

TEST_F(SymbolTable, NameInsideBracketsBecomesRangePlaceholder)
{
    parse->set_bracket_state(2);
    uint32_t range = add("Region");
    parse->set_bracket_state(0);
    tag_sym_entry *e = sym_entry(model, range);
    EXPECT_EQ(e->type, FVAR);
    EXPECT_TRUE(e->flags & sym_flag_range_placeholder);
    EXPECT_EQ(parse_state.subscript_change, 2);
    tag_expr_node *n = equation_nodes(model, e->first_equation);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n[0].code, FVAR);
    EXPECT_EQ(n[0].payload, range);
    EXPECT_EQ(n[0].next, 1);
    EXPECT_EQ(n[1].code, NAME);
    EXPECT_EQ(n[1].payload, range);
}

TEST_F(SymbolTable, BuiltinNamesGetTheirIdentity)
{
    uint32_t abs = add("abs");
    ASSERT_NE(abs, 0u);
    EXPECT_EQ(sym_entry(model, abs)->type, FUNCTION);
    EXPECT_EQ(sym_entry(model, abs)->group, 0u);  // built-ins join no group
    EXPECT_EQ(add("ABS"), abs);
}

TEST_F(SymbolTable, EditorSubstitutesARenamedName)
{
    parse->set_renamed("Old Stock", "New Stock");
    uint32_t sym = add("OLD STOCK");
    parse->set_renamed(nullptr, nullptr);
    EXPECT_EQ(name_of(sym), "New Stock");
    EXPECT_EQ(find("Old Stock"), 0u);
}

TEST_F(SymbolTable, NumberedNameRuns)
{
    uint32_t first = add("Year1");
    uint32_t last = add("YEAR5");
    uint32_t *run = nullptr;
    EXPECT_EQ(add_numbered_names(model, first, last, &run), 5);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run[0], first);
    EXPECT_EQ(run[4], last);
    for (int k = 1; k <= 3; k++) EXPECT_EQ(run[k], find(("year" + std::to_string(1 + k)).c_str())) << k;

    struct row {
        const char *a, *b;
    } refused[] = {{"Year7", "Year6"}, {"Year", "Year3"}, {"Month1", "Year3"}, {"Year2", "Year2"}};
    for (size_t i = 0; i < std::size(refused); i++)
        EXPECT_EQ(add_numbered_names(model, add(refused[i].a), add(refused[i].b), nullptr), 0) << "row " << i;
    EXPECT_EQ(add_numbered_names(model, add("7"), add("9"), nullptr), 0);  // the stem is never empty

    // a run of more names than the model has room for is refused before any is added
    const int32_t before = model_head(model)->symbol_count;
    EXPECT_EQ(add_numbered_names(model, add("Day1"), add("Day900000000"), nullptr), -1);
    EXPECT_EQ(model_head(model)->symbol_count, before + 2);
    EXPECT_EQ(find("Day2"), 0u);
}

TEST_F(SymbolTable, CompactSortsLargeLists)
{
    std::vector<int> order(200);
    for (int i = 0; i < 200; i++) order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(3));
    for (int i : order) add(("s" + std::to_string(i)).c_str());
    // Scramble the ordered list, then let compact put it right.
    tag_model_block *m = head();
    std::shuffle(m->sorted_symbols, m->sorted_symbols + m->symbol_count, std::mt19937(5));
    compact_symbol_list(model);
    expect_consistent();
}

// The names of m in the order of its sorted list.
static std::vector<std::string> sorted_names(model_hnd m)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < model_head(m)->symbol_count; i++)
        names.push_back(symbol_name_text(m, model_head(m)->sorted_symbols[i]));
    return names;
}

TEST_F(SymbolTable, NamesSortedOnceWhenAParseEndsLandWhereOneByOneWouldPlaceThem)
{
    // The same additions, a byte-order name and a rename among them, made once with the
    // sorting deferred and once placing each name at once: the same list, in name order.
    auto names_after = [](model_hnd m, bool deferred) {
        if (deferred) symbol_sort_defer(m);
        uint32_t renamed = 0;
        for (int i = 0; i < 400; i++) {
            std::string name = "v " + std::to_string(i * 7919 % 400);
            uint32_t sym = add_symbol(m, name.data(), 0, 0);
            if (i == 50) renamed = sym;
            if (i == 120) {
                std::string exact = "q exact";
                add_symbol(m, exact.data(), 1, 0);
            }
            if (i == 200) {
                std::string new_name = "a renamed";
                rename_symbol(m, renamed, new_name.data());
            }
        }
        if (deferred) symbol_sort_settle(m);
        return sorted_names(m);
    };
    model_hnd other = new_model(nullptr, 1, 0);
    std::vector<std::string> one_by_one = names_after(other, false);
    free_model(other, 0);
    EXPECT_EQ(names_after(model, true), one_by_one);
    EXPECT_EQ(parse_state.sort_deferred_model, nullptr);
    for (const char *name : {"v 17", "a renamed", "q exact"}) EXPECT_NE(find(name), 0u) << name;
}

TEST_F(SymbolTable, NamesSortedOnceOrderAsOneByOneAroundTheirEighthCharacter)
{
    // Names that agree in their first eight characters, or end before, at or just after
    // the eighth, in mixed case: sorted once they stand as placing each at once puts them.
    const std::vector<std::string> added = {
        "effect table 10", "Effect Table 2", "effect tab", "effectiv", "effective", "effect table 1",
        "EFFECTIVENESS 3", "effect 9", "effect t", "effect", "effect table", "eff", "effective 2",
        "flow 12345678", "flow 1234567", "FLOW 123456789", "flow 12345670", "stock", "stocks 10",
    };
    auto names_after = [&added](model_hnd m, bool deferred) {
        if (deferred) symbol_sort_defer(m);
        for (const std::string &name : added) {
            std::string text = name;
            add_symbol(m, text.data(), 0, 0);
        }
        if (deferred) symbol_sort_settle(m);
        return sorted_names(m);
    };
    model_hnd other = new_model(nullptr, 1, 0);
    std::vector<std::string> one_by_one = names_after(other, false);
    free_model(other, 0);
    std::vector<std::string> sorted_once = names_after(model, true);
    EXPECT_EQ(sorted_once, one_by_one);
    auto at = [&sorted_once](const char *name) {
        return std::find(sorted_once.begin(), sorted_once.end(), name) - sorted_once.begin();
    };
    EXPECT_LT(at("effect t"), at("effect tab"));
    EXPECT_LT(at("effect table 1"), at("effect table 10"));
    EXPECT_LT(at("effectiv"), at("effective"));
    EXPECT_LT(at("flow 1234567"), at("flow 12345670"));
}

TEST_F(SymbolTable, ANameMetLatelyIsFoundWithoutItsHashOnlyAsWrittenThen)
{
    // add_symbol_met_lately answers with add_symbol's symbol, or declines (0) and leaves
    // the name to add_symbol: it never answers with another symbol.
    auto met = [this](const char *name) {
        return add_symbol_met_lately(model, name, static_cast<uint32_t>(std::strlen(name)));
    };
    uint32_t before = add("stock 1");
    EXPECT_EQ(met("stock 1"), 0u);  // no parse: nothing is kept

    symbol_sort_defer(model);
    EXPECT_EQ(met("stock 1"), 0u);  // not met in this parse yet
    EXPECT_EQ(add("stock 1"), before);
    // Names of one stem met one after the other each keep a slot of their own.
    std::vector<uint32_t> flows;
    for (int i = 1; i <= 10; i++) flows.push_back(add(("flow " + std::to_string(i)).c_str()));
    for (int i = 1; i <= 10; i++) EXPECT_EQ(met(("flow " + std::to_string(i)).c_str()), flows[i - 1]) << i;
    EXPECT_EQ(met("stock 1"), before);
    EXPECT_EQ(met("Stock 1"), 0u);  // another spelling: add_symbol's own way
    EXPECT_EQ(add("Stock 1"), before);

    set_renamed_name("flow 2", "flow 20");  // the name add_symbol enters is another one
    EXPECT_EQ(met("flow 2"), 0u);
    set_renamed_name(nullptr, nullptr);

    std::string renamed = "flow 3 b";
    rename_symbol(model, flows[2], renamed.data());
    EXPECT_EQ(met("flow 3"), 0u);
    uint32_t again = add("flow 3");
    EXPECT_NE(again, flows[2]);
    EXPECT_EQ(met("flow 3"), again);
    symbol_sort_settle(model);
    EXPECT_EQ(met("flow 3"), 0u);
    expect_consistent();
}

TEST_F(SymbolTable, NamesMetAgainDuringAParseFollowRenamesPurgesAndReusedEntries)
{
    // A parse finds a name met lately by its slot of recent names: the same calls, made
    // once with the sort deferred (as a parse makes them) and once without, give the same
    // symbol each time, through renames, a purge, reused entries and other spellings.
    struct tag_step {
        enum { add, rename, purge } kind;
        const char *name;
        const char *to;  // rename: the new name; purge: the name marked for deletion
    };
    const std::vector<tag_step> steps = {
        {tag_step::add, "stock 1", nullptr},         {tag_step::add, "stock 1", nullptr},
        {tag_step::add, "Stock_1", nullptr},         {tag_step::rename, "stock 1", "stock one"},
        {tag_step::add, "stock 1", nullptr},         {tag_step::add, "stock one", nullptr},
        {tag_step::purge, nullptr, "stock one"},     {tag_step::add, "flow 9", nullptr},
        {tag_step::add, "stock one", nullptr},       {tag_step::add, "flow 9", nullptr},
        {tag_step::rename, "flow 9", "stock 1 b"},   {tag_step::add, "flow 9", nullptr},
        {tag_step::add, "stock 1 b", nullptr},       {tag_step::add, "STOCK 1", nullptr},
    };
    auto run = [&steps](model_hnd m, bool deferred) {
        if (deferred) symbol_sort_defer(m);
        std::vector<uint32_t> found;
        for (const tag_step &step : steps) {
            std::string name = step.name ? step.name : "";
            std::string to = step.to ? step.to : "";
            if (step.kind == tag_step::add) {
                found.push_back(add_symbol(m, name.data(), 0, 0));
            } else if (step.kind == tag_step::rename) {
                uint32_t sym = find_symbol(m, name.data(), 0);
                rename_symbol(m, sym, to.data());
                found.push_back(sym);
            } else {
                uint32_t sym = find_symbol(m, to.data(), 0);
                sym_entry(m, sym)->flags |= sym_flag_delete;
                purge_marked_symbols(m);
                found.push_back(sym);
            }
        }
        if (deferred) symbol_sort_settle(m);
        return found;
    };
    model_hnd other = new_model(nullptr, 1, 0);
    const std::vector<uint32_t> placed = run(other, false);
    const std::vector<std::string> placed_names = sorted_names(other);
    free_model(other, 0);
    const std::vector<uint32_t> deferred = run(model, true);
    ASSERT_EQ(deferred.size(), placed.size());
    for (size_t i = 0; i < steps.size(); i++) EXPECT_EQ(deferred[i], placed[i]) << "step " << i;
    EXPECT_EQ(sorted_names(model), placed_names);
    EXPECT_EQ(deferred[1], deferred[0]);
    EXPECT_EQ(deferred[2], deferred[0]);   // another spelling of the same name
    EXPECT_NE(deferred[4], deferred[0]);   // "stock 1" after its rename is a new name
    EXPECT_EQ(deferred[13], deferred[4]);
    EXPECT_NE(deferred[11], deferred[9]);  // so is "flow 9"
    EXPECT_EQ(name_of(deferred[4]), "stock 1");
    EXPECT_EQ(name_of(deferred[11]), "flow 9");
    EXPECT_EQ(name_of(deferred[9]), "stock 1 b");
    expect_consistent();

    // A later parse of another model at the same handle starts with no recent names.
    std::string v = "v";
    symbol_sort_defer(model);
    add_symbol(model, v.data(), 0, 0);
    symbol_sort_settle(model);
    free_model(model, 0);
    model = new_model(nullptr, 1, 0);
    symbol_sort_defer(model);
    add("w");
    uint32_t again = add_symbol(model, v.data(), 0, 0);
    symbol_sort_settle(model);
    EXPECT_EQ(name_of(again), "v");
    EXPECT_EQ(find("v"), again);
    EXPECT_NE(find("w"), again);
}
