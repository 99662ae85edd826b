// Subscript ranges: records without elements, mapping targets, equivalences sharing a
// record, the messages about equivalences and mappings, and a rebuilt table.
#include "engine/model/tests/slots_test_model.h"

#include "engine/model/subscript_ranges.h"
#include "engine/model/variable_kinds.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/message_tally.h"

namespace {

class Ranges : public SlotsModel {
protected:
    void build()
    {
        cache_builtin_symbols(model);
        infer_variable_kinds(model);
        reset_message_counts();
        take_delivered_messages();
        build_subscript_ranges(model);
        collect_messages();
    }
    const tag_range_rec *record(const char *name) { return symbol_range_record(model, sym(name)); }
    std::vector<uint32_t> targets(const char *name)
    {
        const tag_range_rec *rec = record(name);
        return std::vector<uint32_t>(rec->items + rec->n_elements, rec->items + rec->n_elements + rec->n_maps);
    }
};

TEST_F(Ranges, EveryRangeGetsARecordWithoutElements)
{
    ASSERT_TRUE(load_file("check_slots_ranges.mdl"));
    build();
    for (const char *name : {"region", "district", "area", "listed", "foreign", "to variable"}) {
        SCOPED_TRACE(name);
        const tag_range_rec *rec = record(name);
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(rec->family, sym(name));
        EXPECT_EQ(rec->n_elements, 0u);
        EXPECT_EQ(entry(name)->type, FVAR);
    }
    for (const char *element : {"north", "south", "east", "d1", "d2", "d3"})
        EXPECT_NE(entry(element)->type, FCONST) << element;

    EXPECT_EQ(targets("region"), std::vector<uint32_t>{});
    EXPECT_EQ(targets("area"), std::vector<uint32_t>{sym("district")});
    EXPECT_EQ(targets("listed"), std::vector<uint32_t>{sym("district")});
    EXPECT_EQ(targets("to variable"), std::vector<uint32_t>{sym("growth")});

    // equivalent ranges share the record of the range they name
    EXPECT_EQ(entry("zone")->range_record, entry("region")->range_record);
    EXPECT_EQ(entry("quarter")->range_record, entry("district")->range_record);
    // one that names a variable has an empty record of its own
    ASSERT_NE(record("loose"), nullptr);
    EXPECT_EQ(record("loose")->family, sym("loose"));
    EXPECT_EQ(record("loose")->n_maps, 0u);
}

TEST_F(Ranges, BadEquivalencesAndMappingsAreReported)
{
    ASSERT_TRUE(load_file("check_slots_ranges.mdl"));
    build();
    // Equivalences are checked while the records are made, mappings afterwards, each in
    // symbol order; area's plain mapping onto a range is fine.
    std::vector<std::string> expected = {
        numbered(476),                           // loose <-> growth
        numbered(485, "region", "district"),     // foreign lists a range of another family
        numbered(486, "foreign", 0, 1),
        numbered(484, "d1"),                     // listed: d1 is no element; quarter is family
        numbered(486, "listed", 0, 2),
        numbered(483, "to variable"),
    };
    EXPECT_EQ(messages_of_kind(16), expected);
    EXPECT_EQ(message_count(msg_error), static_cast<int>(expected.size())) << "kind 16 counts as an error";
}

TEST_F(Ranges, ARebuiltTableGivesTheSameRecords)
{
    ASSERT_TRUE(load_file("check_slots_ranges.mdl"));
    build();
    std::vector<uint32_t> area = targets("area");
    uint32_t used = head()->range_block[0]->curind;
    build();  // a second check makes a new table: no offset of the old one may survive
    EXPECT_EQ(targets("area"), area);
    EXPECT_EQ(entry("zone")->range_record, entry("region")->range_record);
    EXPECT_EQ(record("region")->family, sym("region"));
    EXPECT_EQ(head()->range_block[0]->curind, used);
}

TEST_F(Ranges, ElementsAndSubscriptNamesSelectNothing)
{
    ASSERT_TRUE(load_file("check_slots_ranges.mdl"));
    build();
    uint32_t elements[8] = {};
    EXPECT_EQ(expand_range_elements(model, sym("region"), nullptr, nullptr, 0, elements, 0), 0);
    EXPECT_EQ(elements[0], 0u);
    EXPECT_EQ(subscript_element_of(model, sym("north"), 0, 0, 0, 0), 0u);
}

}  // namespace

namespace {

TEST_F(Ranges, AWholeCheckRunsTwiceOverRangesAndMappings)
{
    // The first check leaves the element names as elements that nothing uses; the second
    // starts from them and must find the same.
    ASSERT_TRUE(load_file("check_slots_ranges.mdl"));
    for (int run = 0; run < 2; run++) {
        SCOPED_TRACE(run);
        check();
        collect_messages();
        EXPECT_EQ(head()->check_passed, 0);
        EXPECT_EQ(messages_of_kind(16).size(), 6u);
        EXPECT_NE(record("region"), nullptr);
        EXPECT_EQ(entry("zone")->range_record, entry("region")->range_record);
        delivered.clear();
    }
}

}  // namespace
