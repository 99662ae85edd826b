// The text of a sketch variable's tooltip.
#include "engine/sketch/sketch_tooltip.h"

#include <cctype>
#include <cstring>

#include "engine/model/units_records.h"

// The blank is only remembered while scanning and written before the next visible character, so a
// run at the end writes nothing; a leading run is dropped because out is still empty. "  a \n b "
// gives "a b".
std::string collapse_white_space(const char *text)
{
    std::string out;
    if (!text) return out;
    bool blank = false;
    for (const char *c = text; *c; c++) {
        if (isspace(static_cast<unsigned char>(*c))) {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += *c;
    }
    return out;
}

std::string symbol_units_text(model_hnd model, uint32_t symbol)
{
    tag_sym_entry *entry = sym_entry(model, symbol);
    if (!entry || !entry->units) return {};
    // The null test comes first because a std::string must not be built from a null pointer.
    const char *units = units_text(model, entry->units);
    return units ? std::string(units) : std::string();
}

std::string symbol_comment_text(model_hnd model, uint32_t symbol)
{
    tag_sym_entry *entry = sym_entry(model, symbol);
    tag_model_block *head = model_head(model);
    if (!entry || !head || !entry->comment) return {};
    return collapse_white_space(pool_text(head->comment_pool, entry->comment));
}

std::string assemble_tooltip_text(const std::string &suffix, const std::string &value, const std::string &comment,
                                  const std::string &units)
{
    // A value of "5" with the other three parts empty gives an empty tooltip. Suffix "[North]",
    // value "5", comment "Stock" and units "t" give "[North] = 5 Stock (t)".
    if (units.empty() && comment.empty() && suffix.empty()) return {};
    std::string text;
    if (!suffix.empty()) text += suffix + " ";
    if (!value.empty()) text += "= " + value + " ";
    if (!comment.empty() && !units.empty()) text += comment + " (" + units + ")";
    else text += comment.empty() ? units : comment;
    return text;
}

std::string element_suffix(const char *display_name, const char *name)
{
    if (!display_name || !name) return {};
    const size_t n = strlen(name);
    // Only the lengths are compared, so display_name has to begin with name: "Stock[North]" and
    // "Stock" give "[North]".
    if (strlen(display_name) <= n) return {};
    return std::string(display_name + n);
}
