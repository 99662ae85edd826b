// The preference table, its value lines and the settings file.
#include "engine/classic/preference_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/files/model_state.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/settings_file.h"

namespace {

// Moves preferences between the engine's preference record and the settings file, driven by a
// table of byte offsets. Writing formats each row into a comma-separated line, stores it under the
// row's key and saves the file at the end; reading fetches each line into GV.line_buffer and
// parses it back into the same fields. Formatting and parsing walk a row's four slots in the same
// order, so a value's place in the line is what ties it to its field. The settings table must be
// loaded for either direction.
#define PREF(field) static_cast<uint16_t>(offsetof(tag_engine_preferences, field))

// Fields at offset 0 would read as "not used": the record's first fields are never
// preferences.
static_assert(offsetof(tag_engine_preferences, NewGui) > 0);

// The type applies to a whole row and decides how many bytes are copied at each offset, so it must
// match the fields' real type. The loops stop at the null key, which therefore has to stay last.
const tag_preference_row rows[] = {
    {pref_int, "print_options", {PREF(print_options[0]), PREF(print_options[1]), 0, 0}},
    {pref_int, "size_options", {PREF(size_options[0]), PREF(size_options[1]), PREF(size_options[2]), PREF(size_options[3])}},
    {pref_float, "print_dimensions", {PREF(print_dimensions[0]), PREF(print_dimensions[1]), 0, 0}},
    {pref_int, "GraphicsOptions",
     {PREF(graphics_options[0]), PREF(graphics_options[1]), PREF(graphics_options[2]), PREF(graphics_options[3])}},
    {pref_int, "NewGui", {PREF(NewGui[0]), PREF(NewGui[1]), PREF(NewGui[2]), PREF(NewGui[3])}},
    {pref_int, "NewGui2", {PREF(NewGui2), 0, 0, 0}},
    {pref_int, "NewGuiLayoutToolbarSettings1",
     {PREF(layout_toolbar1[0]), PREF(layout_toolbar1[1]), PREF(layout_toolbar1[2]), PREF(layout_toolbar1[3])}},
    {pref_int, "NewGuiLayoutToolbarSettings2",
     {PREF(layout_toolbar2[0]), PREF(layout_toolbar2[1]), PREF(layout_toolbar2[2]), PREF(layout_toolbar2[3])}},
    {pref_int, "ScreenOpt2", {PREF(screen_opt2[0]), PREF(screen_opt2[1]), PREF(screen_opt2[2]), PREF(screen_opt2[3])}},
    {0, nullptr, {0, 0, 0, 0}},
};

#undef PREF

void append(std::string &out, const char *text) { out += text; }

// The next field of a value line: its text without quotes; *p moves past its comma.
bool next_field(const char **p, std::string &field)
{
    const char *s = *p;
    while (*s == ' ' || *s == '\t' || *s == '\r' || *s == '\n') s++;
    // Only the end of the text counts as no field; an empty field before a comma succeeds with
    // empty text. After "1,2," the third call returns false.
    if (!*s) return false;
    field.clear();
    if (*s == '"') {
        s++;
        while (*s && !(*s == '"' && s[-1] != '\\')) field += *s++;
        // Anything between the closing quote and the comma is dropped, while commas inside the
        // quotes belong to the field. A backslash before a quote stays in the text.
        if (*s == '"') s++;
        while (*s && *s != ',') s++;
    } else {
        while (*s && *s != ',') field += *s++;
    }
    if (*s == ',') s++;
    *p = s;
    return true;
}

}  // namespace

const tag_preference_row *preference_table() { return rows; }

void format_preference_row(const tag_preference_row *row, const void *base, char *out, size_t size)
{
    std::string line;
    auto bytes = static_cast<const unsigned char *>(base);
    for (uint16_t off : row->fields) {
        if (off == 0) {
            // An unused slot still writes its comma, which keeps later values in their own places.
            append(line, ",");
            continue;
        }
        char value[64];
        switch (row->type) {
        case pref_byte: snprintf(value, sizeof value, "%d,", bytes[off]); break;
        case pref_float: {
            float f;
            // Copied bytewise because the offset is a plain byte position; the record is not read
            // through a cast pointer.
            memcpy(&f, bytes + off, sizeof f);
            // The constant is narrowed to float first, since the stored value went through the
            // same narrowing and might not equal the wider one.
            if (f == static_cast<float>(missing_value)) snprintf(value, sizeof value, "NA,");
            else snprintf(value, sizeof value, "%g,", f);
            break;
        }
        default: {
            int32_t v;
            memcpy(&v, bytes + off, sizeof v);
            snprintf(value, sizeof value, "%d,", v);
            break;
        }
        }
        append(line, value);
    }
    // trailing unused fields add nothing a reader needs
    while (line.size() > 1 && line[line.size() - 1] == ',' && line[line.size() - 2] == ',') line.pop_back();
    // A line longer than the buffer is cut off but still terminated, provided size is not 0.
    snprintf(out, size, "%s", line.c_str());
}

void parse_preference_row(const tag_preference_row *row, void *base, const char *line)
{
    auto bytes = static_cast<unsigned char *>(base);
    const char *p = line;
    std::string field;
    for (uint16_t off : row->fields) {
        if (!next_field(&p, field)) return;  // fewer fields: the rest keep their values
        // The field has already been consumed, so skipping the slot keeps the next value aligned
        // with its offset.
        if (off == 0) continue;
        char *end = nullptr;
        switch (row->type) {
        case pref_float: {
            float f;
            // Only the first two characters are compared, so longer text starting with NA also
            // reads as the missing value. An empty field fails the test and then keeps its old
            // value below.
            if (field.compare(0, 2, "NA") == 0) {
                f = static_cast<float>(missing_value);
            } else {
                double d = strtod(field.c_str(), &end);
                // No digits were converted, so the field keeps its value; with "12abc" the leading
                // 12 is taken.
                if (end == field.c_str()) break;
                f = static_cast<float>(d);
            }
            memcpy(bytes + off, &f, sizeof f);
            break;
        }
        case pref_byte: {
            long v = strtol(field.c_str(), &end, 10);
            // Only the low eight bits are kept: 300 is stored as 44.
            if (end != field.c_str()) bytes[off] = static_cast<unsigned char>(v);
            break;
        }
        default: {
            long v = strtol(field.c_str(), &end, 10);
            if (end == field.c_str()) break;
            int32_t i = static_cast<int32_t>(v);
            memcpy(bytes + off, &i, sizeof i);
            break;
        }
        }
    }
}

int write_preferences(int forced)
{
    if (!forced && read_ini_file(nullptr, nullptr, 1) != 1) return -1;
    // This applies to a forced write as well, which skips the reading above but not the need for a
    // loaded table.
    if (!ini_table_loaded()) return -1;
    const char *model = GV.current_model ? model_path_text(0) : nullptr;
    write_profile_string("Model", model && *model ? model : "()");
    char line[512];
    for (const tag_preference_row *row = rows; row->key; row++) {
        format_preference_row(row, &engine_preferences, line, sizeof line);
        write_profile_string(row->key, line);
    }
    snprintf(line, sizeof line, "%d", engine_preferences.ShowAllWarnings);
    write_profile_string("ShowAllWarnings", line);
    write_ini_file(1);
    return -1;
}

int read_preferences()
{
    if (!ini_table_loaded()) return 0;
    // GV.line_buffer holds one value at a time, so each row is parsed before the next key is
    // looked up.
    for (const tag_preference_row *row = rows; row->key; row++)
        if (get_profile_string(row->key, "")) parse_preference_row(row, &engine_preferences, GV.line_buffer);
    if (get_profile_string("ShowAllWarnings", "0")) engine_preferences.ShowAllWarnings = atoi(GV.line_buffer);
    // Derived after the rows are read so that it follows the new value; if the row was absent, it
    // follows the value already in the record.
    engine_preferences.toolkit_gui = static_cast<uint8_t>(engine_preferences.NewGui[2]);
    return 1;
}
