// Building an empty model's control equations from their equation text, and reading or
// replacing the value of one control equation.
#include "engine/files/new_model.h"
#include "engine/model/parse_state.h"
#include "engine/runtime/gui_services.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/files/settings_record.h"
#include "engine/model/expr_node.h"
#include "engine/model/model_check.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_driver.h"
#include "engine/model/reparse.h"
#include "engine/model/symbol_table.h"
#include "engine/model/units_records.h"
#include "engine/runtime/engine_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/message_tally.h"
#include "engine/model/edited_block.h"
#include "engine/model/parse_session.h"

namespace {

// The equation section of a new model, in the order new models write it.
std::string control_section_text()
{
    const char *units = GetResourceString(msg_default_time_units);
    struct tag_control {
        const char *equation;
        int comment;
        const char *range;
    };
    const tag_control controls[] = {
        {"FINAL TIME = 100", msg_final_time_comment, ""},
        {"INITIAL TIME = 0", msg_initial_time_comment, ""},
        {"SAVEPER = TIME STEP", msg_saveper_comment, " [0,?]"},
        {"TIME STEP = 1", msg_time_step_comment, " [0,?]"},
    };
    std::string text = "********************************************************\n\t.Control\n"
                       "********************************************************~\n\t\t";
    text += GetResourceString(msg_control_group_comment);
    text += "\n\t|\n\n";
    for (const tag_control &c : controls) {
        text += c.equation;
        text += "\n\t~\t";
        text += units;
        text += c.range;
        text += "\n\t~\t";
        text += GetResourceString(c.comment);
        text += "\n\t|\n\n";
    }
    return text;
}

// Parses text as the model's equation section from in-memory lines. The parse result.
int parse_text_into(model_hnd model, const std::string &text)
{
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n') lines.emplace_back();
        else lines.back().push_back(c);
    }
    std::vector<char *> pointers;
    for (std::string &line : lines) pointers.push_back(line.data());
    pointers.push_back(nullptr);

    parse_state.scan_mode = 0;
    parse_state.tab_state = 0;
    parse_state.bracket_state = 0;
    parse_state.in_macro = 0;
    parse_state.name_lookup_mode = 0;
    parse_state.allowed_names = nullptr;
    set_edited_block(0);
    int depth = text_path.input_kind;
    int result = -1;
    if (push_line_input_lines(pointers.data(), static_cast<int>(lines.size()), 0)) {
        result = read_line(1) != 0 ? parse_model_equations(model, 0) : -1;
        while (text_path.input_kind != depth && text_path.input_kind != 0) pop_line_input();
    }
    return result;
}

// The single equation's first node past comments, or null when the symbol has none or more.
tag_expr_node *single_equation(model_hnd model, uint32_t sym)
{
    const tag_sym_entry *e = sym_entry(model, sym);
    if (!e || !e->first_equation) return nullptr;
    const tag_eq_rec *eq = equation_record(model, e->first_equation);
    if (!eq || eq->next) return nullptr;
    return first_non_comment(equation_nodes(model, e->first_equation));
}

// A plain name: a leaf naming a variable, without subscripts.
bool is_name(const tag_expr_node *n) { return expr_node_code(n) == NAME || expr_node_code(n) == VARIABLE; }

// The right side of a CONSTANT with one number or an AUXILIARY with one name; null for
// any other form (subscripts, expressions, several equations). The equation node holds
// the left side as its child and is followed by the right side.
tag_expr_node *simple_right_side(model_hnd model, uint32_t sym, int code)
{
    tag_expr_node *root = single_equation(model, sym);
    if (!root || expr_node_code(root) != code) return nullptr;
    tag_expr_node *left = node_child(root);
    if (!left || !is_name(left) || node_next(left)) return nullptr;
    tag_expr_node *right = node_next(root);  // the right side follows the equation node
    if (!right || node_next(right)) return nullptr;
    if (code == CONSTANT) return expr_node_code(right) == NUMBER ? right : nullptr;
    return is_name(right) ? right : nullptr;
}

bool is_missing(float value) { return value == static_cast<float>(missing_value); }

}  // namespace

model_hnd create_empty_model(const char *path, int with_dialog)
{
    (void)with_dialog;  // the settings dialog has no headless form: the defaults stand
    const char *file = path && *path ? path : nullptr;
    // Time's own equation (INTEG of 1 from INITIAL TIME), as a model read from a file has it:
    // without it the initialisation never sets TIME
    model_hnd model = new_model(file, 1, 0);
    if (!model) return nullptr;
    int result = parse_text_into(model, control_section_text());
    if (result != 0) {
        report(0, msg_error, GetResourceString(msg_new_model_failed), result);
        free_model(model, 0);
        return nullptr;
    }
    cache_builtin_symbols(model);
    set_message_count(msg_error, 0);
    model_head(model)->text_read = model_text_whole;
    check_model(model, 1, 1);
    stamp_model_info(model, file ? file : "");
    tag_model_block *m = model_head(model);
    m->opened = 1;
    if (!m->tool_entry) m->tool_entry = static_cast<uint8_t>(engine_services.new_tool_set_entry(0, nullptr, model));
    tag_model_settings *s = settings_of(model);
    if (s) init_sketch_defaults(s);
    return model;
}

int control_equation_value(model_hnd model, const char *name, char **units, float *value, int get,
                           uint32_t reference_sym)
{
    if (!model || !name) return 0;
    std::string key = name;
    uint32_t sym = find_symbol(model, key.data(), 0);
    if (!sym) return 0;

    if (get) {
        if (units) {
            *units = nullptr;
            const tag_sym_entry *e = sym_entry(model, sym);
            tag_units_rec *rec = e->units ? units_record(model, e->units) : nullptr;
            if (rec && rec->numerator_count == 1 && rec->denominator_count == 0) {
                const char *unit = symbol_name_text(model, units_record_symbols(rec)[0]);
                if (unit && *unit == '-') *units = scratch_strdup(unit + 1);
            }
        }
        tag_expr_node *number = simple_right_side(model, sym, CONSTANT);
        if (!number) return 0;
        if (value) *value = expr_node_number(number);
        return 1;
    }

    std::string units_part;
    if (units && *units && **units) units_part = *units;
    if (!value || (is_missing(*value) && !reference_sym)) {
        if (!units_part.empty()) {
            // the units as typed go too, or the model text would keep the old ones
            sym_entry(model, sym)->units = unit_symbol_record(model, units_part.c_str());
            sym_entry(model, sym)->units_text = 0;
        }
        return 1;
    }
    if (!simple_right_side(model, sym, CONSTANT) && !simple_right_side(model, sym, AUXILIARY)) return 0;

    // The new equation goes through the parser, so that it is stored as any typed one is.
    std::string text = symbol_name_text(model, sym);
    text += " = ";
    if (is_missing(*value)) {
        text += symbol_name_text(model, reference_sym);
    } else {
        char number[32];
        snprintf(number, sizeof number, "%.9g", static_cast<double>(*value));
        text += number;
    }
    text += " ~~|";
    // Only the equation changes: units, range, comment and group stay as they were.
    // The parser adds to the symbol's equations, so the old one is unlinked first and put
    // back when the new text fails.
    const tag_sym_entry kept = *sym_entry(model, sym);
    sym_entry(model, sym)->first_equation = 0;
    // the parser files the equation under the current group, which an earlier edit of
    // another variable may have left elsewhere: the variable stays in its own
    const uint32_t saved_group = current_group();
    if (kept.group) set_current_group(kept.group);
    const int code = parse_symbol_equations_text(model, text.c_str(), sym);
    set_current_group(saved_group);
    if (code >= first_parse_error) {
        restore_symbol_definition(sym_entry(model, sym), kept.type, kept.first_equation);
        return 0;
    }
    tag_sym_entry *after = sym_entry(model, sym);
    after->units = units_part.empty() ? kept.units : unit_symbol_record(model, units_part.c_str());
    after->units_text = units_part.empty() ? kept.units_text : 0;
    after->range_min = kept.range_min;
    after->range_max = kept.range_max;
    after->range_step = kept.range_step;
    after->comment = kept.comment;
    after->group = kept.group;
    after->type = 0;  // typed again by the next check
    return 1;
}
