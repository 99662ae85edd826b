// The reference-mode text file: one block per series with points, a name line as the
// model prints the variable (with "[element,...]" for one element of a subscripted one),
// then one "x y" line per point ("%g %g"). Export writes it from a set, import reads its
// blocks into a set.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

struct tag_refmode_set;

// Writes the series of set that have points to path (an existing file is replaced). 1, or
// 0 when the file cannot be created (nothing reported).
int write_reference_mode_file(model_hnd model, tag_refmode_set *set, const char *path);

// 1 when path opens as text and has a first line to read.
int reference_mode_file_readable(const char *path);

// Appends the file's blocks as series of set index of the model's settings (the set may
// move; reach it again through refmode_set). A block whose variable or element the model
// lacks is reported (kind 5) and dropped; a point line without two numbers is skipped.
// The number of series added, or -1 when the file cannot be read.
int read_reference_mode_file(model_hnd model, int32_t set_index, const char *path);
