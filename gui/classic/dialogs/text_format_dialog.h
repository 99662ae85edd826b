// The one dialog layout (template 188) behind two choices about how a model is written:
// the text format of model files (UTF-8 or not, the equation layout, the code pages of a
// conversion) and the options of a reform and clean (reform or keep, the clean mode, the
// source and target encodings).
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"
#include "gui/winemu/handles.h"

constexpr int32_t text_format_template = 188;

// Shows the text format choices of model (without a model UTF-8 and layout 0). OK sets the
// engine's model_text_utf8, equation_layout and the two conversion code pages; the model
// takes the UTF-8 flag and layout and counts as changed. 1 OK, 0 cancelled or when the
// dialog cannot be made.
int text_format_dialog(model_hnd model);
int64_t text_format_dialog_proc(winemu::PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam);

// Asks for the reform and clean options of model, starting from its stored reform and
// clean mode (reform, clean mode 0 without a settings record). OK sets reform_options (the
// encodings are the chosen rows counted from 1), stores reform and clean mode in the
// model's settings, asks its window to load the sketch again and marks the model changed;
// 1. Cancel: 0, nothing changed.
int classic_reform_clean_options_dialog(model_hnd model);
int64_t reform_clean_options_dialog_proc(winemu::PelgorHandle dialog, uint32_t message, uint64_t wparam,
                                         int64_t lparam);
