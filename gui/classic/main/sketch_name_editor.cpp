// Opening the sketch's in-place edit box, and the other actions a click on a variable word
// starts.
#include "gui/classic/main/sketch_name_editor.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "gui/classic/shared/draw_context.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_view.h"
#include "gui/classic/dialogs/object_dialogs.h"
#include "gui/classic/main/simulation_modes.h"
#include "gui/classic/main/sketch_drawing_window.h"
#include "gui/classic/main/sketch_name_entry.h"
#include "gui/classic/main/sketch_selection_feedback.h"
#include "gui/classic/main/sketch_style_bar.h"
#include "engine/model/display_names.h"
#include "engine/model/model_block.h"
#include "engine/model/node_codes.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/session/session.h"
#include "engine/sketch/sketch_records.h"
#include "engine/sketch/sketch_undo.h"
#include "engine/analysis/lookup_edit_entry.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"

using namespace winemu;

namespace {

// Turns a click on the sketch into an open edit box, a workbench choice, the equation editor or a
// new word for a variable the model already has. Opening the box fills the edit fields of the
// sketch state (object, font, value, slot) and shows the window; finish_name_entry and
// finish_value_entry read those fields when the text is committed. A non-null edit_font marks the
// box as open. The click handlers work on current_object, which must be set before they are
// called, and edit_variable_at_click picks its action by the simulation mode.
constexpr int metric_border = 6;
constexpr int value_box_letters = 10, name_box_letters = 20;
constexpr uint8_t state_background = 0x02;  // shown from the template view, never edited
constexpr uint8_t extras_own_size = 0x08, extras_own_style = 0x10, extras_own_face = 0x20;
constexpr int shape_box = 3;
constexpr uint16_t sym_flags_unplaceable = 0x3000;
constexpr uint64_t key_shift = 272;
// GetKeyState reports a held key in the top bit and a toggle in bit 0. The mask leaves bit 0 out,
// so an earlier press of the key does not count as held.
constexpr uint16_t held_bits = 0xF000;
constexpr int flags_full_word = 3, flags_shadow_word = 2;

PelgorHandle handle(void *h) { return static_cast<PelgorHandle>(h); }

// A null window, a missing object and an object of another kind all give null, so callers need a
// single test.
tag_node_object *variable_word(tag_sketch_window *w, int word)
{
    tag_node_object *node = w ? sketch_node(w->edit.view, word) : nullptr;
    return node && node->kind == sketch_kind_variable ? node : nullptr;
}

// The view's font with the word's own size, style and face where it has them.
yfont word_font(tag_sketch_view *view, const tag_node_object *node)
{
    yfont font = view_record(view)->font;
    if (!node) return font;
    // Each property is tested by itself: a word with extras 0x18 keeps its own size and style but
    // takes the view's face.
    if (node->extras & extras_own_size) font.size = node->font.size;
    if (node->extras & extras_own_style) font.style = node->font.style;
    if (node->extras & extras_own_face) memcpy(font.face, node->font.face, sizeof font.face);
    return font;
}

// Case is ignored, so TIME and time count as well; a null name does not.
bool is_time_name(const char *name) { return name && strcasecmp(name, "Time") == 0; }

// A symbol without a sub record counts as one element. The value box writes a single slot, so
// callers use this to keep variables with more elements out of it.
bool one_element(model_hnd model, uint32_t sym)
{
    const tag_sub_rec *sub = symbol_sub_record(model, sym);
    return !sub || sub->element_count <= 1;
}

}  // namespace

// The font is made before anything is shown, because the box is measured in its letters. edit_font
// is set only once that has worked, so after a failure the box still counts as closed.
void open_name_editor(classic_window_rec *record, int32_t x, int32_t y, int word, double *value, int slot)
{
    tag_sketch_state *s = model_window_state(record);
    tag_sketch_window *w = model_window_sketch(record);
    if (!s || !w || !w->edit.view || !s->edit_box) return;
    // A font still held here means the previous edit was not closed. It is deleted now because the
    // field is overwritten below and the handle would be lost.
    if (s->edit_font) {
        report(0, msg_box_internal, "SWW1223");
        PelgorDeleteObject(handle(s->edit_font));
        s->edit_font = nullptr;
    }
    tag_node_object *node = nullptr;
    std::string text;
    const tag_node_object *current = sketch_node(w->edit.view, s->current_object);
    // Without a word, a current valve becomes the edited object, and add_variable then attaches
    // the typed name to it. The value 0 stands for a free new word at the anchor.
    s->edit_object = static_cast<int16_t>(word ? word : current && current->kind == sketch_kind_valve ? s->current_object : 0);
    if (word) {
        node = variable_word(w, word);
        if (!node) return;
        if (value) {
            char number[64];
            // This shows six significant digits without trailing zeros: 0.25 stays 0.25, and
            // 1234567 becomes 1.23457e+06.
            snprintf(number, sizeof number, "%g", *value);
            text = number;
            y += node->height;  // the value box hangs below the word
        } else {
            const char *name = symbol_name_text(w->model, static_cast<uint32_t>(node->reference));
            text = name ? format_display_name(name, -1, 0, 1) : "";
            if (is_time_name(text.c_str())) {
                report(0, msg_box_error, "%s", GetResourceString(msg_sketch_time_rename));
                return;
            }
        }
        s->current_object = static_cast<int16_t>(word);
    } else {
        // A new name has no word to take a position from, so the point is kept until add_variable
        // places the word there.
        s->anchor_x = x;
        s->anchor_y = y;
    }

    PelgorHandle box = handle(s->edit_box);
    yfont font = word_font(w->edit.view, node);
    // the style bar shows the font the box is given; the box's close puts the view's back
    if (word) s->title_stale = static_cast<uint8_t>(sync_toolbar_style(s, word, 0));
    PelgorHandle dc = PelgorGetDC(box);
    PelgorHandle made = create_font_from_spec(&font, dc);
    if (!made) {
        PelgorReleaseDC(box, dc);
        return;
    }
    PelgorSize letter{}, line{};
    PelgorHandle old = PelgorSelectObject(dc, made);
    PelgorGetTextExtentPoint(dc, L"M", 1, &letter);
    PelgorGetTextExtentPoint(dc, L"Mg", 2, &line);
    // The new font must be out of the device context before the release, since it lives on in the
    // box and close_box deletes it later.
    PelgorSelectObject(dc, old);
    PelgorReleaseDC(box, dc);
    s->edit_font = made;

    // With an M 12 pixels wide, a name box is 240 pixels wide and a value box 120. With a line of
    // 16 and a border of 1, the height is 16 + 2 + 2 = 20. Both are then cut to the client area.
    int32_t width = static_cast<int32_t>(letter.width) * (value ? value_box_letters : name_box_letters);
    int32_t height = static_cast<int32_t>(line.height) + 2 + 2 * PelgorGetSystemMetrics(metric_border);
    if (width > s->client_width) width = s->client_width;
    if (height > s->client_height) height = s->client_height;
    s->edit_box_width = static_cast<uint16_t>(width > 0 ? width : 0);
    s->edit_box_height = static_cast<uint16_t>(height > 0 ? height : 0);
    int32_t px = 0, py = 0;
    sketch_to_window(s, x, y, &px, &py);
    // A name box is centred on the point, a value box has its top edge there. In a client area 400
    // wide, a box of 240 centred on 380 would start at 260 and end at 500, so it is moved to 160.
    int32_t left = px - width / 2, top = value ? py : py - height / 2;
    if (left + width > s->client_width) left = s->client_width - width;
    if (top + height > s->client_height) top = s->client_height - height;
    if (left < 0) left = 0;
    if (top < 0) top = 0;

    s->edit_value = value;
    s->edit_slot = value ? slot : -1;
    // Flag 4 keeps the z-order, so the null window before it is ignored.
    PelgorSetWindowPos(box, nullptr, left, top, width, height, 4);
    SendMessageEmulation(box, wm_set_font, reinterpret_cast<uint64_t>(made), 0);
    PelgorSetWindowText(box, text.c_str());
    PelgorShowWindow(box, 5);
    // A number is selected whole, so the first key typed replaces it. A name gets the caret at its
    // end with nothing selected, ready to be extended.
    if (value) SendMessageEmulation(box, em_set_sel, 0, 32767);
    else SendMessageEmulation(box, em_set_sel, text.size(), static_cast<int64_t>(text.size()));
    PelgorSetFocus(box);
}

// Also the fallback of edit_variable_at_click for variables whose value cannot be typed in. In a
// library window the workbench variable stays as it is.
void sketch_variable_click(classic_window_rec *record)
{
    tag_sketch_state *s = model_window_state(record);
    tag_sketch_window *w = model_window_sketch(record);
    tag_node_object *node = s ? variable_word(w, s->current_object) : nullptr;
    if (!node || (node->spare_3 & state_background)) return;
    auto sym = static_cast<uint32_t>(node->reference);
    const tag_sym_entry *e = sym_entry(w->model, sym);
    if (!e) return;
    if (!s->library_window) {
        set_sketch_workbench_variable(record, sym);
        return;
    }
    const char *comment = pool_text(model_head(w->model)->comment_pool, e->comment);
    if (!comment || !*comment) return;
    // Runs of white space shrink to one space. A blank is written only when another character
    // follows and something precedes it, so both ends come out trimmed: two words parted by a tab
    // and two line ends are shown with one space between them.
    std::string shown;
    bool blank = false;
    for (const char *p = comment; *p; p++) {
        bool space = *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r';
        if (space) {
            blank = !shown.empty();
            continue;
        }
        if (blank) shown += ' ';
        blank = false;
        shown += *p;
    }
    report(0, msg_box_info, "%s", shown.c_str());
}

void open_equation_editor_for_object(PelgorHandle, classic_window_rec *record, int word)
{
    tag_sketch_window *w = model_window_sketch(record);
    tag_node_object *node = variable_word(w, word);
    if (!node) return;
    auto sym = static_cast<uint32_t>(node->reference);
    tag_sym_entry *e = sym_entry(w->model, sym);
    if (!e) return;
    // Only the low five bits are compared, so bits above them do not hide a box. The test for 0
    // keeps a type that was already set, and the level is stored before the editor opens on the
    // variable.
    if ((node->shape & 0x1F) == shape_box && e->sketch_byte == 0) e->sketch_byte = LEVEL;
    edit_variable_equation(w->model, sym);
}

// The order of the tests matters: a lookup is handled first and so reaches its dialog in the live
// mode too, while a constant of the live model stops at the workbench. Outside set-up, live and
// running modes the click means editing the equation.
int edit_variable_at_click(PelgorHandle window, classic_window_rec *record)
{
    tag_sketch_state *s = model_window_state(record);
    tag_sketch_window *w = model_window_sketch(record);
    tag_node_object *node = s ? variable_word(w, s->current_object) : nullptr;
    if (!node) return 0;
    auto sym = static_cast<uint32_t>(node->reference);
    const tag_sym_entry *e = sym_entry(w->model, sym);
    if (!e) return 0;
    int state = classic_simulation_state();
    if (state == classic_setup || state == classic_live) {
        if (e->type == LOOKUP) {
            // the lookup's points for the runs to come, in the lookup dialog
            if (one_element(w->model, sym)) {
                const std::string name = symbol_display_name(w->model, sym, 1);
                int32_t px = 0, py = 0;
                sketch_to_window(s, node->x, node->y, &px, &py);
                // The dialog is anchored at the word, whose position has to be turned from sketch
                // units into window pixels first.
                if (s->sketch_child) set_dialog_anchor(static_cast<PelgorHandle>(s->sketch_child), px, py);
                edit_lookup(name.c_str(), 0, w->model, session_live_state());
            }
            sketch_variable_click(record);
            return 1;
        }
        double *values = sketch_value_vector();
        if (state == classic_live && session_model() == w->model) {
            sketch_variable_click(record);
            return -1;
        }
        // The vector may be null and a negative first_slot means there is no slot to write, so
        // both are tested before the address is formed. Everything that fails here ends in the
        // workbench click below.
        if (e->type == CONSTANT && one_element(w->model, sym) && values && e->first_slot >= 0) {
            open_name_editor(record, node->x, node->y, s->current_object, &values[e->first_slot],
                             static_cast<int>(e->first_slot));
            return 2;
        }
        sketch_variable_click(record);
        return 1;
    }
    if (state == classic_running) {
        sketch_variable_click(record);
        return 1;
    }
    sketch_window_commit(w, 0, 0);
    // Kept in a local so that the word sized again after the editor is the one clicked, even if
    // current_object has changed meanwhile.
    int word = s->current_object;
    open_equation_editor_for_object(window, record, word);
    move_sketch_object(&w->edit, word, 0, 0, 0, 1);
    return 0;
}

// All refusals come before the undo step is recorded, so a refused choice leaves no step behind.
// Each of them also clears workbench_symbol, which is how the dialog hands its choice over.
void place_existing_variable(classic_window_rec *record, int32_t x, int32_t y)
{
    tag_sketch_state *s = model_window_state(record);
    tag_sketch_window *w = model_window_sketch(record);
    if (!s || !w || !w->edit.view) return;
    int32_t px = 0, py = 0;
    sketch_to_window(s, x, y, &px, &py);
    ask_workbench_variable(record, GetResourceString(msg_sketch_choose_variable), px, py);
    uint32_t sym = s->workbench_symbol;
    if (!sym) return;
    const tag_sym_entry *e = sym_entry(w->model, sym);
    const char *name = symbol_name_text(w->model, sym);
    if (!e || !name || !*name || e->type >= first_non_variable_type || (e->flags & sym_flags_unplaceable)) {
        report(0, msg_box_error, GetResourceString(msg_sketch_cannot_place), symbol_display_name(w->model, sym, 1));
        s->workbench_symbol = 0;
        return;
    }
    // The key is read after the dialog has returned, so what counts is whether Shift is held at
    // that moment.
    bool shift = (static_cast<uint16_t>(PelgorGetKeyState(key_shift)) & held_bits) != 0;
    tag_sketch_view *view = w->edit.view;
    // Without Shift, Time passes this test and gets a shadow word like other variables.
    if (shift && is_time_name(name)) {
        report(0, msg_box_error, "%s", GetResourceString(msg_sketch_time_with_causes));
        s->workbench_symbol = 0;
        return;
    }
    // Shadow words may repeat, so an existing word is looked for only when the variable's own word
    // is wanted.
    if (shift && find_word_of_symbol(view, sym, 0)) {
        report(0, msg_box_error, GetResourceString(msg_sketch_already_placed), symbol_display_name(w->model, sym, 1));
        s->workbench_symbol = 0;
        return;
    }
    record_undo_step(w, undo_existing_variable);
    int word = new_word_record(w->edit.view, sketch_kind_variable, x, y, sym, -1,
                               shift ? flags_full_word : flags_shadow_word, 0, session_preferences().shadow_word_colour);
    if (!word) return;
    if (shift) {
        // The causes start two text lines below the word: size 12 gives 12 * 4 / 3 + 2 = 18 and a
        // distance of 36, and the fallback size 10 gives 15 and 30.
        int line = view_record(w->edit.view)->font.size > 0 ? view_record(w->edit.view)->font.size : 10;
        add_cause_words(&w->edit, x, y + 2 * (line * 4 / 3 + 2), sym, word, session_preferences().shadow_word_colour);
    }
    move_sketch_object(&w->edit, word, 3, x, y, 1);
    s->workbench_symbol = 0;
    highlight_sketch_object(record, word);
    w->view_changed = 1;
    // This runs after the word and its causes are in place, so that the extents take them in.
    recompute_sketch_extents(w);
    show_model_window_sketch(record);
    if (s->sketch_child) PelgorInvalidateRect(handle(s->sketch_child), nullptr, 1);
}
