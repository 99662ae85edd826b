// The blocks a live spreadsheet link answers with (no link exists on this platform, so
// every link request fails; the readers stay for the blocks themselves): XlTable, a WK1
// worksheet stream or TAB-separated text, each turned into a range of cells.
//
// XlTable block: records of u16 type, u16 size in bytes, data. The first is the table
// record (type 16: u16 rows, u16 columns); later records hold items filling cells row by
// row: 1 float (f64), 2 string (u8 length, characters), 3 Boolean and 6 integer (u16),
// 4 error (u16), 5 blank (u16 count of blank cells).
// WK1 block: u16 opcode, u16 length, body; BOF first (0 0 2 x x 4); cells 13 INTEGER,
// 14 NUMBER, 15 LABEL, 16 FORMULA: u8 format, i16 column, i16 row, value at body byte 5.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/files/import/data_sources.h"

// Each reads a whole block (numbers, or texts when text_cells) and records the first cell
// that is no number; null for a block it cannot read. Sizes and counts are checked against
// the block and the cell limit.
std::unique_ptr<tag_data_range> read_xltable_block(const std::string &block, bool transpose, bool text_cells);
std::unique_ptr<tag_data_range> read_wk1_block(const std::string &block, bool transpose, bool text_cells);
std::unique_ptr<tag_data_range> read_tab_text_block(const std::string &block, bool transpose, bool text_cells);

// A number written plainly: blanks, a sign, digits with an optional decimal point, an
// optional exponent, blanks; the missing value for anything else.
double parse_plain_number(const char *text);

// Link requests: there is no live link here, so every request fails (0).
int request_link_range(int source, const char *range);
