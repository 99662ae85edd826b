// Turning equation-language expressions into XMILE expressions. The text is read as
// tokens of the equation language; each call is rebuilt from its translated arguments, so
// nested calls and reordered arguments come out right. Only functions whose XMILE
// counterpart computes the same values are translated: anything else makes the whole
// expression untranslatable, for the writer to keep it and to say so.
#include "formats/xmile/xmile_export_equations.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/edit/equation_tokens.h"
#include "engine/model/node_codes.h"

namespace {

// How one function of the equation language is written in XMILE. The pattern names the
// arguments by number: "%1" is the first, "%2" the second; "%=2" is the second as its value
// at the start of the run (a number as it stands, anything else in INIT). An argument
// count other than the listed one has no translation.
struct function_form {
    const char *name;  // as the equation language spells it, blanks between words
    int arguments;
    const char *xmile;
};

const function_form function_forms[] = {
    {"ABS", 1, "ABS(%1)"},
    {"ARCCOS", 1, "ARCCOS(%1)"},
    {"ARCSIN", 1, "ARCSIN(%1)"},
    {"ARCTAN", 1, "ARCTAN(%1)"},
    {"COS", 1, "COS(%1)"},
    // the delay time is taken once, at the start, where XMILE's DELAY follows it
    {"DELAY FIXED", 3, "DELAY(%1, %=2, %3)"},
    {"DELAY N", 4, "DELAYN(%1, %2, %4, %3)"},
    {"DELAY1", 2, "DELAY1(%1, %2)"},
    {"DELAY1I", 3, "DELAY1(%1, %2, %3)"},
    {"DELAY3", 2, "DELAY3(%1, %2)"},
    {"DELAY3I", 3, "DELAY3(%1, %2, %3)"},
    {"EXP", 1, "EXP(%1)"},
    {"FORECAST", 3, "FORCST(%1, %2, %3)"},
    {"GAME", 1, "(%1)"},  // outside a game the value passes unchanged
    {"IF THEN ELSE", 3, "(IF %1 THEN %2 ELSE %3)"},
    {"INITIAL", 1, "INIT(%1)"},
    // toward zero, where XMILE's INT rounds down
    {"INTEGER", 1, "(IF %1 < 0 THEN -INT(-(%1)) ELSE INT(%1))"},
    {"LN", 1, "LN(%1)"},
    {"LOG", 2, "(LN(%1) / LN(%2))"},
    {"MAX", 2, "MAX(%1, %2)"},
    {"MIN", 2, "MIN(%1, %2)"},
    {"MODULO", 2, "(IF %2 < 1e-06 THEN %1 ELSE %1 - %2 * (IF (%1) / (%2) < 0 THEN -INT(-(%1) / (%2)) ELSE INT((%1) / (%2))))"},
    {"POWER", 2, "((%1) ^ (%2))"},
    // The time functions look half a time step ahead, as the engine's do, so that a
    // start on a saved time counts there; a width of 0 is one time step.
    {"PULSE", 2, "(IF TIME + DT / 2 > %1 AND %1 + (IF %2 = 0 THEN DT ELSE %2) > TIME + DT / 2 THEN 1 ELSE 0)"},
    {"PULSE TRAIN", 4,
     "(IF TIME - DT / 2 > %4 OR %1 > TIME + DT / 2 THEN 0 ELSE IF DT >= %3 THEN 1 ELSE IF %1 + INT((TIME + DT / 2 - "
     "(%1)) / (%3)) * (%3) + (IF %2 = 0 THEN DT ELSE %2) >= TIME + DT / 2 THEN 1 ELSE 0)"},
    {"QUANTUM", 2,
     "(IF %2 < 1e-06 OR NOT (%1) / (%2) > -2e+09 OR NOT (%1) / (%2) < 2e+09 THEN %1 ELSE %2 * (IF (%1) / (%2) < 0 "
     "THEN -INT(-(%1) / (%2)) ELSE INT((%1) / (%2))))"},
    // XMILE's ramp has no end: the ramp from the end on is taken off again
    {"RAMP", 3, "(IF %2 > %3 THEN 0 ELSE RAMP(%1, %2) - RAMP(%1, %3))"},
    {"SIN", 1, "SIN(%1)"},
    {"SMOOTH", 2, "SMTH1(%1, %2)"},
    {"SMOOTH N", 4, "SMTHN(%1, %2, %4, %3)"},
    {"SMOOTH3", 2, "SMTH3(%1, %2)"},
    {"SMOOTH3I", 3, "SMTH3(%1, %2, %3)"},
    {"SMOOTHI", 3, "SMTH1(%1, %2, %3)"},
    {"SQRT", 1, "SQRT(%1)"},
    {"STEP", 2, "STEP(%1, %2)"},
    {"TAN", 1, "TAN(%1)"},
    {"TREND", 3, "TREND(%1, %2, %3)"},
    {"XIDZ", 3, "SAFEDIV(%1, %2, %3)"},
    {"ZIDZ", 2, "SAFEDIV(%1, %2)"},
};

// A function name as the table spells it: upper case, underscores as blanks.
std::string table_name(const std::string &chars)
{
    std::string out;
    for (char c : chars) out += c == '_' ? ' ' : (char)toupper((unsigned char)c);
    return out;
}

const function_form *find_form(const std::string &chars, int arguments)
{
    std::string name = table_name(chars);
    for (const function_form &f : function_forms)
        if (name == f.name && arguments == f.arguments) return &f;
    return nullptr;
}

// Words that XMILE reads as operators or keywords, and the built-in constant it reads
// by name: a variable by one of these names is quoted.
bool xmile_reserved(const std::string &name)
{
    static const char *const words[] = {"AND", "OR", "NOT", "IF", "THEN", "ELSE", "MOD", "PI"};
    std::string key = table_name(name);
    for (const char *w : words)
        if (key == w) return true;
    return false;
}

// A name as an XMILE equation writes it: blanks between its words as underscores (the
// equation writer leaves them in macro bodies); a quoted name as it stands, and a
// reserved word in quotes.
std::string xmile_name(const std::string &chars)
{
    if (!chars.empty() && chars[0] == '"') return chars;
    if (xmile_reserved(chars)) return "\"" + chars + "\"";
    std::string out = chars;
    for (char &c : out)
        if (c == ' ') c = '_';
    return out;
}

// Whether an argument is one number (with its sign), which is the same at every time.
bool is_number(const std::string &text)
{
    size_t at = text.find_first_not_of(' ');
    if (at != std::string::npos && (text[at] == '-' || text[at] == '+')) at = text.find_first_not_of(' ', at + 1);
    if (at == std::string::npos || !(isdigit((unsigned char)text[at]) || text[at] == '.')) return false;
    char *end = nullptr;
    strtod(text.c_str() + at, &end);
    while (*end == ' ') end++;
    return end != text.c_str() + at && *end == '\0';
}

// The run's settings that XMILE names itself. It has no name for the save step: an
// expression that uses it has no XMILE form.
struct setting_form {
    const char *name;   // as table_name spells it
    const char *xmile;  // null: none
};

const setting_form setting_forms[] = {
    {"TIME STEP", "DT"}, {"INITIAL TIME", "STARTTIME"}, {"FINAL TIME", "STOPTIME"}, {"SAVEPER", nullptr}};

// A name token as XMILE writes it: a setting by XMILE's name for it, any other name by
// xmile_name. A macro reaches the model's settings and time with a trailing "$"; XMILE's
// macros see them directly, so the "$" goes there. False for a name XMILE has none for.
bool xmile_name_of(const std::string &chars, std::string *out)
{
    if (chars.empty() || chars[0] == '"') {
        *out = chars;
        return true;
    }
    std::string bare = chars;
    bool reach = bare.back() == '$';
    if (reach) bare.pop_back();
    std::string key;
    for (char c : table_name(bare))
        if (c != ' ' || (!key.empty() && key.back() != ' ')) key += c;
    while (!key.empty() && key.back() == ' ') key.pop_back();
    for (const setting_form &f : setting_forms) {
        if (key != f.name) continue;
        if (!f.xmile) return false;
        *out = f.xmile;
        return true;
    }
    *out = xmile_name(reach && key == "TIME" ? bare : chars);
    return true;
}

// Whether a token followed by "(" is the name of a call: a name, a function or a keyword
// that takes arguments; not an operator or a group.
bool callable(int code)
{
    switch (code) {
    case NOT: case AND: case OR: case LEFT_PAREN: case RIGHT_PAREN: case COMMA: case LEFT_BRACKET:
    case RIGHT_BRACKET: case NUMBER: case COMMENT:
        return false;
    default:
        return !(code >= first_binary_operator && code <= GE);
    }
}

struct translator {
    std::vector<tag_equation_token> tokens;

    // The token after the group opened at open (a parenthesis or bracket), or tokens.size()
    // when the group never closes.
    size_t group_end(size_t open) const
    {
        int depth = 0;
        for (size_t i = open; i < tokens.size(); i++) {
            int c = tokens[i].code;
            if (c == LEFT_PAREN || c == LEFT_BRACKET) depth++;
            if (c == RIGHT_PAREN || c == RIGHT_BRACKET) {
                if (--depth == 0) return i + 1;
            }
        }
        return tokens.size();
    }

    // Tokens [from, to) as XMILE; false when something in them has no XMILE form.
    bool range(size_t from, size_t to, std::string *out)
    {
        for (size_t i = from; i < to; i++) {
            const tag_equation_token &t = tokens[i];
            int c = t.code;
            bool call = i + 1 < to && tokens[i + 1].code == LEFT_PAREN && callable(c);
            if (c == COMMENT) continue;
            if (c == NAME && !call) {
                std::string name;
                if (!xmile_name_of(t.chars, &name)) return false;
                *out += name;
                continue;
            }
            if (c == NUMBER) {
                // the missing value
                *out += t.chars[0] == ':' ? std::string("NAN()") : t.chars;
                continue;
            }
            if (call) {
                size_t end = group_end(i + 1);
                if (end > to) return false;
                if (!function_call(i, end, out)) return false;
                i = end - 1;
                continue;
            }
            if (c == LEFT_PAREN) {
                size_t end = group_end(i);
                if (end > to) return false;
                std::string inner;
                if (!range(i + 1, end - 1, &inner)) return false;
                *out += "(" + inner + ")";
                i = end - 1;
                continue;
            }
            if (c == LEFT_BRACKET) {
                // a subscript list: range and element names as they stand
                size_t end = group_end(i);
                if (end > to) return false;
                for (size_t k = i; k < end; k++) *out += tokens[k].chars;
                i = end - 1;
                continue;
            }
            switch (c) {
            case AND: *out += " AND "; break;
            case OR: *out += " OR "; break;
            case NOT: *out += "NOT "; break;
            case PLUS: case MINUS: case TIMES: case DIVIDE: case EXPON:
            case EQUALS: case NE: case LT: case LE: case GT: case GE:
                *out += " " + t.chars + " ";
                break;
            default:
                return false;
            }
        }
        return true;
    }

    // The call whose name is at name and whose argument list ends before end.
    bool function_call(size_t name, size_t end, std::string *out)
    {
        std::vector<std::string> arguments;
        size_t start = name + 2;
        int depth = 0;
        for (size_t i = start; i < end - 1; i++) {
            int c = tokens[i].code;
            if (c == LEFT_PAREN || c == LEFT_BRACKET) depth++;
            if (c == RIGHT_PAREN || c == RIGHT_BRACKET) depth--;
            if (c == COMMA && depth == 0) {
                arguments.emplace_back();
                if (!range(start, i, &arguments.back())) return false;
                start = i + 1;
            }
        }
        if (start < end - 1 || !arguments.empty()) {
            arguments.emplace_back();
            if (!range(start, end - 1, &arguments.back())) return false;
        }
        const tag_equation_token &t = tokens[name];
        if (t.code == NAME) {
            // a lookup or a macro: called the same way
            *out += xmile_name(t.chars) + "(";
            for (size_t k = 0; k < arguments.size(); k++) *out += (k ? ", " : "") + arguments[k];
            *out += ")";
            return true;
        }
        const function_form *form = find_form(t.chars, (int)arguments.size());
        if (!form) return false;
        for (const char *p = form->xmile; *p; p++) {
            bool initial = p[0] == '%' && p[1] == '=';
            const char *digit = p + (initial ? 2 : 1);
            if (*p == '%' && *digit >= '1' && *digit <= '9') {
                const std::string &argument = arguments[(size_t)(*digit - '1')];
                *out += initial && !is_number(argument) ? "INIT(" + argument + ")" : argument;
                p = digit;
            } else {
                *out += *p;
            }
        }
        return true;
    }
};

// Blanks as one, none at either end: the operators bring their own.
std::string tidy(const std::string &text)
{
    std::string out;
    for (char c : text) {
        if (c == ' ' && (out.empty() || out.back() == ' ' || out.back() == '(')) continue;
        if (c == ')' && !out.empty() && out.back() == ' ') out.pop_back();
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

bool xmile_expression(const std::string &text, std::string *out)
{
    translator t;
    {
        equation_token_reader reader(text.c_str());
        if (!reader.ok()) {
            *out = text;
            return false;
        }
        for (tag_equation_token token = reader.next(); token.code; token = reader.next()) t.tokens.push_back(token);
    }
    std::string translated;
    if (!t.range(0, t.tokens.size(), &translated)) {
        *out = text;
        return false;
    }
    *out = tidy(translated);
    return true;
}

bool xml_safe_text(const std::string &text, std::string *out)
{
    static const char replacement[] = "\xEF\xBF\xBD";
    bool replaced = false;
    out->clear();
    out->reserve(text.size());
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text.data());
    size_t n = text.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = p[i];
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                *out += replacement;
                replaced = true;
            } else {
                *out += (char)c;
            }
            i++;
            continue;
        }
        // the length of the sequence and the smallest code point it may stand for, so
        // that overlong forms are refused
        size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        uint32_t code = length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
        bool valid = length != 0 && i + length <= n;
        for (size_t k = 1; valid && k < length; k++) {
            if ((p[i + k] & 0xC0) != 0x80) valid = false;
            else code = code << 6 | (p[i + k] & 0x3F);
        }
        if (valid) {
            uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
            valid = code >= least && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        }
        if (valid && (code == 0xFFFE || code == 0xFFFF)) {
            // well formed, but no character XML allows: one replacement for the whole
            *out += replacement;
            replaced = true;
            i += length;
        } else if (valid) {
            out->append(text, i, length);
            i += length;
        } else {
            // one replacement for the lead byte; the bytes after it are looked at afresh
            *out += replacement;
            replaced = true;
            i++;
        }
    }
    return replaced;
}
