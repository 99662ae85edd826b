// A stored sketch picture (a packed picture block: header and pixel rows) made drawable
// again as a bitmap of the emulation layer.
#pragma once

#include "winemu/handles.h"

// A new bitmap from a packed picture block of 24 or 32 bits per pixel (rows top down, as
// stored); the caller deletes it. 0 when the block is no readable picture block, its rows
// are short or of another depth.
winemu::PelgorHandle stored_picture_to_handle(const void *block);
