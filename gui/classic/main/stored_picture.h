// A stored sketch picture (a packed picture block: header and pixel rows) made drawable
// again as a bitmap of the emulation layer.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/winemu/handles.h"

// A new bitmap from a packed picture block of 24 or 32 bits per pixel (rows top down, as
// stored); the caller deletes it. 0 when the block is no readable picture block, its rows
// are short or of another depth.
winemu::PelgorHandle stored_picture_to_handle(const void *block);

// The packed picture's pixels as a device-independent bitmap (40-byte header, 24 bits a
// pixel, rows bottom first); empty for what stored_picture_to_handle refuses.
std::vector<uint8_t> stored_picture_dib(const void *block);

// An enhanced-metafile picture's stored data made drawable: the emulation's recorded
// picture (a closed picture DC) of the packed picture block the data holds, the size of
// its pixels at the screen's resolution. The caller deletes it (PelgorDeleteEnhMetaFile).
// 0 when the data is no readable packed picture block.
winemu::PelgorHandle stored_enhanced_picture(const void *block);
