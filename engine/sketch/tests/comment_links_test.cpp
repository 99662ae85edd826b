// Reading a comment's or control's link apart and composing its text line again.
#include "engine/sketch/comment_links.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/sketch/sketch_view.h"
#include "sketch_test_support.h"

namespace {

using sketch_test::model_file;

// Each test builds a node record with its text line in raw bytes and checks the link functions
// against rows worked out by hand. The reader turns two link bytes, the label position and the
// text into an action, an argument and a shown part. The composer goes the other way: it keeps the
// argument found in the record's old text and replaces the shown part with what was typed. The
// last test closes the loop, as a chosen link turned into bytes and text must read back as the
// same link. Reading needs a model because a view link is resolved to the view's name; composing
// does not.
const std::string sep = link_separator;
const std::string alt = link_separator_alternate;
const std::string br = link_line_break;

// A comment record (kind 12, no own font) followed by its text line.
struct record_bytes {
    // An empty text leaves the text flag clear but still gets its terminating zero byte. The
    // buffer is zero filled one byte past the text, so copying text.size() bytes needs no
    // terminator of its own.
    record_bytes(int action_byte, int second, const std::string &text, int label_position = -1)
    {
        tag_node_object node{};
        node.kind = sketch_kind_comment;
        node.option11 = static_cast<uint8_t>(action_byte);
        node.option12 = static_cast<uint8_t>(second);
        node.label_position = static_cast<int8_t>(label_position);
        node.flags = text.empty() ? 0 : node_flag_text;
        // This is both the offset of the text and the number of bytes copied out of node, so it
        // must not exceed the size of tag_node_object.
        uint32_t head = node_record_bytes(0);
        bytes.assign(head + text.size() + 1, 0);
        // Set before the copy below, which takes a snapshot of node; a later change would not
        // reach the bytes. The size counts the terminating zero and has to fit 16 bits.
        node.size = static_cast<uint16_t>(bytes.size());
        memcpy(bytes.data(), &node, head);
        memcpy(bytes.data() + head, text.c_str(), text.size());
    }
    // The pointer leads into the vector's buffer, so it holds only while this object lives and
    // bytes keeps its size.
    const tag_node_object *record() const { return reinterpret_cast<const tag_node_object *>(bytes.data()); }
    alignas(8) std::vector<unsigned char> bytes;
};

// Two views named "Top" and "Detail".
const char *const two_views = "12,1,0,100,100,20,10,8,0,0,0,0,0,0,0,0,0,0,0,0,0\n"
                              "\\\\\\---/// Sketch information - do not modify anything except names\n"
                              "V300  Do not put anything below this section - it will be ignored\n"
                              "*Detail\n"
                              "$192-192-192,0,Helvetica|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0\n"
                              "12,1,0,100,100,20,10,8,0,0,0,0,0,0,0,0,0,0,0,0,0\n";

TEST(CommentLinks, ReaderTakesLinkBytesAndTextApart)
{
    model_file f("x = 1 ~~|\n", two_views);
    ASSERT_NE(f.model, nullptr);
    ASSERT_EQ(model_head(f.model)->sketch_view_count, 2);
    // Views are indexed from 0 here but numbered from 1 in a link: action byte 1 in row 13 means
    // this view, byte 2 in row 12 means "Detail".
    strcpy(view_record(sketch_view_at(f.model, 0))->name, "Top");
    // Without a separator the two link types differ: a file link shows the whole line and has no
    // argument (row 4), while a target link takes the whole line as argument and shows nothing
    // (row 8). With second byte 251 the first byte only chooses the direction, 0 for previous and
    // 7 for next. Label positions 50 and 53 make the record a control, whose action byte comes
    // back unchanged.
    struct row {
        int n, action_byte, second, label_position;
        std::string text;
        int action;
        std::string argument, shown;
    } rows[] = {
        {1, 0, 0, -1, "one" + br + "two", comment_action_none, "", "one\ntwo"},
        {2, 253, 253, -1, "notes.txt|see" + br + "this", comment_action_file, "notes.txt", "see\nthis"},
        {3, 253, 253, -1, "https://example.org/a|page", comment_action_web, "https://example.org/a", "page"},
        {4, 253, 253, -1, "no bar", comment_action_file, "", "no bar"},
        {5, 254, 254, -1, "T" + sep + "note", comment_action_target, "T", "note"},
        {6, 254, 254, -1, "T" + alt + "note", comment_action_target, "T", "note"},
        // both separators: the first kind wins even when the alternate comes first
        {7, 254, 254, -1, "A" + alt + "B" + sep + "C", comment_action_target, "A" + alt + "B", "C"},
        {8, 254, 254, -1, "whole", comment_action_target, "whole", ""},
        {9, 3, 254, -1, "plain", comment_action_target, "", "plain"},
        {10, 0, 251, -1, "back", comment_action_previous, "", "back"},
        {11, 7, 251, -1, "on", comment_action_next, "", "on"},
        {12, 2, 0, -1, "front|go to detail", comment_action_view, "Detail", "go to detail"},
        {13, 1, 0, -1, "to top", comment_action_view, "Top", "to top"},
        // view 3 does not exist: no link, the whole line shown
        {14, 3, 0, -1, "front|rest", comment_action_none, "", "front|rest"},
        // a control: settings part, separator, shown part with line breaks
        {15, 3, 0, 50, "file.txt" + sep + "Open" + br + "it", 3, "file.txt", "Open\nit"},
        {16, 0, 0, 53, "Choice var", 0, "Choice var", ""},
        {17, 0, 0, -1, "", comment_action_none, "", ""},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.n);
        record_bytes bytes(r.action_byte, r.second, r.text, r.label_position);
        tag_comment_link link = read_comment_link(f.model, bytes.record());
        EXPECT_EQ(link.action, r.action);
        EXPECT_EQ(link.argument, r.argument);
        EXPECT_EQ(link.shown, r.shown);
    }
}

TEST(CommentLinks, TypedTextKeepsTheStoredArgument)
{
    // Typing nothing still keeps the argument and its separator, as in rows 3 and 8, so the link
    // survives an emptied text. Row 6 shows an alternate separator being read but written back as
    // the first kind. In row 7 the old line is all argument, so a separator is added before the
    // typed text.
    struct row {
        int n, action_byte, second, label_position;
        std::string old_text, typed, stored;
    } rows[] = {
        {1, 0, 0, -1, "old", "a\nb", "a" + br + "b"},
        {2, 0, 0, -1, "old", "", ""},
        {3, 253, 253, -1, "notes.txt|old", "", "notes.txt|"},
        {4, 253, 253, -1, "notes.txt|old", "new\r\nnote", "notes.txt|new" + br + "note"},
        // the bar of a line-break marker is no argument's end
        {5, 253, 253, -1, "x" + br + "y", "z", "z"},
        {6, 254, 254, -1, "T" + alt + "old", "new", "T" + sep + "new"},
        {7, 254, 254, -1, "T", "new", "T" + sep + "new"},
        {8, 50, 0, 52, "Var" + sep + "old", "", "Var" + sep},
        {9, 0, 0, 50, "", "", sep},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.n);
        record_bytes bytes(r.action_byte, r.second, r.old_text, r.label_position);
        EXPECT_EQ(compose_comment_text(bytes.record(), r.typed), r.stored);
    }
}

TEST(CommentLinks, ChosenLinksReadBackAsChosen)
{
    model_file f("x = 1 ~~|\n", two_views);
    ASSERT_NE(f.model, nullptr);
    struct row {
        int n, action, view;
        std::string argument;
    } rows[] = {
        {1, comment_action_none, 0, ""},        {2, comment_action_view, 2, "Detail"},
        {3, comment_action_previous, 0, ""},    {4, comment_action_next, 0, ""},
        {5, comment_action_file, 0, "a b.txt"}, {6, comment_action_web, 0, "mailto:me@example.org"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.n);
        uint8_t a = 99, s = 99;
        ASSERT_TRUE(comment_link_bytes(r.action, r.view, &a, &s));
        // For row 2 the argument expected back is the name of view 2, which the reader takes from
        // the model.
        record_bytes bytes(a, s, compose_link_text(false, a, s, r.argument, "two\nlines"));
        tag_comment_link link = read_comment_link(f.model, bytes.record());
        EXPECT_EQ(link.action, r.action);
        EXPECT_EQ(link.argument, r.argument);
        EXPECT_EQ(link.shown, "two\nlines");
    }
    // View numbers start at 1, so 0 is refused, as is the unknown action 9. A refusal leaves the
    // first byte at its old value 7.
    uint8_t a = 7, s = 7;
    EXPECT_FALSE(comment_link_bytes(comment_action_view, 0, &a, &s));
    EXPECT_FALSE(comment_link_bytes(9, 0, &a, &s));
    EXPECT_EQ(a, 7);
}

}  // namespace
