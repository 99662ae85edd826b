// The sketch section: views read, written and read again with every object; the digest
// form; older versions; picture side files; damaged sections.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/files/older_sketch_versions.h"
#include "engine/files/picture_objects.h"
#include "engine/files/sketch_reader_state.h"
#include "engine/files/sketch_section.h"
#include "engine/model/symbol_table.h"
#include "engine/sketch/sketch_records.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "files_test_support.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

using test_support::read_file;
using test_support::temp_folder;
using test_support::write_file;

// Once the escapes are resolved this starts with three backslashes, three dashes and three
// slashes, the nine characters that read_text compares to find the start of a section. The end
// marker is the mirror image, slashes first.
const std::string marker = "\\\\\\---/// Sketch information - do not modify anything except names\n";
std::string version_line(int v)
{
    return "V" + std::to_string(v) + "  Do not put anything below this section - it will be ignored\n";
}

// The sketch section of a model file: from the first marker up to the end marker.
std::string sketch_part(const std::string &file)
{
    // The end marker itself is left out, which is why tests that read a written section again
    // append it by hand. A text without the start marker makes substr throw; one without the end
    // marker is taken to its end.
    size_t from = file.find(marker);
    size_t to = file.find("///---\\\\\\");
    return file.substr(from, to - from);
}

// A small bitmap file: the 14-byte file header and some pixel bytes.
std::string bitmap_bytes()
{
    // The length field must agree with what is built: 2 signature bytes, 4 length bytes and 8
    // zeros make the 14-byte header, and 16 pixel bytes bring it to 30. The picture tests cut or
    // alter this text to get files that are refused.
    std::string b = "BM";
    uint32_t size = 30;
    b.append(reinterpret_cast<const char *>(&size), 4);
    b.append(8, '\0');
    for (int i = 0; i < 16; i++) b += static_cast<char>(i * 7);
    return b;
}

// Every test works in a temporary folder of its own, made the current directory, with models
// registered in a list that is freed at the end. Members are destroyed in reverse order, so keep
// goes before folder does.
class SketchSection : public ::testing::Test {
protected:
    temp_folder folder{"sketch"};
    files_test::keep_directory keep;
    std::vector<model_hnd> models;

    // The preference, the reader flags and the queue of delivered messages are shared by the whole
    // process, so each test starts by clearing what an earlier one may have left. Without this a
    // message count or an error flag could belong to another test.
    void SetUp() override
    {
        set_preference(&tag_engine_preferences::toolkit_gui, 0);
        files_test::set_sketch_reader_flags(0);
        take_delivered_messages();
        ASSERT_EQ(chdir(folder.path().c_str()), 0);
    }
    // The preference is reset here because the toolkit test switches it on and leaves it on.
    // Models still in the list are freed here, so a test that frees one itself must also take it
    // out of the list.
    void TearDown() override
    {
        set_preference(&tag_engine_preferences::toolkit_gui, 0);
        for (model_hnd m : models) free_model(m, 0);
    }

    // Stock, Flow and Rate are the names the sketch lines can resolve to; the tests use other
    // names on purpose as unknown ones. Each name is copied into a writable buffer because
    // add_symbol is given a plain char pointer.
    model_hnd make_model()
    {
        model_hnd model = new_model(nullptr, 1, 0);
        for (const char *n : {"Stock", "Flow", "Rate"}) {
            char name[16];
            snprintf(name, sizeof name, "%s", n);
            add_symbol(model, name, 0, 0);
        }
        models.push_back(model);
        return model;
    }

    // Reads the text (from its first sketch marker) into model, its views in the look of the
    // session's new views, its version 150 positions at dpi; the result of the reader.
    int read_text(model_hnd model, const std::string &text, int dpi = 0)
    {
        // The text goes through a real file because the reader takes its lines from the line input
        // stack, not from a string.
        std::string path = folder.file("input.txt");
        write_file(path, text);
        EXPECT_TRUE(push_line_input_file(path.c_str(), 0, 0, -1));
        // Lines before the section are skipped until the first nine characters match the marker.
        // If the marker is missing or damaged the loop ends with the input, and the reader is then
        // called with nothing left to read, a case the mutation test can reach.
        while (read_nonblank_line(0, 0) != 0 && strncmp(text_path.current_line, marker.c_str(), 9) != 0) {
        }
        // The same dpi is used for both directions. It has a say in version 150 positions, so the
        // tests of newer forms leave it at 0.
        const tag_sketch_read read{view_look_of(session_preferences()), {dpi, dpi}};
        int result = read_sketch_section(model, read);
        // The reader may stop in the middle of a file, so all inputs still on the stack are
        // popped; a leftover would feed its lines to the next read.
        while (pop_line_input()) {
        }
        return result;
    }

    // The section text goes to out.txt, while path stands for the model file and decides where
    // pictures are written: with the default, the first bitmap becomes sketch_views0000.bmp in the
    // folder. Version 0 writes in the version the model holds, as the digest test shows.
    std::string write_text(model_hnd model, int version, const char *path = nullptr)
    {
        std::string out = folder.file("out.txt");
        FILE *file = fopen(out.c_str(), "wb");
        EXPECT_EQ(write_sketch_section(model, path ? path : folder.file("sketch_views.mdl").c_str(), file, version), 1);
        fclose(file);
        return read_file(out);
    }

    // A view with the words Stock (1) and Flow (2), the view font given, then lines.
    static std::string two_word_view(const char *view_font, const std::vector<const char *> &lines)
    {
        // The two words take numbers 1 and 2, so the lines a caller adds must start at 3, and
        // arrows among them can use 1 and 2 as their ends.
        std::string text = marker + version_line(300) + "*v\n$192-192-192,0," + view_font +
                           "|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0\n"
                           "10,1,Stock,100,100,40,20,3,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
                           "10,2,Flow,200,150,40,11,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n";
        for (const char *line : lines) text += line;
        return text;
    }
    // Reads the text into a new model and writes it; that again into another: both texts.
    std::pair<std::string, std::string> written_twice(const std::string &text, model_hnd *second_model = nullptr)
    {
        // Comparing both texts tells a loss in the first write from one that shows up when the
        // written form is read back. The second model stays in the fixture's list, so a caller who
        // receives it must not free it.
        model_hnd model = make_model();
        EXPECT_EQ(read_text(model, text), 1);
        std::string first = write_text(model, 0);
        model_hnd again = make_model();
        EXPECT_EQ(read_text(again, first + "///---\\\\\\\n"), 1);
        if (second_model) *second_model = again;
        return {first, write_text(again, 0)};
    }

    tag_sketch_view *view(model_hnd model, int i) { return sketch_view_at(model, i); }
    // The cast is unchecked: n must be the number of a node, not of an arrow. Numbers start at 1.
    tag_node_object *node(model_hnd model, int v, int n)
    {
        return reinterpret_cast<tag_node_object *>(view_object(view(model, v), n));
    }
    // The third byte of an object record holds its kind, so this can return null for a missing
    // object or for one that is not an arrow. Callers assert on the result before they look at the
    // ends.
    tag_arrow_object *arrow(model_hnd model, int v, int n)
    {
        unsigned char *o = view_object(view(model, v), n);
        return o && o[2] == sketch_kind_arrow ? reinterpret_cast<tag_arrow_object *>(o) : nullptr;
    }
    uint32_t symbol(model_hnd model, const char *name)
    {
        char copy[32];
        snprintf(copy, sizeof copy, "%s", name);
        return find_symbol(model, copy, 0);
    }
};

// The counts and numbers checked here are those of the fixture file, so a change to that file has
// to be followed in this test and in the digest test, which uses the same arrow.
TEST_F(SketchSection, ViewsSurviveReadWriteRead)
{
    std::string fixture = read_file(files_test::fixture("sketch_views.mdl"));
    // The side file has to be there before the read, since the second view's first object takes
    // its picture data from it.
    write_file(folder.file("sketch_views0000.bmp"), bitmap_bytes());
    model_hnd model = make_model();
    ASSERT_EQ(read_text(model, fixture), 1);
    ASSERT_EQ(model_head(model)->sketch_view_count, 2);

    tag_view_record *v0 = view_record(view(model, 0));
    EXPECT_STREQ(v0->name, "Stocks and flows");
    // The count is one above the highest object number because place 0 is not used for an object:
    // ten objects give 11.
    EXPECT_EQ(v0->object_count, 11);
    // Colours are packed with red in the low byte, then green, then blue. So 192-192-192 is 192 +
    // 49152 + 12582912 = 12632256, a plain 255 is full red, and 0xFF0000 further down is full
    // blue.
    EXPECT_EQ(v0->background, 192 + 192 * 256 + 192 * 65536);
    EXPECT_EQ(v0->colours[0], 64 + 64 * 256 + 64 * 65536);
    EXPECT_EQ(v0->colours[1], 128);
    EXPECT_EQ(v0->zoom, 100);
    // For a word the reference is the symbol's handle, so the name in the file must have been
    // looked up in this model. For a bitmap the same field holds a pointer to the picture data, as
    // the side file test sets it up.
    EXPECT_EQ(static_cast<uint64_t>(node(model, 0, 1)->reference), symbol(model, "Stock"));
    EXPECT_EQ(node(model, 0, 3)->kind, sketch_kind_valve);
    tag_node_object *rate = node(model, 0, 7);
    EXPECT_EQ(rate->colour_a, 255);
    EXPECT_STREQ(rate->font.face, "Arial");
    EXPECT_EQ(rate->font.style, font_bold);
    EXPECT_EQ(rate->values[5], 6);
    tag_arrow_object *link = arrow(model, 0, 8);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->from, 7);
    EXPECT_EQ(link->to, 4);
    EXPECT_EQ(link->n_points, 3);
    EXPECT_EQ(arrow_points(link)[2].x, 420);
    EXPECT_STREQ(arrow_name(link), "link name");
    EXPECT_EQ(arrow_colour(link), 0xFF0000);
    EXPECT_STREQ(node_object_text(node(model, 0, 10)), "A note, with a comma");
    // a reference text without a comma is kept whole behind "0,"; the file holds it as typed
    EXPECT_STREQ(node_object_text(node(model, 0, 9)), "0,Stock");

    tag_view_record *v1 = view_record(view(model, 1));
    EXPECT_EQ(v1->zoom, view_zoom_fit);
    EXPECT_EQ(v1->option, 1);
    EXPECT_TRUE(v1->view_flags & view_flag_pictures);
    ASSERT_NE(node_picture_data(node(model, 1, 1)), nullptr);
    EXPECT_EQ(static_cast<uint64_t>(node(model, 1, 2)->reference), symbol(model, "Rate"));

    // the fixture is in the written form, so writing gives it back byte for byte, and the
    // picture's side file is written again with its own bytes
    unlink(folder.file("sketch_views0000.bmp").c_str());
    // The side file was deleted just before, so finding it afterwards proves that this write made
    // it from the data in memory.
    std::string first = write_text(model, 0);
    EXPECT_EQ(first, sketch_part(fixture));
    EXPECT_EQ(read_file(folder.file("sketch_views0000.bmp")), bitmap_bytes());

    model_hnd again = make_model();
    ASSERT_EQ(read_text(again, first + "///---\\\\\\\n"), 1);
    // A second read and write must change nothing more, otherwise a model would drift a little
    // with each save.
    EXPECT_EQ(write_text(again, 0), first);
}

// The digest form leaves the object numbers out, so the ends of an arrow have to be found again
// from what they point to. The test goes from plain to digest and back and expects the same arrow
// and the same plain text.
TEST_F(SketchSection, DigestFormNamesArrowEndsByTheirObjects)
{
    std::string fixture = read_file(files_test::fixture("sketch_views.mdl"));
    write_file(folder.file("sketch_views0000.bmp"), bitmap_bytes());
    model_hnd model = make_model();
    ASSERT_EQ(read_text(model, fixture), 1);
    std::string digest_form = write_text(model, sketch_version_digest);
    EXPECT_NE(digest_form.find(version_line(301)), std::string::npos);
    EXPECT_EQ(digest_form.find("\n1,5,"), std::string::npos);  // numbers are written as 0

    model_hnd again = make_model();
    ASSERT_EQ(read_text(again, digest_form), 1);
    // The model remembers the version it was read in. That is why version 0 at the end gives the
    // digest form back, while the plain version has to be asked for by name.
    EXPECT_EQ(model_sketch_version(again), sketch_version_digest);
    tag_arrow_object *link = arrow(again, 0, 8);
    ASSERT_NE(link, nullptr);
    // The file held no number for these ends, yet they must come out as 7 and 4, the same as in a
    // direct read of the fixture.
    EXPECT_EQ(link->from, 7);
    EXPECT_EQ(link->to, 4);
    EXPECT_EQ(write_text(again, sketch_version_plain), sketch_part(fixture));
    EXPECT_EQ(write_text(again, 0), digest_form);
}

TEST_F(SketchSection, NumberingClosesUpAndUnknownNamesResolveOrGo)
{
    // Numbers 1, 2 and 5 close up to 1, 2 and 3, and the arrow written as 6 becomes 4. Its ends
    // follow: from 5 turns into from 3, and to 1 stays. With the other lines dropped, four objects
    // remain and the count is 5.
    std::string text = marker + version_line(300) + "*v\n$-1--1--1,0,|12||0-0-0|-1--1--1|-1--1--1|-1--1--1|-1--1--1|96,96,100,0\n"
                       "10,1,Stock,1,1,1,1,0,0,0,0,0,0,0,0\n"
                       "10,2,Nothing here,2,2,2,2,0,0,0,0,0,0,0,0\n"
                       "10,5,Flow,3,3,3,3,0,0,0,0,0,0,0,0\n"
                       "1,6,5,1,0,0,0,0,0,0,0,-1--1--1,,1|(0,0)|\n"
                       "1,7,5,1,0,0,0,0,0,0,0,-1--1--1,,0|\n"      // no points: no arrow
                       "1,8,9,1,0,0,0,0,0,0,0,-1--1--1,,1|(0,0)|\n"  // end gone: dropped
                       "10,3,Stock,1,1,1,1,0,0,0,0,0,0,0,0\n"      // number goes back: passed over
                       "10,900,Stock,1,1,1,1,0,0,0,0,0,0,0,0\n"    // jumps too far
                       "garbage,line\n";
    // the program's default view colours: white ground, silver initial links
    int32_t kept_background = session_preferences().view_background_colour;
    int32_t kept_initial_link = session_preferences().view_second_arrow_colour;
    set_preference(&tag_engine_preferences::view_background_colour, 0xFFFFFF);
    set_preference(&tag_engine_preferences::view_second_arrow_colour, 0xC0C0C0);
    model_hnd model = make_model();
    ASSERT_EQ(read_text(model, text), 1);
    // The preferences can go back as soon as the read is over, because the view look was taken
    // from them inside read_text and the checks below look at the view's own record.
    set_preference(&tag_engine_preferences::view_background_colour, kept_background);
    set_preference(&tag_engine_preferences::view_second_arrow_colour, kept_initial_link);
    tag_view_record *v = view_record(view(model, 0));
    EXPECT_EQ(v->object_count, 5);
    // A name that matches no symbol is not lost on reading: the object stays as a name-only word
    // and keeps number 2, so the user's text survives a save.
    EXPECT_EQ(node(model, 0, 2)->kind, sketch_kind_name_only);
    EXPECT_EQ(static_cast<uint64_t>(node(model, 0, 3)->reference), symbol(model, "Flow"));
    tag_arrow_object *a = arrow(model, 0, 4);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->from, 3);
    EXPECT_EQ(a->to, 1);
    // a default view keeps its colours when all four are none
    EXPECT_EQ(v->background, 0xC0C0C0);
    EXPECT_EQ(v->colours[0], 0xFFFFFF);

    // a name-only word is written with its name; resolving drops it when it names nothing
    EXPECT_NE(write_text(model, 0).find("10,2,Nothing here,"), std::string::npos);
    // Dropping object 2 closes the numbers up once more: Flow moves from 3 to 2 and the arrow from
    // 4 to 3, so its from end must become 2 as well. The record is looked up again after this
    // rather than used through the old pointer.
    resolve_view_names(model);
    v = view_record(view(model, 0));
    EXPECT_EQ(v->object_count, 4);
    EXPECT_EQ(arrow(model, 0, 3)->from, 2);
}

TEST_F(SketchSection, ArrowPointsAreWrittenAsRead)
{
    // straight arrows (no head, linked, both, none of them) and an arc, each with its point
    const std::vector<const char *> arrows = {
        "1,3,1,2,0,0,0,0,0,0,0,-1--1--1,,1|(150,120)|\n",
        "1,4,1,2,32,0,0,0,0,0,0,-1--1--1,,1|(151,121)|\n",
        "1,5,1,2,64,0,0,0,0,0,0,-1--1--1,,1|(152,122)|\n",
        "1,6,1,2,96,0,0,0,0,0,0,-1--1--1,,2|(153,123)|(-7,0)|\n",
        "1,7,1,2,1,0,0,0,0,0,0,-1--1--1,,1|(154,124)|\n",
    };
    // The words take numbers 1 and 2, and the five arrows run between them. Their lines must turn
    // up unchanged in both texts, including the second point of the fourth arrow with its negative
    // coordinate.
    auto [first, second] = written_twice(two_word_view("Arial|12||0-0-0", arrows));
    for (size_t row = 0; row < arrows.size(); row++) {
        EXPECT_NE(first.find(arrows[row]), std::string::npos) << "row " << row + 1 << ":\n" << first;
        EXPECT_NE(second.find(arrows[row]), std::string::npos) << "row " << row + 1 << " after a second read";
    }
}

// An object font is written as it was read, though the record keeps only the parts its
// extras announce and takes the parts a field leaves out from the view font; once the user
// changes the font, the record's own font is written.
TEST_F(SketchSection, ObjectFontsAreWrittenAsRead)
{
    const std::vector<const char *> objects = {
        // a comment whose face and size its extras (2) do not announce
        "12,3,0,200,200,60,20,8,7,0,2,-1,0,0,0,-1--1--1,-1--1--1,Arial|14|I|255-0-0,0,0,0,0,0,0\nA note\n",
        // a word with a size only
        "10,4,Rate,300,200,40,20,8,3,0,24,0,0,0,0,-1--1--1,0-0-0,|9||0-0-0,0,0,0,0,0,0\n",
        // arrows with a colour and an empty font field, by extras 1 and 59
        "1,5,1,2,0,0,0,0,1,0,0,255-0-0,,1|(0,0)|\n",
        "1,6,1,2,0,0,0,0,59,0,0,0-0-255,,1|(0,0)|\n",
        "1,7,1,2,0,0,0,0,59,0,0,0-0-255,Courier||B|,1|(0,0)|\n",
    };
    model_hnd again = nullptr;
    // The view font differs from the object fonts in face and size, so a part wrongly filled in
    // from it would show in the written lines.
    auto [first, second] = written_twice(two_word_view("Times New Roman|12||0-0-0", objects), &again);
    for (size_t row = 0; row < objects.size(); row++)
        EXPECT_NE(first.find(objects[row]), std::string::npos) << "row " << row + 1 << ":\n" << first;
    // The whole text is compared here, not just the object lines, so the first write must already
    // have reached a stable form.
    EXPECT_EQ(second, first);
    ASSERT_NE(again, nullptr);

    // After the change the text as read no longer counts. The comment's extras do not announce
    // face and size, so Arial and 14 disappear and its font is written as ||B|255-0-0. The word
    // had a size alone, which simply changes from 9 to 11.
    node(again, 0, 3)->font.style = font_bold;
    node(again, 0, 4)->font.size = 11;
    std::string changed = write_text(again, 0);
    EXPECT_NE(changed.find("-1--1--1,-1--1--1,||B|255-0-0,"), std::string::npos) << changed;
    EXPECT_NE(changed.find("0-0-0,|11||0-0-0,"), std::string::npos) << changed;
}

// The view was saved at 72 dpi and is brought to 96. Positions grow by a factor of 1.33 with the
// fraction cut off, and the zoom shrinks to 100 * 72 / 96 = 75 so that the view looks the same
// size.
TEST_F(SketchSection, ToolkitGuiWritesWordsWhereTheyAreAndScales72Dpi)
{
    set_preference(&tag_engine_preferences::toolkit_gui, 1);
    std::string text = marker + version_line(300) + "*v\n$-1--1--1,0,|12||0-0-0|-1--1--1|-1--1--1|-1--1--1|-1--1--1|72,72,100,0\n"
                       "11,1,0,300,300,6,8,34,3,0,0,3,0,0,0,0,0,0,0,0,0\n"
                       "10,2,Flow,30,30,40,11,40,3,0,0,3,0,0,0,0,0,0,0,0,0\n"
                       "10,3,Stock,30,60,40,11,0,3,0,0,0,0,0,0,0,0,0,0,0,0\n";
    model_hnd model = make_model();
    ASSERT_EQ(read_text(model, text), 1);
    tag_view_record *v = view_record(view(model, 0));
    EXPECT_EQ(v->zoom, 75);
    // 300 * 1.33 is 399, not the 400 an exact four thirds would give. In the same way 30 becomes
    // 39, 60 becomes 79, 40 becomes 53 and 11 becomes 14 in the lines checked below.
    EXPECT_EQ(node(model, 0, 1)->x, 399);
    std::string out = write_text(model, 0);
    // a flow's name and a word without shape keep their own place and size, so a save and
    // reopen moves nothing
    EXPECT_NE(out.find("\n10,2,Flow,39,39,53,14,"), std::string::npos) << out;
    EXPECT_NE(out.find("\n10,3,Stock,39,79,53,14,"), std::string::npos) << out;
    // The written header must say 96 dpi together with zoom 75. If it still said 72, the next read
    // would scale the positions a second time.
    EXPECT_NE(out.find("$-1--1--1,0,|12||0-0-0|-1--1--1|-1--1--1|-1--1--1|-1--1--1|96,96,75,0\n"), std::string::npos) << out;
}

TEST_F(SketchSection, TwentyThousandObjectsFitAndComeBack)
{
    // objects made one at a time take one place each: the table grows only when full
    model_hnd model = make_model();
    // A negative index would mean that no view was added, so the test stops here before it uses
    // the view.
    int index = sketch_view_append(model, view_look_of(session_preferences()));
    ASSERT_GE(index, 0);
    constexpr int n = 20000;
    for (int i = 0; i < n; i++) {
        // Objects are laid out 200 to a row, so x runs from 20 to 7980 and y from 20 to 2990 for
        // all 20000 of them.
        const int made = new_word_record(view(model, index), sketch_kind_comment, 20 + (i % 200) * 40,
                                         20 + (i / 200) * 30, 48, 0, 0x03, 0, session_preferences().shadow_word_colour);
        // The call returns the new object's number, which is i + 1 because place 0 is taken.
        // Stopping at the first refusal gives the exact object at which the table would not grow.
        ASSERT_EQ(made, i + 1) << "refused at object " << i + 1;
    }
    tag_view_record *v = view_record(view(model, index));
    EXPECT_EQ(v->object_count, n + 1);
    // At most 21 places may be spare. Growth by doubling would fail here, and so would a table
    // that took several places for each object.
    EXPECT_LE(v->capacity, n + 1 + 21);

    std::string text = write_text(model, 0);
    model_hnd again = make_model();
    ASSERT_EQ(read_text(again, text), 1);
    v = view_record(view(again, 0));
    ASSERT_EQ(v->object_count, n + 1);
    // The last object stands for the rest: it is number 20000, made with i = 19999, at x = 20 +
    // 199 * 40 = 7980 and y = 20 + 99 * 30 = 2990.
    EXPECT_EQ(node(again, 0, n)->x, node(model, index, n)->x);
    EXPECT_EQ(node(again, 0, n)->y, node(model, index, n)->y);

    // the limit still holds: past 60000 places the table stays as it was
    const int capacity = v->capacity;
    // A refused request returns 0 and must leave the table usable as it is, so the capacity noted
    // before is compared again afterwards.
    EXPECT_EQ(grow_object_table(view(again, 0), view_max_objects), 0);
    EXPECT_EQ(view_record(view(again, 0))->capacity, capacity);
}

TEST_F(SketchSection, OlderVersionsReadIntoTheCurrentForm)
{
    // One text holds two sections of different versions, and a single read turns each into a view.
    // Both versions number nodes from 0, so a node's place is its number plus one until gaps are
    // closed.
    std::string text = marker + version_line(150) + "*old\n"
                       "|0,Stock,512,1024,256,512,0,2,0,0,0,0\n"
                       "|1,Unknown,0,0,0,0,0,2,0,0,0,0\n"
                       "-2,\n"
                       "|3,Flow,0,0,0,0,0,2,0,0,0,0\n"
                       ">3,0,4,9,0,0,0,2|(512,512)|(1024,1024)\n"
                       ">3,9,4,9,0,0,0,1|(0,0)\n" +  // ends past the last node: no arrow
                       marker + version_line(160) + "*newer\n"
                       "$Helvetica|12||0-0-0|0-0-0|0-0-255|0-0-0|0-0-255|96,96,100,0\n"
                       "|0,Rate,10,20,30,40,0,2,0,0,3,4,\n"
                       "|1,A comment,10,20,30,40,0,3,0,1,3,4,255-0-0,0-255-0\n"
                       "|2,5,10,20,30,40,7,2,0,0,3,4,2,-1--1--1\n"
                       ">0,1,4,0,0,0,0,255-0-0,1|(5,5)\n"
                       ">0,1,4,0,0,0,1,255-0-0,1|(6,6)\n"
                       ">0,1,4,0,0,0,1,255-0-0,0|\n"
                       "///---\\\\\\\n";
    model_hnd model = make_model();
    // The 72 matters for the version 150 part, whose positions are not in pixels: they come out as
    // value * dpi / 512.
    ASSERT_EQ(read_text(model, text, 72), 1);
    ASSERT_EQ(model_head(model)->sketch_view_count, 2);
    // 150: numbers 0, 1, 3 with 2 free give 1, 3 (Unknown names nothing), then closed up
    EXPECT_EQ(view_record(view(model, 0))->object_count, 4);
    // With 512 units to the inch at 72 dpi, x 512 gives 72, y 1024 gives 144 and width 256 gives
    // 36. The arrow's second point, 1024, becomes 144 by the same rule.
    tag_node_object *stock = node(model, 0, 1);
    EXPECT_EQ(stock->x, 72);
    EXPECT_EQ(stock->y, 144);
    EXPECT_EQ(stock->width, 36);
    // Flow was number 3 and so stood in place 4; with the unknown name and the free number gone it
    // moves to 2 and the arrow follows as 3. The arrow's ends, written as 3 and 0, therefore
    // become 2 and 1.
    EXPECT_EQ(static_cast<uint64_t>(node(model, 0, 2)->reference), symbol(model, "Flow"));
    tag_arrow_object *a = arrow(model, 0, 3);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->from, 2);
    EXPECT_EQ(a->to, 1);
    EXPECT_EQ(arrow_points(a)[1].x, 144);

    tag_node_object *comment = node(model, 0 + 1, 2);
    EXPECT_EQ(comment->kind, sketch_kind_comment);
    EXPECT_STREQ(node_object_text(comment), "A comment");
    // The older line carries two colours: the first goes to the font as 255 (red), the second to
    // colour_a as 0xFF00 (green).
    EXPECT_EQ(comment->font.colour, 255);
    EXPECT_EQ(comment->colour_a, 0xFF00);
    EXPECT_EQ(comment->extras, 0x03);
    tag_node_object *valve = node(model, 1, 3);
    EXPECT_EQ(valve->kind, sketch_kind_valve);
    // In a valve line the field that holds the name for a word carries the shape instead, hence 5.
    EXPECT_EQ(valve->shape, 5);
    EXPECT_EQ(valve->label_position, 2);
    // Both arrow lines name the colour 255-0-0, but the selector before it decides whether it
    // counts. With 0 the extras stay empty; with 1 the colour is announced and can be read back.
    EXPECT_EQ(arrow(model, 1, 4)->extras, 0);                    // selector 0
    EXPECT_EQ(arrow(model, 1, 5)->extras, arrow_extras_colour);  // selector 1
    EXPECT_EQ(arrow_colour(arrow(model, 1, 5)), 255);
    // Three nodes and two arrows make five objects, so the count is 6.
    EXPECT_EQ(view_record(view(model, 1))->object_count, 6);  // no arrow without points

    // written back in the current form, which reads to the same text again
    std::string out = write_text(model, 0);
    // The older forms are not written back: both views come out as version 300. As the input
    // cannot be compared with that, the test checks that the new text reproduces itself.
    EXPECT_NE(out.find(version_line(300)), std::string::npos);
    model_hnd again = make_model();
    ASSERT_EQ(read_text(again, out), 1);
    EXPECT_EQ(write_text(again, 0), out);
}

// Row 1 has a version the reader does not know, so it gives up with no view. In row 2 the first
// section is broken but the next one is still read. In row 3 the number leaps from 0 to 250, and
// the view stays but loses its objects.
TEST_F(SketchSection, DamagedSectionsAreReportedOnce)
{
    files_test::loud messages;
    struct row {
        int n;
        std::string text;
        int message;
        int result;
        int views;
    } rows[] = {
        {1, marker + "V999  x\n*v\n", 1895, 0, 0},
        {2, marker + version_line(300) + "no view line\n" + marker + version_line(300) + "*v\n", 1896, 1, 1},
        {3, marker + version_line(160) + "*v\n$|12||0-0-0\n|0,Rate,1,1,1,1,0,2,0,0,0,0\n|250,Rate,1,1,1,1,0,2,0,0,0,0\n", 1894,
         1, 1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.n);
        model_hnd model = make_model();
        EXPECT_EQ(read_text(model, r.text), r.result);
        // Taking the messages also empties the queue, so the count of exactly one belongs to this
        // row.
        auto delivered = take_delivered_messages();
        EXPECT_EQ(files_test::count_delivered(delivered, r.message), 1);
        EXPECT_TRUE(sketch_reader_state.flags & sketch_reader_error);
        EXPECT_EQ(model_head(model)->sketch_view_count, r.views);
        if (r.message == 1894) {
            EXPECT_EQ(view_record(view(model, 0))->object_count, 0);
        }
        // The error flag stays set after a read. It is cleared here so that the next row has to
        // set it by itself.
        files_test::set_sketch_reader_flags(0);
    }
}

// The outcome of each read is left open, since a damaged text may be accepted or refused. What
// must hold is that nothing crashes and that write_text still sees the writer return 1 for
// whatever the reader left in the model.
TEST_F(SketchSection, TruncatedAndMutatedSectionsNeverCrash)
{
    std::string fixture = sketch_part(read_file(files_test::fixture("sketch_views.mdl")));
    std::string digest_text;
    {
        model_hnd model = make_model();
        read_text(model, fixture);
        digest_text = write_text(model, sketch_version_digest);
    }
    // The start value is fixed and the arithmetic is unsigned, wrapping at 32 bits, so each run
    // damages the texts in the same way and a crash can be repeated.
    uint32_t seed = 12345;
    auto next = [&seed]() { return seed = seed * 1103515245u + 12345u; };
    for (const std::string &source : {fixture, digest_text}) {
        // The first cut leaves an empty text. A step of 7 makes the cuts fall at changing points
        // within lines and fields without trying every length.
        for (size_t cut = 0; cut < source.size(); cut += 7) {
            model_hnd model = make_model();
            read_text(model, source.substr(0, cut));
            write_text(model, 0);
            // Models are freed within the loop so that hundreds of them do not pile up. Taking the
            // pointer out of the list as well keeps TearDown from freeing it again.
            free_model(model, 0);
            models.pop_back();
        }
        for (int trial = 0; trial < 150; trial++) {
            std::string mutated = source;
            for (int k = 0; k < 4; k++) {
                size_t at = next() % mutated.size();
                // The characters are mostly those that separate fields, points and lines or start
                // an object, so the damage hits the structure more often than the names. The - 1
                // keeps the terminating zero out of the choice.
                const char pick[] = ",|()-\n0123456789\"[]*$V";
                mutated[at] = pick[next() % (sizeof pick - 1)];
            }
            model_hnd model = make_model();
            read_text(model, mutated);
            write_text(model, 0);
            free_model(model, 0);
            models.pop_back();
        }
    }
    take_delivered_messages();
}

TEST_F(SketchSection, PictureSideFiles)
{
    // The name is the model file's name without folder or extension, then the number padded to
    // four digits and an ending chosen by kind. Without a path the stem is yskt.
    EXPECT_EQ(picture_file_name("/m/plant.mdl", sketch_kind_bitmap, 1), "plant0001.bmp");
    EXPECT_EQ(picture_file_name("/m/plant.mdl", sketch_kind_metafile, 12), "plant0012.met");
    EXPECT_EQ(picture_file_name(nullptr, sketch_kind_bitmap, 0), "yskt0000.bmp");

    files_test::loud messages;
    // A metafile starts with a length that includes its own 4 bytes: row 2 says 10 and has 4 + 6,
    // while row 3 also says 10 but has 7. Row 1 announces nothing beyond the length. Rows 4 to 6
    // spoil the bitmap's signature, cut 30 bytes to 20, and claim a huge length with 14 bytes
    // present.
    struct row {
        int n;
        std::string bytes;
        int kind;
        bool loads;
        bool message_1628;
    } rows[] = {
        {1, std::string("\x04\0\0\0", 4), sketch_kind_metafile, false, true},
        {2, std::string("\x0a\0\0\0abcdef", 10), sketch_kind_metafile, true, false},
        {3, std::string("\x0a\0\0\0abc", 7), sketch_kind_metafile, false, false},  // short
        {4, "XM" + bitmap_bytes().substr(2), sketch_kind_bitmap, false, false},
        {5, bitmap_bytes().substr(0, 20), sketch_kind_bitmap, false, false},
        {6, std::string("BM\xff\xff\xff\x7f", 6) + std::string(8, '\0'), sketch_kind_bitmap, false, false},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.n);
        write_file(folder.file("p.bin"), r.bytes);
        void *block = load_picture_file(folder.file("p.bin").c_str(), r.kind);
        EXPECT_EQ(block != nullptr, r.loads);
        // Refused rows pass null here, while the loaded one frees its block.
        sized_free(block);
        // Message 1628 belongs to the empty metafile alone; the other refused rows must fail
        // without it.
        EXPECT_EQ(files_test::delivered(take_delivered_messages(), 1628), r.message_1628);
    }

    // bitmaps in two views share one counter; a picture without data is reported once
    model_hnd model = make_model();
    for (int v = 0; v < 2; v++) {
        tag_sketch_view *view = sketch_view_at(model, sketch_view_append(model, view_look_of(session_preferences())));
        set_view_picture_flag(view, 1);
        tag_node_object pic{};
        pic.kind = sketch_kind_bitmap;
        std::string bytes = bitmap_bytes();
        // In memory a picture is a block whose first 4 bytes give its whole length, themselves
        // included: 30 file bytes make a block of 34. The file bytes follow from offset 4, and
        // they are what the side file must contain.
        auto *data = static_cast<unsigned char *>(sized_alloc(bytes.size() + 4));
        uint32_t length = static_cast<uint32_t>(bytes.size() + 4);
        memcpy(data, &length, 4);
        memcpy(data + 4, bytes.data(), bytes.size());
        // The pointer's bytes are copied into the reference field, the one that holds a symbol
        // handle in a word.
        memcpy(&pic.reference, &data, sizeof data);
        add_node_object(view, &pic, nullptr, 1);
    }
    // The number runs on from the first view to the second, giving 0000 and 0001. If it began
    // again for each view, the second picture would overwrite the first.
    write_text(model, 0, folder.file("plant.mdl").c_str());
    EXPECT_EQ(read_file(folder.file("plant0000.bmp")), bitmap_bytes());
    EXPECT_EQ(read_file(folder.file("plant0001.bmp")), bitmap_bytes());

    // With the flag off, the pictures of both views count as lacking data in the next write. The
    // queue is emptied first, so the messages counted afterwards come from that write.
    for (int v = 0; v < 2; v++) set_view_picture_flag(sketch_view_at(model, v), 0);
    take_delivered_messages();
    write_text(model, 0, folder.file("plant.mdl").c_str());
    int reported = 0;
    for (const tag_delivered_message &m : take_delivered_messages())
        if (m.text.find("BM3114 internal inconsistency") != std::string::npos) reported++;
    // Two pictures are affected but one message is expected, so the report is made once for the
    // whole write and not for each view.
    EXPECT_EQ(reported, 1);
}

}  // namespace
