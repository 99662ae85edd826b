// The built-in function list by category.
#include "gui/equations/function_list.h"

#include <wx/ctrlsub.h>

#include <cstring>

#include "engine/model/builtin_table.h"
#include "engine/model/display_names.h"
#include "engine/model/node_codes.h"
#include "engine/runtime/gv.h"
#include "gui/app/gui_messages.h"

const uint8_t function_category_codes[n_function_categories] = {0, 255, 1, 3, 254, 5, 6, 8};
const long function_category_labels[n_function_categories] = {
    key_function_category_common, key_function_category_all,     key_function_category_plain,
    key_function_category_macros, key_function_category_delays,  key_function_category_lookups,
    key_function_category_tests,  key_function_category_data,
};

int32_t function_category_index = 0;

namespace {

constexpr uint8_t common_function_bit = 0x01;
constexpr uint16_t deleted_flag = sym_flag_delete;
// A lookup is called with one input, the form the line shows after a lookup's name.
const char *const lookup_call_template = " {x} ";

bool has_line(const wxArrayString &lines, const wxString &line)
{
    for (const wxString &held : lines)
        if (held.IsSameAs(line, false)) return true;
    return false;
}

void append_unique(wxArrayString &lines, const wxString &line)
{
    if (!has_line(lines, line)) lines.Add(line);
}

// Whether the table row belongs to the category of code.
bool row_in_category(int row, int code)
{
    int kind = function_table_flag(row);
    switch (code) {
    case 0:
        return GV.function_table && row < GV.function_count ? (GV.function_table[row].common & common_function_bit)
                                                            : false;
    case 255:
        return true;
    case 1:
        return kind == 1 || kind == 2 || kind == 12 || kind == 10;
    case 254:
        return kind == func_delay || kind == func_memory || std::strncmp(function_table_name(row), "QUEUE", 5) == 0;
    case 8:
        return kind == func_datadef || kind == -1;
    case 3:
    case 6:
    case 14:
        return kind == code;
    default:
        return false;
    }
}

void append_model_lookups(wxArrayString &lines, model_hnd model)
{
    tag_model_block *m = model_head(model);
    if (!m) return;
    for (int32_t i = 0; i < model_head(model)->symbol_count; i++) {
        uint32_t sym = model_head(model)->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        if (!e || !e->name || e->type != LOOKUP || (e->flags & deleted_flag)) continue;
        // the written form, quoted where the name needs it, so the line is valid equation text
        append_unique(lines, function_list_line(symbol_display_name(model, sym, 0), lookup_call_template, 5));
    }
}

}  // namespace

wxString function_list_line(const char *name, const char *args, int code)
{
    wxString line = wxString::FromUTF8(name ? name : "");
    if (code != 6 && code != 8) line << wxS(" (") << wxString::FromUTF8(args ? args : "") << wxS(") ");
    return line;
}

void append_function_lines(wxArrayString &lines, int code, model_hnd model)
{
    if (code == 5) {
        append_model_lookups(lines, model);
        return;
    }
    for (int row = 0; row < n_function_rows; row++) {
        const char *name = function_table_name(row);
        if (!name || !row_in_category(row, code)) continue;
        append_unique(lines, function_list_line(name, function_table_args(row), code));
    }
}

int add_function_list_entry(wxItemContainer *list, const char *name, const char *args, int code)
{
    if (!list) return 0;
    wxString line = function_list_line(name, args, code);
    if (list->FindString(line, false) == wxNOT_FOUND) list->Append(line);
    return 0;
}

void fill_function_list(wxItemContainer *list, model_hnd model)
{
    if (!list) return;
    int index = function_category_index < 0 ? 0 : function_category_index;
    if (index >= n_function_categories) return;
    wxArrayString held = list->GetStrings();
    size_t before = held.size();
    append_function_lines(held, function_category_codes[index], model);
    for (size_t i = before; i < held.size(); i++) list->Append(held[i]);
}
