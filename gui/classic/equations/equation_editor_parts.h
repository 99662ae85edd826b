// What the classic equation editor's dialog procedure and its command handler share: the
// insertion target, the editor state, the fields of the current equation and the
// write-back. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/edit/equation_box_edits.h"
#include "engine/model/model_block.h"
#include "gui/winemu/handles.h"

namespace eqed {

// Control ids of template 209 the two halves name.
enum : int32_t {
    id_cancel = 2,
    id_name = 1259, id_subscripts = 1773, id_except_list = 1785, id_equation = 1204, id_second = 1200,
    id_comment = 1188, id_max = 1222, id_min = 1223, id_increment = 1214, id_plausor_min = 1782,
    id_plausor_max = 1783,
    id_type = 1250, id_form = 1249, id_units = 1255, id_group = 1210, id_equation_choice = 1201,
    id_messages = 1205, id_function_category = 1208, id_functions = 1207, id_variable_filter = 1260,
    id_variables = 1258, id_navigation_filter = 1792, id_navigation = 1793, id_interpolation = 1820,
    id_except_check = 1794, id_supplementary = 1247, id_compact = 1772,
    id_ok = 1232, id_check_syntax = 1183, id_check_model = 1184, id_check_modified = 1185,
    id_check_as_modified = 1815, id_ok_later = 1814, id_go_selected_later = 1816, id_units_check = 1256,
    id_lookup = 1181, id_add_equation = 1178, id_next_equation = 1229, id_previous_equation = 1236,
    id_next_variable = 1230, id_previous_variable = 1238, id_back = 1237, id_delete_variable = 1193,
    id_new_variable = 1228, id_go_typed = 1186, id_go_selected = 1243, id_choose_variable = 1257,
    id_insert_function = 1179, id_bracket = 1194, id_undo = 1252, id_new_line = 1198, id_return = 1240,
    id_help = 1212, id_show_subscripts = 1798, id_leave_compact = 1800,
    id_keyword = 1202, id_second_label = 1215, id_type_note = 1225, id_full_frame = 1809,
    id_compact_frame = 1801, id_equation_frame = 1789, id_reference_panel = 1190,
};

// Box notifications of WM_COMMAND.
constexpr uint32_t note_focus = 256, note_changed = 768;

// The control that last had the focus among the boxes and fields; the keypad and the
// lists insert there.
extern int32_t insertion_target;

// The text of a control (UTF-8).
std::string item_text(winemu::PelgorHandle dialog, int32_t id);
void show_item(winemu::PelgorHandle dialog, int32_t id, bool show);

// The sub-type the type and form combos choose; the loaded one while no type is chosen.
int chosen_subtype(winemu::PelgorHandle dialog);
// Shows the keyword, boxes, lookup button and range fields of a sub-type.
void show_subtype(winemu::PelgorHandle dialog, int code);
void show_type_fields(winemu::PelgorHandle dialog, int code);

// The fields of the current equation written into the block as its text (text_changed 2
// when it differs from what was loaded). 0 without a block.
int store_current_fields(winemu::PelgorHandle dialog);

// A typing or insertion in box control (0: none in particular): the change is recorded.
void note_field_changed(winemu::PelgorHandle dialog, int32_t control);

// An insertion into the target box: the edit is marked changed.
void note_changed_after_insert(winemu::PelgorHandle dialog);

// Lays the editor out at its size: the equation frame and boxes take the width and the
// height the window gives them, the controls below keep their distance from the bottom
// edge, and a window smaller than the reference panel is enlarged to it. 0 when the
// dialog's rectangles cannot be read.
int layout_equation_editor(winemu::PelgorHandle dialog);
// Enables every control of the editor (model and symbol are not looked at).
void enable_equation_editor_controls(model_hnd model, winemu::PelgorHandle dialog, uint32_t symbol);
void show_keypad_controls(winemu::PelgorHandle dialog, bool show);
void show_subscript_controls(winemu::PelgorHandle dialog, bool force);

// Fills list 1258 (or 1793 for the navigation filter) by its filter's entry.
void fill_variable_list(winemu::PelgorHandle dialog);
void fill_navigation_list(winemu::PelgorHandle dialog);

// The model the edit works on; null without a block.
model_hnd edited_model();

int64_t command(winemu::PelgorHandle dialog, uint64_t wparam, int64_t lparam);

}  // namespace eqed
