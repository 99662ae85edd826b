// Reform and clean: a model rewritten through its text form. The model is written to a
// temporary model text file and read back as a new model, which takes the old one's
// settings, display runs and tool link; reading back rebuilds every structure afresh.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

struct tag_engine_preferences;

// The options the model writer reads: order 0 lists the variables group by group in the
// order they were read, 1 sorted by name within each group; form 0 writes equations as
// typed, 1 written again from their parsed form, 2 so with runs of white space reduced.
// Both are cleared after every write. The encodings are 1-based code-page indexes; a
// conversion happens only when they differ.
struct tag_reform_options {
    uint8_t order = 0;
    uint8_t form = 0;
    uint8_t source_encoding = 0;
    uint8_t target_encoding = 0;
};
extern tag_reform_options reform_options;

// Modes of write_model_from_window.
constexpr int reform_ask = 0;             // the options dialog (cancelled where the program has none)
constexpr int reform_plain = 1;           // reform, no clean, no conversion
constexpr int reform_from_settings = 2;   // the model's own reform and clean lines
constexpr int reform_as_set = 3;          // reform_options as the caller set them

// Rewrites model, read back under the caller's preferences (load_model_text). On success
// *rewritten (when given) receives the new model, which has replaced the old one (the old
// model is freed; a current model stays current). 1 when rewritten, and 1 also when the
// temporary could not be written (message 1270; the old model stays, *rewritten = model);
// 0 without a model, when the options dialog was cancelled, or when the written file
// could not be read back (message 1269 names the file, which is kept; the old model stays).
int write_model_from_window(const tag_engine_preferences &preferences, model_hnd model, int mode,
                            model_hnd *rewritten);
