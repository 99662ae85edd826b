// The input/output object dialog.
#include "gui/classic/dialogs/io_object_dialog.h"

#include <cstdio>
#include <string>

#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/shared/dialog_number_fields.h"
#include "gui/classic/shared/dialog_for_view.h"
#include "gui/classic/main/model_window_view.h"
#include "gui/classic/equations/variable_chooser.h"
#include "engine/files/graph_sets.h"
#include "engine/files/settings_record.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/sketch/io_settings.h"
#include "engine/sketch/sketch_object_text.h"
#include "engine/sketch/sketch_undo.h"
#include "engine/analysis/tool_sets.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"

using namespace winemu;

namespace {

// Edits one comment object of a sketch as a slider, a custom graph or a tool output. The run
// function puts the window and object index into a shared state record, which the dialog procedure
// and its helpers read for as long as the modal dialog lives. Initialisation decodes the object's
// stored text into the fields, and the kind buttons then decide which controls are enabled and
// what the list offers. OK turns the fields back into text, records an undo step and only then
// changes the object. A field that fails its check keeps the dialog open, with nothing stored.
enum : int32_t {
    item_slider = 1285,
    item_graph = 1281,
    item_tool = 1290,
    item_variable = 1289,
    item_minimum = 1284,
    item_maximum = 1283,
    item_step = 1279,
    item_no_links = 1282,
    item_list = 1280,
    item_pick_first = 1286,
    item_pick_second = 1287,
    item_pick_third = 1288,
    item_info = 1278,
};
constexpr uint32_t notify_changed = 768;
constexpr uint32_t notify_drop_down = 7;
// These bits of a node's spare_3 are masked off while its undo record is taken and put back
// straight afterwards.
constexpr uint8_t state_transient = 0xC0;
constexpr uint8_t io_shape = 3;

// The values are stored in the object's label_position, so renumbering them would change what
// existing objects mean. On opening, any value other than 1 or 2 is shown as a slider.
enum io_kind : int8_t { io_slider = 0, io_graph = 1, io_tool = 2 };

// There is a single instance, so only one of these dialogs can run at a time. It holds the
// object's index rather than a node pointer, and the node is looked up again whenever it is
// needed.
struct io_dialog_state {
    tag_sketch_window *window = nullptr;
    int object = 0;
    std::string list_text;  // what the list shows, kept while it is filled again
} open_dialog;

// Slider is the answer when neither of the other two buttons is checked, so a kind always results.
io_kind chosen_kind(PelgorHandle dialog)
{
    if (PelgorIsDlgButtonChecked(dialog, item_graph) == 1) return io_graph;
    if (PelgorIsDlgButtonChecked(dialog, item_tool) == 1) return io_tool;
    return io_slider;
}

void enable(PelgorHandle dialog, std::initializer_list<int32_t> items, int on)
{
    for (int32_t item : items) PelgorEnableWindow(PelgorGetDlgItem(dialog, item), on);
}

// The controls that the chosen kind uses are enabled, the others not.
void set_up_kind(PelgorHandle dialog)
{
    const io_kind kind = chosen_kind(dialog);
    if (kind == io_slider) {
        enable(dialog, {item_minimum, item_maximum, item_step, item_variable, item_pick_first, item_pick_second}, 1);
        enable(dialog, {item_list, item_pick_third}, 0);
        // The first two pick buttons serve two kinds and are relabelled here; pick_variable must
        // map them to the same variable types as these labels.
        PelgorSetDlgItemText(dialog, item_pick_first, GetResourceString(msg_io_pick_constant));
        PelgorSetDlgItemText(dialog, item_pick_second, GetResourceString(msg_io_pick_gaming));
        return;
    }
    enable(dialog, {item_minimum, item_maximum, item_step}, 0);
    enable(dialog, {item_list}, 1);
    enable(dialog, {item_variable, item_pick_first, item_pick_second, item_pick_third}, kind == io_tool);
    if (kind == io_tool) {
        PelgorSetDlgItemText(dialog, item_pick_first, GetResourceString(msg_io_pick_level));
        PelgorSetDlgItemText(dialog, item_pick_second, GetResourceString(msg_io_pick_auxiliary));
    }
    // The list is filled by posting the dialog its own drop-down notice: 1280 in the low word and
    // 7 in the high word, 460032 in all, which the procedure splits again and passes to fill_list.
    // Being posted, it is handled after the current message, when the button states and list_text
    // are settled.
    PostMessageEmulation(dialog, wm_command, item_list | (notify_drop_down << 16), 0);
}

// A nonzero graph set byte in the settings wins; zero there, or no settings, falls back to the
// model head's tool_entry, and without a head the result is 0.
int graph_set_of(model_hnd model)
{
    tag_model_settings *settings = settings_of(model);
    if (settings)
        if (int index = settings_value<uint8_t>(settings, settings_graph_set_byte)) return index;
    return model_head(model) ? model_head(model)->tool_entry : 0;
}

// Fills the list with the custom graphs of the model's graph set or with the analysis
// tools, and selects what it showed before (added when the list lacks it, so that OK
// keeps it).
void fill_list(PelgorHandle dialog)
{
    PelgorHandle list = PelgorGetDlgItem(dialog, item_list);
    const std::string shown = dialog_item_text(dialog, item_list);
    // The text has to be read before the reset empties the list. An empty field does not overwrite
    // list_text, so the value that initialise put there survives the first filling.
    if (!shown.empty()) open_dialog.list_text = shown;
    SendMessageEmulation(list, cb_reset_content, 0, 0);
    auto add = [list](const char *name) {
        if (name && *name) SendMessageEmulation(list, cb_add_string, 0, reinterpret_cast<int64_t>(name));
    };
    if (chosen_kind(dialog) == io_graph) {
        tag_graph_set *set = graph_set_at(graph_set_of(open_dialog.window->model));
        for (int i = 0; set && set->heap && set->offsets && i < set->count; i++) {
            const auto *head = graph_at<tag_graph_head>(set->heap, set->offsets[i]);
            add(head ? graph_text(set->heap, head->name) : nullptr);
        }
    } else if (tag_tool_set *tools = tool_table(0); tools && tools->slots) {
        // The tool table is a flat array of rows times per_row slots, in which unused slots are
        // null and are passed over.
        for (int slot = 0; slot < tools->rows * tools->per_row; slot++)
            if (tools->slots[slot]) add(tool_name(tools->slots[slot]));
    }
    const char *wanted = open_dialog.list_text.c_str();
    if (!*wanted) return;
    int64_t at = SendMessageEmulation(list, cb_find_string_exact, 0, reinterpret_cast<int64_t>(wanted));
    // A negative result means no exact match. The add returns the new entry's index, which the
    // selection below then uses.
    if (at < 0) at = SendMessageEmulation(list, cb_add_string, 0, reinterpret_cast<int64_t>(wanted));
    SendMessageEmulation(list, cb_set_cur_sel, static_cast<uint64_t>(at), 0);
}

// The named variable's comment in the information line, and its suggested range in the
// bound fields.
void show_named_variable(PelgorHandle dialog)
{
    model_hnd model = open_dialog.window->model;
    std::string name = dialog_item_text(dialog, item_variable);
    uint32_t sym = 0;
    if (!name.empty()) sym = find_symbol(model, name.data(), 0);
    const tag_sym_entry *e = sym_entry(model, sym);
    // A symbol whose type lies outside EXG to LAST_LEVOFF counts as not found, so its comment is
    // not shown and the information line is cleared.
    if (e && (e->type < EXG || e->type > LAST_LEVOFF)) e = nullptr;
    PelgorSetDlgItemText(dialog, item_info, e ? pool_text(model_head(model)->comment_pool, e->comment) : "");
    static constexpr int32_t range_items[3] = {item_minimum, item_maximum, item_step};
    show_variable_info(dialog, item_variable, 0, range_items);
}

void pick_variable(PelgorHandle dialog, int32_t item)
{
    const bool slider = chosen_kind(dialog) == io_slider;
    // EXG stays the type for the third button, which is enabled only for tools. The first two
    // depend on the kind: constant and gaming variable for a slider, level and auxiliary for a
    // tool.
    int type = EXG;
    if (item == item_pick_first) type = slider ? CONSTANT : LEVEL;
    if (item == item_pick_second) type = slider ? GAMING_VAR : AUXILIARY;
    const char *name = choose_variable_name(0, GetResourceString(msg_io_choose_title), nullptr, type, 0, 0,
                                            dialog_item_text(dialog, item_variable).c_str());
    // No name chosen leaves the field and the range as they were.
    if (!name || !*name) return;
    PelgorSetDlgItemText(dialog, item_variable, name);
    // a name put in by the program gives no change notice: the chosen variable's range
    // is shown here, as a typed name's is
    show_named_variable(dialog);
}

int64_t initialise(PelgorHandle dialog)
{
    tag_sketch_view *view = sketch_window_view(open_dialog.window);
    const tag_node_object *node = sketch_node(view, open_dialog.object);
    // The node can be absent by the time the dialog opens; it then ends at once with the cancelled
    // result.
    if (!node) {
        PelgorEndDialog(dialog, 0);
        return 0;
    }
    const char *stored = node_object_text(node);
    const std::string plain = stored ? decode_comment_reference(open_dialog.window->model, stored) : "";
    std::string name, rest;
    if (node->label_position == io_tool) {
        PelgorCheckDlgButton(dialog, item_tool, 1);
        io_settings_split(plain, &name, &rest);
        open_dialog.list_text = rest;
        PelgorSetDlgItemText(dialog, item_variable, name.c_str());
    } else if (node->label_position == io_graph) {
        PelgorCheckDlgButton(dialog, item_graph, 1);
        open_dialog.list_text = plain;
    } else {
        PelgorCheckDlgButton(dialog, item_slider, 1);
        // These defaults stand for whatever the stored text does not supply, since sscanf stops at
        // the first number it cannot read. A rest of "5,50" gives minimum 5, maximum 50 and a step
        // still at 0.
        double minimum = 0, maximum = 100, step = 0;
        if (io_settings_split(plain, &name, &rest)) sscanf(rest.c_str(), "%lg,%lg,%lg", &minimum, &maximum, &step);
        PelgorSetDlgItemText(dialog, item_variable, name.c_str());
        // An object without stored text starts with the box checked; otherwise the box follows the
        // node's flag.
        PelgorCheckDlgButton(dialog, item_no_links, (node->flags & node_flag_no_relay) || !stored ? 1 : 0);
        set_dialog_number(dialog, item_minimum, minimum);
        set_dialog_number(dialog, item_maximum, maximum);
        // A step of zero leaves the field blank, and settings_text reads a blank step back as 0,
        // so "no step" survives a round trip.
        if (step > 0) set_dialog_number(dialog, item_step, step);
    }
    fit_dialog_to_font(dialog, 0);
    // This comes last because it reads the kind button checked above, and the list filling it
    // posts needs list_text.
    set_up_kind(dialog);
    return 1;
}

// A field OK needs that is missing takes the focus; false then.
bool refuse(PelgorHandle dialog, int32_t item)
{
    PelgorSetFocus(PelgorGetDlgItem(dialog, item));
    return false;
}

// The settings text the fields give, in its stored form; false (with the focus on the
// field) while a field is missing or a bound does not read.
bool settings_text(PelgorHandle dialog, io_kind kind, std::string *text)
{
    model_hnd model = open_dialog.window->model;
    const std::string name = dialog_item_text(dialog, item_variable), list = dialog_item_text(dialog, item_list);
    // The graph kind is handled before the name test because it uses no variable, whose field is
    // disabled for it.
    if (kind == io_graph) {
        if (list.empty()) return refuse(dialog, item_list);
        *text = "0," + list;
        return true;
    }
    if (name.empty()) return refuse(dialog, item_variable);
    if (kind == io_tool) {
        if (list.empty()) return refuse(dialog, item_list);
        *text = encode_comment_reference(model, tool_output_text(name, list).c_str());
        return true;
    }
    double minimum = 0, maximum = 0, step = 0;
    if (!read_dialog_number(dialog, item_minimum, &minimum)) return refuse(dialog, item_minimum);
    if (!read_dialog_number(dialog, item_maximum, &maximum)) return refuse(dialog, item_maximum);
    // Unlike the two bounds, a step that is blank or does not read is accepted and becomes 0.
    if (!read_dialog_number(dialog, item_step, &step)) step = 0;
    char range[96];
    // For a variable "price" with bounds 0 and 100 and no step, the text to encode is
    // "price,0,100,0". Each %g takes at most 13 characters, so the buffer has ample room.
    snprintf(range, sizeof range, ",%g,%g,%g", minimum, maximum, step);
    *text = encode_comment_reference(model, (name + range).c_str());
    return true;
}

// Checks the fields and stores them; false when the dialog stays open.
bool store_settings(PelgorHandle dialog)
{
    const io_kind kind = chosen_kind(dialog);
    std::string text;
    if (!settings_text(dialog, kind, &text)) return false;
    tag_sketch_window *w = open_dialog.window;
    tag_sketch_view *view = sketch_window_view(w);
    const int index = open_dialog.object;
    tag_node_object *node = sketch_node(view, index);
    // With the node gone there is nothing to store, and true lets the dialog close.
    if (!node) return true;
    const uint8_t state = node->spare_3;
    node->spare_3 = static_cast<uint8_t>(state & ~state_transient);
    // The undo record has to be taken before the first lasting change below, and with the
    // transient bits cleared so that undoing does not bring them back.
    push_object_undo(w, undo_object_options, index);
    node->spare_3 = state;
    // The flag is cleared for every kind and set again only for a slider with the box checked, so
    // changing a slider into a graph or tool drops it.
    node->flags = static_cast<uint8_t>(node->flags & ~node_flag_no_relay);
    if (kind == io_slider && PelgorIsDlgButtonChecked(dialog, item_no_links) == 1) node->flags |= node_flag_no_relay;
    node->label_position = kind;
    node->shape = io_shape;
    set_sketch_object_name(view, index, text.c_str());
    w->view_changed = 1;
    sketch_window_invalidate(w);
    return true;
}

}  // namespace

// Commands carry the control's id in the low word of wparam and the notification in the high word.
// The list and the variable field send several notifications, of which one each is acted on.
int64_t io_object_dialog_proc(PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t)
{
    if (message == wm_init_dialog) return initialise(dialog);
    if (message != wm_command) return 0;
    const auto item = static_cast<int32_t>(wparam & 0xFFFF);
    const auto notification = static_cast<uint32_t>((wparam >> 16) & 0xFFFF);
    switch (item) {
    case item_slider: case item_graph: case item_tool:
        set_up_kind(dialog);
        return 1;
    case item_list:
        if (notification == notify_drop_down) fill_list(dialog);
        return 1;
    case item_variable:
        if (notification == notify_changed) show_named_variable(dialog);
        return 1;
    case item_pick_first: case item_pick_second: case item_pick_third:
        pick_variable(dialog, item);
        return 0;
    case 1:
        if (store_settings(dialog)) PelgorEndDialog(dialog, 1);
        return 1;
    case 2:
        PelgorEndDialog(dialog, 0);
        return 1;
    default: return 0;
    }
}

int run_io_object_dialog(classic_window_rec *record, int object)
{
    tag_sketch_window *w = model_window_sketch(record);
    const tag_node_object *node = w ? sketch_node(sketch_window_view(w), object) : nullptr;
    if (!node || node->kind != sketch_kind_comment) return 0;
    // The state is reset before and after the run, so no list text from one object shows up in the
    // next and no window pointer outlives the dialog.
    open_dialog = io_dialog_state{};
    open_dialog.window = w;
    open_dialog.object = object;
    const int64_t result = PelgorDialogBoxForView(io_object_dialog_template, record, io_object_dialog_proc, 0);
    open_dialog = io_dialog_state{};
    return result == 1 ? 1 : 0;
}
