// The classic equation editor's life, initialisation, fields and layout.
#include "gui/classic/equations/equation_editor_dialog.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <strings.h>
#include <string>

#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/shared/dialog_for_view.h"
#include "engine/edit/edit_block_apply.h"
#include "engine/edit/equation_edit_block.h"
#include "engine/edit/equation_edit_open.h"
#include "engine/edit/equation_fields.h"
#include "engine/edit/equation_rebuild.h"
#include "engine/model/edited_block.h"
#include "engine/session/equation_edit_slot.h"
#include "gui/classic/equations/equation_editor_parts.h"
#include "gui/classic/equations/equation_messages.h"
#include "gui/classic/equations/equation_write_back.h"
#include "gui/classic/equations/function_list_box.h"
#include "gui/classic/main/model_window.h"
#include "engine/model/builtin_table.h"
#include "engine/model/display_names.h"
#include "engine/model/edit_block.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_driver.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"

using namespace winemu;

namespace eqed {

// Control id shared with the editor's other code. initialise sets it back to the equation box on
// every run, and open_equation_edit does so before the dialog starts, so no target carries over
// from an earlier variable.
int32_t insertion_target = id_equation;

namespace {

// initialise clears this, and both close_equation_editor and the end of open_equation_edit set it
// again. Anything that belongs to the first pass must read it before initialise does.
bool first_opening = true;           // the dialog's handle is not recorded yet
// Also the fallback of chosen_subtype and the starting point of store_current_fields, so parts of
// the equation that have no control survive a store.
tag_equation_fields loaded;          // the split of the current equation as loaded
// store_current_fields compares its rebuilt text with this one to tell whether anything really
// changed.
std::string loaded_text;             // its text as the fields would write it back
// Combo box indexes, reselected by fill_filters. The list fills overwrite them with the current
// selection, so they must agree with the entry order of the two tables below.
int variable_filter = 0, navigation_filter = 0;
// the first lines the function list and the variable list showed when the editor closed
int64_t function_list_top = 0, variable_list_top = 0;

constexpr uint32_t dm_set_def_id = 1025;
constexpr uint32_t wm_show_window = 24;
constexpr uint32_t show_code = 5;
// Ample for range_text: "%g" of a float gives at most a dozen or so characters, such as
// -3.40282e+38.
constexpr int32_t range_texts = 64;

// Pairs a control id with the language-file message that supplies its text.
struct label_row {
    int32_t control;
    int32_t message;
};
// Labels set at every initialisation.
constexpr label_row labels[] = {
    {1787, msg_eqdlg_label_variable},  {1811, msg_eqdlg_label_units},     {1812, msg_eqdlg_label_type},
    {1804, msg_eqdlg_label_form},      {1181, msg_eqdlg_as_graph},         {1771, msg_eqdlg_label_group},
    {1256, msg_eqdlg_check_units},     {1247, msg_eqdlg_supplementary},    {1805, msg_eqdlg_label_comment},
    {1778, msg_eqdlg_label_min},       {1777, msg_eqdlg_label_max},        {1780, msg_eqdlg_label_increment},
    {1781, msg_eqdlg_label_plausor_min}, {1779, msg_eqdlg_label_plausor_max}, {1788, msg_eqdlg_label_messages},
    {1186, msg_eqdlg_go_to},           {1228, msg_eqdlg_new_variable},     {1237, msg_eqdlg_back},
    {1789, msg_eqdlg_label_equation},  {1178, msg_eqdlg_add_equation},     {1192, msg_eqdlg_label_equation_no},
    {1243, msg_eqdlg_go_to_selected},  {1794, msg_eqdlg_except},           {1814, msg_eqdlg_ok_later},
    {1815, msg_eqdlg_check_as_modified}, {1801, msg_eqdlg_label_comment},  {1800, msg_eqdlg_full_view},
    {1806, msg_eqdlg_label_functions}, {1252, msg_eqdlg_undo},             {1807, msg_eqdlg_label_variables},
    {1808, msg_eqdlg_label_keypad},    {1257, msg_eqdlg_choose},           {1809, msg_eqdlg_label_comment},
    {1772, msg_eqdlg_compact},         {1810, msg_eqdlg_label_navigate},   {1185, msg_eqdlg_check_syntax},
    {1184, msg_eqdlg_check_model},     {1193, msg_eqdlg_delete_variable},  {1798, msg_eqdlg_label_subscripts},
    {1799, msg_eqdlg_label_subscripts}, {1230, msg_eqdlg_next_variable},   {1238, msg_eqdlg_previous_variable},
    {1232, msg_button_ok},            {1179, msg_eqdlg_insert},           {1194, msg_eqdlg_bracket},
    {1198, msg_eqdlg_new_line},        {1212, msg_eqdlg_help},             {1784, msg_eqdlg_label_except_list},
};

// The keypad and lists that compact mode hides.
constexpr int32_t keypad_controls[] = {
    1257, 1208, 1207, 1168, 1169, 1170, 1171, 1172, 1173, 1174, 1175, 1176, 1177, 1235, 1224, 1180, 1234,
    1251, 1231, 1197, 1196, 1195, 1226, 1218, 1241, 1187, 1182, 1227, 1211, 1209, 1203, 1220, 1217, 1219,
    1242, 1206, 1216, 1239, 1252, 1221, 1194, 1246, 1245, 1260, 1258, 1179, 1213, 1191, 1233, 1244, 1752,
};
// Kept apart from keypad_controls because show_keypad_controls changes only the visibility of
// these labels and leaves their enabled state alone.
constexpr int32_t keypad_labels[] = {1808, 1806, 1807};

// Keys whose face is not their text.
constexpr label_row key_faces[] = {{1244, msg_eqdlg_key_space}};

// A row takes its text from the language file when message is not zero, otherwise from label_text,
// which must then not be null.
struct filter_row {
    int32_t message;  // 0: label_text
    const char *label_text;
};
// The order is a contract: the index is the entry number that fill_list_of tests, and group names
// follow from index 7. A new row means changing the fixed count and the switch there as well.
constexpr filter_row variable_filters[] = {
    {msg_code_choice_causes, nullptr}, {msg_eqdlg_filter_all, nullptr}, {msg_class_level, nullptr},
    {msg_class_auxiliary, nullptr},    {msg_class_data, nullptr},      {msg_class_initial, nullptr},
    {msg_class_constant, nullptr},
};
// Has "Causes" and "Uses" after "all", so its class entries sit one place later than in
// variable_filters: Level is 3 here and 2 there. fill_list_of subtracts 1 to make up for it, and
// groups start at index 8.
constexpr filter_row navigation_filters[] = {
    {msg_eqdlg_filter_all, nullptr}, {0, "Causes"},   {0, "Uses"},    {0, "Level"},
    {0, "Auxiliary"},              {0, "Data"},     {0, "Initial"}, {0, "Constant"},
};
constexpr const char *interpolations[] = {"Interpolate", "Hold Backward", "Look Forward", "Raw"};

tag_hblk_head **block() { return edit_block_of(session_equation_edit_slot()); }
// Can be null while no block is being edited, which the entry points test. Methods here fetch the
// head again after calls that may alter the block instead of relying on a pointer taken earlier.
tag_seq_head *head() { return seq_head(block()); }

PelgorHandle item(PelgorHandle dialog, int32_t id) { return PelgorGetDlgItem(dialog, id); }

void set_text(PelgorHandle dialog, int32_t id, const std::string &text) { PelgorSetDlgItemText(dialog, id, text.c_str()); }

int64_t send(PelgorHandle dialog, int32_t id, uint32_t message, uint64_t wparam, int64_t lparam)
{
    return PelgorSendDlgItemMessage(dialog, id, message, wparam, lparam);
}

void add_string(PelgorHandle dialog, int32_t id, const char *text)
{
    send(dialog, id, cb_add_string, 0, reinterpret_cast<int64_t>(text));
}

std::string label_of(const filter_row &row) { return row.message ? GetResourceString(row.message) : row.label_text; }

std::string display_name(model_hnd model, uint32_t sym) { return symbol_display_name(model, sym, 0); }

void set_equation_editor_labels(PelgorHandle dialog)
{
    for (const label_row &l : labels) set_text(dialog, l.control, GetResourceString(l.message));
    // Tries every id in the range; those for which keypad_text gives null keep the label set
    // above.
    for (int32_t id = 1168; id <= 1752; id++)
        if (const char *key = keypad_text(id, true)) set_text(dialog, id, key);
    // Has to come last: 1244 lies in the range just walked, and its readable face must replace any
    // text the loop gave it.
    for (const label_row &l : key_faces) set_text(dialog, l.control, GetResourceString(l.message));
}

// The distinct units texts of the model's variables, "Dmnl" first.
void fill_units(PelgorHandle dialog, model_hnd model)
{
    send(dialog, id_units, cb_reset_content, 0, 0);
    // Added before the model is looked at, so the box offers this entry even when there is no
    // model.
    add_string(dialog, id_units, "Dmnl");
    tag_model_block *m = model_head(model);
    if (!m) return;
    std::set<std::string> seen;
    for (int32_t i = 0; i < m->symbol_count; i++) {
        const tag_sym_entry *e = sym_entry(model, m->sorted_symbols[i]);
        // Groups share the symbol table with the variables, so they are skipped, as are symbols
        // without a units text.
        if (!e || !e->units_text || e->type == GROUP) continue;
        const char *units = pool_text(m->text_pool, e->units_text);
        if (!units || !*units || strcasecmp(units, "Dmnl") == 0) continue;
        std::string text = units;
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
        // The set sees the trimmed text, so "Widget" and "Widget\n" make one entry. It compares
        // case, so "Month" and "month" remain two.
        if (!text.empty() && seen.insert(text).second) add_string(dialog, id_units, text.c_str());
    }
}

void fill_filters(PelgorHandle dialog, model_hnd model)
{
    send(dialog, id_variable_filter, cb_reset_content, 0, 0);
    for (const filter_row &r : variable_filters) add_string(dialog, id_variable_filter, label_of(r).c_str());
    send(dialog, id_navigation_filter, cb_reset_content, 0, 0);
    for (const filter_row &r : navigation_filters) add_string(dialog, id_navigation_filter, label_of(r).c_str());
    send(dialog, id_group, cb_reset_content, 0, 0);
    // The empty entry stands for "no group"; show_variable_fields selects it for variables in the
    // root group or in none.
    add_string(dialog, id_group, "");
    tag_model_block *m = model_head(model);
    for (int32_t i = 0; m && i < m->symbol_count; i++) {
        uint32_t s = m->sorted_symbols[i];
        const tag_sym_entry *e = sym_entry(model, s);
        if (!e || e->type != GROUP || !e->name) continue;
        std::string name = display_name(model, s);
        // the root group, named after the file, is the empty entry: no group of its own
        if (s != m->root_group) add_string(dialog, id_group, name.c_str());
        // Appended after the fixed entries, which is why fill_list_of treats any index from 7
        // (variables) or 8 (navigation) on as a group.
        add_string(dialog, id_variable_filter, name.c_str());
        add_string(dialog, id_navigation_filter, name.c_str());
    }
    // The selections are restored after the filling, because they refer to entries that the resets
    // above removed.
    send(dialog, id_variable_filter, cb_set_cur_sel, static_cast<uint64_t>(variable_filter), 0);
    send(dialog, id_navigation_filter, cb_set_cur_sel, static_cast<uint64_t>(navigation_filter), 0);
}

std::string range_text(float value)
{
    // An unset bound shows as an empty box. The constant is narrowed to float first so that both
    // sides of the comparison have the precision of the stored field.
    if (value == static_cast<float>(missing_value)) return "";
    char text[range_texts];
    // "%g" keeps six significant digits: 0.5 shows as 0.5, and 1234567 as 1.23457e+06.
    snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// A comment shown without its leading line breaks and carriage returns.
std::string shown_comment(const char *comment)
{
    // "\r\n\r\nStock" becomes "Stock", while "a\r\nb" becomes "a\nb": line feeds are dropped only
    // until the first character has been kept.
    std::string out;
    for (const char *p = comment; *p; p++)
        if (*p != '\r' && !(out.empty() && *p == '\n')) out += *p;
    return out;
}

void show_variable_fields(PelgorHandle dialog, model_hnd model, tag_seq_head *h)
{
    const tag_sym_entry *e = sym_entry(model, h->symbol);
    if (!e) return;
    PelgorCheckDlgButton(dialog, id_supplementary, (e->flags & sym_flag_supplementary) ? 1 : 0);
    const uint32_t root = model_head(model)->root_group;
    // The name stays empty when the variable has no group, is in the root group, or its group
    // number leads to no symbol.
    std::string group = e->group && e->group != root && sym_entry(model, e->group) ? display_name(model, e->group) : "";
    // The search covers the whole list; a negative answer means that no entry matched, and the
    // name is then written into the box as plain text.
    if (send(dialog, id_group, cb_select_string, static_cast<uint64_t>(-1), reinterpret_cast<int64_t>(group.c_str())) < 0)
        set_text(dialog, id_group, group);
    // Cleared first because the code below may skip some boxes, which would otherwise go on
    // showing the previous variable's numbers.
    for (int32_t id : std::initializer_list<int32_t>{id_min, id_max, id_increment, id_plausor_min, id_plausor_max}) set_text(dialog, id, "");
    if (e->type <= LAST_VISIBLE) {
        // Each bound is written to both pairs of boxes. show_subtype later decides which pair is
        // visible, so changing the type does not need the values again.
        set_text(dialog, id_plausor_min, range_text(e->range_min));
        set_text(dialog, id_min, range_text(e->range_min));
        set_text(dialog, id_plausor_max, range_text(e->range_max));
        set_text(dialog, id_max, range_text(e->range_max));
        // A step of zero or less counts as no increment and leaves the box empty.
        if (e->range_step > 0) set_text(dialog, id_increment, range_text(e->range_step));
    }
    std::string units = h->units ? seq_text(block(), h->units) : "";
    while (!units.empty() && (units.back() == '\n' || units.back() == '\r')) units.pop_back();
    set_text(dialog, id_units, units);
    set_text(dialog, id_comment, h->comment ? shown_comment(seq_text(block(), h->comment)) : "");
}

// Runs for a new dialog and again, on the same dialog, when open_equation_edit sends
// wm_init_dialog to an editor that is already open. Work under first_opening is done once per
// dialog; the rest is repeated for the new edit block. Without a block it returns before touching
// anything.
void initialise(PelgorHandle dialog)
{
    tag_seq_head *h = head();
    if (!h) return;
    model_hnd model = h->model;
    // While this is set, note_field_changed ignores notifications, so filling the boxes from code
    // does not count as the user's editing.
    h->in_initdialog = 1;
    // Copied now because first_opening is cleared a few lines down, while the scroll position can
    // be restored only after the list is filled.
    const bool restore_variable_top = first_opening;
    if (first_opening) {
        first_opening = false;
        classic_equation_dialog = dialog;
        // The four numbers are left, top, width and height, as close_equation_editor stores them.
        // Position and size are applied separately, so either can be restored without the other; a
        // position of 0,0 counts as none stored, and so does a height of 0.
        const int32_t *dims = session_preferences().eqed_dim1;
        if (dims[0] || dims[1]) PelgorSetWindowPos(dialog, nullptr, dims[0], dims[1], 0, 0, 0x0001 | 0x0004);
        if (dims[3] > 0) PelgorSetWindowPos(dialog, nullptr, 0, 0, dims[2], dims[3], 0x0002 | 0x0004);
        send(dialog, id_type, cb_reset_content, 0, 0);
        for (const tag_eq_type_group &g : eq_type_table)
            add_string(dialog, id_type, g.label ? GetResourceString(g.label) : g.label_text);
        PelgorEnableWindow(item(dialog, id_messages), 0);
        SendMessageEmulation(dialog, dm_set_def_id, id_return, 0);
        fill_function_categories(dialog);
        fill_function_list(dialog, model);
        // Needs the filled list: a first visible line has no meaning in an empty one.
        send(dialog, id_functions, lb_set_top_index, static_cast<uint64_t>(function_list_top), 0);
        send(dialog, id_interpolation, cb_reset_content, 0, 0);
        for (const char *i : interpolations) add_string(dialog, id_interpolation, i);
        send(dialog, id_interpolation, cb_set_cur_sel, 0, 0);
        PelgorEnableWindow(item(dialog, id_lookup), 0);
    }
    // what belongs to the model is filled at every initialisation: the model may differ
    fill_units(dialog, model);
    fill_filters(dialog, model);
    h = head();
    // A second guard beside in_initdialog. It ends as soon as the fields are shown, whereas
    // in_initdialog lasts until both lists are filled.
    h->initialising = 1;
    set_text(dialog, id_cancel, GetResourceString(cancel_button_text(h)));
    PelgorEnableWindow(item(dialog, id_cancel), 1);
    if (h->symbol) {
        show_variable_fields(dialog, model, h);
        head()->text_changed = 1;
        show_current_equation(dialog);
        h = head();
        // The marks are cleared after the boxes have been filled, so a variable that was just
        // loaded starts as unchanged whatever the filling set.
        h->header_changed = h->text_changed = h->units_changed = h->group_changed = 0;
        h->initialising = 0;
        // A pending function-of wins over the jump origin: with has_function_of set and
        // jump_origin 2 the state is 1, not 6. Without it, origins 2 and 1 give states 6 and 5,
        // and anything else gives 0.
        int s = h->has_function_of ? 1 : h->jump_origin == 2 ? 6 : h->jump_origin == 1 ? 5 : 0;
        set_editor_state(dialog, static_cast<uint32_t>(s));
        // The jump origin is used up by the state just set. In state 1 it had no effect, so it is
        // kept.
        if (s != 1) head()->jump_origin = 0;
    } else {
        h->initialising = 0;
    }
    // Must follow fill_filters, whose selection says what to list, and show_current_equation,
    // because the causes entry reads the type combo box that it sets.
    fill_variable_list(dialog);
    fill_navigation_list(dialog);
    if (restore_variable_top)
        send(dialog, id_variables, lb_set_top_index, static_cast<uint64_t>(variable_list_top), 0);
    // The remembered variable filter and scroll position serve one initialisation. The navigation
    // filter is not reset and carries over to the next variable.
    variable_filter = 0;
    variable_list_top = 0;
    head()->in_initdialog = 0;
    const bool compact = PelgorIsDlgButtonChecked(dialog, id_compact) == 1;
    show_item(dialog, id_leave_compact, compact);
    show_item(dialog, id_compact_frame, compact);
    show_item(dialog, id_full_frame, !compact);
    // Visibility is settled before the layout below, which divides the space according to what is
    // visible.
    show_keypad_controls(dialog, !compact);
    set_equation_editor_labels(dialog);
    layout_equation_editor(dialog);
    // Follows the show_item calls because those disable what they hide, and this enables every
    // child again.
    enable_equation_editor_controls(model, dialog, head()->symbol);
    insertion_target = id_equation;
    PelgorSetFocus(item(dialog, id_equation));
}

// A child's rectangle in the dialog's client coordinates.
PelgorRect child_rect(PelgorHandle dialog, int32_t id) { return PelgorWindowRectInClient(dialog, item(dialog, id)); }

void place(PelgorHandle dialog, int32_t id, int64_t x, int64_t y, int64_t w, int64_t h)
{
    // Sizes are held to at least 1, since callers subtract margins and positions from the window's
    // width: 40 - 5 - 60 gives -25, which becomes 1.
    PelgorSetWindowPos(item(dialog, id), nullptr, static_cast<int32_t>(x), static_cast<int32_t>(y),
                       static_cast<int32_t>(std::max<int64_t>(w, 1)), static_cast<int32_t>(std::max<int64_t>(h, 1)), 0x0004);
}

}  // namespace

std::string item_text(PelgorHandle dialog, int32_t id)
{
    PelgorHandle h = item(dialog, id);
    if (!h) return "";
    int64_t n = SendMessageEmulation(h, wm_get_text_length, 0, 0);
    // One byte more than the reported length leaves room for the terminator: 5 characters get a
    // buffer of 6. A length of zero or less still gives a valid buffer of one byte.
    std::string text(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
    PelgorGetDlgItemText(dialog, id, text.data(), static_cast<int32_t>(text.size()));
    // Cut at the first terminator, since the control may have copied fewer characters than it
    // announced.
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Ties visibility and enabled state together, so a control hidden this way cannot keep the
// keyboard focus order. An id the dialog does not have is ignored.
void show_item(PelgorHandle dialog, int32_t id, bool show)
{
    PelgorHandle h = item(dialog, id);
    if (!h) return;
    PelgorShowWindow(h, show ? show_code : 0);
    PelgorEnableWindow(h, show ? 1 : 0);
}

model_hnd edited_model()
{
    tag_seq_head *h = head();
    return h ? h->model : nullptr;
}

// The inverse of show_type_fields: the type picks a run of subtypes and the form is an offset
// within it. If a type's run starts at 4, its third form gives 4 + 2 = 6.
int chosen_subtype(PelgorHandle dialog)
{
    int group = static_cast<int>(send(dialog, id_type, cb_get_cur_sel, 0, 0));
    // With no type selected, as show_type_fields leaves it for codes it cannot show, the loaded
    // code is returned, so storing the equation does not turn it into another kind.
    if (group < 0 || group >= static_cast<int>(std::size(eq_type_table))) return loaded.subtype;
    int entry = static_cast<int>(send(dialog, id_form, cb_get_cur_sel, 0, 0));
    if (entry < 0 || entry >= eq_type_table[group].n_subtypes) entry = 0;
    return eq_type_table[group].first_subtype + entry;
}

void show_type_fields(PelgorHandle dialog, int code)
{
    send(dialog, id_form, cb_reset_content, 0, 0);
    // These codes have no entry in the type box, so the selection is removed instead of showing a
    // wrong type.
    if (code < 0 || code > eq_subtype_test_input) {
        send(dialog, id_type, cb_set_cur_sel, static_cast<uint64_t>(-1), 0);
        PelgorEnableWindow(item(dialog, id_form), 0);
        return;
    }
    int group = subtype_group(code);
    const tag_eq_type_group &g = eq_type_table[group];
    send(dialog, id_type, cb_set_cur_sel, static_cast<uint64_t>(group), 0);
    for (int i = 0; i < g.n_subtypes; i++) {
        const tag_eq_subtype &s = eq_subtype_table[g.first_subtype + i];
        add_string(dialog, id_form, s.label ? GetResourceString(s.label) : s.label_text);
    }
    send(dialog, id_form, cb_set_cur_sel, static_cast<uint64_t>(code - g.first_subtype), 0);
    // With a single form there is nothing to choose, so the box shows it but stays disabled.
    PelgorEnableWindow(item(dialog, id_form), g.n_subtypes >= 2 ? 1 : 0);
}

void show_subtype(PelgorHandle dialog, int code)
{
    const bool known = code >= 0 && code <= eq_subtype_none;
    set_text(dialog, id_keyword, known ? eq_subtype_table[code].keyword : "");
    // An unknown code is treated as having one text, which hides the second box.
    int texts = known ? eq_subtype_table[code].n_texts : 1;
    // Also records the code in the edit block's head, so the block agrees with what the dialog
    // shows.
    if (tag_seq_head *h = head()) h->subtype = static_cast<int8_t>(code);
    if (texts >= 2) {
        set_text(dialog, id_second_label, code == eq_subtype_constraint ? ":IMPLIES:"
                                          : code == eq_subtype_with_lookup ? "Look up"
                                                                           : GetResourceString(msg_form_initial_value));
    }
    show_item(dialog, id_second, texts >= 2);
    show_item(dialog, id_second_label, texts >= 2);
    const bool lookup = code == eq_subtype_with_lookup || code == eq_subtype_lookup;
    show_item(dialog, id_lookup, lookup);
    // The increment box and its label 1780 go together and belong to constants alone.
    show_item(dialog, id_increment, code == eq_subtype_constant);
    show_item(dialog, 1780, code == eq_subtype_constant);
    // Constraints and test inputs use the second pair of range boxes in place of the ordinary
    // pair; exactly one pair is shown.
    const bool plausor = code == eq_subtype_constraint || code == eq_subtype_test_input;
    for (int32_t id : std::initializer_list<int32_t>{id_plausor_min, id_plausor_max, 1781, 1779}) show_item(dialog, id, plausor);
    for (int32_t id : std::initializer_list<int32_t>{id_min, id_max, 1777, 1778}) show_item(dialog, id, !plausor);
    // Needed here because the equation frame is divided between the boxes according to whether the
    // second one is visible.
    layout_equation_editor(dialog);
}

// The controls appear when forced, when the variable has several equations, or when the subscripts
// box holds text. That last test reads the control itself, so load_fields fills the boxes before
// calling this.
void show_subscript_controls(PelgorHandle dialog, bool force)
{
    tag_seq_head *h = head();
    const bool shown = force || (h && h->neq > 1) || !item_text(dialog, id_subscripts).empty();
    show_item(dialog, id_show_subscripts, !shown);
    if (shown) {
        PelgorShowWindow(item(dialog, 1799), show_code);
        for (int32_t id : std::initializer_list<int32_t>{id_subscripts, id_except_check, id_add_equation, id_go_selected}) show_item(dialog, id, true);
        PelgorShowWindow(item(dialog, 534), show_code);
        PelgorShowWindow(item(dialog, 535), show_code);
        show_item(dialog, id_equation_choice, true);
        show_item(dialog, 1192, true);
        // With three equations, index 0 shows only "next" and index 2 only "previous", because 2 +
        // 1 < 3 fails.
        show_item(dialog, id_previous_equation, h && h->current_equation > 0);
        show_item(dialog, id_next_equation, h && static_cast<uint32_t>(h->current_equation) + 1 < h->neq);
        const bool except = PelgorIsDlgButtonChecked(dialog, id_except_check) == 1;
        show_item(dialog, id_except_list, except);
        show_item(dialog, 1784, except);
    } else {
        for (int32_t id : std::initializer_list<int32_t>{1799, id_subscripts, id_except_check, 1784, id_except_list, id_add_equation, 534, 535,
                           id_previous_equation, id_next_equation, id_equation_choice, 1192})
            show_item(dialog, id, false);
    }
}

void show_keypad_controls(PelgorHandle dialog, bool show)
{
    for (int32_t id : keypad_labels) PelgorShowWindow(item(dialog, id), show ? show_code : 0);
    for (int32_t id : keypad_controls) show_item(dialog, id, show);
    // The loop above has just shown 1213 with the rest, so this has to follow it to hide the key
    // again for other subtypes.
    if (show) show_item(dialog, 1213, chosen_subtype(dialog) == eq_subtype_constraint || chosen_subtype(dialog) == eq_subtype_test_input);
}

// Writes the boxes back into the edit block as the text of the current equation. Returns 0, with
// the block's equation list unchanged, when there is no such equation or the text could not be
// added, and 1 otherwise.
int store_current_fields(PelgorHandle dialog)
{
    tag_hblk_head **b = block();
    tag_seq_head *h = seq_head(b);
    if (!h || h->current_equation < 0 || static_cast<uint32_t>(h->current_equation) >= h->neq) return 0;
    // Starts from the fields as loaded and replaces those the dialog can show, so the others reach
    // the rebuilt text unchanged.
    tag_equation_fields fields = loaded;
    fields.name = item_text(dialog, id_name);
    fields.subscripts = item_text(dialog, id_subscripts);
    fields.has_subscripts = !fields.subscripts.empty();
    fields.has_except = PelgorIsDlgButtonChecked(dialog, id_except_check) == 1;
    fields.except_list = item_text(dialog, id_except_list);
    fields.subtype = chosen_subtype(dialog);
    fields.first = item_text(dialog, id_equation);
    fields.second = item_text(dialog, id_second);
    std::string text = rebuild_equation_text(fields);
    uint32_t off = hblk_add_string(b, text.c_str());
    if (!off) return 0;
    // Taken again because adding the string works on the block that holds the head.
    h = seq_head(b);
    // Equations are held as offsets into the block, so storing means pointing the slot at the
    // newly added text.
    hblk_ptr(b, h->equations)[h->current_equation] = off;
    // Bit 1 of text_changed marks a changed text already stored; bit 0 marks edits still in the
    // boxes. So 1 or 3 becomes 2 here, and 0 stays 0 if the rebuilt text is the same as before.
    if (h->text_changed || text != loaded_text) h->text_changed = 2;
    // The stored text becomes the new reference, so a second store without edits finds no
    // difference.
    loaded_text = text;
    return 1;
}

void note_field_changed(PelgorHandle dialog, int32_t control)
{
    tag_seq_head *h = head();
    // Filling controls from code also raises change notifications; either flag marks those as not
    // the user's.
    if (!h || h->in_initdialog || h->initialising) return;
    h->clean = 0;
    // A negative index means that the control is not one of the equation boxes and has no undo of
    // its own to drop.
    int box = equation_box_index(control);
    if (box >= 0) drop_box_undo(session_equation_edit_slot(), box);
    // Only the first edit since the last load or store switches to state 2. A text_changed of 2
    // becomes 3 here, which keeps the mark of earlier stored changes.
    if (!(head()->text_changed & 1)) {
        head()->text_changed |= 1;
        set_editor_state(dialog, 2);
    }
}

// Works from the controls' present places, not from fixed ones: each pass measures how far the
// rows must move and moves them by that amount. Returns 0 when the reference panel or the window's
// measurements are not available, and 1 after a layout.
int layout_equation_editor(PelgorHandle dialog)
{
    PelgorRect client{}, window{};
    if (!item(dialog, id_reference_panel) || !PelgorGetClientRect(dialog, &client) || !PelgorGetWindowRect(dialog, &window))
        return 0;
    // below the reference panel's size the editor is enlarged to it: the controls that keep
    // their places would be cut off. It is also kept as high as the equation frame needs
    // for two lines in each box (four name-box heights): the panel's height is the
    // template's, and the font fit may have made the rows higher than that.
    const PelgorRect panel = child_rect(dialog, id_reference_panel), ok = child_rect(dialog, id_ok);
    const PelgorRect frame = child_rect(dialog, id_equation_frame), name = child_rect(dialog, id_name);
    const int64_t frame_height = frame.bottom - frame.top, least_frame = 6 + 4 * (name.bottom - name.top);
    const int64_t least_width = panel.right - panel.left;
    // With a name box 20 high the frame needs 6 + 80 = 86. If it is now 70 and OK ends at 400, the
    // client must be 400 + 5 + 86 - 70 = 421 high, even if the panel is only 410.
    const int64_t least_height = std::max<int64_t>(panel.bottom - panel.top, ok.bottom + 5 + least_frame - frame_height);
    const bool enlarge = client.right < least_width || client.bottom < least_height;
    const int64_t width = std::max<int64_t>(client.right, least_width);
    const int64_t height = std::max<int64_t>(client.bottom, least_height);
    // everything below the equation frame keeps its distance from the bottom edge; while
    // the window is enlarged the size message that follows lays it out once more. The
    // frame never goes below its least height: every pass moves the rows below by what
    // the frame grew, so a frame cut short would leave them over it for good.
    const int64_t shift = std::max<int64_t>(height - (enlarge ? 31 : 5) - ok.bottom, least_frame - frame_height);
    const bool compact = PelgorIsDlgButtonChecked(dialog, id_compact) == 1;
    // Read from the control's actual visibility, so show_subtype must have shown or hidden the
    // second box before calling this.
    const bool second = PelgorIsWindowVisible(item(dialog, id_second)) != 0;
    // moved down by the shift, the right edge margin pixels from the client's
    auto stretch = [&](int32_t id, const PelgorRect &r, int64_t margin) {
        place(dialog, id, r.left, r.top + shift, width - margin - r.left, r.bottom - r.top);
    };
    bool below = false;  // past the first equation box
    // The order of the children matters: those before the equation box stay put, except the frame,
    // which must come before that box because the box is sized from the grown frame. Those after
    // it move down.
    for (PelgorHandle child = PelgorGetWindowRelative(dialog, 5); child; child = PelgorGetWindowRelative(child, 2)) {
        const auto id = static_cast<int32_t>(PelgorGetDlgCtrlID(child));
        // Measured just before the child is moved. As the shift is added to this place, a control
        // placed twice in one pass would travel twice.
        const PelgorRect r = child_rect(dialog, id);
        if (!below) {
            if (id == id_equation_frame) {
                // For a client 500 high with OK ending at 400, the shift is 500 - 5 - 400 = 95.
                // The frame grows by 95 and the rows below move by 95, which puts OK's lower edge
                // at 495.
                place(dialog, id, r.left, r.top, width - 3 - r.left, r.bottom - r.top + shift);
            } else if (id == id_equation) {
                below = true;
                // the frame's inside, 3 pixels in from its edges, both rows included
                const PelgorRect grown = child_rect(dialog, id_equation_frame);
                const int64_t top = grown.top + 3, area = grown.bottom - 3 - top + 1;
                // The second box gets two fifths. A frame from 100 to 200 gives top 103 and area
                // 95, so the second box is 38 high and the first 57; the second then starts at
                // 160.
                const int64_t second_height = second ? area * 2 / 5 : 0;
                const int64_t box_width = width - r.left - 5;
                place(dialog, id_equation, r.left, top, box_width, area - second_height);
                if (second) {
                    place(dialog, id_second, r.left, top + area - second_height, box_width, second_height);
                    const PelgorRect label = child_rect(dialog, id_second_label);
                    place(dialog, id_second_label, 4, top + area - second_height, label.right - label.left,
                          label.bottom - label.top);
                }
                // a long keyword ("= WITH LOOKUP (") wraps in its narrow label: the label
                // reaches down to the second box, or the first box's end, so that each of
                // its lines shows
                const PelgorRect keyword = child_rect(dialog, id_keyword);
                // With area 95 and a second box of 38 the label gets 95 - 38 - 20 = 37. It starts
                // 20 below the top at 123 and so ends at 160, where the second box begins. A label
                // that is already taller keeps its height.
                const int64_t keyword_height = std::max<int64_t>(keyword.bottom - keyword.top,
                                                                 area - second_height - 20);
                place(dialog, id_keyword, 4, top + 20, keyword.right - keyword.left, keyword_height);
            }
            continue;
        }
        switch (id) {
        // The second box and its label already have their places inside the frame; shifting them
        // here would push them out of it.
        case id_second:
        case id_second_label:
        case id_reference_panel: break;  // placed with the first box, or never shown
        // the last of their rows take the width the window gives: the messages, the list
        // of variables to go to, and the comment while the keypad and lists are hidden;
        // the exception list, the variable list and the messages label have neighbours to
        // their right in this template and keep their widths
        case id_messages: stretch(id, r, 2); break;
        case id_navigation: stretch(id, r, 3); break;
        case id_compact_frame:
            if (compact) stretch(id, r, 3);
            else place(dialog, id, r.left, r.top + shift, r.right - r.left, r.bottom - r.top);
            break;
        case id_comment:
            if (compact) {
                // The comment lies inside the frame, 12 below its top and 4 above its bottom: for
                // a frame from 300 to 380 it starts at 312 and is 64 high. The frame must
                // therefore come before the comment among the children.
                const PelgorRect around = child_rect(dialog, id_compact_frame);  // moved already
                place(dialog, id, r.left, around.top + 12, width - 5 - r.left, around.bottom - 4 - around.top - 12);
            } else {
                place(dialog, id, r.left, r.top + shift, r.right - r.left, r.bottom - r.top);
            }
            break;
        default: place(dialog, id, r.left, r.top + shift, r.right - r.left, r.bottom - r.top); break;
        }
    }
    PelgorInvalidateRect(dialog, nullptr, 1);
    if (enlarge) {
        // the frame around the client as the toolkit draws it
        const int64_t frame_width = (window.right - window.left) - client.right;
        const int64_t frame_height = (window.bottom - window.top) - client.bottom;
        // The call takes the outer size, so the border is added to the wanted client size: a
        // window 410 wide with a client of 400 that needs 450 is set to 460.
        PelgorSetWindowPos(dialog, nullptr, 0, 0, static_cast<int32_t>(width + frame_width),
                           static_cast<int32_t>(height + frame_height), swp_keep_position | swp_keep_order);
    }
    return 1;
}

void enable_equation_editor_controls(model_hnd, PelgorHandle dialog, uint32_t)
{
    // every control of the editor: a hidden one stays out of sight and out of the tab order
    for (PelgorHandle child = PelgorGetWindowRelative(dialog, 5); child; child = PelgorGetWindowRelative(child, 2))
        PelgorEnableWindow(child, 1);
}

// Fills either list from a filter entry. The navigation flag says which table the entry number
// belongs to, since the same number means different things in the two.
void fill_list_of(PelgorHandle dialog, int32_t list, int entry, bool navigation)
{
    // Emptied before any test, so a return without a block or model leaves an empty list and not
    // the names of another variable.
    send(dialog, list, lb_reset_content, 0, 0);
    tag_seq_head *h = head();
    if (!h) return;
    model_hnd model = h->model;
    tag_model_block *m = model_head(model);
    if (!m) return;
    auto add = [&](uint32_t s) {
        std::string name = display_name(model, s);
        send(dialog, list, lb_add_string, 0, reinterpret_cast<int64_t>(name.c_str()));
    };
    // the causes entry: the block's uses, the variable itself left out unless it is a
    // level or has several equations
    if ((!navigation && entry == 0) || (navigation && entry == 1)) {
        // The first of the uses is the variable itself, so starting at 1 leaves it out. A level or
        // a variable with several equations can rightly be its own cause and starts at 0.
        const bool own = send(dialog, id_type, cb_get_cur_sel, 0, 0) == 4 || h->neq > 1;
        for (uint32_t i = own ? 0 : 1; i < h->uses_count; i++)
            if (uint32_t s = seq_word(block(), h->uses, i)) add(s);
        return;
    }
    // No list of users is kept, so each other symbol's equation is loaded into a temporary block
    // and its uses are searched for the edited variable. The cost grows with the size of the
    // model.
    if (navigation && entry == 2) {
        for (int32_t i = 0; i < m->symbol_count; i++) {
            uint32_t s = m->sorted_symbols[i];
            if (s == h->symbol || !sym_entry(model, s)) continue;
            tag_hblk_head **probe = edit_block_create();
            if (!probe) continue;
            intptr_t slot = reinterpret_cast<intptr_t>(probe);
            // Zeroed so that a load that fills in nothing leaves uses_count at 0, and the symbol
            // is then not listed.
            tag_seq_head copy{};
            load_variable_into_edit_block(model, s, &copy, &slot);
            bool uses = false;
            // Starts at 1 because entry 0 is the loaded variable itself, not something it uses.
            for (uint32_t k = 1; k < copy.uses_count && !uses; k++) uses = seq_word(probe, copy.uses, k) == h->symbol;
            // Freed inside the loop, whether or not a use was found; otherwise one block per
            // symbol would pile up.
            edit_block_free(&slot);
            if (uses) add(s);
        }
        return;
    }
    // groups follow the fixed entries
    const int fixed = navigation ? 8 : 7;
    uint32_t group = 0;
    if (entry >= fixed) {
        char name[256] = "";
        // A group entry carries no symbol number, so the group is found again by the name shown in
        // the filter box.
        int64_t n = PelgorComboBoxGetText(item(dialog, navigation ? id_navigation_filter : id_variable_filter), name, sizeof name);
        if (n > 0) group = find_symbol(model, name, 0);
    }
    for (int32_t i = 0; i < m->symbol_count; i++) {
        uint32_t s = m->sorted_symbols[i];
        const tag_sym_entry *e = sym_entry(model, s);
        if (!e) continue;
        const int t = e->type;
        // A symbol of type 0 with a name is listed as a variable too, in the group entries and
        // under "all", though in none of the single classes.
        const bool named_new = t == 0 && e->name;
        std::string name = display_name(model, s);
        // Names beginning with "#" are kept out of the fixed entries, but choosing a group still
        // lists them.
        if (entry < fixed && name.starts_with("#")) continue;
        bool take = false;
        // Navigation's "Level", entry 3, becomes 2, the same number as in the variable list, so
        // one switch serves both.
        const int kind = navigation ? entry - 1 : entry;  // both lists from "every variable" on
        if (entry >= fixed) {
            take = e->group == group && (t == LEVEL || t == AUXILIARY || t == EXG || t == CONSTANT ||
                                         t == UNCHANGABLE_CONSTANT || t == INITIAL || named_new);
        } else if ((navigation && entry == 0) || (!navigation && entry == 1)) {
            take = t == LEVEL || t == AUXILIARY || t == EXG || t == CONSTANT || t == UNCHANGABLE_CONSTANT ||
                   t == INITIAL || t == STRING_VARIABLE || named_new || (navigation && t == LOOKUP);
        } else {
            switch (kind) {
            case 2: take = t == LEVEL; break;
            case 3: take = t == AUXILIARY; break;
            case 4: take = t == EXG; break;
            case 5: take = t == INITIAL; break;
            case 6: take = t == CONSTANT || t == UNCHANGABLE_CONSTANT; break;
            default: break;
            }
        }
        if (take) add(s);
    }
}

// Reads the selection from the combo box and remembers it for the next initialisation. No
// selection counts as entry 0.
void fill_variable_list(PelgorHandle dialog)
{
    int entry = static_cast<int>(send(dialog, id_variable_filter, cb_get_cur_sel, 0, 0));
    variable_filter = entry < 0 ? 0 : entry;
    fill_list_of(dialog, id_variables, variable_filter, false);
}

void fill_navigation_list(PelgorHandle dialog)
{
    int entry = static_cast<int>(send(dialog, id_navigation_filter, cb_get_cur_sel, 0, 0));
    navigation_filter = entry < 0 ? 0 : entry;
    fill_list_of(dialog, id_navigation, navigation_filter, true);
}

// Splits one equation's text over the boxes and sets the state that store_current_fields later
// compares against. The caret is an offset into the whole text and is carried over to the box
// holding that part.
void load_fields(PelgorHandle dialog, const std::string &text, size_t caret)
{
    tag_seq_head *h = head();
    if (!h) return;
    loaded = tag_equation_fields{};
    {
        // The split is given a copy of the head, so nothing it writes there reaches the block
        // being edited.
        tag_seq_head copy = *h;
        split_equation_text(&copy, text.c_str(), 0, &loaded);
    }
    set_text(dialog, id_name, loaded.name);
    set_text(dialog, id_subscripts, loaded.subscripts);
    PelgorCheckDlgButton(dialog, id_except_check, loaded.has_except ? 1 : 0);
    set_text(dialog, id_except_list, loaded.except_list);
    set_text(dialog, id_equation, loaded.first);
    set_text(dialog, id_second, loaded.second);
    // The controls that depend on the type come after the texts, because show_subscript_controls
    // reads the subscripts box and the exception check box.
    show_type_fields(dialog, loaded.subtype);
    show_subtype(dialog, loaded.subtype);
    show_subscript_controls(dialog, false);
    // Must follow show_subscript_controls, which may just have shown these two; a lookup has no
    // use for them here.
    if (loaded.subtype == eq_subtype_lookup) {
        show_item(dialog, id_except_check, false);
        show_item(dialog, id_except_list, false);
    }
    // The reference is the rebuilt text and not the text passed in. Rebuilding may alter spacing,
    // and comparing with the raw text would then report a change where the user made none.
    tag_equation_fields again = loaded;
    again.subtype = loaded.subtype;
    loaded_text = rebuild_equation_text(again);
    // the caret where the text argument falls
    int32_t box = id_name;
    size_t at = caret;
    if (head()->rewritten == 1) {
        box = id_equation;
        at = loaded.first.size();
    } else if (caret >= loaded.second_pos && !loaded.second.empty()) {
        box = id_second;
        at = std::min(caret - loaded.second_pos, loaded.second.size());
    } else if (caret >= loaded.first_pos) {
        box = id_equation;
        at = std::min(caret - loaded.first_pos, loaded.first.size());
    }
    // Equal start and end place the caret without selecting text.
    send(dialog, box, em_set_sel, at, static_cast<int64_t>(at));
}

}  // namespace eqed

using namespace eqed;

// Shows the block's current equation in the boxes and names the variable in the title. It replaces
// what the boxes hold, so edits worth keeping must go through store_current_fields first.
void show_current_equation(PelgorHandle dialog)
{
    tag_hblk_head **b = block();
    tag_seq_head *h = seq_head(b);
    if (!h) return;
    // An index outside the list, for instance after equations were removed, falls back to the
    // first equation.
    if (h->current_equation < 0 || static_cast<uint32_t>(h->current_equation) >= h->neq) h->current_equation = 0;
    uint32_t off = seq_word(b, h->equations, h->current_equation);
    std::string text = off ? seq_text(b, off) : "Error";
    load_fields(dialog, text, off ? text.size() : 0);
    h = head();
    std::string title = GetResourceString(msg_edit_title);
    if (h->symbol && sym_entry(h->model, h->symbol)) title += display_name(h->model, h->symbol);
    if (h->neq > 1) {
        // The index counts from zero and the title from one: index 1 of 3 shows as (2/3).
        title += " (" + std::to_string(h->current_equation + 1) + "/" + std::to_string(h->neq) + ")";
        send(dialog, id_equation_choice, cb_reset_content, 0, 0);
        for (uint32_t i = 0; i < h->neq; i++) add_string(dialog, id_equation_choice, std::to_string(i + 1).c_str());
        send(dialog, id_equation_choice, cb_set_cur_sel, static_cast<uint64_t>(h->current_equation), 0);
    }
    if (title.size() > 1024) title.resize(1024);
    PelgorSetWindowText(dialog, title.c_str());
    // The boxes now match the block, so the mark for unstored edits goes, while the mark for
    // stored changes stays: 3 becomes 2. It follows load_fields, whose writes to the boxes may
    // have set the bit.
    head()->text_changed &= static_cast<uint8_t>(~1u);
}

// Ends the editing state even when dialog is null; only the remembering of places and the ending
// of the dialog need the window.
void close_equation_editor(PelgorHandle dialog, int result)
{
    classic_equation_dialog = nullptr;
    first_opening = true;
    clear_equation_messages();
    edit_block_free(session_equation_edit_slot());
    if (dialog) {
        // Read while the controls still exist, before PelgorEndDialog. A negative answer is stored
        // as 0, so it can be used as a first line later.
        function_list_top = std::max<int64_t>(send(dialog, id_functions, lb_get_top_index, 0, 0), 0);
        variable_list_top = std::max<int64_t>(send(dialog, id_variables, lb_get_top_index, 0, 0), 0);
    }
    PelgorRect r{};
    if (dialog && PelgorGetWindowRect(dialog, &r)) {
        int32_t *dims = session_preferences().eqed_dim1;
        // Stored as left, top, width and height for initialise: a window from 100,80 to 900,680
        // gives 100, 80, 800, 600.
        dims[0] = static_cast<int32_t>(r.left);
        dims[1] = static_cast<int32_t>(r.top);
        dims[2] = static_cast<int32_t>(r.right - r.left);
        dims[3] = static_cast<int32_t>(r.bottom - r.top);
    }
    if (dialog) PelgorEndDialog(dialog, result);
}

int64_t equation_editor_dialog_proc(PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam)
{
    switch (message) {
    case wm_init_dialog:
        // the font is fitted once; the dialog stays on re-initialisation
        if (first_opening) fit_dialog_to_font(dialog, -4);
        // Follows the font fit, since initialise clears first_opening and its layout measures the
        // rows as the fit left them.
        initialise(dialog);
        return 0;
    case wm_size: layout_equation_editor(dialog); return 0;
    case wm_show_window:
        // a size kept from the last opening is laid out once the window has it
        if (session_preferences().eqed_dim1[3] > 0) PostMessageEmulation(dialog, wm_size, 0, -1);
        // Laid out at once as well, because the posted size message is handled only after this
        // one.
        layout_equation_editor(dialog);
        return 0;
    case wm_command: return command(dialog, wparam, lparam);
    case wm_sys_command:
        // The low four bits of a system command are used by the system itself and must be masked
        // off before comparing. Closing the window then takes the same path as the cancel button.
        if ((wparam & 0xFFF0) == sys_command_close) return command(dialog, id_cancel, 0);
        return 0;
    default: return 0;
    }
}

// Returns 1 only when the dialog ended with a positive result. It returns 0 when there is no
// model, when the block could not be built, and also when an open editor was reused.
int open_equation_edit(classic_window_rec *record, uint32_t symbol)
{
    tag_sketch_state *s = model_window_state(record);
    if (!s || !s->model) return 0;
    model_hnd model = s->model;
    set_unknown_name_mode(0);
    // Comes before the dialog is shown or initialised again, because initialise takes the model
    // and the variable from this block.
    if (!build_edit_block(model, reinterpret_cast<uint64_t>(record->window), symbol, 0, session_equation_edit_slot())) return 0;
    if (classic_equation_dialog) {
        // One editor serves all variables: the open dialog is filled afresh from the new block,
        // and the call that first opened it is still the one waiting for its result.
        SendMessageEmulation(classic_equation_dialog, wm_init_dialog, 0, 0);
        return 0;
    }
    insertion_target = id_equation;
    int64_t result = PelgorDialogBoxForView(equation_editor_template, record, equation_editor_dialog_proc, 1);
    // an editor ended some other way leaves no block behind
    if (*session_equation_edit_slot()) edit_block_free(session_equation_edit_slot());
    // Repeats the resets of close_equation_editor for a dialog that did not end through it; a
    // stale handle would make the next opening send its message to a window that is gone.
    classic_equation_dialog = nullptr;
    first_opening = true;
    return result > 0 ? 1 : 0;
}

// Finds a window for the model and opens the editor there. Returns 16 when no window can be found
// and 0 otherwise, whatever the editor's own result was.
int classic_edit_variable_equation(model_hnd model, uint32_t symbol)
{
    classic_window_rec *record = nullptr;
    // The loop runs to the end, so with several windows on one model the last in the list is used.
    for (classic_window_rec *r : classic_model_windows()) {
        tag_sketch_state *s = model_window_state(r);
        if (s && s->model == model) record = r;
    }
    // With the editor already open, the active model window will do if none shows this model.
    if (!record && classic_equation_dialog) record = active_model_window();
    if (!record) return 16;
    open_equation_edit(record, symbol);
    return 0;
}
