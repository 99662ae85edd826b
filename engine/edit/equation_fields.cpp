// The split of an equation text into an editor's fields, token by token, with the type
// and sub-type tables of the equation editors.
#include "engine/edit/equation_fields.h"

#include <iterator>

#include "engine/edit/equation_tokens.h"
#include "engine/model/node_codes.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/names.h"
#include "engine/model/edited_block.h"

// Rows are indexed by eq_subtype code, so their order is fixed. rebuild_equation_text joins name,
// keyword, texts and closing text: row 7 with "a-b" and "10" for x gives "x= INTEG (", the two
// texts with a comma between them, then ")". n_texts also decides whether
// load_equation_into_editor hands over a second part.
const tag_eq_subtype eq_subtype_table[12] = {
    {msg_form_normal, nullptr, "=", "", 1},
    {msg_form_with_initial, nullptr, "= ACTIVE INITIAL (", ")", 2},
    {msg_form_with_lookup, nullptr, " = WITH LOOKUP (", ")", 2},
    {msg_form_normal, nullptr, "=", "", 1},
    {msg_form_unchangeable, nullptr, "==", "", 1},
    {msg_form_normal, nullptr, "", "", 0},
    {0, "", "= INITIAL(", ")", 1},
    {0, "", "= INTEG (", ")", 2},
    {0, "", "(", ")", 1},
    {0, "Constraint", ":THE CONDITION:", "", 2},
    {0, "Test Input", ":TEST INPUT:", "", 1},
    {0, "", "", "", 1},
};
static_assert(std::size(eq_subtype_table) == eq_subtype_none + 1);

// The groups cover codes 0 to 10 in ascending order without gaps, which subtype_group relies on;
// code 11, no type chosen, belongs to none.
const tag_eq_type_group eq_type_table[7] = {
    {msg_class_auxiliary, nullptr, 0, 3}, {msg_class_constant, nullptr, 3, 2}, {msg_class_data, nullptr, 5, 1},
    {msg_class_initial, nullptr, 6, 1},   {msg_class_level, nullptr, 7, 1},    {msg_class_lookup, nullptr, 8, 1},
    {0, "Plausor", 9, 2},
};

// Code 4 passes group 0, whose end is 3, and stops at group 1, because 3 + 2 is greater than 4.
// Code 11 isn't below 9 + 2, so the result is -1.
int subtype_group(int code)
{
    for (int g = 0; g < static_cast<int>(std::size(eq_type_table)); g++)
        if (eq_type_table[g].first_subtype + eq_type_table[g].n_subtypes > code) return g;
    return -1;
}

namespace {

bool is_white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The tokens of one text read ahead as needed, with the text's pieces between tokens.
class token_stream {
public:
    explicit token_stream(const char *text) : reader_(text) {}
    // The reference is to next_, which a later read overwrites; take() returns a copy, so a token
    // kept across further reads must come from there.
    const tag_equation_token &peek()
    {
        if (!have_) {
            next_ = reader_.next();
            have_ = true;
        }
        return next_;
    }
    tag_equation_token take()
    {
        peek();
        have_ = false;
        return next_;
    }
    void skip_comments()
    {
        while (peek().code == COMMENT) take();
    }
    const std::string &text() const { return reader_.text(); }
    // The text from a to b without the white space at its ends, and with up to tabs tab
    // characters (the editors' indentation) dropped after each line break it keeps.
    std::string piece(size_t a, size_t b, int tabs) const
    {
        const std::string &t = text();
        if (b > t.size()) b = t.size();
        while (a < b && is_white(t[a])) a++;
        while (b > a && is_white(t[b - 1])) b--;
        if (b <= a) return "";
        // Undoes the tabs that rebuild_equation_text puts on continuation lines, 1 for the first
        // text and 2 for the second. If the numbers differed, repeated loading and rebuilding
        // would shift those lines.
        return strip_line_breaks(t.substr(a, b - a).c_str(), tabs);
    }

private:
    equation_token_reader reader_;
    tag_equation_token next_;
    bool have_ = false;
};

bool opens(int code) { return code == LEFT_PAREN || code == LEFT_BRACKET; }
bool closes(int code) { return code == RIGHT_PAREN || code == RIGHT_BRACKET; }

// Reads to the bracket that closes the one just taken; its token, or the end.
tag_equation_token to_closing(token_stream &ts)
{
    int depth = 1;
    for (;;) {
        tag_equation_token t = ts.take();
        if (t.code == 0) return t;
        if (opens(t.code)) depth++;
        if (closes(t.code) && --depth == 0) return t;
    }
}

// After "(" was taken: true when the matching ")" is the last token of the text; *close
// is that parenthesis. The first argument's end (a comma outside brackets, or with
// at_comment a comment "@") goes to *comma when comma is given; 0 tokens in between are
// fine.
bool closes_at_end(token_stream &ts, tag_equation_token *close, tag_equation_token *comma, bool at_comment)
{
    // With no comma asked for, "(a)" is accepted, while "(a)*2" reaches depth 0 at the ")" and
    // fails because "*" follows.
    int depth = 1;
    bool have_comma = false;
    for (;;) {
        tag_equation_token t = ts.take();
        if (t.code == 0) return false;
        if (comma && !have_comma) {
            // In "(MAX(a,b),10)" the comma between a and b lies at depth 2 and is passed over; the
            // one before 10 is at depth 1 and ends the first argument. The "@" comment counts at
            // any depth.
            bool ends = at_comment ? (t.code == COMMENT && t.chars == "@") : (t.code == COMMA && depth == 1);
            if (ends) {
                *comma = t;
                have_comma = true;
                continue;
            }
        }
        if (opens(t.code)) depth++;
        if (closes(t.code) && --depth == 0) {
            *close = t;
            ts.skip_comments();
            return ts.peek().code == 0 && (!comma || have_comma);
        }
    }
}

// Where the next token begins, or the end of the text.
size_t next_start(token_stream &ts) { return ts.peek().start; }

}  // namespace

// The sub-type starts as unknown, and a branch that meets a token it can't use simply leaves it
// so; the last step then returns the whole rest of the text as first.
int split_equation_text(const tag_seq_head *head, const char *text, int lookup_form, tag_equation_fields *f)
{
    *f = tag_equation_fields();
    token_stream ts(text);
    const size_t length = ts.text().size();
    f->first_pos = length;

    ts.skip_comments();
    size_t rest = next_start(ts);
    if (ts.peek().code == NAME) {
        tag_equation_token name = ts.take();
        f->name = ts.piece(name.start, name.end, 0);
        if (ts.peek().code == LEFT_BRACKET) {
            tag_equation_token open = ts.take();
            tag_equation_token close = to_closing(ts);
            f->has_subscripts = true;
            // "x[a,b] :EXCEPT: [c,d]" gives subscripts "a,b" without brackets, but except_list
            // "[c,d]" with them; rebuild_equation_text adds brackets only to the subscripts.
            f->subscripts = ts.piece(open.end, close.start, 0);
            if (ts.peek().code == EXCEPT) {
                ts.take();
                f->has_except = true;
                size_t from = next_start(ts), to = from;
                while (ts.peek().code == LEFT_BRACKET) {
                    ts.take();
                    to = to_closing(ts).end;
                    if (ts.peek().code != COMMA && ts.peek().code != EXCEPT) break;
                    ts.take();
                }
                f->except_list = ts.piece(from, to, 0);
            }
        }
        rest = next_start(ts);
        f->first_pos = rest;
        // Has to be read before skip_comments drops the comment: it decides whether the arguments
        // of INTEG, ACTIVE_INIT or WITH_LOOKUP are split at an "@" comment or at a comma.
        bool equals_comment = ts.peek().code == COMMENT && ts.peek().chars == "=";
        ts.skip_comments();

        int code = ts.peek().code;
        if (code == EQUALS) {
            ts.take();
            ts.skip_comments();
            int kind = ts.peek().code;
            if (kind == INTEG || kind == ACTIVE_INIT || kind == WITH_LOOKUP) {
                ts.take();
                // Set before the parentheses are checked, so an INTEG that doesn't close properly
                // still reports level while its sub-type stays unknown.
                if (kind == INTEG) f->level = true;
                tag_equation_token close, comma;
                if (ts.peek().code == LEFT_PAREN) {
                    tag_equation_token open = ts.take();
                    if (closes_at_end(ts, &close, &comma, equals_comment)) {
                        // "x = INTEG(a-b, 10)" gives first "a-b", second "10", first_pos 2 and
                        // second_pos 13, the offset of the comma.
                        f->subtype = kind == INTEG ? eq_subtype_level
                                     : kind == ACTIVE_INIT ? eq_subtype_active_initial
                                                           : eq_subtype_with_lookup;
                        f->first = ts.piece(open.end, comma.start, 1);
                        f->second = ts.piece(comma.end, close.start, 2);
                        f->second_pos = comma.start;
                    }
                }
            } else if (kind == INITIAL) {
                ts.take();
                tag_equation_token close;
                if (ts.peek().code == LEFT_PAREN) {
                    tag_equation_token open = ts.take();
                    if (closes_at_end(ts, &close, nullptr, false)) {
                        f->subtype = eq_subtype_initial;
                        f->first = ts.piece(open.end, close.start, 1);
                    }
                }
            } else {
                // The start is noted before the sign and number are taken below, so first keeps
                // them; those reads serve only to tell a constant from a normal equation.
                size_t from = next_start(ts);
                f->subtype = eq_subtype_normal;
                f->first = ts.piece(from, length, 1);
                if (ts.peek().code == MINUS || ts.peek().code == PLUS) ts.take();
                if (ts.peek().code == 0) {
                    // Entry 0 of the uses list is no cause, so a count of 1 means the variable has
                    // none.
                    if (head && head->uses_count == 1) f->subtype = eq_subtype_constant;
                } else if (ts.peek().code == NUMBER) {
                    ts.take();
                    if (ts.peek().code == EOL_TOKEN) ts.take();
                    // Only the first number is looked at: "-5" and "1,2,3" are constants, "5*a" is
                    // normal.
                    if (ts.peek().code == 0 || ts.peek().code == COMMA) f->subtype = eq_subtype_constant;
                }
            }
        } else if (code == UEQUALS) {
            ts.take();
            f->subtype = eq_subtype_unchangeable;
            f->first = ts.piece(next_start(ts), length, 1);
        } else if (code == CONSTRAINT) {
            ts.take();
            size_t from = next_start(ts);
            for (;;) {
                tag_equation_token t = ts.take();
                if (t.code == 0) break;
                // Without :IMPLIES: the loop runs to the end of the text and the sub-type stays
                // unknown.
                if (t.code == IMPLIES) {
                    f->subtype = eq_subtype_constraint;
                    f->first = ts.piece(from, t.start, 1);
                    f->second = ts.piece(next_start(ts), length, 2);
                    f->second_pos = t.start;
                    break;
                }
            }
        } else if (code == TEST_INPUT) {
            ts.take();
            f->subtype = eq_subtype_test_input;
            f->first = ts.piece(next_start(ts), length, 1);
        } else if (code == LEFT_PAREN) {
            tag_equation_token open = ts.take(), close;
            if (closes_at_end(ts, &close, nullptr, false)) {
                if (lookup_form) {
                    f->subtype = eq_subtype_with_lookup;
                    // The outer parentheses stay in the second text here, and
                    // lookup_in_parentheses adds no further pair to such a group. For a plain
                    // lookup they are dropped, since row 8 of the table supplies them.
                    f->second = ts.piece(open.start, length, 2);
                    f->second_pos = open.start;
                } else {
                    f->subtype = eq_subtype_lookup;
                    f->first = ts.piece(open.end, close.start, 1);
                }
            }
        }
    }
    if (f->subtype == eq_subtype_unknown) {
        // "x = INTEG(a)" has no comma, so first becomes "= INTEG(a)", and rebuilding puts the name
        // back in front.
        f->first = ts.piece(rest, length, 1);
        f->second.clear();
    }
    return f->subtype;
}

int load_equation_into_editor(const tag_seq_head *head, const char *text, int lookup_form,
                              std::vector<std::string> *parts, int *level)
{
    tag_equation_fields f;
    int subtype = split_equation_text(head, text, lookup_form, &f);
    if (level) *level = f.level;
    if (parts) {
        // The parts carry no labels and are appended to what the vector holds: "x[a]=5" gives "x",
        // "a", "5", but "x=5" gives "x", "5". An :EXCEPT: list isn't among them.
        if (!f.name.empty()) parts->push_back(f.name);
        if (f.has_subscripts) parts->push_back(f.subscripts);
        parts->push_back(f.first);
        // An unknown sub-type is -1 and has no row in the table, so it must not be used as an
        // index.
        int n_texts = subtype >= 0 ? eq_subtype_table[subtype].n_texts : 1;
        if (n_texts == 2) parts->push_back(f.second);
    }
    // the classic dialog's block records what it shows
    if (tag_seq_head *held = edited_block() > 0 ? seq_head(reinterpret_cast<tag_hblk_head **>(edited_block())) : nullptr)
        held->subtype = static_cast<int8_t>(subtype);
    return subtype;
}
