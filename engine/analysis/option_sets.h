// Option-set lines: a tool's settings record written as one line of comma-terminated
// fields and read back, driven by a descriptor table of the record's fields.
//
// Field types (toptset_field.type):
//   0      i32             "%d,"
//   1      u8              "%d," (read into an int, stored modulo 256)
//   2      f32             "%g," of the value widened; "NA," for the missing value
//   3      yfont           its text form "face|size|styles|colour", then ","
//   4..6   i32 (colours)   "%ld," of the value sign-extended; the low 32 bits are kept
//   7..    text buffer of type bytes (terminator included), "%s,"
// There is no quoting: a comma inside a text field ends the field when read back.
#pragma once

#include <cstdint>
#include <cstdio>

struct toptset_field {
    int32_t offset;  // byte offset in the settings record; -1 ends the table
    int32_t type;
};

constexpr int32_t toptset_int = 0;
constexpr int32_t toptset_byte = 1;
constexpr int32_t toptset_float = 2;
constexpr int32_t toptset_font = 3;
constexpr int32_t toptset_colour = 5;

// Writes the line of record, line feed included. A negative type is an internal error
// (reported, kind 10) and writes nothing for its field; the others are still written.
void write_toptset(FILE *file, const void *record, const toptset_field *fields);

// Reads line into record in table order. A field whose text does not parse (a float
// written "NA" included) keeps its value; the fields after the line's last comma keep
// theirs; text after the last described field is ignored.
void read_toptset(const char *line, void *record, const toptset_field *fields);
