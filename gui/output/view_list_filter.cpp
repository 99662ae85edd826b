// The views page's filter over the model's views and its list of variables to look for.
#include "gui/output/view_list_filter.h"

#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/sketch/sketch_view.h"

namespace {

// A linear scan of the view's records that stops at the first variable object referring to symbol.
bool view_shows(tag_sketch_view *view, uint32_t symbol)
{
    int count = view_record(view)->object_count;
    // object 0 is the empty first record, never an object of the view
    for (int i = 1; i < count; i++) {
        unsigned char *object = GetSketchObject(view, i);
        // The kind byte is tested before the cast, because only a variable record's reference is
        // compared as a symbol.
        if (object && object[2] == sketch_kind_variable &&
            static_cast<uint32_t>(reinterpret_cast<tag_node_object *>(object)->reference) == symbol)
            return true;
    }
    return false;
}

// A type not listed here is silently left out, so a new symbol type needs its case here to be
// offered.
bool offered_type(int type)
{
    switch (type) {
    case EXG:
    case LEVEL:
    case DATA_RAW:
    case TIME_BASE:
    case AUXILIARY:
    case INITIAL:
    case CONSTANT:
    case UNCHANGABLE_CONSTANT:
    case LOOKUP:
    case TEST_INPUT:
    case CONSTRAINT: return true;
    default: return false;
    }
}
}  // namespace

// Both conditions must hold. A result's position is not the view's number: with views "Main" and
// "Stock", the text "st" gives "Stock" at position 0 although it is view 1.
std::vector<wxString> filter_view_names(model_hnd model, const wxString &filterText, uint32_t symbol)
{
    std::vector<wxString> names;
    if (!model || !model_head(model)) return names;
    const wxString text = filterText.Lower();
    int n_views = model_head(model)->sketch_view_count;
    for (int v = 0; v < n_views; v++) {
        tag_sketch_view *view = sketch_view_at(model, v);
        if (!view) continue;
        wxString name = wxString::FromUTF8(view_record(view)->name);
        if (!text.empty() && !name.Lower().Contains(text)) continue;
        // The object scan comes last, so it runs only for views whose name already passed.
        if (symbol && !view_shows(view, symbol)) continue;
        names.push_back(name);
    }
    return names;
}

std::vector<wxString> view_choice_names(model_hnd model)
{
    std::vector<wxString> names;
    if (!model || !model_head(model)) return names;
    tag_model_block *head = model_head(model);
    for (int i = 0; i < head->symbol_count; i++) {
        uint32_t sym = head->sorted_symbols[i];
        // Empty slots in the sorted list and entries without a name are passed over before any
        // text is fetched.
        tag_sym_entry *e = sym ? sym_entry(model, sym) : nullptr;
        if (!e || !e->name || !offered_type(e->type)) continue;
        wxString name = wxString::FromUTF8(symbol_name_text(model, sym));
        if (name.empty() || name[0] == '#') continue;
        names.push_back(name);
    }
    return names;
}
