// The classic model dictionary dialog.
#include "gui/classic/dialogs/model_dictionary_dialog.h"

#include "gui/classic/shared/dialog_font_fit.h"
#include "gui/classic/main/model_window_save.h"
#include "gui/classic/dialogs/spell_check_dialog.h"
#include "engine/model/model_block.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/ptr_list.h"
#include "gui/winemu/controls.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"

using namespace winemu;
using namespace spell_dialog_items;

namespace {
constexpr int32_t model_dictionary_template = 291;
constexpr int32_t item_ok = 1, item_close_box = 2;

// The model whose words the running dialog lists, for its life (it is modal).
model_hnd listed_model = nullptr;

tag_model_settings *listed_settings()
{
    tag_model_block *head = listed_model ? model_head(listed_model) : nullptr;
    return head ? head->settings : nullptr;
}

// Shows the model's words in the dialog's list; nothing while no dictionary is loaded.
void FillModelWordList(PelgorHandle dialog)
{
    if (!spell_checker_loaded()) return;
    PelgorSafeSendDlgItemMessage(dialog, item_words, lb_reset_content, 0, 0);
    tag_model_settings *settings = listed_settings();
    if (!settings) return;
    for (int32_t i = 0; i < string_list_count(settings->spell_words); i++)
        if (const char *word = string_list_get(settings->spell_words, i))
            PelgorSafeSendDlgItemMessage(dialog, item_words, lb_add_string, 0, reinterpret_cast<int64_t>(word));
}

// Takes the selected word off the model's list (its first entry equal to it in any letter
// case) and shows the list again; nothing without a selection or a loaded dictionary. The
// loaded dictionary keeps accepting the word until it is loaded again.
void RemoveModelWord(PelgorHandle dialog)
{
    if (!spell_checker_loaded()) return;
    int64_t selected = PelgorSafeSendDlgItemMessage(dialog, item_words, lb_get_cur_sel, 0, 0);
    tag_model_settings *settings = listed_settings();
    if (selected < 0 || !settings || !settings->spell_words) return;
    char word[1024] = "";
    PelgorListBoxGetText(PelgorGetDlgItem(dialog, item_words), static_cast<int32_t>(selected), word, sizeof word);
    int32_t before = string_list_count(settings->spell_words);
    string_list_remove(settings->spell_words, word);
    if (string_list_count(settings->spell_words) < before)
        if (classic_window_rec *record = spell_model_window(listed_model)) mark_model_window_changed(record);
    FillModelWordList(dialog);
}

}  // namespace

int64_t run_model_dictionary(model_hnd model)
{
    listed_model = model;
    const int64_t result = PelgorDialogBox(model_dictionary_template, nullptr, ModelDictionaryDialogProc, 1);
    listed_model = nullptr;
    return result;
}

int64_t ModelDictionaryDialogProc(PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t)
{
    if (message == wm_init_dialog) {
        fit_dialog_to_font(dialog, 0);
        FillModelWordList(dialog);
        return 1;
    }
    if (message != wm_command) return 0;
    switch (static_cast<int32_t>(wparam & 0xFFFF)) {
    case item_ok:
    case item_close_box: PelgorEndDialog(dialog, 1); break;
    case item_remove_word: RemoveModelWord(dialog); break;
    default: break;
    }
    return 0;
}
