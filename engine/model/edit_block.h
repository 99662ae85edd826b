// The equation edit block: one plain handle block that holds a variable's equations, units
// and comment as texts while an equation editor works on them. Both equation editors, the
// XMILE export and the editors' save path (parse_edit_block) share this one layout.
//
// The header record tag_seq_head starts at word 5, right behind the block header; texts
// (NUL-terminated UTF-8) and lists follow and are addressed by word offsets from the block
// start, 0 meaning none. The block moves when it grows: take the header again from the
// handle after every append. Texts are never removed; a replaced text is appended anew.
//
// Header (byte offsets inside the record):
//   0    f32  function_of_number   number of the A FUNCTION OF equation, else the missing value
//   8    u64  owner_window         window that asked for the edit
//   16   ptr  model
//   24   u32  symbol               variable edited; 0 with no variable
//   28   u32  uses_count           entries of the uses list, the variable itself included
//   32   u32  uses                 uses_count + 1 symbol words: the variable, its causes in
//                                  equation order, then 0
//   36   u32  use_flags            uses_count bytes: seq_use_subtracted, seq_use_initial
//   40   6 x ptr undo_text         undo copies per edit box (editors only)
//   88   6 x u64 undo_selection
//   136  u32  neq                  equation texts (at least 1 once loaded)
//   140  u32  equations            neq words, each the offset of one equation text
//   144  u32  units                units text
//   148  u32  comment              comment text
//   152  i32  current_equation
//   156  u32  has_function_of      1: an A FUNCTION OF equation, or the last parse failed
//   160  i32  error_equation       equation of the last parse error; -1 the units part
//   164  u32  error_position       characters into that text
//   168  u32  equation_tag         first non-zero third word of the equation records
//   172  u8   function_of_form     parse_edit_block stored the A FUNCTION OF form
//   173  u8   later_error          the parse error lies in an equation after the first
//   176  ptr  history              variables edited before (editors only)
//   184  u8 x 16                   the editors' state bytes, as named below
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/model/model_block.h"

// The header follows the 20-byte block header, so it is aligned to 4 bytes only.
#pragma pack(push, 4)
struct tag_seq_head {
    float function_of_number;
    uint32_t spare_4;
    uint64_t owner_window;
    model_hnd model;
    uint32_t symbol;
    uint32_t uses_count;
    uint32_t uses;
    uint32_t use_flags;
    void *undo_text[6];
    uint64_t undo_selection[6];
    uint32_t neq;
    uint32_t equations;
    uint32_t units;
    uint32_t comment;
    int32_t current_equation;
    uint32_t has_function_of;
    int32_t error_equation;
    uint32_t error_position;
    uint32_t equation_tag;
    uint8_t function_of_form;
    uint8_t later_error;
    uint8_t spare_174[2];
    void *history;
    uint8_t written_in_error_state;
    uint8_t header_changed;
    uint8_t text_changed;
    uint8_t units_changed;
    uint8_t group_changed;
    uint8_t clean;
    uint8_t fresh;
    uint8_t initialising;
    uint8_t jump_origin;
    uint8_t form;
    uint8_t no_history_push;
    uint8_t rewritten;        // 1 the loaded level text was completed; 2 asks the next load not to
    uint8_t in_initdialog;
    int8_t subtype;           // sub-type of the current equation as the editor shows it
    uint8_t select_on_load;
    uint8_t spare_199;
};
#pragma pack(pop)
static_assert(sizeof(tag_seq_head) == 200);
static_assert(alignof(tag_seq_head) == 4);
static_assert(offsetof(tag_seq_head, symbol) == 24);
static_assert(offsetof(tag_seq_head, neq) == 136);
static_assert(offsetof(tag_seq_head, function_of_form) == 172);
static_assert(offsetof(tag_seq_head, history) == 176);
static_assert(offsetof(tag_seq_head, written_in_error_state) == 184);

constexpr uint32_t seq_head_off = 5;  // word of the block where the header starts

// Use flag bits.
constexpr uint8_t seq_use_subtracted = 0x01;  // a level's outflow
constexpr uint8_t seq_use_initial = 0x02;     // the reference lies in an initial value

// The header of a block; null for a null handle.
tag_seq_head *seq_head(tag_hblk_head **block);

// The text at word offset off of the block; "" for 0 or an offset outside the block.
const char *seq_text(tag_hblk_head **block, uint32_t off);

// Word i of the list at word offset list_off; 0 when the list or the word lies outside.
uint32_t seq_word(tag_hblk_head **block, uint32_t list_off, int64_t i);

// The text of equation i; "" when there is none.
const char *seq_equation_text(tag_hblk_head **block, int64_t i);
