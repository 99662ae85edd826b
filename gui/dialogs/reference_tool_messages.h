// Message keys of the reference-mode tool's own steps.
#pragma once

// The undo point when the tool made the model's first reference mode.
constexpr long key_lookup_new_refmode_set = 95201;
