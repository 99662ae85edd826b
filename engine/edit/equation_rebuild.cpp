// The left-hand side, keyword, texts and closing text of one equation joined again.
#include "engine/edit/equation_rebuild.h"

#include "engine/edit/continuation_indent.h"

namespace {

// CR LF and lone CR become LF: the model text reads line feeds only.
std::string with_line_feeds(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] != '\r') {
            out += text[i];
            continue;
        }
        out += '\n';
        if (i + 1 < text.size() && text[i + 1] == '\n') i++;
    }
    return out;
}

void append_indented(std::string *out, const std::string &part, int tabs)
{
    size_t cursor = out->size();
    *out += with_line_feeds(part);
    indent_continuation_lines(out, &cursor, tabs, 0);
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whether text, blanks aside, is one parenthesised group: "((0,0),(1,1))" is, "(0,0),(1,1)"
// and "[(0,0)-(1,1)],(0,0)" are not.
bool is_one_parenthesised_group(const std::string &text)
{
    size_t first = 0, last = text.size();
    while (first < last && is_blank(text[first])) first++;
    while (last > first && is_blank(text[last - 1])) last--;
    if (last - first < 2 || text[first] != '(' || text[last - 1] != ')') return false;
    int depth = 0;
    for (size_t i = first; i < last; i++) {
        if (text[i] == '(') depth++;
        else if (text[i] == ')' && --depth == 0) return i == last - 1;
    }
    return false;
}

}  // namespace

std::string lookup_in_parentheses(const std::string &lookup)
{
    // an empty box stays empty, so that the check says a lookup is missing
    const bool bare = !is_one_parenthesised_group(lookup) && lookup.find_first_not_of(" \t\r\n") != std::string::npos;
    return bare ? "(" + lookup + ")" : lookup;
}

std::string rebuild_equation_text(const tag_equation_fields &fields, size_t *second_start)
{
    if (second_start) *second_start = std::string::npos;
    std::string out = fields.name;
    if (fields.has_subscripts) out += "[" + fields.subscripts + "]";
    if (fields.has_except && !fields.except_list.empty()) out += " :EXCEPT: " + fields.except_list;

    int code = fields.subtype;
    if (code < 0 || code > eq_subtype_none) {
        if (!fields.first.empty()) out += " ";
        append_indented(&out, fields.first, 1);
        return out;
    }
    const tag_eq_subtype &form = eq_subtype_table[code];
    out += form.keyword;
    if (form.n_texts >= 1) {
        out += "\n\t";
        append_indented(&out, fields.first, 1);
    }
    if (form.n_texts >= 2) {
        if (code == eq_subtype_constraint) {
            out += " :IMPLIES: ";
        } else {
            out += ",\n\t\t";
        }
        if (second_start) *second_start = out.size();
        append_indented(&out, code == eq_subtype_with_lookup ? lookup_in_parentheses(fields.second) : fields.second, 2);
    }
    out += form.closing;
    return out;
}
