// Converting run data files and binary model files written in the other byte order: every
// multi-byte field of the model part (and of a run's value part) is swapped by its width,
// in place, so the converted file has the same layout and every offset in it stays valid;
// the texts at the end of a binary model are plain text and keep their bytes. The converted
// file goes to a temporary file that replaces the original only once it is whole.
#pragma once

#include <cstdint>

#include "engine/runtime/hblk.h"
#include "engine/rundata/run_file_format.h"

// Reverses the bytes of each of count elements of the given width (2, 4 or 8).
void swap_elements(void *bytes, int width, int64_t count);

// 1 when the header's format code and version read correctly only as big-endian 16-bit
// numbers (bytes 88-89 give 101, bytes 92-93 give 300 or 364).
int is_foreign_order_header(const tag_run_header *h);

// Swaps the byte order of a whole run data file image in place. to_native 1: the image is
// of the other byte order and becomes native; 0: a native image becomes one of the other
// byte order (its format code and version then stand as big-endian 16-bit numbers, and a
// version 464 becomes 364 with header byte 225 set). Structure is read in native order on
// the way, and every offset and count is checked against the image. Kinds 'R' and 'P' are
// converted, and binary models ('H': sketch views with their objects and picture records,
// cached-list table, the protected block's head, equation records with their node trees,
// stored texts, comments and macro records); 1 on success, 0 for any other kind or a
// damaged image (the image is then partly swapped and must be dropped).
int swap_run_file_image(uint8_t *image, int64_t length, int to_native);

// Converts the foreign-order file open as in_file (its header already read into h).
// Without an output file (out_file -1) the converted file is written to a temporary file
// "temp%3.3d.tmp" in the file's folder, moved over the original, and opened again as
// open_run_file opens it (its index is returned). With an output file the converted file
// is written there and out_file is returned. -1 on failure: the in file is closed and the
// original file is left unchanged. A wrong format, version or a lower-case kind gives -1
// without a message; a file that cannot be converted gives message 1629 (kind 5).
int convert_foreign_run_file(int out_file, tag_run_header *h, int in_file, const char *path);

// One handle block at the file's position with its head and, for heap blocks, the free
// list swapped; the magic is tested unless skip_magic is set. Null after message 1629.
tag_hblk_head **read_block_swapped(int file, int skip_magic);
