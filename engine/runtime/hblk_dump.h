// A text dump of a handle block for tests and debugging: the header, the heap free list
// when the block is a heap block, and a range of words.
#pragma once

#include "engine/runtime/hblk.h"

#include <cstdio>

// Writes the dump of words [first_off, first_off + n_words) (clipped to the block) to out,
// eight words a line behind their offset. A null handle or slot prints one line saying so.
void hblk_dump(FILE *out, tag_hblk_head **h, uint32_t first_off, uint32_t n_words);
