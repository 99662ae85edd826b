// The custom graph and table dialogs: the published edit record shown in the controls of
// template 156 or 262 and, when the user stores, rebuilt from them alone.
#include "gui/classic/outputs/custom_graph_dialogs.h"

#include <cfloat>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/dialogs/font_dialog.h"
#include "gui/classic/outputs/graph_preview.h"
#include "gui/classic/shared/long_list.h"
#include "engine/files/graph_definitions.h"
#include "engine/runtime/colour_font_text.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"

using namespace winemu;

namespace {

// Controls of both templates (a table template has no 357).
enum : int32_t {
    id_turn_into_table = 333,
    id_cumulative = 334,
    id_dots = 335,
    id_stack_fill = 336,
    id_x_div = 337,
    id_height = 338,
    id_stamp2 = 339,
    // Ids ending in _first are the base of a run of consecutive ids, one per graph row; row r uses
    // base + r, so row 2 has its second name in 342. In the table dialog the first id of such a
    // run serves as the entry field for a new row.
    id_second_first = 340,
    id_label_intervals = 346,
    id_line_first = 347,
    id_max_points = 353,
    id_name = 354,
    id_legend_bit0 = 355,
    id_not_stacked = 356,
    id_legend_bit1 = 357,
    id_legend_bit2 = 358,
    id_store_as_new = 359,
    id_dataset_first = 360,
    id_same_scale_first = 366,  // rows 1 to 5
    id_stack_label = 371,
    id_stack_count = 372,
    id_soft_bounds = 373,
    id_stacked = 374,
    id_stamp = 375,
    id_style = 376,
    id_preview = 377,
    id_title = 378,
    id_units_first = 379,
    id_variable_first = 385,
    // Pick buttons lie exactly six ids above the variable fields they fill: 391 belongs to 385,
    // 396 to 390. dialog_proc relies on this distance.
    id_pick_first = 391,
    id_y_div = 397,
    id_width = 398,
    id_wip = 399,
    id_x_max = 400,
    id_x_min = 401,
    id_x_axis = 402,
    id_pick_x_axis = 403,
    id_x_label = 404,
    id_y_max_first = 405,
    id_y_min_first = 411,
    id_stack_label2 = 515,
    id_add_comment = 469,
    id_add_row = 470,
    id_print_every = 471,
    id_cell_width = 472,
    id_comment = 473,
    id_first_cell_width = 474,
    id_font = 475,
    id_format = 476,
    id_rows = 477,
    // The table's time bounds have ids of their own, while the name, title, width and height ids
    // are shared by both templates.
    id_table_x_max = 478,
    id_table_x_min = 479,
    id_take_back = 480,
    id_no_time = 481,
    id_delete_row = 482,
    id_plain_numbers = 483,
    id_special_time = 484,
    id_time_down = 485,
    id_further_store = 1890,
};
// The control ids are spaced for six rows. A larger value would run into neighbours: 340 + 6 is
// already 346, the label intervals box.
constexpr int graph_rows = 6;
constexpr int n_styles = 5;
// The position in this array is the value stored in graph_style, because start adds the texts in
// this order and store_graph takes the list's selected index. Reordering the entries changes what
// stored numbers select.
const int32_t style_messages[n_styles] = {msg_graph_style_0, msg_graph_style_1, msg_graph_style_2, msg_graph_style_3,
                                          msg_graph_style_4};
constexpr uint32_t item_bytes = sizeof(tag_graph_item);
// Bounds the search in settle_name: suffixes run from _0 to _9999.
constexpr int max_name_suffix = 10000;

void *edited = nullptr;        // the edit record the running dialog works on
// Set through show_custom_graph_store_button before a dialog opens, read once in start, and
// cleared by run_dialog when that dialog ends, so a request holds for a single run.
bool further_store_shown = false;

// Tells the template by a control that the table template lacks, not by the record's kind. The two
// can differ: the table template also opens on a graph record, which start handles.
bool table_mode(PelgorHandle dialog) { return PelgorGetDlgItem(dialog, id_legend_bit1) == nullptr; }

// Reads at most 1024 characters plus the terminator. A control that yields nothing gives an empty
// string, since the buffer starts empty.
std::string text_of(PelgorHandle dialog, int32_t id)
{
    char text[1025] = "";
    PelgorGetDlgItemText(dialog, id, text, sizeof text);
    return text;
}
// Null is shown as an empty field, which lets callers pass heap_text's result on directly even
// where the record has no text.
void set_text(PelgorHandle dialog, int32_t id, const char *text) { PelgorSetDlgItemText(dialog, id, text ? text : ""); }
// The formatted text is also what storing reads back, so the format sets the precision a value
// keeps: with "%.1f" a width of 12.34 comes back as 12.3.
void set_number(PelgorHandle dialog, int32_t id, const char *format, double value)
{
    char text[64];
    snprintf(text, sizeof text, format, value);
    set_text(dialog, id, text);
}
void set_int(PelgorHandle dialog, int32_t id, int value)
{
    char text[32];
    snprintf(text, sizeof text, "%d", value);
    set_text(dialog, id, text);
}
// True for state 1 alone. The dots box has a third state, 2, so its state is read directly instead
// of through here.
bool checked(PelgorHandle dialog, int32_t id) { return PelgorIsDlgButtonChecked(dialog, id) == 1; }
// 5 and 0 are the Windows show and hide commands.
void show(PelgorHandle dialog, int32_t id, bool visible) { PelgorShowWindow(PelgorGetDlgItem(dialog, id), visible ? 5 : 0); }

// On an empty or unreadable field *value keeps what it held. Callers depend on this: they put the
// "not set" value in place first and then ignore the result.
bool read_float(PelgorHandle dialog, int32_t id, float *value)
{
    double v = 0;
    if (sscanf(text_of(dialog, id).c_str(), "%lg", &v) != 1) return false;
    *value = static_cast<float>(v);
    return true;
}
// Like read_float, leaves *value alone when no number can be read; one variable can therefore
// serve several fields as long as the result is tested before it is used.
bool read_int(PelgorHandle dialog, int32_t id, int *value) { return sscanf(text_of(dialog, id).c_str(), "%d", value) == 1; }

tag_hblk_head **edit_heap() { return graph_edit_heap(); }
// Offset 0 stands for "no text" throughout the record and comes back as null, as it does when
// there is no edit heap.
const char *heap_text(uint32_t off)
{
    tag_hblk_head **heap = edit_heap();
    return off && heap ? hblk_text(heap, off) : nullptr;
}
// A field's text put into the edit heap; 0 for an empty field.
uint32_t field_to_heap(PelgorHandle dialog, int32_t id)
{
    const std::string text = text_of(dialog, id);
    return text.empty() || !edit_heap() ? 0 : hblk_add_string(edit_heap(), text.c_str());
}
uint32_t text_to_heap(const std::string &text)
{
    return text.empty() || !edit_heap() ? 0 : hblk_add_string(edit_heap(), text.c_str());
}

// A dataset name wins over the index. Indexes are shown counting from 1, so 0 gives "*1" and 2
// gives "*3"; -2 gives "*B", and -1 leaves the field empty. store_graph parses the same notation.
std::string dataset_field_text(const tag_graph_item &item)
{
    if (const char *name = heap_text(item.dataset)) return name;
    if (item.dataset_index == -2) return "*B";
    if (item.dataset_index >= 0) return "*" + std::to_string(item.dataset_index + 1);
    return "";
}

// --- the row list of the table dialog

int64_t list_count(PelgorHandle list) { return SendMessageEmulation(list, long_list_count, 0, 0); }
// The buffer has one byte more than the reported length for the terminator, and the resize drops
// it again. A negative length, the list's answer for no such line, gives an empty string.
std::string list_line(PelgorHandle list, int64_t index)
{
    const int64_t length = SendMessageEmulation(list, long_list_text_length, static_cast<uint64_t>(index), 0);
    if (length < 0) return "";
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessageEmulation(list, long_list_get_text, static_cast<uint64_t>(index), reinterpret_cast<int64_t>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}
void add_line(PelgorHandle dialog, const std::string &line)
{
    SendMessageEmulation(PelgorGetDlgItem(dialog, id_rows), long_list_add, 0, reinterpret_cast<int64_t>(line.c_str()));
}
// The bar separates the parts of a row line, so a bar typed into a field has to go before the line
// is put together; otherwise split_bars would shift the later parts.
std::string without_bars(std::string text)
{
    for (char &c : text)
        if (c == '|') c = ' ';
    return text;
}
// A leading bar marks a comment, and a second one is put before text that starts with a blank. So
// " x" becomes "|| x"; taking it back drops one bar and leaves "| x", and adding that again gives
// "|| x" once more.
std::string comment_line(const std::string &text) { return "|" + std::string(!text.empty() && text[0] == ' ' ? "|" : "") + text; }

// Joins variable, dataset, second and format with three bars, then empties the fields. Without a
// variable nothing is added and the other fields keep their text. The non-empty variable also
// ensures that a row line can't be mistaken for a comment, which begins with a bar.
void add_row_line(PelgorHandle dialog)
{
    if (text_of(dialog, id_variable_first).empty()) return;
    std::string line = without_bars(text_of(dialog, id_variable_first)) + "|" + without_bars(text_of(dialog, id_dataset_first)) +
                       "|" + without_bars(text_of(dialog, id_second_first)) + "|" + without_bars(text_of(dialog, id_format));
    add_line(dialog, line);
    for (int32_t id : {id_variable_first, id_dataset_first, id_second_first, id_format}) set_text(dialog, id, "");
}
void add_comment_line(PelgorHandle dialog)
{
    const std::string text = text_of(dialog, id_comment);
    if (text.empty()) return;
    add_line(dialog, comment_line(text));
    set_text(dialog, id_comment, "");
}

// Keeps empty parts, so positions stay fixed: "a||c" gives "a", "" and "c". There is at least one
// part even for an empty line.
std::vector<std::string> split_bars(const std::string &line)
{
    std::vector<std::string> parts(1);
    for (char c : line) {
        if (c == '|') parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

// Moves the selected line out of the list and back into the entry fields. With no selection it
// returns before touching the fields.
void take_back_line(PelgorHandle dialog)
{
    PelgorHandle list = PelgorGetDlgItem(dialog, id_rows);
    if (SendMessageEmulation(list, long_list_current, 0, 0) < 0) return;
    // texts typed but not yet added are kept as lines first
    add_row_line(dialog);
    add_comment_line(dialog);
    // Asked again because the two calls above may have added lines to the list.
    const int64_t current = SendMessageEmulation(list, long_list_current, 0, 0);
    if (current < 0) return;
    const std::string line = list_line(list, current);
    SendMessageEmulation(list, long_list_delete, static_cast<uint64_t>(current), 0);
    // The selection is dropped along with the line, so a second press needs a new choice instead
    // of taking back whatever line moved up.
    SendMessageEmulation(list, long_list_set_current, static_cast<uint64_t>(-1), 0);
    if (!line.empty() && line[0] == '|') {
        set_text(dialog, id_comment, line.substr(1).c_str());
        return;
    }
    const std::vector<std::string> parts = split_bars(line);
    const int32_t fields[] = {id_variable_first, id_dataset_first, id_second_first, id_format};
    // A line with fewer than four parts empties the remaining fields, so no text of an earlier row
    // is left in them.
    for (size_t i = 0; i < 4; i++) set_text(dialog, fields[i], i < parts.size() ? parts[i].c_str() : "");
}

// --- starting

void fill_graph(PelgorHandle dialog, const tag_graph_def *g)
{
    set_text(dialog, id_x_axis, heap_text(g->x_axis));
    set_text(dialog, id_x_label, heap_text(g->x_label));
    if (g->x_min != graph_not_set_min) set_number(dialog, id_x_min, "%g", g->x_min);
    if (g->x_max != graph_not_set_max) set_number(dialog, id_x_max, "%g", g->x_max);
    // One value feeds two boxes: -1 ticks the fill box, 1 and 2 are states of the dots box, and
    // anything else leaves the dots box clear. dialog_proc keeps the two from being ticked
    // together.
    if (g->dots == -1) PelgorCheckDlgButton(dialog, id_stack_fill, 1);
    else PelgorCheckDlgButton(dialog, id_dots, g->dots == 1 || g->dots == 2 ? g->dots : 0);
    // Cumulative takes precedence over stack, as in store_graph.
    if (g->cumulative) {
        PelgorCheckDlgButton(dialog, id_cumulative, 1);
    } else if (g->stack) {
        PelgorCheckDlgButton(dialog, id_stacked, 1);
        // The record holds the shown count plus one, with 1 meaning stacked without a count. A
        // stack of 4 shows 3, and a stack of 1 leaves the field empty.
        if (g->stack > 1) set_int(dialog, id_stack_count, g->stack - 1);
    } else {
        PelgorCheckDlgButton(dialog, id_not_stacked, 1);
    }
    PelgorCheckDlgButton(dialog, id_label_intervals, g->label_intervals != 0);
    PelgorCheckDlgButton(dialog, id_soft_bounds, g->soft_bounds != 0);
    PelgorCheckDlgButton(dialog, id_wip, g->head.wip != 0);
    if (g->max_points) set_int(dialog, id_max_points, g->max_points);
    if (g->x_div) set_int(dialog, id_x_div, g->x_div);
    if (g->y_div) set_int(dialog, id_y_div, g->y_div);
    set_text(dialog, id_stamp, heap_text(g->stamp));
    set_text(dialog, id_stamp2, heap_text(g->stamp2));
    if (g->width != 0) set_number(dialog, id_width, "%.1f", g->width);
    if (g->height != 0) set_number(dialog, id_height, "%.1f", g->height);
    PelgorCheckDlgButton(dialog, id_legend_bit0, (g->no_legend & 1) != 0);
    PelgorCheckDlgButton(dialog, id_legend_bit1, (g->no_legend & 2) != 0);
    PelgorCheckDlgButton(dialog, id_legend_bit2, (g->no_legend & 4) != 0);

    int row = 0;
    int8_t previous_scale = 0;
    for (uint32_t off = g->first; off && row < graph_rows && edit_heap(); row++) {
        // The item is copied out of the heap, so the loop works with its own values and goes on by
        // the offset in next.
        const tag_graph_item item = *reinterpret_cast<const tag_graph_item *>(hblk_ptr(edit_heap(), off));
        set_text(dialog, id_variable_first + row, heap_text(item.name));
        set_text(dialog, id_second_first + row, heap_text(item.second));
        if (item.y_min != graph_not_set_min) set_number(dialog, id_y_min_first + row, "%g", item.y_min);
        if (item.y_max != graph_not_set_max) set_number(dialog, id_y_max_first + row, "%g", item.y_max);
        if (item.line) set_int(dialog, id_line_first + row, item.line);
        set_text(dialog, id_units_first + row, heap_text(item.units));
        set_text(dialog, id_dataset_first + row, dataset_field_text(item).c_str());
        // The box of a row says that it shares the scale of the row above. Row 0 has no such box,
        // hence the base id plus row - 1. Scales 0, 0, 1 tick the box of row 1 and leave that of
        // row 2 clear.
        if (row > 0) PelgorCheckDlgButton(dialog, id_same_scale_first + row - 1, item.scale == previous_scale);
        previous_scale = item.scale;
        off = item.next;
    }
}

// The label is where the dialog keeps the chosen font until it is stored: store_table and
// choose_table_font read it back from two characters after the first hyphen. The resource text
// must therefore have a hyphen and one more character directly before the font.
void show_font_label(PelgorHandle dialog, const yfont &font)
{
    char *field = nullptr;
    write_font_field(&font, nullptr, &field, 1, 1);
    char label[256];
    snprintf(label, sizeof label, GetResourceString(msg_table_font_label), field ? field : "");
    set_text(dialog, id_font, label);
}

void fill_table(PelgorHandle dialog, const tag_table_def *t)
{
    if (t->width) set_int(dialog, id_width, t->width);
    if (t->height) set_int(dialog, id_height, t->height);
    if (t->x_min != graph_na) set_number(dialog, id_table_x_min, "%g", t->x_min);
    if (t->x_max != graph_na) set_number(dialog, id_table_x_max, "%g", t->x_max);
    if (t->special_time != graph_na) set_number(dialog, id_special_time, "%g", t->special_time);
    // An interval of 0 is treated like "not set" and leaves the field empty; store_table then
    // turns the empty field into graph_na.
    if (t->print_every != graph_na && t->print_every != 0) set_number(dialog, id_print_every, "%g", t->print_every);
    PelgorCheckDlgButton(dialog, id_time_down, t->time_down != 0);
    PelgorCheckDlgButton(dialog, id_no_time, t->no_time != 0);
    set_int(dialog, id_first_cell_width, t->first_cell_width);
    set_int(dialog, id_cell_width, t->cell_width);
    // The box has the opposite sense of the field: ticked means pretty_numbers is 0. store_table
    // inverts it again.
    PelgorCheckDlgButton(dialog, id_plain_numbers, t->pretty_numbers == 0);
    if (t->font.face[0]) show_font_label(dialog, t->font);
}

int64_t start(PelgorHandle dialog)
{
    // no dialog font configured is no reason to stop: the template's own font stays
    fit_dialog_to_font(dialog, 0);
    auto *head = static_cast<tag_graph_head *>(edited);
    if (!head) return 0;
    const bool table = table_mode(dialog);
    // Hidden but still filled and selected, because store_graph reads the style from this list.
    // Without it a stored graph would lose its graph_style.
    show(dialog, id_style, false);
    if (!further_store_shown) show(dialog, id_further_store, false);
    PelgorHandle styles = PelgorGetDlgItem(dialog, id_style);
    for (int32_t message : style_messages)
        SendMessageEmulation(styles, cb_add_string, 0, reinterpret_cast<int64_t>(GetResourceString(message)));
    const bool is_graph = head->kind != graph_kind_table;
    // Both pointers view the same record, and head->kind decides which one may be read. A style
    // outside 0 to 4 falls back to 0.
    const auto *g = static_cast<const tag_graph_def *>(edited);
    const auto *t = static_cast<const tag_table_def *>(edited);
    const int style = is_graph && g->graph_style >= 0 && g->graph_style < n_styles ? g->graph_style : 0;
    SendMessageEmulation(styles, cb_set_cur_sel, static_cast<uint64_t>(style), 0);
    PelgorSetFocus(PelgorGetDlgItem(dialog, id_title));

    set_text(dialog, id_name, heap_text(head->name));
    const int items = is_graph ? g->items : t->items;
    // No title and no items marks a fresh record: apart from the name, the controls keep the
    // template's state, with "not stacked" as the default choice.
    if (!head->title && items == 0) {
        PelgorCheckDlgButton(dialog, id_not_stacked, 1);
        if (!table) update_stack_controls(dialog);
        return 1;
    }
    set_text(dialog, id_title, heap_text(head->title));
    if (!table) {
        if (is_graph) fill_graph(dialog, g);
        update_stack_controls(dialog);
        return 1;
    }
    // A graph record opened in the table template has no table settings to show, but its items
    // still become row lines below, as both kinds chain the same item type.
    if (!is_graph) fill_table(dialog, t);
    const uint32_t first = is_graph ? g->first : t->first;
    for (uint32_t off = first; off && edit_heap();) {
        const tag_graph_item item = *reinterpret_cast<const tag_graph_item *>(hblk_ptr(edit_heap(), off));
        // Gives null for an item with neither a name nor a second text; such an item gets no line
        // and so isn't stored again.
        if (const char *line = format_table_row_text(reinterpret_cast<tag_graph_item *>(hblk_ptr(edit_heap(), off)), edit_heap()))
            add_line(dialog, line);
        off = item.next;
    }
    return 1;
}

// --- storing

// A name free in the edited set: field 354 when given (0 after the report when it is
// taken), else the title or the kind's word, with "_0", "_1", ... when that is taken.
bool settle_name(PelgorHandle dialog, bool table)
{
    std::string name = text_of(dialog, id_name);
    if (!name.empty()) {
        // The check hands back a usable name, or null when this one can't be used.
        if (check_custom_graph_name(graph_edit_model(), name.c_str(), 1)) return true;
        report(0, msg_box_error, GetResourceString(msg_custom_name_taken), name.c_str());
        // Selects the whole text so that typing replaces the refused name.
        SendMessageEmulation(PelgorGetDlgItem(dialog, id_name), em_set_sel, 0, 32767);
        PelgorSetFocus(PelgorGetDlgItem(dialog, id_name));
        return false;
    }
    std::string base = text_of(dialog, id_title);
    if (base.empty()) base = table ? "TABLE" : "GRAPH";
    const char *free_name = check_custom_graph_name(graph_edit_model(), base.c_str(), 1);
    for (int n = 0; !free_name && n < max_name_suffix; n++)
        free_name = check_custom_graph_name(graph_edit_model(), (base + "_" + std::to_string(n)).c_str(), 1);
    if (!free_name) return false;
    // The name goes into the field, not just into a variable, because rebuild_record reads it from
    // there. If the suffixes ran out above, the dialog simply stays open.
    set_text(dialog, id_name, free_name);
    return true;
}

// A new item at the end of the chain whose last item is *last (0 for none yet).
tag_graph_item *append_item(uint32_t *first, uint32_t *last, uint32_t *made)
{
    const uint32_t off = hblk_append(edit_heap(), item_bytes, 0);
    if (!off) return nullptr;
    if (*last) reinterpret_cast<tag_graph_item *>(hblk_ptr(edit_heap(), *last))->next = off;
    else *first = off;
    *last = off;
    *made = off;
    return reinterpret_cast<tag_graph_item *>(hblk_ptr(edit_heap(), off));
}

void store_graph(PelgorHandle dialog, tag_graph_def *g)
{
    const int64_t style = SendMessageEmulation(PelgorGetDlgItem(dialog, id_style), cb_get_cur_sel, 0, 0);
    g->graph_style = static_cast<int8_t>(style >= 0 && style < n_styles ? style : 0);
    // Three boxes packed into one byte: the first and third ticked give 1 + 4 = 5.
    g->no_legend = static_cast<uint8_t>((checked(dialog, id_legend_bit0) ? 1 : 0) | (checked(dialog, id_legend_bit1) ? 2 : 0) |
                                        (checked(dialog, id_legend_bit2) ? 4 : 0));
    g->x_axis = field_to_heap(dialog, id_x_axis);
    g->x_label = field_to_heap(dialog, id_x_label);
    // Empty bounds keep the "not set" values that rebuild_record put there; an empty width or
    // height further down keeps the 0 from its memset.
    read_float(dialog, id_x_min, &g->x_min);
    read_float(dialog, id_x_max, &g->x_max);
    g->dots = static_cast<int8_t>(checked(dialog, id_stack_fill) ? -1 : PelgorIsDlgButtonChecked(dialog, id_dots));
    if (checked(dialog, id_cumulative)) {
        g->cumulative = 1;
    } else if (checked(dialog, id_stacked)) {
        int count = 0;
        const bool empty = text_of(dialog, id_stack_count).empty();
        // One more than the typed count, the reverse of fill_graph: 3 is stored as 4, and an empty
        // or unreadable field as 1, so that stacking remains on without a count.
        g->stack = static_cast<uint8_t>(empty || !read_int(dialog, id_stack_count, &count) ? 1 : count + 1);
    }
    g->label_intervals = checked(dialog, id_label_intervals);
    g->soft_bounds = checked(dialog, id_soft_bounds);
    const bool wip = checked(dialog, id_wip);
    g->head.wip = wip;
    int value = 0;
    if (read_int(dialog, id_max_points, &value)) g->max_points = static_cast<int16_t>(value);
    if (read_int(dialog, id_x_div, &value)) g->x_div = static_cast<int16_t>(value);
    if (read_int(dialog, id_y_div, &value)) g->y_div = static_cast<int16_t>(value);
    g->stamp = field_to_heap(dialog, id_stamp);
    g->stamp2 = field_to_heap(dialog, id_stamp2);
    read_float(dialog, id_width, &g->width);
    read_float(dialog, id_height, &g->height);

    uint32_t first = 0, last = 0, made = 0;
    int8_t scale = 0;
    int16_t stored = 0;
    for (int row = 0; row < graph_rows; row++) {
        const std::string variable = text_of(dialog, id_variable_first + row);
        if (variable.empty()) continue;
        // The first stored row has scale 0. Each later one starts a new scale unless its box is
        // ticked: three rows with row 1 ticked and row 2 clear get 0, 0 and 1. Testing stored
        // first also keeps row 0 from asking for a box it doesn't have.
        if (stored > 0 && !checked(dialog, id_same_scale_first + row - 1)) scale++;
        tag_graph_item item{};
        // Default for a dataset field that is empty or can't be parsed. On the next opening -1
        // shows as an empty field and 0 as "*1".
        item.dataset_index = wip ? -1 : 0;
        item.y_min = graph_not_set_min;
        item.y_max = graph_not_set_max;
        read_float(dialog, id_y_min_first + row, &item.y_min);
        read_float(dialog, id_y_max_first + row, &item.y_max);
        item.scale = scale;
        item.plain = variable.find('[') == std::string::npos;
        item.name = text_to_heap(variable);
        item.second = field_to_heap(dialog, id_second_first + row);
        if (read_int(dialog, id_line_first + row, &value)) item.line = static_cast<int8_t>(value);
        item.units = field_to_heap(dialog, id_units_first + row);
        const std::string dataset = text_of(dialog, id_dataset_first + row);
        // Text without a leading star is a dataset name. After a star, B or b gives -2, and a
        // digit from 1 to 9 gives the index one lower, so "*3" is stored as 2.
        if (!dataset.empty() && dataset[0] != '*') item.dataset = text_to_heap(dataset);
        else if (dataset.size() >= 2 && (dataset[1] == 'B' || dataset[1] == 'b')) item.dataset_index = -2;
        else if (dataset.size() >= 2 && dataset[1] >= '1' && dataset[1] <= '9') item.dataset_index = static_cast<int8_t>(dataset[1] - '1');
        // The row's texts were added to the heap before this call, so the pointer it returns is
        // used at once, with no further append in between. When no space is left the chain ends
        // with the rows stored so far, and items counts just those.
        tag_graph_item *at = append_item(&first, &last, &made);
        if (!at) break;
        *at = item;
        stored++;
    }
    g = static_cast<tag_graph_def *>(edited);
    g->first = first;
    g->items = stored;
}

void store_table(PelgorHandle dialog, tag_table_def *t)
{
    float number = 0;
    // Read as a number with decimals and then truncated, so "80.5" is accepted and gives 80.
    if (read_float(dialog, id_width, &number)) t->width = static_cast<int16_t>(number);
    if (read_float(dialog, id_height, &number)) t->height = static_cast<int16_t>(number);
    // Unlike a bare read_float, this overwrites the field when nothing can be read. It has to,
    // since the cleared record holds 0, which would count as a real time.
    auto read_or_na = [&](int32_t id, float *field) {
        if (!read_float(dialog, id, field)) *field = graph_na;
    };
    read_or_na(id_table_x_min, &t->x_min);
    read_or_na(id_table_x_max, &t->x_max);
    read_or_na(id_print_every, &t->print_every);
    read_or_na(id_special_time, &t->special_time);
    t->time_down = checked(dialog, id_time_down);
    t->no_time = checked(dialog, id_no_time);
    int value = 0;
    t->first_cell_width = static_cast<int16_t>(read_int(dialog, id_first_cell_width, &value) ? value : 0);
    t->cell_width = static_cast<int16_t>(read_int(dialog, id_cell_width, &value) ? value : 0);
    t->pretty_numbers = !checked(dialog, id_plain_numbers);
    // The font comes from the button's label, not from the old record, which has been cleared by
    // now. A label without a hyphen leaves the font zeroed, and fill_table shows no font for an
    // empty face.
    const std::string label = text_of(dialog, id_font);
    if (const size_t hyphen = label.find('-'); hyphen != std::string::npos && hyphen + 2 <= label.size())
        read_font_field(&t->font, label.c_str() + hyphen + 2, nullptr, nullptr);

    PelgorHandle list = PelgorGetDlgItem(dialog, id_rows);
    const int64_t n = list_count(list);
    uint32_t first = 0;
    int16_t rows = 0;
    // from the last line to the first, each new row in front, so the chain keeps list order
    for (int64_t i = n - 1; i >= 0; i--) {
        const std::string line = list_line(list, i);
        tag_graph_item item{};
        // The counterpart of format_table_row_text: one leading bar is dropped and the rest
        // becomes the comment. In a row line such as "Flow|run1||" the parts are name, dataset,
        // second and format, and empty ones become offset 0.
        if (!line.empty() && line[0] == '|') {
            item.second = text_to_heap(line.substr(1));
        } else {
            const std::vector<std::string> parts = split_bars(line);
            auto part = [&parts](size_t k) { return k < parts.size() ? parts[k] : std::string(); };
            item.name = text_to_heap(part(0));
            item.plain = part(0).find('[') == std::string::npos;
            item.dataset = text_to_heap(part(1));
            item.second = text_to_heap(part(2));
            item.text = text_to_heap(part(3));
        }
        item.next = first;
        const uint32_t off = hblk_append(edit_heap(), item_bytes, 0);
        if (!off) break;
        *reinterpret_cast<tag_graph_item *>(hblk_ptr(edit_heap(), off)) = item;
        first = off;
        rows++;
    }
    t = static_cast<tag_table_def *>(edited);
    t->first = first;
    t->items = rows;
}

// Rebuilds the edit record from the controls. False when the dialog stays (a name taken,
// a graph without a first variable); *ends_as_table when 333 ends it on the record as it was.
bool rebuild_record(PelgorHandle dialog, int32_t command, bool *ends_as_table)
{
    const bool table = table_mode(dialog);
    // Text typed but not yet added as a line counts as part of the table, so it is moved into the
    // list before the list is read.
    if (table) {
        add_row_line(dialog);
        add_comment_line(dialog);
    }
    // The checks that can refuse come before the record is cleared, so a false result leaves
    // record and heap as they were. A settled name may already stand in its field.
    if (!settle_name(dialog, table)) return false;
    if (!table && text_of(dialog, id_variable_first).empty()) {
        if (command == id_turn_into_table) {
            *ends_as_table = true;
            return false;
        }
        report(0, msg_box_error, "%s", GetResourceString(msg_custom_graph_no_variable));
        return false;
    }
    tag_hblk_head **heap = edit_heap();
    if (!heap || !edited) return false;
    // From here on the controls are the sole source: a setting that has no control, or isn't read
    // back from one, is lost. The record must be at least graph_def_chunk_bytes long, whichever
    // kind it holds.
    std::memset(edited, 0, graph_def_chunk_bytes);
    // the heap starts empty again: only what the controls show survives
    hblk_set_used(heap, hblk_header_words);
    auto *head = static_cast<tag_graph_head *>(edited);
    head->kind = table ? graph_kind_table : graph_kind_graph;
    head->name = field_to_heap(dialog, id_name);
    // An empty title is stored as a single blank, so it has an offset other than 0 and start
    // doesn't take a stored record without items for a fresh one.
    const std::string title = text_of(dialog, id_title);
    // a title that is the name stays the name, so that no TITLE is written for it
    head->title = title == text_of(dialog, id_name) && head->name ? head->name : text_to_heap(title.empty() ? " " : title);
    if (table) {
        auto *t = static_cast<tag_table_def *>(edited);
        t->x_min = t->x_max = graph_na;
        store_table(dialog, t);
    } else {
        auto *g = static_cast<tag_graph_def *>(edited);
        // Set before store_graph because the cleared 0 would be a real bound, and an empty field
        // doesn't overwrite it.
        g->x_min = graph_not_set_min;
        g->x_max = graph_not_set_max;
        store_graph(dialog, g);
    }
    return true;
}

// Runs after the record was rebuilt under the old name, replaces only the name and commits. Blanks
// and commas become underscores: "my graph,2" is tried as "my_graph_2". An empty answer, a name
// differing only in case, or a refused one changes nothing further. The dialog stays open in each
// case.
void store_under_new_name(PelgorHandle dialog)
{
    const std::string old_name = text_of(dialog, id_name);
    const char *answer = prompt_text_input(dialog, GetResourceString(msg_custom_new_name_title), old_name.c_str(), nullptr);
    if (!answer || !*answer) return;
    std::string name = answer;
    for (char &c : name)
        if (c == ' ' || c == ',') c = '_';
    if (strcasecmp(name.c_str(), old_name.c_str()) == 0) return;
    const char *accepted = check_custom_graph_name(graph_edit_model(), name.c_str(), 0);
    if (!accepted) return;
    set_text(dialog, id_name, accepted);
    auto *head = static_cast<tag_graph_head *>(edited);
    // The new name is a new heap text instead of an overwrite, because title may share the old
    // name's offset and must keep its text.
    head->name = text_to_heap(accepted);
    detach_graph_edit();
    commit_edited_definition(table_mode(dialog) ? 1 : 0);
}

// Results handed to the caller of the dialog: 1 stored, 2 the further store button, -1 to go on as
// a table, and 0 from cancel. With -1 the record is still a graph: untouched if it had no first
// variable, otherwise rebuilt from the controls.
void store(PelgorHandle dialog, int32_t command)
{
    bool ends_as_table = false;
    if (!rebuild_record(dialog, command, &ends_as_table)) {
        if (ends_as_table) PelgorEndDialog(dialog, -1);
        return;
    }
    switch (command) {
    case id_preview:
        // the rebuilt record is shown as it stands; the dialog stays for more editing
        if (static_cast<tag_graph_head *>(edited)->kind == graph_kind_graph) preview_custom_graph(dialog, graph_edit_model(), edited, edit_heap());
        return;
    case id_store_as_new: store_under_new_name(dialog); return;
    case id_turn_into_table: PelgorEndDialog(dialog, -1); return;
    case id_further_store: PelgorEndDialog(dialog, 2); return;
    default: PelgorEndDialog(dialog, 1); return;
    }
}

// Without an installed chooser, or when nothing is chosen, the field keeps its text.
void pick_variable(PelgorHandle dialog, int32_t field)
{
    const char *chosen = gui_services.variable_chooser
                             ? gui_services.variable_chooser(0, GetResourceString(msg_custom_pick_title), nullptr, 0, 0, 0, nullptr)
                             : nullptr;
    if (chosen && *chosen) set_text(dialog, field, chosen);
}

// Starts from the font in the label, or from these defaults if there is none. The choice goes back
// into the label alone and reaches the record when the table is stored.
void choose_table_font(PelgorHandle dialog)
{
    yfont font{0, 10, 0, ""};
    const std::string label = text_of(dialog, id_font);
    if (const size_t hyphen = label.find('-'); hyphen != std::string::npos && hyphen + 2 <= label.size())
        read_font_field(&font, label.c_str() + hyphen + 2, nullptr, nullptr);
    if (choose_font_dialog(&font, 0)) show_font_label(dialog, font);
}

int64_t dialog_proc(PelgorHandle dialog, uint32_t message, uint64_t wparam)
{
    if (message == wm_init_dialog) return start(dialog);
    if (message != wm_command) return 0;
    const auto id = static_cast<int32_t>(wparam & 0xFFFF);
    const auto notification = static_cast<uint32_t>((wparam >> 16) & 0xFFFF);
    switch (id) {
    case 2: PelgorEndDialog(dialog, 0); return 1;
    case id_dots:
        // Tests for any state but 0, since the third state of this box must clear the fill box
        // too.
        if (PelgorIsDlgButtonChecked(dialog, id_dots)) PelgorCheckDlgButton(dialog, id_stack_fill, 0);
        return 1;
    case id_stack_fill:
        if (checked(dialog, id_stack_fill)) PelgorCheckDlgButton(dialog, id_dots, 0);
        return 1;
    case id_cumulative:
    case id_not_stacked:
    case id_stacked: update_stack_controls(dialog); return 1;
    case id_pick_x_axis: pick_variable(dialog, id_x_axis); return 1;
    case id_add_comment: add_comment_line(dialog); return 1;
    case id_add_row: add_row_line(dialog); return 1;
    case id_font: choose_table_font(dialog); return 1;
    case id_rows:
        // Posted, not called directly, so that the list has finished its own notification before
        // take_back_line deletes the chosen line from it.
        if (notification == long_list_chosen) PostMessageEmulation(dialog, wm_command, id_take_back, 0);
        return 1;
    case id_take_back: take_back_line(dialog); return 1;
    case id_delete_row: {
        PelgorHandle list = PelgorGetDlgItem(dialog, id_rows);
        const int64_t current = SendMessageEmulation(list, long_list_current, 0, 0);
        if (current >= 0) SendMessageEmulation(list, long_list_delete, static_cast<uint64_t>(current), 0);
        return 1;
    }
    case 1:
    case id_preview:
    case id_turn_into_table:
    case id_store_as_new:
    case id_further_store: store(dialog, id); return 1;
    default:
        if (id >= id_pick_first && id < id_pick_first + graph_rows) {
            // From the pick button to its variable field, six ids lower: 393 fills 387.
            pick_variable(dialog, id - 6);
            return 1;
        }
        return 0;
    }
}

int run_dialog(int32_t template_id, void *parent, void *record)
{
    if (!record) return 0;
    // The previous record is put back afterwards, so a dialog run from within another one leaves
    // the outer dialog its own record. The dialog procedure finds its record through edited; no
    // pointer is passed to it.
    void *outer = edited;
    edited = record;
    const int64_t result = PelgorDialogBox(template_id, static_cast<PelgorHandle>(parent), template_id == custom_table_template
                                                                                             ? custom_table_dialog_proc
                                                                                             : custom_graph_dialog_proc,
                                           0);
    edited = outer;
    further_store_shown = false;
    return static_cast<int>(result);
}

}  // namespace

void update_stack_controls(PelgorHandle dialog)
{
    const bool stacked = checked(dialog, id_stacked);
    // Turns a state other than 1 into a plain 0.
    if (!stacked) PelgorCheckDlgButton(dialog, id_stacked, 0);
    PelgorEnableWindow(PelgorGetDlgItem(dialog, id_stack_fill), stacked);
    for (int32_t id : {id_stack_label, id_stack_count, id_stack_label2}) show(dialog, id, stacked);
    // Turning into a table is offered only while the graph isn't stacked.
    show(dialog, id_turn_into_table, !stacked);
}

// Builds the line form that split_bars and store_table take apart. Bars within a part are replaced
// in the heap itself, so "a|b" stays "a b" there too, although item is const. Comments keep their
// bars, as they aren't split.
char *format_table_row_text(const tag_graph_item *item, tag_hblk_head **heap)
{
    if (!item || (!item->name && !item->second)) return nullptr;
    auto text = [heap](uint32_t off) -> std::string {
        if (!off || !heap) return "";
        // bars inside a part would split the line wrongly: they become blanks in place
        for (char *c = hblk_text(heap, off); *c; c++)
            if (*c == '|') *c = ' ';
        return hblk_text(heap, off);
    };
    if (!item->name) {
        const char *comment = heap ? hblk_text(heap, item->second) : "";
        return scratch_strdup(comment_line(comment).c_str());
    }
    // With a text_kind other than 0 the fourth part stays empty, but its bar is still written, so
    // the line has four parts.
    const std::string line = text(item->name) + "|" + text(item->dataset) + "|" + text(item->second) + "|" +
                             text(item->text_kind == 0 ? item->text : 0);
    return scratch_strdup(line.c_str());
}

void show_custom_graph_store_button(int show_it) { further_store_shown = show_it != 0; }

int64_t custom_graph_dialog_proc(PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t)
{
    return dialog_proc(dialog, message, wparam);
}
int64_t custom_table_dialog_proc(PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t)
{
    return dialog_proc(dialog, message, wparam);
}

int classic_custom_graph_dialog(void *parent, void *record) { return run_dialog(custom_graph_template, parent, record); }
int classic_custom_table_dialog(void *parent, void *record) { return run_dialog(custom_table_template, parent, record); }
