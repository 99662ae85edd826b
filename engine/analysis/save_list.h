// The save list: a text file naming the variables whose values a run keeps, read into one
// save flag per value slot.
#pragma once

#include <cstdint>

// Reads the save list name into save_flags (one byte per value slot of the current model):
// a slot to be saved gets its type, the others keep their byte. The name is compared, case
// and enclosing quotes ignored, with the sensitivity-to-all list's name; that list is kept
// by the GUI, so without one it holds no lines. A list that cannot be opened is reported
// (message 1163, kind 5) and flags nothing; each line in error is reported (1164 or 1165,
// kind 3) and skipped.
void tools_read_save_list(const char *name, uint8_t *save_flags);
