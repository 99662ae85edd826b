// Variable lists of the graph and table outputs of analysis tools, built from the model's
// causes and uses levels and the tools' own variable listings.
#include "engine/analysis/tool_variable_list.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

#include "engine/files/settings_record.h"
#include "engine/model/display_names.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/var_lookup.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/var_list.h"
#include "engine/session/display_runs.h"

namespace {

// The name part of a reference: the text before its first "[", blanks trimmed.
std::string name_part(const std::string &reference)
{
    std::string name = reference.substr(0, reference.find('['));
    size_t a = name.find_first_not_of(" \t"), b = name.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : name.substr(a, b - a + 1);
}

// The reference without its quotes around the name.
std::string display_text(const std::string &reference)
{
    std::string out;
    for (char c : reference)
        if (c != '"') out += c;
    return out;
}

uint32_t symbol_of(model_hnd model, const std::string &name)
{
    if (name.empty()) return 0;
    return find_symbol(model, scratch_strdup(name.c_str()), 0);
}

std::vector<std::string> element_references(model_hnd model, const std::string &reference)
{
    char **names = nullptr;
    int32_t n = expand_variable_reference(model, nullptr, reference.c_str(), &names, 2);
    std::vector<std::string> out;
    for (int32_t i = 0; i < n && names; i++) out.emplace_back(names[i]);
    return out;
}

// Every element reference of the variable sym.
std::vector<std::string> variable_elements(model_hnd model, uint32_t sym)
{
    char **names = nullptr;
    int32_t n = expand_subscript_elements(model, sym, &names, 1);
    std::vector<std::string> out;
    for (int32_t i = 0; i < n && names; i++) out.emplace_back(names[i]);
    if (out.empty()) out.emplace_back(symbol_display_name(model, sym, 0));
    return out;
}

// Whether a listed variable of type stays: no subscript element or range, and a kind
// that the tool listings show.
bool listed(model_hnd model, uint32_t sym, const uint8_t *kinds)
{
    tag_sym_entry *e = sym_entry(model, sym);
    if (!e) return true;  // a name that is no symbol (any more) stays
    return e->type != FCONST && e->type != FVAR && var_type_listed(e->type, kinds);
}

// One level of causes (uses) of the variable of an element reference, as references.
// The levels' rate and initial sides are followed as the flags say.
std::vector<std::string> one_level(model_hnd model, const std::string &element, bool uses, bool initial,
                                   bool dynamic, const uint8_t *kinds)
{
    std::vector<std::string> out;
    uint32_t sym = symbol_of(model, name_part(element));
    if (!sym_entry(model, sym)) return out;
    clear_symbol_flags(model, sym_flag_in_tree | sym_flag_tool_mark);
    tag_var_node node{};
    node.sym_off = sym;
    if (uses) {
        build_uses_level(model, &node, 1, macro_internals_shown());
    } else {
        build_causes_level(model, &node, 1, tag_causes_walk{dynamic, initial, macro_internals_shown()});
    }
    for (tag_var_node *child = node.children; child; child = child->next) {
        if (!listed(model, child->sym_off, kinds)) continue;
        for (const std::string &name : variable_elements(model, child->sym_off)) out.push_back(name);
    }
    clear_symbol_flags(model, sym_flag_in_tree | sym_flag_tool_mark);
    return out;
}

int compare_no_case(const std::string &a, const std::string &b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; i++) {
        int x = std::tolower(static_cast<unsigned char>(a[i])), y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// The variables a tool listing gives for modes 3 to 5, each once, ordered by name without
// regard to case; *fallback when the listing fell back to the workbench variable.
std::vector<uint32_t> listed_symbols(model_hnd model, int mode, bool *fallback, const uint8_t *kinds)
{
    // The listing fills the record it is given with the workbench variable when nothing
    // qualifies, and replaces it with a list of its own otherwise.
    tag_var_node *given = var_node_new(0, nullptr), *root = given;
    const char *unused = nullptr;
    int32_t n = list_tool_variables(model, &root, mode, &unused, kinds);
    std::vector<uint32_t> symbols;
    *fallback = root == given;
    if (*fallback || n <= 0) {
        *fallback = true;
        return symbols;
    }
    std::set<uint32_t> seen;
    for (tag_var_node *r = root; r; r = r->next)
        if (r->sym_off && seen.insert(r->sym_off).second) symbols.push_back(r->sym_off);
    std::stable_sort(symbols.begin(), symbols.end(), [model](uint32_t a, uint32_t b) {
        return compare_no_case(symbol_display_name(model, a, 0), symbol_display_name(model, b, 0)) < 0;
    });
    return symbols;
}

}  // namespace

std::vector<std::string> tool_variable_list(model_hnd model, const std::string &reference, int mode,
                                            std::string *title, bool initial, bool dynamic,
                                            const uint8_t *kind_filter)
{
    std::vector<std::string> result;
    if (!model_head(model) || !settings_of(model) || name_part(reference).empty()) return result;
    const uint8_t *kinds = kind_filter ? kind_filter : every_var_kind;
    std::string display = display_text(reference);
    std::vector<std::string> head, collected;
    std::vector<uint32_t> symbols;
    switch (mode) {
    case tool_list_causes:
    case tool_list_uses: {
        bool uses = mode == tool_list_uses;
        *title = std::string(uses ? "Uses of " : "Causes for ") + display;
        for (const std::string &element : element_references(model, reference)) {
            head.push_back(element);
            for (std::string &name : one_level(model, element, uses, initial, dynamic, kinds)) collected.push_back(std::move(name));
        }
        break;
    }
    case tool_list_all:
    case tool_list_view: {
        *title = mode == tool_list_all ? "All Variables" : "View Variables";
        bool fallback = false;
        symbols = listed_symbols(model, mode, &fallback, kinds);
        break;
    }
    case tool_list_selected: {
        bool fallback = false;
        symbols = listed_symbols(model, mode, &fallback, kinds);
        if (symbols.empty()) {
            *title = display;
            head = element_references(model, reference);
        } else if (symbols.size() == 1) {
            *title = display_text(symbol_display_name(model, symbols[0], 0));
        } else {
            *title = GetResourceString(msg_title_several_selected);
        }
        break;
    }
    default:
        *title = display;
        head = element_references(model, reference);
        break;
    }
    result = head;
    for (std::string &name : collected)
        if (!name_part(name).empty() && listed(model, symbol_of(model, name_part(name)), kinds)) result.push_back(name);
    for (uint32_t sym : symbols)
        if (listed(model, sym, kinds))
            for (std::string &name : variable_elements(model, sym)) result.push_back(std::move(name));
    return result;
}

int count_marked_runs(model_hnd model)
{
    tag_model_settings *s = settings_of(model);
    if (!model_head(model) || !s || display_run_count(s) == 0) return 0;
    relink_display_runs(s);
    return collect_display_run_names(model, 1, nullptr, nullptr);
}

bool compare_var_names_no_case(const std::string &a, const std::string &b)
{
    return compare_no_case(name_part(a), name_part(b)) < 0;
}
