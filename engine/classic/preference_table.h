// The engine's user preferences in the settings file: a fixed table maps each key to up
// to four fields of the preference record with a value type; write_preferences turns the
// table into key and value lines, read_preferences fills the fields back.
#pragma once

#include <cstddef>
#include <cstdint>

// Value types of the table; keep in step with format_value and parse_value.
enum : uint32_t {
    pref_int = 0,    // 32-bit integer, "%d,"
    pref_byte = 1,   // byte, "%d,"
    pref_float = 4,  // 32-bit float, "%g," or "NA," for the missing value
};

struct tag_preference_row {
    uint32_t type;
    const char *key;
    uint16_t fields[4];  // byte offsets into the preference record; 0 = not used
};

// The table's rows (the last row's key is null).
const tag_preference_row *preference_table();

// The value line of one row, from the record at base ("1,2,3,4,").
void format_preference_row(const tag_preference_row *row, const void *base, char *out, size_t size);
// Parses a value line into the row's fields at base: fields are separated by commas,
// blanks before a field are skipped, a field in double quotes runs to the next quote not
// preceded by a backslash; a field that does not parse leaves its value, and missing
// fields leave theirs.
void parse_preference_row(const tag_preference_row *row, void *base, const char *line);

// Writes the current model's name under "Model" ("()" with none open), every row and
// "ShowAllWarnings" to the settings file. Unless forced, the file is read first and a
// failure writes nothing. Returns -1, as the engine's callers expect.
int write_preferences(int forced);
// Fills the preference record from the settings file's rows that are present; the
// toolkit-GUI flag follows the third "NewGui" field. 1, or 0 when no settings are loaded.
int read_preferences();
