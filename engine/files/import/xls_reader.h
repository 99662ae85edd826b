// XLS workbooks: the compound document with its workbook stream, and plain BIFF2 to BIFF4
// streams; the globals (sheets, shared strings, names) and the cells of one sheet.
//
// Compound document (sectors of 512 bytes only; sector n at file offset 512 + 512 n):
//   header  0   8 bytes  D0 CF 11 E0 A1 B1 1A E1
//           28  u16      byte order FE FF (stored as FFFE)
//           30  u16      sector size as a power of two: 9
//           44  u32      number of SAT sectors
//           48  i32      first sector of the directory stream
//           68  i32      first master-table extension sector (negative: none)
//           76  109 x i32  the first master-table entries (SAT sector numbers)
//   extension sector: 127 SAT sector numbers, then the next extension sector
//   SAT: i32 per sector, the next sector of its chain (negative ends a chain)
//   directory entry (128 bytes): 0 UTF-16LE name, 116 i32 start sector, 120 u32 size
// Every chain is followed with a visited mark: a cycle, a sector outside the file or a
// chain longer than the file ends the read with message 161.
//
// BIFF record: u16 type, u16 body length, body. The whole workbook stream is read into
// memory (it cannot exceed the file) and records are taken from it with their bodies
// checked against its end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/files/import/workbook.h"

// The XLS readers' part of a workbook.
struct tag_xls_state {
    std::vector<uint8_t> stream;   // the workbook stream
    uint32_t biff_version = 0;     // 0 BIFF2, 2 BIFF3, 4 BIFF4, 5 BIFF5, 6 BIFF8
    uint32_t attribute_size = 2;   // bytes between a cell's column and its value (3 in BIFF2)
    struct ref {
        uint16_t book, first_sheet, last_sheet;
    };
    std::vector<ref> refs;         // the EXTERNSHEET table
};

// The workbook of an open file whose first n bytes are head (a compound document or a
// plain BIFF2 to BIFF4 stream). Null after a reported error; the file is not closed.
tag_workbook *open_xls_file(int file, const char *path, const uint8_t *head, int64_t n);
// The XLS body of read_workbook_sheet: 1, or 0 after a reported error.
int read_xls_sheet(tag_workbook *wb, const tag_sheet_entry *sheet, tag_sheet_data *table);

// An RK number: a 30-bit integer or the upper half of a double, over 100 when bit 0 is set.
double decode_rk_number(uint32_t rk);
