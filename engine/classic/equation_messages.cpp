// A small form of the equation editor's message list: the one text the combo shows.
#include "engine/classic/equation_messages.h"

#include "engine/model/parse_driver.h"
#include "winemu/controls.h"
#include "winemu/dialogs.h"
#include "winemu/geometry.h"

using namespace winemu;

// Shows messages in one combo box of the equation dialog. Adding a message appends it and enables
// the combo, while setting one replaces the whole content and disables it. Added messages go to
// the dialog held in this handle; the other functions are given theirs.
PelgorHandle classic_equation_dialog = nullptr;

namespace {
constexpr int32_t message_combo = 1205;
}

int equation_message_count() { return 0; }
const tag_eqmsg_entry *equation_message_at(int) { return nullptr; }

void classic_add_equation_message(int, const char *, const char *text)
{
    // With no dialog registered the message is dropped, not kept for later.
    if (!classic_equation_dialog || !text) return;
    PelgorEnableWindow(PelgorGetDlgItem(classic_equation_dialog, message_combo), 1);
    PelgorSendDlgItemMessage(classic_equation_dialog, message_combo, cb_add_string, 0, reinterpret_cast<int64_t>(text));
}

void *classic_equation_editor_window() { return classic_equation_dialog; }

void set_error_position(model_hnd, uint32_t, uint32_t) {}

void set_equation_message(PelgorHandle dialog, const char *text)
{
    if (!dialog) return;
    // Emptying the list first makes the new text entry 0, the one selected below. A null text is
    // shown as an empty line.
    PelgorSendDlgItemMessage(dialog, message_combo, cb_reset_content, 0, 0);
    PelgorSendDlgItemMessage(dialog, message_combo, cb_add_string, 0, reinterpret_cast<int64_t>(text ? text : ""));
    PelgorSendDlgItemMessage(dialog, message_combo, cb_set_cur_sel, 0, 0);
    PelgorEnableWindow(PelgorGetDlgItem(dialog, message_combo), 0);
}

void show_error_location(PelgorHandle dialog, int code, intptr_t *slot)
{
    // A slot that holds 0 has no edit block, so neither message nor focus changes.
    if (!dialog || !slot || !*slot) return;
    set_equation_message(dialog, code_text_1000(code));
    PelgorSendDlgItemMessage(dialog, 1204, 177, 0, 0);
    PelgorSetFocus(PelgorGetDlgItem(dialog, 1204));
}

int equation_messages_command(PelgorHandle, int) { return 1; }

void clear_equation_messages() {}
