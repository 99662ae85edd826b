// The test-input dialog: one variable slot's test input edited on a copy of its live
// override, written back on OK for the next live run to take up.
#include "gui/classic/dialogs/test_input_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/shared/dialog_for_view.h"
#include "engine/files/live_overrides.h"
#include "engine/files/live_sliders.h"
#include "engine/files/selected_slot.h"
#include "engine/model/writer.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/run_ctx.h"
#include "engine/runtime/run_flags.h"
#include "engine/session/session.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"

using namespace winemu;

namespace {

// Edits the test input of one slot on a copy, so that the table of live overrides changes only on
// OK. Opening fills the copy from the table or starts a new entry, the dialog procedure shows it
// and reacts to the buttons, and OK moves the fields back into the copy and stores it.
// update_test_input_controls is the centre: its mode decides whether parameters come from the copy
// or the fields, and whether they are shown or stored. The copy is file state shared by these
// functions, so it must be set before the dialog runs.
constexpr int type_constant = 23;
constexpr int max_test_input_type = 25;
constexpr float missing_f = static_cast<float>(missing_value);

// The dialog edits this copy; one dialog runs at a time (it is modal).
struct edited_input {
    model_hnd model = nullptr;
    int type = 0;
    tag_test_input_entry entry{};
} edited;

// The order in which a checked function button is looked for.
constexpr int32_t function_order[] = {test_input_square, test_input_train, test_input_pulse,
                                      test_input_sine,   test_input_decay, test_input_growth,
                                      test_input_ramp,   test_input_step,  test_input_slider};
// The index k ties these tables together: fields[k] edits parameter p[k], labels[k] names it, and
// function_form uses the same k.
constexpr int32_t fields[4] = {ti_p0, ti_p1, ti_p2, ti_p3};
constexpr int32_t labels[4] = {ti_label_p0, ti_label_p1, ti_label_p2, ti_label_p3};

// What one function shows: its four labels (0 empty) and the fields it hides.
struct function_form {
    int32_t label[4];
    bool hidden[4];
};

// Hiding a field does not clear it: its text is still read and stored with the others. Without a
// known function the labels are empty and all four fields stay visible.
function_form form_of(int32_t function)
{
    switch (function) {
    case test_input_decay:
    case test_input_growth:
        return {{msg_ti_initial_value, 0, msg_ti_start_time,
                 function == test_input_decay ? msg_ti_decay_rate : msg_ti_growth_rate},
                {false, true, false, false}};
    case test_input_pulse:
        return {{msg_ti_base_value, msg_ti_pulse_value, msg_ti_pulse_start, msg_ti_pulse_duration}, {}};
    case test_input_train:
        return {{msg_ti_base_value, msg_ti_pulse_value, msg_ti_train_period, msg_ti_pulse_duration}, {}};
    case test_input_ramp: return {{msg_ti_value_before, msg_ti_value_after, msg_ti_ramp_start, msg_ti_ramp_end}, {}};
    case test_input_sine:
    case test_input_square:
        return {{msg_ti_wave_low, msg_ti_wave_high, msg_ti_wave_start, msg_ti_wave_period}, {}};
    case test_input_slider: return {{msg_ti_slider_min, msg_ti_slider_max, 0, 0}, {false, false, true, true}};
    case test_input_step:
        return {{msg_ti_value_before, msg_ti_value_after, msg_ti_step_time, 0}, {false, false, false, true}};
    default: return {{}, {}};
    }
}

bool checked(PelgorHandle dialog, int32_t item) { return PelgorIsDlgButtonChecked(dialog, item) == 1; }

void show_number(PelgorHandle dialog, int32_t item, double v)
{
    char text[64];
    snprintf(text, sizeof text, "%g", v);
    PelgorSetDlgItemText(dialog, item, text);
}

// A field's number; fallback when it does not read as one.
double read_number(PelgorHandle dialog, int32_t item, double fallback)
{
    char text[128] = {};
    PelgorGetDlgItemText(dialog, item, text, sizeof text);
    char *end = nullptr;
    double v = strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t')) end++;
    // Blanks after the number are accepted and other trailing text is not: "12 " gives 12, while
    // "12x" and an empty field give the fallback.
    return end == text || (end && *end) ? fallback : v;
}

// The first checked button in function_order wins, and 0 means that none is checked. The result is
// both a control id and the function code kept in the entry.
int32_t chosen_function(PelgorHandle dialog)
{
    for (int32_t f : function_order)
        if (checked(dialog, f)) return f;
    return 0;
}

// Every control but the override box itself, OK, Cancel, the title and hold levels
// follows the override box.
void follow_override(PelgorHandle dialog)
{
    const int on = checked(dialog, ti_override) ? 1 : 0;
    for (int32_t f : function_order) PelgorEnableWindow(PelgorGetDlgItem(dialog, f), on);
    for (int k = 0; k < 4; k++) {
        PelgorEnableWindow(PelgorGetDlgItem(dialog, fields[k]), on);
        PelgorEnableWindow(PelgorGetDlgItem(dialog, labels[k]), on);
    }
}

void store_entry() { live_override_set(edited.entry); }

// The range a slider gets for the slot's value now (0 to 100 without one).
tag_slider_range slider_range_now()
{
    tag_slider_range range{};
    const tag_sym_entry *e = sym_entry(edited.model, edited.entry.symbol);
    // Without session values the slot counts as having a missing value, and default_slider_range
    // decides whether the symbol's own range will still do.
    const double now = run_ctx->sess_vals ? run_ctx->sess_vals[edited.entry.slot] : missing_value;
    if (e && default_slider_range(now, e->range_min, e->range_max, e->range_step, &range)) return range;
    InitialiseSliderRange(edited.model, edited.entry.symbol, &range);
    return range;
}

void initialise(PelgorHandle dialog)
{
    std::string title = GetResourceString(msg_ti_for);
    if (const char *name = slot_display_name(edited.model, edited.entry.slot)) title += name;
    PelgorSetDlgItemText(dialog, ti_title, title.c_str());
    // The box starts checked even for an entry without a function, so OK straight after opening
    // stores the function preselected below.
    PelgorCheckDlgButton(dialog, ti_override, 1);
    int32_t function = static_cast<int32_t>(edited.entry.function);
    const bool has_function = function != 0;
    // A slot without a test input gets a proposal: a step for type 23, a slider for the other
    // types.
    if (!has_function) function = edited.type == type_constant ? test_input_step : test_input_slider;
    PelgorCheckDlgButton(dialog, function, 1);
    PelgorCheckDlgButton(dialog, ti_hold_levels, get_hold_levels() ? 1 : 0);
    if (has_function) {
        for (int k = 0; k < 4; k++) {
            // Both sides are compared as float, so a missing value that was once narrowed to float
            // is still recognised. It becomes 0 in the copy as well as in the field.
            if (static_cast<float>(edited.entry.p[k]) == missing_f) edited.entry.p[k] = 0;
            show_number(dialog, fields[k], edited.entry.p[k]);
        }
        // Mode 0 sets only labels and visibility, which is why the loop above writes the numbers
        // itself.
        update_test_input_controls(dialog, 0);
    } else {
        const tag_slider_range range = slider_range_now();
        // These two fields must be filled before the call with mode 1, which leaves them alone and
        // adds the third and fourth parameters.
        show_number(dialog, ti_p0, range.minimum);
        show_number(dialog, ti_p1, range.maximum);
        update_test_input_controls(dialog, 1);
    }
}

}  // namespace

void update_test_input_controls(PelgorHandle dialog, int mode)
{
    double p[4];
    if (mode == 0) {
        for (int k = 0; k < 4; k++) p[k] = edited.entry.p[k];
    } else {
        // An unreadable second field counts as 100 and the others as 0, so empty fields give the
        // range 0 to 100.
        const double fallback[4] = {0, 100, 0, 0};
        for (int k = 0; k < 4; k++) p[k] = read_number(dialog, fields[k], fallback[k]);
    }
    const int32_t function = chosen_function(dialog);
    const double I = run_ctx->initial_time, F = run_ctx->final_time;
    // The defaults follow the run's time span. From 0 to 100, a pulse starts at 20, a train has
    // period 20, a ramp runs from 0 to 100, and a wave starts at 0 with period 20.
    if (mode == 1) {
        switch (function) {
        case test_input_decay:
        case test_input_growth: p[2] = I, p[3] = 2; break;
        case test_input_pulse: p[2] = I + (F - I) / 5, p[3] = 0; break;
        case test_input_train: p[2] = (F - I) / 5, p[3] = 0; break;
        case test_input_ramp: p[2] = I, p[3] = F; break;
        case test_input_sine:
        case test_input_square: p[2] = I, p[3] = (F - I) / 5; break;
        // The fourth parameter keeps what was read, since a step has no use for it and its field
        // is hidden.
        case test_input_step: p[2] = I + (F - I) / 5; break;
        default: break;
        }
    }
    for (double &v : p)
        if (static_cast<float>(v) == missing_f) v = 0;
    // Storing returns before the labels are touched, as the dialog ends right after it.
    if (mode == -1) {
        for (int k = 0; k < 4; k++) edited.entry.p[k] = p[k];
        edited.entry.function = static_cast<uint32_t>(function);
        store_entry();
        return;
    }
    if (mode == 1) {
        // Only the last two fields are rewritten, so the first two numbers survive a change of
        // function.
        show_number(dialog, ti_p2, p[2]);
        show_number(dialog, ti_p3, p[3]);
    }
    const function_form form = form_of(function);
    for (int k = 0; k < 4; k++) {
        PelgorSetDlgItemText(dialog, labels[k], form.label[k] ? GetResourceString(form.label[k]) : "");
        // 5 shows the field and 0 hides it. An earlier function may have hidden it, so both cases
        // are set each time.
        PelgorShowWindow(PelgorGetDlgItem(dialog, fields[k]), form.hidden[k] ? 0 : 5);
    }
}

int64_t test_input_dialog_proc(PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t)
{
    if (message == wm_init_dialog) {
        fit_dialog_to_font(dialog, 0);
        initialise(dialog);
        return 1;
    }
    if (message != wm_command) return 0;
    const auto item = static_cast<int32_t>(wparam & 0xFFFF);
    if (std::find(std::begin(function_order), std::end(function_order), item) != std::end(function_order)) {
        // Pressing the button of the function already chosen also fills in its defaults again,
        // replacing what was typed in the last two fields.
        update_test_input_controls(dialog, 1);
        return 1;
    }
    switch (item) {
    case ti_override: follow_override(dialog); return 1;
    case 1:
        if (!checked(dialog, ti_override)) {
            // the parameters stay with the entry; only its function goes
            edited.entry.function = 0;
            store_entry();
        } else {
            update_test_input_controls(dialog, -1);
        }
        // The hold-levels flag is independent of the override box and is written on OK in both
        // cases.
        set_hold_levels(checked(dialog, ti_hold_levels) ? 1 : 0);
        PelgorEndDialog(dialog, 1);
        return 1;
    // Cancel leaves the table and the hold-levels flag as they were, because the changes so far
    // exist only in the copy and the controls.
    case 2: PelgorEndDialog(dialog, 0); return 1;
    default: return 0;
    }
}

int open_test_input_dialog(classic_window_rec *view, model_hnd model, uint32_t symbol)
{
    int64_t slot = 0;
    const int type = selected_value_slot(model, symbol, &slot, nullptr);
    if (type < 1 || type > max_test_input_type || slot < 0) return 0;
    // A fresh copy keeps the previous dialog's parameters out of a slot that has no entry yet.
    edited = edited_input{};
    edited.model = model;
    edited.type = type;
    // A new entry has function 0, which makes initialise propose one. It reaches the table only
    // through OK.
    if (!live_override_get(slot, &edited.entry)) {
        edited.entry.slot = slot;
        edited.entry.symbol = symbol;
    }
    const int64_t answer = PelgorDialogBoxForView(test_input_dialog_template, view, test_input_dialog_proc, 0);
    edited.model = nullptr;
    // An answer other than 1, Cancel included, requests no simulation.
    if (answer != 1) return 0;
    // the live run takes the changed override when it simulates again
    if (session_live_state() != 0) request_simulation(1);
    return 1;
}
