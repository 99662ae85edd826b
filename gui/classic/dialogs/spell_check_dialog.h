// Spell checking of a model's variable names in the classic windows: the
// spell-check dialog with its dictionary choice, misspelt names, suggestions and
// replacement, the operations it shares with the model dictionary, and their state.
#pragma once

#include <cstdint>
#include <string>

#include "gui/classic/main/model_window_record.h"
#include "gui/winemu/handles.h"

// The controls of the spell-check dialog and the model dictionary.
namespace spell_dialog_items {
enum : int32_t {
    item_dictionaries = 1923,
    item_names = 1925,
    item_example = 1926,
    item_ignore = 1928,  // hidden, and its command ignored
    item_add_to_model = 1929,
    item_replace = 1931,
    item_suggestions = 1932,
    item_replacement = 1933,
    item_model_dictionary = 1934,
    item_words = 1935,
    item_remove_word = 1936,
};
}  // namespace spell_dialog_items

// The spell-check dialog over model, modal, from any thread; nothing without a model.
// Without a dictionary (or without a checker in this program) a message names the folders
// looked in and no dialog opens. The dialog's result (1 OK, 2 closed otherwise), 0 when
// none opened.
int ShowSpellCheckDialog(model_hnd model);

// The dialog's procedure; 0 for every message.
int64_t SpellCheckDialogProc(winemu::PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam);

// The name being corrected, as listed, and its misspelt word the suggestions are for;
// empty when none.
const std::string &spell_current_name();
const std::string &spell_current_word();
// 1 while a dictionary is loaded.
int spell_checker_loaded();
// The model window showing model, or null.
classic_window_rec *spell_model_window(model_hnd model);
// Forgets the loaded dictionary.
void ReleaseSpellChecker();
