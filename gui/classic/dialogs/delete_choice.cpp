// The Delete question.
#include "gui/classic/dialogs/delete_choice.h"

#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/shared/dialog_for_view.h"
#include "gui/classic/main/model_window_view.h"
#include "engine/sketch/sketch_delete.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"

using namespace winemu;

namespace {

// Asks what a deletion should take with it and returns the answer as a number from 0 to 3.
// ask_delete_choice stores the kinds found in the selection in choice_bits and then runs the
// dialog, whose procedure reads them at start to enable the buttons that apply. Each button ends
// the dialog with its own result.
enum : int32_t {
    item_primary_variables = 1422,
    item_all_variables = 1423,
    item_sketch_only = 1424,
    item_cancel = 2,
};

constexpr uint32_t keep_size = 1;

// The kinds the selection holds, for the dialog that runs.
int choice_bits = 0;

// Does nothing without a main frame. For a frame from 100 to 900 and a dialog 300 wide, x is 100 +
// (800 - 300) / 2 = 350.
void centre_on_main_frame(PelgorHandle dialog)
{
    PelgorRect frame{}, box{};
    if (!PelgorMainFrame() || !PelgorGetWindowRect(PelgorMainFrame(), &frame)) return;
    PelgorGetWindowRect(dialog, &box);
    const int64_t width = box.right - box.left, height = box.bottom - box.top;
    const int64_t x = frame.left + (frame.right - frame.left - width) / 2;
    const int64_t y = frame.top + (frame.bottom - frame.top - height) / 2;
    PelgorSetWindowPos(dialog, nullptr, static_cast<int32_t>(x), static_cast<int32_t>(y), 0, 0, keep_size);
}

}  // namespace

int64_t delete_choice_dialog_proc(PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t)
{
    if (message == wm_init_dialog) {
        fit_dialog_to_font(dialog, 0);
        const tag_delete_buttons buttons = delete_choice_buttons(choice_bits);
        PelgorEnableWindow(PelgorGetDlgItem(dialog, item_all_variables), buttons.all_variables);
        PelgorEnableWindow(PelgorGetDlgItem(dialog, item_primary_variables), buttons.primary_variables);
        PelgorEnableWindow(PelgorGetDlgItem(dialog, item_sketch_only), buttons.sketch_only);
        PelgorSetFocus(PelgorGetDlgItem(dialog, buttons.focus_on_cancel ? item_cancel : item_sketch_only));
        centre_on_main_frame(dialog);
        // 0 tells the dialog manager that the focus has been set here; 1 would let it move the
        // focus to its default item.
        return 0;
    }
    if (message != wm_command) return 0;
    switch (wparam & 0xFFFF) {
    case item_cancel: PelgorEndDialog(dialog, 0); return 1;
    case item_primary_variables: PelgorEndDialog(dialog, 2); return 1;
    case item_all_variables: PelgorEndDialog(dialog, 3); return 1;
    case item_sketch_only: PelgorEndDialog(dialog, 1); return 1;
    default: return 0;
    }
}

int ask_delete_choice(classic_window_rec *record)
{
    tag_sketch_state *s = model_window_state(record);
    tag_sketch_window *w = model_window_sketch(record);
    if (!s || !w || s->lock_level) return 0;
    // Must be set before the dialog opens, since the start message already reads it.
    choice_bits = delete_choice_bits(sketch_window_view(w));
    const int64_t result = PelgorDialogBoxForView(delete_choice_template, record, delete_choice_dialog_proc, 0);
    // Any other result, such as a dialog that failed to open, counts as cancelled.
    return result >= 1 && result <= 3 ? static_cast<int>(result) : 0;
}
