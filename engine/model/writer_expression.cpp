// The node writer: prints an expression tree as equation text, one form per node code,
// with the line feeds and indents of the documentation layout as hints that the output
// channel's spacing modes fold away.
//
// Tree shape: an inner node's child is its first operand and its own next sibling its
// second (a+b is PLUS with child a and next b); a leaf that heads a construct (a function
// call, a range definition) has its operands as next siblings; a leaf in a list has the
// rest of the list as next. COMMENT and VIGNORE nodes are seen here (the writer prints
// them), so links are followed as stored; "exists" tests step over them.

#include "engine/model/builtin_table.h"
#include "engine/model/display_names.h"
#include "engine/model/expr_node.h"
#include "engine/model/macros.h"
#include "engine/model/parse_state.h"
#include "engine/model/stored_text.h"
#include "engine/model/writer.h"
#include "engine/model/writer_state.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/number_format.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"

namespace {

// Links are distances counted in nodes from the node itself, and 0 means no link. A leaf code gets
// null whatever its child field holds, so callers may pass a node of either kind, or null.
const tag_expr_node *raw_child(const tag_expr_node *n)
{
    return n && expr_node_code(n) < first_leaf_code && n->child ? n + n->child : nullptr;
}
const tag_expr_node *raw_next(const tag_expr_node *n) { return n && n->next ? n + n->next : nullptr; }
bool has_next(const tag_expr_node *n) { return node_next(n) != nullptr; }

const char *keyword(int code) { return node_code_text(code); }
// The constant is narrowed to float first, so both sides have had the same rounding. Compared in
// double precision, a stored float might not equal it.
bool is_missing(float value) { return value == static_cast<float>(missing_value); }

// The codes whose payload leaf_name reads as a symbol of the model even while a macro is written.
// A new built-in call code that is left out here would have its payload taken for a macro entry
// index.
bool is_builtin_call(int code)
{
    switch (code) {
    case FUNCTION: case VFUNCTION: case VSFUNCTION: case DELAY_FUNCTION: case MEMORY_FUNCTION: case PQV_FUNC:
    case PQV_FUNC_CHECK: case CONSTDEF_FUNC: case DATADEF_FUNC: case LOOKUPDEF_FUNC: case SUBDEF_FUNC:
        return true;
    default:
        return false;
    }
}

// The display name of a leaf's symbol, spelled so that it scans back as that name (a
// built-in's as it stands); while a macro is written a variable's payload is an entry
// index of the current macro record, read through the display-name routine's macro mode.
// A built-in called in a macro is the model's own symbol, not an entry.
const char *leaf_name(model_hnd model, const tag_expr_node *n)
{
    const bool builtin = is_builtin_call(expr_node_code(n));
    uint8_t saved = parse_state.macro_expanding;
    // The flag is raised just for the one name lookup and then put back to its former value, not
    // to 0, so a caller that had already set it keeps its setting.
    if (writer_state.writing_macro && !builtin) parse_state.macro_expanding = 1;
    const char *name = symbol_display_name(model, n->payload, 0);
    parse_state.macro_expanding = saved;
    return builtin ? name : equation_name_text(name);
}

// Entry index of the macro being written (parse_state.macro_record); null past its end.
const tag_macro_entry *written_macro_entry(uint32_t index)
{
    // The index is unsigned, so the one comparison covers the whole range. Callers have to handle
    // the null.
    tag_macro_header *record = static_cast<tag_macro_header *>(parse_state.macro_record);
    if (!record || index >= record->entries) return nullptr;
    return macro_record_entry(record, index);
}

// The data-mode keyword of the variable on an equation's left side ("" for none).
const char *data_mode_keyword(model_hnd model, const tag_expr_node *left)
{
    while (left && expr_node_code(left) < first_leaf_code) left = node_child(left);
    // The loop went down first operands to the leaf that names the variable. For a left side x[a]
    // that is the VARIABLE node itself, whose payload is x.
    if (!left) return "";
    uint32_t flags = 0;
    // In a macro the payload is an entry index, so the mode bits come from the macro's entry.
    // Looking the same number up as a symbol would read the flags of an unrelated variable.
    if (writer_state.writing_macro) {
        const tag_macro_entry *entry = written_macro_entry(left->payload);
        flags = entry ? entry->data_modes : 0;
    } else if (const tag_sym_entry *entry = sym_entry(model, left->payload)) {
        flags = entry->flags;
    }
    // One keyword at most is returned. With several bits set the first test wins, so 0x0C00 gives
    // :LOOK FORWARD:.
    if (flags & 0x0400) return ":LOOK FORWARD:";
    if (flags & 0x0800) return ":HOLD BACKWARD:";
    if (flags & 0x4000) return ":RAW:";
    return "";
}

// The shortest text that reads back as value: a model written from its nodes keeps its
// numbers.
const char *number_text(float value)
{
    // Each call allocates its own scratch text, so several results can be arguments of one print
    // call, as with the four bounds in write_lookup. A shared buffer would show the last number
    // four times.
    char *text = static_cast<char *>(scratch_alloc(float_text_bytes));
    float_round_trip_text(value, text);
    return text;
}

void write_number(float value)
{
    if (is_missing(value))
        write_text(":NA:");
    else
        write_text(number_text(value));
}

// The payload is a byte offset into comment_source. Without a source, with comments suppressed or
// inside a macro definition the node prints nothing, but callers still step over it.
void print_comment(const tag_expr_node *n)
{
    if (writer_state.comment_source && !writer_state.suppress_comments && !writer_state.writing_macro)
        write_comment_text(reinterpret_cast<const unsigned char *>(writer_state.comment_source) + n->payload);
}

// Steps over comment nodes, printing them; the first other node or null.
const tag_expr_node *past_comments(const tag_expr_node *n)
{
    // Printing is a side effect of the walk, so a chain should pass through here once. Going over
    // the same comment nodes again would write their text again.
    while (n && expr_node_code(n) == COMMENT) {
        print_comment(n);
        n = raw_next(n);
    }
    return n;
}

// The names between the brackets of a subscript, joined by commas with no blank after a
// name. The kind of a name's symbol cannot decide this: an element is known as one only
// once a check has built the ranges, and a model is written whether or not it checks.
void write_subscript_list(model_hnd model, const tag_expr_node *n)
{
    for (n = past_comments(n); n;) {
        int code = expr_node_code(n);
        // Anything but a plain or marked name, a NAMERANGE for instance, goes to write_expression
        // together with the rest of the list. That call writes its own separators, so the loop
        // must end here or the remaining names would appear twice.
        if (code != NAME && code != SNLIST) {
            write_expression(model, n);
            return;
        }
        write_text(leaf_name(model, n));
        if (code == SNLIST) write_text("!");
        // The test ignores comment nodes, so a comment after the last name does not leave a
        // dangling comma. Names a and b give "a,b", and a marked a followed by b gives "a!,b".
        if (!has_next(n)) return;
        write_text(",");
        n = past_comments(raw_next(n));
    }
}

// ", " (or sep) and the next subtree when a next node exists.
void write_rest(model_hnd model, const tag_expr_node *n, const char *separator)
{
    // Existence is tested past the comments, but writing starts at the stored link, so comments
    // between two items are still printed, after the separator.
    if (!has_next(n)) return;
    write_text(separator);
    write_expression(model, raw_next(n));
}

// Writes left side, sign and right side. The sign depends on the code: the node's keyword for
// TEST_INPUT and CONSTRAINT, ":=" after the data mode keyword for DATA_EQ, "==" for
// UNCHANGABLE_CONSTANT and "=" for the others. The indent is raised by 8 only after the left side
// is out, so it affects continuation lines of the right side alone.
void write_equation_node(model_hnd model, const tag_expr_node *n, int code)
{
    write_expression(model, raw_child(n));
    text_path.output_indent += 8;
    const tag_expr_node *right = raw_next(n);
    if (code == TEST_INPUT || code == CONSTRAINT) {
        text_path.output_printf(" %s", keyword(code));
        write_text("\n");
        write_expression(model, right);
    } else if (code == DATA_EQ) {
        write_text(data_mode_keyword(model, node_child(n)));
        write_text(":= ");
        write_expression(model, right);
    } else {
        if (code == UNCHANGABLE_CONSTANT) {
            write_text(" == ");
            write_text("\n");
        } else {
            write_text(" = ");
            // A CONSTANT keeps its value on the line of its name; the other codes that use "="
            // start the right side on a new line.
            if (code != CONSTANT) write_text("\n");
        }
        const tag_expr_node *real_right = skip_ignored_nodes(right);
        // These three kinds are stored as equation codes and not as a call on the right side, so
        // the keyword and its parentheses have to be written here around the plain expression.
        if (code == INITIAL || code == REINIT || code == GAMEF) {
            text_path.output_printf("%s( ", keyword(code));
            text_path.output_indent += 5;
            write_expression(model, right);
            write_text(" )");
            text_path.output_indent -= 5;
        } else if ((code == CONSTANT || code == UNCHANGABLE_CONSTANT) && real_right &&
                   expr_node_code(real_right) == CONSTDEF_FUNC) {
            write_data_function_call(model, real_right);
        } else {
            write_expression(model, right);
        }
    }
    text_path.output_indent -= 8;
}

void write_function_of(model_hnd model, const tag_expr_node *n)
{
    write_expression(model, raw_child(n));
    text_path.output_printf(" = %s( ", keyword(A_FUNCTION_OF));
    bool first = true;
    // The inputs are walked with node_next, so comments between them are not printed. A number or
    // a plain name is written as it is, and another leaf gets a minus sign before its name: inputs
    // a and b, the second not a NAME, give "a,-b".
    for (const tag_expr_node *input = node_next(n); input; input = node_next(input)) {
        if (!first) write_text(",");
        first = false;
        int code = expr_node_code(input);
        if (code == NUMBER)
            write_text(number_text(expr_node_number(input)));
        else if (code == NAME)
            write_text(leaf_name(model, input));
        else
            text_path.output_printf("-%s", code >= first_leaf_code ? leaf_name(model, input) : "");
    }
    write_text(")");
}

void write_macro_call(model_hnd model, const tag_expr_node *n)
{
    // The call node carries no name itself. Its next sibling is the name, and the arguments follow
    // as that node's siblings.
    const tag_expr_node *name = past_comments(raw_next(n));
    if (!name) return;
    text_path.output_printf("%s ( ", leaf_name(model, name));
    text_path.output_indent += 5;
    const tag_expr_node *arguments = raw_next(name);
    const tag_expr_node *real = skip_ignored_nodes(arguments);
    // A COLON node splits the argument list in two, its child being the part before the colon and
    // its sibling the part after. The node has to be taken apart here, because the general
    // operator form would put a line feed and the keyword between the parts.
    if (real && expr_node_code(real) == COLON) {
        write_expression(model, raw_child(real));
        write_text(": ");
        write_expression(model, raw_next(real));
    } else {
        write_expression(model, arguments);
    }
    write_text(") ");
    text_path.output_indent -= 5;
}

// Leaves: names, functions, numbers and the other payload carriers.
void write_leaf(model_hnd model, const tag_expr_node *n, int code)
{
    switch (code) {
    case FUNCTION:
    case VFUNCTION:
    case VSFUNCTION:
    case DELAY_FUNCTION:
    case MEMORY_FUNCTION:
    case PQV_FUNC:
    case PQV_FUNC_CHECK:
        // The operands are the leaf's siblings, so one write_expression call prints the whole
        // argument list. The name and its siblings are not separated by a comma, which is why
        // write_rest is not used here.
        text_path.output_printf("%s ( ", leaf_name(model, n));
        text_path.output_indent += 5;
        write_expression(model, raw_next(n));
        write_text(") ");
        text_path.output_indent -= 5;
        return;
    case CONSTDEF_FUNC:
    case DATADEF_FUNC:
    case LOOKUPDEF_FUNC:
    case SUBDEF_FUNC: write_data_function_call(model, n); return;
    case MACROCALL: write_macro_call(model, n); return;
    case MACRO: write_macro_definition(model, n); return;
    case CROSSING:
    case ONCE: write_crossing_condition(model, n); return;
    case VARIABLE:
        text_path.output_printf("%s[", leaf_name(model, n));
        write_subscript_list(model, raw_next(n));
        write_text("] ");
        return;
    case FVAR:
        // The indent is set to 8 outright and afterwards to 0, not raised and lowered, so an
        // indent the caller had built up is lost. The same holds for EQUIVALENCE.
        text_path.output_indent = 8;
        text_path.output_printf("%s : ", leaf_name(model, n));
        write_expression(model, raw_next(n));
        text_path.output_indent = 0;
        return;
    case EQUIVALENCE:
        text_path.output_indent = 8;
        text_path.output_printf("%s <-> ", leaf_name(model, n));
        write_expression(model, raw_next(n));
        text_path.output_indent = 0;
        return;
    case SNLIST:
        text_path.output_printf("%s!", leaf_name(model, n));
        write_rest(model, n, ",");
        return;
    case ELMCOUNT: text_path.output_printf("%s(%s)", "ELMCOUNT", leaf_name(model, n)); return;
    case LITERAL:
        // Only single quotes are escaped, since the literal is written between single quotes. A
        // text such as it's becomes 'it\'s'.
        text_path.output_printf("'%s'", escape_quotes(expr_node_literal_text(n), 0));
        write_rest(model, n, ", ");
        return;
    case STARVAL:
    case DASHVAL:
        write_text(code == STARVAL ? "*" : "-");
        write_rest(model, n, ", ");
        return;
    default: break;
    }
    // Codes from NUMBER_EXP up that the switch has not taken carry a float and not a symbol, so
    // they must be caught before leaf_name reads the payload as a symbol number.
    if (code >= NUMBER_EXP) {
        write_number(expr_node_number(n));
        write_rest(model, n, ", ");
        return;
    }
    write_text(leaf_name(model, n));
    bool subscript_name = false;
    // In a macro the payload is an entry index, and sym_entry would find some other symbol. The
    // kind is therefore not looked up there and the name gets its trailing blank.
    if (!writer_state.writing_macro) {
        const tag_sym_entry *entry = sym_entry(model, n->payload);
        subscript_name = entry && (entry->type == FVAR || entry->type == FCONST);
    }
    // A variable's name is followed by a blank that sets it off from the next operator. Names
    // known as ranges or elements go without it, so a list reads "a,b" and not "a ,b".
    if (!subscript_name) write_text(" ");
    write_rest(model, n, ",");
}

}  // namespace

void write_expression(model_hnd model, const tag_expr_node *n)
{
    if (!n) return;
    int code = expr_node_code(n);
    // COMMENT is kept out of write_leaf because its payload is a text offset, not a symbol, and
    // because the chain has to go on after it without a separator.
    if (code >= first_leaf_code && code != COMMENT) {
        write_leaf(model, n, code);
        return;
    }
    switch (code) {
    case COMMENT:
        print_comment(n);
        write_expression(model, raw_next(n));
        return;
    // The order is sibling, keyword on a line of its own, then child, so the part stored as the
    // child ends up below the keyword.
    case VIGNORE:
        write_expression(model, raw_next(n));
        write_text("\n");
        text_path.output_printf("%s\n", keyword(VIGNORE));
        write_expression(model, raw_child(n));
        return;
    case A_FUNCTION_OF: write_function_of(model, n); return;
    case NOT:
    case LEFT_PAREN:
    case RIGHT_PAREN:
    case UMINUS:
        text_path.output_printf("%s ", keyword(code));
        write_expression(model, raw_child(n));
        // Only the child is an operand of these nodes. LEFT_PAREN closes its own parenthesis here,
        // so a balanced pair comes from the single node.
        if (code == LEFT_PAREN) write_text(") ");
        return;
    case EXG:
    case EXG_DYNAMIC:
        write_expression(model, raw_child(n));
        text_path.output_printf("%s ", data_mode_keyword(model, node_child(n)));
        // EXG ends after the left side and its mode keyword. Only EXG_DYNAMIC has a right side,
        // which is a data function call, and a null one prints nothing after the ":=".
        if (code == EXG_DYNAMIC) {
            text_path.output_indent += 8;
            write_text(":=");
            write_text("\n");
            write_data_function_call(model, node_next(n));
            text_path.output_indent -= 8;
        }
        return;
    case INTEG:
    case SINTEG:
    case MATERIAL_DELAY:
    case INFORMATION_DELAY:
    case FIXED_DELAY:
    case SAMPLE_IF_TRUE:
    case SIMULTANEOUS:
    case ACTIVE_INIT:
        text_path.output_printf("%s( ", keyword(code));
        text_path.output_indent += 5;
        write_expression(model, raw_child(n));
        write_text(", ");
        write_text("\n");
        write_expression(model, raw_next(n));
        write_text(") ");
        text_path.output_indent -= 5;
        return;
    case PURE_DELAY:
        write_expression(model, raw_child(n));
        // Either operand may be absent, and the comma is written only between two that exist.
        if (node_child(n) && node_next(n)) write_text(",");
        write_expression(model, raw_next(n));
        return;
    case LOOKUP:
    case WITH_LOOKUP: write_lookup(model, n); return;
    case TAB_USE:
        write_expression(model, raw_child(n));
        write_text("( ");
        text_path.output_indent += 5;
        write_expression(model, raw_next(n));
        write_text(") ");
        text_path.output_indent -= 5;
        return;
    case AUXILIARY:
    case CONSTANT:
    case UNCHANGABLE_CONSTANT:
    case LEVEL:
    case INITIAL:
    case REINIT:
    case GAMEF:
    case ULFUNCTION:
    case HALFLEV:
    case TEST_INPUT:
    case CONSTRAINT:
    case DATA_EQ:
    case TIME_BASE: write_equation_node(model, n, code); return;
    case TIME_TRANSITION:
        text_path.output_indent += 10;
        text_path.output_printf("%s( ", keyword(TIME_TRANSITION));
        write_text("\n");
        write_expression(model, raw_child(n));
        write_text(" )");
        // The second operand is optional. When present it follows the closing parenthesis on a new
        // line as a factor, introduced by "*".
        if (has_next(n)) {
            text_path.output_indent += 5;
            write_text("\n");
            write_text("*");
            write_expression(model, raw_next(n));
            text_path.output_indent -= 5;
        }
        text_path.output_indent -= 10;
        return;
    case NAMERANGE: {
        // Both ends hang below the node, the first as its child and the last as that child's
        // sibling, while the node's own sibling is the next item of the list. Ends a1 and a5
        // followed by b give "(a1-a5),b".
        const tag_expr_node *first = node_child(n);
        const tag_expr_node *last = node_next(first);
        text_path.output_printf("(%s-", first ? leaf_name(model, first) : "");
        text_path.output_printf("%s)", last ? leaf_name(model, last) : "");
        write_rest(model, n, ",");
        return;
    }
    case NAMEMAP: {
        // The range is the child and what it maps to are the child's siblings: r with x and y
        // gives "(r:x,y)". As raw_next accepts null, a node without a child still prints its
        // brackets.
        const tag_expr_node *range = node_child(n);
        text_path.output_printf("(%s:", range ? leaf_name(model, range) : "");
        write_expression(model, raw_next(range));
        write_text(")");
        write_rest(model, n, ",");
        return;
    }
    case SEMICOLON:
        write_expression(model, raw_child(n));
        write_text(";");
        write_text("\n");
        write_expression(model, raw_next(n));
        return;
    case IMPLIES:
        write_expression(model, raw_child(n));
        text_path.output_printf("%s ", keyword(IMPLIES));
        write_expression(model, raw_next(n));
        return;
    case ELIST:
    case SELIST:
    case PURE_ADELAY:
        write_expression(model, raw_child(n));
        // The comma and line feed depend on a second operand, so a list node holding one item
        // prints just that item.
        if (has_next(n)) {
            write_text(", ");
            write_text("\n");
            write_expression(model, raw_next(n));
        }
        return;
    case EXCEPT:
        write_expression(model, raw_child(n));
        text_path.output_printf("%s ", keyword(EXCEPT));
        write_exception_list(model, node_next(n));
        return;
    default:
        // the two-operand operators and comparisons
        {
            // For a+b this writes a, a line feed, "+ " and b, the new line starting five columns
            // further in. The left operand is finished before the indent is raised, so in a+b+c, a
            // PLUS whose child is a+b, the operators line up and do not drift right. Without a
            // left operand there is no line feed either.
            const tag_expr_node *left = raw_child(n);
            write_expression(model, left);
            text_path.output_indent += 5;
            if (left) write_text("\n");
            text_path.output_printf("%s ", keyword(code));
            write_expression(model, raw_next(n));
            text_path.output_indent -= 5;
        }
        return;
    }
}

void write_crossing_condition(model_hnd model, const tag_expr_node *node)
{
    // The comparison is the sibling of the CROSSING or ONCE leaf, and it holds the two operands in
    // the usual way, as its child and its sibling. The node's marks belong between the comparison
    // sign and the right operand.
    const tag_expr_node *comparison = node_next(node);
    if (!comparison) return;
    write_expression(model, raw_child(comparison));
    text_path.output_printf(" %s ", keyword(expr_node_code(comparison)));
    // The payload is a repeat count. A count of 2 writes :CROSSING: twice, with :IGNORE: after
    // them for ONCE; a count of 0 writes :AT LEAST ONCE: for both codes, and then ONCE adds
    // nothing.
    uint32_t count = node->payload;
    if (count > 0) {
        for (uint32_t i = 0; i < count; i++) write_text(":CROSSING: ");
        if (expr_node_code(node) == ONCE) write_text(":IGNORE: ");
    } else {
        write_text(":AT LEAST ONCE: ");
    }
    write_expression(model, raw_next(comparison));
}

void write_macro_definition(model_hnd model, const tag_expr_node *node)
{
    uint8_t saved_spacing = text_path.docprint_spacing;
    // Spacing 0 keeps the line feeds and tabs of the layout below. The former value has to be put
    // back on both ways out.
    text_path.docprint_spacing = 0;
    uint32_t macro = node->payload;
    // The macro's own name is a symbol of the model, so it is written before writing_macro is set.
    // Afterwards the payload would be read as an entry index.
    text_path.output_printf(":MACRO: %s( ", equation_name_text(symbol_display_name(model, macro, 0)));
    tag_sym_entry *entry = sym_entry(model, macro);
    tag_model_block *head = model_head(model);
    // For a macro symbol the units field is the offset of its macro record in the equation heap,
    // with 0 for none. Only the spacing has been changed so far, so it is all this exit restores.
    if (!entry || !entry->units || !head || !head->equation_heap) {
        text_path.docprint_spacing = saved_spacing;
        return;
    }
    void *saved_record = parse_state.macro_record;
    // The record has to be in place before any argument or equation is written, since names and
    // data mode keywords are now resolved through it.
    parse_state.macro_record = hblk_ptr(head->equation_heap, entry->units);
    writer_state.writing_macro = 1;
    const tag_macro_header *record = static_cast<const tag_macro_header *>(parse_state.macro_record);
    const tag_expr_node *arguments = raw_next(node);
    const tag_expr_node *real = skip_ignored_nodes(arguments);
    // The colon form needs both signs: a record that declares outputs and a COLON node at the head
    // of the arguments. Otherwise the list is written as one.
    if (record->outputs > 0 && real && expr_node_code(real) == COLON) {
        write_expression(model, raw_child(real));
        write_text(":");
        write_expression(model, raw_next(real));
    } else {
        write_expression(model, arguments);
    }
    write_text(") ");
    write_text("\n");

    for (uint32_t i = 0; i < record->entries; i++) {
        const tag_macro_entry *e = written_macro_entry(i);
        // Entries without an equation of their own have nothing to list and are passed over.
        if (!e || !e->equation) continue;
        write_expression(model, equation_nodes(model, e->equation));
        write_text("\n");
        write_text("\t~ ");
        if (e->units_nodes) write_units_nodes(model, equation_nodes(model, e->units_nodes));
        // The range is written when at least one bound is set, with "?" for the other: a minimum
        // of 5 and no maximum gives "[5,?]". With both missing there are no brackets at all.
        if (!is_missing(e->range_min) || !is_missing(e->range_max)) {
            if (is_missing(e->range_min))
                write_text("[?,");
            else
                text_path.output_printf("[%s,", number_text(e->range_min));
            if (is_missing(e->range_max))
                write_text("?]");
            else
                text_path.output_printf("%s]", number_text(e->range_max));
        }
        write_text("\n");
        text_path.output_indent = 0;
        write_text("\t~\t");
        if (e->comment && head->comment_pool) {
            // The text starts at column 10 after the tabs, and continuation lines get two tabs and
            // count as column 10 too, so pieces are cut to the same width. The backslash marks
            // each cut line as continued.
            wrap_equation_line(10, pool_text(head->comment_pool, e->comment), 2, 1);
            write_text("\n");
        }
        write_text("\t|");
        write_text("\n");
    }
    write_text(":END OF MACRO:");
    write_text("\n");
    // The flag, the record and the spacing are all reset together, so names written after the
    // definition are again looked up as symbols of the model.
    writer_state.writing_macro = 0;
    parse_state.macro_record = saved_record;
    text_path.docprint_spacing = saved_spacing;
}

void write_lookup(model_hnd model, const tag_expr_node *node)
{
    const tag_expr_node *points;
    bool with_lookup = expr_node_code(node) == WITH_LOOKUP;
    if (!with_lookup) {
        write_expression(model, raw_child(node));
        // The indent is fixed at 12 for the points and ends at 0, whatever it was on entry, so a
        // caller cannot rely on its own indent after a lookup.
        text_path.output_indent = 12;
        write_text(" ( ");
        write_text("\n");
        points = raw_next(node);
    } else {
        text_path.output_printf("%s( ", keyword(WITH_LOOKUP));
        text_path.output_indent += 5;
        write_expression(model, raw_child(node));
        text_path.output_indent = 12;
        write_text(", ");
        write_text("\n");
        write_text("(");
        // The first sibling is the input's companion node, which is not printed; the points begin
        // after it. LOOKUP has its points directly as siblings.
        points = raw_next(skip_ignored_nodes(raw_next(node)));
    }
    const tag_expr_node *first = past_comments(points);
    if (first && expr_node_code(first) == LOOKUPDEF_FUNC) {
        write_data_function_call(model, first);
    } else {
        // A leading ELIST holds the graph range and not points. Its child is either the list of
        // four bounds or another ELIST, with the bounds as child and the reference points as
        // sibling. A bound that is absent from the list is written as 0.
        if (first && expr_node_code(first) == ELIST) {
            const tag_expr_node *range = node_child(first);
            const tag_expr_node *references = nullptr;
            if (range && expr_node_code(range) == ELIST) {
                references = node_next(range);
                range = node_child(range);
            }
            float bounds[4] = {0, 0, 0, 0};
            const tag_expr_node *number = range;
            for (int i = 0; i < 4 && number; i++, number = node_next(number))
                bounds[i] = expr_node_number(number);
            text_path.output_printf("[(%s,%s)-(%s,%s)", number_text(bounds[0]), number_text(bounds[1]),
                                    number_text(bounds[2]), number_text(bounds[3]));
            // Numbers are taken two at a time, and a last one without a partner is not written.
            for (number = references; number && node_next(number); number = node_next(node_next(number)))
                text_path.output_printf(",(%s,%s)", number_text(expr_node_number(number)),
                                        number_text(expr_node_number(node_next(number))));
            write_text("],");
            first = past_comments(raw_next(first));
        }
        bool first_pair = true;
        // The points are a flat chain of alternating x and y: 1, 2, 3, 4 gives "(1,2),(3,4)". A
        // final x without a y ends the loop.
        for (const tag_expr_node *x = first; x;) {
            const tag_expr_node *y = past_comments(raw_next(x));
            if (!y) break;
            if (!first_pair) write_text(",");
            first_pair = false;
            text_path.output_printf("(%s,%s)", number_text(expr_node_number(x)), number_text(expr_node_number(y)));
            x = past_comments(raw_next(y));
        }
    }
    write_text(" )");
    // WITH_LOOKUP opened two parentheses, one for the call and one for the points, so it needs a
    // second one here.
    if (with_lookup) {
        write_text("\n");
        write_text(")");
    }
    text_path.output_indent = 0;
}

void write_data_function_call(model_hnd model, const tag_expr_node *node)
{
    if (!node) return;
    text_path.output_indent += 8;
    text_path.output_printf("%s(", leaf_name(model, node));
    uint32_t n_arguments = 0;
    if (const tag_sym_entry *entry = writer_state.writing_macro ? nullptr : sym_entry(model, node->payload))
        n_arguments = entry->range_record;
    // The count comes from a field of the symbol's entry and is limited to the size of the
    // literals array, so the loop below cannot run past its end.
    if (n_arguments > 64) n_arguments = 64;
    const tag_expr_node *literals[64];
    uint32_t n_literals = 0;
    const tag_expr_node *n = node_next(node);
    while (n_literals < n_arguments && n && expr_node_code(n) == LITERAL) {
        literals[n_literals++] = n;
        n = node_next(n);
    }
    // When another node follows the full set of literals, that node and its siblings are written
    // and the collected literals are not. With a count of 0 this takes the first argument straight
    // away.
    if (n_literals == n_arguments && n) {
        write_expression(model, n);
    } else {
        // The literals go out in the reverse of their stored order: 'c', 'b', 'a' in the tree is
        // written as 'a','b','c'. The decrement inside the test lets the unsigned index stop after
        // 0, and no comma follows the last one.
        for (uint32_t i = n_literals; i-- > 0;) {
            text_path.output_printf("'%s'", escape_quotes(expr_node_literal_text(literals[i]), 0));
            if (i > 0) write_text(",");
        }
    }
    write_text(")");
    text_path.output_indent -= 8;
}

void write_exception_list(model_hnd model, const tag_expr_node *node)
{
    node = past_comments(node);
    if (!node) return;
    // A list node is split into its two sides, each written by this same function, so nested lists
    // come out flat: "[a], [b], [c]".
    if (expr_node_code(node) == ELIST) {
        write_exception_list(model, raw_child(node));
        write_text(", ");
        write_exception_list(model, raw_next(node));
        return;
    }
    write_text("[");
    // Only the siblings are written, not the name of the node that heads them: an exception stored
    // as x[a,b] is printed as "[a,b]".
    write_subscript_list(model, raw_next(node));
    write_text("]");
}
