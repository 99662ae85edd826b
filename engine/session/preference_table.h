// The engine's user preferences in the settings file: a fixed table maps each key to up
// to four fields of the preference record with a value type; write_preferences turns the
// table into key and value lines, read_preferences fills the fields back, and the font
// and custom-colour defaults are applied after reading.
#pragma once

#include <cstddef>
#include <cstdint>

// Value types of the table; keep in step with format_preference_row and
// parse_preference_row.
enum : uint32_t {
    pref_int = 0,     // 32-bit integer, "%d,"
    pref_byte = 1,    // byte, "%d,"
    pref_long = 2,    // 32-bit integer, "%ld,"
    pref_face = 3,    // text of 32 bytes, "%s"; read back cut to 31 characters
    pref_float = 4,   // 32-bit float, "%g," or "NA," for the missing value
    pref_text = 5,    // heap text (malloc), "%s"; nothing for null
    pref_pooled = 6,  // offset of a text in GV.engine_strings, "%s"; nothing for 0
    pref_font = 7,    // yfont in its text form, then ","
};

struct tag_preference_row {
    uint32_t type;
    const char *key;
    uint16_t fields[4];  // byte offsets into the preference record; 0 = not used
};

constexpr int preference_row_count = 50;

// The table's rows (the row after the last has a null key).
const tag_preference_row *preference_table();

// The value line of one row, from the record at base ("1,2,3,4,"). A text with a comma
// or leading blanks is written in double quotes, so that it reads back whole.
void format_preference_row(const tag_preference_row *row, const void *base, char *out, size_t size);
// Parses a value line into the row's fields at base: fields are separated by commas,
// blanks before a field are skipped, a field in double quotes runs to the next quote not
// preceded by a backslash; a field that does not parse leaves its value, and missing
// fields leave theirs. A font is replaced only when its text reads.
void parse_preference_row(const tag_preference_row *row, void *base, const char *line);

// Writes the current model's name under "Model" ("()" with none open), the recent models,
// every row, "ShowAllWarnings" and the icon keys to the settings file. Unless forced,
// the file is read first and a failure writes nothing. Returns -1, as the engine's
// callers expect.
int write_preferences(int forced);
// Fills the preference record from the settings file's rows that are present, then the
// icon keys and "ShowAllWarnings"; the toolkit-GUI flag follows the third "NewGui"
// field. 1, or 0 when no settings are loaded.
int read_preferences();

// The custom colours from "CustomColor%2d" (unreadable: silver), then the fixed sizes and
// faces of the preference fonts (colours and styles from the file stay). Needs the
// settings table for the colours; the fonts are set either way.
void apply_font_defaults();
// Reads the font rows of the settings file again, so that the fonts a user chose win over
// those defaults; the defaults stay for the rows the file lacks. 1, or 0 when no settings
// are loaded.
int read_font_preferences();
// Puts "DefaultVariableFace" into the fonts that take the default face.
void copy_default_face();
// Stores 16 custom colours in the record and the settings file; colour 0 removes its key.
// 1, or 0 when the settings file cannot be read (message 660, kind 8).
int save_custom_colours(const int32_t colours[16]);
// The three icon keys ("IconSize", "IconLabels", "UseOldIcons") as "%d", in the table.
void write_icon_settings();
void read_icon_settings();
