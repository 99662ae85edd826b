// Text-list answers about a model for the XMILE export: names by class, and the units,
// comment, equations, subscripts and elements of one variable.
#include "formats/xmile/xmile_queries.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/model/display_names.h"
#include "engine/model/expr_node.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/stored_text.h"
#include "engine/model/subscript_ranges.h"
#include "engine/model/symbol_table.h"
#include "engine/model/units_records.h"
#include "engine/model/var_lookup.h"
#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/names.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/text_output.h"
#include "engine/runtime/var_list.h"

namespace {

// Node code of each class; keep in step with the class labels of the language file.
constexpr int class_codes[] = {-1,      LEVEL,    AUXILIARY, EXG,  INITIAL, CONSTANT,   LOOKUP, GROUP,
                               FVAR,    CONSTRAINT, TEST_INPUT, TIME_BASE, GAMING_VAR, FCONST, STRING_VARIABLE,
                               -2,      -3,       -4};
// Codes and labels are paired by index, so a new class needs an entry at the same position in both
// tables; the two asserts catch a missing one but not a wrong order. Valid classes run from 0 to
// 17.
static_assert(std::size(class_codes) == 18);

// Label of each class, in class order.
constexpr int class_labels[] = {msg_class_all_types,     msg_class_level,         msg_class_auxiliary,
                                msg_class_data,          msg_class_initial,       msg_class_constant,
                                msg_class_lookup,        msg_class_group,         msg_class_subscript_range,
                                msg_class_constraint,    msg_class_test_input,    msg_class_time_base,
                                msg_class_gaming,        msg_class_subscript_element, msg_class_string,
                                msg_class_supplementary, msg_class_current_view,  msg_class_other};
static_assert(std::size(class_labels) == std::size(class_codes));

// The kinds that class 0, all variables, stands for.
bool any_variable_kind(int type)
{
    // UNCHANGABLE_CONSTANT and DATA_RAW have no entry of their own in class_codes, so a listing by
    // class finds them only through class 0.
    static const int kinds[] = {CONSTANT, UNCHANGABLE_CONSTANT, LEVEL, AUXILIARY, EXG,  DATA_RAW,
                                INITIAL,  LOOKUP,               CONSTRAINT, TEST_INPUT, TIME_BASE, FVAR};
    for (int k : kinds)
        if (type == k) return true;
    return false;
}

// The model's symbols in sorted order (emptied entries left out).
std::vector<uint32_t> sorted_symbols(model_hnd model)
{
    // A model without a block or a sorted table gives an empty list. Offset 0 means no symbol and
    // is tested before the entry is looked up.
    std::vector<uint32_t> out;
    tag_model_block *head = model_head(model);
    if (!head || !head->sorted_symbols) return out;
    for (int32_t i = 0; i < head->symbol_count; i++) {
        uint32_t sym = head->sorted_symbols[i];
        const tag_sym_entry *entry = sym ? sym_entry(model, sym) : nullptr;
        if (entry && entry->name) out.push_back(sym);
    }
    return out;
}

// One text per equation of sym, as the equation writer prints it, line breaks kept.
void append_equations(model_hnd model, uint32_t sym, char *buffer, int size, int *used)
{
    // Equations form a chain through next that ends at 0. Each text advances *used even when it
    // did not fit, so the measuring call and the filling call arrive at the same size.
    for (uint32_t eq = sym_entry(model, sym)->first_equation; eq; eq = equation_record(model, eq)->next)
        *used = append_list_text(buffer, *used, equation_record_text(model, eq).c_str(), size, 0);
}

// The display names of the causes (uses when uses is set) of sym, sorted as tools show
// them. rates and initials choose which arguments of integrating and delay functions count.
void append_tree(model_hnd model, uint32_t sym, bool uses, bool rates, bool initials, char *buffer, int size,
                 int *used)
{
    // The tree is built one level deep below sym, so only direct causes or uses are found. rates
    // and initials reach the causes walk alone; a uses walk ignores them.
    clear_symbol_flags(model, 0x10 | 0x4);
    tag_var_node *root = var_node_new(sym, nullptr);
    const bool macro_internals = macro_internals_shown();
    if (uses)
        build_uses_level(model, root, 1, macro_internals);
    else
        build_causes_level(model, root, 1, tag_causes_walk{rates, initials, macro_internals});
    sort_var_tree(model, root);
    // The root is sym itself and is not listed. A child whose sym_off is 0 has no symbol to name
    // and is passed over.
    for (tag_var_node *child = root->children; child; child = child->next)
        if (child->sym_off) *used = append_list_text(buffer, *used, symbol_display_name(model, child->sym_off, 0), size, 0);
}

std::string number_text(float value)
{
    // %g keeps six significant digits: 0.1f prints as 0.1, without the digits float rounding adds,
    // and 1234567 prints as 1.23457e+06.
    char text[32];
    snprintf(text, sizeof text, "%g", (double)value);
    return text;
}

}  // namespace

int variable_class_code(int var_class)
{
    if (var_class == 13) return FCONST;
    // An unknown class gets the code of class 0, so list_variable_names answers it with all
    // variable kinds rather than with nothing.
    if (var_class < 0 || var_class >= (int)std::size(class_codes)) return -1;
    return class_codes[var_class];
}

int append_list_text(char *buffer, int used, const char *text, int size, int truncate)
{
    // A null text adds no entry at all, while an empty text adds an entry of one byte, its NUL.
    // Callers use the empty text to say that the attribute exists but has no value.
    if (!text) return used;
    int length = (int)strlen(text);
    // Without a buffer only the size is counted, by the same sum as at the end of the function.
    if (!buffer) return used + length + 1;
    // Two bytes are held back, for the text's own NUL and the one that ends the list. With size
    // 10, "hello" at 0 has room 8 and fits, and used becomes 6; "abc" then has room 2 and is left
    // out, or cut to "ab" when truncate is set.
    int room = size - used - 2;
    if (length <= room) {
        memcpy(buffer + used, text, (size_t)length + 1);
        buffer[used + length + 1] = '\0';
    } else if (truncate && room > 0) {
        memcpy(buffer + used, text, (size_t)room);
        buffer[size - 2] = buffer[size - 1] = '\0';
    }
    // After a text that did not fit, used is at least size, so room is negative for every later
    // text and nothing more is written. The list in the buffer therefore never has a gap in its
    // middle.
    return used + length + 1;
}

int list_variable_names(const char *pattern, int var_class, char *buffer, int size, model_hnd model)
{
    // A buffer with no usable size is treated as a request for the size alone.
    if (buffer && size <= 0) buffer = nullptr;
    std::vector<uint32_t> found;
    if (var_class == -1) {
        // the workbench variable alone, whatever the pattern
        const tag_workbench_fields *wb = model_workbench(model);
        if (wb && wb->sym_off && sym_entry(model, wb->sym_off) && sym_entry(model, wb->sym_off)->name)
            found.push_back(wb->sym_off);
    } else {
        int code = variable_class_code(var_class);
        for (uint32_t sym : sorted_symbols(model)) {
            int type = sym_entry(model, sym)->type;
            // Code -1 stands for a set of kinds and cannot be compared with a type; any other code
            // must equal the type exactly.
            if (code == -1 ? any_variable_kind(type) : type == code) found.push_back(sym);
        }
    }
    if (var_class != -1 && !found.empty() && pattern && *pattern && strcmp(pattern, "*") != 0) {
        // Folding is done on a scratch copy because the caller's pattern is const. The symbols'
        // names are matched as stored, not folded here.
        char *folded = fold_case(scratch_strdup(pattern));
        std::vector<uint32_t> matching;
        for (uint32_t sym : found)
            if (wildcard_match(symbol_name_text(model, sym), folded)) matching.push_back(sym);
        found.swap(matching);
    }
    int used = 0;
    // Once a name does not fit, later ones are only counted, even if a shorter one would fit, so
    // the names written are an unbroken start of the list.
    bool full = false;
    for (uint32_t sym : found) {
        const char *name = symbol_name_text(model, sym);
        int length = (int)strlen(name);
        // The 2 covers the name's NUL and the list's closing NUL. With size 12, "alpha" needs 7
        // and is written; "beta12" at 6 would need 14 and is not.
        if (buffer && !full && used + length + 2 <= size) {
            memcpy(buffer + used, name, (size_t)length + 1);
        } else {
            full = true;
        }
        used += length + 1;
    }
    if (found.empty()) {
        if (buffer && size >= 2) buffer[0] = buffer[1] = '\0';
        return 2;
    }
    if (buffer && used < size) buffer[used] = '\0';
    return used + 1;
}

int get_variable_attribute(const char *name, int mode, char *buffer, int size, model_hnd model)
{
    if (!name || !model_head(model)) return -1;
    uint32_t sym = find_symbol(model, scratch_strdup(name), 0);
    if (!sym) return -1;
    if (buffer && size <= 0) buffer = nullptr;
    // Modes that find nothing append nothing, so the empty list has to be in place before the
    // switch.
    if (buffer && size >= 2) buffer[0] = buffer[1] = '\0';
    const tag_sym_entry *entry = sym_entry(model, sym);
    int type = entry->type;
    // These flags decide which modes have an answer: 4 to 7 and 11 to 13 append only for
    // variables, and 8 to 10 take a different path for ranges and elements. A mode that appends
    // nothing returns 1.
    bool variable = type <= 30, range = type == FVAR, element = type == FCONST;
    if (!variable && !range && !element) return -1;
    int used = 0;
    switch (mode) {
    case 1:
        if (entry->units) used = append_list_text(buffer, used, units_text(model, entry->units), size, 0);
        break;
    case 2:
        // The comment is the one attribute cut to fit; the others are written whole or left out.
        if (entry->comment) used = append_list_text(buffer, used, display_name_text(model, entry->comment, 0), size, 1);
        break;
    case 3:
        append_equations(model, sym, buffer, size, &used);
        break;
    case 8:
        if (variable) {
            const tag_sub_rec *sub = symbol_sub_record(model, sym);
            std::string text;
            if (sub && sub->n_dims > 0) {
                text = "[";
                // The names come from the variable's own subscript record, at most eight of them.
                // A variable without subscripts still appends an empty text, so the answer's size
                // is 2.
                for (int d = 0; d < sub->n_dims && d < 8; d++) {
                    if (d) text += ",";
                    text += symbol_name_text(model, sub->ranges[d]);
                }
                text += "]";
            }
            used = append_list_text(buffer, used, text.c_str(), size, 0);
        } else {
            const tag_range_rec *record = range_record_at(model, entry->range_record);
            // A range without a record is its own family. An element without one has no family to
            // name, and the next line leaves the answer empty.
            uint32_t family = record ? record->family : sym;
            if (element && !record) family = 0;
            if (family) used = append_list_text(buffer, used, symbol_display_name(model, family, 0), size, 0);
        }
        break;
    case 9:
    case 10: {
        // mode 10: only the elements the user selected (flag 0x0002 of an element)
        bool selected_only = mode == 10;
        auto chosen = [&](uint32_t el) {
            const tag_sym_entry *ee = sym_entry(model, el);
            return ee && (!selected_only || (ee->flags & sym_flag_element_selected));
        };
        if (range) {
            // the range table holds no elements: the definition lists them
            for (uint32_t el : range_definition_elements(model, sym))
                if (chosen(el)) used = append_list_text(buffer, used, symbol_display_name(model, el, 0), size, 0);
        } else if (element) {
            if (chosen(sym)) used = append_list_text(buffer, used, symbol_display_name(model, sym, 0), size, 0);
        } else if (symbol_sub_record(model, sym) && symbol_sub_record(model, sym)->n_dims > 0) {
            char **names = nullptr;
            int32_t n = expand_subscript_elements(model, sym, &names, selected_only ? 0 : 2);
            std::string display = symbol_display_name(model, sym, 0);
            for (int32_t i = 0; i < n; i++) {
                const char *combination = names[i];
                // A combination that starts with the variable's display name loses that prefix, so
                // "Stock[a,b]" is listed as "[a,b]".
                if (strncmp(combination, display.c_str(), display.size()) == 0) combination += display.size();
                used = append_list_text(buffer, used, combination, size, 0);
            }
        } else {
            used = append_list_text(buffer, used, "", size, 0);
        }
        break;
    }
    case 4:
    case 6:
    case 7:
        // Mode 4 counts all arguments, mode 6 turns rates off and mode 7 turns initials off.
        if (variable) append_tree(model, sym, false, mode != 6, mode != 7, buffer, size, &used);
        break;
    case 5:
        if (variable) append_tree(model, sym, true, true, true, buffer, size, &used);
        break;
    case 11:
    case 12:
        if (variable) {
            float value = mode == 11 ? entry->range_min : entry->range_max;
            // The constant is narrowed to float so that both sides are compared at the precision
            // of the stored limit.
            bool missing = value == (float)missing_value;
            used = append_list_text(buffer, used, missing ? "" : number_text(value).c_str(), size, 0);
        }
        break;
    case 13:
        if (variable)
            used = append_list_text(buffer, used, entry->range_step >= 0 ? number_text(entry->range_step).c_str() : "",
                                    size, 0);
        break;
    case 14: {
        // Class codes hold only CONSTANT, so the unchangeable kind is mapped to it to find a
        // label. The search starts at 1 because class 0 is no single kind; its label stays when no
        // class matches.
        int code = type == UNCHANGABLE_CONSTANT ? CONSTANT : type;
        int label = class_labels[0];
        for (size_t c = 1; c < std::size(class_codes); c++)
            if (variable_class_code((int)c) == code) {
                label = class_labels[c];
                break;
            }
        used = append_list_text(buffer, used, GetResourceString(label), size, 0);
        break;
    }
    case 15:
        // Deleted symbols and symbols of type 0 answer with no group even when the field is set.
        if (entry->group && !(entry->flags & sym_flag_delete) && type != 0)
            used = append_list_text(buffer, used, symbol_display_name(model, entry->group, 1), size, 0);
        break;
    default:
        break;
    }
    // The added byte is the list's closing NUL: one text of 5 characters gives 6 + 1 = 7.
    return used + 1;
}
