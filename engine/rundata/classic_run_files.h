// Reading the model part of classic run data files and binary model files: a 164-byte
// header and a model block of 32-bit builds, in which every reference is 32 bits wide and
// the records are smaller. The blocks are read in the order of the x layout and the model
// is then rebuilt in the current layout, so callers see an ordinary model handle.
//
// Old model block (byte offsets after the 20-byte block head; the current header offset
// each field moves to in brackets, also after the head):
//   0 u32 level slots [0 u64]     4 u32 stateful slots [8 u64]   8 u32 root symbol [16]
//   12 u32 other slots [20 u64]   16 u32 lookup count [28 u64]
//   20 equation heap  24 text pool  28 comment pool  32 name pool  36 subscripts
//   40 units  44 range block  48 uses block  52 views  56 ordered list  60, 64 hash
//   68, 72 u32 [132, 136]  76 lookup records  80 lookup data  84 data block
//   88 start values  92 slot types  96 cached lists  100 protected block   (u32 each;
//   non-zero: the part is in the file)
//   104 u32 [196] word offset of a notice text in the protected block
//   108 u32 settings [200]  112 i32 symbol count [208]  116 u32 [212]  120 u32 [216, 0]
//   124 8 x u16 [220..235], 124 the view count   140 16 flag bytes [236..251]
//   156 first symbol entry
//
// Old symbol entry (62 bytes at a word offset): 0-23 six u32 [0-23]; 24, 28 f32 [24, 28];
// 32 u32 [32 u64]; 36 i32 first slot [40 and 48, i64 each]; 40 u32 [56]; 44 u32 [60];
// 48 f32 [64]; 52 i32 [68 u32, 72 i64]; 56, 58 u16 flags [80, 82]; 60 type [84]; 61 [85].
//
// Old subscript record (108 bytes): 0 next, 4 element count, 8 + 4d u32 [8 + 8d u64],
// 40 + 4d u32 [72 + 8d u64], 72 + 4d range symbol [136 + 4d, mapped], 104 i16 dimension
// count [168], 106 u16 [170].
//
// Old lookup record (52 bytes): words 0-8 as they are; 36 i32 [36 i64]; 40 u32 [44 u64];
// 44 u32 [52 u64]; 48 u32 point chain [60 u32]. Old point record (four words, in the old
// uses block): 0 i32 [0 i64], 4 u32 [8 u64], 8 u32 [16 u64], 12 link [24 u32].
//
// Old equation record (in the old equation heap): 0 link, 4 token stream offset, 8 word,
// 12 u32 [12 u64], then 8-byte nodes: u16 code, i16 next sibling (in nodes), u32 operand:
// the first child's relative offset (in nodes) for codes below 130, a symbol for codes
// 130 to 164, and for a LITERAL (170) the byte offset of its NUL-terminated text from
// the node, inside the record. A node of code 137 ends the walk of its tree.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

constexpr uint32_t classic_model_header_bytes = 156;
constexpr uint32_t classic_sym_entry_bytes = 62;
constexpr uint32_t classic_sub_rec_bytes = 108;
constexpr uint32_t classic_node_bytes = 8;
constexpr uint32_t classic_eq_head_bytes = 16;

// Reads the model part of a classic-layout file (".ydf", ".ymf", ".ygf", ".ypm", ".ypa",
// ".mdl"). mode 0: a run that stays loaded (the file stays open, its index at byte 84 of
// the settings record); mode 1: a run's model with its start values, lookups and data
// block, file closed; mode 2 or more: a binary model file (".ymf" added when the path has
// no known extension). The rebuilt model, or null after a reported failure (1620, 1621,
// 1622, the block messages 1624, 1625, 1627, 1628, or 9560 for a damaged model part),
// with nothing left allocated.
model_hnd read_run_model_classic(const char *path, int mode, int file_kind);
