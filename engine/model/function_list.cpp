// The built-in function list by category.
#include "engine/model/function_list.h"

#include <strings.h>

#include <cstring>

#include "engine/model/builtin_table.h"
#include "engine/model/display_names.h"
#include "engine/model/node_codes.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/message_ids.h"

// This array and function_category_messages are read by the same index, so a category must be
// added or moved in both: index 4 is code 254 here and the delays label there.
const uint8_t function_category_codes[n_function_categories] = {0, 255, 1, 3, 254, 5, 6, 8};
const int function_category_messages[n_function_categories] = {
    msg_gui_function_category_common, msg_gui_function_category_all,     msg_gui_function_category_plain,
    msg_gui_function_category_macros, msg_gui_function_category_delays,  msg_gui_function_category_lookups,
    msg_gui_function_category_tests,  msg_gui_function_category_data,
};

int32_t function_category_index = 0;

namespace {

constexpr uint8_t common_function_bit = 0x01;
constexpr uint16_t deleted_flag = sym_flag_delete;
// A lookup is called with one input, the form the line shows after a lookup's name.
const char *const lookup_call_template = " {x} ";

// Lines are ASCII but for quoted names, whose other bytes compare as they are.
bool has_line(const std::vector<std::string> &lines, const std::string &line)
{
    for (const std::string &held : lines)
        if (held.size() == line.size() && strcasecmp(held.c_str(), line.c_str()) == 0) return true;
    return false;
}

// The first spelling to arrive stays; a later line differing only in case is dropped.
void append_unique(std::vector<std::string> &lines, std::string line)
{
    if (!has_line(lines, line)) lines.push_back(std::move(line));
}

// Whether the table row belongs to the category of code.
bool row_in_category(int row, int code)
{
    int kind = function_table_flag(row);
    switch (code) {
    case 0:
        // A row at or past GV.function_count, or a table that is not there, counts as not common
        // instead of being read out of bounds.
        return GV.function_table && row < GV.function_count ? (GV.function_table[row].common & common_function_bit)
                                                            : false;
    case 255:
        return true;
    case 1:
        return kind == 1 || kind == 2 || kind == 12 || kind == 10;
    case 254:
        // Queue functions are picked by the first five letters of their name, whatever their kind.
        // The name must not be null here, which append_function_lines checks before it calls.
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

// Lines follow the order of sorted_symbols. Entries without a name, symbols of another type and
// those flagged as deleted are passed over.
void append_model_lookups(std::vector<std::string> &lines, model_hnd model)
{
    if (!model_head(model)) return;
    for (int32_t i = 0; i < model_head(model)->symbol_count; i++) {
        uint32_t sym = model_head(model)->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        if (!e || !e->name || e->type != LOOKUP || (e->flags & deleted_flag)) continue;
        // the written form, quoted where the name needs it, so the line is valid equation text
        append_unique(lines, function_list_line(symbol_display_name(model, sym, 0), lookup_call_template, 5));
    }
}

}  // namespace

std::string function_list_line(const char *name, const char *args, int code)
{
    std::string line = name ? name : "";
    // With the lookup template a symbol named foo becomes "foo ( {x} ) ", while null args give
    // "foo () ". Codes 6 and 8 return the bare name.
    if (code != 6 && code != 8) line.append(" (").append(args ? args : "").append(") ");
    return line;
}

void append_function_lines(std::vector<std::string> &lines, int code, model_hnd model)
{
    // Lookups come from the model's symbols and not from the function table, so this code is
    // handled before the row loop; row_in_category has no case for it and would reject every row.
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

std::vector<std::string> current_function_lines(model_hnd model)
{
    std::vector<std::string> lines;
    // A negative index falls back to 0, the common functions, but one of 8 or more gives an empty
    // list, since the test below keeps it from reading past function_category_codes.
    int index = function_category_index < 0 ? 0 : function_category_index;
    if (index < n_function_categories) append_function_lines(lines, function_category_codes[index], model);
    return lines;
}
