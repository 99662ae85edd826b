// The engine's About dialog.
#include "gui/classic/dialogs/about_dialog.h"

#include <cstring>
#include <string>

#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/shared/dialog_for_view.h"
#include "engine/runtime/version_text.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/messages.h"

using namespace winemu;

namespace {

enum : int32_t { item_version_marker = 302, item_version = 304, item_translation = 1736, item_toolkit = 1766 };

// A translation that has not filled in its credit keeps the template's placeholder.
constexpr const char *translation_placeholder = "About translation information";

void initialise(PelgorHandle dialog)
{
    if (PelgorGetDlgItem(dialog, item_version_marker))
        PelgorSetDlgItemText(dialog, item_version, version_string().c_str());
    char credit[512] = "";
    PelgorGetDlgItemText(dialog, item_translation, credit, sizeof credit);
    if (strcmp(credit, translation_placeholder) == 0) PelgorSetDlgItemText(dialog, item_translation, "");
    PelgorSetDlgItemText(dialog, item_toolkit, toolkit_acknowledgement());
}

}  // namespace

int64_t about_dialog_proc(PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t)
{
    if (message == wm_init_dialog) {
        fit_dialog_to_font(dialog, 0);
        initialise(dialog);
        return 1;
    }
    if (message != wm_command) return 0;
    // the close box and Escape close it as OK does, so that it never holds the program;
    // every other command is taken without effect
    const auto item = wparam & 0xFFFF;
    if (item == 1 || item == 2) PelgorEndDialog(dialog, 1);
    return 1;
}

const char *toolkit_acknowledgement() { return "Built with the wxWidgets cross-platform GUI library."; }

int64_t show_about_dialog(int32_t template_id)
{
    return PelgorDialogBoxForView(template_id, nullptr, about_dialog_proc, 0);
}
