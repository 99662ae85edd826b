// Settings records of the sketch tools: defaults, option-set lines and normalising.
#include "gui/classic/main/sketch_tool_settings.h"

#include <cstring>

#include "gui/classic/main/sketch_paint_context.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/line_input.h"
#include "engine/sketch/sketch_view.h"
#include "engine/analysis/option_sets.h"

namespace {

// The end mark has offset -1 because offset 0 is a real field, the action code that starts each of
// these tables.
constexpr toptset_field end_of_fields{-1, 0};
constexpr toptset_field action_only[] = {{0, toptset_int}, end_of_fields};
// Each entry pairs a byte offset in the settings record with a field type. The same table serves
// reading and writing, so a change of order or type alters both sides of the line format; the
// order here is not the order of the offsets.
constexpr toptset_field variable_fields[] = {{0, toptset_int},  {53, toptset_byte}, {52, toptset_byte},
                                             {54, toptset_byte}, {8, 4},             {4, 4},
                                             {12, toptset_font}, end_of_fields};
constexpr toptset_field arrow_fields[] = {{0, toptset_int},  {6, toptset_byte},  {4, toptset_byte}, {5, toptset_byte},
                                          {7, toptset_byte}, {8, toptset_byte},  {9, toptset_byte}, {10, toptset_byte},
                                          {11, toptset_byte}, {12, 4},           {16, 4},           end_of_fields};
constexpr toptset_field rate_fields[] = {{0, toptset_int},  {4, toptset_byte}, {5, toptset_byte}, {6, toptset_byte},
                                         {7, toptset_byte}, {8, toptset_byte}, {12, 4},           {16, 4},
                                         end_of_fields};

// Copies bytes because the record is a plain byte array with no promised alignment for int32_t.
// The caller has to leave four bytes from at on.
void put_i32(unsigned char *record, int at, int32_t v) { memcpy(record + at, &v, sizeof v); }

// One row of the sketch tool table: its fixed action code and flags, its option line
// (null: an empty line), and the defaults beyond the action code.
struct tool_row {
    int32_t action;
    // Stored in the tool entry by normalise, not in the settings bytes, so the option line does
    // not carry it.
    uint64_t flags;
    const toptset_field *fields;
    // Runs on a record that is already zeroed and has its action code, so it needs to set only
    // what differs from zero.
    void (*defaults)(unsigned char *record);
};

void no_defaults(unsigned char *) {}
void variable_defaults(unsigned char *r)
{
    put_i32(r, 4, -1);
    put_i32(r, 8, -1);
    yfont font = sketch_default_font(session_preferences().proportional_face);
    // The font starts at offset 12, the place its entry in variable_fields reads and writes; the
    // single bytes from 52 on come after it.
    memcpy(r + 12, &font, sizeof font);
    r[52] = 1, r[53] = 0, r[54] = 0;
}
void arrow_defaults(unsigned char *r)
{
    // These fill offsets 4 to 11 in turn, so the sixth value, 1, lands at offset 9 and the last at
    // 11, just before the integer at 12.
    const unsigned char bytes[8] = {1, 1, 0, 0, 0, 1, 0, 1};
    memcpy(r + 4, bytes, sizeof bytes);
    put_i32(r, 12, -1);
    put_i32(r, 16, 0);
}
void rate_defaults(unsigned char *r)
{
    // Fills offsets 4 to 8. Offsets 9 to 11 stay zero and have no entry in rate_fields.
    const unsigned char bytes[5] = {22, 1, 2, 1, 1};
    memcpy(r + 4, bytes, sizeof bytes);
    put_i32(r, 12, -1);
    put_i32(r, 16, -1);
}

// Pointer and Variable keep one second action code of their own; every other kind always
// takes its row's code and flags, whatever its line said.
void normalise(unsigned char *r, const tool_row &row, uint64_t *flags)
{
    int32_t code;
    memcpy(&code, r, sizeof code);
    // For the pointer row, a line with code 9 keeps 9 and gets flags 624, while a line with code 4
    // falls through to code 0 and flags 64. In the same way the variable row keeps code 2 with
    // flags 16.
    if (row.action == 0 && code == 9) {
        *flags = 624;
    } else if (row.action == 1 && code == 2) {
        *flags = 16;
    } else {
        code = row.action;
        *flags = row.flags;
    }
    // Written back in every case, so the stored code and the flags agree after loading.
    put_i32(r, 0, code);
}

int32_t handle(const tool_row &row, int op, tag_sketch_tool_entry *tool, FILE *file, char *line)
{
    // A null tool is a way to ask for the record size without touching any settings.
    if (!tool) return sketch_tool_settings_bytes;
    if (op == 0) {
        // The order matters: zeros first, then the row's code and defaults, then the line over
        // them, so a tool with no line to read still ends up with a complete record.
        memset(tool->settings, 0, sizeof tool->settings);
        put_i32(tool->settings, 0, row.action);
        row.defaults(tool->settings);
        // The line argument only tells whether a line should be read; its text is not used. The
        // text comes from the shared line buffer that read_line fills.
        if (line && row.fields && read_line(0) != 0) {
            char *text = text_path.line_buffer;
            // The line end is cut off in the shared buffer itself, so "1,2\r\n" reaches the parser
            // as "1,2".
            size_t n = strlen(text);
            while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r')) text[--n] = '\0';
            read_toptset(text, tool->settings, row.fields);
        }
        // Needed even when no line was read, because this is where the tool's flags are set.
        normalise(tool->settings, row, &tool->flags);
    } else if (file) {
        if (row.fields) write_toptset(file, tool->settings, row.fields);
        else fputc('\n', file);
    }
    return sketch_tool_settings_bytes;
}

// The action codes 0 and 1 of this row and the next also select the special cases in normalise, so
// changing them would lose the second codes.
const tool_row pointer_row{0, 64, action_only, no_defaults};
const tool_row variable_row{1, 336, variable_fields, variable_defaults};
const tool_row arrow_row{4, 0, arrow_fields, arrow_defaults};
const tool_row rate_row{3, 176, rate_fields, rate_defaults};
const tool_row existing_row{6, 192, action_only, no_defaults};
const tool_row comment_row{5, 96, nullptr, no_defaults};
const tool_row io_row{10, 640, action_only, no_defaults};
const tool_row reference_row{11, 656, nullptr, no_defaults};
const tool_row delete_row{8, 128, nullptr, no_defaults};
const tool_row equations_row{7, 80, action_only, no_defaults};

}  // namespace

// Each wrapper binds one row to the common handler signature, so that a plain function pointer is
// enough to stand for a tool kind.
int32_t pointer_tool_settings(int op, tag_sketch_tool_entry *t, FILE *f, char *l) { return handle(pointer_row, op, t, f, l); }
int32_t variable_tool_settings(int op, tag_sketch_tool_entry *t, FILE *f, char *l) { return handle(variable_row, op, t, f, l); }
int32_t arrow_tool_settings(int op, tag_sketch_tool_entry *t, FILE *f, char *l) { return handle(arrow_row, op, t, f, l); }
int32_t rate_tool_settings(int op, tag_sketch_tool_entry *t, FILE *f, char *l) { return handle(rate_row, op, t, f, l); }
int32_t existing_variable_tool_settings(int op, tag_sketch_tool_entry *t, FILE *f, char *l)
{
    return handle(existing_row, op, t, f, l);
}
int32_t comment_tool_settings(int op, tag_sketch_tool_entry *t, FILE *f, char *l) { return handle(comment_row, op, t, f, l); }
int32_t io_object_tool_settings(int op, tag_sketch_tool_entry *t, FILE *f, char *l) { return handle(io_row, op, t, f, l); }
int32_t reference_mode_tool_settings(int op, tag_sketch_tool_entry *t, FILE *f, char *l)
{
    return handle(reference_row, op, t, f, l);
}
int32_t delete_tool_settings(int op, tag_sketch_tool_entry *t, FILE *f, char *l) { return handle(delete_row, op, t, f, l); }
int32_t equations_tool_settings(int op, tag_sketch_tool_entry *t, FILE *f, char *l)
{
    return handle(equations_row, op, t, f, l);
}

sketch_tool_handler sketch_tool_settings_handler(int kind)
{
    // Kinds without a handler, such as 22 and 25, give null, so the caller has to test the result
    // before calling it.
    switch (kind) {
    case 17: return pointer_tool_settings;
    case 18: return variable_tool_settings;
    case 19: return arrow_tool_settings;
    case 20: return rate_tool_settings;
    case 21: return existing_variable_tool_settings;
    case 23: return comment_tool_settings;
    case 24: return io_object_tool_settings;
    case 26: return reference_mode_tool_settings;
    case 27: return delete_tool_settings;
    case 28: return equations_tool_settings;
    default: return nullptr;
    }
}

int32_t sketch_tool_action(const tag_sketch_tool_entry *tool)
{
    // A null tool answers 0, which is also the pointer row's action code, so the two cannot be
    // told apart from the result.
    int32_t code = 0;
    if (tool) memcpy(&code, tool->settings, sizeof code);
    return code;
}
