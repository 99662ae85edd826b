// The arrow options dialog.
#include "gui/classic/dialogs/arrow_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gui/classic/shared/colour_button.h"
#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/dialogs/font_dialog.h"
#include "gui/classic/shared/dialog_for_view.h"
#include "gui/classic/main/model_window_view.h"
#include "engine/model/display_names.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/sketch/arrow_geometry.h"
#include "engine/sketch/sketch_styles.h"
#include "engine/sketch/sketch_undo.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"

using namespace winemu;

namespace {

// Edits one arrow of a sketch window through a modal dialog. The entry function puts the window
// and the arrow's index in open_dialog, and the dialog procedure fills the controls from the arrow
// when the box opens. The font button changes only a working copy of the label font, while the
// other controls keep their own state until OK. OK then reads everything back, records an undo
// step and rebuilds the arrow in place. Font and colours are stored as the arrow's own only where
// its extras bits say so; otherwise they follow the view.
enum : int32_t {
    item_ends = 1407,
    item_colour = 1378,
    item_head = 1376,
    item_delay = 1380,
    item_sign_tail = 1390,
    item_sign_head = 1391,
    item_sign_this_side = 1392,
    item_sign_other_side = 1393,
    item_polarity_none = 1385,
    item_polarity_plus = 1388,
    item_polarity_minus = 1384,
    item_polarity_same = 1400,
    item_polarity_opposite = 1386,
    item_polarity_other = 1387,
    item_polarity_text = 1389,
    item_font = 1382,
};
constexpr int32_t hidden_items[] = {1383, 520, 1762};

constexpr uint8_t route_no_head = 0x20;
// Leaves out the head bit, so a pipe without a head still counts as a pipe: 0x24 & 0x9F is 4.
constexpr uint8_t route_kind_bits = 0x9F;
constexpr int route_kind_pipe = 4;
constexpr uint8_t sign_delay = 0x01;
constexpr uint8_t sign_at_head = 0x40;
constexpr uint8_t sign_other_side = 0x80;
constexpr uint8_t state_transient = 0xC0;
constexpr int first_pipe_kind = 20;  // line kinds above this are pipes
constexpr uint8_t polarity_named = 1;  // the arrow carries a name text instead of a sign

// The line-kind buttons and the kinds they stand for; pipes last.
struct line_button {
    int32_t item;
    int kind;
};
constexpr line_button line_buttons[] = {
    {1381, 2},  {1379, 1},  {1394, 21}, {1395, 22}, {1396, 23}, {1397, 24}, {1398, 25},
    {1402, 12}, {1403, 13}, {1404, 14}, {1405, 15}, {1406, 16}, {1401, 0},
};
// The pipe buttons are walked as a range of ids, so these must stay consecutive and hold nothing
// but pipe kinds.
constexpr int32_t first_pipe_item = 1394, last_pipe_item = 1398;

// The sign characters of the polarity buttons, in the order OK reads them.
struct polarity_button {
    int32_t item;
    char sign;
};
constexpr polarity_button polarity_buttons[] = {
    {item_polarity_same, 'S'}, {item_polarity_opposite, 'O'}, {item_polarity_plus, '+'}, {item_polarity_minus, '-'}};

// What the open dialog works on (one runs at a time, on the main thread).
struct arrow_dialog_state {
    tag_sketch_window *window = nullptr;
    // An index rather than a pointer, because the record can be replaced while it is edited; code
    // that needs the arrow looks it up again.
    int arrow = 0;
    yfont font{};               // the working label font
    uint8_t polarity = 0;        // as the dialog found it
    bool shown_as_other = false;  // it stood in 1389
    std::string polarity_shown;  // what 1389 showed then
} open_dialog;

bool checked(PelgorHandle dialog, int32_t item) { return PelgorIsDlgButtonChecked(dialog, item) == 1; }

// Usable only while arrow_options_dialog is running, since it depends on the window stored there.
tag_sketch_view *dialog_view() { return sketch_window_view(open_dialog.window); }

// The name an arrow end shows: a variable word's display name, else "-junction-".
std::string end_name(tag_sketch_view *view, int object)
{
    const tag_node_object *node = sketch_node(view, object);
    const uint32_t sym = word_symbol(view, object);
    // A missing node, a node of another kind and a word without a symbol all give the junction
    // text.
    if (!node || node->kind != sketch_kind_variable || !sym) return GetResourceString(msg_arrow_junction);
    return symbol_display_name_ex(open_dialog.window->model, sym, (node->flags & node_flag_primary) ? 0 : 1, 1);
}

// The label font the arrow shows: the view's with the parts the arrow owns.
yfont working_font(tag_sketch_view *view, const tag_arrow_object *arrow)
{
    // Starts from the view's font and overlays the owned parts. An arrow that owns only a size of
    // 14 shows the view's face and style at 14, with colour -1 because it owns no font colour.
    yfont font = view_record(view)->font;
    yfont own{};
    arrow_font(arrow, &own);
    if (arrow->extras & own_face) std::memcpy(font.face, own.face, sizeof font.face);
    if (arrow->extras & own_style) font.style = own.style;
    font.colour = (arrow->extras & own_font_colour) ? own.colour : -1;
    if (arrow->extras & own_size) font.size = own.size;
    return font;
}

void show_polarity(PelgorHandle dialog, const tag_arrow_object *arrow)
{
    const uint8_t polarity = arrow->name_flag;
    // The free-text button is the fallback: 0 and the four signs replace it, so 'S' selects 1400,
    // while '?' matches nothing and is shown in the text field.
    int32_t item = item_polarity_other;
    std::string other;
    if (polarity == 0) item = item_polarity_none;
    for (const polarity_button &b : polarity_buttons)
        if (polarity == static_cast<uint8_t>(b.sign)) item = b.item;
    if (item == item_polarity_other) {
        // a named arrow shows its name; it keeps it unless the field is changed
        const char *name = arrow_name(arrow);
        other = polarity == polarity_named ? (name ? name : "") : std::string(1, static_cast<char>(polarity));
    }
    PelgorCheckDlgButton(dialog, item, 1);
    PelgorSetDlgItemText(dialog, item_polarity_text, other.c_str());
    // Kept so that chosen_polarity can tell an untouched text field from an edited one.
    open_dialog.polarity = polarity;
    open_dialog.shown_as_other = item == item_polarity_other;
    open_dialog.polarity_shown = other;
}

std::string item_text(PelgorHandle dialog, int32_t item)
{
    // Starts empty, so a call that writes nothing gives an empty string.
    char text[256] = "";
    PelgorGetDlgItemText(dialog, item, text, sizeof text);
    return text;
}

int64_t initialise(PelgorHandle dialog)
{
    fit_dialog_to_font(dialog, 0);
    tag_sketch_view *view = dialog_view();
    tag_arrow_object *arrow = sketch_arrow(view, open_dialog.arrow);
    // Without an arrow there is nothing to show, so the dialog ends with 0, the same result as
    // Cancel.
    if (!arrow) {
        PelgorEndDialog(dialog, 0);
        return 0;
    }
    char ends[512];
    // The resource text is used as the format, so a translation must keep two string slots, the
    // from end first. Text that does not fit the buffer is cut.
    snprintf(ends, sizeof ends, GetResourceString(msg_arrow_dialog_ends), end_name(view, arrow->from).c_str(),
             end_name(view, arrow->to).c_str());
    PelgorSetDlgItemText(dialog, item_ends, ends);
    // The font dialog edits this copy, so Cancel can drop a chosen font without touching the
    // arrow.
    open_dialog.font = working_font(view, arrow);
    // An item absent from the template is skipped.
    for (int32_t item : hidden_items)
        if (PelgorHandle h = PelgorGetDlgItem(dialog, item)) PelgorShowWindow(h, 0);
    show_polarity(dialog, arrow);
    // colour_none stands for an arrow that has no line colour of its own; store_choices reads it
    // back the same way.
    PelgorSendDlgItemMessage(dialog, item_colour, colour_button_set, colour_button_nearest | colour_button_allow_none,
                             (arrow->extras & own_line_colour) ? arrow_colour(arrow) : colour_none);
    // The box is the inverse of the stored bit, which means no head; saving inverts it again.
    PelgorCheckDlgButton(dialog, item_head, (arrow->route & route_no_head) ? 0 : 1);
    // One button of each pair is checked, so OK later needs to read only the one that stands for
    // the set bit.
    PelgorCheckDlgButton(dialog, (arrow->byte14 & sign_other_side) ? item_sign_other_side : item_sign_this_side, 1);
    PelgorCheckDlgButton(dialog, (arrow->byte14 & sign_at_head) ? item_sign_head : item_sign_tail, 1);
    PelgorCheckDlgButton(dialog, item_delay, (arrow->byte14 & sign_delay) ? 1 : 0);
    // Connectors cannot take a pipe line, so those five buttons are greyed out.
    if ((arrow->route & route_kind_bits) != route_kind_pipe) {
        for (int32_t item = first_pipe_item; item <= last_pipe_item; item++)
            PelgorEnableWindow(PelgorGetDlgItem(dialog, item), 0);
        // a pipe's line kind means nothing on a connector
        if (arrow->byte11 > first_pipe_kind - 1) arrow->byte11 = 0;
    }
    // A kind with no button, such as 7, is shown as 1401, the button for kind 0.
    int32_t line_item = 1401;
    for (const line_button &b : line_buttons)
        if (arrow->byte11 == b.kind) line_item = b.item;
    PelgorCheckDlgButton(dialog, line_item, 1);
    return 1;
}

uint8_t chosen_polarity(PelgorHandle dialog)
{
    // Minus is left for the end, after the free-text button; with nothing checked the result is 0,
    // no polarity.
    for (const polarity_button &b : polarity_buttons)
        if (b.sign != '-' && checked(dialog, b.item)) return static_cast<uint8_t>(b.sign);
    if (checked(dialog, item_polarity_other)) {
        const std::string text = item_text(dialog, item_polarity_text);
        // An untouched field gives back the original byte. For an arrow named "delay" that byte is
        // 1, which keeps the name; taking the first letter would turn it into the sign 'd'. An
        // edited field does use its first character, or 0 when empty.
        if (open_dialog.shown_as_other && text == open_dialog.polarity_shown) return open_dialog.polarity;
        return static_cast<uint8_t>(text.empty() ? 0 : text[0]);
    }
    if (checked(dialog, item_polarity_minus)) return '-';
    return 0;
}

int chosen_line_kind(PelgorHandle dialog)
{
    for (const line_button &b : line_buttons)
        if (checked(dialog, b.item)) return b.kind;
    return 0;
}

// Sets or clears one flag and leaves the others: clearing 0x40 in 0x41 gives 0x01.
void own_when(uint8_t *extras, uint8_t bit, bool own)
{
    if (own) *extras |= bit;
    else *extras &= static_cast<uint8_t>(~bit);
}

// Writes the dialog's choices into the arrow, recorded for undo first. 1, or 0 when the
// record could not grow (the arrow then keeps what it had, the undo step aside).
int store_choices(PelgorHandle dialog)
{
    tag_sketch_window *w = open_dialog.window;
    tag_sketch_view *view = dialog_view();
    const int index = open_dialog.arrow;
    tag_arrow_object *arrow = sketch_arrow(view, index);
    if (!arrow) return 0;
    // the selection and drag bits are no part of the record's state to come back to
    const uint8_t state = arrow->spare_3;
    // The bits are masked only while the undo step is recorded: 0xC5 goes in as 0x05 and is then
    // put back. This must come before the first real change, or undo would return to a half-edited
    // arrow.
    arrow->spare_3 = static_cast<uint8_t>(state & ~state_transient);
    push_object_undo(w, undo_object_options, index);
    arrow->spare_3 = state;

    const tag_view_record *v = view_record(view);
    const yfont &font = open_dialog.font;
    // An empty face, or one equal to the view's, is passed as null, so the arrow does not carry a
    // face of its own. The returned pointer replaces the old one, which may no longer be valid.
    const bool own_face_wanted = font.face[0] && std::strncmp(font.face, v->font.face, sizeof font.face) != 0;
    if (!(arrow = set_arrow_face_name(view, index, own_face_wanted ? font.face : nullptr))) return 0;

    // The parts are copied out because add_arrow_object rewrites the record they come from. The
    // copy follows the face change, so head already includes it and the face is not handled again
    // below.
    tag_arrow_object head = *arrow;
    std::vector<tag_arrow_point> points(arrow_points(arrow), arrow_points(arrow) + arrow->n_points);
    yfont label{};
    arrow_font(arrow, &label);
    if (!arrow->extras) label.colour = -1;
    int32_t colour = arrow_colour(arrow);
    const char *old_name = arrow_name(arrow);
    std::string name = old_name ? old_name : "";

    const auto chosen_colour = static_cast<int32_t>(PelgorSendDlgItemMessage(dialog, item_colour, colour_button_get, 0, 0));
    // The own bit and the value move together: with colour_none the bit is cleared and the colour
    // becomes -1 further down.
    own_when(&head.extras, own_line_colour, chosen_colour != colour_none);
    if (chosen_colour != colour_none) colour = chosen_colour;
    // A part equal to the view's is not owned and so follows later changes of the view. With the
    // view at size 10, choosing 10 clears the bit, while 12 sets it and stores 12.
    own_when(&head.extras, own_size, font.size != v->font.size);
    if (font.size != v->font.size) label.size = font.size;
    own_when(&head.extras, own_style, font.style != v->font.style);
    if (font.style != v->font.style) label.style = font.style;
    // a stored -1 draws in the view's colour, yet counts as the arrow's own
    own_when(&head.extras, own_font_colour, font.colour != v->colours[2]);
    if (font.colour != v->colours[2]) label.colour = font.colour;
    if (!(head.extras & own_line_colour)) colour = -1;

    head.name_flag = chosen_polarity(dialog);
    // Only a named arrow keeps its text; picking a sign such as '+' drops the old name.
    if (head.name_flag != polarity_named) name.clear();
    own_when(&head.byte14, sign_at_head, checked(dialog, item_sign_head));
    own_when(&head.byte14, sign_other_side, checked(dialog, item_sign_other_side));
    own_when(&head.byte14, sign_delay, checked(dialog, item_delay));
    own_when(&head.route, route_no_head, !checked(dialog, item_head));
    head.byte11 = static_cast<int8_t>(chosen_line_kind(dialog));
    // Passing the index replaces this arrow instead of adding another, so its number stays valid
    // for the geometry call that follows.
    if (!add_arrow_object(view, &head, points.data(), &label, colour, name.c_str(), index)) return 0;
    tag_arrow_geometry geometry;
    compute_arrow_geometry(&w->edit, index, &geometry);
    // Reached only once the new record is in place; the early returns above do not mark the view
    // as changed.
    w->view_changed = 1;
    sketch_window_invalidate(w);
    return 1;
}

}  // namespace

int64_t arrow_options_dialog_proc(PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t)
{
    if (message == wm_init_dialog) return initialise(dialog);
    if (message != wm_command) return 0;
    // The low 16 bits of wparam carry the id of the control that sent the command.
    switch (wparam & 0xFFFF) {
    case 1:
        // The choices are read from the controls, so this has to run before the dialog is ended.
        store_choices(dialog);
        PelgorEndDialog(dialog, 1);
        return 1;
    case 2:
        PelgorEndDialog(dialog, 0);
        return 1;
    case item_font:
        // the label font is chosen in the engine's font dialog; OK stores it with the rest
        choose_font_dialog(&open_dialog.font, 1);
        return 1;
    default: return 0;
    }
}

int arrow_options_dialog(classic_window_rec *record)
{
    tag_sketch_window *w = model_window_sketch(record);
    // Checked before the shared state is touched: with no sketch or no current arrow no dialog
    // opens, and the result is 0.
    if (!w || !sketch_arrow(sketch_window_view(w), w->current_object)) return 0;
    // Starts from a blank state so that no font or polarity text is left from an earlier arrow.
    // The window and index must be set before the box runs, because its initialisation already
    // uses them.
    open_dialog = arrow_dialog_state{};
    open_dialog.window = w;
    open_dialog.arrow = w->current_object;
    const int64_t result = PelgorDialogBoxForView(arrow_dialog_template, record, arrow_options_dialog_proc, 0);
    // Drops the window pointer, which is meaningful only while the dialog is open.
    open_dialog = arrow_dialog_state{};
    return result == 1 ? 1 : 0;
}
