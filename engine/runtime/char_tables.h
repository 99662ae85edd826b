// The program's four character tables (case forms, sort weights, class bits for code
// points below 1424), built in code. The language file compiler writes them into every
// language file, and they stand in for the loaded tables before a file is loaded.
#pragma once

#include <cstdint>

#include "engine/runtime/language_file.h"

// The table section of a language file, in file order.
struct tag_char_tables {
    uint16_t lower[char_table_entries];
    uint16_t upper[char_table_entries];
    uint16_t weight[char_table_entries];
    uint8_t cls[char_table_entries];
};
static_assert(sizeof(tag_char_tables) == char_tables_bytes);

// Built at compile time, so the table pointers are valid before any static constructor.
extern const tag_char_tables builtin_char_tables;
