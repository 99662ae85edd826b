// The preference table, its value lines, the font and custom-colour defaults and the
// settings file.
#include "engine/session/preference_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/runtime/colour_font_text.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/settings_file.h"
#include "engine/session/model_state.h"

namespace {

// These turn record fields into byte offsets, so one table can drive both writing and reading.
// PREF1 to PREF3 fill the unused places of a row's four with 0, which both directions take as "no
// field here".
#define PREF(field) static_cast<uint16_t>(offsetof(tag_engine_preferences, field))
#define PREF4(field) {PREF(field[0]), PREF(field[1]), PREF(field[2]), PREF(field[3])}
#define PREF3(field) {PREF(field[0]), PREF(field[1]), PREF(field[2]), 0}
#define PREF2(field) {PREF(field[0]), PREF(field[1]), 0, 0}
#define PREF1(field) {PREF(field), 0, 0, 0}

// Fields at offset 0 would read as "not used": the record's first fields are never
// preferences. The offsets are 16-bit.
static_assert(offsetof(tag_engine_preferences, NewGui) > 0);
// Each offset is narrowed to uint16_t by a cast that would cut a larger one silently, so the
// record has to stay below 64 KB.
static_assert(sizeof(tag_engine_preferences) < 65536);

// One row per settings key: value type, key and up to four field offsets. A row's type must match
// the C++ type of its fields, because the bytes are copied without any other check. The order of
// offsets is the order of values in the file, so changing it would give saved values to other
// fields. The null key at the end stops every loop over the table.
const tag_preference_row rows[] = {
    {pref_byte, "print_options", PREF4(print_options)},
    {pref_byte, "size_options", PREF4(size_options)},
    {pref_byte, "XlsOptions", {PREF(xls_row_char), PREF(xls_column_char), PREF(xls_options[0]), PREF(xls_options[1])}},
    {pref_float, "print_dimensions", PREF2(print_dimensions)},
    {pref_text, "print_text_hndl", PREF1(print_caption)},
    {pref_text, "printer_name", PREF1(printer_name)},
    {pref_int, "ErrDim", PREF4(err_dim)},
    {pref_int, "SelDim", PREF4(sel_dim)},
    {pref_int, "EqedDim1", PREF4(eqed_dim1)},
    {pref_int, "EqedDim2", PREF1(eqed_dim2)},
    {pref_int, "VarDim", PREF4(var_dim)},
    {pref_font, "DefaultFonts", PREF4(default_fonts)},
    {pref_font, "GraphFonts", PREF3(graph_fonts)},
    {pref_font, "GraphLegendFonts", PREF3(graph_legend_fonts)},
    {pref_font, "PrintFonts", PREF4(print_fonts)},
    {pref_font, "DefaultFont2", PREF3(default_fonts2)},
    {pref_face, "DefaultVariableFace", PREF1(proportional_face)},
    {pref_byte, "GraphicsOptions", PREF4(graphics_options)},
    {pref_byte, "TreatUnitsMismatchesAsErrors", PREF1(units_mismatch_errors)},
    {pref_byte, "NewGui", PREF4(NewGui)},
    {pref_byte, "NewGui2", PREF2(NewGui2)},
    {pref_byte, "NewGuiSyntaxPanelStartup", PREF4(syntax_panel_startup)},
    {pref_byte, "NewGuiActionRecorderStartup", PREF4(action_recorder_startup)},
    {pref_byte, "NewGuiControlPanelStartup1", PREF4(control_panel_startup1)},
    {pref_byte, "NewGuiControlPanelStartup2", PREF4(control_panel_startup2)},
    {pref_byte, "NewGuiControlPanelStartup3", PREF1(control_panel_startup3)},
    {pref_int, "NewGuiSubscriptsPanelSettings", PREF4(subscripts_panel_settings)},
    {pref_int, "NewGuiLayoutToolbarSettings1", PREF4(layout_toolbar1)},
    {pref_int, "NewGuiLayoutToolbarSettings2", PREF4(layout_toolbar2)},
    {pref_int, "NewGuiSubscriptsPanelCoords", PREF4(subscripts_panel_coords)},
    {pref_int, "NewGuiSyntaxPanelCoords", PREF4(syntax_panel_coords)},
    {pref_int, "NewGuiActionRecorderCoords", PREF4(action_recorder_coords)},
    {pref_int, "NewGuiEquationEditor", PREF4(equation_editor_settings)},
    {pref_int, "PelgorRunConfigDataViewModelCoords", PREF4(run_config_coords)},
    {pref_int, "NewGuiControlPanelCoords", PREF4(control_panel_coords)},
    {pref_int, "NewLookupEditorSettings", PREF4(lookup_editor_settings)},
    {pref_byte, "ScreenOpt2", PREF4(screen_opt2)},
    {pref_byte, "OtherOpt", PREF1(other_option)},
    {pref_pooled, "DefaultIOObjectWorkbenchTool", PREF1(io_object_tool)},
    {pref_int, "IconSize", PREF1(icon_size)},
    {pref_int, "IconLabels", PREF1(icon_labels)},
    {pref_int, "IconLabels_NG", PREF1(icon_labels_ng)},
    {pref_int, "UseOldIcons", PREF1(use_old_icons)},
    {pref_int, "ShowAllWarnings", PREF1(ShowAllWarnings)},
    {pref_int, "DarkMode", PREF1(dark_mode)},
    {pref_int, "Renderer", PREF1(renderer)},
    {pref_pooled, "StruxelPath", PREF1(struxel_path)},
    {pref_pooled, "LumadocPath", PREF1(lumadoc_path)},
    {pref_int, "CheckForUpdatesOnStartup", PREF2(update_check)},
    {pref_int, "LastUpdateCheck", PREF3(last_update_check)},
    {0, nullptr, {0, 0, 0, 0}},
};
// The extra one is the closing row with the null key; adding a preference means raising
// preference_row_count too.
static_assert(sizeof rows / sizeof rows[0] == preference_row_count + 1);

#undef PREF
#undef PREF1
#undef PREF2
#undef PREF3
#undef PREF4

// Equal red, green and blue of 192, a light grey. It marks an entry that is there but can't be
// read; a colour with no entry becomes 0 instead.
constexpr int32_t unreadable_custom_colour = 0xC0C0C0;

// Sizes and faces the fonts take after every read: the file keeps only their colours and
// styles. A null face means the default face ("DefaultVariableFace").
struct font_default {
    // Points into the preference record itself, so setting a size or face through it changes the
    // live font.
    yfont *font;
    int8_t size;
    const char *face;
};

// The next field of a value line: its text without quotes; *p moves past its comma.
bool next_field(const char **p, std::string &field)
{
    // Works on a copy of the position; *p moves only when a field was found. From "a,b",7 with the
    // quotes in the line, the first call gives a,b and the second 7.
    const char *s = *p;
    while (*s == ' ' || *s == '\t' || *s == '\r' || *s == '\n') s++;
    // False means nothing but blanks is left. An empty field before a comma still counts as a
    // field: 5,,7 gives 5, an empty text and 7.
    if (!*s) return false;
    field.clear();
    if (*s == '"') {
        // Past the opening quote, commas are plain text. A quote after a backslash doesn't end the
        // field, and the backslash stays in the result.
        s++;
        while (*s && !(*s == '"' && s[-1] != '\\')) field += *s++;
        // Without a closing quote the field runs to the end of the line, so there may be no quote
        // to step over. Whatever stands between the closing quote and the comma is dropped.
        if (*s == '"') s++;
        while (*s && *s != ',') s++;
    } else {
        while (*s && *s != ',') field += *s++;
    }
    // The last field may have no comma. The position then stays on the terminator, and the next
    // call returns false.
    if (*s == ',') s++;
    *p = s;
    return true;
}

// The counterpart of next_field for texts: adds the text, quoted where needed, but no comma after
// it.
void append_text(std::string &line, const char *text)
{
    // A null text adds nothing, so it is written the same way as an empty one.
    if (!text) return;
    // A comma would end the field on reading, and leading blanks would be skipped.
    if (strchr(text, ',') || *text == ' ' || *text == '\t' || *text == '"') {
        line += '"';
        line += text;
        line += '"';
    } else {
        line += text;
    }
}

// The address is a byte offset into the record, so the value is copied with memcpy rather than
// read through a cast pointer.
int32_t read_int(const unsigned char *at)
{
    int32_t v;
    memcpy(&v, at, sizeof v);
    return v;
}

void write_int(unsigned char *at, int32_t v) { memcpy(at, &v, sizeof v); }

// The number is padded to two places with a blank: index 3 gives "CustomColor 3", index 12
// "CustomColor12". Saving and loading both build the key here and so agree on the blank.
void custom_colour_key(int index, char *key, size_t size) { snprintf(key, size, "CustomColor%2d", index); }

}  // namespace

const tag_preference_row *preference_table() { return rows; }

// Builds the whole line in a string, then copies it to out, cut to size - 1 characters if it is
// longer. base must be the start of a tag_engine_preferences. Four bytes 1, 0, 2, 3 give
// "1,0,2,3,"; a row with the single byte 1 gives "1,,,,".
void format_preference_row(const tag_preference_row *row, const void *base, char *out, size_t size)
{
    std::string line;
    auto bytes = static_cast<const unsigned char *>(base);
    for (uint16_t off : row->fields) {
        if (off == 0) {
            // Unused places add bare commas, except in pooled rows, where an unset path gives an
            // empty line.
            if (row->type != pref_pooled) line += ',';
            continue;
        }
        char value[64];
        switch (row->type) {
        case pref_byte: snprintf(value, sizeof value, "%d,", bytes[off]); break;
        case pref_float: {
            float f;
            memcpy(&f, bytes + off, sizeof f);
            // The missing value is compared after narrowing to float, just as parse_preference_row
            // stores it, so NA survives a write and a read. Other numbers keep six significant
            // digits: 0.1234567 is written as 0.123457.
            if (f == static_cast<float>(missing_value)) snprintf(value, sizeof value, "NA,");
            else snprintf(value, sizeof value, "%g,", f);
            break;
        }
        case pref_face: {
            char face[font_face_bytes];
            memcpy(face, bytes + off, sizeof face);
            // The face is a fixed array that may fill its last byte, so the copy is ended by force
            // before it is used as a string.
            face[sizeof face - 1] = 0;
            append_text(line, face);
            continue;
        }
        case pref_text: {
            char *text;
            // The field holds a pointer, so the pointer is copied out, not the characters.
            memcpy(&text, bytes + off, sizeof text);
            append_text(line, text);
            continue;
        }
        case pref_pooled: {
            uint32_t text = static_cast<uint32_t>(read_int(bytes + off));
            // The field is a position in the engine's string heap, 0 for none. Without the heap it
            // can't be resolved and the line stays empty.
            if (text && GV.engine_strings) append_text(line, hblk_text(GV.engine_strings, text));
            continue;
        }
        case pref_font: {
            yfont font;
            memcpy(&font, bytes + off, sizeof font);
            char *text = nullptr;
            write_font_field(&font, nullptr, &text, 1, 1);
            if (text) line += text;
            // Written even when no font text came back, so the fonts after it keep their places in
            // the line.
            line += ',';
            continue;
        }
        default: snprintf(value, sizeof value, "%d,", read_int(bytes + off)); break;
        }
        line += value;
    }
    snprintf(out, size, "%s", line.c_str());
}

// Reads the fields in the order format_preference_row writes them. An empty or unreadable number
// leaves its field alone and the loop goes on, so 5,,7 in an int row sets the first and third
// fields and keeps the second.
void parse_preference_row(const tag_preference_row *row, void *base, const char *line)
{
    auto bytes = static_cast<unsigned char *>(base);
    const char *p = line;
    std::string field;
    for (uint16_t off : row->fields) {
        if (!next_field(&p, field)) return;  // fewer fields: the rest keep their values
        if (off == 0) continue;
        char *end = nullptr;
        unsigned char *at = bytes + off;
        switch (row->type) {
        case pref_float: {
            float f;
            // Only the first two characters are compared, and a shorter or empty field simply
            // doesn't match.
            if (field.compare(0, 2, "NA") == 0) {
                f = static_cast<float>(missing_value);
            } else {
                double d = strtod(field.c_str(), &end);
                // Leaves the switch only: this float keeps its value and the next field is still
                // read.
                if (end == field.c_str()) break;
                f = static_cast<float>(d);
            }
            memcpy(at, &f, sizeof f);
            break;
        }
        case pref_byte: {
            long v = strtol(field.c_str(), &end, 10);
            // Only the low eight bits are kept, so 300 would be stored as 44.
            if (end != field.c_str()) *at = static_cast<unsigned char>(v);
            break;
        }
        case pref_face: {
            char face[font_face_bytes] = {};
            snprintf(face, sizeof face, "%s", field.c_str());  // at most 31 characters
            memcpy(at, face, sizeof face);
            break;
        }
        case pref_text: {
            if (field[0] == '\n') break;
            char *old;
            memcpy(&old, at, sizeof old);
            // The record owns this text, so the field must hold null or memory from malloc or
            // strdup before the call.
            free(old);
            // An empty field is stored as null, which append_text writes back as an empty field.
            char *copy = field.empty() ? nullptr : strdup(field.c_str());
            memcpy(at, &copy, sizeof copy);
            break;
        }
        case pref_pooled: {
            if (field[0] == '\n' || !GV.engine_strings) break;
            uint32_t old = static_cast<uint32_t>(read_int(at));
            // The heap may hand back another position for the new text, so the result has to be
            // stored in place of the old one.
            write_int(at, static_cast<int32_t>(hblk_heap_replace_string(GV.engine_strings, old, field.c_str(), 0)));
            break;
        }
        case pref_font: {
            yfont font;
            // The text is read into a second copy, which goes back to the record only on a nonzero
            // result; a font text that is refused leaves the stored font whole.
            memcpy(&font, at, sizeof font);
            yfont read = font;
            // parts the text leaves out keep their values; an empty style part is no style
            if (read_font_field(&read, field.c_str(), nullptr, nullptr) != 0) memcpy(at, &read, sizeof read);
            break;
        }
        default: {
            long v = strtol(field.c_str(), &end, 10);
            if (end != field.c_str()) write_int(at, static_cast<int32_t>(v));
            break;
        }
        }
    }
}

// Sets the model entry first, then all table rows, then the keys that have their own writers, and
// calls write_ini_file last so that it comes after every entry. Unless forced, the settings file
// must first be read again with result 1. Every path returns -1, whether anything was written or
// not.
int write_preferences(int forced)
{
    if (!forced && read_ini_file(nullptr, nullptr, 1) != 1) return -1;
    if (!ini_table_loaded()) return -1;
    // Cleared before the test, so it ends as 1 only when no model is current.
    session_preferences().no_model_open = 0;
    if (current_model()) {
        // a model whose file is not (yet) there is not offered at the next start
        // The full path: a relative one would name another file once the program
        // starts in another folder.
        const char *full = model_path_text(0);
        // If the file isn't there, or the current model has no remembered path, as with the
        // engine's own empty model, the Model entry is left as it was.
        if (full && *full && regular_file_exists(full)) write_profile_string("Model", full);
    } else {
        write_profile_string("Model", "()");
        session_preferences().no_model_open = 1;
    }
    recent_models(nullptr, -2);
    char line[1024];
    for (const tag_preference_row *row = rows; row->key; row++) {
        format_preference_row(row, &session_preferences(), line, sizeof line);
        write_profile_string(row->key, line);
    }
    snprintf(line, sizeof line, "%d", session_preferences().ShowAllWarnings);
    // Sets the key a second time, as a bare number: the table row has just written it with
    // trailing commas, such as "1,,,,".
    write_profile_string("ShowAllWarnings", line);
    write_icon_settings();
    save_window_placements();
    write_ini_file(1);
    return -1;
}

// Returns 0 and changes nothing when no settings table is loaded. get_profile_string leaves its
// text in the shared text_path.line_buffer, so each value must be parsed before the next key is
// asked for. Font sizes and faces still need apply_font_defaults afterwards.
int read_preferences()
{
    if (!ini_table_loaded()) return 0;
    tag_engine_preferences &p = session_preferences();
    for (const tag_preference_row *row = rows; row->key; row++)
        if (get_profile_string(row->key, "")) parse_preference_row(row, &p, text_path.line_buffer);
    // Runs after the table loop, so its values replace those the icon rows have just set.
    read_icon_settings();
    if (get_profile_string("ShowAllWarnings", "0")) p.ShowAllWarnings = atoi(text_path.line_buffer);
    // those dialogs open where their templates put them
    memset(p.var_dim, 0, sizeof p.var_dim);
    // Only the first two of these four numbers are dropped; the other two keep what was read.
    p.eqed_dim1[0] = p.eqed_dim1[1] = 0;
    // A copy of the third NewGui byte, so it has to be taken after the rows are read.
    p.toolkit_gui = p.NewGui[2];
    return 1;
}

// Takes only the font rows again, leaving every other preference as it is in memory.
int read_font_preferences()
{
    if (!ini_table_loaded()) return 0;
    for (const tag_preference_row *row = rows; row->key; row++)
        if (row->type == pref_font && get_profile_string(row->key, ""))
            parse_preference_row(row, &session_preferences(), text_path.line_buffer);
    return 1;
}

// Gives the default variable face to the graph, legend and print fonts, and to default_fonts[1]
// only while NewGui[2] is 0. The other fonts get fixed faces in apply_font_defaults.
void copy_default_face()
{
    tag_engine_preferences &p = session_preferences();
    auto put = [&](yfont &font) { snprintf(font.face, sizeof font.face, "%s", p.proportional_face); };
    if (p.NewGui[2] == 0) put(p.default_fonts[1]);
    for (yfont &f : p.graph_fonts) put(f);
    for (yfont &f : p.graph_legend_fonts) put(f);
    for (yfont &f : p.print_fonts) put(f);
}

// To be run after the preferences are read, since it overrides sizes and faces that came from the
// file. Without a loaded settings table the custom colours stay as they are, but the fonts are
// still set.
void apply_font_defaults()
{
    tag_engine_preferences &p = session_preferences();
    if (ini_table_loaded()) {
        char key[32];
        for (int i = 0; i < 16; i++) {
            custom_colour_key(i, key, sizeof key);
            // Stays 0 for a key with no entry, which matches save_custom_colours giving no text
            // for a colour of 0.
            int32_t colour = 0;
            if (get_profile_string(key, "")) {
                const char *end = nullptr;
                colour = read_colour_field(text_path.line_buffer, &end);
                // A negative result or an end still at the start of the buffer means that no
                // colour was read.
                if (colour < 0 || end == text_path.line_buffer) colour = unreadable_custom_colour;
            }
            p.custom_colours[i] = colour;
        }
    }
    // The null faces in the table below rely on this call, because the loop sets only the size for
    // them.
    copy_default_face();
    const font_default defaults[] = {
        {&p.default_fonts[0], 10, "Courier"},
        {&p.default_fonts[2], 7, "Pelgor Serif"},
        {&p.default_fonts[3], 9, "Pelgor Sans"},
        {&p.graph_fonts[0], 48, nullptr},
        {&p.graph_fonts[1], 16, nullptr},
        {&p.graph_fonts[2], 12, nullptr},
        {&p.graph_legend_fonts[0], 12, nullptr},
        {&p.graph_legend_fonts[1], 10, nullptr},
        {&p.graph_legend_fonts[2], 8, nullptr},
        {&p.print_fonts[0], 8, nullptr},
        {&p.print_fonts[1], 18, nullptr},
        {&p.print_fonts[2], 12, nullptr},
        {&p.print_fonts[3], 10, nullptr},
        {&p.default_fonts2[0], 12, "Pelgor Sans"},
        {&p.default_fonts2[1], 12, "Pelgor Sans Mono"},
        {&p.default_fonts2[2], 9, "Pelgor Sans"},
    };
    for (const font_default &d : defaults) {
        d.font->size = d.size;
        if (d.face) snprintf(d.font->face, sizeof d.font->face, "%s", d.face);
    }
    // This font isn't in the table: in this mode it gets its face from copy_default_face and its
    // size here; otherwise it keeps both.
    if (p.NewGui[2] == 0) p.default_fonts[1].size = 12;

}

// Puts the 16 colours into the record as well as the file. If the settings can't be read first, it
// reports that and returns 0 with the record unchanged.
int save_custom_colours(const int32_t colours[16])
{
    if (read_ini_file(nullptr, nullptr, 1) != 1) {
        report(msg_settings_unreadable, 8, "%s", GetResourceString(msg_settings_unreadable));
        return 0;
    }
    char key[32], value[48];
    for (int i = 0; i < 16; i++) {
        session_preferences().custom_colours[i] = colours[i];
        custom_colour_key(i, key, sizeof key);
        if (colours[i] == 0) {
            // A null instead of a text for colour 0; with no entry under the key,
            // apply_font_defaults arrives at 0 again.
            write_profile_string(key, nullptr);
            continue;
        }
        // The lowest byte goes first: 0xFF8040 is written as 64-128-255. Bits above the low 24 are
        // not written.
        snprintf(value, sizeof value, "%d-%d-%d", colours[i] & 0xFF, (colours[i] >> 8) & 0xFF, (colours[i] >> 16) & 0xFF);
        write_profile_string(key, value);
    }
    write_ini_file(1);
    return 1;
}

// Run after the table rows in write_preferences, so these three keys end up as bare numbers
// without the rows' trailing commas.
void write_icon_settings()
{
    char value[16];
    snprintf(value, sizeof value, "%d", session_preferences().icon_size);
    write_profile_string("IconSize", value);
    snprintf(value, sizeof value, "%d", session_preferences().icon_labels);
    write_profile_string("IconLabels", value);
    snprintf(value, sizeof value, "%d", session_preferences().use_old_icons);
    write_profile_string("UseOldIcons", value);
}

void read_icon_settings()
{
    // Each atoi must come straight after its own lookup, as all three share the one line buffer.
    if (get_profile_string("IconSize", "1")) session_preferences().icon_size = atoi(text_path.line_buffer);
    if (get_profile_string("IconLabels", "1")) session_preferences().icon_labels = atoi(text_path.line_buffer);
    if (get_profile_string("UseOldIcons", "0")) session_preferences().use_old_icons = atoi(text_path.line_buffer);
}
