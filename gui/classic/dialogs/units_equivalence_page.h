// The units equivalents page of the classic model settings (template 239): up to 32 lines
// of unit names that stand for one unit, edited one line at a time in a list, kept packed
// in the settings dialog's record and stored to or loaded from the settings file.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"
#include "gui/winemu/handles.h"

constexpr int32_t units_equivalence_page_template = 239;
constexpr int units_page_max_lines = 32;

// What the page edits for the settings dialog that hosts it.
struct tag_units_equivalence_edit {
    char *packed;         // the packed list (sized_alloc, owned by the record), null none
    uint8_t flags;        // bit 0x08: strict units checking (the model's option bit)
    uint8_t from_settings;  // without a packed list, the settings file's lines come first
    uint8_t changed;      // set when the page stored its list
    model_hnd model;      // without either, the page starts from this model's lines (null: none)
};
// The record of the page being made and shown; the host sets it before making the page.
extern tag_units_equivalence_edit *units_equivalence_target;

// Frees the record's packed list.
void free_units_equivalence_edit(tag_units_equivalence_edit *edit);

// The page's procedure. Commands 1 and 2 go to the settings dialog two levels up, whose
// answer is returned; 868 stores the list (a pending line first) into the record.
int64_t units_equivalence_page_proc(winemu::PelgorHandle dialog, uint32_t message, uint64_t wparam, int64_t lparam);

// Moves the list list_id of dialog to (save non-zero) or from the settings keys "Units1"
// to "Units32". Saving asks first and writes the file; loading releases the settings
// unwritten. 1 when done; 0 when declined or the settings file cannot be read (told).
int units_equivalences_ini(winemu::PelgorHandle dialog, int32_t list_id, int save);
