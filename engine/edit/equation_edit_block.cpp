// Loading a variable into an equation edit block: uses, comment, equation texts as the
// equation writer prints them, units; the starting text of a new variable and the
// completion of a drawn level's flow list.
#include "engine/edit/equation_edit_block.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/edit/equation_edit_open.h"
#include "engine/model/display_names.h"
#include "engine/model/expr_node.h"
#include "engine/model/node_codes.h"
#include "engine/model/stored_text.h"
#include "engine/model/symbol_table.h"
#include "engine/model/var_lookup.h"
#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/text_output.h"
#include "engine/sketch/function_of.h"
#include "engine/session/equation_editor_opened.h"

namespace {

// The kind the sketch gave the variable when it was drawn.
int drawn_kind(model_hnd model, uint32_t sym)
{
    const tag_sym_entry *e = sym_entry(model, sym);
    return e ? e->sketch_byte : 0;
}

// The symbol a name token stands for in model, or 0; nothing is entered.
uint32_t name_symbol(model_hnd model, const std::string &chars)
{
    return find_symbol(model, scratch_strdup(chars.c_str()), 0);
}

bool is_function_of_record(model_hnd model, uint32_t eq)
{
    // Ignored nodes at the front are stepped over, so the first node that counts decides.
    const tag_expr_node *head = skip_ignored_nodes(equation_nodes(model, eq));
    return head && expr_node_code(head) == A_FUNCTION_OF;
}

uint32_t append_text(tag_hblk_head **block, const std::string &text) { return hblk_add_string(block, text.c_str()); }

}  // namespace

tag_hblk_head **edit_block_of(const intptr_t *slot)
{
    // The slot holds the block's handle as an integer; zero and negative values mean no block.
    return slot && *slot > 0 ? reinterpret_cast<tag_hblk_head **>(*slot) : nullptr;
}

tag_hblk_head **edit_block_create()
{
    tag_hblk_head **block = hblk_create(0, 0, 0);
    if (!block) return nullptr;
    // The head must land at the fixed offset seq_head_off, so it is the first thing appended; with
    // any other result the block is given up.
    if (hblk_append(block, sizeof(tag_seq_head), 0) != seq_head_off) {
        hblk_free(block);
        return nullptr;
    }
    return block;
}

void edit_block_free(intptr_t *slot)
{
    tag_hblk_head **block = edit_block_of(slot);
    if (!block) return;
    // The undo copies and history entries are allocations of their own, reached through the head,
    // so they are freed while the block still exists.
    if (tag_seq_head *head = seq_head(block)) {
        for (size_t i = 0; i < sizeof head->undo_text / sizeof(void *); i++) {
            sized_free(head->undo_text[i]);
            head->undo_text[i] = nullptr;
        }
        // history entries: the next pointer, then the symbol
        for (void *entry = head->history; entry;) {
            // The link is read before the entry that holds it is freed.
            void *next = *static_cast<void **>(entry);
            sized_free(entry);
            entry = next;
        }
        head->history = nullptr;
    }
    hblk_free(block);
    *slot = 0;
}

// Prints into the output destination the caller has set. Two passes put the added flows before the
// subtracted ones whatever their order in uses: a added, b subtracted and c added print as a+c-b,
// and b alone as -b. Entry 0 is the level itself, so both loops start at 1.
void print_level_flows(model_hnd model, const uint32_t *uses, const uint8_t *flags, uint32_t count)
{
    bool any = false;
    for (uint32_t i = 1; i < count; i++)
        if (uses[i] && drawn_kind(model, uses[i]) == RATE && !(flags[i] & seq_use_subtracted)) {
            docprintf("%s%s", any ? "+" : "", symbol_display_name(model, uses[i], 0));
            any = true;
        }
    for (uint32_t i = 1; i < count; i++)
        if (uses[i] && drawn_kind(model, uses[i]) == RATE && (flags[i] & seq_use_subtracted))
            docprintf("-%s", symbol_display_name(model, uses[i], 0));
}

// The drawn kind decides the form: a level x with one inflow a and the number 5 gives "x =
// INTEG(a,{5})", and an ordinary variable with that number gives "x = {5}". Without a number the
// braces are left out.
char *default_equation_text(model_hnd model, const tag_seq_head *header, const uint32_t *uses, const uint8_t *flags)
{
    uint32_t sym = header->symbol;
    const tag_sym_entry *e = sym_entry(model, sym);
    // The missing value is narrowed to float here just as it is when the field is filled, so that
    // the two compare equal.
    bool has_number = header->function_of_number != static_cast<float>(missing_value);
    set_output_destination(256, 60, 2, output_to_memory, nullptr, nullptr);
    docprintf("%s", symbol_display_name(model, sym, 0));
    int drawn = drawn_kind(model, sym);
    if (drawn == LEVEL) {
        docprintf(" = INTEG(");
        print_level_flows(model, uses, flags, header->uses_count);
        docprintf(",");
        if (has_number) docprintf("{%g}", static_cast<double>(header->function_of_number));
        docprintf(")");
    } else if (drawn == FVAR) {
        docprintf(" :");
    } else if (e && (e->type == LOOKUP || drawn == LOOKUP)) {
        docprintf(" ()");
    } else {
        docprintf(" =");
        if (has_number) docprintf(" {%g}", static_cast<double>(header->function_of_number));
    }
    docprintf("\n");
    const char *joined = join_lines(1);
    std::string text = joined ? joined : "";
    text += "\n";
    // The local string ends with this function, so the text is handed back as a scratch copy; the
    // loader then copies it into the block.
    return scratch_strdup(text.c_str());
}

// Expects the reader to stand just after the "[" and returns the token that follows the "]". The
// names must be the ranges of sub in the same order. Code 0 means failure or end of text, and the
// callers treat both as a text they cannot complete.
tag_equation_token skip_subscript_list(model_hnd model, const tag_sub_rec *sub, equation_token_reader &reader)
{
    tag_equation_token fail;
    fail.code = 0;
    if (!sub || sub->n_dims <= 0 || sub->n_dims > 8) return fail;
    std::vector<uint32_t> ranges(sub->ranges, sub->ranges + sub->n_dims);  // the pool may move
    for (size_t d = 0; d < ranges.size(); d++) {
        tag_equation_token name = reader.next();
        if (name.code != NAME || name_symbol(model, name.chars) != ranges[d]) return fail;
        tag_equation_token separator = reader.next();
        bool last = d + 1 == ranges.size();
        // Only the last separator has to be the closing bracket. A list that ends early, such as
        // "[a] =" for the ranges a and b, fails on the name expected next.
        if (separator.code == 0 || (last && separator.code != RIGHT_BRACKET)) return fail;
    }
    return reader.next();
}

// Replaces what stands between the level's "(" and the comma after its flows with a flow list made
// from uses, and keeps the rest. For "L = INTEG(a, 5)" with a and b drawn as flows into L, the
// list becomes a+b and " 5)" stays. A text of another shape comes back unchanged, with flags and
// header untouched.
const char *complete_level_flows(model_hnd model, tag_seq_head *header, const uint32_t *uses, uint8_t *flags,
                                 const char *text)
{
    uint32_t sym = header->symbol;
    if (!text || drawn_kind(model, sym) != LEVEL) return text;
    // The signs are gathered in a copy, so that the early returns below leave the caller's flags
    // alone.
    std::vector<uint8_t> new_flags(flags, flags + header->uses_count);
    size_t paren_end = 0, comma_end = 0;
    {
        equation_token_reader reader(text);
        tag_equation_token t = reader.next();
        while (t.code != LEFT_PAREN) {
            if (t.code == 0) return text;
            if (t.code == LEFT_BRACKET) {
                t = skip_subscript_list(model, symbol_sub_record(model, sym), reader);
                if (t.code == 0) return text;
                // t already holds the token after the "]", so it must go through the loop test
                // before another one is read.
                continue;
            }
            t = reader.next();
        }
        paren_end = t.end;
        // terms: an optional sign, a name, an optional subscript list of the level's own
        for (t = reader.next();;) {
            bool minus = false;
            if (t.code == PLUS || t.code == MINUS) {
                minus = t.code == MINUS;
                t = reader.next();
            }
            if (t.code != NAME) break;
            uint32_t flow = name_symbol(model, t.chars);
            // A minus in the text sets the subtraction mark, but a plus does not clear one that is
            // already set.
            for (uint32_t i = 1; i < header->uses_count; i++)
                if (flow && uses[i] == flow && minus) new_flags[i] |= seq_use_subtracted;
            t = reader.next();
            if (t.code == LEFT_BRACKET) {
                t = skip_subscript_list(model, symbol_sub_record(model, sym), reader);
                if (t.code == 0) return text;
            }
        }
        // A flow expression that goes beyond signed names, such as a product or a nested call,
        // ends the term loop at another token and is left as written.
        if (t.code != COMMA) return text;
        comma_end = t.end;
    }
    // The whole flow list has been read by now, so the signs can be stored; this has to precede
    // print_level_flows, which takes them from flags.
    std::memcpy(flags, new_flags.data(), new_flags.size());
    set_output_destination(256, 210, 2, output_to_memory, nullptr, nullptr);
    print_level_flows(model, uses, flags, header->uses_count);
    docprintf("\n");
    const char *flows = join_lines(1);
    std::string out(text, paren_end);
    out += flows ? flows : "";
    out += ",";
    out += text + comma_end;
    out += "\n";
    header->rewritten = 1;
    return scratch_strdup(out.c_str());
}

// Fills header with offsets into the block, which grows along the way, so header must stay valid
// across the appends. The uses come first because the equation texts are completed from them.
void load_variable_into_edit_block(model_hnd model, uint32_t symbol, tag_seq_head *header, intptr_t *slot)
{
    tag_hblk_head **block = edit_block_of(slot);
    header->symbol = symbol;
    const tag_sym_entry *e = sym_entry(model, symbol);
    if (!block || !e) return;
    // A symbol marked for redefinition or deletion is reported, but loading goes on.
    if (e->flags & (sym_flag_redefine | sym_flag_delete))
        report(0, msg_box_internal, "seqmacro %s", symbol_name_text(model, symbol));

    // uses: the variable, then its causes in equation order, :IGNORE: parts included
    tag_cause_list causes;
    list_variable_causes_unsorted(model, symbol, &causes);
    std::vector<uint32_t> uses;
    std::vector<uint8_t> flags;
    for (int i = 0; i < causes.size(); i++) {
        // Entry 0 is the variable itself and is kept whatever its flags.
        uint8_t f = causes.flags[i] & (cause_negated | cause_initial_only);
        // references only in initial values count once an editor has been opened
        if (i > 0 && (f & cause_initial_only) && !session_equation_editor_opened()) continue;
        uses.push_back(causes.symbols[i]);
        flags.push_back(static_cast<uint8_t>((f & cause_negated ? seq_use_subtracted : 0) |
                                             (f & cause_initial_only ? seq_use_initial : 0)));
    }
    // Entry 0 has to be the variable even when no causes were listed, as the flow loops start at
    // 1.
    if (uses.empty()) {
        uses.push_back(symbol);
        flags.push_back(0);
    }
    float number;
    // number_bits holds the bit pattern of a float, so it is copied bytewise rather than converted
    // as an integer.
    std::memcpy(&number, &causes.number_bits, sizeof number);
    header->function_of_number = causes.has_number ? number : static_cast<float>(missing_value);
    header->uses_count = static_cast<uint32_t>(uses.size());
    header->uses = hblk_append(block, 4 * (header->uses_count + 1), 0);
    header->use_flags = hblk_append(block, header->uses_count, 0);
    if (!header->uses || !header->use_flags) return;
    for (uint32_t i = 0; i < header->uses_count; i++) hblk_ptr(block, header->uses)[i] = uses[i];

    // The entry is looked up again instead of relying on a pointer taken before the calls above.
    e = sym_entry(model, symbol);
    if (e->comment) header->comment = append_text(block, display_name_text(model, e->comment, 0));

    // equation records: A FUNCTION OF placeholders are not counted
    std::vector<uint32_t> counted;
    uint32_t last = 0;
    header->has_function_of = 0;
    header->equation_tag = 0;
    for (uint32_t eq = sym_entry(model, symbol)->first_equation; eq; eq = equation_record(model, eq)->next) {
        // The first nonzero line in the chain is kept; apply_edit_block gives it to the new first
        // record so that the variable keeps its place in the file.
        if (!header->equation_tag) header->equation_tag = equation_record(model, eq)->line;
        last = eq;
        if (is_function_of_record(model, eq))
            header->has_function_of = 1;
        else
            counted.push_back(eq);
    }
    // A value of 2 on entry asks for the texts as stored. It is read before the reset, and the
    // reset comes before the loop because complete_level_flows may set the field to 1.
    bool keep_as_stored = header->rewritten == 2;
    header->rewritten = 0;

    std::vector<uint32_t> texts;
    for (size_t i = 0; i < counted.size(); i++) {
        std::string text = equation_record_text(model, counted[i]);
        // counted[0] == last holds only when a single real equation ends the chain, so any A
        // FUNCTION OF records stand before it.
        if (i == 0 && counted[0] == last && header->has_function_of && !keep_as_stored)
            text = complete_level_flows(model, header, uses.data(), flags.data(), text.c_str());
        texts.push_back(append_text(block, text));
    }
    // A variable with no equations, or with placeholders only, gets the starting text, so neq is
    // at least 1.
    if (counted.empty()) texts.push_back(append_text(block, default_equation_text(model, header, uses.data(), flags.data())));
    header->neq = static_cast<uint32_t>(texts.size());
    // Stored only now, since complete_level_flows may have added subtraction marks while the texts
    // were made.
    std::memcpy(hblk_bytes(block, header->use_flags), flags.data(), flags.size());
    // The table is appended after the texts, when their offsets are known, and so lies in one
    // piece.
    header->equations = hblk_append(block, 4 * header->neq, 0);
    for (uint32_t i = 0; header->equations && i < header->neq; i++) hblk_ptr(block, header->equations)[i] = texts[i];

    // units: the stored text, else the units record
    set_output_destination(256, 210, 0, output_to_memory, nullptr, nullptr);
    e = sym_entry(model, symbol);
    if (e->units_text || e->units) {
        // The stored text wins when both are present; with neither, header->units is not touched
        // here.
        if (e->units_text)
            write_equation_text(model, e->units_text);
        else
            write_units(model, e->units);
        docprintf("\n");
        const char *units = join_lines(1);
        header->units = append_text(block, units ? units : "");
    }
}
