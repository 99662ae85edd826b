// The zoomed-output dialog and the one output window inside it.
#include "gui/classic/outputs/zoomed_output.h"

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/outputs/wrapper_frame.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

namespace {

constexpr uint32_t dialog_style = 0x80C80000;  // a pop-up with a caption and a system menu
constexpr uint32_t zoomed_wrapper_style = 0x92800000;
constexpr uint32_t zoomed_output_style = 0x54000000;
constexpr int mode_modal = 2;
constexpr uint32_t sys_close_mask = 0xFFF0;

// These three hold the one run in progress. run_zoomed_output sets them, the dialog's first
// message calls make_output through them, create_zoomed_output_window fills in output, and
// end_zoomed_output or the frame's close ends the run. A non-null dialog is also what refuses a
// second run.
PelgorHandle dialog = nullptr;
PelgorHandle output = nullptr;
// Borrowed from the caller of run_zoomed_output, which stays blocked until the dialog has ended,
// so the function outlives its use here.
const std::function<void()> *pending_output = nullptr;

int64_t zoomed_dialog_proc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t)
{
    if (message == wm_init_dialog) {
        // Tests the pointer and then the function itself, because calling an empty std::function
        // throws. The dialog stays open whether or not an output gets made.
        if (pending_output && *pending_output) (*pending_output)();
        return 1;
    }
    // closed by its frame with no output to end it: no dialog is left standing
    if (message == wm_sys_command && (wparam & sys_close_mask) == sys_command_close) {
        // The result 0 tells this way out from end_zoomed_output, which ends the dialog with 1.
        PelgorEndDialog(window, 0);
        return 1;
    }
    return 0;
}

}  // namespace

PelgorHandle zoomed_output_dialog() { return dialog; }
PelgorHandle zoomed_output_window() { return output; }

int64_t run_zoomed_output(const std::function<void()> &make_output)
{
    PelgorHandle container = classic_container_window();
    if (dialog || !container) return 0;
    // the dialog lies over the container, the area the outputs share
    PelgorRect area{};
    PelgorGetWindowRect(container, &area);
    PelgorHandle made = PelgorCreateDialogWindow(0, classic_main_window(), zoomed_dialog_proc, dialog_style,
                                                 GetResourceString(msg_zoomed_output_title),
                                                 static_cast<int32_t>(area.left), static_cast<int32_t>(area.top),
                                                 static_cast<int32_t>(area.right - area.left),
                                                 static_cast<int32_t>(area.bottom - area.top), mode_modal);
    if (!made) return 0;
    // The state has to stand before the modal loop starts: make_output leads to
    // create_zoomed_output_window, which answers null while dialog is null.
    dialog = made;
    output = nullptr;
    pending_output = &make_output;
    int64_t result = PelgorRunDialogModal(made);
    // Cleared before the windows are destroyed, so that an end_zoomed_output call made during the
    // teardown finds no dialog and answers 0.
    pending_output = nullptr;
    output = nullptr;
    dialog = nullptr;
    PelgorDestroyWindow(made);
    return result;
}

PelgorHandle create_zoomed_output_window(void *record, const char *class_name, const char *title, uint32_t style)
{
    if (!dialog) return nullptr;
    PelgorRect outer{};
    PelgorGetWindowRect(dialog, &outer);
    PelgorHandle wrapper = PelgorCreateWindow(0, classic_class_name(class_toolwrap),
                                              GetResourceString(msg_zoomed_output_title), zoomed_wrapper_style, 0, 0,
                                              static_cast<int32_t>(outer.right - outer.left),
                                              static_cast<int32_t>(outer.bottom - outer.top), dialog, 0, nullptr, record);
    if (!wrapper) return nullptr;
    PelgorRect inside{};
    PelgorGetClientRect(wrapper, &inside);
    // The output takes what the title bar leaves: in a client area of 600 by 400 it sits at 0,15
    // and is 600 by 385. The style bits are added, not or-ed, so style must not contain one of
    // them already, or the sum carries into other bits.
    PelgorHandle window = PelgorCreateWindow(0, class_name, title ? title : "", style + zoomed_output_style, 0,
                                             wrapper_title_height, static_cast<int32_t>(inside.right),
                                             static_cast<int32_t>(inside.bottom) - wrapper_title_height, wrapper, 0,
                                             nullptr, record);
    if (!window) {
        // Without its output the wrapper would stay behind as an empty frame over the dialog.
        PelgorDestroyWindow(wrapper);
        return nullptr;
    }
    PelgorSetFocus(wrapper);
    output = window;
    return window;
}

int end_zoomed_output(PelgorHandle window)
{
    // The null test comes first because output is null while nothing is shown, and a null window
    // would otherwise match it.
    if (!window || window != output || !dialog) return 0;
    // Forgotten before the dialog ends, so a second call for the same window answers 0.
    output = nullptr;
    PelgorEndDialog(dialog, 1);
    return 1;
}
