// A copy of the model settings a model file carries, taken apart from the settings record
// so that an undo point can give them back: the settings-section texts (as texts, never
// as heap offsets), the packed units equivalences and alias list, the kept blocks, the
// plain values of the settings lines, and the reference-mode sets (31-33) copied whole
// with the current one, so that undoing an import or a delete of one brings it back.
//
// Left out, because they belong to the open window rather than to one state of the model:
// the display runs and the time axis they set (lines 1, 24-26), the workbench variable
// (5), the zoom and view shown (19), the spelling word list (74), and every field no file
// carries. Lines 27 and 34 live in the
// model head, which the model copy of an undo point keeps anyway.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/files/settings_record.h"
#include "engine/model/model_block.h"

// A reference-mode set copied whole, its heap too; the copy frees both. Snapshots share
// their copies (undo points are copied) and never change them.
struct tag_refmode_set_copy {
    tag_refmode_set *set = nullptr;  // a sized block like the record's, store its own heap
    explicit tag_refmode_set_copy(tag_refmode_set *copy) : set(copy) {}
    tag_refmode_set_copy(const tag_refmode_set_copy &) = delete;
    tag_refmode_set_copy &operator=(const tag_refmode_set_copy &) = delete;
    ~tag_refmode_set_copy();
};

struct tag_settings_snapshot {
    bool taken = false;                 // false: the model had no settings record
    std::vector<std::string> texts;     // one per carried text field, "" for none
    std::string equivalences;           // the packed list with its final NUL, "" for none
    std::string aliases;                // likewise
    std::optional<tag_kept_block_a> block_a;
    std::optional<tag_kept_block_b> block_b;
    std::vector<unsigned char> values;  // the carried plain fields, back to back
    std::vector<std::shared_ptr<const tag_refmode_set_copy>> refmode_sets;
    int32_t refmode_current = 0;  // the current set's index as the record held it
    bool refmodes_taken = false;  // false: a copy could not be made, the sets are left alone
};

// The carried settings of the model; not taken when it has no settings record.
tag_settings_snapshot settings_snapshot_take(model_hnd model);
// Puts the carried settings of the snapshot into the model's record: texts are stored
// afresh in its heap and what the snapshot lacks is freed, so no offset is left pointing
// at a freed or foreign text. Everything else in the record stays as it is. With since
// (a taken snapshot), only the settings that differ between since and snapshot are put
// back (a text, a list, a kept block, a plain field each as one): the rest keeps what the
// record holds now. The reference-mode sets count as one setting: putting them back
// replaces the record's sets by fresh copies and frees the sets replaced, which only a
// record that owns its sets (owns_runs) may do; a record that does not keeps its sets.
// Nothing happens for a snapshot not taken or a model without a record.
void settings_snapshot_restore(model_hnd model, const tag_settings_snapshot &snapshot,
                               const tag_settings_snapshot *since = nullptr);
// The bytes the snapshot holds, for memory budgets.
size_t settings_snapshot_bytes(const tag_settings_snapshot &snapshot);
