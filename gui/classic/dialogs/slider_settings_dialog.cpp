// The settings dialog of a sketch slider and the model window's slider keys.
#include "gui/classic/dialogs/slider_settings_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/shared/dialog_number_fields.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_view.h"
#include "gui/classic/main/simulation_modes.h"
#include "gui/classic/main/sketch_sliders.h"
#include "gui/classic/main/toolbar_commands.h"
#include "engine/model/node_codes.h"
#include "engine/model/writer.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/number_format.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_ctx.h"
#include "engine/session/live_requests.h"
#include "engine/session/session.h"
#include "engine/session/simulation_setup.h"
#include "engine/sim/test_inputs.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/message_box.h"
#include "gui/winemu/messages.h"

using namespace winemu;

namespace {

// Edits a sketch slider through a modal dialog and carries out the slider keys.
// run_slider_settings makes the slider current before the dialog opens, and the dialog's handlers
// find it again through current_sketch_slider. Choosing another element changes the slider's
// record at once, while range and step wait for OK in accept; opening_slot lets OK notice the
// change and cancel undo it. New values go to the slider values in run_ctx->sess_vals when these
// exist. The keys work on the same records but search for the slider with the focus flag in the
// current model's window.
enum : int32_t {
    item_title = 1472,
    item_value = 1473,
    item_minimum = 1468,
    item_maximum = 1467,
    item_step = 1466,
    item_store_range = 1469,
    item_elements = 1470,
    item_elements_label = 1471,
    item_elements_group = 1735,
};
constexpr int result_cancel = 0, result_stored = 1, result_run = 2;
constexpr int code_run = 2;
constexpr uint32_t main_command_test_inputs = 648;
constexpr uint32_t box_yes_no = 0x24, answer_yes = 6;
constexpr int key_shift = 272;
constexpr int show_hide = 0;
constexpr uint32_t notify_selection_changed = 1;

// The slot the open dialog's slider showed when the dialog opened: choosing another
// element makes OK ask for a run.
int64_t opening_slot = -1;

tag_sketch_slider *state_of(PelgorHandle slider)
{
    // The record's address is kept in the slider window's own storage at offset 0. The result can
    // be null, so callers test it before use.
    return slider ? reinterpret_cast<tag_sketch_slider *>(PelgorGetWindowLong(slider, 0)) : nullptr;
}

void show_title(PelgorHandle dialog, const tag_sketch_slider *s)
{
    const tag_sym_entry *e = sym_entry(s->model, s->symbol);
    // The element index counts from the variable's first slot: with first_slot 40, slot 42 is
    // element 2. Without a symbol entry the title is the prefix alone.
    const char *name = e ? element_display_name(s->model, s->symbol, s->slot - e->first_slot) : nullptr;
    std::string title = std::string(GetResourceString(msg_slider_title_prefix)) + (name ? name : "");
    PelgorSetDlgItemText(dialog, item_title, title.c_str());
}

int64_t initialise(PelgorHandle dialog)
{
    fit_dialog_to_font(dialog, 0);
    tag_sketch_slider *s = state_of(current_sketch_slider());
    if (!s) return 1;
    // Taken before choose_element can move s->slot, since accept and the cancel branch both
    // compare with or go back to this slot.
    opening_slot = s->slot;
    show_title(dialog, s);
    set_dialog_number(dialog, item_value, s->value);
    set_dialog_number(dialog, item_minimum, s->minimum);
    set_dialog_number(dialog, item_maximum, s->maximum);
    // A step of 0 leaves the field empty, and accept reads an empty field as 0 again, so a slider
    // without a step keeps none.
    if (s->step != 0) set_dialog_number(dialog, item_step, s->step);
    fill_element_choices(dialog, s->model, s->symbol, s->slot);
    // centred on the slider it sets
    PelgorRect slider{}, box{};
    if (PelgorGetWindowRect(s->window, &slider) && PelgorGetWindowRect(dialog, &box)) {
        const int64_t w = box.right - box.left, h = box.bottom - box.top;
        // Half of (left + right - width) puts the two centres on one line: a slider from 300 to
        // 500 and a dialog 360 wide give (800 - 360) / 2 = 220. A negative result becomes 0.
        const auto x = static_cast<int32_t>(std::max<int64_t>(0, (slider.left + slider.right - w) / 2));
        const auto y = static_cast<int32_t>(std::max<int64_t>(0, (slider.top + slider.bottom - h) / 2));
        PelgorSetWindowPos(dialog, nullptr, x, y, 0, 0, 0x15);
    }
    PelgorInvalidateRect(s->window, nullptr, 1);
    return 1;
}

// Reads and checks the fields, stores them in the slider: the dialog's result, or -1 while a
// field is refused (the dialog stays open).
int accept(PelgorHandle dialog)
{
    tag_sketch_slider *s = state_of(current_sketch_slider());
    if (!s) return result_cancel;
    // The first three start from the slider's numbers and their reads are not tested, so a read
    // that leaves its variable alone keeps the old number. The step starts from 0 because an empty
    // field means no step.
    double value = s->value, minimum = s->minimum, maximum = s->maximum, step = 0;
    read_dialog_number(dialog, item_value, &value);
    read_dialog_number(dialog, item_minimum, &minimum);
    read_dialog_number(dialog, item_maximum, &maximum);
    // Text that cannot be read as a number falls back to the slider's present step, unlike an
    // empty field, which gives 0.
    if (!dialog_item_text(dialog, item_step).empty() && !read_dialog_number(dialog, item_step, &step)) step = s->step;
    // The first rule broken picks the message. The range is tested first, so the last test has a
    // positive width to compare with: for 0 to 10 a step of 10 passes and 11 is refused. Nothing
    // has been stored by then, so a refusal leaves the slider's record as it was.
    int refused = minimum >= maximum ? msg_slider_minimum_not_below : step < 0 ? msg_slider_negative_step
                                                                     : step > maximum - minimum ? msg_slider_step_too_big
                                                                                                : 0;
    if (refused) {
        report(0, msg_box_error, "%s", GetResourceString(refused));
        return -1;
    }
    // Worked out before the next line overwrites s->value. A change of range or step alone needs
    // no run and ends with result_stored.
    const bool run = value != s->value || s->slot != opening_slot;
    s->value = value, s->minimum = minimum, s->maximum = maximum, s->step = step;
    // Comes after the new range and step are stored and before they are copied to the variable, so
    // the variable gets the step this call leaves.
    clamp_slider_step(s);
    if (PelgorIsDlgButtonChecked(dialog, item_store_range) == 1)
        if (tag_sym_entry *e = sym_entry(s->model, s->symbol)) {
            // The variable's entry holds floats while the slider holds doubles, so a limit such as
            // 0.1 is rounded here.
            e->range_min = static_cast<float>(s->minimum);
            e->range_max = static_cast<float>(s->maximum);
            e->range_step = static_cast<float>(s->step);
            if (tag_sketch_window *w = model_window_sketch(s->model_window)) w->model_changed = 1;
        }
    s->thumb = slider_thumb_from_value(s);
    PelgorInvalidateRect(s->window, nullptr, 1);
    if (!run) return result_stored;
    // The new value is put in its slot before sliders_follow_stored_value is called, the same
    // order as in slider_keyboard_command. A negative slot, or no slider values, means there is
    // nowhere to write it.
    if (run_ctx->sess_vals && s->slot >= 0) run_ctx->sess_vals[s->slot] = s->value;
    sliders_follow_stored_value(s->window);
    return result_run;
}

// The per-slot type of slot (the variable's own type without a checked slot table).
int slot_type(model_hnd model, uint32_t symbol, int64_t slot)
{
    const tag_model_block *head = model_head(model);
    const tag_sym_entry *e = sym_entry(model, symbol);
    // Levels and auxiliaries are counted together as the length of the slot table; a slot outside
    // it gets the type of the variable as a whole.
    const int64_t n_slots = head ? static_cast<int64_t>(head->level_slot_count + head->aux_slot_count) : 0;
    if (head && head->slot_types && slot >= 0 && slot < n_slots) return head->slot_types[slot];
    return e ? e->type : -1;
}

// fill_element_choices and choose_element both ask here, so an entry shown as dashes is also one
// that cannot be chosen.
bool settable_slot(model_hnd model, uint32_t symbol, int64_t slot)
{
    const int type = slot_type(model, symbol, slot);
    return type == CONSTANT || type == INITIAL;
}

// The value the slot's slider starts from: the slider values while they exist, else the
// model's own values; at the model's float precision.
double slot_value(model_hnd model, int64_t slot)
{
    const double *values = run_ctx->sess_vals ? run_ctx->sess_vals : model_head(model) ? model_head(model)->value_vector : nullptr;
    // Catches a missing vector and a negative slot; the caller must pass a slot that lies within
    // the vector.
    if (!values || slot < 0) return missing_value;
    const double v = values[slot];
    // The missing marker skips the rounding, because a rounded marker might no longer compare
    // equal to missing_value.
    return v == missing_value ? v : static_cast<double>(static_cast<float>(v));
}

// Another element chosen in the list: a value typed for the element shown so far is kept
// at its slot, and the dialog and the slider go over to the chosen one. An element that
// is not a constant or INITIAL value cannot be chosen: the list goes back.
void choose_element(PelgorHandle dialog)
{
    tag_sketch_slider *s = state_of(current_sketch_slider());
    const tag_sym_entry *e = s ? sym_entry(s->model, s->symbol) : nullptr;
    if (!e) return;
    PelgorHandle list = PelgorGetDlgItem(dialog, item_elements);
    const int64_t entry = SendMessageEmulation(list, cb_get_cur_sel, 0, 0);
    // The list has one entry for each slot, in slot order, so its index is the distance from
    // first_slot: entry 2 of a variable starting at slot 40 is slot 42.
    const int64_t slot = entry < 0 ? -1 : e->first_slot + entry;
    if (slot == s->slot) return;
    if (slot < 0 || !settable_slot(s->model, s->symbol, slot)) {
        SendMessageEmulation(list, cb_set_cur_sel, static_cast<uint64_t>(s->slot - e->first_slot), 0);
        return;
    }
    double typed = s->value;
    // Must run while s->slot still names the old element, otherwise the typed number would land on
    // the new one. A number equal to the slider's own value is not written.
    if (read_dialog_number(dialog, item_value, &typed) && typed != s->value && s->slot >= 0) {
        if (double *model_values = model_head(s->model)->value_vector) model_values[s->slot] = typed;
        if (run_ctx->sess_vals) run_ctx->sess_vals[s->slot] = typed;
    }
    // opening_slot stays as it is, and so do the slider's range and step; just the element, its
    // value, the title and the thumb change.
    s->slot = slot;
    s->value = slot_value(s->model, slot);
    show_title(dialog, s);
    set_dialog_number(dialog, item_value, s->value);
    s->thumb = slider_thumb_from_value(s);
    PelgorInvalidateRect(s->window, nullptr, 1);
}

// The slider with the focus flag among the window's sliders (index in out), -1 none.
int focused_slider(PelgorHandle *sliders, int n)
{
    for (int i = 0; i < n; i++)
        if (tag_sketch_slider *s = state_of(sliders[i]); s && s->focus) return i;
    return -1;
}

void request_run() { request_simulation(code_run, nullptr, nullptr, -1); }

// Only the live worker takes requests: without it a request would wait for ever.
bool live_on() { return classic_simulation_state() == classic_live && session_live_state() != 0; }

}  // namespace

void fill_element_choices(PelgorHandle dialog, model_hnd model, uint32_t symbol, int64_t slot)
{
    PelgorHandle list = PelgorGetDlgItem(dialog, item_elements);
    const tag_sym_entry *e = sym_entry(model, symbol);
    const tag_sub_rec *sub = e ? symbol_sub_record(model, symbol) : nullptr;
    // An unknown symbol or a variable without dimensions counts as 0 elements, which hides the
    // list below.
    const int64_t count = sub && sub->n_dims > 0 ? sub->element_count : 0;
    if (!list || count <= 0) {
        for (int32_t item : {item_elements, item_elements_label, item_elements_group})
            if (PelgorHandle h = PelgorGetDlgItem(dialog, item)) PelgorShowWindow(h, show_hide);
        return;
    }
    const int64_t first = e->first_slot;
    SendMessageEmulation(list, cb_reset_content, 0, 0);
    // one entry per value slot, the last range fastest: the element names of the slot's
    // display name
    for (int64_t k = 0; k < count; k++) {
        // The dashes stay for a slot that cannot be set or a name without a bracket. The entry is
        // still added, since leaving it out would shift later entries away from their slots.
        std::string entry = "-----";
        if (settable_slot(model, symbol, first + k)) {
            const std::string name = element_display_name(model, symbol, k);
            const size_t open = name.find('[');
            // Keeps the name from the bracket on: "Demand[north]" is listed as "[north]".
            if (open != std::string::npos) entry = name.substr(open);
        }
        SendMessageEmulation(list, cb_add_string, 0, reinterpret_cast<int64_t>(entry.c_str()));
    }
    // A slot outside the variable selects the nearest end: with first slot 40 and 3 elements, slot
    // 45 gives 5, clamped to entry 2.
    SendMessageEmulation(list, cb_set_cur_sel, static_cast<uint64_t>(std::clamp<int64_t>(slot - first, 0, count - 1)), 0);
}

int64_t slider_settings_dialog_proc(PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam)
{
    (void)lparam;
    if (message == wm_init_dialog) return initialise(dialog);
    if (message != wm_command) return 0;
    // The low 16 bits name the control and the next 16 the notification, which matters for the
    // element list alone.
    switch (wparam & 0xFFFF) {
    case 1: {
        int result = accept(dialog);
        // accept gives -1 for a refused field, and then the dialog stays open for another try.
        if (result >= 0) PelgorEndDialog(dialog, result);
        return 1;
    }
    case 2:
        // the slider shows its element again, with a value carried over to it while the
        // dialog was open
        if (tag_sketch_slider *s = state_of(current_sketch_slider()); s && opening_slot >= 0) {
            // The value is read again from the slot and not from a saved copy. Open on slot 40,
            // type 5, choose slot 41 and cancel: the slider is back on slot 40 and shows 5. Range
            // and step need no undoing, as they are stored in accept.
            s->slot = opening_slot, s->value = slot_value(s->model, opening_slot);
            s->thumb = slider_thumb_from_value(s);
            PelgorInvalidateRect(s->window, nullptr, 1);
        }
        PelgorEndDialog(dialog, result_cancel);
        return 1;
    case item_elements:
        if (((wparam >> 16) & 0xFFFF) == notify_selection_changed) choose_element(dialog);
        return 1;
    default: return 0;
    }
}

int run_slider_settings(PelgorHandle slider)
{
    if (!state_of(slider)) return result_cancel;
    // Has to come before the dialog opens, because initialise runs inside the next call and asks
    // for the current slider.
    set_current_sketch_slider(slider);
    int64_t result = PelgorDialogBox(slider_settings_template, classic_main_window(), slider_settings_dialog_proc, 0);
    return static_cast<int>(result);
}

void slider_keyboard_command(int command)
{
    // the keys work the sliders of the model current now, whichever window has them
    model_hnd model = session_model();
    classic_window_rec *window = nullptr;
    // The loop does not stop at a match, so with several windows on the model the last one in the
    // list is used.
    for (classic_window_rec *r : classic_model_windows())
        if (model_window_state(r) && model_window_state(r)->model == model) window = r;
    PelgorHandle sliders[512];
    const int n = window ? sketch_slider_windows(window, sliders, 512) : 0;
    const int at = focused_slider(sliders, n);
    // Handled before the focus test below, so a run can be asked for when no slider has the focus.
    if (command == -1) {
        if (test_input_marks().flags & test_inputs_in_force) {
            if (PelgorMessageBox(GetResourceString(msg_slider_test_inputs_run), GetResourceString(msg_classic_caption),
                                 box_yes_no) == answer_yes)
                queue_main_command(main_command_test_inputs, 0, 0);
        } else if (!model_head(model) || !model_head(model)->check_passed) {
            report(0, msg_box_error, "%s", GetResourceString(msg_slider_model_not_ready));
        } else if (live_on()) {
            request_run();
        } else {
            post_main_command(1);  // the values the sliders set are the next run's
        }
        return;
    }
    if (at < 0) return;
    tag_sketch_slider *s = state_of(sliders[at]);
    if (command == -2) {
        // A key held down sets the top bit of the 16-bit state, which the mask covers; the toggle
        // bit at the low end is ignored.
        bool back = (static_cast<uint16_t>(PelgorGetKeyState(key_shift)) & 0xF000) != 0;
        // Adding n before taking 1 away keeps the index from going negative: with 3 sliders, back
        // from 0 gives (0 + 3 - 1) % 3 = 2, and forward from 2 gives 0.
        int next = back ? (at + n - 1) % n : (at + 1) % n;
        if (next == at) return;
        s->focus = 0;
        PelgorInvalidateRect(sliders[at], nullptr, 1);
        if (tag_sketch_slider *t = state_of(sliders[next])) t->focus = 1;
        PelgorInvalidateRect(sliders[next], nullptr, 1);
        return;
    }
    double v = s->value;
    if (command == 0) {
        // Reset reads the model's own value vector and not the slider values, since those may
        // already hold what the slider set.
        const double *start = model_head(s->model) ? model_head(s->model)->value_vector : nullptr;
        if (!start || s->slot < 0) return;
        v = static_cast<float>(start[s->slot]);
    } else if (command == 1 || command == 2) {
        // Without a step of its own the slider moves by the range divided by sketch_slider_track.
        double by = s->step > 0 ? s->step : static_cast<float>((s->maximum - s->minimum) / sketch_slider_track);
        // The limits cut the last step short: in a range of 0 to 10 with step 3, up from 9 gives
        // 10, and down from there gives 7.
        v = command == 1 ? std::min(s->maximum, v + by) : std::max(s->minimum, v - by);
    } else {
        return;
    }
    // At a limit, or on a reset that changes nothing, no value is written and no run is requested.
    if (v == s->value) return;
    s->value = v;
    if (run_ctx->sess_vals && s->slot >= 0) run_ctx->sess_vals[s->slot] = v;
    sliders_follow_stored_value(sliders[at]);
    s->thumb = slider_thumb_from_value(s);
    PelgorInvalidateRect(sliders[at], nullptr, 1);
    // Paints the slider now instead of when the queue is next idle, so the thumb has moved before
    // a live run is requested.
    PelgorUpdateWindow(sliders[at]);
    if (live_on()) request_run();
    s->run_state = 2;
}
