// The subscript family table as windows read it, the fillers of subscript ranges and
// elements, and the element combinations of subscripted variables.
#include "gui/dialogs/subscript_fillers.h"

#include <wx/ctrlsub.h>
#include <wx/window.h>
#include <wx/debug.h>
#include <wx/menu.h>

#include "engine/model/node_codes.h"
#include "engine/runtime/hblk.h"
#include "gui/app_support/gui_messages.h"
#include "gui/app_support/gui_text.h"

namespace {

// Word offsets inside one record. The fixed part is 3 words, so a record with n elements takes 3 +
// n words; word 2 is not read here.
constexpr uint32_t family_word = 0;
constexpr uint32_t count_word = 1;
constexpr uint32_t first_element_word = 3;
constexpr uint16_t active_element_flag = 0x0002;

// Menu labels read "&" as a mnemonic: double it so the item shows, and gives back through
// its label text, the name as it is.
wxString menu_label(const wxString &name)
{
    wxString label = name;
    label.Replace(wxS("&"), wxS("&&"));
    return label;
}

// The cut name must equal the whole prefix, so prefix_length has to be the prefix's own length:
// "Abc" passes "ab" with 2, but with 1 only "A" is compared and fails.
bool passes_prefix(const wxString &name, const wxString &prefix, int32_t prefix_length)
{
    // A negative length would become a huge size_t in the cast below.
    if (prefix_length < 0) prefix_length = 0;
    return name.Left(static_cast<size_t>(prefix_length)).IsSameAs(prefix, false);
}

void add_to_text(wxString *text, const wxString &name, const wxString &prefix, int32_t prefix_length,
                 const wxString &suffix)
{
    if (text && passes_prefix(name, prefix, prefix_length)) *text << name << suffix << wxS(";");
}

}  // namespace

// The result points into the table itself and is not a copy, so the fillers take the element
// symbols out of it before they go on to read names.
const uint32_t *GetSubscriptFamilyEntry(model_hnd model, uint32_t off)
{
    tag_model_block *m = model_head(model);
    // Offsets below hblk_header_words fall in the block's own header, where no record can start;
    // this also covers offset 0.
    if (!m || !m->range_block || !*m->range_block || off < hblk_header_words) return nullptr;
    // the offset comes from a symbol's entry, whose word also serves other kinds of symbol:
    // read nothing that does not lie inside the table
    uint32_t size = (*m->range_block)->curind;  // words in use
    // The values are unsigned, so off >= size must be ruled out before size - off is formed. With
    // size 20, offset 17 leaves exactly the 3 fixed words and passes; 18 does not.
    if (off >= size || size - off < first_element_word) return nullptr;
    const uint32_t *entry = hblk_ptr(m->range_block, off);
    // The count is compared with what is left instead of being added to off, so a huge count
    // cannot wrap around. With size 20 and offset 12, at most 5 elements fit.
    if (entry[count_word] > size - off - first_element_word) return nullptr;
    return entry;
}

void PopulateSubscriptFamilyRanges(model_hnd model, wxItemContainer *list, wxItemContainer *choice, wxMenu *menu,
                                   wxString *text, const wxString &prefix, int32_t &prefix_length,
                                   const wxString &suffix, uint32_t &head, bool &found,
                                   std::vector<uint32_t> *symbols)
{
    if (!model_head(model)) return;
    found = false;
    for (int32_t i = 0; i < model_head(model)->symbol_count; i++) {
        uint32_t sym = model_head(model)->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        // The type test must come before range_record is used, since that word means something
        // else for other kinds of symbol. The head is skipped because its own record may name it
        // as the family.
        if (!e || !e->name || e->type != FVAR || sym == head) continue;
        const uint32_t *entry = GetSubscriptFamilyEntry(model, e->range_record);
        if (!entry || entry[family_word] != head) continue;
        if (!found) {
            found = true;
            // The 0 pairs with the "---" row, so if both receivers start empty, row i of list is
            // symbols[i]. choice and menu get no separator: their item i is symbols[i + 1].
            if (symbols) symbols->push_back(0);
            if (list) list->Append(wxS("---"));
        }
        wxString name = get_var_name_wxstring(model, sym);
        if (menu) menu->Append(wxID_ANY, menu_label(name), GetMessageText(key_subscript_range_help));
        if (symbols) symbols->push_back(sym);
        if (list) list->Append(name);
        if (choice) choice->Append(name);
        add_to_text(text, name, prefix, prefix_length, suffix);
    }
}

int32_t PopulateSubscriptElements(model_hnd model, wxArrayString *names, wxItemContainer *list,
                                  wxItemContainer *choice, wxItemContainer *active_list, wxMenu *menu,
                                  wxString *text, const wxString &prefix, int32_t &prefix_length,
                                  const wxString &suffix, uint32_t &range, std::vector<uint32_t> *element_symbols,
                                  std::vector<uint32_t> *active_symbols, std::vector<bool> *active_flags)
{
    tag_sym_entry *e = sym_entry(model, range);
    const uint32_t *entry = e && e->type == FVAR ? GetSubscriptFamilyEntry(model, e->range_record) : nullptr;
    if (!entry) {
        wxFAIL_MSG(wxS("PopulateSubscriptElements: no subscript range with a record"));
        return 0;
    }
    // copy the elements first: the names are read from the model while the record is held
    std::vector<uint32_t> elements(entry + first_element_word, entry + first_element_word + entry[count_word]);
    int32_t active = 0;
    for (uint32_t element : elements) {
        wxString name = get_var_name_wxstring(model, element);
        // Inactive elements go to these receivers too, so names, list, choice, element_symbols and
        // active_flags stay parallel, one entry per element.
        if (element_symbols) element_symbols->push_back(element);
        if (list) list->Append(name);
        if (names) names->Add(name);
        if (choice) choice->Append(name);
        if (menu) menu->Append(wxID_ANY, menu_label(name), GetMessageText(key_subscript_element_help));
        add_to_text(text, name, prefix, prefix_length, suffix);
        tag_sym_entry *element_entry = sym_entry(model, element);
        // An element without a symbol entry is still listed, but counts as inactive.
        bool is_active = element_entry && (element_entry->flags & active_element_flag);
        if (active_flags) active_flags->push_back(is_active);
        if (!is_active) continue;
        active++;
        // Filling active_list only together with active_symbols lets a caller find the symbol of a
        // row by its index. The returned count does not depend on either.
        if (active_symbols) {
            active_symbols->push_back(element);
            if (active_list) active_list->Append(name);
        }
    }
    return active;
}

namespace {

// The elements of range's own record; empty when it has none.
std::vector<uint32_t> own_elements(model_hnd model, uint32_t range)
{
    // Same test as in PopulateSubscriptElements, but a range without a record quietly gives an
    // empty list here, with no assertion. The vector is a copy that the caller owns.
    tag_sym_entry *e = sym_entry(model, range);
    const uint32_t *entry = e && e->type == FVAR ? GetSubscriptFamilyEntry(model, e->range_record) : nullptr;
    if (!entry) return {};
    return std::vector<uint32_t>(entry + first_element_word, entry + first_element_word + entry[count_word]);
}

// The subscript record's dimension count (at most 8), 0 for none; ranges gets their symbols.
int subscript_ranges(model_hnd model, uint32_t symbol, uint32_t ranges[8])
{
    const tag_sub_rec *sub = symbol && sym_entry(model, symbol) ? symbol_sub_record(model, symbol) : nullptr;
    if (!sub || sub->n_dims <= 0) return 0;
    // Callers pass arrays of 8, so a record with 10 dimensions yields its first 8. Entries from n
    // up are left unset and must not be read.
    const int n = sub->n_dims < 8 ? sub->n_dims : 8;
    for (int d = 0; d < n; d++) ranges[d] = sub->ranges[d];
    return n;
}

}  // namespace

int32_t AppendRangeElements(wxItemContainer *control, uint32_t range, model_hnd model)
{
    const std::vector<uint32_t> elements = own_elements(model, range);
    // wxItemContainer is not itself a window, so this is a cross cast to the control's other base.
    // It gives null for a null control or a container that is no window, and the names are then
    // appended without freezing.
    auto *window = dynamic_cast<wxWindow *>(control);
    if (window) window->Freeze();
    for (uint32_t element : elements)
        if (control) control->Append(get_var_name_wxstring(model, element));
    if (window) window->Thaw();
    return static_cast<int32_t>(elements.size());
}

std::vector<wxArrayString> subscript_dimension_elements(model_hnd model, uint32_t symbol)
{
    uint32_t ranges[8];
    const int n = subscript_ranges(model, symbol, ranges);
    // A dimension without elements keeps its empty array, which lets subscript_combination_labels
    // tell it from a variable without subscripts.
    std::vector<wxArrayString> dims(static_cast<size_t>(n));
    for (int d = 0; d < n; d++)
        for (uint32_t element : own_elements(model, ranges[d])) dims[d].Add(get_var_name_wxstring(model, element));
    return dims;
}

wxArrayString subscript_combination_labels(model_hnd model, uint32_t symbol)
{
    const std::vector<wxArrayString> dims = subscript_dimension_elements(model, symbol);
    wxArrayString labels;
    if (dims.empty()) return labels;
    // An empty dimension has no element 0 for the first label to read, and it leaves no
    // combination to list.
    for (const wxArrayString &dim : dims)
        if (dim.empty()) return labels;
    // an odometer over the dimensions, the last turning fastest
    std::vector<size_t> at(dims.size(), 0);
    for (;;) {
        wxString label;
        for (size_t d = 0; d < dims.size(); d++) {
            if (d) label << wxS(",");
            label << dims[d][at[d]];
        }
        labels.Add(label);
        // With {a1,a2} and {b1,b2,b3}, after "a1,b3" the last index reaches 3 and returns to 0,
        // then the first steps to 1, giving "a2,b1". After "a2,b3" both return to 0 and d ends at
        // 0, which is the exit; 2 * 3 = 6 labels were made.
        size_t d = dims.size();
        while (d > 0 && ++at[d - 1] == dims[d - 1].size()) at[--d] = 0;
        if (d == 0) return labels;
    }
}

int get_subscript_list_string(wxItemContainer *control, uint32_t symbol, model_hnd model, bool header,
                              bool count_only)
{
    uint32_t ranges[8];
    const int n = subscript_ranges(model, symbol, ranges);
    if (n == 0 || count_only) return n;
    const wxArrayString labels = subscript_combination_labels(model, symbol);
    if (control) {
        // The control is emptied even when a dimension has no elements; it then holds at most the
        // header row, and the result is 0.
        control->Clear();
        if (header) {
            wxString text = wxS("[");
            for (int d = 0; d < n; d++) text << (d ? wxS(",") : wxS("")) << get_var_name_wxstring(model, ranges[d]);
            control->Append(text + wxS("]"));
        }
        for (const wxString &label : labels) control->Append(wxS("[") + label + wxS("]"));
    }
    // The header row is not counted: a 2 by 3 variable fills 7 rows but returns 6, and combination
    // i stands in row i + 1.
    return static_cast<int>(labels.size());
}
