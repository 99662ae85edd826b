// Message keys of the reference-mode tool's own steps.
#pragma once

// The undo point when the tool made the model's first reference mode.
constexpr long key_lookup_new_refmode_set = 95201;
// The question about a reference-mode entry that no longer fits the model.
constexpr long key_refmode_entry_head = 95202;
constexpr long key_refmode_entry_middle = 95203;
constexpr long key_refmode_entry_tail = 95204;
constexpr long key_refmode_entry_gone = 95205;
constexpr long key_refmode_entry_twice = 95206;
constexpr long key_refmode_entry_caption = 95207;
constexpr long key_refmode_entry_prompt = 95208;
