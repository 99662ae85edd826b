// The classic model dictionary: the current model's own spell-check words, one of which
// can be taken away again.
#pragma once

#include <cstdint>

#include "gui/winemu/handles.h"

// Runs the dialog modally over the current model; its result.
int64_t run_model_dictionary();

// The dialog's procedure: 1 after its initialisation, else 0.
int64_t ModelDictionaryDialogProc(winemu::PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam);

// Shows the model's words in the dialog's list; nothing while no dictionary is loaded.
void FillModelWordList(winemu::PelgorHandle dialog);
// Takes the selected word off the model's list (its first entry equal to it in any letter
// case) and shows the list again; nothing without a selection or a loaded dictionary. The
// loaded dictionary keeps accepting the word until it is loaded again.
void RemoveModelWord(winemu::PelgorHandle dialog);
