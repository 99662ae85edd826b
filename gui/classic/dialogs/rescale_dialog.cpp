// The rescale dialog and the window's rescale.
#include "gui/classic/dialogs/rescale_dialog.h"

#include <cstdio>
#include <initializer_list>

#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/shared/dialog_for_view.h"
#include "gui/classic/main/model_window_view.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/sketch/sketch_undo.h"
#include "engine/runtime/run_flags.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/message_box.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"

using namespace winemu;

namespace {

// Asks for rescale percentages and applies them to a model's sketches, either on the user's
// command or to match the screen's resolution. Both entry points keep the options in a local
// variable and lend it to the dialog through rescale_dialog_options. The dialog procedure shows
// those options, mirrors the horizontal controls into the vertical ones while they are tied, and
// writes back only on a valid OK. The pointer is cleared as soon as the dialog returns, and the
// sketch is changed after that.
constexpr uint32_t box_yes_no_question = 0x24;
constexpr int answer_yes = 6;

enum : int32_t {
    item_horizontal = 1335,
    item_vertical = 1339,
    item_scale_x = 1334,
    item_scale_y = 1338,
    item_widths = 1336,
    item_heights = 1340,
    item_same = 1333,
    item_this_view = 1337,
    item_every_view = 1332,
};
constexpr uint32_t notify_changed = 768;
constexpr int range_for_screen = 2;

// Borrowed from the caller for the time of one dialog. While it is null the procedure ignores
// messages.
tag_rescale_options *dialog_options = nullptr;
int dialog_range = 0;

bool checked(PelgorHandle dialog, int32_t item) { return PelgorIsDlgButtonChecked(dialog, item) == 1; }

void show_percent(PelgorHandle dialog, int32_t item, double value)
{
    char text[32];
    // Six significant digits are shown, so 400 / 3 appears as 133.333. OK reads this text back,
    // and the shown value is then the one applied.
    snprintf(text, sizeof text, "%lg", value);
    PelgorSetDlgItemText(dialog, item, text);
}

void copy_horizontal(PelgorHandle dialog)
{
    char text[64] = "";
    PelgorGetDlgItemText(dialog, item_horizontal, text, sizeof text);
    PelgorSetDlgItemText(dialog, item_vertical, text);
}

// While the vertical follows the horizontal, its controls are off and mirror theirs.
void follow_same(PelgorHandle dialog)
{
    // The vertical controls are switched on or off in both cases, but copied to only while tied.
    // Untying therefore leaves the mirrored values as a starting point.
    const bool same = checked(dialog, item_same);
    for (int32_t item : {item_vertical, item_scale_y, item_heights}) PelgorEnableWindow(PelgorGetDlgItem(dialog, item), !same);
    if (!same) return;
    PelgorCheckDlgButton(dialog, item_heights, checked(dialog, item_widths));
    PelgorCheckDlgButton(dialog, item_scale_y, checked(dialog, item_scale_x));
    copy_horizontal(dialog);
}

// The percentage in item (100 when it does not read); false, with the message, outside
// the limits.
bool read_percent(PelgorHandle dialog, int32_t item, int message, double *value)
{
    char text[64] = "";
    PelgorGetDlgItemText(dialog, item, text, sizeof text);
    // Empty or non-numeric text counts as 100, while "50abc" reads as 50. The limits themselves
    // are accepted.
    if (sscanf(text, "%lg", value) != 1) *value = 100;
    if (*value >= rescale_min_percent && *value <= rescale_max_percent) return true;
    report(0, msg_box_error, "%s", GetResourceString(message));
    // The focus goes to the refused field so that the user can correct it at once.
    PelgorSetFocus(PelgorGetDlgItem(dialog, item));
    return false;
}

bool store_options(PelgorHandle dialog)
{
    double horizontal = 100, vertical = 100;
    // Both percentages are checked before the first option is stored, so a refusal leaves the
    // caller's options untouched.
    if (!read_percent(dialog, item_horizontal, msg_rescale_bad_horizontal, &horizontal)) return false;
    if (!read_percent(dialog, item_vertical, msg_rescale_bad_vertical, &vertical)) return false;
    tag_rescale_options &o = *dialog_options;
    o.horizontal = horizontal;
    o.vertical = vertical;
    o.scale_x = checked(dialog, item_scale_x);
    o.scale_y = checked(dialog, item_scale_y);
    o.scale_widths = checked(dialog, item_widths);
    o.scale_heights = checked(dialog, item_heights);
    o.same = checked(dialog, item_same);
    o.all_views = checked(dialog, item_every_view);
    return true;
}

void initialise(PelgorHandle dialog)
{
    fit_dialog_to_font(dialog, 0);
    const tag_rescale_options &o = *dialog_options;
    show_percent(dialog, item_horizontal, o.horizontal);
    show_percent(dialog, item_vertical, o.vertical);
    PelgorCheckDlgButton(dialog, item_scale_x, o.scale_x);
    PelgorCheckDlgButton(dialog, item_scale_y, o.scale_y);
    PelgorCheckDlgButton(dialog, item_widths, o.scale_widths);
    PelgorCheckDlgButton(dialog, item_heights, o.scale_heights);
    PelgorCheckDlgButton(dialog, item_same, o.same);
    // A non-zero range selects every view even if the options do not ask for it.
    PelgorCheckDlgButton(dialog, o.all_views || dialog_range ? item_every_view : item_this_view, 1);
    // From this range on the choice of views is locked. Every view is already checked above, so
    // store_options still reads all_views as set.
    if (dialog_range >= range_for_screen) {
        PelgorEnableWindow(PelgorGetDlgItem(dialog, item_every_view), 0);
        PelgorEnableWindow(PelgorGetDlgItem(dialog, item_this_view), 0);
    }
    // Runs last because it copies from the horizontal controls, which must be filled by then.
    if (o.same) follow_same(dialog);
}

}  // namespace

void rescale_dialog_options(tag_rescale_options *options, int range)
{
    dialog_options = options;
    dialog_range = range;
}

int64_t rescale_dialog_proc(PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t)
{
    if (!dialog_options) return 0;
    if (message == wm_init_dialog) {
        initialise(dialog);
        return 1;
    }
    if (message != wm_command) return 0;
    const auto item = static_cast<int32_t>(wparam & 0xFFFF);
    const auto notification = static_cast<uint32_t>((wparam >> 16) & 0xFFFF);
    // Taken once per command. While the vertical side is tied, each change to a horizontal control
    // is passed on at once.
    const bool same = checked(dialog, item_same);
    switch (item) {
    case item_same: follow_same(dialog); return 1;
    case item_scale_x:
        if (same) PelgorCheckDlgButton(dialog, item_scale_y, checked(dialog, item_scale_x));
        return 1;
    case item_widths:
        if (same) PelgorCheckDlgButton(dialog, item_heights, checked(dialog, item_widths));
        return 1;
    case item_horizontal:
        if (same && notification == notify_changed) copy_horizontal(dialog);
        return 1;
    case 1:
        // With a percentage outside the limits the dialog stays open.
        if (store_options(dialog)) PelgorEndDialog(dialog, 1);
        return 1;
    case 2: PelgorEndDialog(dialog, 0); return 1;
    default: return 0;
    }
}

int rescale_window_sketch(classic_window_rec *record)
{
    tag_sketch_window *w = model_window_sketch(record);
    // Without a sketch window or a view in it there is nothing to rescale, and no dialog is shown.
    if (!w || !sketch_window_view(w)) return 0;
    tag_rescale_options options;  // 100 %, positions only, the view shown
    rescale_dialog_options(&options, 0);
    const int64_t answer = PelgorDialogBoxForView(rescale_dialog_template, record, rescale_dialog_proc, 0);
    // options is a local variable, so the shared pointer must not outlive this call.
    rescale_dialog_options(nullptr, 0);
    if (answer != 1) return 0;
    // The undo snapshot is taken before the sketch changes and matches the scope: the whole model
    // for all views, otherwise the one view. For all views the window is committed first, ahead of
    // the snapshot.
    if (options.all_views) {
        sketch_window_commit(w, 0, 0);
        push_model_snapshot_undo(w, undo_rescale_all);
    } else {
        push_view_snapshot_undo(w, undo_rescale);
    }
    if (!rescale_sketch(w->model, w->view_index, -1, &options)) {
        // The snapshot was already pushed, so a failed rescale steps back over it and leaves the
        // changed flags alone.
        undo_step_back(w);
        return 0;
    }
    if (options.all_views) w->model_changed = 1;
    else w->view_changed = 1;
    // The window reloads its view from the rescaled model before it is redrawn.
    load_sketch_window_view(w, w->view_index, 1, 1, 0);
    sketch_window_invalidate(w);
    return 1;
}

int rescale_views_for_screen(model_hnd model, classic_window_rec *record, int ask)
{
    tag_model_block *m = model_head(model);
    // The stored resolution is divided by below, so zero or negative values end the call here.
    if (!m || m->sketch_view_count < 1 || m->sketch_resolution[0] <= 0 || m->sketch_resolution[1] <= 0) return 0;
    const int32_t screen_x = PelgorScreenPpiX(), screen_y = PelgorScreenPpiY();
    if (screen_x <= 0 || screen_y <= 0) return 0;
    if (screen_x == m->sketch_resolution[0] && screen_y == m->sketch_resolution[1]) return 0;
    // Quiet messages stop the rescale altogether, even when ask is 0.
    if (get_quiet_messages()) return 0;
    tag_rescale_options options;
    // The scale is the screen's resolution over the stored one: a sketch stored at 96 on a screen
    // of 120 gives 100.0 * 120 / 96 = 125 percent. Each axis has its own value.
    options.horizontal = 100.0 * screen_x / m->sketch_resolution[0];
    options.vertical = 100.0 * screen_y / m->sketch_resolution[1];
    options.scale_widths = options.scale_heights = 1;
    options.all_views = 1;
    if (ask) {
        char question[512];
        snprintf(question, sizeof question, GetResourceString(msg_rescale_for_screen), m->sketch_resolution[0],
                 m->sketch_resolution[1], screen_x, screen_y);
        // Declining leaves the stored resolution as it is, so a later call finds the same
        // difference and asks again.
        if (PelgorMessageBox(question, GetResourceString(msg_classic_caption), box_yes_no_question) != answer_yes)
            return 0;
        rescale_dialog_options(&options, 2);
        const int64_t answer = PelgorDialogBoxForView(rescale_dialog_template, record, rescale_dialog_proc, 0);
        rescale_dialog_options(nullptr, 0);
        if (answer != 1) return 0;
    }
    // The options come straight from the resolutions when ask is 0, and from the dialog otherwise.
    if (!rescale_sketch(model, 0, -1, &options)) return 0;
    // Recorded only after a successful rescale. A further call on the same screen then finds equal
    // resolutions and returns 0 instead of scaling twice.
    m->sketch_resolution[0] = static_cast<int16_t>(screen_x);
    m->sketch_resolution[1] = static_cast<int16_t>(screen_y);
    return 1;
}
