// The classic model dictionary: a model's own spell-check words, one of which can be taken
// away again.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"
#include "gui/winemu/handles.h"

// Runs the dialog modally over model; its result.
int64_t run_model_dictionary(model_hnd model);

// The dialog's procedure: 1 after its initialisation, else 0.
int64_t ModelDictionaryDialogProc(winemu::PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam);
