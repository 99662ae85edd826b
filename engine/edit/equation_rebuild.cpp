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

}  // namespace

std::string rebuild_equation_text(const tag_equation_fields &fields)
{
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
        append_indented(&out, fields.second, 2);
    }
    out += form.closing;
    return out;
}
