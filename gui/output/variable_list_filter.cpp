// The variables page's filter over the symbol list and the selection history.
#include "gui/output/variable_list_filter.h"

#include <set>
#include <string>

#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/sketch/sketch_view.h"

namespace {

// The box that governs a symbol type, or -1 for a type that is never listed.
int box_of_type(int type)
{
    // EXG and DATA_EQ share one box. A type without a case gets -1, which filter_variable_names
    // can still replace with the unplaced box.
    switch (type) {
    case CONSTANT: return box_constants;
    case UNCHANGABLE_CONSTANT: return box_unchangeable;
    case LEVEL: return box_levels;
    case AUXILIARY: return box_auxiliaries;
    case LOOKUP: return box_lookups;
    case EXG:
    case DATA_EQ: return box_exogenous;
    case DATA_RAW: return box_data;
    case INITIAL: return box_initials;
    case CONSTRAINT: return box_constraints;
    case TEST_INPUT: return box_test_inputs;
    case TIME_BASE: return box_time_bases;
    case FVAR: return box_fvars;
    case GAMING_VAR: return box_gaming;
    default: return -1;
    }
}

// Types that move to the unplaced box when no view shows them (type 0 only with a name).
bool unplaced_type(int type)
{
    // DATA_EQ, constraints, test inputs, time bases, FVAR and gaming variables are absent here, so
    // they stay under their own box whether a view shows them or not.
    switch (type) {
    case CONSTANT:
    case UNCHANGABLE_CONSTANT:
    case LEVEL:
    case AUXILIARY:
    case EXG:
    case DATA_RAW:
    case INITIAL:
    case LOOKUP:
    case 0: return true;
    default: return false;
    }
}

// The symbols that a variable word of some loaded view shows, judged afresh at every call.
std::set<uint32_t> placed_symbols(model_hnd model)
{
    std::set<uint32_t> placed;
    int n_views = model_head(model)->sketch_view_count;
    for (int v = 0; v < n_views; v++) {
        tag_sketch_view *view = sketch_view_at(model, v);
        if (!view) continue;
        int count = view_record(view)->object_count;
        // object 0 is the empty first record, never an object of the view
        for (int i = 1; i < count; i++) {
            unsigned char *object = GetSketchObject(view, i);
            // Byte 2 of a record holds the kind of object. It has to be tested before the cast
            // below, since only a variable's record may be read for its reference.
            if (!object || object[2] != sketch_kind_variable) continue;
            placed.insert(static_cast<uint32_t>(reinterpret_cast<tag_node_object *>(object)->reference));
        }
    }
    return placed;
}

wxString lower(const wxString &text)
{
    wxString out = text;
    out.MakeLower();
    return out;
}

// Subscripts are cut off, so the entry x[a] finds x. An entry with nothing left gives 0, which the
// caller skips.
uint32_t history_symbol(model_hnd model, const wxString &entry)
{
    std::string name(entry.BeforeFirst('[').Trim(true).Trim(false).utf8_str());
    if (name.empty()) return 0;
    return find_symbol(model, name.data(), 0);
}
}  // namespace

// Candidates are the sorted symbols or, for kind 2, the history. Each must pass the box, the text
// and the group in turn, and the order of the source is kept; history entries that differ only in
// their subscripts give the same name more than once.
std::vector<wxString> filter_variable_names(model_hnd model, int kind, const tag_variable_filter &filter,
                                            const std::vector<wxString> &history)
{
    std::vector<wxString> names;
    if (!model) return names;
    tag_model_block *head = model_head(model);
    const wxString text = lower(filter.text);
    std::set<uint32_t> placed;
    // The views are walked only when the unplaced box is on, as nothing else needs the set.
    if (filter.on[box_unplaced]) placed = placed_symbols(model);
    size_t count = kind == 2 ? history.size() : static_cast<size_t>(head->symbol_count);
    for (size_t i = 0; i < count; i++) {
        uint32_t sym = kind == 2 ? history_symbol(model, history[i]) : model_head(model)->sorted_symbols[i];
        if (!sym) continue;
        tag_sym_entry *e = sym_entry(model, sym);
        // An entry without a name counts as type 0; the test for the unplaced box asks for a name
        // again, so it cannot get in that way.
        int type = e->name ? e->type : 0;
        int box = box_of_type(type);
        // The variable moves to the unplaced box instead of appearing under both: a level in no
        // view is listed even with the levels box off. While the unplaced box is off, its own box
        // decides.
        if (filter.on[box_unplaced] && unplaced_type(type) && e->name && !placed.count(sym)) box = box_unplaced;
        if (box < 0 || !filter.on[box]) continue;
        wxString name = wxString::FromUTF8(symbol_name_text(model, sym));
        if (name.empty() || name[0] == '#') continue;
        if (!text.empty() && !lower(name).Contains(text)) continue;
        // A symbol that belongs to no group passes any group filter; only one in a different group
        // is dropped. Case is ignored.
        if (!filter.group.empty() && e->group) {
            wxString group = wxString::FromUTF8(symbol_name_text(model, e->group));
            if (!group.IsSameAs(filter.group, false)) continue;
        }
        names.push_back(name);
    }
    return names;
}

int variable_list_pick(const std::vector<wxString> &items, const wxString &filterText)
{
    // Exact matches get a pass of their own, so that they win over an earlier entry that merely
    // starts with the text: for "rate" in the list "rate of x", "Rate" the result is 1.
    for (size_t i = 0; i < items.size(); i++)
        if (items[i].IsSameAs(filterText, false)) return static_cast<int>(i);
    const wxString start = lower(filterText);
    // Every entry starts with an empty text, so a blank filter picks the first entry unless some
    // entry is itself empty.
    for (size_t i = 0; i < items.size(); i++)
        if (lower(items[i]).StartsWith(start)) return static_cast<int>(i);
    return -1;
}

std::vector<wxString> model_group_names(model_hnd model)
{
    std::vector<wxString> groups;
    if (!model) return groups;
    tag_model_block *head = model_head(model);
    for (int32_t i = 0; i < head->symbol_count; i++) {
        uint32_t sym = model_head(model)->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        // Names are collected in the order of the sorted symbols, and entries without a name are
        // passed over.
        if (e->name && e->type == GROUP) groups.push_back(wxString::FromUTF8(symbol_name_text(model, sym)));
    }
    return groups;
}
