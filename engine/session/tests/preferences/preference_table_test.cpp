// Preference value lines: written and read back, the missing value, short lines, quoted
// fields; the settings file written at exit holds every row.
#include "engine/session/preference_table.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/settings_file.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/session/session.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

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
    EXPECT_STREQ(line, "NA,,2.5,,");  // an unused field writes its comma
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
    for (const row &c : rows) {
        record r{0, {1, 2, 3, 4}, {}};
        parse_preference_row(&int_row, &r, c.line);
        for (int i = 0; i < 4; i++) EXPECT_EQ(r.ints[i], c.expected[i]) << "row " << c.n << " field " << i;
    }
}

size_t field_bytes(uint32_t type)
{
    switch (type) {
    case pref_byte: return 1;
    case pref_face: return font_face_bytes;
    case pref_font: return sizeof(yfont);
    case pref_text:
    case pref_pooled: return 0;  // new copies: compared by text in their own test
    default: return 4;
    }
}

// The preference record with a distinct value in every font, restored afterwards with its
// heap texts.
class PreferenceRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = session_preferences();
        for (int i = 0; i < 2; i++) {
            const char *text = session_preferences().*texts[i];
            saved_texts[i] = text ? std::optional<std::string>(text) : std::nullopt;
        }
        int n = 0;
        for (const tag_preference_row *row = preference_table(); row->key; row++) {
            if (row->type != pref_font) continue;
            for (uint16_t off : row->fields) {
                if (!off) continue;
                yfont font{0x030201 + n, static_cast<int8_t>(8 + n), static_cast<uint8_t>(n & 3), {}};
                snprintf(font.face, sizeof font.face, "Face %d", n++);
                memcpy(reinterpret_cast<unsigned char *>(&session_preferences()) + off, &font, sizeof font);
            }
        }
    }
    void TearDown() override
    {
        put_back_preferences(saved);
        for (int i = 0; i < 2; i++) set_preference_text(texts[i], saved_texts[i] ? saved_texts[i]->c_str() : nullptr);
    }
    static constexpr char *tag_engine_preferences::*texts[2] = {&tag_engine_preferences::print_caption,
                                                               &tag_engine_preferences::printer_name};
    tag_engine_preferences saved;
    std::optional<std::string> saved_texts[2];
};

TEST_F(PreferenceRecord, EveryRowFormatsAndReadsBackTheEngineRecord)
{
    char line[1024];
    int rows = 0;
    for (const tag_preference_row *row = preference_table(); row->key; row++, rows++) {
        format_preference_row(row, &session_preferences(), line, sizeof line);
        tag_engine_preferences copy = session_preferences();
        // the copy's heap texts are its own: reading a text row frees the one it held
        copy.print_caption = copy.printer_name = nullptr;
        for (uint16_t off : row->fields) {
            if (!off) continue;
            unsigned char *at = reinterpret_cast<unsigned char *>(&copy) + off;
            memset(at, 0x5A, field_bytes(row->type));
            if (row->type == pref_font || row->type == pref_face) at[field_bytes(row->type) - 1] = 0;
        }
        parse_preference_row(row, &copy, line);
        for (uint16_t off : row->fields) {
            if (!off) continue;
            const unsigned char *got = reinterpret_cast<unsigned char *>(&copy) + off;
            const unsigned char *want = reinterpret_cast<unsigned char *>(&session_preferences()) + off;
            if (row->type == pref_font) {
                yfont a, b;
                memcpy(&a, got, sizeof a);
                memcpy(&b, want, sizeof b);
                EXPECT_TRUE(a.colour == b.colour && a.size == b.size && a.style == b.style && !strcmp(a.face, b.face))
                    << row->key << ": " << line;
            } else {
                EXPECT_EQ(memcmp(got, want, field_bytes(row->type)), 0) << row->key << ": " << line;
            }
        }
        free(copy.print_caption);
        free(copy.printer_name);
    }
    EXPECT_EQ(rows, preference_row_count);
}

TEST_F(PreferenceRecord, TextsKeepCommasAndFacesAreCutTo31Characters)
{
    const tag_preference_row *caption = nullptr, *face = nullptr;
    for (const tag_preference_row *row = preference_table(); row->key; row++) {
        if (!strcmp(row->key, "print_text_hndl")) caption = row;
        if (!strcmp(row->key, "DefaultVariableFace")) face = row;
    }
    ASSERT_TRUE(caption && face);
    char line[512];
    set_preference_text(&tag_engine_preferences::print_caption, "Sales, costs and profit");
    format_preference_row(caption, &session_preferences(), line, sizeof line);
    EXPECT_STREQ(line, "\"Sales, costs and profit\",,,");
    set_preference_text(&tag_engine_preferences::print_caption, nullptr);
    parse_preference_row(caption, &session_preferences(), line);
    ASSERT_NE(session_preferences().print_caption, nullptr);
    EXPECT_STREQ(session_preferences().print_caption, "Sales, costs and profit");

    parse_preference_row(face, &session_preferences(), "A face name that is longer than thirty-one characters,");
    EXPECT_STREQ(session_preferences().proportional_face, "A face name that is longer than");
    EXPECT_EQ(strlen(session_preferences().proportional_face), 31u);
}

TEST_F(PreferenceRecord, FontSizesAndFacesComeBackAfterReadingColoursAndStylesStay)
{
    set_preference_face(&tag_engine_preferences::proportional_face, "Pelgor Sans");
    set_preference(&tag_engine_preferences::NewGui, 2, 1);
    const tag_preference_row *graph = nullptr;
    for (const tag_preference_row *row = preference_table(); row->key; row++)
        if (!strcmp(row->key, "GraphFonts")) graph = row;
    ASSERT_NE(graph, nullptr);
    parse_preference_row(graph, &session_preferences(), "Other|10||0-0-0,Other|14||0-0-0,Other|20|BI|255-0-0,");
    EXPECT_EQ(session_preferences().graph_fonts[2].size, 20);
    apply_font_defaults();
    const yfont f = session_preferences().graph_fonts[2];
    EXPECT_EQ(f.size, 12);
    EXPECT_STREQ(f.face, "Pelgor Sans");
    EXPECT_EQ(f.style, font_bold | font_italic);
    EXPECT_EQ(f.colour, 0x0000FF);
    EXPECT_EQ(session_preferences().default_fonts[0].size, 10);
    EXPECT_STREQ(session_preferences().default_fonts[0].face, "Courier");
    EXPECT_STREQ(session_preferences().default_fonts2[1].face, "Pelgor Sans Mono");
    // the second default font takes the default face only for the classic windows
    EXPECT_STREQ(session_preferences().default_fonts[1].face, "Face 1");
    set_preference(&tag_engine_preferences::NewGui, 2, 0);
    apply_font_defaults();
    EXPECT_STREQ(session_preferences().default_fonts[1].face, "Pelgor Sans");
    EXPECT_EQ(session_preferences().default_fonts[1].size, 12);
}

TEST(PreferenceTable, AFontTextThatDoesNotReadKeepsTheFont)
{
    struct {
        int32_t spare;
        yfont font;
    } r{0, {0x112233, 9, 1, "Kept"}};
    const tag_preference_row row = {pref_font, "f", {offsetof(decltype(r), font), 0, 0, 0}};
    parse_preference_row(&row, &r, ",");
    EXPECT_STREQ(r.font.face, "Kept");
    EXPECT_EQ(r.font.size, 9);
}

// The settings file written at exit and read at the next start.
// The pooled texts go to the engine's string heap, which the engine's start makes once for
// the program.
class PreferenceFile : public PreferenceRecord {
protected:
    static void SetUpTestSuite() { engine_test::start_engine_basics(); }
    void SetUp() override
    {
        PreferenceRecord::SetUp();
        had_file_table = GV.file_table != nullptr;
        setenv("PELGORHOME", folder.path().c_str(), 1);
        ini = folder.path() / ".pelnil.ini";
        test_support::write_file(ini, "[pelgor]\nCustomColor 3=1-2-3\nCustomColor 4=nonsense\n");
    }
    void TearDown() override
    {
        if (ini_table_loaded()) write_ini_file(0);
        free_ini_path();
        if (!had_file_table) close_file_table();  // reading the settings made it
        test_support::restore_private_folders();
        PreferenceRecord::TearDown();
    }
    test_support::temp_folder folder{"preferences"};
    std::filesystem::path ini;
    bool had_file_table = false;
};

TEST_F(PreferenceFile, WrittenPreferencesReadBackAtTheNextStart)
{
    set_preference(&tag_engine_preferences::print_dimensions, 0, static_cast<float>(missing_value));
    set_preference(&tag_engine_preferences::print_dimensions, 1, 7.5f);
    set_preference(&tag_engine_preferences::graphics_options, 1, 0x0A);
    set_preference(&tag_engine_preferences::lumadoc_path, hblk_heap_replace_string(GV.engine_strings, 0, "/opt/doc tool", 0));
    set_preference(&tag_engine_preferences::var_dim, 2, 400);
    set_preference(&tag_engine_preferences::icon_size, 3);
    auto current = session_model();
    session_use_model(nullptr);
    ASSERT_EQ(write_preferences(0), -1);
    session_use_model(current);
    std::string text = test_support::read_file(ini);
    EXPECT_NE(text.find("Model=()\n"), std::string::npos) << text;
    EXPECT_NE(text.find("print_dimensions=NA,7.5,,,\n"), std::string::npos) << text;
    EXPECT_NE(text.find("LumadocPath=/opt/doc tool\n"), std::string::npos) << text;
    EXPECT_NE(text.find("IconSize=3\n"), std::string::npos) << text;
    EXPECT_EQ(session_preferences().no_model_open, 1);

    tag_engine_preferences written = session_preferences();
    set_preference(&tag_engine_preferences::print_dimensions, 1, 1);
    set_preference(&tag_engine_preferences::graphics_options, 1, 0);
    set_preference(&tag_engine_preferences::lumadoc_path, 0);
    set_preference(&tag_engine_preferences::icon_size, 1);
    ASSERT_EQ(read_ini_file(nullptr, nullptr, 1), 1);
    ASSERT_EQ(read_preferences(), 1);
    apply_font_defaults();
    write_ini_file(0);
    EXPECT_EQ(session_preferences().print_dimensions[0], static_cast<float>(missing_value));
    EXPECT_EQ(session_preferences().print_dimensions[1], 7.5f);
    EXPECT_EQ(session_preferences().graphics_options[1], 0x0A);
    EXPECT_EQ(session_preferences().icon_size, 3);
    ASSERT_NE(session_preferences().lumadoc_path, 0u);
    EXPECT_STREQ(hblk_text(GV.engine_strings, session_preferences().lumadoc_path), "/opt/doc tool");
    EXPECT_EQ(session_preferences().var_dim[2], 0) << "the chooser opens at its template position";
    const yfont print = session_preferences().print_fonts[0], print_written = written.print_fonts[0];
    EXPECT_EQ(print.colour, print_written.colour);
    EXPECT_EQ(print.style, print_written.style);
    // custom colours: a readable one, an unreadable one (silver), a missing one (0)
    EXPECT_EQ(session_preferences().custom_colours[3], 0x030201);
    EXPECT_EQ(session_preferences().custom_colours[4], 0xC0C0C0);
    EXPECT_EQ(session_preferences().custom_colours[5], 0);
}

TEST_F(PreferenceFile, FontsOfTheFileWinOverTheStartDefaultsAndMissingRowsKeepThem)
{
    test_support::write_file(ini, "[pelgor]\nDefaultFont2=Pelgor Serif|24|B|0-0-255,Other|11||0-0-0,Lists|7|I|0-0-0,\n");
    ASSERT_EQ(read_ini_file(nullptr, nullptr, 1), 1);
    ASSERT_EQ(read_preferences(), 1);
    apply_font_defaults();
    EXPECT_EQ(session_preferences().default_fonts2[0].size, 12) << "the defaults replace the sizes";
    ASSERT_EQ(read_font_preferences(), 1);
    const yfont output = session_preferences().default_fonts2[0];
    EXPECT_STREQ(output.face, "Pelgor Serif");
    EXPECT_EQ(output.size, 24);
    EXPECT_EQ(output.style, font_bold);
    EXPECT_EQ(output.colour, 0xFF0000);
    EXPECT_EQ(session_preferences().default_fonts2[2].size, 7);
    // a row the file lacks keeps its default
    EXPECT_EQ(session_preferences().graph_fonts[1].size, 16);
    EXPECT_EQ(session_preferences().default_fonts[3].size, 9);
    EXPECT_STREQ(session_preferences().default_fonts[3].face, "Pelgor Sans");
}

TEST_F(PreferenceFile, CustomColourZeroRemovesItsKey)
{
    int32_t colours[16] = {};
    colours[0] = 0x0000FF;
    colours[10] = 0x804020;
    ASSERT_EQ(save_custom_colours(colours), 1);
    std::string text = test_support::read_file(ini);
    EXPECT_NE(text.find("CustomColor 0=255-0-0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("CustomColor10=32-64-128\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("CustomColor 3"), std::string::npos) << text;
    EXPECT_EQ(session_preferences().custom_colours[10], 0x804020);
}

}  // namespace
