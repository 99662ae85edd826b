// The numbered lines of the settings section: what each line carries, the order in which
// the working settings and the model settings are written, and the reading of a line into
// the settings record (lists and reference-mode sets are collected over several lines).
//
// Value forms: texts are the rest of the line; integers are written and read with "%d",
// so they keep all their digits (byte fields keep their low 8 bits); real numbers are
// written with "%lg" and read with "%g", and a line holding the missing value (as "%lg" writes it) or nothing
// readable leaves its field unchanged; colours and fonts use the engine's text forms.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/model_block.h"

// The state of one pass over the lines of a section or working-settings file.
struct tag_settings_read {
    std::vector<std::string> equivalences;  // lines 22
    std::vector<std::string> aliases;       // lines 30
    int option_27 = -1, option_34 = -1;     // -1: not read
    int32_t set = -1;                       // the reference-mode set being read, -1 none
    int32_t slot = -1;                      // its slot being filled, -1 none
    int32_t stored = 0;                     // points stored in that slot
    bool skipping_set = false;              // a refused line 31: its lines 32 and 33 go
    bool skipping_slot = false;             // a refused line 32: its lines 33 go
};

// Reads one line's value (text without the line feed) into the record.
void settings_line_read(model_hnd model, tag_settings_read *state, int number, char *text);
// After the last line: finishes the reference-mode set, packs the units equivalences and
// (unless the model has a list) the aliases, stores lines 27 and 34 in the model head.
void settings_read_finish(model_hnd model, tag_settings_read *state);

// The working-settings lines, then the model-settings lines, in their order. 1, or 0 when
// a write failed.
int write_working_lines(model_hnd model, int descriptor, int mode);
int write_model_lines(model_hnd model, int descriptor, int mode);

// Packs alias texts into the record's Excel alias list (texts ended by NUL, an empty text
// at the end), replacing an earlier list.
void store_alias_list(tag_model_settings *s, const std::vector<std::string> &aliases);
