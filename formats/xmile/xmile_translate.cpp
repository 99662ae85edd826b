// Cleaning and translating XMILE equation texts. The rewrites work on text, not on a
// parse tree: names, numbers and operators the language shares pass through unchanged.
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

// Deeper nesting of groups and IF THEN ELSE is left as written: the translation recurses
// once per level.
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

// The SELF rule of PREVIOUS: SELF stands for the variable that owns the equation.
std::string self_rule(const std::string &argument, const std::string &owner_name)
{
    if (argument.size() == 4 && equal_nocase(argument, 0, "SELF")) return owner_name;
    if (equal_nocase(argument, 0, "SELF[")) return owner_name + argument.substr(4);
    return argument;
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
    // the logical operators, as whole words between blanks outside quotes and braces
    std::string out;
    out.reserve(text.size() + 16);
    quoted = false;
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        if (toggles_quote(c, true)) quoted = !quoted;
        if (!quoted && c == ' ') {
            if (text.compare(i, 4, " or ") == 0) {
                out += " :or: ";
                i += 3;
                continue;
            }
            if (text.compare(i, 5, " and ") == 0) {
                out += " :and: ";
                i += 4;
                continue;
            }
        }
        out += c;
    }
    text.swap(out);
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

void ConvertBuiltin(std::string &text, const char *name, const std::string &owner_name)
{
    size_t name_len = strlen(name);
    bool is_pi = strcmp(name, "PI") == 0;
    bool quoted = false;
    for (size_t pos = 0; pos < text.size();) {
        char c = text[pos];
        if (toggles_quote(c, true)) {
            quoted = !quoted;
            pos++;
            continue;
        }
        if (quoted || !name_char(c)) {
            pos++;
            continue;
        }
        size_t word_end = pos;
        while (word_end < text.size() && name_char(text[word_end])) word_end++;
        bool match = word_end - pos == name_len && equal_nocase(text, pos, name) && starts_word(text, pos);
        bool call = match && word_end < text.size() && text[word_end] == '(';
        if (match && !call && is_pi && ends_word(text, word_end)) {
            text.replace(pos, name_len, pi_text);
            pos += strlen(pi_text);
            continue;
        }
        if (!call) {
            pos = word_end;
            continue;
        }
        // the argument list, with commas and parentheses inside quotes not counting
        std::vector<std::string> arguments;
        int depth = 0;
        bool in_quote = false;
        size_t arg_start = 0, open = word_end, close = std::string::npos;
        for (size_t i = word_end; i < text.size(); i++) {
            char d = text[i];
            if (d == '"') in_quote = !in_quote;
            if (in_quote) continue;
            if (d == '(') {
                if (++depth == 1) arg_start = i + 1;
            } else if (d == ',' && depth == 1) {
                arguments.push_back(trim(text.substr(arg_start, i - arg_start)));
                arg_start = i + 1;
            } else if (d == ')') {
                if (--depth == 0) {
                    arguments.push_back(trim(text.substr(arg_start, i - arg_start)));
                    close = i;
                    break;
                }
            }
        }
        if (close == std::string::npos) return;  // unbalanced: the rest stays as written
        if (arguments.size() == 1 && arguments[0].empty()) arguments.clear();
        size_t n = arguments.size();
        std::string inner = text.substr(open + 1, close - open - 1);
        std::string result;
        bool keep = false, stop = false;
        if (strcmp(name, "PULSE") == 0) {
            if (n == 3)
                result = "PULSE TRAIN ( " + inner + " , FINAL TIME )";
            else if (n == 2)
                keep = true;
            else
                stop = true;
        } else if (strcmp(name, "RANDOM") == 0) {
            if (n == 2)
                result = "RANDOM UNIFORM ( " + inner + " , NOISE STREAM )";
            else
                stop = true;
        } else if (strcmp(name, "SAFEDIV") == 0) {
            if (n == 2)
                result = "ZIDZ ( " + inner + " )";
            else if (n == 3)
                result = "XIDZ ( " + inner + " )";
            else
                stop = true;
        } else if (strcmp(name, "PREVIOUS") == 0) {
            if (n == 2)
                result = "PREVIOUS ( " + self_rule(arguments[0], owner_name) + "," +
                         self_rule(arguments[1], owner_name) + " )";
            else
                stop = true;
        } else if (strcmp(name, "NAN") == 0) {
            if (n == 0) {
                result = ":NA:";
            } else {
                char head[32];
                snprintf(head, sizeof head, "NAN_%zu ( ", n);
                result = head + inner + " )";
            }
        } else {  // PI, called with anything
            result = pi_text;
        }
        if (stop) return;
        if (keep) {
            pos = close + 1;
            continue;
        }
        text.replace(pos, close + 1 - pos, result);
        pos += result.size();
    }
}

std::string xmile_translate_text(std::string text, const std::string &owner_name, bool *too_deep)
{
    CleanXmileText(text);
    size_t end = text.find_last_not_of(" \t\r\n");
    text.erase(end == std::string::npos ? 0 : end + 1);
    bool logic = has_if_then_else(text);
    static const char *const builtins[] = {"PULSE", "RANDOM", "SAFEDIV", "PREVIOUS", "NAN", "PI"};
    for (const char *name : builtins) ConvertBuiltin(text, name, owner_name);
    if (logic) {
        std::string translated = text;
        logic_state ls;
        TranslateLogic(translated, &ls);
        if (ls.too_deep) {
            if (too_deep) *too_deep = true;
        } else {
            text.swap(translated);
        }
    }
    return text;
}
