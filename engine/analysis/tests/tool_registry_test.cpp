// Tool records and option-set lines: every kind's line reads back what it wrote, the
// rules for missing, short and damaged fields, the kinds without a line, and the icons
// that follow the settings.
#include "engine/analysis/tool_registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/model/tests/model_test_support.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/report.h"

namespace {

class ToolRegistry : public ::testing::Test {
protected:
    static void SetUpTestSuite() { model_test::start_model_layer(); }
    void SetUp() override { model_test::clear_messages(); }
    void TearDown() override
    {
        for (tool_hnd t : tools) tool_free(t);
        while (text_path.input_kind != 0) pop_line_input();
        model_test::clear_messages();
    }
    tool_hnd make(const char *type)
    {
        tool_hnd t = tool_new(find_analysis_tool_type(type), nullptr);
        EXPECT_NE(t, nullptr) << type;
        tools.push_back(t);
        return t;
    }
    // What op 1 writes for the tool.
    static std::string written(tool_hnd t)
    {
        char *buffer = nullptr;
        size_t size = 0;
        FILE *f = open_memstream(&buffer, &size);
        register_tool(1, t, f, nullptr, tool_record(t)->kind);
        fclose(f);
        std::string text(buffer, size);
        free(buffer);
        return text;
    }
    // Initialises t again (op 0) from lines as the current line input.
    // The line input points into the lines while it is open: they are kept in held.
    void load(tool_hnd t, std::vector<std::string> lines, bool keep_input = false)
    {
        held = std::move(lines);
        pointers.clear();
        for (std::string &l : held) pointers.push_back(l.data());
        ASSERT_EQ(push_line_input_lines(pointers.data(), static_cast<int>(pointers.size()), 0), 1);
        register_tool(0, t, nullptr, text_path.line_buffer, tool_record(t)->kind);
        if (!keep_input) pop_line_input();
    }
    std::vector<tool_hnd> tools;
    std::vector<std::string> held;
    std::vector<char *> pointers;
};

TEST_F(ToolRegistry, EveryKindReadsBackWhatItWrote)
{
    // The Graph adds three text lines (title, text B, text A); the others write one line.
    const char *types[] = {"Tree Diagram", "Document", "Table", "Graph", "Strip Graph", "Runs Compare",
                           "Sensitivity to all"};
    for (const char *type : types) {
        SCOPED_TRACE(type);
        tool_hnd a = make(type);
        int kind = tool_record(a)->kind;
        int32_t size = register_tool(0, nullptr, nullptr, nullptr, kind);
        ASSERT_GT(size, 0);
        // Change every byte the line carries: flip the defaults by writing a changed line.
        auto *bytes = static_cast<unsigned char *>(tool_settings(a));
        if (const toptset_field *f = tool_option_fields(kind)) {
            for (; f->offset >= 0; ++f) {
                if (f->type == toptset_byte) {
                    bytes[f->offset] = static_cast<unsigned char>(bytes[f->offset] + 3);
                } else if (f->type == toptset_int) {
                    int32_t v;
                    memcpy(&v, bytes + f->offset, 4);
                    v += 7;
                    memcpy(bytes + f->offset, &v, 4);
                } else if (f->type == toptset_float) {
                    float v = 2.5f;
                    memcpy(bytes + f->offset, &v, 4);
                } else if (f->type == toptset_font) {
                    yfont font{};
                    font.colour = 0x00FF00;
                    font.size = 9;
                    font.style = font_bold;
                    strcpy(font.face, "Mono");
                    memcpy(bytes + f->offset, &font, sizeof font);
                }
            }
        }
        std::string line = written(a);
        std::vector<std::string> lines;
        for (size_t from = 0; from < line.size();) {
            size_t to = line.find('\n', from);
            lines.push_back(line.substr(from, to - from));
            from = to + 1;
        }
        EXPECT_EQ(lines.size(), kind == tool_kind_graph ? 4u : 1u);
        tool_hnd b = make(type);
        load(b, lines);
        EXPECT_EQ(written(b), line);
    }
}

TEST_F(ToolRegistry, FieldRulesOfTheLine)
{
    struct rec {
        int32_t i;
        uint8_t b;
        float f;
        char text[7];
        int32_t colour;
    };
    const toptset_field fields[] = {{offsetof(rec, i), 0}, {offsetof(rec, b), 1}, {offsetof(rec, f), 2},
                                    {offsetof(rec, text), 7}, {offsetof(rec, colour), 5}, {-1, 0}};
    struct row {
        int n;
        const char *line;
        rec expected;
    };
    const rec start{4, 9, 1.5f, "old", 77};
    const row rows[] = {
        {1, "12,255,2.25,abc,16711680,\n", {12, 255, 2.25f, "abc", 16711680}},
        // "NA" and words leave numbers alone; a byte is kept modulo 256.
        {2, "x,300,NA,abc,-1,\n", {4, 44, 1.5f, "abc", -1}},
        // A text longer than its buffer is cut; reading resumes after its comma.
        {3, "1,2,3,abcdefghij,5,\n", {1, 2, 3.0f, "abcdef", 5}},
        // A comma inside a text splits it: the rest is read as the next field.
        {4, "1,2,3,ab,cd,\n", {1, 2, 3.0f, "ab", 77}},
        // A short line: the field after the last comma reads the line end (a text becomes
        // empty), the fields after it keep their values.
        {5, "1,2,3,", {1, 2, 3.0f, "", 77}},
        {6, "1,2", {1, 2, 1.5f, "old", 77}},
        // Text skips leading blanks; numbers after the last described field are ignored.
        {7, "1,2,3,  \tpad,8,99,100,", {1, 2, 3.0f, "pad", 8}},
    };
    for (const row &r : rows) {
        rec got = start;
        read_toptset(r.line, &got, fields);
        EXPECT_EQ(got.i, r.expected.i) << r.n;
        EXPECT_EQ(got.b, r.expected.b) << r.n;
        EXPECT_EQ(got.f, r.expected.f) << r.n;
        EXPECT_STREQ(got.text, r.expected.text) << r.n;
        EXPECT_EQ(got.colour, r.expected.colour) << r.n;
    }

    // The missing value is written "NA," and reads back as what the record held.
    rec missing{1, 2, static_cast<float>(missing_value), "t", -5};
    char *buffer = nullptr;
    size_t size = 0;
    FILE *f = open_memstream(&buffer, &size);
    write_toptset(f, &missing, fields);
    fclose(f);
    EXPECT_STREQ(buffer, "1,2,NA,t,-5,\n");
    rec back = start;
    read_toptset(buffer, &back, fields);
    EXPECT_EQ(back.f, 1.5f);
    free(buffer);
}

TEST_F(ToolRegistry, NegativeTypeIsAnInternalErrorAndTheRestStillGoes)
{
    int32_t values[2] = {3, 4};
    const toptset_field fields[] = {{0, -2}, {4, 0}, {-1, 0}};
    char *buffer = nullptr;
    size_t size = 0;
    FILE *f = open_memstream(&buffer, &size);
    write_toptset(f, values, fields);
    fclose(f);
    EXPECT_STREQ(buffer, "4,\n");
    free(buffer);
    read_toptset("9,8,", values, fields);
    EXPECT_EQ(values[1], 8);
    auto texts = model_test::texts_of_kind(take_delivered_messages(), msg_box_internal);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("Unknown type -2 in write_toptset"), std::string::npos);
    EXPECT_NE(texts[1].find("Unknown type -2 in read_toptset"), std::string::npos);
}

TEST_F(ToolRegistry, TextEditorKindCarriesItsMaskFontAndFlag)
{
    // no tool-set type names the kind: an opener makes the tool from its own row
    const tag_tool_type row = {"Text Editor", 0, static_cast<uint8_t>(tool_kind_text_editor)};
    EXPECT_EQ(find_analysis_tool_type("Text Editor"), nullptr);
    tool_hnd t = tool_new(&row, "Editor");
    ASSERT_NE(t, nullptr);
    tools.push_back(t);
    auto *s = static_cast<tag_text_editor_settings *>(tool_settings(t));
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->file_mask, "*.*");
    EXPECT_EQ(s->font.size, 10);
    const bool runs = tool_record(t)->run != nullptr;  // read by value: the record is packed
    EXPECT_FALSE(runs);
    EXPECT_EQ(written(t).rfind("*.*,Monospace|10|", 0), 0u) << written(t);

    load(t, {"*.cin,Mono|9||0-0-0,1,"});
    EXPECT_STREQ(s->file_mask, "*.cin");
    EXPECT_STREQ(s->font.face, "Mono");
    EXPECT_EQ(s->flag, 1);
    EXPECT_EQ(written(t), "*.cin,Mono|9||0-0-0,1,\n");
    // a longer mask than the field holds is cut to 29 bytes
    load(t, {std::string(40, 'm') + ",Mono|9||0-0-0,0,"});
    EXPECT_EQ(std::string(s->file_mask), std::string(29, 'm'));
}

TEST_F(ToolRegistry, KindsWithoutSettingsReadAndWriteNoLine)
{
    for (const char *type : {"Loops", "Units Check"}) {
        tool_hnd t = make(type);
        EXPECT_EQ(register_tool(0, nullptr, nullptr, nullptr, tool_record(t)->kind), 0);
        EXPECT_EQ(written(t), "");
        // The line after the placement line belongs to the next tool.
        load(t, {"1,2,3,", "next"}, true);
        ASSERT_EQ(read_line(0), 1);
        EXPECT_STREQ(text_path.line_buffer, "1,2,3,\n");
        pop_line_input();
    }
    EXPECT_EQ(register_tool(0, nullptr, nullptr, nullptr, tool_kind_plausor), 0);
    // Kinds that are not registered leave the record alone.
    tool_hnd t = make("Loops");
    tag_tool_rec before = *tool_record(t);
    EXPECT_EQ(register_tool(0, t, nullptr, nullptr, 22), 0);
    EXPECT_EQ(memcmp(&before, tool_record(t), sizeof before), 0);
}

TEST_F(ToolRegistry, DefaultsAndIconsFollowTheSettings)
{
    tool_hnd doc = make("Document");
    const auto *d = static_cast<const tag_document_settings *>(tool_settings(doc));
    EXPECT_EQ(d->line_width, 75);
    EXPECT_EQ(d->scope, 4);
    EXPECT_EQ(tool_record(doc)->icon, 48);  // (48, 0)
    // Scope is the 18th field: 0 and 4 share the workbench icon, the others the model icon.
    struct row {
        int scope;
        int64_t icon;
    };
    for (row r : {row{0, 48}, row{4, 48}, row{1, 144 | (45 << 16)}, row{5, 144 | (45 << 16)}}) {
        std::string line = "0,0,0,0,0,1,1,1,1,0,0,1,0,1,0,0,0," + std::to_string(r.scope) + ",0,0,75,";
        load(doc, {line});
        EXPECT_EQ(tool_record(doc)->icon, r.icon) << r.scope;
    }

    tool_hnd tree = make("Tree Diagram");
    const auto *ts = static_cast<const tag_tree_settings *>(tool_settings(tree));
    EXPECT_EQ(ts->fonts[0].size, 18);
    EXPECT_EQ(ts->fonts[4].size, 6);
    load(tree, {"3,2,"});
    EXPECT_EQ(ts = static_cast<const tag_tree_settings *>(tool_settings(tree)), ts);
    EXPECT_EQ(ts->depth, 3);
    EXPECT_EQ(tool_record(tree)->icon, 144 | (30 << 16));

    // The Strip Graph raises both page counts to at least 1; points and choice 0 pick its icon.
    tool_hnd strip = make("Strip Graph");
    load(strip, {"1,0,1,1,0,1,1,1,1,1,1,0,0,-4,0,"});
    const auto *ss = static_cast<const tag_strip_graph_settings *>(tool_settings(strip));
    EXPECT_EQ(ss->strips_per_page, 1);
    EXPECT_EQ(ss->max_pages, 1);
    EXPECT_EQ(tool_record(strip)->icon, 48 | (30 << 16));

    // Runs Compare: "NA," tolerances keep their default of 0.
    tool_hnd cmp = make("Runs Compare");
    load(cmp, {"NA,0.5,1,1,1,1,1,1,0,0,"});
    const auto *cs = static_cast<const tag_compare_settings *>(tool_settings(cmp));
    EXPECT_EQ(cs->rel_tolerance, 0.0f);
    EXPECT_EQ(cs->abs_tolerance, 0.5f);
    EXPECT_EQ(tool_record(cmp)->icon, 32);

    // A Graph keeps its three texts; an empty line gives none.
    tool_hnd graph = make("Graph");
    load(graph, {"16,12,2,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,", "My title", "", "stamp A"});
    const auto *gs = static_cast<const tag_graph_tool_settings *>(tool_settings(graph));
    EXPECT_STREQ(tool_text(graph, gs->title), "My title");
    EXPECT_EQ(gs->text_b, 0u);
    EXPECT_STREQ(tool_text(graph, gs->text_a), "stamp A");
    EXPECT_EQ(tool_record(graph)->icon, 96 | (15 << 16));
}

TEST_F(ToolRegistry, MutatedLinesNeverCrash)
{
    // Every kind's default line, mutated byte by byte (deleted, doubled, replaced by a
    // comma, a line end, a digit or a high byte), is read without harm: the record keeps
    // its size and the line that is written again reads back the same.
    std::mt19937 random(1234);
    const char *types[] = {"Tree Diagram", "Document", "Table", "Graph", "Strip Graph", "Runs Compare",
                           "Sensitivity to all"};
    const char replacements[] = {',', '\n', '\r', '9', '-', '|', '\x80', ' ', 'N'};
    for (const char *type : types) {
        tool_hnd t = make(type);
        std::string line = written(t);
        line = line.substr(0, line.find('\n'));
        for (int trial = 0; trial < 300; trial++) {
            std::string mutated = line;
            for (int k = 0; k < 3 && !mutated.empty(); k++) {
                size_t at = random() % mutated.size();
                switch (random() % 3) {
                case 0: mutated.erase(at, 1); break;
                case 1: mutated.insert(at, 1, mutated[at]); break;
                default: mutated[at] = replacements[random() % sizeof replacements]; break;
                }
            }
            load(t, {mutated});
            std::string again = written(t);
            load(t, {again.substr(0, again.find('\n'))});
            EXPECT_EQ(written(t), again) << type << ": " << mutated;
        }
    }
}

}  // namespace
