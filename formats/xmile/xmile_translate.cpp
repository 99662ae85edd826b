// Cleaning and translating XMILE equation texts. The rewrites work on text, not on a
// parse tree: names, numbers, operators and functions the language shares pass through
// unchanged; a table rewrites the built-ins it spells otherwise.
// Keywords and built-in names are matched as whole words outside double quotes and
// braces, so a quoted name or a comment is never rewritten and multi-word names keep
// their words.
#include "formats/xmile/xmile_translate.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "formats/xmile/xmile_records.h"

namespace {

// Deeper nesting of groups, IF THEN ELSE and rewritten calls is left as written: the
// translation recurses once per level.
constexpr int max_logic_depth = 200;

// Replaces every non-overlapping occurrence of from by to, left to right; the count.
int replace_all(std::string &text, const char *from, const char *to)
{
    size_t from_len = strlen(from), to_len = strlen(to);
    int n = 0;
    size_t pos = 0;
    std::string out;
    size_t last = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        if (n == 0) out.reserve(text.size());
        out.append(text, last, pos - last);
        out.append(to, to_len);
        pos += from_len;
        last = pos;
        n++;
    }
    if (n) {
        out.append(text, last, std::string::npos);
        text.swap(out);
    }
    return n;
}

// Repeats replace_all until nothing is left; one count per repetition that changed text.
int replace_repeated(std::string &text, const char *from, const char *to)
{
    int n = 0;
    while (replace_all(text, from, to) > 0) n++;
    return n;
}

bool name_char(unsigned char c) { return isalnum(c) || c == '_' || c == '$' || c == '\'' || c >= 0x80; }

bool equal_nocase(const std::string &text, size_t pos, const char *word)
{
    size_t n = strlen(word);
    if (pos + n > text.size()) return false;
    for (size_t i = 0; i < n; i++)
        if (tolower((unsigned char)text[pos + i]) != tolower((unsigned char)word[i])) return false;
    return true;
}

// Lower-case keywords that may stand next to a built-in name or another keyword without
// making one multi-word name with it.
bool keyword_word(const std::string &word)
{
    static const char *const words[] = {"if", "then", "else", "and", "or", "not"};
    for (const char *w : words)
        if (word.size() == strlen(w) && equal_nocase(word, 0, w)) return true;
    return false;
}

// True when the word at pos (length len) does not continue a name on its left: a name
// character directly before it, or a name word before it across blanks, joins it to a
// longer (possibly multi-word) name.
bool starts_word(const std::string &text, size_t pos)
{
    if (pos == 0) return true;
    unsigned char c = text[pos - 1];
    if (name_char(c) || c == '.') return false;
    if (c != ' ' && c != '\t') return true;
    size_t end = pos - 1;
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t')) end--;
    if (end == 0 || !name_char(text[end - 1])) return true;
    size_t start = end;
    while (start > 0 && name_char(text[start - 1])) start--;
    return keyword_word(text.substr(start, end - start));
}

// True when nothing after pos continues the word on its right.
bool ends_word(const std::string &text, size_t pos)
{
    if (pos >= text.size()) return true;
    unsigned char c = text[pos];
    if (name_char(c)) return false;
    if (c != ' ' && c != '\t') return true;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) pos++;
    if (pos >= text.size() || !name_char(text[pos])) return true;
    size_t end = pos;
    while (end < text.size() && name_char(text[end])) end++;
    return keyword_word(text.substr(pos, end - pos));
}

std::string trim(const std::string &text)
{
    size_t a = text.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = text.find_last_not_of(" \t\r\n");
    return text.substr(a, b - a + 1);
}

// Quote state shared by the scanners: a double quote, "{" or "}" toggles it.
bool toggles_quote(char c, bool with_braces) { return c == '"' || (with_braces && (c == '{' || c == '}')); }

// pi to the precision a double keeps: the equation language has no name for it.
constexpr const char *pi_text = "3.141592653589793";

struct logic_state {
    int depth = 0;
    bool too_deep = false;
};

int ConvertIfThenElse(std::string &text, logic_state *ls);

// Converts IF THEN ELSE and the logical operators of text and lower-cases it outside
// quotes and braces; every parenthesised group is translated on its own first. The
// result of ConvertIfThenElse on the whole text.
int TranslateLogic(std::string &text, logic_state *ls)
{
    if (++ls->depth > max_logic_depth) {
        ls->too_deep = true;
        ls->depth--;
        return 0;
    }
    bool quoted = false;
    int depth = 0;
    size_t group_start = 0;
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        if (toggles_quote(c, true)) {
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        if (c == '(') {
            if (++depth == 1) group_start = i + 1;
        } else if (c == ')' && depth > 0) {
            if (--depth == 0) {
                std::string inner = text.substr(group_start, i - group_start);
                std::string translated = inner;
                TranslateLogic(translated, ls);
                if (ls->too_deep) {
                    ls->depth--;
                    return 0;
                }
                if (!inner.empty() && !translated.empty() && translated != inner) {
                    text.replace(group_start, inner.size(), translated);
                    i = group_start + translated.size();
                }
            }
        }
    }
    int converted = ConvertIfThenElse(text, ls);
    // lower case outside quotes and braces: names are compared without case, file names
    // and quoted names keep theirs
    quoted = false;
    for (char &c : text) {
        if (toggles_quote(c, true))
            quoted = !quoted;
        else if (!quoted && (unsigned char)c < 0x80)
            c = (char)tolower((unsigned char)c);
    }
    ls->depth--;
    return converted;
}

// Rewrites the first IF ... THEN ... ELSE ... at depth 0 of text into the function form;
// 1 when it did.
int ConvertIfThenElse(std::string &text, logic_state *ls)
{
    bool quoted = false;
    int if_count = 0, depth = 0;
    size_t npos = std::string::npos, if_pos = npos, then_pos = npos, else_pos = npos, end_pos = npos;
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        if (toggles_quote(c, true)) {
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        // keywords stand between names, so only the character before them counts
        bool word = (i == 0 || !name_char(text[i - 1])) && name_char(c);
        if (word && equal_nocase(text, i, "IF THEN ELSE") && ends_word(text, i + 12)) {
            i += 11;
            continue;
        }
        if (word && depth == 0 && equal_nocase(text, i, "IF") && i + 2 < text.size() &&
            (text[i + 2] == ' ' || text[i + 2] == '(')) {
            if (++if_count == 1) if_pos = i;
            i += 1;
            continue;
        }
        if (word && depth == 0 && if_pos != npos && equal_nocase(text, i, "THEN") && i + 4 <= text.size() &&
            (i + 4 == text.size() || !name_char(text[i + 4]))) {
            if (if_count == 1) then_pos = i;
            i += 3;
            continue;
        }
        if (word && depth == 0 && if_pos != npos && then_pos != npos && equal_nocase(text, i, "ELSE") &&
            (i + 4 == text.size() || !name_char(text[i + 4]))) {
            if (if_count == 1)
                else_pos = i;
            else if (if_count > 1)
                if_count--;
            i += 3;
            continue;
        }
        if (c == '(')
            depth++;
        else if (c == ')')
            depth--;
        else if (c == ',' && depth == 0 && else_pos != npos && end_pos == npos)
            end_pos = i;
        // skip the rest of a name so that keywords are only found at word starts
        if (name_char(c))
            while (i + 1 < text.size() && name_char(text[i + 1])) i++;
    }
    if (if_pos == npos || then_pos == npos || else_pos == npos) return 0;
    std::string condition = text.substr(if_pos + 2, then_pos - (if_pos + 2));
    std::string then_part = text.substr(then_pos + 4, else_pos - (then_pos + 4));
    size_t else_end = end_pos == npos ? text.size() : end_pos;
    std::string else_part = text.substr(else_pos + 4, else_end - (else_pos + 4));
    TranslateLogic(condition, ls);
    TranslateLogic(then_part, ls);
    TranslateLogic(else_part, ls);
    std::string out = text.substr(0, if_pos);
    out += "IF THEN ELSE ( ";
    out += condition;
    out += " , ";
    out += then_part;
    out += " , ";
    out += else_part;
    out += " ) ";
    if (end_pos != npos) out.append(text, end_pos, npos);
    text.swap(out);
    return 1;
}

// True when text holds the words if, then and else outside quotes and braces.
bool has_if_then_else(const std::string &text)
{
    bool quoted = false, has_if = false, has_then = false, has_else = false;
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        if (toggles_quote(c, true)) {
            quoted = !quoted;
            continue;
        }
        if (quoted || !name_char(c)) continue;
        size_t end = i;
        while (end < text.size() && name_char(text[end])) end++;
        size_t n = end - i;
        if (n == 2 && equal_nocase(text, i, "if")) has_if = true;
        if (n == 4 && equal_nocase(text, i, "then")) has_then = true;
        if (n == 4 && equal_nocase(text, i, "else")) has_else = true;
        i = end - 1;
    }
    return has_if && has_then && has_else;
}

}  // namespace

int CleanXmileTextPass(std::string &text)
{
    int n = 0;
    n += replace_all(text, "\\n", " ");
    n += replace_all(text, "\\r", " ");
    n += replace_all(text, "\r", " ");
    n += replace_all(text, "\n", " ");
    n += replace_repeated(text, "__", "_");
    n += replace_repeated(text, "\\", "");
    n += replace_repeated(text, "//", "/");
    n += replace_repeated(text, "  ", " ");
    return n;
}

void CleanXmileText(std::string &text)
{
    while (CleanXmileTextPass(text) > 0) {}
}

namespace {

using argument_list = std::vector<std::string>;

// Everything a rewrite needs besides the call's arguments.
struct call_context {
    const std::string &owner_name;
    xmile_translation_notes *notes;  // null keeps whole-equation calls in place
    bool in_macro;
    // Rewrites that repeat an argument (MOD, INT) grow nested calls by a factor each level;
    // a result longer than this leaves that call, and every call after it, as written
    size_t longest_result;
    bool too_long = false;
};

// A setting of the run, or the time, as the converted equation names it: a macro reaches
// the model's with a trailing "$".
std::string setting(const call_context &cx, const char *name) { return cx.in_macro ? std::string(name) + "$" : name; }

// A rewrite gets the call's arguments (translated and trimmed) and the text between its
// parentheses (translated, not trimmed).
using rewrite_fn = std::string (*)(const argument_list &args, const std::string &inner, call_context &cx);

// One XMILE built-in that the equation language spells differently or lacks.
struct builtin_row {
    const char *name;
    int min_args, max_args;
    // the language allows the result only as a whole equation: elsewhere it moves into a
    // helper variable of its own
    bool whole_equation;
    rewrite_fn rewrite;
};

std::string paren(const std::string &x) { return "( " + x + " )"; }

std::string join_args(const argument_list &args)
{
    std::string out;
    for (size_t i = 0; i < args.size(); i++) out += (i ? " , " : "") + args[i];
    return out;
}

std::string call(const char *name, const argument_list &args) { return std::string(name) + " ( " + join_args(args) + " )"; }

// XMILE's INT is the floor; INTEGER truncates toward zero.
std::string floor_text(const std::string &x)
{
    std::string px = paren(x);
    return "( INTEGER " + px + " - IF THEN ELSE ( " + px + " < INTEGER " + px + " , 1 , 0 ) )";
}

// The optional argument i of a call, or fallback.
std::string optional_arg(const argument_list &args, size_t i, const std::string &fallback)
{
    return args.size() > i ? args[i] : fallback;
}

std::string rewrite_pulse(const argument_list &a, const std::string &, call_context &cx)
{
    // a pulse of height v for one time step at first, then every interval when it is
    // above 0; PULSE TRAIN alone would stay on throughout for an interval of 0
    std::string first = optional_arg(a, 1, setting(cx, "INITIAL TIME"));
    std::string step = setting(cx, "TIME STEP");
    std::string once = "PULSE ( " + first + " , " + step + " )";
    if (a.size() < 3) return paren(a[0]) + " * " + once;
    return paren(a[0]) + " * IF THEN ELSE ( " + paren(a[2]) + " > 0 , PULSE TRAIN ( " + first + " , " + step + " , " +
           a[2] + " , " + setting(cx, "FINAL TIME") + " ) , " + once + " )";
}

// Without a seed the draw comes from the model's noise seed, which a seed of 0 selects.
std::string rewrite_random(const argument_list &a, const std::string &inner, call_context &)
{
    return "RANDOM UNIFORM ( " + inner + (a.size() == 2 ? " , 0 )" : " )");
}

std::string rewrite_safediv(const argument_list &a, const std::string &inner, call_context &)
{
    return (a.size() == 2 ? "ZIDZ ( " : "XIDZ ( ") + inner + " )";
}

// The SELF rule of PREVIOUS: SELF stands for the variable that owns the equation.
std::string self_rule(const std::string &argument, const std::string &owner_name)
{
    if (argument.size() == 4 && equal_nocase(argument, 0, "SELF")) return owner_name;
    if (equal_nocase(argument, 0, "SELF[")) return owner_name + argument.substr(4);
    return argument;
}

std::string rewrite_previous(const argument_list &a, const std::string &, call_context &cx)
{
    // the value one time step ago, the initial value at the start
    return "DELAY FIXED ( " + self_rule(a[0], cx.owner_name) + " , " + setting(cx, "TIME STEP") + " , " +
           self_rule(a[1], cx.owner_name) + " )";
}

std::string rewrite_nan(const argument_list &a, const std::string &inner, call_context &)
{
    if (a.empty()) return ":NA:";
    char head[32];
    snprintf(head, sizeof head, "NAN_%zu ( ", a.size());
    return head + inner + " )";
}

std::string rewrite_pi(const argument_list &, const std::string &, call_context &) { return pi_text; }

std::string rewrite_init(const argument_list &a, const std::string &, call_context &) { return call("INITIAL", a); }

std::string rewrite_int(const argument_list &a, const std::string &, call_context &) { return floor_text(a[0]); }

std::string rewrite_mod(const argument_list &a, const std::string &, call_context &)
{
    // a - b * floor(a / b): the remainder takes the sign of the divisor
    return "( " + paren(a[0]) + " - " + paren(a[1]) + " * " + floor_text(paren(a[0]) + " / " + paren(a[1])) + " )";
}

std::string rewrite_log10(const argument_list &a, const std::string &, call_context &) { return call("LOG", {a[0], "10"}); }

// MIN and MAX of more than two values nest pairs.
std::string nest_pairs(const char *name, const argument_list &a)
{
    std::string out = a.back();
    for (size_t i = a.size() - 1; i-- > 0;) out = call(name, {a[i], out});
    return out;
}
std::string rewrite_min(const argument_list &a, const std::string &inner, call_context &)
{
    return a.size() == 2 ? "MIN(" + inner + ")" : nest_pairs("MIN", a);
}
std::string rewrite_max(const argument_list &a, const std::string &inner, call_context &)
{
    return a.size() == 2 ? "MAX(" + inner + ")" : nest_pairs("MAX", a);
}

// An unended ramp goes on to the end of the run.
std::string rewrite_ramp(const argument_list &a, const std::string &, call_context &cx)
{
    return call("RAMP", {a[0], a[1], optional_arg(a, 2, setting(cx, "FINAL TIME"))});
}

std::string rewrite_smth1(const argument_list &a, const std::string &, call_context &)
{
    return call(a.size() == 3 ? "SMOOTHI" : "SMOOTH", a);
}
std::string rewrite_smth3(const argument_list &a, const std::string &, call_context &)
{
    return call(a.size() == 3 ? "SMOOTH3I" : "SMOOTH3", a);
}
std::string rewrite_delay1(const argument_list &a, const std::string &, call_context &)
{
    return call(a.size() == 3 ? "DELAY1I" : "DELAY1", a);
}
std::string rewrite_delay3(const argument_list &a, const std::string &, call_context &)
{
    return call(a.size() == 3 ? "DELAY3I" : "DELAY3", a);
}
// XMILE orders input, time, order, initial; the language input, time, initial, order. The
// initial value defaults to the input's.
std::string rewrite_smthn(const argument_list &a, const std::string &, call_context &)
{
    return call("SMOOTH N", {a[0], a[1], optional_arg(a, 3, a[0]), a[2]});
}
std::string rewrite_delayn(const argument_list &a, const std::string &, call_context &)
{
    return call("DELAY N", {a[0], a[1], optional_arg(a, 3, a[0]), a[2]});
}
// XMILE's DELAY follows a delay time that changes; DELAY FIXED takes it once, which is the
// same only for a delay time that never changes (the check holds it to that). The initial
// value defaults to the input's.
std::string rewrite_delay(const argument_list &a, const std::string &, call_context &cx)
{
    if (cx.notes) cx.notes->fixed_delay_times.push_back(a[1]);
    return call("DELAY FIXED", {a[0], a[1], optional_arg(a, 2, a[0])});
}
std::string rewrite_trend(const argument_list &a, const std::string &, call_context &)
{
    return call("TREND", {a[0], a[1], optional_arg(a, 2, "0")});
}
std::string rewrite_forcst(const argument_list &a, const std::string &, call_context &)
{
    if (a.size() == 3) return call("FORECAST", a);
    // FORECAST starts from a trend of 0; another initial trend is spelled out
    return "( " + paren(a[0]) + " * ( 1 + " + call("TREND", {a[0], a[1], a[3]}) + " * " + paren(a[2]) + " ) )";
}
std::string rewrite_lookup(const argument_list &a, const std::string &, call_context &)
{
    return a[0] + " ( " + a[1] + " )";
}

constexpr int any = 1000;

// Searched in order by name; a name appears once.
const builtin_row builtin_rows[] = {
    {"PULSE", 1, 3, false, rewrite_pulse},
    {"RANDOM", 2, 3, false, rewrite_random},
    {"SAFEDIV", 2, 3, false, rewrite_safediv},
    {"PREVIOUS", 2, 2, true, rewrite_previous},
    {"NAN", 0, any, false, rewrite_nan},
    {"PI", 0, any, false, rewrite_pi},
    {"INIT", 1, 1, true, rewrite_init},
    {"INT", 1, 1, false, rewrite_int},
    {"MOD", 2, 2, false, rewrite_mod},
    {"LOG10", 1, 1, false, rewrite_log10},
    {"MIN", 2, any, false, rewrite_min},
    {"MAX", 2, any, false, rewrite_max},
    {"RAMP", 2, 3, false, rewrite_ramp},
    {"SMTH1", 2, 3, false, rewrite_smth1},
    {"SMTH3", 2, 3, false, rewrite_smth3},
    {"SMTHN", 3, 4, true, rewrite_smthn},
    {"DELAY1", 2, 3, false, rewrite_delay1},
    {"DELAY3", 2, 3, false, rewrite_delay3},
    {"DELAYN", 3, 4, true, rewrite_delayn},
    {"DELAY", 2, 3, true, rewrite_delay},
    {"TREND", 2, 3, false, rewrite_trend},
    {"FORCST", 3, 4, false, rewrite_forcst},
    {"LOOKUP", 2, 2, false, rewrite_lookup},
};

// XMILE names that the language names otherwise: pi, and the run's settings. TIME is
// the language's own name too, but for a macro, which reaches it as the model's.
struct bare_name {
    const char *name, *text;
    bool is_setting, only_in_macros;
} const bare_names[] = {{"PI", pi_text, false, false},
                        {"STARTTIME", "INITIAL TIME", true, false},
                        {"STOPTIME", "FINAL TIME", true, false},
                        {"DT", "TIME STEP", true, false},
                        {"TIME", "Time", true, true}};

const builtin_row *find_builtin_row(const std::string &text, size_t pos, size_t len)
{
    for (const builtin_row &r : builtin_rows)
        if (strlen(r.name) == len && equal_nocase(text, pos, r.name)) return &r;
    return nullptr;
}

// The arguments of a call's inner text: split at commas outside nested parentheses and
// quotes, each trimmed; nothing but blanks is no argument.
argument_list split_arguments(const std::string &inner)
{
    argument_list args;
    int depth = 0;
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i <= inner.size(); i++) {
        char c = i < inner.size() ? inner[i] : ',';
        if (c == '"') quoted = !quoted;
        if (quoted && i < inner.size()) continue;
        if (c == '(') depth++;
        if (c == ')') depth--;
        if (c == ',' && (depth == 0 || i == inner.size())) {
            args.push_back(trim(inner.substr(start, i - start)));
            start = i + 1;
        }
    }
    if (args.size() == 1 && args[0].empty()) args.clear();
    return args;
}

// The XMILE built-in calls of text rewritten, nested calls in their arguments too. whole
// is set when text is an entire equation, which may hold a whole-equation function as is.
std::string rewrite_calls(const std::string &text, bool whole, call_context &cx, int depth)
{
    if (depth > max_logic_depth) {
        if (cx.notes) cx.notes->too_deep = true;
        return text;
    }
    size_t first = text.find_first_not_of(' ');
    std::string out;
    out.reserve(text.size());
    bool quoted = false;
    for (size_t pos = 0; pos < text.size();) {
        char c = text[pos];
        if (toggles_quote(c, true)) quoted = !quoted;
        if (quoted || toggles_quote(c, true) || !name_char(c)) {
            out += c;
            pos++;
            continue;
        }
        size_t word_end = pos;
        while (word_end < text.size() && name_char(text[word_end])) word_end++;
        size_t len = word_end - pos;
        size_t open = word_end;
        while (open < text.size() && text[open] == ' ') open++;
        bool is_call = open < text.size() && text[open] == '(';
        bool own_word = starts_word(text, pos);
        const builtin_row *row = own_word && is_call ? find_builtin_row(text, pos, len) : nullptr;
        if (!row) {
            const bare_name *bare = nullptr;
            if (own_word && !is_call && ends_word(text, word_end))
                for (const bare_name &b : bare_names)
                    if (strlen(b.name) == len && equal_nocase(text, pos, b.name) && (cx.in_macro || !b.only_in_macros))
                        bare = &b;
            if (bare)
                out += bare->is_setting ? setting(cx, bare->text) : bare->text;
            else
                out.append(text, pos, len);
            pos = word_end;
            continue;
        }
        // the closing parenthesis; quoted commas and parentheses do not count
        int level = 0;
        bool in_quote = false;
        size_t close = std::string::npos;
        for (size_t i = open; i < text.size() && close == std::string::npos; i++) {
            char d = text[i];
            if (d == '"') in_quote = !in_quote;
            if (in_quote) continue;
            if (d == '(') level++;
            if (d == ')' && --level == 0) close = i;
        }
        if (close == std::string::npos) {  // unbalanced: the rest stays as written
            out.append(text, pos, std::string::npos);
            break;
        }
        std::string inner = rewrite_calls(text.substr(open + 1, close - open - 1), false, cx, depth + 1);
        argument_list args = split_arguments(inner);
        int n = (int)args.size();
        if (n < row->min_args || n > row->max_args) {
            if (cx.notes && cx.notes->refused.empty()) cx.notes->refused = row->name;
            out.append(text, pos, open + 1 - pos);
            out += inner + ")";
        } else if (cx.too_long) {
            out.append(text, pos, close + 1 - pos);
        } else {
            std::string result = row->rewrite(args, inner, cx);
            if (result.size() > cx.longest_result) {
                cx.too_long = true;
                if (cx.notes) cx.notes->too_deep = true;
                out.append(text, pos, close + 1 - pos);
                pos = close + 1;
                continue;
            }
            bool entire = whole && pos == first && text.find_first_not_of(' ', close + 1) == std::string::npos;
            if (row->whole_equation && cx.notes) {
                if (!entire) {
                    std::string name = xmile_helper_name(cx.owner_name, row->name, cx.notes->lifted.size() + 1);
                    cx.notes->lifted.push_back({name, result});
                    result = name;
                } else {
                    cx.notes->whole_call = row->name;
                }
            }
            out += result;
        }
        pos = close + 1;
    }
    return out;
}

// XMILE's logical operators are words; the language writes them between colons.
void convert_logical_words(std::string &text)
{
    std::string out;
    out.reserve(text.size() + 16);
    bool quoted = false;
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        if (toggles_quote(c, true)) quoted = !quoted;
        if (quoted || toggles_quote(c, true) || !name_char(c)) {
            out += c;
            i++;
            continue;
        }
        size_t end = i;
        while (end < text.size() && name_char(text[end])) end++;
        size_t n = end - i;
        const char *op = nullptr;
        if (n == 3 && equal_nocase(text, i, "and"))
            op = ":AND:";
        else if (n == 2 && equal_nocase(text, i, "or"))
            op = ":OR:";
        else if (n == 3 && equal_nocase(text, i, "not"))
            op = ":NOT:";
        // after a dot the word is an element of a dimension, not an operator
        if (op && (i == 0 || text[i - 1] != '.'))
            out += op;
        else
            out.append(text, i, n);
        i = end;
    }
    text.swap(out);
}

// The infix MOD of XMILE, "a MOD b", as the function form MOD(a, b) that the built-in
// rewrites convert. MOD binds as * and / do, from the left: its left operand runs back over
// products and quotients to the nearest sum, comparison, keyword, comma or open group; its
// right operand is one factor (a signed name, number, call or group, with any powers).
namespace infix_mod {

enum kind { operand, keyword, mod_word, open, close, comma, add, mul, power, other };

struct token {
    kind k;
    size_t start, end;
};

bool ends_operand(kind k) { return k == operand || k == close; }

std::vector<token> tokens_of(const std::string &text)
{
    std::vector<token> out;
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        size_t start = i;
        if (c == ' ' || c == '\t') {
            i++;
            continue;
        }
        if (c == '{' || c == '"') {
            // a comment is passed over; a quoted name is an operand
            size_t close = text.find(c == '{' ? '}' : '"', i + 1);
            i = close == std::string::npos ? text.size() : close + 1;
            if (c == '"') out.push_back({operand, start, i});
            continue;
        }
        if (name_char(c) || c == '.') {
            bool number = isdigit((unsigned char)c) || c == '.';
            while (i < text.size() && (name_char(text[i]) || text[i] == '.')) {
                i++;
                // the sign of an exponent belongs to its number
                if (number && (text[i - 1] == 'e' || text[i - 1] == 'E') && i < text.size() &&
                    (text[i] == '+' || text[i] == '-'))
                    i++;
            }
            std::string word = text.substr(start, i - start);
            kind k = operand;
            if (word.size() == 3 && equal_nocase(word, 0, "mod"))
                k = !out.empty() && ends_operand(out.back().k) ? mod_word : operand;
            else if (keyword_word(word))
                k = keyword;
            out.push_back({k, start, i});
            continue;
        }
        i++;
        kind k = c == '(' || c == '[' ? open : c == ')' || c == ']' ? close : c == ',' ? comma
                 : c == '+' || c == '-' ? add : c == '*' || c == '/' ? mul : c == '^' ? power : other;
        out.push_back({k, start, i});
    }
    return out;
}

// The token after the group opened at open, or tokens.size() when it never closes.
size_t after_group(const std::vector<token> &t, size_t open)
{
    int depth = 0;
    for (size_t i = open; i < t.size(); i++) {
        if (t[i].k == infix_mod::open) depth++;
        if (t[i].k == close && --depth == 0) return i + 1;
    }
    return t.size();
}

// The first token of the left operand of the MOD at m, or m when it has none.
size_t left_start(const std::vector<token> &t, size_t m)
{
    size_t first = m;
    int depth = 0;
    for (size_t i = m; i-- > 0;) {
        kind k = t[i].k;
        if (k == close) depth++;
        if (k == open && depth-- == 0) break;
        if (depth == 0 && k != operand && k != close && k != open && k != mul && k != power) {
            // a sign after an operand is a sum, which ends the operand; any other sign
            // belongs to it
            bool unary = k == add && (i == 0 || !ends_operand(t[i - 1].k));
            if (!unary) break;
        }
        first = i;
    }
    return first;
}

// The token after the right operand of the MOD at m, or m + 1 when it has none.
size_t right_end(const std::vector<token> &t, size_t m)
{
    size_t i = m + 1;
    for (;;) {
        while (i < t.size() && t[i].k == add) i++;
        if (i >= t.size()) return m + 1;
        if (t[i].k == open) {
            i = after_group(t, i);
        } else if (t[i].k == operand) {
            while (i < t.size() && t[i].k == operand) i++;  // the words of one name
            // a call's arguments and a subscript
            while (i < t.size() && t[i].k == open) i = after_group(t, i);
        } else {
            return m + 1;
        }
        if (i >= t.size() || t[i].k != power) return i;
        i++;
    }
}

}  // namespace infix_mod

// Each MOD takes one pass over the text: past this many, the rest stays as written and the
// check refuses it, rather than a huge equation taking minutes.
constexpr int max_infix_mods = 1000;

void convert_infix_mod(std::string &text)
{
    using namespace infix_mod;
    for (int converted = 0; converted < max_infix_mods; converted++) {
        std::vector<token> t = tokens_of(text);
        size_t m = 0;
        while (m < t.size() && t[m].k != mod_word) m++;
        if (m == t.size()) return;
        size_t first = left_start(t, m), after = right_end(t, m);
        // an operand missing: left as written, for the check to name MOD
        if (first == m || after == m + 1) return;
        size_t from = t[first].start, to = t[after - 1].end;
        std::string left = text.substr(from, t[m].start - from);
        std::string right = text.substr(t[m].end, to - t[m].end);
        text = text.substr(0, from) + "MOD(" + trim(left) + ", " + trim(right) + ")" + text.substr(to);
    }
}

// IF THEN ELSE and the lower case of an equation that holds if, then and else.
void translate_if_then_else(std::string &text, bool *too_deep)
{
    std::string translated = text;
    logic_state ls;
    TranslateLogic(translated, &ls);
    if (ls.too_deep) {
        if (too_deep) *too_deep = true;
    } else {
        text.swap(translated);
    }
}

}  // namespace

std::string xmile_helper_name(const std::string &owner_name, const char *function, size_t number)
{
    std::string base = owner_name.size() >= 2 ? owner_name.substr(1, owner_name.size() - 2) + " " : "";
    return "\"" + base + function + " " + std::to_string(number) + "\"";
}

std::string xmile_translate_text(std::string text, const std::string &owner_name, xmile_translation_notes *notes,
                                 bool in_macro)
{
    CleanXmileText(text);
    size_t end = text.find_last_not_of(" \t\r\n");
    text.erase(end == std::string::npos ? 0 : end + 1);
    // decided on the source: the rewrites below write IF THEN ELSE calls of their own
    bool logic = has_if_then_else(text);
    convert_logical_words(text);
    convert_infix_mod(text);
    size_t lifted_before = notes ? notes->lifted.size() : 0;
    call_context cx{owner_name, notes, in_macro, 16 * text.size() + 65536};
    text = rewrite_calls(text, true, cx, 0);
    bool *too_deep = notes ? &notes->too_deep : nullptr;
    if (logic) translate_if_then_else(text, too_deep);
    if (notes)
        for (size_t i = lifted_before; i < notes->lifted.size(); i++)
            if (has_if_then_else(notes->lifted[i].text)) translate_if_then_else(notes->lifted[i].text, too_deep);
    return text;
}
