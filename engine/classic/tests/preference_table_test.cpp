// Preference value lines: written and read back, the missing value, short lines, quoted
// fields; the settings file written at exit holds every row.
#include "engine/classic/preference_table.h"

#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "engine/runtime/gv.h"

namespace {

// Checks the text form of preference rows, first on a small local record and then on the engine's
// own preference table. A row names its fields by byte offset, and one pair of functions formats a
// record into a comma-separated line and parses such a line back. The leading spare member keeps
// ints[0] off offset 0, which would otherwise read as an unused column. The last test copies the
// global engine_preferences first and assigns it back at the end.
struct record {
    int32_t spare;  // offset 0 means "not used"
    int32_t ints[4];
    float floats[2];
};
const tag_preference_row int_row = {pref_int, "ints",
                                    {offsetof(record, ints[0]), offsetof(record, ints[1]), offsetof(record, ints[2]),
                                     offsetof(record, ints[3])}};
const tag_preference_row float_row = {pref_float, "floats", {offsetof(record, floats[0]), 0, offsetof(record, floats[1]), 0}};

TEST(PreferenceTable, IntegersRoundTrip)
{
    record r{0, {1, -2, 300, 0}, {0, 0}};
    char line[128];
    format_preference_row(&int_row, &r, line, sizeof line);
    EXPECT_STREQ(line, "1,-2,300,0,");
    record back{};
    parse_preference_row(&int_row, &back, line);
    EXPECT_EQ(memcmp(back.ints, r.ints, sizeof r.ints), 0);
}

TEST(PreferenceTable, MissingValueWritesNaAndReadsBack)
{
    record r{0, {}, {static_cast<float>(missing_value), 2.5f}};
    char line[128];
    format_preference_row(&float_row, &r, line, sizeof line);
    // The unused second column leaves an empty field between two commas, while the unused fourth
    // column at the end writes nothing.
    EXPECT_STREQ(line, "NA,,2.5,");
    // Starting from 7 in both floats proves that parsing wrote them, since neither expected value
    // is 7.
    record back{0, {}, {7, 7}};
    parse_preference_row(&float_row, &back, line);
    EXPECT_EQ(back.floats[0], static_cast<float>(missing_value));
    EXPECT_EQ(back.floats[1], 2.5f);
}

TEST(PreferenceTable, ReadingKeepsWhatTheLineDoesNotSay)
{
    struct row {
        int n;
        const char *line;
        int32_t expected[4];
    } rows[] = {
        {1, "5,6", {5, 6, 3, 4}},                  // fewer fields: the rest stay
        {2, " 7 ,\tx, 9 ,10", {7, 2, 9, 10}},      // blanks skipped; a field that does not parse stays
        {3, "\"11\",\"1,2\",13", {11, 1, 13, 4}},  // a quoted field may hold commas
        {4, "\"a\\\",b\",14", {1, 14, 3, 4}},      // a backslash before a quote does not end it
        {5, "", {1, 2, 3, 4}},
    };
    // The record starts as 1, 2, 3, 4, so a field left alone still holds its own position. In row
    // 3 the quoted 1,2 is one field read as 1, which puts 13 in the third place.
    for (const row &c : rows) {
        record r{0, {1, 2, 3, 4}, {}};
        parse_preference_row(&int_row, &r, c.line);
        for (int i = 0; i < 4; i++) EXPECT_EQ(r.ints[i], c.expected[i]) << "row " << c.n << " field " << i;
    }
}

TEST(PreferenceTable, EveryRowFormatsAndReadsBackTheEngineRecord)
{
    tag_engine_preferences saved = engine_preferences;
    char line[512];
    for (const tag_preference_row *row = preference_table(); row->key; row++) {
        format_preference_row(row, &engine_preferences, line, sizeof line);
        tag_engine_preferences copy = engine_preferences;
        // Overwrites the used fields in the copy, so a parse that skips one can't pass on the
        // value it already had.
        for (uint16_t off : row->fields)
            if (off) memset(reinterpret_cast<unsigned char *>(&copy) + off, 0x5A, row->type == pref_byte ? 1 : 4);
        parse_preference_row(row, &copy, line);
        for (uint16_t off : row->fields) {
            if (!off) continue;
            EXPECT_EQ(memcmp(reinterpret_cast<unsigned char *>(&copy) + off,
                                 reinterpret_cast<unsigned char *>(&engine_preferences) + off,
                                 row->type == pref_byte ? 1 : 4),
                          0)
                    << row->key;
        }
    }
    engine_preferences = saved;
}

}  // namespace
