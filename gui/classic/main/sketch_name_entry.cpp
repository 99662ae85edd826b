// Closing the sketch's in-place edit box and applying the name or the number typed in it.
#include "gui/classic/main/sketch_name_entry.h"

#include <strings.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gui/classic/shared/classic_choices.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_title.h"
#include "gui/classic/main/model_window_view.h"
#include "gui/classic/main/simulation_modes.h"
#include "gui/classic/main/sketch_drawing_window.h"
#include "gui/classic/main/sketch_selection_feedback.h"
#include "gui/classic/main/sketch_style_bar.h"
#include "gui/classic/main/status_bar.h"
#include "engine/model/builtin_table.h"
#include "engine/model/display_names.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_ctx.h"
#include "engine/runtime/scratch.h"
#include "engine/session/session.h"
#include "engine/session/workbench.h"
#include "engine/sketch/function_of.h"
#include "engine/sketch/sketch_records.h"
#include "engine/sketch/sketch_undo.h"
#include "engine/sketch/sketch_variables.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/handles.h"
#include "gui/winemu/messages.h"

using namespace winemu;

namespace {

// Closes the sketch's edit box and turns its text into a renamed word, a new variable or a stored
// number. finish_name_entry takes commits and cancels: it hands over to finish_value_entry when a
// value is edited or a simulation mode is on, else it normalises and checks the name and calls
// rename_word or add_variable. A refused text leaves the box open with edit_font still set, while
// close_box clears that field. edit_closing is raised around focus changes made by the code
// itself. The remaining functions set the workbench variable, write its status text, let the user
// pick it, and find the current value vector.
constexpr size_t name_limit = 256;
constexpr int value_text_max = 40;
constexpr int shape_box = 3, shape_plain = 8;
constexpr int box_tool = 2;
constexpr uint8_t word_flags_new = 0x03;  // the variable's own word, linkable both ways
constexpr uint8_t run_values_live = 4;    // from this run state on the run's own vector holds the values

PelgorHandle handle(void *h) { return static_cast<PelgorHandle>(h); }

// The table is asked only below 0x80, so bytes of multi-byte characters are not trimmed as blanks.
bool is_blank(unsigned char c) { return c < 0x80 && (char_class_table[c] & char_white); }
// Bytes of other scripts than the table's are letters of a name.
bool may_start(unsigned char c) { return c >= 0x80 || (char_class_table[c] & char_name_begin); }
bool may_continue(unsigned char c) { return c >= 0x80 || (char_class_table[c] & char_name_continue); }

// The box closed: hidden, its font gone, the focus on the sketch. The focus moves first so
// that the box's own focus loss finds it closing.
void close_box(classic_window_rec *record)
{
    tag_sketch_state *s = model_window_state(record);
    s->edit_closing = 1;
    if (s->sketch_child) PelgorSetFocus(handle(s->sketch_child));
    if (s->edit_box) {
        PelgorShowWindow(handle(s->edit_box), 0);
        // The control lets go of the font before the handle is deleted below, so it cannot draw
        // with a deleted one.
        SendMessageEmulation(handle(s->edit_box), wm_set_font, 0, 0);
    }
    if (s->edit_font) PelgorDeleteObject(handle(s->edit_font));
    // From here on open_name_editor and finish_name_entry take the box as closed. edit_object is
    // left alone on purpose of the callers: add_variable still reads it after the close.
    s->edit_font = nullptr;
    s->edit_value = nullptr;
    s->edit_slot = -1;
    s->edit_closing = 0;
    if (s->sketch_child) PelgorUpdateWindow(handle(s->sketch_child));
}

void end_tool(classic_window_rec *record, int restore_tool)
{
    if (restore_tool) restore_saved_tool(0, record, 1);
}

// A refusal: the message, then the focus back in the box so the name can be mended.
int refuse(classic_window_rec *record, int restore_tool, const std::string &message)
{
    tag_sketch_state *s = model_window_state(record);
    s->edit_closing = 1;  // the message box takes the focus: that commits nothing
    report(0, msg_box_error, "%s", message.c_str());
    s->edit_closing = 0;
    // The box was not closed, so its text and edit_font are still there and the next commit runs
    // all checks again.
    if (s->edit_box) PelgorSetFocus(handle(s->edit_box));
    end_tool(record, restore_tool);
    return 0;
}

// The arguments must match the conversions in the language file's text for this message. The
// result is cut at 1023 bytes.
std::string formatted(int message, ...)
{
    char text[1024];
    va_list args;
    va_start(args, message);
    vsnprintf(text, sizeof text, GetResourceString(message), args);
    va_end(args);
    // the report ends the sentence itself
    std::string out = text;
    if (!out.empty() && out.back() == '.') out.pop_back();
    return out;
}

// A limit of 0 takes the whole text. The buffer has one byte more than the length, for the
// terminator.
std::string box_text(classic_window_rec *record, int limit)
{
    tag_sketch_state *s = model_window_state(record);
    if (!s->edit_box) return "";
    int64_t length = PelgorGetWindowTextLength(handle(s->edit_box));
    if (limit > 0 && length > limit) length = limit;
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    PelgorGetWindowText(handle(s->edit_box), text.data(), static_cast<int32_t>(text.size()));
    return text.data();
}

// The word that gets the name: the word itself, a valve's attached flow word, else 0 (a
// new name, or a valve still without one).
int word_of_object(tag_sketch_view *view, int object)
{
    tag_node_object *node = sketch_node(view, object);
    if (!node) return 0;
    if (node->kind == sketch_kind_variable) return object;
    if (node->kind == sketch_kind_valve && (node->shape & node_shape_attached)) {
        // The name attached to a valve is the object right after it: for valve 7 it is word 8. The
        // kind is still tested before the index is given out.
        tag_node_object *name = sketch_node(view, object + 1);
        if (name && name->kind == sketch_kind_variable) return object + 1;
    }
    return 0;
}

// Every word of sym sized again for its new name.
void refit_words(tag_sketch_window *w, uint32_t sym)
{
    tag_sketch_view *view = w->edit.view;
    // The loop starts at 1 because index 0 stands for no object.
    for (int i = 1; view && i < view_record(view)->object_count; i++)
        if (word_symbol(view, i) == sym) move_sketch_object(&w->edit, i, 0, 0, 0, 1);
}

// An unchanged name is a success too: it makes no undo entry and leaves model_changed alone, but
// the words are still refitted and the variable goes to the workbench.
int rename_word(classic_window_rec *record, tag_sketch_window *w, int word, char *name)
{
    model_hnd model = w->model;
    uint32_t sym = word_symbol(w->edit.view, word);
    std::string old_name = symbol_name_text(model, sym) ? symbol_name_text(model, sym) : "";
    if (old_name != name) {
        // The entry is pushed before the rename and taken back when the rename fails, so that no
        // undo step stays for a change that did not happen.
        tag_undo_entry *entry = push_undo_entry(w, undo_rename_variable, 1);
        undo_set_names(entry, sym, old_name.c_str(), name);
        if (!rename_variable_from_sketch(&w->edit, sym, name)) {
            if (entry) undo_step_back(w);
            return 0;
        }
        w->model_changed = 1;
    }
    refit_words(w, sym);
    highlight_sketch_object(record, word);
    set_sketch_workbench_variable(record, sym);
    return 1;
}

// The undo step comes first because adding the symbol already changes the model. The symbol must
// exist before the word, which is created with its number.
int add_variable(classic_window_rec *record, tag_sketch_window *w, const char *name)
{
    tag_sketch_state *s = model_window_state(record);
    model_hnd model = w->model;
    record_undo_step(w, undo_new_variable);
    uint32_t sym = add_sketch_variable(&w->edit, name);
    tag_sym_entry *entry = sym_entry(model, sym);
    if (!entry) {
        undo_step_back(w);
        return 0;
    }
    // The box tool gives shape 3 and a level, other tools shape 8 and a constant. The type is
    // provisional for a valve, which replaces it below.
    bool box = s->tool_kind == box_tool;
    int shape = box ? shape_box : shape_plain;
    entry->type = entry->sketch_byte = box ? LEVEL : CONSTANT;
    // edit_object is a valve when the box was opened without a word while a valve was current. The
    // name is then attached to the valve and the anchor point is not used; a free word goes to the
    // anchor.
    tag_node_object *valve = sketch_node(w->edit.view, s->edit_object);
    int word;
    if (valve && valve->kind == sketch_kind_valve) {
        entry->type = AUXILIARY;
        entry->sketch_byte = RATE;
        word = attach_name_to_valve(&w->edit, s->edit_object, 0, sym, shape, word_flags_new, session_preferences().shadow_word_colour);
    } else {
        word = new_word_record(w->edit.view, sketch_kind_variable, s->anchor_x, s->anchor_y, sym, shape,
                               word_flags_new, 0, session_preferences().shadow_word_colour);
        if (word) move_sketch_object(&w->edit, word, 3, s->anchor_x, s->anchor_y, 1);
    }
    if (!word) return 0;
    s->current_object = static_cast<int16_t>(word);
    w->model_changed = 1;
    highlight_sketch_object(record, word);
    set_sketch_workbench_variable(record, sym);
    return 1;
}

// The box showed a word's own style in the style bar: the title and the bar return to the view's.
void refresh_stale_status(classic_window_rec *record)
{
    tag_sketch_state *s = model_window_state(record);
    // open_name_editor sets the flag when it syncs the style bar to a word. It is cleared at the
    // end, so a second call does nothing.
    if (!s->title_stale) return;
    update_window_title(record, 0, 1);
    refresh_style_bar(record);
    s->title_stale = 0;
}

}  // namespace

void set_sketch_workbench_variable(classic_window_rec *record, uint32_t sym)
{
    tag_sketch_state *s = model_window_state(record);
    tag_sketch_window *w = model_window_sketch(record);
    if (!s || !w) return;
    set_workbench(w->model, sym);
    tag_status_record *status = status_record_of(handle(s->status_window));
    // The status record may be null: the text function tests for that itself, the repaint of the
    // segment is guarded here.
    set_workbench_status_text(status, symbol_display_name(w->model, sym, 1), sym);
    if (status) invalidate_status_segments(status, status_workbench_segment, status_workbench_segment);
}

// The answer changes with the run state and can be null, so callers ask for it when they need it
// and test it, rather than keep the pointer.
double *sketch_value_vector()
{
    return run_ctx->simulation_state < run_values_live ? run_ctx->sess_vals : run_ctx->value_vector;
}

// Works in the caller's buffer, which is changed even when the result lies elsewhere. The result
// is that buffer for a plain name, scratch memory for a quoted one, and null when nothing is left
// after trimming or the memory is refused.
char *normalise_variable_name(char *text, int keep)
{
    if (!text) return nullptr;
    auto trimmed = [keep](unsigned char c) { return is_blank(c) || (c == '_' && !keep); };
    size_t n = strlen(text);
    while (n > 0 && trimmed(static_cast<unsigned char>(text[n - 1]))) n--;
    // The end is cut before the front is scanned, so a text of blanks alone becomes empty here and
    // gives null below.
    text[n] = '\0';
    char *rest = text;
    while (*rest && trimmed(static_cast<unsigned char>(*rest))) rest++;
    if (!*rest) return nullptr;
    // The two ranges overlap, hence memmove; the extra byte carries the terminator along.
    if (rest != text) memmove(text, rest, strlen(rest) + 1);

    auto first = static_cast<unsigned char>(text[0]);
    // A plain name needs no quotes. Without keep, birth_rate becomes birth rate in place; with
    // keep, the underscore ends the loop and the name is quoted with the underscore escaped.
    if (may_start(first) && first != '"') {
        char *p = text + 1;
        for (; *p; p++) {
            auto c = static_cast<unsigned char>(*p);
            if (c == '_') {
                if (keep) break;
                *p = ' ';
                continue;
            }
            if (c == '"' || !may_continue(c)) break;
        }
        if (!*p) return text;
    }

    // quoted: the result is counted first, then written in scratch memory
    auto escaped = [](const char *p) {
        // Quotes and underscores get a backslash. A backslash itself is doubled only where it
        // would otherwise be read as an escape, which includes the end of the text, where it would
        // swallow the closing quote.
        if (*p == '"' || *p == '_') return true;
        return *p == '\\' && (p[1] == '\\' || p[1] == '"' || p[1] == '_' || p[1] == '\0');
    };
    // The 3 covers two quotes and the terminator, so a+b needs 6 bytes. Characters to be escaped
    // count twice.
    size_t length = 3;
    for (char *p = text; *p; p++) {
        if (*p == '_' && !keep) *p = ' ';
        length += escaped(p) ? 2 : 1;
    }
    auto *out = static_cast<char *>(scratch_alloc(length));
    if (!out) return nullptr;
    char *o = out;
    *o++ = '"';
    for (const char *p = text; *p; p++) {
        if (escaped(p)) *o++ = '\\';
        *o++ = *p;
    }
    *o++ = '"';
    *o = '\0';
    return out;
}

void set_workbench_status_text(tag_status_record *status, const char *name, uint32_t)
{
    if (!status) return;
    static const char prefix[] = "WB Var : ";
    char *field = status->long_text;
    snprintf(field, workbench_text_limit, "%s", prefix);
    // A name that does not fit is left out whole rather than cut. The prefix has 9 characters, so
    // a name of 20 bytes needs a limit of at least 30, terminator included.
    if (name && strlen(prefix) + strlen(name) < workbench_text_limit) strcat(field, name);
}

// A refused number returns 0 with the box still open and edit_value unchanged, so the user can
// correct it.
int finish_value_entry(classic_window_rec *record)
{
    tag_sketch_state *s = model_window_state(record);
    if (!s) return 0;
    std::string text = box_text(record, value_text_max);
    // the whole text must be the number: "12abc" is no more a number than "abc"
    const char *start = text.c_str();
    char *end = nullptr;
    double value = strtod(start, &end);
    while (end && end != start && is_blank(static_cast<unsigned char>(*end))) end++;
    // Blanks after the number are accepted. An empty text stops at its start, and 1e999 overflows
    // to infinity, so both are refused, as are typed forms of infinity and not-a-number.
    if (end == start || *end || !std::isfinite(value)) {
        s->edit_closing = 1;
        report(0, msg_box_error, GetResourceString(msg_sketch_value_not_number), text.c_str());
        s->edit_closing = 0;
        if (s->edit_box) PelgorSetFocus(handle(s->edit_box));
        return 0;
    }
    tag_sketch_window *w = model_window_sketch(record);
    model_hnd model = w ? w->model : s->model;
    // Without a slot the number goes straight through the pointer given at opening. With one, the
    // pointer is not used and the slot is applied to the current vector.
    if (s->edit_value && s->edit_slot < 0) {
        *s->edit_value = value;
    } else if (uint32_t sym = w ? word_symbol(w->edit.view, s->edit_object) : 0) {
        // the run's vector is looked up now: the one the box opened on may be gone
        const tag_sym_entry *e = sym_entry(model, sym);
        const tag_model_block *head = model_head(model);
        int64_t slot = s->edit_slot >= 0 ? s->edit_slot : (e ? e->first_slot : -1);
        double *values = sketch_value_vector();
        // Valid slots run from 0 to the sum of both counts less one: with 3 level and 5 auxiliary
        // slots, 0 to 7. The check keeps the write inside that range.
        if (values && head && slot >= 0 && slot < static_cast<int64_t>(head->level_slot_count + head->aux_slot_count))
            values[slot] = value;
    }
    // The request follows the store, so that the simulation asked for starts from the new number.
    if (classic_simulation_state() == classic_live && session_model() == model) request_simulation(1);
    s->current_object = 0;
    close_box(record);
    return 1;
}

// A mode of 2 or more discards the text, lower modes commit it. Mode 0 also gives the focus to the
// sketch and clears current_object, which mode 1 keeps after a name. The result is 0 when the text
// was refused and the box stays open, so callers must not go on as if the edit had ended.
int finish_name_entry(classic_window_rec *record, int mode, int restore_tool)
{
    tag_sketch_state *s = model_window_state(record);
    tag_sketch_window *w = model_window_sketch(record);
    if (!s || !w || !w->model) return 0;
    if (s->edit_font) {
        if (mode >= 2) {
            close_box(record);
            refresh_stale_status(record);
            s->current_object = 0;
            end_tool(record, restore_tool);
            return 1;
        }
        // The cancel above comes first and so covers value boxes as well. The tool is restored
        // before the number is checked, hence also when it is refused.
        if (s->edit_value || classic_simulation_state() != classic_idle) {
            end_tool(record, restore_tool);
            return finish_value_entry(record);
        }
        std::string typed = box_text(record, 0);
        std::vector<char> buffer(typed.begin(), typed.end());
        buffer.push_back('\0');
        char *name = normalise_variable_name(buffer.data(), 0);
        // An empty name is no error: the box closes as after a cancel and the model stays as it
        // was.
        if (!name) {
            close_box(record);
            s->current_object = 0;
            refresh_stale_status(record);
            end_tool(record, restore_tool);
            return 1;
        }
        // Copied because the name may lie in scratch memory, and it is needed until the rename or
        // the new variable is done.
        std::string shown = name;
        int word = word_of_object(w->edit.view, s->edit_object);
        // Taken before the checks so that finding the word's own variable is not seen as a
        // conflict; confirming an old name unchanged is allowed.
        uint32_t own = word ? word_symbol(w->edit.view, word) : 0;
        // The size includes the quotes and backslashes added by normalising; 255 bytes is the
        // longest name accepted.
        if (shown.size() >= name_limit)
            return refuse(record, restore_tool,
                          formatted(msg_gui_name_too_long, static_cast<int>(name_limit), static_cast<int>(shown.size())));
        if (function_table_find(shown.c_str()) >= 0)
            return refuse(record, restore_tool, formatted(msg_gui_name_builtin, shown.c_str()));
        // The search gets a writable copy, so whatever it does to its buffer cannot alter the name
        // used below.
        std::string probe = shown;
        if (uint32_t taken = find_symbol(w->model, probe.data(), 0); taken && taken != own)
            return refuse(record, restore_tool, formatted(msg_gui_name_taken, shown.c_str()));

        // The box is closed only after the last check, since a refusal needs it open with its
        // text. Doing it before the change means that the edit has ended when the sketch is
        // updated and redrawn.
        close_box(record);
        int done = word ? rename_word(record, w, word, shown.data()) : add_variable(record, w, shown.c_str());
        // A rename or an addition that failed skips the redraw, but the edit is over all the same.
        if (done) {
            w->view_changed = 1;
            recompute_sketch_extents(w);
            show_model_window_sketch(record);
            set_sketch_scroll_ranges(record, 0);
            if (s->sketch_child) PelgorInvalidateRect(handle(s->sketch_child), nullptr, 1);
        }
        refresh_stale_status(record);
    }
    end_tool(record, restore_tool);
    if (mode == 0) {
        if (s->sketch_child) PelgorSetFocus(handle(s->sketch_child));
        s->current_object = 0;
    }
    return 1;
}

// The choice is left in workbench_symbol, with 0 for none; the two position arguments are not
// used.
void ask_workbench_variable(classic_window_rec *record, const char *prompt, int32_t, int32_t)
{
    tag_sketch_state *s = model_window_state(record);
    tag_sketch_window *w = model_window_sketch(record);
    if (!s || !w || !w->model) return;
    sketch_window_commit(w, 0, 0);
    model_hnd model = w->model;
    const tag_model_block *head = model_head(model);
    std::vector<uint32_t> symbols;
    std::vector<std::string> names;
    for (int32_t i = 0; head && i < head->symbol_count; i++) {
        uint32_t sym = head->sorted_symbols[i];
        const tag_sym_entry *e = sym_entry(model, sym);
        if (!e || !e->name || e->type >= first_non_variable_type) continue;
        // Both lists grow together, so a row in the dialog is also the index of its symbol.
        symbols.push_back(sym);
        names.emplace_back(symbol_display_name(model, sym, 1));
    }
    std::vector<const char *> items;
    // The pointers are collected only after names is complete: a growing vector moves its strings
    // and would leave earlier pointers dangling.
    for (const std::string &n : names) items.push_back(n.c_str());
    int chosen = items.empty() ? -1 : classic_list_dialog(prompt, items.data(), static_cast<int>(items.size()), -1);
    // The range test turns a cancelled dialog, or a model without variables, into 0.
    s->workbench_symbol = chosen >= 0 && chosen < static_cast<int>(symbols.size()) ? symbols[chosen] : 0;
}
