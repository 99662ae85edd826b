// Picture objects of sketch views and their side files: a picture's data is kept in a file
// beside the model ("plant0000.bmp", "plant0001.met", ...) that the picture's object line
// names.
//
// Picture data block (a sized block owned by the object):
//   0  u32 total length, these 4 bytes included
//   4  the data: a bitmap file (14-byte file header first, "BM") or a metafile record
// A ".bmp" side file holds the bitmap file alone; a ".met" file the whole block.
#pragma once

#include <cstdint>
#include <string>

#include "engine/sketch/sketch_view.h"

constexpr uint32_t picture_max_metafile_bytes = 16777216;

// One model write's picture numbering: the counter runs over all views of the file, and
// the missing-data inconsistency is reported once per write.
struct tag_picture_write {
    int counter;
    int inconsistency_reported;
};

// The side file name of the next picture of a write: the model file's base name (or
// "yskt" without one), four digits of the counter and ".bmp" for kind 30, ".met" else.
std::string picture_file_name(const char *model_path, int kind, int counter);

// Writes the object's name field ("name,") into line and, unless digest_pass is set, its
// side file into the model's folder (the folder of model_path, else the current one);
// advances the counter. A side file that cannot be made is reported (message 2009) and
// the line still names it; picture data missing although the view holds pictures is
// reported once per write as an internal inconsistency.
void write_picture_object(const char *model_path, tag_sketch_view *view, const tag_node_object *node,
                          tag_picture_write *state, int digest_pass, std::string &line);

// Loads the side file name (relative names against the model folder) as a new picture data
// block; null when it cannot be opened or is not a picture of that kind (a metafile whose
// length is out of range also reports message 1628).
void *load_picture_file(const char *name, int kind);
