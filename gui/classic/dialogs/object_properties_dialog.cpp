// The classic options dialog of a variable word, valve, comment or picture: what each
// control shows when the dialog opens and what OK stores into the object.
#include "gui/classic/dialogs/object_properties_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gui/classic/shared/colour_button.h"
#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/shared/dialog_for_view.h"
#include "gui/classic/dialogs/font_panel.h"
#include "gui/classic/main/sketch_resources.h"
#include "engine/files/picture_objects.h"
#include "engine/model/display_names.h"
#include "engine/model/model_services.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/memory.h"
#include "engine/sketch/comment_links.h"
#include "engine/sketch/picture_blocks.h"
#include "engine/sketch/sketch_object_text.h"
#include "engine/sketch/sketch_records.h"
#include "engine/sketch/sketch_sizes.h"
#include "engine/sketch/sketch_styles.h"
#include "engine/sketch/sketch_undo.h"
#include "gui/winemu/bitmaps.h"
#include "gui/winemu/clipboard.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

namespace {

// Control ids of the options templates, which share one procedure. Not every template has every
// control, so show, enable, send and colour_of pass over an id that is absent.
enum : int32_t {
    id_ok = 1,
    id_cancel = 2,
    id_line_colour = 1440,
    id_fill_on = 1435,
    id_fill_colour = 1434,
    id_line_width = 1462,
    id_line_style = 1910,
    id_fill_extent = 1912,
    id_line_style_label = 1909,
    id_fill_extent_label = 1911,
    id_gui_style = 2003,
    id_shape_none = 1461,
    id_shape_box = 1439,
    id_shape_circle = 1442,
    id_shape_clear_box = 1443,
    id_shape_hexagon = 1449,
    id_shape_diamond = 1447,
    id_shape_triangle_up = 1464,
    id_shape_triangle_down = 1465,
    id_shape_loop_left = 1454,
    id_shape_loop_right = 1455,
    id_shape_by_type = 1441,
    id_title = 1463,
    id_edit_equation = 1448,
    id_keep_links = 1453,
    id_relay_causes = 1460,
    id_picture_none = 1437,
    id_picture_builtin = 1436,
    id_picture_bitmap = 1438,
    id_picture_metafile = 1456,
    id_picture_list = 1445,
    id_load_bitmap = 1452,
    id_picture_shown = 1823,
    id_text = 1446,
    id_link_label = 1457,
    id_link_kind = 1458,
    id_link_target = 1459,
};

constexpr uint32_t clipboard_metafile = 3;
constexpr uint32_t source_copy = 0x00CC0020;
// The longest comment text store_dialog reads; its buffer has one byte more for the terminator.
constexpr int text_read_bytes = 1024;
// An upper limit for the picture numbers. The list can be shorter, since fill_picture_list stops
// at the first number without a picture.
constexpr int built_in_pictures = 50;

// The shape byte is split: the low five bits hold the shape code, the upper three are kept when
// the code changes. shape_by_type is one of the upper three, so 0x43 means code 3 with the by-type
// bit set.
constexpr uint8_t shape_code_mask = 0x1F;
constexpr uint8_t shape_kept_bits = 0xE0;
constexpr uint8_t shape_by_type = 0x40;
// Two bits behind one box: either one ticks it, and OK sets or clears both together.
constexpr uint8_t flag_links_kept = 0x03;
// Marks an object whose size is not recalculated for new text or font. Its size is still reset
// when a shape is gained or lost.
constexpr uint8_t flag_user_size = 0x80;
// Bits of spare_3 that store_dialog masks out while the undo snapshot is taken and then puts back.
constexpr uint8_t transient_state_bits = 0xC0;
constexpr uint8_t link_bits_form = 0xFB;

// The text-position buttons by the byte they store (0 inside ... 4 right).
const int32_t position_buttons[] = {1364, 1361, 1371, 1360, 1373};
// The shape buttons and their codes, in the order read_shape_buttons tries them.
struct shape_button {
    int32_t id;
    // Goes into the low five bits of the object's shape byte.
    uint8_t code;
};
// There is no entry for code 0: read_shape_buttons answers 0 when none of these is checked, and
// init_dialog ticks the no-shape button itself.
const shape_button comment_shapes[] = {{id_shape_box, 3},     {id_shape_clear_box, 8},     {id_shape_circle, 2},
                                       {id_shape_loop_left, 4}, {id_shape_loop_right, 5},  {id_shape_hexagon, 6},
                                       {id_shape_diamond, 11}, {id_shape_triangle_up, 9}, {id_shape_triangle_down, 10}};
// Words have a button for no shape, but none for the two loops. The by-type choice is a bit and
// not a code, so it is handled apart from this table.
const shape_button word_shapes[] = {{id_shape_none, 0},    {id_shape_box, 3},           {id_shape_clear_box, 8},
                                    {id_shape_circle, 2},  {id_shape_hexagon, 6},       {id_shape_diamond, 11},
                                    {id_shape_triangle_up, 9}, {id_shape_triangle_down, 10}};
// The row is the value stored in values[0], so reordering these names would change the line style
// of existing objects.
const int line_style_names[] = {msg_objdlg_solid, msg_objdlg_dash, msg_objdlg_dot, msg_objdlg_dash_dot,
                                msg_objdlg_dash_dot_dot};
// The row is stored in values[1] and must keep its place, as with the line styles.
const int fill_extent_names[] = {msg_objdlg_inside_shape, msg_objdlg_to_edge};
const int link_kind_names[] = {msg_objdlg_link_none, msg_objdlg_link_previous, msg_objdlg_link_next,
                               msg_objdlg_link_file, msg_objdlg_link_web};

// The one dialog that runs: its object, its working font and its pending picture.
struct tag_dialog_run {
    tag_sketch_window *window = nullptr;
    // Kept as a number and not as a pointer, because rewriting the object can give it a new
    // record; run_object looks it up afresh.
    int index = 0;
    // The font panel edits this copy through current_font_target. The object gets its parts in
    // store_dialog, so Cancel needs no undoing.
    yfont font{};
    // A bitmap read by the Load button. The run owns it until store_dialog passes it to the
    // object; otherwise run_object_properties_dialog frees it.
    void *pending_picture = nullptr;
};
// Points to a local of run_object_properties_dialog and is set just while that runs. It also
// serves as the guard against a second dialog.
tag_dialog_run *active = nullptr;

tag_sketch_view *run_view() { return active ? sketch_window_view(active->window) : nullptr; }
tag_node_object *run_object() { return active ? sketch_node(run_view(), active->index) : nullptr; }

void check(PelgorHandle dialog, int32_t id, bool on) { PelgorCheckDlgButton(dialog, id, on ? 1 : 0); }
bool checked(PelgorHandle dialog, int32_t id) { return PelgorIsDlgButtonChecked(dialog, id) != 0; }
void show(PelgorHandle dialog, int32_t id, bool on)
{
    // 5 shows the window and 0 hides it, the usual show-window codes.
    if (PelgorHandle item = PelgorGetDlgItem(dialog, id)) PelgorShowWindow(item, on ? 5 : 0);
}
void enable(PelgorHandle dialog, int32_t id, bool on)
{
    if (PelgorHandle item = PelgorGetDlgItem(dialog, id)) PelgorEnableWindow(item, on ? 1 : 0);
}
// Answers 0 for a missing control, which for a list query looks the same as row 0.
int64_t send(PelgorHandle dialog, int32_t id, uint32_t message, uint64_t wparam, int64_t lparam)
{
    PelgorHandle item = PelgorGetDlgItem(dialog, id);
    return item ? SendMessageEmulation(item, message, wparam, lparam) : 0;
}
int32_t colour_of(PelgorHandle dialog, int32_t id)
{
    // Without the button the answer is colour_none, so a template lacking it stores no own colour.
    return PelgorGetDlgItem(dialog, id) ? static_cast<int32_t>(send(dialog, id, colour_button_get, 0, 0)) : colour_none;
}

// The line width field as a number of 0 or more, or -1 when it holds none.
int line_width_field(PelgorHandle dialog)
{
    char text[32] = {};
    PelgorGetDlgItemText(dialog, id_line_width, text, sizeof text);
    int width = -1;
    // "3" gives 3, while an empty field, letters or "-2" give -1. Text after the number is
    // ignored, so "2px" reads as 2.
    if (sscanf(text, "%d", &width) != 1 || width < 0) return -1;
    return width;
}

// Returns the first checked entry of comment_shapes. The word dialog uses it too for the line
// style, where no shape and by type both come out as 0.
int read_shape_buttons(PelgorHandle dialog)
{
    for (const shape_button &b : comment_shapes)
        if (checked(dialog, b.id)) return b.code;
    return 0;
}

// Lines of these shapes are always drawn one pixel wide, so their style applies at any width.
bool thin_outline_shape(int code) { return code == 2 || code == 3 || code == 6 || code == 9 || code == 10 || code == 11; }

void update_line_style_controls(PelgorHandle dialog)
{
    // At width 4 a circle (code 2) still allows a line style and a clear box (code 8) does not; at
    // width 1 each shape allows it. An empty width counts as -1 and depends on the shape alone.
    enable(dialog, id_line_style, line_width_field(dialog) == 1 || thin_outline_shape(read_shape_buttons(dialog)));
    for (int32_t id : {id_line_style_label, id_line_style, id_fill_extent_label, id_fill_extent}) show(dialog, id, true);
}

void set_picture_source_controls(PelgorHandle dialog, bool metafile)
{
    // The source is ticked and then all source controls are locked, so an object that is a
    // picture, or is about to become a loaded one, cannot be switched to another source here.
    check(dialog, metafile ? id_picture_metafile : id_picture_bitmap, true);
    for (int32_t id : {id_load_bitmap, id_picture_none, id_picture_builtin, id_picture_list, id_picture_bitmap,
                       id_picture_metafile})
        enable(dialog, id, false);
    enable(dialog, id_picture_shown, true);
}

// Bit 0: an arrow starts at the object; bit 1: one ends at it.
int arrow_ends_at_object(tag_sketch_view *view, int index)
{
    int ends = 0;
    const int count = view ? view_record(view)->object_count : 0;
    // Slot 0 holds no object. The loop ends early at 3, when both directions have been found.
    for (int i = 1; i < count && ends != 3; i++) {
        const tag_arrow_object *a = sketch_arrow(view, i);
        // Slots that hold no arrow give null here and are passed over.
        if (!a) continue;
        if (a->from == index) ends |= 1;
        if (a->to == index) ends |= 2;
    }
    return ends;
}

void fill_list(PelgorHandle dialog, int32_t id, const int *names, int count, int selected)
{
    for (int i = 0; i < count; i++)
        send(dialog, id, cb_add_string, 0, reinterpret_cast<int64_t>(GetResourceString(names[i])));
    // A selection outside the list becomes row 0; the link kinds are filled with -1 and rely on
    // this.
    send(dialog, id, cb_set_cur_sel, static_cast<uint64_t>(selected >= 0 && selected < count ? selected : 0), 0);
}

void check_text_position(PelgorHandle dialog, int position)
{
    // A stored position without a button checks nothing. text_position_buttons then returns its
    // keep value, so OK leaves the odd position unchanged.
    if (position >= 0 && position < static_cast<int>(std::size(position_buttons)))
        check(dialog, position_buttons[position], true);
}

// The text position the buttons give; keep when none is checked.
int text_position_buttons(PelgorHandle dialog, int keep)
{
    for (int i = 0; i < static_cast<int>(std::size(position_buttons)); i++)
        if (checked(dialog, position_buttons[i])) return i;
    return keep;
}

void fill_picture_list(PelgorHandle dialog)
{
    // Picture n lands in row n - 1. Stopping at the first gap keeps that relation true, and
    // measure_item, draw_item and store_dialog all depend on it.
    for (int n = 1; n <= built_in_pictures && sketch_picture(n); n++)
        send(dialog, id_picture_list, cb_add_string, 0, reinterpret_cast<int64_t>(std::to_string(n).c_str()));
}

// Fills the controls from the object in three forms: a valve returns early with few controls, a
// word returns after its title and shape, and comments and pictures go through the rest.
int64_t init_dialog(PelgorHandle dialog)
{
    fit_dialog_to_font(dialog, 0);
    PelgorWindowRecord *w = PelgorWindowOf(dialog);
    // A dialog that was already ended before being shown is not filled.
    if (!w || w->ended_before_shown) return 0;
    tag_sketch_view *view = run_view();
    tag_node_object *node = run_object();
    // With no object to edit the dialog closes at once with the result of Cancel.
    if (!node) {
        PelgorEndDialog(dialog, 0);
        return 0;
    }
    const yfont &defaults = view_record(view)->font;
    // An object without its own line colour shows none, not the view's colour; store_dialog turns
    // none back into no own colour.
    send(dialog, id_line_colour, colour_button_set, colour_button_nearest | colour_button_allow_none,
         (node->extras & own_line_colour) ? node->colour_a : colour_none);
    if (node->kind == sketch_kind_valve) {
        check(dialog, id_gui_style, (node->values[2] & 0xFF) != 0);
        show(dialog, id_gui_style, toolkit_gui_active());
        // A valve has no inside position, so a stored 0 or 1 both tick the button for 1.
        check_text_position(dialog, node->label_position <= 1 ? 1 : node->label_position);
        return 1;
    }
    check(dialog, id_gui_style, (node->values[2] & 0xFF) != 0);
    show(dialog, id_gui_style, toolkit_gui_active());
    // Read as a signed byte: a stored 200 would be -56 and leave the field blank. store_dialog
    // limits the width to 127 to stay on the positive side.
    const int line_width = static_cast<int8_t>(node->size_byte);
    if (line_width > 0) PelgorSetDlgItemText(dialog, id_line_width, std::to_string(line_width).c_str());
    const bool fill = node->extras & own_fill_colour;
    check(dialog, id_fill_on, fill);
    send(dialog, id_fill_colour, colour_button_set, colour_button_allow_none, fill ? node->colour_b : colour_none);

    // the working font: the view's, with the object's own parts over it
    active->font = defaults;
    if (node->extras & own_face) snprintf(active->font.face, sizeof active->font.face, "%s", node->font.face);
    if (node->extras & own_style) active->font.style = node->font.style;
    if (node->extras & own_size) active->font.size = node->font.size;
    if (node->extras & own_font_colour) active->font.colour = node->font.colour;
    // Must be set before the panel is initialised on the next line, since the panel works on
    // whatever this points to.
    current_font_target = tag_font_panel_target{&active->font, colour_button_nearest | colour_button_allow_none, 0};
    font_panel_procedure(dialog, wm_init_dialog, 0, 0);

    fill_list(dialog, id_line_style, line_style_names, static_cast<int>(std::size(line_style_names)), node->values[0]);
    fill_list(dialog, id_fill_extent, fill_extent_names, static_cast<int>(std::size(fill_extent_names)), node->values[1]);
    // A first setting from the width alone. Words refine it through update_line_style_controls
    // below; for comments that follows with the first width or shape command.
    enable(dialog, id_line_style, line_width < 2);

    if (node->kind < sketch_kind_valve) {
        // The by-type bit takes precedence: any code in the low bits is not shown.
        if (node->shape & shape_by_type) {
            check(dialog, id_shape_by_type, true);
        } else {
            for (const shape_button &b : word_shapes)
                if ((node->shape & shape_code_mask) == b.code) check(dialog, b.id, true);
        }
        check_text_position(dialog, node->label_position);
        const uint32_t sym = word_symbol(view, active->index);
        const tag_sym_entry *e = sym ? sym_entry(active->window->model, sym) : nullptr;
        const char *name = sym ? symbol_name_text(active->window->model, sym) : nullptr;
        // A word without a symbol, an entry or a name keeps the title of the template.
        if (e && name) {
            const char *shown = format_display_name(name, e->type, (node->flags & node_flag_primary) ? 0 : 1, 1);
            char title[512];
            // The language file's text is the format and the name its argument; a title longer
            // than the buffer is cut.
            snprintf(title, sizeof title, GetResourceString(msg_objdlg_variable_named), shown);
            PelgorSetDlgItemText(dialog, id_title, title);
        }
        update_line_style_controls(dialog);
        return 1;
    }

    // The link controls are hidden but still filled below. A link that the comment already has is
    // kept by store_dialog through compose_comment_text.
    for (int32_t id : {id_link_label, id_link_kind, id_link_target}) show(dialog, id, false);
    fill_list(dialog, id_link_kind, link_kind_names, static_cast<int>(std::size(link_kind_names)), -1);
    // Must come before the current picture is selected, as an empty list has no row to select.
    fill_picture_list(dialog);
    if (!toolkit_gui_active()) {
        const int ends = arrow_ends_at_object(view, active->index);
        // One attached arrow locks the keep-links box, and arrows in both directions lock the
        // relay box as well. The boxes are still ticked below and read by OK, so their flags
        // survive.
        if (ends) enable(dialog, id_keep_links, false);
        if (ends == 3) enable(dialog, id_relay_causes, false);
    }
    check(dialog, id_keep_links, node->flags & flag_links_kept);
    check(dialog, id_relay_causes, node->flags & node_flag_no_relay);
    for (const shape_button &b : comment_shapes)
        if ((node->shape & shape_code_mask) == b.code) check(dialog, b.id, true);
    if ((node->shape & shape_code_mask) == 0) check(dialog, id_shape_none, true);
    check_text_position(dialog, node->label_position);
    if (node->kind < sketch_first_picture_kind) {
        // Below the picture kinds reference is a built-in picture number, 0 for none. For picture
        // kinds the same member holds the address of the data block, so it must not be read this
        // way.
        const int picture = static_cast<int>(node->reference & 0xFFFF);
        if (picture) {
            check(dialog, id_picture_builtin, true);
            // Picture 7 sits in row 6. A number beyond the list is sent as it is, with nothing to
            // select.
            send(dialog, id_picture_list, cb_set_cur_sel, static_cast<uint64_t>(picture - 1), 0);
        } else {
            check(dialog, id_picture_none, true);
        }
        enable(dialog, id_picture_shown, false);
    } else {
        set_picture_source_controls(dialog, node->kind == 31 || node->kind == 32);
    }
    int link_kind = 0;
    if (node->option12 == link_bits_form) link_kind = node->option11 ? 2 : 1;
    else if (node->option12 == link_marker_form) link_kind = 5;
    if (node->flags & node_flag_text) {
        // The stored text is taken apart: the link's argument goes to the hidden field and the
        // shown part to the text field, so the user edits the part without the link.
        const tag_comment_link link = read_comment_link(active->window->model, node);
        if (!link.argument.empty()) PelgorSetDlgItemText(dialog, id_link_target, link.argument.c_str());
        PelgorSetDlgItemText(dialog, id_text, link.shown.c_str());
    }
    send(dialog, id_link_kind, cb_set_cur_sel, static_cast<uint64_t>(link_kind), 0);
    if (PelgorHandle text = PelgorGetDlgItem(dialog, id_text)) PelgorSetFocus(text);
    if (node->kind == sketch_kind_comment) {
        // The clipboard is looked at when the dialog opens, so a bitmap copied later does not free
        // this button. Objects that are pictures already had both buttons locked above.
        if (!PelgorIsClipboardFormatAvailable(clipboard_bitmap)) enable(dialog, id_picture_bitmap, false);
        if (!PelgorIsClipboardFormatAvailable(clipboard_metafile)) enable(dialog, id_picture_metafile, false);
    }
    // Zero tells the dialog code that the focus was set here; the valve and word paths return 1
    // and leave it to the default.
    return 0;
}

// The clipboard's bitmap as a new bitmap picture block, null when it holds none.
void *paste_bitmap_picture(PelgorHandle dialog)
{
    // When the clipboard cannot be opened the result is null, the same as for a clipboard without
    // a bitmap.
    if (!PelgorOpenClipboard(dialog)) return nullptr;
    void *block = nullptr;
    // The handle belongs to the clipboard, so the picture block is built before the clipboard is
    // closed.
    if (PelgorHandle dib = PelgorGetClipboardData(clipboard_bitmap))
        block = bitmap_block_from_dib(PelgorGlobalLock(dib), PelgorGlobalSize(dib));
    PelgorCloseClipboard();
    return block;
}

// Rewrites object index with record (its text, when it has one, behind it). A picture's
// data block moves to the new record instead of being freed with the old one.
tag_node_object *write_node(tag_sketch_view *view, int index, const tag_node_object &record, const std::string &text)
{
    tag_node_object *old = sketch_node(view, index);
    if (!old) return nullptr;
    // The old record gives up the address before it is replaced. Otherwise the block that record
    // still refers to would be released with it.
    if (old->kind >= sketch_first_picture_kind) old->reference = 0;
    if (!add_node_object(view, &record, text.c_str(), index)) return nullptr;
    // Looked up again because the object's record has been replaced; a pointer from before the
    // call must not be used.
    return sketch_node(view, index);
}

// Sets or clears one bit of extras, which tells the parts the object has of its own from those it
// takes from the view.
void set_own(uint8_t *extras, uint8_t bit, bool own)
{
    if (own) *extras |= bit;
    else *extras &= static_cast<uint8_t>(~bit);
}

// Reads every control into the object; the dialog's result.
int64_t store_dialog(PelgorHandle dialog, int command)
{
    tag_sketch_window *window = active->window;
    tag_sketch_view *view = run_view();
    tag_node_object *node = run_object();
    if (!node) return 0;
    // the snapshot leaves out the transient selection bits; the live object keeps them
    const uint8_t state = node->spare_3;
    // The order is masking, snapshot, new lookup, restoring. The object is fetched again after the
    // push, before the bits are put back.
    node->spare_3 = static_cast<uint8_t>(state & ~transient_state_bits);
    push_object_undo(window, undo_object_options, active->index);
    node = run_object();
    node->spare_3 = state;

    const tag_view_record *v = view_record(view);
    tag_node_object r{};
    // A record is as long as its extras require, so just that many bytes are copied; the rest of r
    // stays zero from its initialisation.
    memcpy(&r, node, node_record_bytes(node->extras));
    std::string text = node_object_text(node) ? node_object_text(node) : "";
    // Without extras the record carries no colours or font of its own, so these members start as
    // none and not as zero, which could be taken for a colour.
    if (!r.extras) {
        r.colour_a = r.colour_b = colour_none;
        r.font = yfont{};
        r.font.colour = colour_none;
    }
    // Collects the changes that alter the object's extent: font, shape, picture or text. It is
    // acted on at the end, once the object has been rewritten.
    bool resize = false;
    const int32_t line_colour = colour_of(dialog, id_line_colour);
    // A colour equal to the view's is not stored as own, so the object goes on following the
    // view's line colour.
    const bool own_line = line_colour != colour_none && line_colour != v->colours[1];
    if (own_line) r.colour_a = line_colour;
    set_own(&r.extras, own_line_colour, own_line);
    // the byte keeps its value while the box says the same
    if (checked(dialog, id_gui_style) != ((r.values[2] & 0xFF) != 0))
        r.values[2] = static_cast<int32_t>((static_cast<uint32_t>(r.values[2]) & ~0xFFu) | (checked(dialog, id_gui_style) ? 1u : 0u));

    if (r.kind == sketch_kind_valve) {
        // No checked button gives 1, matching what init_dialog ticks for 0 and 1.
        const int position = checked(dialog, 1371) ? 2 : checked(dialog, 1360) ? 3 : checked(dialog, 1373) ? 4 : 1;
        r.label_position = static_cast<int8_t>(position);
        // Positions 2 and 4 turn the valve: code 1 with the long side across, code 2 otherwise.
        // Width and height are stored as halves.
        const bool upright = position == 2 || position == 4;
        r.shape = static_cast<uint8_t>((r.shape & shape_kept_bits) | (upright ? 1 : 2));
        r.width = static_cast<uint16_t>((upright ? valve_long_side : valve_short_side) / 2);
        r.height = static_cast<uint16_t>((upright ? valve_short_side : valve_long_side) / 2);
        if (!write_node(view, active->index, r, text)) return 0;
        // the flow's name word follows the valve to its new side
        if (r.shape & node_shape_attached) place_attached_name(&window->edit, active->index + 1);
        // The valve is finished here; the fill, font, shape and text controls below do not apply
        // to it.
        return 1;
    }

    const int width = line_width_field(dialog);
    // An empty or unusable width is stored as 0 and 200 as 127, the largest value the signed
    // reading in init_dialog shows.
    r.size_byte = static_cast<uint8_t>(width < 0 ? 0 : width > 127 ? 127 : width);
    const int64_t style = send(dialog, id_line_style, cb_get_cur_sel, 0, 0);
    const int64_t extent = send(dialog, id_fill_extent, cb_get_cur_sel, 0, 0);
    // A negative answer means no row is selected, and the stored style stays.
    if (style >= 0) r.values[0] = static_cast<int32_t>(style);
    if (extent >= 0) r.values[1] = static_cast<int32_t>(extent);
    const bool fill = checked(dialog, id_fill_on);
    // The colour counts just while the fill box is ticked; clearing the box drops the own-fill bit
    // whatever the button shows.
    if (fill) r.colour_b = colour_of(dialog, id_fill_colour);
    set_own(&r.extras, own_fill_colour, fill);

    // The panel has to handle OK before active->font is compared below, and before extent_changed
    // is read.
    font_panel_procedure(dialog, wm_command, id_ok, 0);
    if (current_font_target.extent_changed) resize = true;
    const yfont &f = active->font;
    // A part is the object's own when it differs from the view's. With a view size of 10, choosing
    // 12 sets own_size and going back to 10 clears it, so the object follows the view again.
    const bool own_size_part = f.size != v->font.size, own_style_part = f.style != v->font.style;
    if (own_size_part) r.font.size = f.size;
    if (own_style_part) r.font.style = f.style;
    set_own(&r.extras, own_size, own_size_part);
    set_own(&r.extras, own_style, own_style_part);
    const bool own_colour_part = f.colour != colour_none && f.colour != v->font.colour;
    if (own_colour_part) r.font.colour = f.colour;
    set_own(&r.extras, own_font_colour, own_colour_part);
    // Decided now but applied after the record is written, as the face is added by a call of its
    // own.
    const bool own_face_part = f.face[0] && strncmp(f.face, v->font.face, sizeof f.face) != 0;

    const uint8_t old_code = r.shape & shape_code_mask;
    if (r.kind < sketch_kind_valve) {
        // Stays by type when none of the word's shape buttons is checked.
        int choice = shape_by_type;
        for (const shape_button &b : word_shapes)
            if (checked(dialog, b.id)) choice = b.code;
        if (tag_sym_entry *e = sym_entry(window->model, word_symbol(view, active->index))) {
            // The variable's model entry is updated on each OK, even with an unchanged shape: 8
            // for a box, 17 for a circle and 23 for all other choices, by type included.
            e->sketch_byte = 23;
            if (choice == 3) e->sketch_byte = 8;
            if (choice == 2) e->sketch_byte = 17;
        }
        const bool was_by_type = r.shape & shape_by_type;
        // By type to by type is no change, and neither is the same code with the bit clear.
        // Leaving by type for any code is a change, even when the low bits already held that code.
        const bool changed = choice == shape_by_type ? !was_by_type : (was_by_type || old_code != choice);
        if (changed) {
            const int new_code = choice == shape_by_type ? 0 : choice;
            // A size the user gave survives a switch from one shape to another, such as box to
            // circle. When a shape appears or disappears the size is reset to 0 and calculated
            // again.
            if (!(old_code && new_code && (r.flags & flag_user_size))) {
                r.width = r.height = 0;
                resize = true;
            }
            // The by-type bit is removed before the choice goes in: 0x40 changed to a box gives
            // 0x03, and going back to by type gives 0x40.
            r.shape = static_cast<uint8_t>((r.shape & (shape_kept_bits & ~shape_by_type)) | choice);
        }
        r.label_position = static_cast<int8_t>(text_position_buttons(dialog, r.label_position));
    } else {
        const int code = read_shape_buttons(dialog);
        if (code != old_code) {
            if (!(old_code && code && (r.flags & flag_user_size))) {
                r.width = r.height = 0;
                resize = true;
            }
            // Unlike for words, all three upper bits are kept here.
            r.shape = static_cast<uint8_t>((r.shape & shape_kept_bits) | code);
        }
        r.label_position = static_cast<int8_t>(text_position_buttons(dialog, r.label_position));
        // An object that is already a picture keeps its kind and data block; its source controls
        // were locked when the dialog opened.
        if (r.kind < sketch_first_picture_kind) {
            // A loaded file comes before the source buttons, because loading it also ticked the
            // bitmap button, which would otherwise read the clipboard.
            if (active->pending_picture) {
                r.kind = sketch_kind_bitmap;
                r.reference = reinterpret_cast<uint64_t>(active->pending_picture);
                // The object's record has the block from here on; without this reset the end of
                // the run would free a picture still in use.
                active->pending_picture = nullptr;
                set_view_picture_flag(view, 1);
                resize = true;
            } else if (checked(dialog, id_picture_bitmap)) {
                if (void *pasted = paste_bitmap_picture(dialog)) {
                    r.kind = sketch_kind_bitmap;
                    r.reference = reinterpret_cast<uint64_t>(pasted);
                    set_view_picture_flag(view, 1);
                    resize = true;
                } else {
                    // The refusal is told, but OK goes on: the object keeps its kind and picture,
                    // and the other changes are stored.
                    report(0, msg_box_error, "%s", GetResourceString(msg_objdlg_no_clipboard_bitmap));
                }
            } else if (checked(dialog, id_picture_metafile)) {
                // a metafile is never taken from the clipboard
                report(0, msg_box_error, "%s", GetResourceString(msg_objdlg_no_clipboard_metafile));
            } else if (checked(dialog, id_picture_builtin)) {
                // a picture the list does not hold (its bitmap is missing) stays
                const int64_t at = send(dialog, id_picture_list, cb_get_cur_sel, 0, 0);
                // Row 6 is picture 7, the reverse of the selection in init_dialog.
                if (at >= 0) r.reference = static_cast<uint64_t>(at + 1);
            } else {
                // Neither a picture nor one of the sources is chosen, so the built-in picture is
                // removed.
                r.reference = 0;
            }
        }
        r.flags = static_cast<uint8_t>((r.flags & ~flag_links_kept) | (checked(dialog, id_keep_links) ? flag_links_kept : 0));
        r.flags = static_cast<uint8_t>((r.flags & ~node_flag_no_relay) | (checked(dialog, id_relay_causes) ? node_flag_no_relay : 0));
        char typed[text_read_bytes + 1] = {};
        PelgorGetDlgItemText(dialog, id_text, typed, sizeof typed);
        if (typed[0]) {
            // a file or address link stays in front of the text
            const std::string stored = compose_comment_text(node, typed);
            // Compared in the stored form, so an untouched text does not cause a new size.
            if (stored != text) resize = true;
            text = stored;
            r.flags |= node_flag_text;
        } else {
            // An emptied field clears both the flag and the text; the record is then written
            // without text behind it.
            r.flags &= static_cast<uint8_t>(~node_flag_text);
            text.clear();
        }
    }
    // the face goes last: it makes the record grow and the text follow it
    r.extras &= static_cast<uint8_t>(~own_face);
    if (!write_node(view, active->index, r, text)) return 0;
    // Follows write_node because it works on the object in the view, not on r.
    if (r.flags & node_flag_text) set_sketch_object_name(view, active->index, text.c_str());
    // A null face leaves the object with the view's face; the own_face bit was cleared above for
    // the same reason.
    set_object_face_name(view, active->index, own_face_part ? f.face : nullptr);
    // The calls above work on the stored object, so it is fetched again before its size is
    // touched.
    node = run_object();
    // A size of 0 requests a new calculation, which the condition below picks up. Objects with a
    // user size are exempt.
    if (node && resize && !(node->flags & flag_user_size)) node->width = node->height = 0;
    // the toolkit's sketch sizes its objects to its own text layout
    if (node && !toolkit_gui_active() && (node->width == 0 || sketch_object_needs_size(&window->edit, active->index)))
        size_sketch_object(&window->edit, active->index, 1);
    // 2 asks the caller to open the equation next, which applies to words; the same command on any
    // other object gives 1.
    return r.kind < sketch_kind_valve && command == id_edit_equation ? 2 : 1;
}

void load_bitmap(PelgorHandle dialog)
{
    // One loaded picture is enough: a further press is ignored while the first one waits, so no
    // block is lost.
    if (active->pending_picture) return;
    const char *name = prompt_file_name(GetResourceString(msg_objdlg_load_bitmap_title), "*.bmp", 0, 0, 0, 0, 0, 0, "bmp");
    if (!name || !*name) return;
    // Copied into a string of its own before further calls are made with the prompt's result.
    const std::string chosen = name;
    // The part after the last dot decides, in either case: "map.BMP" is accepted, "map.png" and a
    // name without a dot are not.
    const size_t dot = chosen.rfind('.');
    if (dot != std::string::npos && strcasecmp(chosen.c_str() + dot + 1, "bmp") == 0)
        active->pending_picture = load_picture_file(chosen.c_str(), sketch_kind_bitmap);
    // Covers a wrong extension and a file that could not be loaded with one message; the dialog
    // stays as it was.
    if (!active->pending_picture) {
        report(0, msg_box_error, GetResourceString(msg_objdlg_bad_bitmap), chosen.c_str());
        return;
    }
    set_picture_source_controls(dialog, false);
}


void measure_item(PelgorMeasureItemRecord *r)
{
    int64_t description[3] = {};
    // Rows count from 0 and pictures from 1, as in fill_picture_list.
    PelgorHandle picture = r->control_id == id_picture_list ? sketch_picture(static_cast<int>(r->item_index) + 1) : nullptr;
    if (picture && PelgorGetObject(picture, sizeof description, description)) {
        // Element 1 of the description is the bitmap's width and element 2 its height, so each row
        // is as large as its picture.
        r->item_width = static_cast<uint32_t>(description[1]);
        r->item_height = static_cast<uint32_t>(description[2]);
        return;
    }
    // A size for items without a picture, so that they do not collapse to nothing.
    r->item_width = 30;
    r->item_height = 10;
}

void draw_item(const PelgorDrawItemRecord *r)
{
    if (r->control_id != id_picture_list) return;
    auto dc = reinterpret_cast<PelgorHandle>(r->dc);
    const int32_t l = static_cast<int32_t>(r->left), t = static_cast<int32_t>(r->top);
    const int32_t w = static_cast<int32_t>(r->right - r->left), h = static_cast<int32_t>(r->bottom - r->top);
    // The ground is painted first, so a row without a picture still ends up clean instead of
    // showing old pixels.
    PelgorPatBlt(dc, l, t, w, h, 0x00FF0062);  // white
    PelgorHandle picture = r->item_index < built_in_pictures ? sketch_picture(static_cast<int>(r->item_index) + 1) : nullptr;
    int64_t description[3] = {};
    if (!picture || !PelgorGetObject(picture, sizeof description, description)) return;
    PelgorHandle memory = PelgorCreateCompatibleDC(dc);
    if (!memory) return;
    PelgorHandle old = PelgorSelectObject(memory, picture);
    // Scales the whole bitmap to the item's rectangle, which can differ from the size measure_item
    // gave.
    PelgorStretchBlt(dc, l, t, w, h, memory, 0, 0, static_cast<int32_t>(description[1]),
                     static_cast<int32_t>(description[2]), source_copy);
    // The picture is taken out of the memory context before that is deleted; it is shared with
    // later drawing and must not stay selected.
    if (old) PelgorSelectObject(memory, old);
    PelgorDeleteDC(memory);
}

}  // namespace

// Picks the template by kind. Kinds between the comment and the first picture kind have none and
// give 0, on which the runner opens no dialog.
int32_t object_options_template(tag_sketch_view *view, int index)
{
    const tag_node_object *node = sketch_node(view, index);
    if (!node) return 0;
    if (node->kind < sketch_kind_valve) return word_options_template;
    if (node->kind == sketch_kind_valve) return valve_options_template;
    if (node->kind == sketch_kind_comment || node->kind >= sketch_first_picture_kind) return comment_options_template;
    return 0;
}

int run_object_properties_dialog(classic_window_rec *record, tag_sketch_window *window, int index)
{
    const int32_t template_id = object_options_template(sketch_window_view(window), index);
    // One dialog at a time: the procedure finds its object through active, so a second run would
    // take over the first one's state.
    if (!template_id || active) return 0;
    tag_dialog_run run;
    run.window = window;
    run.index = index;
    // Has to be set before the dialog is created, because the procedure ignores messages, the
    // initialising one included, while active is null.
    active = &run;
    const int64_t result = PelgorDialogBoxForView(template_id, record, object_properties_dialog_proc, 0);
    active = nullptr;
    // The target pointed to the font inside run, which ends with this function, so it must not
    // outlast it.
    current_font_target = tag_font_panel_target{};
    // Still set after Cancel, or when OK did not give the bitmap to the object; the block is then
    // released here.
    if (run.pending_picture) sized_free(run.pending_picture);
    return static_cast<int>(result);
}

int64_t object_properties_dialog_proc(PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam)
{
    if (!active) return 0;
    switch (message) {
    case wm_init_dialog: return init_dialog(dialog);
    case wm_measure_item: measure_item(reinterpret_cast<PelgorMeasureItemRecord *>(lparam)); return 1;
    case wm_draw_item: draw_item(reinterpret_cast<const PelgorDrawItemRecord *>(lparam)); return 1;
    case wm_command: break;
    default: return 0;
    }
    // The control id is in the low 16 bits; the upper part of wparam is not needed for the
    // commands handled here.
    const int command = static_cast<int>(wparam & 0xFFFF);
    switch (command) {
    case id_ok:
    // The controls are read before the dialog ends, and the answer of store_dialog becomes the
    // dialog's result.
    case id_edit_equation: PelgorEndDialog(dialog, store_dialog(dialog, command)); return 1;
    case id_cancel: PelgorEndDialog(dialog, 0); return 1;
    // Choosing a fill colour ticks the fill box and choosing none clears it, so the box need not
    // be set by hand.
    case id_fill_colour: check(dialog, id_fill_on, colour_of(dialog, id_fill_colour) != colour_none); return 1;
    case id_shape_box:
    case id_shape_circle:
    case id_shape_clear_box:
    case id_shape_diamond:
    case id_shape_hexagon:
    case id_shape_loop_left:
    case id_shape_loop_right:
    case id_line_width:
    case id_shape_triangle_up:
    // The line style depends on width and shape, so a command from any of these controls renews
    // it.
    case id_shape_triangle_down: update_line_style_controls(dialog); return 1;
    case id_picture_list:
        // Choosing from the list implies the built-in source, which store_dialog would otherwise
        // not look at.
        check(dialog, id_picture_builtin, true);
        return 1;
    case id_load_bitmap: load_bitmap(dialog); return 1;
    // Commands not known here belong to the font controls, which the panel's own procedure
    // handles.
    default: return font_panel_procedure(dialog, message, wparam, lparam);
    }
}
