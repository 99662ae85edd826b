/*
 * Writes equations, units and names to the in-memory output and compares the resulting lines with
 * the exact text expected. Input comes in two ways: node runs laid out by node_tree, for single
 * expressions, and model text parsed from a temporary file, for whole equation sections. Print
 * spacing, the output destination and the current model are global state, so a capture sets
 * spacing and destination first, writes, and only then collects the lines. Tests that parse more
 * than one text replace the model in between, because definitions would otherwise pile up in it.
 */
#include "engine/model/writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/model/expr_node.h"
#include "engine/model/model_block.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/units_records.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/text_output.h"
#include "engine/runtime/var_list.h"
#include "engine/model/tests/model_test_support.h"

namespace {

// Builds a run of 12-byte nodes the way equations are stored: each node, then its child
// subtree, then its next subtree, links relative; literal texts behind the nodes.
class node_tree {
public:
    // Children and successors are passed as indexes of items added before, with -1 for none, so a
    // tree is written inside out in nested calls. For an operator the left operand is the child
    // and the right operand is next: a + b is node(PLUS, a, b).
    int node(int code, int child = -1, int next = -1)
    {
        items.push_back({code, 0, child, next, {}});
        return static_cast<int>(items.size()) - 1;
    }
    // A leaf has a payload where other nodes have a child, so it can carry only a next link. The
    // payload is a symbol offset or the bits of a number.
    int leaf(int code, uint32_t payload, int next = -1)
    {
        items.push_back({code, payload, -1, next, {}});
        return static_cast<int>(items.size()) - 1;
    }
    int number(float value, int next = -1)
    {
        uint32_t bits;
        // The bits are copied, not converted, since the node stores the float itself in its
        // payload: 0.5f becomes 0x3F000000.
        std::memcpy(&bits, &value, 4);
        return leaf(NUMBER, bits, next);
    }
    int literal(const char *text, int next = -1)
    {
        // The payload stays 0 for now. Where the text will lie is known only once all nodes are
        // laid out, and build() fills the offset in then.
        int i = leaf(LITERAL, 0, next);
        items[i].text = text;
        return i;
    }
    // The nodes from root, laid out; valid until the next build.
    const tag_expr_node *build(int root)
    {
        std::vector<tag_expr_node> nodes;
        std::vector<std::pair<int, std::string>> texts;
        // Nodes and texts are collected apart, because the texts start where the last node ends.
        place(root, nodes, texts);
        size_t node_bytes = nodes.size() * sizeof(tag_expr_node);
        size_t total = node_bytes;
        for (auto &t : texts) total += t.second.size() + 1;
        // One zeroed buffer holds everything. A lone "it's" takes 12 bytes of node, 5 of text with
        // its terminator, and 8 spare bytes.
        buffer.assign(total + 8, 0);
        std::memcpy(buffer.data(), nodes.data(), node_bytes);
        size_t at = node_bytes;
        for (auto &[index, text] : texts) {
            auto *n = reinterpret_cast<tag_expr_node *>(buffer.data()) + index;
            // A literal's offset counts bytes from its own node and not from the start of the
            // buffer. With the text at byte 36 and the literal as node 1, it is 36 - 12 = 24.
            expr_node_set_literal_offset(n, static_cast<int64_t>(at) - index * 12);
            std::memcpy(buffer.data() + at, text.c_str(), text.size() + 1);
            at += text.size() + 1;
        }
        // The tree owns the memory, so it has to outlive the pointer.
        return reinterpret_cast<const tag_expr_node *>(buffer.data());
    }

private:
    // child and next are indexes into items here; they become relative links only in place().
    struct item {
        int code;
        uint32_t payload;
        int child, next;
        std::string text;
    };
    // Appends node i, then its child's subtree, then its successor's, and returns the position of
    // node i. For x = a + b the order is AUXILIARY, x, PLUS, a, b at 0 to 4. AUXILIARY gets child
    // 1 and next 2, and PLUS at 2 again gets child 1 and next 2.
    int place(int i, std::vector<tag_expr_node> &nodes, std::vector<std::pair<int, std::string>> &texts)
    {
        int at = static_cast<int>(nodes.size());
        // The node is addressed by index throughout, because the recursive calls append to the
        // same vector and may move it.
        nodes.push_back({});
        nodes[at].code = static_cast<uint16_t>(items[i].code);
        if (items[i].code < first_leaf_code) {
            // The recursion has to finish before nodes[at] is evaluated for storing. C++17
            // guarantees this order for an assignment, whose right side comes first.
            if (items[i].child >= 0) nodes[at].child = place(items[i].child, nodes, texts) - at;
        } else {
            nodes[at].payload = items[i].payload;
        }
        if (items[i].code == LITERAL) texts.push_back({at, items[i].text});
        // The link is stored in 16 bits, which bounds how far apart a node and its successor may
        // lie.
        if (items[i].next >= 0) nodes[at].next = static_cast<int16_t>(place(items[i].next, nodes, texts) - at);
        return at;
    }
    std::vector<item> items;
    std::vector<unsigned char> buffer;
};

// Gives each test an empty model that is also the current one, and the means to capture what the
// writer puts out.
class Writer : public ::testing::Test {
protected:
    static void SetUpTestSuite() { model_test::start_model_layer(); }
    void SetUp() override
    {
        model = new_model(nullptr, 0, 0);
        engine_test::use_model(model);
        engine_test::set_print_spacing(0);
        take_delivered_messages();
    }
    void TearDown() override
    {
        engine_test::set_print_spacing(0);
        // The model stops being the current one before it is freed, so the global reference does
        // not outlive it.
        engine_test::use_model(nullptr);
        free_model(model, 0);
    }

    uint32_t sym(const char *name)
    {
        std::string text = name;
        return add_symbol(model, text.data(), 0, 0);
    }
    // What writing does, as lines joined by line feeds.
    template <typename F>
    std::string written(F write, int spacing, int width = 512)
    {
        // Spacing and destination must be in place before write() runs, since the writer reads
        // them as it goes.
        engine_test::set_print_spacing(static_cast<uint8_t>(spacing));
        set_output_destination(512, width, 0, output_to_memory, nullptr, nullptr);
        write();
        engine_test::set_print_spacing(0);
        // Ends the last line, which the writer may have left open, before the lines are joined.
        docprintf("\n");
        return join_lines(1);
    }
    std::string expression(const tag_expr_node *n, int spacing)
    {
        return written([&] { write_expression(model, n); }, spacing);
    }

    model_hnd model = nullptr;
};

TEST_F(Writer, ExpressionsInTheSpacingModes)
{
    uint32_t x = sym("x"), a = sym("a"), b = sym("b"), c = sym("c"), r = sym("r"), x0 = sym("x0");
    uint32_t max = sym("MAX");
    // MAX is not a new variable: adding the name gave back a symbol that is already a function. If
    // it were untyped, the function row below would prove nothing.
    ASSERT_EQ(sym_entry(model, max)->type, FUNCTION);

    struct row {
        const char *what;
        const tag_expr_node *nodes;
        const char *spacing_1;
        const char *spacing_2;
    };
    // elements before a check: symbols of no kind yet, which must not bring a blank
    uint32_t rate = sym("rate"), east = sym("east"), west = sym("west");
    ASSERT_EQ(sym_entry(model, east)->type, 0);
    // One tree per row, because each row keeps a pointer into its tree's buffer and a second build
    // on the same tree would replace that buffer.
    node_tree t1, t2, t3, t4, t5, t6, t7, t8;
    std::vector<row> rows = {
        {"sum", t1.build(t1.node(AUXILIARY, t1.leaf(NAME, x), t1.node(PLUS, t1.leaf(NAME, a), t1.leaf(NAME, b)))),
         "x=a+b", "x = a + b "},
        {"parentheses",
         t2.build(t2.node(AUXILIARY, t2.leaf(NAME, x),
                          t2.node(TIMES, t2.node(LEFT_PAREN, t2.node(PLUS, t2.leaf(NAME, a), t2.leaf(NAME, b))),
                                  t2.leaf(NAME, c)))),
         "x=(a+b)*c", "x = ( a + b ) * c "},
        {"level", t3.build(t3.node(LEVEL, t3.leaf(NAME, x), t3.node(INTEG, t3.leaf(NAME, r), t3.leaf(NAME, x0)))),
         "x=INTEG(r,x0)", "x = INTEG( r , x0 ) "},
        {"function",
         t4.build(t4.node(AUXILIARY, t4.leaf(NAME, x),
                          t4.leaf(FUNCTION, max, t4.node(ELIST, t4.leaf(NAME, a), t4.leaf(NAME, b))))),
         "x=MAX(a,b)", "x = MAX ( a , b ) "},
        {"half", t5.build(t5.node(CONSTANT, t5.leaf(NAME, x), t5.number(0.5f))), "x=0.5", "x = 0.5"},
        {"large and missing",
         t6.build(t6.node(ELIST, t6.number(1e20f), t6.number(static_cast<float>(missing_value)))), "1e+20,:NA:",
         "1e+20, :NA:"},
        {"literal", t7.build(t7.literal("it's")), "'it\\'s'", "'it\\'s'"},
        {"subscripts",
         t8.build(t8.node(AUXILIARY,
                          t8.node(EXCEPT, t8.leaf(VARIABLE, x, t8.leaf(NAME, r)),
                                  t8.leaf(VARIABLE, 0, t8.leaf(NAME, west, t8.leaf(SNLIST, r)))),
                          t8.node(PLUS, t8.leaf(VARIABLE, rate, t8.leaf(NAME, east, t8.leaf(NAME, west))),
                                  t8.leaf(NAME, a)))),
         "x[r]:EXCEPT:[west,r!]=rate[east,west]+a", "x[r] :EXCEPT: [west,r!] = rate[east,west] + a "},
    };
    // The same nodes are written in both modes, 1 without blanks and 2 with blanks around
    // operators. Blanks therefore come from the mode alone, and writing must leave the nodes
    // unchanged.
    for (const row &r : rows) {
        EXPECT_EQ(expression(r.nodes, 1), r.spacing_1) << r.what;
        EXPECT_EQ(expression(r.nodes, 2), r.spacing_2) << r.what;
    }

    // spacing 0: the right side on its own line, one operator per continuation line
    EXPECT_EQ(expression(rows[0].nodes, 0), "x  = \n        a \n             + b ");
}

TEST_F(Writer, LookupWithRange)
{
    uint32_t table = sym("table");
    node_tree t;
    // The points are x and y in turn along one chain of next links: 0, 0, 5, 3, 10, 10 stands for
    // (0,0), (5,3), (10,10).
    int points = t.number(0, t.number(0, t.number(5, t.number(3, t.number(10, t.number(10))))));
    // The range is an ELIST whose four numbers are its child chain, and the points follow as its
    // next. This keeps the range apart from the first two points.
    int range = t.node(ELIST, t.number(0, t.number(0, t.number(10, t.number(10)))), points);
    const tag_expr_node *n = t.build(t.node(LOOKUP, t.leaf(NAME, table), range));
    EXPECT_EQ(expression(n, 0), "table  ( \n            [(0,0)-(10,10)],(0,0),(5,3),(10,10) )");
    // The continuation line was indented. The indent must be back at 0 afterwards, or the next
    // equation would start shifted.
    EXPECT_EQ(text_path.output_indent, 0);
}

TEST_F(Writer, UnitsRecordsAndNodes)
{
    unit_symbol_record(model, "a");
    unit_symbol_record(model, "b");
    uint32_t rec = unit_symbol_record(model, "Widgets");
    EXPECT_EQ(written([&] { write_units(model, rec); }, 0), "Widgets");
    // Record 0 means no units: the writer puts out nothing, whereas units_record_text below gives
    // a null pointer, which its callers have to expect.
    EXPECT_EQ(written([&] { write_units(model, 0); }, 0), "");
    EXPECT_STREQ(units_record_text(model, rec), "Widgets");
    EXPECT_EQ(units_record_text(model, 0), nullptr);

    // Unit symbols are stored with a leading minus, which keeps a unit Month apart from a variable
    // Month. A search therefore needs the prefix, and the written text leaves it out.
    std::string month_name = "-Month";
    unit_symbol_record(model, "Month");
    uint32_t month = find_symbol(model, month_name.data(), 0);
    std::string widgets_name = "-Widgets";
    uint32_t widgets = find_symbol(model, widgets_name.data(), 0);
    node_tree t;
    // The parentheses are a node of their own. Without it the product would be written as
    // Widgets/Month*Month, which has another meaning.
    const tag_expr_node *units =
        t.build(t.node(DIVIDE, t.leaf(NAME, widgets), t.node(LEFT_PAREN, t.node(TIMES, t.leaf(NAME, month),
                                                                                 t.leaf(NAME, month)))));
    EXPECT_EQ(written([&] { write_units_nodes(model, units); }, 0), "Widgets/(Month*Month)");

    node_tree bad;
    // A sum is no valid form for units. The writer must report it with a message instead of
    // passing over it.
    const tag_expr_node *plus = bad.build(bad.node(PLUS, bad.leaf(NAME, widgets), bad.leaf(NAME, month)));
    // Cleared right before the write, so that the single message counted below is the one for the
    // sum.
    take_delivered_messages();
    written([&] { write_units_nodes(model, plus); }, 0);
    std::vector<tag_delivered_message> messages = take_delivered_messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, 10);
    EXPECT_NE(messages[0].text.find("35 macronot"), std::string::npos) << messages[0].text;
}

TEST_F(Writer, ElementAndSlotNames)
{
    // v over two ranges of sizes 2 and 3
    uint32_t r1 = sym("r1"), r2 = sym("r2");
    const char *names[] = {"e1", "e2", "f1", "f2", "f3"};
    uint32_t elements[5];
    for (int i = 0; i < 5; i++) {
        elements[i] = sym(names[i]);
        sym_entry(model, elements[i])->type = FCONST;
    }
    // Gives a range its elements through an equation: an FVAR node naming the range, followed by
    // one NAME node per element. Display names are resolved from these elements, so both the type
    // and the equation have to be set.
    auto define_range = [&](uint32_t range, const uint32_t *first, int n) {
        tag_hblk_head **heap = model_head(model)->equation_heap;
        // A header of 20 bytes, the head node and n element nodes. The two elements of r1 make 20
        // + 12 * 3 = 56 bytes.
        uint32_t eq = hblk_heap_alloc(heap, 20 + 12 * (n + 1), 1, 0);
        auto *node = reinterpret_cast<tag_expr_node *>(hblk_bytes(heap, eq) + 20);
        node[0].code = FVAR;
        node[0].payload = range;
        node[0].next = 1;
        for (int i = 0; i < n; i++) {
            node[1 + i].code = NAME;
            node[1 + i].payload = first[i];
            // Each node links to its neighbour, and 0 on the last one ends the chain.
            node[1 + i].next = i + 1 < n ? 1 : 0;
        }
        sym_entry(model, range)->type = FVAR;
        sym_entry(model, range)->first_equation = eq;
    };
    define_range(r1, elements, 2);
    define_range(r2, elements + 2, 3);

    uint32_t v = sym("v");
    tag_hblk_head **pool = model_head(model)->record_pool;
    uint32_t sub_off = hblk_append(pool, sizeof(tag_sub_rec), 0);
    auto *sub = reinterpret_cast<tag_sub_rec *>(hblk_ptr(pool, sub_off));
    sub->n_dims = 2;
    // The product of the range sizes, 2 * 3. It also bounds the slots that belong to v: 10 to 15.
    sub->element_count = 6;
    sub->ranges[0] = r1;
    sub->ranges[1] = r2;
    sub->strides[0] = 3;
    sub->strides[1] = 1;
    sym_entry(model, v)->subscripts = sub_off;
    sym_entry(model, v)->type = AUXILIARY;
    sym_entry(model, v)->first_slot = 10;

    // The number is an offset within the variable, taken apart by the strides: 5 = 1 * 3 + 2 gives
    // the second element of r1 and the third of r2.
    EXPECT_STREQ(element_display_name(model, v, 5), "v[e2,f3]");
    EXPECT_STREQ(element_display_name(model, v, 0), "v[e1,f1]");
    EXPECT_STREQ(element_display_name(model, v, 3), "v[e2,f1]");
    // A symbol without a subscript record is shown by its bare name.
    EXPECT_STREQ(element_display_name(model, sym("scalar"), 0), "scalar");

    EXPECT_EQ(symbol_of_slot(model, 12), v);
    // Slot 16 is the first one past v and has no owner, which gives 0.
    EXPECT_EQ(symbol_of_slot(model, 16), 0u);
    // Here the number is a slot of the model. 15 - 10 = 5 is the same element as above.
    EXPECT_STREQ(slot_display_name(model, 15), "v[e2,f3]");
    // A slot without an owner yields a text from the resources and not a null pointer, so the
    // result can be shown as it is.
    EXPECT_STREQ(slot_display_name(model, 100), GetResourceString(msg_no_variable));

    std::string long_name(600, 'n');
    // Longer names are cut and not refused: of 600 characters 511 remain.
    EXPECT_EQ(strlen(element_display_name(model, sym(long_name.c_str()), 0)), 511u);
}

TEST_F(Writer, WrapEquationLine)
{
    std::string x200(200, 'x');
    // column is how much of the first line is already taken, and tabs is the number of tabs that
    // open each continuation line. In row 1, 69 + 11 characters reach 80 exactly and still fit. In
    // row 3, 23 characters exceed 20, so the cut falls behind the last blank that fits, after 17,
    // and that blank stays at the line's end. Row 0 has no blank and is cut within the word.
    struct row {
        int width;
        int column;
        std::string text;
        int tabs;
        int backslash;
        const char *lines;
    } rows[] = {
        {80, 0, x200, 2, 1,
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\\\n"
         "\t\txxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\\\n"
         "\t\txxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
        {80, 69, "fits in ten", 2, 1, "fits in ten"},
        {20, 0, "aaaaaa bbbbbb cccccc dddddd", 1, 1, "aaaaaa bbbbbb \\\n\tcccccc \\\n\tdddddd"},
        {20, 0, "aaaaaa    bbbbbb cccccc", 1, 0, "aaaaaa    bbbbbb \n\tcccccc"},
        // a width not above the continuation column cannot be cut to: the rest goes whole
        {8, 0, "aaaa bbbb cccc", 0, 0, "aaaa \nbbbb cccc"},
    };
    int i = 0;
    for (const row &r : rows) {
        // the lines as they were ended (join_lines would join those ending in a backslash)
        engine_test::set_print_spacing(0);
        set_output_destination(512, r.width, 0, output_to_memory, nullptr, nullptr);
        wrap_equation_line(r.column, r.text.c_str(), r.tabs, r.backslash);
        docprintf("\n");
        std::string out;
        // Walks the raw list of output lines, so that a trailing backslash and the line break
        // after it can be compared as they are.
        for (tag_var_node *line = output_lines(); line; line = line->next)
            out += std::string(out.empty() ? "" : "\n") + line->text;
        EXPECT_EQ(out, r.lines) << "row " << i++;
    }
}

TEST_F(Writer, EscapeQuotes)
{
    const char *plain = "no quotes \"here\"";
    // This compares pointers: with nothing to escape, the argument itself comes back and no copy
    // is made. Double quotes alone do not count as long as the second argument is 0.
    EXPECT_EQ(escape_quotes(plain, 0), plain);
    EXPECT_STREQ(escape_quotes("it's", 0), "it\\'s");
    // With 1, double quotes and backslashes are escaped as well as the single quote.
    EXPECT_STREQ(escape_quotes("a\"b\\c'd", 1), "a\\\"b\\\\c\\'d");
    EXPECT_EQ(escape_quotes(nullptr, 0), nullptr);
}

}  // namespace

#include "engine/model/display_names.h"
#include "engine/model/model_writer.h"
#include "engine/model/parse_driver.h"
#include "engine/model/scanner.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

// A model parsed from text, and its equation section written as a model file has it.
class ModelWriter : public Writer {
protected:
    // Parsed from a file, so that every equation keeps its line.
    std::string parsed_and_written(const std::string &text)
    {
        // The process id keeps test processes that run at the same time from sharing a file.
        std::string path = ::testing::TempDir() + "pelgor_writer_model_" + std::to_string(getpid()) + ".mdl";
        FILE *file = fopen(path.c_str(), "w");
        // Failures come back as text in place of the output, so the caller's comparison fails and
        // shows the reason.
        if (!file) return "no file";
        fputs(text.c_str(), file);
        fclose(file);
        // Opened on the current model and kept until the function returns, so it covers the
        // writing as well as the parsing.
        model_test::parse_scope parse(model);
        int pushed = push_line_input_file(path.c_str(), 0, 0, -1);
        // -1 stands for a file that could not be opened as input or had no first line to read.
        // Parsing begins with that line already read.
        int result = pushed && read_line(1) != 0 ? parse_model_equations(model, 1) : -1;
        while (text_path.input_kind != 0) pop_line_input();
        // The file is removed only after the line inputs have been popped, and before any early
        // return, so a failed parse leaves nothing behind.
        unlink(path.c_str());
        if (result != 0) return "parse result " + std::to_string(result);
        // Opened after parsing, with a line width of 85.
        set_output_destination(1024, 85, 1, output_to_memory, nullptr, nullptr);
        write_equation_section(model);
        return join_lines(0);
    }
};

// The capitals and underbars names are shown in are the user's view of them; the file keeps
// the names as stored, and the names shown afterwards take the user's view again.
TEST_F(ModelWriter, NamesKeepTheirStoredFormWhileShownInCapitalsWithUnderbars)
{
    set_preference(&tag_engine_preferences::capitalise_names_by_type, 1);
    set_preference(&tag_engine_preferences::Show_underbar, 1);
    // The text mixes capitals, small letters and blanks, so a name written in its shown form could
    // not match the stored one.
    std::string written = parsed_and_written("Stock of Goods = INTEG(sales rate, 10) ~~|\nsales rate = 2 ~~|\n");
    EXPECT_NE(written.find("Stock of Goods = INTEG(sales rate, 10)"), std::string::npos) << written;
    EXPECT_NE(written.find("sales rate = 2"), std::string::npos) << written;
    // (a model not checked yet gives its names no variable type: capitals throughout)
    std::string name = "stock of goods";
    // This runs after the write on purpose: the user's form must be in force again. The search
    // ignores case, since the symbol was read as "Stock of Goods".
    EXPECT_STREQ(symbol_display_name(model, find_symbol(model, name.data(), 0), 0), "STOCK_OF_GOODS");
}

TEST_F(ModelWriter, EntryFrame)
{
    // Mixes the short frame, with ~~| on the equation's line, and the long one with units and
    // comment on lines of their own. It also has two equations of one variable, x.
    std::string text = "x[one] = 1 ~~|\n"
                       "x[two] = 2\n"
                       "\t~\tWidgets [0,?,0.5]\n"
                       "\t~\t\t|\n"
                       "y = x[one] * 2\n"
                       "\t~\tWidgets\n"
                       "\t~\tA comment\n"
                       "\t\tof two lines.\n"
                       "\t~\t:SUPPLEMENTARY\n"
                       "\t|\n"
                       "r: one, two\n"
                       "\t~\t\n"
                       "\t~\t\t|\n";
    std::string written = parsed_and_written(text);
    // Each entry keeps the frame it was read with. A blank line follows a variable's last
    // equation, not each equation, so none stands between x[one] and x[two].
    EXPECT_EQ(written, "x[one] = 1 ~~|\n"
                       "x[two] = 2\n"
                       "\t~\tWidgets [0,?,0.5]\n"
                       "\t~\t\t|\n"
                       "\n"
                       "y = x[one] * 2\n"
                       "\t~\tWidgets\n"
                       "\t~\tA comment\n"
                       "\t\tof two lines.\n"
                       "\t~\t:SUPPLEMENTARY \n"
                       "\t|\n"
                       "\n"
                       "r: one, two\n"
                       "\t~\t\n"
                       "\t~\t\t|\n"
                       "\n")
        << written;

    // the old form leaves the step out
    char name[] = "x";
    uint32_t x = find_symbol(model, name, 0);
    // A fresh destination, so that the text searched below comes from this call alone.
    set_output_destination(1024, 85, 1, output_to_memory, nullptr, nullptr);
    // The last argument asks for the old form: [0,?,0.5] becomes [0,?], where the question mark is
    // an open upper end.
    EXPECT_EQ(write_model_equations(model, x, 0, 1), 1);
    EXPECT_NE(std::string(join_lines(0)).find("\t~\tWidgets [0,?]\n"), std::string::npos);
}

// What the writer writes reads back as the same model, from the stored text and from the
// nodes: a name the scanner would not take bare (one that starts with "$") keeps its
// quotes, and a number keeps every digit that its 32-bit float holds.
TEST_F(ModelWriter, WrittenTextReadsBackAsTheSameModel)
{
    // 0.123456789 has more digits than a float can hold, and 0.12345679 is enough to read back the
    // same float. The name "$ euro" needs its quotes, while cost$ with the sign at its end may
    // stand bare.
    std::string text = "\"$ euro\" = 0.123456789 ~ Dmnl [0.123456789,1234567] ~|\n"
                       "x = \"$ euro\" * 123456.5 + \"1995\u20ac/$\" + cost$ ~~|\n"
                       "\"1995\u20ac/$\" = 1 ~~|\n"
                       "cost$ = 2 ~~|\n";
    const char *expected[] = {"\"$ euro\" = 0.12345679\n\t~\tDmnl [0.12345679,1234567]\n",
                              "x = \"$ euro\" * 123456.5 + \"1995\u20ac/$\" + cost$\n"};
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        free_model(model, 0);
        model = new_model(nullptr, 0, 0);
        model_test::set_equation_text_mode(static_cast<uint8_t>(mode));
        std::string first = parsed_and_written(text);
        // The exact layout is compared in mode 0 only. The checks that follow hold for both modes.
        if (mode == 0) {
            for (const char *part : expected) {
                EXPECT_NE(first.find(part), std::string::npos) << first;
            }
        }
        EXPECT_NE(first.find("\"$ euro\""), std::string::npos) << first;
        free_model(model, 0);
        model = new_model(nullptr, 0, 0);
        // Reading the written text and writing it again must change nothing. Digits, quotes or
        // blanks lost in the first pass would show as a difference here.
        EXPECT_EQ(parsed_and_written(first), first);
        // Put back before the ASSERT below, which would leave the test at once and hand the
        // changed mode on to later tests.
        model_test::set_equation_text_mode(0);
        // The quotes belong to the notation and not to the name, so the symbol is found without
        // them.
        std::string name = "$ euro";
        uint32_t euro = find_symbol(model, name.data(), 0);
        ASSERT_NE(euro, 0u);
        // Exact equality is intended: the limit must be the very float that the literal gives,
        // after two readings and a writing in between.
        EXPECT_EQ(sym_entry(model, euro)->range_min, 0.123456789f);
        EXPECT_EQ(sym_entry(model, euro)->range_max, 1234567.0f);
    }
}

TEST_F(ModelWriter, GroupsAndOrder)
{
    // c is defined before b although it uses b and follows it in the alphabet. Sorting by name or
    // by dependence would swap the two, so only the order of reading gives the expected text.
    std::string text = "a = 1\n"
                       "\t~\t\n"
                       "\t~\t\t|\n"
                       "********************************************************\n"
                       "\t.Sales\n"
                       "********************************************************~\n"
                       "\t\tThe sales sector.\n"
                       "\t|\n"
                       "c = b\n"
                       "\t~\t\n"
                       "\t~\t\t|\n"
                       "b = a\n"
                       "\t~\t\n"
                       "\t~\t\t|\n";
    std::string written = parsed_and_written(text);
    // the heading where it stood, the entries in the order they were read
    EXPECT_EQ(written, "a = 1\n"
                       "\t~\t\n"
                       "\t~\t\t|\n"
                       "\n"
                       "********************************************************\n"
                       "\t.Sales\n"
                       "********************************************************~\n"
                       "\t\tThe sales sector.\n"
                       "\t|\n"
                       "\n"
                       "c = b\n"
                       "\t~\t\n"
                       "\t~\t\t|\n"
                       "\n"
                       "b = a\n"
                       "\t~\t\n"
                       "\t~\t\t|\n"
                       "\n")
        << written;
}

// A model read and saved keeps its order whatever the layout of its items: each first
// equation records the line its item begins on (from 0), which orders the next write, and
// items that share a line keep their order on it. The names run against name order.
TEST_F(ModelWriter, EveryLayoutKeepsTheOrderOfTheFile)
{
    struct tag_layout {
        const char *text;
        uint32_t lines[3];  // zeta, alpha, mid
    } layouts[] = {
        // 0: one item per line
        {"zeta = 1 ~ widgets ~ |\nalpha = zeta ~ widgets ~ |\nmid = alpha ~ widgets ~ |\n", {0, 1, 2}},
        // 1: all three on one line
        {"zeta = 1 ~~| alpha = zeta ~~| mid = alpha ~~|\n", {0, 0, 0}},
        // 2: blank lines and free comments before items
        {"{header}\nzeta = 1 ~~|\n\n\nalpha = zeta ~~|\n{a note\nof two lines}\nmid = alpha ~~|\n", {1, 4, 7}},
        // 3: items over several lines, the next beginning where one ends
        {"zeta = 1\n\t~\twidgets\n\t~\t\t| alpha = zeta\n\t~\t\t|\n\nmid =\nalpha\n\t~\t\t|\n", {0, 2, 5}},
    };
    const char *names[] = {"zeta", "alpha", "mid"};
    for (size_t row = 0; row < std::size(layouts); row++) {
        SCOPED_TRACE(row);
        free_model(model, 0);
        model = new_model(nullptr, 0, 0);
        std::string written = parsed_and_written(layouts[row].text);
        size_t last = 0;
        for (int i = 0; i < 3; i++) {
            std::string name = names[i];
            uint32_t sym = find_symbol(model, name.data(), 0);
            ASSERT_NE(sym, 0u) << name;
            EXPECT_EQ(equation_record(model, sym_entry(model, sym)->first_equation)->line, layouts[row].lines[i]) << name;
            // The line feed in front limits the match to the start of a line, so a name used on a
            // right side is not found. The text gets one too, so that its first line can match.
            size_t at = ("\n" + written).find("\n" + name + " =");
            ASSERT_NE(at, std::string::npos) << name << "\n" << written;
            // Positions may not go backwards from zeta to alpha to mid, which is the order of the
            // file and not that of the names.
            EXPECT_GE(at, last) << name << "\n" << written;
            last = at;
        }
        // the written file reads back to the same order
        free_model(model, 0);
        model = new_model(nullptr, 0, 0);
        // Written text has one layout whatever it was read from, so a second round must reproduce
        // it exactly.
        EXPECT_EQ(parsed_and_written(written), written);
    }
}

TEST_F(ModelWriter, FileIsReplacedOnlyWhenWrittenWhole)
{
    // Leaves a parsed model behind for the file writer. The five characters suffice to tell output
    // from one of the failure texts.
    ASSERT_EQ(parsed_and_written("a = 1\n\t~\t\n\t~\t\t|\n").substr(0, 5), "a = 1");
    std::string folder = ::testing::TempDir() + "pelgor_model_writer_" + std::to_string(getpid());
    std::string path = folder + "/out.mdl";
    mkdir(folder.c_str(), 0700);
    ASSERT_EQ(write_model_equation_file(model, path.c_str()), 1);
    FILE *file = fopen(path.c_str(), "r");
    ASSERT_NE(file, nullptr);
    char first[32] = {};
    fgets(first, sizeof first, file);
    fclose(file);
    // The file opens with a line naming its encoding, which the equation section in memory does
    // not have.
    EXPECT_STREQ(first, "{UTF-8}\n");

    // a folder that does not exist: message 9260, nothing left behind
    take_delivered_messages();
    std::string missing = folder + "/none/out.mdl";
    // The result 0 reports the failure to the caller, and the message with the full path reports
    // it to the user.
    EXPECT_EQ(write_model_equation_file(model, missing.c_str()), 0);
    std::vector<tag_delivered_message> messages = take_delivered_messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, 5);
    EXPECT_NE(messages[0].text.find(missing), std::string::npos);
    unlink(path.c_str());
    // rmdir succeeds only on an empty folder. With out.mdl removed just before, it proves that
    // neither the good nor the failed write left another file.
    EXPECT_EQ(rmdir(folder.c_str()), 0) << "a temporary file was left in the folder";
}

// Comment nodes hold the comment's place in the equation's stored text, which begins at
// the first token: blanks and line feeds in front of an equation are not stored.
TEST_F(ModelWriter, CommentsFromNodesComeFromTheStoredText)
{
    // The equations start after blank lines, blanks, a comment and tabs. If places were counted
    // from the start of the line instead of the first stored token, the comments would come out
    // shifted by a few characters.
    std::string text = "a = 1 ~~|\n"
                       "\n"
                       "  b = a {why} + 1 ~~|\n"
                       "\n"
                       "{lead}\tc = 2 ~~|\n"
                       "\t\td = {first} a {second}* 2 ~~|\n";
    ASSERT_EQ(parsed_and_written(text).substr(0, 5), "a = 1");
    struct {
        const char *name;
        const char *comments;  // every comment of the equation, in order
    } rows[] = {{"b", "{why}"}, {"c", "{lead}"}, {"d", "{first}{second}"}};
    for (const auto &row : rows) {
        std::string name = row.name;
        uint32_t eq = sym_entry(model, find_symbol(model, name.data(), 0))->first_equation;
        ASSERT_NE(eq, 0u) << row.name;
        // Nodes hold only the place of a comment, so the writer needs the text it refers to. The
        // source must be set for this very equation and stay alive while the expression is
        // written.
        model_test::comment_source source(
            reinterpret_cast<const char *>(hblk_bytes(model_head(model)->text_pool, equation_record(model, eq)->text)));
        std::string out = expression(equation_nodes(model, eq), 1);
        std::string comments;
        // Collects the pieces from each opening brace to the next closing one, in the order
        // written. A wrong place or length would change a piece even if the number of comments
        // were right.
        for (size_t at = out.find('{'); at != std::string::npos; at = out.find('{', at + 1))
            comments += out.substr(at, out.find('}', at) - at + 1);
        EXPECT_EQ(comments, row.comments) << row.name << ": " << out;
    }
}

// The line feeds of a stored equation end the output lines: an equation over several
// short lines is written as it stands, with no continuation breaks, however long it is
// in all, and a comment inside it keeps its line break.
TEST_F(ModelWriter, MultiLineEquationIsWrittenLineForLine)
{
    // 1: 85 columns are reached only across lines; 2: the comment's line feed falls on
    // column 84 of a line counted from the previous line end
    const char *equations[] = {
        "stock = INTEG(\n"
        "\tinflow of goods into the warehouse from all suppliers {a comment\n"
        "over two lines} - outflow of goods to customers,\n"
        "\tinitial stock of goods in the warehouse)\n",
        "stock = INTEG(\n"
        "\tinflow of goods from all of the suppliers {this comment breaks here:\n"
        "not at the line end} - outflow,\n"
        "\tinitial stock)\n",
    };
    std::string folder = ::testing::TempDir() + "pelgor_multi_line_" + std::to_string(getpid());
    std::string path = folder + "/out.mdl";
    mkdir(folder.c_str(), 0700);
    for (size_t i = 0; i < std::size(equations); i++) {
        SCOPED_TRACE(i + 1);
        free_model(model, 0);
        // Both texts define stock, so the second needs a model of its own.
        model = new_model(nullptr, 0, 0);
        std::string equation = equations[i];
        ASSERT_EQ(parsed_and_written(equation + "\t~\tgoods\n\t~\t\t|\n").substr(0, 5), "stock");
        ASSERT_EQ(write_model_equation_file(model, path.c_str()), 1);
        FILE *file = fopen(path.c_str(), "r");
        ASSERT_NE(file, nullptr);
        std::string written;
        // Read character by character, so that the line feeds, which are what matters here, reach
        // the comparison unchanged.
        for (int c; (c = fgetc(file)) != EOF;) written += static_cast<char>(c);
        fclose(file);
        // Only the start of the file is compared: the 8 characters of "{UTF-8}" with its line
        // feed, and then the equation exactly as it was typed. An inserted backslash or break
        // would shift the rest.
        EXPECT_EQ(written.substr(0, 8 + equation.size()), "{UTF-8}\n" + equation) << written;
    }
    unlink(path.c_str());
    rmdir(folder.c_str());
}

}  // namespace
