// The classic equation editor's message list, its combo, and the caret at a parse error.
#include "gui/classic/equations/equation_messages.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/edit/equation_edit_block.h"
#include "engine/edit/equation_fields.h"
#include "engine/session/equation_edit_slot.h"
#include "gui/classic/equations/equation_dialog_items.h"
#include "gui/classic/equations/equation_editor_dialog.h"
#include "gui/classic/equations/equation_write_back.h"
#include "gui/classic/shared/main_thread_call.h"
#include "engine/model/edit_block.h"
#include "engine/model/expr_node.h"
#include "engine/model/model_check.h"
#include "engine/model/node_codes.h"
#include "engine/model/parse_driver.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/window_record.h"

using namespace winemu;

PelgorHandle classic_equation_dialog = nullptr;

namespace {

enum : int32_t {
    item_messages = 1205,
    item_name = 1259,
    item_subscripts = 1773,
    item_first_box = 1204,
    item_second_box = 1200,
    item_units = 1255,
};
constexpr int notify_selection = 1;
constexpr int notify_close_up = 8;
constexpr size_t entries_step = 10;
constexpr uint32_t request_equation_message = 51;  // the add, carried to the main thread

// Main thread only; the add of a worker is carried over and the worker waits.
std::vector<tag_eqmsg_entry> entries;

using eqed_items::enable_item;
using eqed_items::send_item;
using eqed_items::item_text;

bool is_function_of_record(model_hnd model, uint32_t eq)
{
    const tag_expr_node *head = equation_head(model, eq);
    return head && expr_node_code(head) == A_FUNCTION_OF;
}

// The number of the equation of symbol on input line (plus 1), A FUNCTION OF records not
// counted; 0 when no equation lies there.
uint32_t equation_on_line(model_hnd model, uint32_t symbol, int64_t line)
{
    const tag_sym_entry *e = sym_entry(model, symbol);
    if (!e || line <= 0) return 0;
    uint32_t number = 0;
    for (uint32_t eq = e->first_equation; eq; eq = equation_record(model, eq)->next) {
        if (is_function_of_record(model, eq)) continue;
        if (static_cast<int64_t>(equation_record(model, eq)->line) + 1 == line) return number;
        number++;
    }
    return 0;
}

// The model of the edit in progress; null without one.
model_hnd edited_model()
{
    const tag_seq_head *head = seq_head(edit_block_of(session_equation_edit_slot()));
    return head ? head->model : nullptr;
}

void add_on_main_thread(int kind, const char *text, uint32_t symbol, int64_t line)
{
    PelgorHandle dialog = classic_equation_dialog;
    if (entries.empty() && dialog) {
        enable_item(dialog, item_messages, 1);
        send_item(dialog, item_messages, cb_reset_content);
    }
    if (entries.size() % entries_step == 0) entries.reserve(entries.size() + entries_step);
    tag_eqmsg_entry entry{0, 0, static_cast<uint32_t>(kind)};
    model_hnd model = edited_model();
    if (symbol && model && sym_entry(model, symbol)) {
        entry.symbol = symbol;
        entry.equation = equation_on_line(model, symbol, line);
    }
    entries.push_back(entry);
    if (!dialog) return;
    std::string shown = text ? text : "";
    while (!shown.empty() && (shown.back() == ' ' || shown.back() == '\n')) shown.pop_back();
    send_item(dialog, item_messages, cb_add_string, 0, reinterpret_cast<int64_t>(shown.c_str()));
}

// The caret as an empty selection at byte at of the box, scrolled to and focused. The
// focus comes first: taking it may select the whole text.
void place_caret(PelgorHandle dialog, int32_t item, size_t at)
{
    if (PelgorHandle control = PelgorGetDlgItem(dialog, item)) PelgorSetFocus(control);
    send_item(dialog, item, em_set_sel, at, static_cast<int64_t>(at));
    send_item(dialog, item, em_scroll_caret);
}

// Puts the caret into box at the character where the running count reaches position.
// count is where the box's text begins in the assembled equation text; a line feed
// stands there for itself and tabs more (the continuation indent), a carriage return
// for nothing. Trailing line breaks do not count. True when the position lies in the box;
// else *count has gone past the box.
bool caret_in_box(PelgorHandle dialog, int32_t item, int tabs, uint32_t position, uint32_t *count)
{
    std::string text = item_text(dialog, item);
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) end--;
    uint32_t running = *count;
    for (size_t i = 0; i < end;) {
        if (running >= position) {
            place_caret(dialog, item, i);
            return true;
        }
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t bytes = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        running += c == '\n' ? 1 + tabs : c == '\r' ? 0 : 1;
        i += bytes;
    }
    if (running >= position) {
        place_caret(dialog, item, end);
        return true;
    }
    *count = running;
    return false;
}


// The caret at a position inside the equation the fields make: the left-hand side (the
// name box), the first box, the second box.
void caret_in_equation(PelgorHandle dialog, uint32_t position)
{
    if (position == 0) {
        place_caret(dialog, item_first_box, 0);
        return;
    }
    std::string name = item_text(dialog, item_name);
    std::string subscripts = item_text(dialog, item_subscripts);
    uint32_t name_chars = 0;
    for (unsigned char c : name) name_chars += (c & 0xC0) != 0x80;
    if (position <= name_chars) {
        size_t at = 0;
        for (uint32_t n = 0; at < name.size() && n < position; n++) {
            at++;
            while (at < name.size() && (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80) at++;
        }
        place_caret(dialog, item_name, at);
        return;
    }
    // the assembled text: the left-hand side, the form's keyword, a line break and a TAB
    uint32_t count = name_chars + (subscripts.empty() ? 0 : static_cast<uint32_t>(subscripts.size()) + 2);
    int subtype = current_equation_subtype(dialog, 1);  // the form the text was written in
    bool known = subtype >= 0 && subtype <= eq_subtype_none;
    const tag_eq_subtype *form = known ? &eq_subtype_table[subtype] : nullptr;
    count += form ? static_cast<uint32_t>(std::strlen(form->keyword)) + 2 : 1;
    if (caret_in_box(dialog, item_first_box, 1, position, &count)) return;
    if (form && form->n_texts >= 2) {
        count += subtype == eq_subtype_constraint ? 11 : 4;  // " :IMPLIES: " or ",\n\t\t"
        if (caret_in_box(dialog, item_second_box, 2, position, &count)) return;
    }
    // past the end: the end of the first box
    place_caret(dialog, item_first_box, item_text(dialog, item_first_box).size());
}

// The pick of item: from it on, the first entry with a variable.
void pick_message(PelgorHandle dialog, int item)
{
    intptr_t *slot = session_equation_edit_slot();
    tag_seq_head *head = seq_head(edit_block_of(slot));
    if (!head || entries.empty() || item < 0) return;
    size_t at = static_cast<size_t>(item);
    while (at < entries.size() && entries[at].symbol == 0) at++;
    if (at >= entries.size()) return;
    const tag_eqmsg_entry target = entries[at];
    model_hnd model = head->model;
    const tag_sym_entry *e = sym_entry(model, target.symbol);
    if (!e || (e->flags & (sym_flag_redefine | sym_flag_delete))) {
        report(0, msg_box_error, "%s", GetResourceString(msg_eqmsg_variable_gone));
        return;
    }
    head->jump_origin = 1;
    if (head->symbol != target.symbol) {
        // the editor reloads itself on the other variable, in place
        edit_variable_equation(model, target.symbol);
        head = seq_head(edit_block_of(slot));
        if (!head || head->symbol != target.symbol) return;
    }
    if (target.equation < head->neq) head->current_equation = static_cast<int32_t>(target.equation);
    show_current_equation(dialog);
}

}  // namespace

int equation_message_count() { return static_cast<int>(entries.size()); }

const tag_eqmsg_entry *equation_message_at(int index)
{
    return index >= 0 && static_cast<size_t>(index) < entries.size() ? &entries[static_cast<size_t>(index)] : nullptr;
}

void clear_equation_messages() { std::vector<tag_eqmsg_entry>().swap(entries); }

void classic_add_equation_message(int kind, const char *, const char *text)
{
    // the position was set before the report, on the reporting thread
    uint32_t symbol = static_cast<uint32_t>(text_path.err_symbol);
    int64_t line = text_path.err_line;
    run_on_main_thread(request_equation_message, [=] { add_on_main_thread(kind, text, symbol, line); });
}

void *classic_equation_editor_window() { return classic_equation_dialog; }

void set_error_position(model_hnd, uint32_t symbol, uint32_t equation)
{
    if (entries.empty()) return;
    entries.back().symbol = symbol;
    entries.back().equation = equation;
}

void set_equation_message(PelgorHandle dialog, const char *text)
{
    clear_equation_messages();
    if (!dialog) return;
    send_item(dialog, item_messages, cb_reset_content);
    send_item(dialog, item_messages, cb_add_string, 0, reinterpret_cast<int64_t>(text ? text : ""));
    send_item(dialog, item_messages, cb_set_cur_sel, 0);
    enable_item(dialog, item_messages, 0);
}

void show_error_location(PelgorHandle dialog, int code, intptr_t *slot)
{
    tag_seq_head *head = seq_head(edit_block_of(slot));
    if (!head || !dialog) return;
    if (head->error_equation >= 0) {
        if (head->error_equation != head->current_equation) {
            head->current_equation = head->error_equation;
            show_current_equation(dialog);
            head = seq_head(edit_block_of(slot));
        }
        caret_in_equation(dialog, head->error_position);
    } else {
        int64_t at = head->error_position & 0xFFFF;
        if (PelgorHandle units = PelgorGetDlgItem(dialog, item_units)) PelgorSetFocus(units);
        send_item(dialog, item_units, cb_set_edit_sel, static_cast<uint64_t>(at), at);
    }
    set_equation_message(dialog, code_text_1000(code));
}

int equation_messages_command(PelgorHandle dialog, int notification)
{
    if (notification == notify_selection) {
        pick_message(dialog, static_cast<int>(send_item(dialog, item_messages, cb_get_cur_sel)));
    } else if (notification == notify_close_up) {
        const tag_seq_head *head = seq_head(edit_block_of(session_equation_edit_slot()));
        if (head && head->symbol == 0 && send_item(dialog, item_messages, cb_get_cur_sel) < 0)
            close_equation_editor(dialog, 0);
    }
    return 1;
}
