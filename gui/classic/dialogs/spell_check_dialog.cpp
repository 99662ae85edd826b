// The classic spell-check dialog and the operations behind it.
#include "gui/classic/dialogs/spell_check_dialog.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/dialogs/model_dictionary_dialog.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_save.h"
#include "gui/classic/main/model_window_view.h"
#include "gui/classic/shared/show_batch.h"
#include "gui/classic/dialogs/spell_check_example.h"
#include "engine/files/settings_record.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/ptr_list.h"
#include "engine/runtime/spell_check_service.h"
#include "engine/session/session.h"
#include "engine/sketch/sketch_edit.h"
#include "engine/sketch/sketch_records.h"
#include "engine/sketch/sketch_variables.h"
#include "engine/sketch/sketch_view.h"
#include "engine/sketch/sketch_window.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"

using namespace winemu;
using namespace spell_dialog_items;

namespace {

// Lists the variables of one model whose names hold misspelt words, and lets the user rename them
// or accept a word for that model. Opening the dialog fills the dictionary chooser, loads the
// chosen dictionary with the model's own words and then checks the names. Selecting a name sets
// the current name and word in the shared state, and replacing or adding works on that pair. The
// checker comes from a service that may be absent, so the functions test for it before using it.
constexpr int32_t spell_check_template = 290;
constexpr int32_t item_ok = 1, item_close_box = 2;
constexpr uint32_t notify_selection = 1;
constexpr int replacement_size = 200;  // bytes read from the field, terminator included

// One spell check runs at a time, on the main thread.
struct spell_state {
    model_hnd model = nullptr;  // the model whose names are checked, for the dialog's life
    std::string current_name, current_word;
    std::vector<std::string> dictionaries;  // full paths, as the chooser lists them
} state;

const tag_spell_checker *checker() { return spell_checker(); }
// Having a checker is not enough: before a dictionary is loaded, or after a refused one, the
// checking functions have nothing to compare with.
bool have_checker() { return checker() && checker()->loaded(); }

int64_t send(PelgorHandle dialog, int32_t item, uint32_t message, uint64_t wparam = 0, int64_t lparam = 0)
{
    return PelgorSafeSendDlgItemMessage(dialog, item, message, wparam, lparam);
}

std::string list_text(PelgorHandle dialog, int32_t item, int64_t index)
{
    // Starts as an empty string, so a row whose text is not delivered reads as "".
    char text[1024] = "";
    PelgorListBoxGetText(PelgorGetDlgItem(dialog, item), static_cast<int32_t>(index), text, sizeof text);
    return text;
}

std::string file_name(const std::string &path)
{
    size_t slash = path.find_last_of('/');
    // "/words/en.dic" gives "en.dic"; a path without a slash comes back whole.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string without_extension(const std::string &name)
{
    size_t dot = name.rfind(".dic");
    // Turns "en.dic" into "en" for the chooser. The search runs from the end, so "a.dic.dic" loses
    // just its last ending.
    return dot == std::string::npos ? name : name.substr(0, dot);
}

tag_settings_lines *model_lines(model_hnd model)
{
    tag_model_block *head = model ? model_head(model) : nullptr;
    // Null when the model, its head or its settings are missing; callers then go on without a
    // remembered dictionary.
    return head && head->settings ? settings_lines(head->settings) : nullptr;
}

void set_current_name(PelgorHandle dialog, const std::string &name)
{
    state.current_name = name;
    // Redrawn after the name is in place, so callers that also change the word must set the word
    // before calling this.
    redraw_spell_check_example(dialog);
}

void clear_current(PelgorHandle dialog)
{
    // The word goes first because the next call redraws the example.
    state.current_word.clear();
    set_current_name(dialog, "");
}

// The no-dictionary notice: the folders looked in, one a line.
void say_no_dictionary()
{
    std::string text = GetResourceString(msg_gui_spell_no_dictionary);
    if (checker())
        for (const std::string &folder : checker()->folders()) text += "\n" + folder;
    PelgorMessageBox(text.c_str(), GetResourceString(msg_classic_caption), 0);
}

void check_model_spelling(PelgorHandle dialog)
{
    // Emptied even when no dictionary is loaded, so that names found with an earlier dictionary do
    // not stay listed.
    send(dialog, item_names, lb_reset_content);
    if (!have_checker()) return;
    for (const std::string &name : checker()->misspelt_names(state.model))
        send(dialog, item_names, lb_add_string, 0, reinterpret_cast<int64_t>(name.c_str()));
}

// The dictionary the chooser shows, with the model's own words; the model remembers it.
void load_spell_dictionary(PelgorHandle dialog)
{
    // The former dictionary is let go before anything can fail, so after a refused load the dialog
    // does not go on checking with a dictionary the chooser no longer shows.
    ReleaseSpellChecker();
    int64_t chosen = send(dialog, item_dictionaries, cb_get_cur_sel);
    if (!checker() || chosen < 0 || chosen >= static_cast<int64_t>(state.dictionaries.size())) return;
    // The chooser's index serves directly as the index into state.dictionaries, because
    // fill_dictionary_list adds its entries in that order.
    const std::string &path = state.dictionaries[chosen];
    if (!checker()->load(path.c_str())) {
        char text[2048];
        std::snprintf(text, sizeof text, GetResourceString(msg_gui_spell_dictionary_refused), path.c_str());
        PelgorMessageBox(text, GetResourceString(msg_classic_caption), 0);
        return;
    }
    model_hnd model = state.model;
    // Reached after a successful load, so a refused dictionary does not replace the one the model
    // remembers. The file name is kept without its folder, which is what fill_dictionary_list
    // compares.
    if (tag_settings_lines *lines = model_lines(model)) {
        // the checker refused names the field cannot hold
        std::strncpy(lines->dictionary, file_name(path).c_str(), sizeof lines->dictionary - 1);
        // strncpy writes no terminator when the name fills the space it is given, so the last byte
        // is set by hand.
        lines->dictionary[sizeof lines->dictionary - 1] = '\0';
    }
    tag_model_block *head = model ? model_head(model) : nullptr;
    void *words = head && head->settings ? head->settings->spell_words : nullptr;
    // The model's words are not part of the dictionary file, so they are added again after each
    // load.
    for (int32_t i = 0; i < string_list_count(words); i++)
        if (const char *word = string_list_get(words, i)) checker()->add(word);
}

void fill_dictionary_list(PelgorHandle dialog)
{
    ReleaseSpellChecker();
    // Cleared directly, without a redraw; init_spell_check_dialog redraws the example once the
    // list is filled.
    state.current_name.clear();
    state.current_word.clear();
    state.dictionaries = checker() ? checker()->dictionaries() : std::vector<std::string>{};
    send(dialog, item_dictionaries, cb_reset_content);
    tag_settings_lines *lines = model_lines(state.model);
    // The first dictionary is taken when the model remembers none or when the remembered one is
    // not in the list.
    int chosen = 0;
    for (size_t i = 0; i < state.dictionaries.size(); i++) {
        std::string name = file_name(state.dictionaries[i]);
        send(dialog, item_dictionaries, cb_add_string, 0, reinterpret_cast<int64_t>(without_extension(name).c_str()));
        // Compares the name with its extension, although the chooser shows it without.
        if (lines && name == lines->dictionary) chosen = static_cast<int>(i);
    }
    if (state.dictionaries.empty()) {
        say_no_dictionary();
        return;
    }
    // The order matters: the load reads the selection back from the chooser, and the check needs
    // the loaded dictionary.
    send(dialog, item_dictionaries, cb_set_cur_sel, static_cast<uint64_t>(chosen));
    load_spell_dictionary(dialog);
    check_model_spelling(dialog);
}

void init_spell_check_dialog(PelgorHandle dialog)
{
    // Also run after the model dictionary dialog, so it must be able to start again on controls
    // that are already filled.
    fill_dictionary_list(dialog);
    redraw_spell_check_example(dialog);
}

// The suggestions of every misspelt word of the selected name; the last one is the word
// a replacement or an addition works on.
void show_spelling_suggestions(PelgorHandle dialog)
{
    if (!have_checker()) return;
    // Old suggestions go before the selection is tested, so a list without a selected name shows
    // none.
    send(dialog, item_suggestions, lb_reset_content);
    int64_t selected = send(dialog, item_names, lb_get_cur_sel);
    if (selected < 0) return;
    std::string name = list_text(dialog, item_names, selected);
    // Stays empty when the checker accepts each word of the name, for example after one was added
    // to the model; replacing and adding then do nothing.
    state.current_word.clear();
    for (const std::string &word : checker()->name_words(name.c_str())) {
        if (checker()->accepts(word.c_str())) continue;
        // Each misspelt word overwrites the one before, while the suggestions pile up. For
        // "Recieve ordr rate" the list holds suggestions for both words and the current word ends
        // as "ordr".
        state.current_word = word;
        for (const std::string &suggestion : checker()->suggest(word.c_str()))
            send(dialog, item_suggestions, lb_add_string, 0, reinterpret_cast<int64_t>(suggestion.c_str()));
    }
    set_current_name(dialog, name);
}

void use_chosen_suggestion(PelgorHandle dialog)
{
    int64_t suggestion = send(dialog, item_suggestions, lb_get_cur_sel);
    // Needs a row selected in both lists. The suggestion is just copied to the replacement field;
    // the variable keeps its name until the replace button is used.
    if (suggestion < 0 || send(dialog, item_names, lb_get_cur_sel) < 0) return;
    PelgorSafeSetDlgItemText(dialog, item_replacement, list_text(dialog, item_suggestions, suggestion).c_str());
}

// Renames sym as the sketch does, the window's words of it sized again and the window
// drawn anew; 0 when the name is refused (empty, or another variable's).
int rename_from_spell_check(model_hnd model, uint32_t sym, const std::string &name)
{
    classic_window_rec *record = spell_model_window(model);
    tag_sketch_window *w = record ? model_window_sketch(record) : nullptr;
    // Stands in for the window's edit state when no window shows the model, so that the rename can
    // still be made; it carries nothing but the model.
    tag_sketch_edit alone{};
    alone.model = model;
    tag_sketch_edit *edit = w ? &w->edit : &alone;
    if (!rename_variable_from_sketch(edit, sym, name.c_str())) return 0;
    // Without a window there are no drawn words to size and no window to mark, but the rename has
    // been done.
    if (!w) return 1;
    mark_model_window_changed(record);
    tag_sketch_view *view = w->edit.view;
    // Walks the view the window shows at this moment, from object 1; other views are not touched
    // here.
    for (int i = 1; view && i < view_record(view)->object_count; i++)
        if (word_symbol(view, i) == sym) move_sketch_object(&w->edit, i, 0, 0, 0, 1);
    invalidate_classic_sketch_window(record);
    return 1;
}

void replace_misspelt_word(PelgorHandle dialog)
{
    int64_t selected = send(dialog, item_names, lb_get_cur_sel);
    model_hnd model = state.model;
    // The current word is empty until a name with a misspelt word is selected, and again after
    // each replacement, so a second press without a new selection does nothing.
    if (selected < 0 || !checker() || !model || state.current_word.empty()) return;
    char typed[replacement_size] = "";
    PelgorGetDlgItemText(dialog, item_replacement, typed, sizeof typed);
    // With the name "Recieve rate", the word "Recieve" and "Receive" typed, this gives "Receive
    // rate".
    std::string renamed = checker()->replace_word(state.current_name.c_str(), state.current_word.c_str(), typed);
    int was_quoted = 0;
    // Looked up by the old name, since the model has not been renamed yet. was_quoted tells
    // whether the new name must have its quotes put back.
    uint32_t sym = checker()->find_listed(model, state.current_name.c_str(), &was_quoted);
    if (!sym) {
        std::string text = std::string(GetResourceString(msg_gui_spell_not_found_head)) + "\"" + state.current_name + "\"" +
                           GetResourceString(msg_gui_spell_not_found_tail);
        PelgorMessageBox(text.c_str(), GetResourceString(msg_classic_caption), 0);
        return;
    }
    // an empty name or one another variable has is refused, and the list stays as it is
    if (!rename_from_spell_check(model, sym, was_quoted ? "\"" + renamed + "\"" : renamed)) return;
    clear_current(dialog);
    send(dialog, item_names, lb_delete_string, static_cast<uint64_t>(selected));
    // The new name may still hold another misspelt word. "Recieve ordr" in row 4 becomes "Recieve
    // order" and goes back into row 4, so the user can go on with "Recieve".
    if (checker()->name_misspelt(renamed.c_str()))
        send(dialog, item_names, lb_insert_string, static_cast<uint64_t>(selected),
             reinterpret_cast<int64_t>(renamed.c_str()));
    // An index of -1 takes the selection away in both lists, to match the cleared name and word.
    send(dialog, item_names, lb_set_cur_sel, static_cast<uint64_t>(-1));
    send(dialog, item_suggestions, lb_set_cur_sel, static_cast<uint64_t>(-1));
}

// The word stays right for this model: the checker takes it, and the model keeps it.
void add_word_to_model_dictionary()
{
    model_hnd model = state.model;
    tag_model_block *head = model ? model_head(model) : nullptr;
    if (!have_checker() || state.current_word.empty() || !head || !head->settings) return;
    // Added in two places: to the loaded checker for this session, and below to the model's list,
    // from which load_spell_dictionary adds it again after the next load.
    checker()->add(state.current_word.c_str());
    tag_model_settings *settings = head->settings;
    // The list is made when the first word is added, so a model without words of its own has none.
    if (!settings->spell_words) settings->spell_words = string_list_create();
    string_list_add(settings->spell_words, state.current_word.c_str());
    if (classic_window_rec *record = spell_model_window(model)) mark_model_window_changed(record);
}

void spell_check_command(PelgorHandle dialog, int32_t item, uint32_t notification)
{
    switch (item) {
    case item_ok:
        PelgorEndDialog(dialog, 1);
        ReleaseSpellChecker();
        return;
    case item_close_box: PelgorEndDialog(dialog, 2); return;  // the checker stays loaded
    case item_dictionaries:
        // The chooser sends other notifications too, and reloading on those would throw away the
        // user's current name and word.
        if (notification != notify_selection) return;
        // The current name and word came from the former dictionary's check, so they are dropped
        // before the new one is loaded.
        clear_current(dialog);
        load_spell_dictionary(dialog);
        check_model_spelling(dialog);
        return;
    case item_names:
        if (notification == notify_selection) show_spelling_suggestions(dialog);
        return;
    case item_ignore: return;
    case item_add_to_model: add_word_to_model_dictionary(); return;
    case item_replace: replace_misspelt_word(dialog); return;
    case item_suggestions:
        if (notification == notify_selection) use_chosen_suggestion(dialog);
        return;
    case item_model_dictionary:
        run_model_dictionary(state.model);
        // The model's words may have been changed in that dialog. Starting over loads the
        // dictionary afresh with the words as they are now and checks the names again.
        ReleaseSpellChecker();
        init_spell_check_dialog(dialog);
        return;
    default: return;
    }
}

int run_spell_check_dialog(model_hnd model)
{
    // Set before the dialog opens, because wm_init_dialog arrives during the next call and already
    // checks this model. Cleared afterwards so that no pointer to the model is kept.
    state.model = model;
    const auto result = static_cast<int>(PelgorDialogBox(spell_check_template, nullptr, SpellCheckDialogProc, 0));
    state.model = nullptr;
    return result;
}

}  // namespace

classic_window_rec *spell_model_window(model_hnd model)
{
    // Gives the first window on the model; a window without sketch state is passed over.
    for (classic_window_rec *record : classic_model_windows())
        if (tag_sketch_state *s = model_window_state(record); s && s->model == model) return record;
    return nullptr;
}

// Refers to the shared state itself, so the text changes with the next selection; a caller that
// needs it longer must copy it.
const std::string &spell_current_name() { return state.current_name; }
const std::string &spell_current_word() { return state.current_word; }
int spell_checker_loaded() { return have_checker() ? 1 : 0; }

void ReleaseSpellChecker()
{
    if (checker()) checker()->release();
}

int ShowSpellCheckDialog(model_hnd model)
{
    if (!model) return 0;
    const tag_spell_checker *c = checker();
    // Tested before opening, so the user gets the notice alone and not an empty dialog behind it.
    // fill_dictionary_list tests again, as it reads the list anew.
    if (!c || c->dictionaries().empty()) {
        say_no_dictionary();
        return 0;
    }
    return run_spell_check_dialog(model);
}

int64_t SpellCheckDialogProc(PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t)
{
    if (message == wm_init_dialog) {
        fit_dialog_to_font(dialog, 0);
        // The ignore button has no action in spell_check_command, so it is hidden from the start.
        show_window_deferred(PelgorGetDlgItem(dialog, item_ignore), 0);
        init_spell_check_dialog(dialog);
        return 0;
    }
    if (message == wm_command)
        spell_check_command(dialog, static_cast<int32_t>(wparam & 0xFFFF), static_cast<uint32_t>((wparam >> 16) & 0xFFFF));
    return 0;
}
