// The units equivalents page of the classic model settings.
#include "gui/classic/dialogs/units_equivalence_page.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gui/classic/shared/dialog_font_fit.h"
#include "engine/model/units_equivalences.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/settings_file.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"

using namespace winemu;

// Keeps the page's list box and strict units check box in step with the record of the hosting
// settings dialog. The page procedure fills the controls once when the dialog is made, then edits
// the list line by line; nothing reaches the record until the apply command packs the list into
// it. Packed text becomes lines through show_packed and goes back through pack_list, while
// units_equivalences_ini moves plain lines to and from the settings file without touching the
// record. Filling and applying both find the record through the pointer below, so it must be set
// before the page is made.
tag_units_equivalence_edit *units_equivalence_target = nullptr;

namespace {

enum : int32_t {
    item_apply = 868,
    item_add = 1633,
    item_delete = 1634,
    item_line = 1635,
    item_list = 1636,
    item_save = 1637,
    item_edit = 1638,
    item_load = 1639,
    item_strict = 1640,
};
constexpr uint32_t notify_double_click = 2;
constexpr uint8_t strict_units_bit = 0x08;
constexpr int line_chars = 1022;

// The default id serves the page's own list; units_equivalences_ini passes the id its caller
// names.
PelgorHandle list_of(PelgorHandle dialog, int32_t id = item_list) { return PelgorGetDlgItem(dialog, id); }

int line_count(PelgorHandle list) { return static_cast<int>(SendMessageEmulation(list, lb_get_count, 0, 0)); }

std::string line_at(PelgorHandle list, int index)
{
    std::vector<char> text(line_chars + 2, 0);
    SendMessageEmulation(list, lb_get_text, static_cast<uint64_t>(index) | (uint64_t{text.size()} << 32),
                         reinterpret_cast<int64_t>(text.data()));
    return text.data();
}

void add_line(PelgorHandle list, const char *line)
{
    SendMessageEmulation(list, lb_add_string, 0, reinterpret_cast<int64_t>(line));
}

// The lines of a packed list into the list box.
void show_packed(PelgorHandle list, const char *packed)
{
    for (const char *at = packed; at && *at;) {
        const char *next = nullptr;
        const char *line = write_units_equivalences(at, &next);
        if (line) add_line(list, line);
        // Without a next position, or with one that has not moved on, the loop ends here instead
        // of reading the same place for ever.
        if (!next || next == at) break;
        at = next;
    }
}

// The list packed as the model settings keep it (sized_alloc), null when it is empty.
char *pack_list(PelgorHandle list)
{
    std::vector<std::string> lines;
    // The first pass calls split_equivalence_line without an output to add up the bytes each line
    // needs; the 1 is for the closing zero byte. The second pass writes the same lines into the
    // block, so both passes must use the same texts.
    size_t bound = 1;
    for (int i = 0; i < line_count(list); i++) {
        lines.push_back(line_at(list, i));
        bound += static_cast<size_t>(split_equivalence_line(lines.back().c_str(), nullptr));
    }
    if (lines.empty()) return nullptr;
    auto *packed = static_cast<char *>(sized_alloc(bound));
    char *out = packed;
    for (const std::string &line : lines) out += split_equivalence_line(line.c_str(), out);
    *out = 0;
    return packed;
}

// The field's text, when there is one, becomes a line of the list; false when the list
// is full (told).
bool add_pending_line(PelgorHandle dialog)
{
    char text[line_chars + 1] = "";
    // An empty field counts as success. A line that finds the list full stays in the field, since
    // the field is cleared after the line has been added.
    PelgorGetDlgItemText(dialog, item_line, text, sizeof text);
    if (!text[0]) return true;
    PelgorHandle list = list_of(dialog);
    // With 31 lines the new one becomes the 32nd; with 32 it is refused.
    if (line_count(list) >= units_page_max_lines) {
        report(0, msg_box_error, "%s", GetResourceString(msg_units_page_full));
        return false;
    }
    add_line(list, text);
    PelgorSetDlgItemText(dialog, item_line, "");
    return true;
}

void edit_selected_line(PelgorHandle dialog)
{
    PelgorHandle list = list_of(dialog);
    const int64_t selected = SendMessageEmulation(list, lb_get_cur_sel, 0, 0);
    if (selected < 0) return;
    // Eight bytes are enough, because all that matters is whether the field holds any text that
    // the selected line would replace.
    char pending[8] = "";
    PelgorGetDlgItemText(dialog, item_line, pending, sizeof pending);
    if (pending[0] && !message_box_printf("%s", GetResourceString(msg_units_page_replace_edit))) return;
    PelgorSetDlgItemText(dialog, item_line, line_at(list, static_cast<int>(selected)).c_str());
    // The line is moved, not copied: from here it exists in the field alone until add_pending_line
    // puts it back into the list. It has to be read before this deletion.
    SendMessageEmulation(list, lb_delete_string, static_cast<uint64_t>(selected), 0);
}

void initialise(PelgorHandle dialog)
{
    fit_dialog_to_font(dialog, PelgorGetDlgItem(dialog, 1) ? 0 : 1);
    tag_units_equivalence_edit *edit = units_equivalence_target;
    PelgorHandle list = list_of(dialog);
    SendMessageEmulation(list, lb_reset_content, 0, 0);
    // The sources are tried in order: a list already packed in the record, then the settings file
    // if from_settings is set, then the model's own lines. Without a record the list stays empty
    // and the strict box unchecked.
    if (edit && edit->packed) {
        show_packed(list, edit->packed);
    } else if (edit && edit->from_settings) {
        int size = 0;
        char *packed = read_units_equivalences(nullptr, nullptr, 0, &size);
        show_packed(list, packed);
        // The block read from the settings belongs to this function and is freed once its lines
        // are in the list; the record's and the model's lists are left alone.
        if (packed) sized_free(packed);
    } else if (edit && edit->model) {
        show_packed(list, packed_units_equivalences(edit->model));
    }
    PelgorCheckDlgButton(dialog, item_strict, edit && (edit->flags & strict_units_bit) ? 1 : 0);
}

void apply(PelgorHandle dialog)
{
    // Text still waiting in the field joins the list before packing, so a line typed but not added
    // is stored too.
    add_pending_line(dialog);
    tag_units_equivalence_edit *edit = units_equivalence_target;
    if (!edit) return;
    char *packed = pack_list(list_of(dialog));
    // The record owns its packed list, so the old block is freed before the new one takes its
    // place. An empty list is stored as null.
    if (edit->packed) sized_free(edit->packed);
    edit->packed = packed;
    edit->changed = 1;
    if (PelgorIsDlgButtonChecked(dialog, item_strict) == 1) edit->flags |= strict_units_bit;
    else edit->flags &= static_cast<uint8_t>(~strict_units_bit);
}

}  // namespace

void free_units_equivalence_edit(tag_units_equivalence_edit *edit)
{
    if (!edit || !edit->packed) return;
    sized_free(edit->packed);
    // Cleared so that a second call finds nothing to free.
    edit->packed = nullptr;
}

int units_equivalences_ini(PelgorHandle dialog, int32_t list_id, int save)
{
    if (save && !message_box_printf("%s", GetResourceString(msg_units_page_save_question))) return 0;
    if (read_ini_file(nullptr, nullptr, 1) != 1) {
        report(0, msg_box_error, "%s", GetResourceString(msg_units_page_unreadable));
        return 0;
    }
    PelgorHandle list = list_of(dialog, list_id);
    char key[16];
    if (save) {
        const int lines = line_count(list);
        for (int i = 1; i <= units_page_max_lines; i++) {
            snprintf(key, sizeof key, "Units%d", i);
            // Each of the 32 keys is written on a save: with 3 lines, Units1 to Units3 get their
            // texts and Units4 to Units32 get null.
            write_profile_string(key, i <= lines ? line_at(list, i - 1).c_str() : nullptr);
        }
        write_ini_file(1);
        return 1;
    }
    SendMessageEmulation(list, lb_reset_content, 0, 0);
    for (int i = 1; i <= units_page_max_lines; i++) {
        snprintf(key, sizeof key, "Units%d", i);
        if (get_profile_string(key, "")) add_line(list, text_path.line_buffer);
    }
    write_ini_file(0);
    return 1;
}

int64_t units_equivalence_page_proc(PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam)
{
    if (message == wm_init_dialog) {
        initialise(dialog);
        return 1;
    }
    if (message != wm_command) return 0;
    // The low word of wparam is the item's id and the next word its notification code.
    const auto item = static_cast<int32_t>(wparam & 0xFFFF);
    const auto notification = static_cast<uint32_t>((wparam >> 16) & 0xFFFF);
    switch (item) {
    case 1:
    case 2: {
        PelgorHandle host = PelgorGetParent(PelgorGetParent(dialog));
        return host ? SendMessageEmulation(host, message, wparam, lparam) : 0;
    }
    case item_apply: apply(dialog); return 1;
    case item_add: add_pending_line(dialog); return 1;
    case item_delete: {
        PelgorHandle list = list_of(dialog);
        const int64_t selected = SendMessageEmulation(list, lb_get_cur_sel, 0, 0);
        // The selection is negative when no line is chosen; the command is then answered without a
        // deletion.
        if (selected >= 0) SendMessageEmulation(list, lb_delete_string, static_cast<uint64_t>(selected), 0);
        return 1;
    }
    case item_list:
        if (notification == notify_double_click) edit_selected_line(dialog);
        return 1;
    case item_edit: edit_selected_line(dialog); return 1;
    case item_save:
    case item_load:
        add_pending_line(dialog);
        units_equivalences_ini(dialog, item_list, item == item_save);
        return 1;
    default: return 0;
    }
}
