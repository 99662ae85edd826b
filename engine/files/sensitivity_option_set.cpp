// Defaults and option-set line of the sensitivity-to-all tool kind.
#include "engine/files/sensitivity_option_set.h"
#include "engine/runtime/gui_services.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "engine/runtime/colour_font_text.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/line_input.h"

namespace {

// Converts an option record to and from one comma-separated line by walking a table of byte
// offsets and field types. Reader and writer share that table, so a field is known purely by its
// position in the line. The register routine either sets defaults and may lay a line from the line
// input over them, or writes the line out.
constexpr int field_int = 0;
constexpr int field_font = 3;
constexpr int field_long = 5;

// One field of the line: where it lies in the record and how its text is read and written. A
// negative offset ends the table.
struct tag_option_field {
    int32_t offset;
    int32_t type;
};

// keep in the order of the option-set line
constexpr tag_option_field fields[] = {
    {0, field_int},    {4, field_font},  {44, field_long},  {48, field_long},  {52, field_int},  {56, field_int},
    {60, field_int},   {64, field_int},  {68, field_long},  {72, field_long},  {76, field_long}, {80, field_font},
    {120, field_font}, {160, field_int}, {164, field_int},  {168, field_int},  {-1, 0}};
static_assert(std::size(fields) == 17);
// The table holds bare numbers, so a member inserted before either of these two would make the
// line read and write the wrong bytes.
static_assert(offsetof(tag_sens_to_all_options, graph_title_font) == 80 && offsetof(tag_sens_to_all_options, window_width) == 160);

// Colours keep red in the lowest byte and blue in the third.
constexpr int32_t red = 255;
constexpr int32_t blue = 0xFF0000;

yfont default_font(int which)
{
    const yfont *font = engine_default_font(which);
    return font ? *font : yfont{};
}

void fill_defaults(tag_sens_to_all_options *o)
{
    *o = tag_sens_to_all_options{};
    o->chart_font = default_font(1);
    o->minus_colour = red;
    o->plus_colour = blue;
    o->hide_no_effect = o->show_bar_values = o->show_hover_text = 1;
    o->graphs_per_row = 3;
    o->base_line_colour = 0;
    o->minus_line_colour = red;
    o->plus_line_colour = blue;
    o->graph_title_font = default_font(0);
    o->graph_label_font = default_font(1);
    o->window_width = 600;
    o->window_height = 400;
}

// A whole integer field ends at the comma or the end of the line.
bool parse_int(const char *p, int32_t *value)
{
    char *end = nullptr;
    errno = 0;
    long v = strtol(p, &end, 10);
    // An empty field leaves end at p and is refused, so the caller keeps the old value.
    if (end == p || errno) return false;
    *value = static_cast<int32_t>(v);
    return true;
}

}  // namespace

void sens_to_all_tool_run(tag_sens_to_all_tool *) {}

void sens_to_all_read_line(tag_sens_to_all_options *options, const char *line)
{
    auto *bytes = reinterpret_cast<unsigned char *>(options);
    const char *p = line;
    // A line that ends early leaves the remaining fields as they were.
    for (const tag_option_field *f = fields; f->offset >= 0 && p && *p && *p != '\n' && *p != '\r'; ++f) {
        if (f->type == field_font) {
            yfont font = *reinterpret_cast<yfont *>(bytes + f->offset);
            const char *end = nullptr;
            // The font is parsed into a copy, so a failed parse cannot leave it half changed.
            if (read_font_field(&font, p, nullptr, &end)) std::memcpy(bytes + f->offset, &font, sizeof font);
        } else {
            int32_t value;
            if (parse_int(p, &value)) std::memcpy(bytes + f->offset, &value, sizeof value);
        }
        // The search starts at the field's own beginning, so a field that failed to parse is still
        // stepped over. A font text must therefore hold no comma.
        p = strchr(p, ',');
        if (p) ++p;
    }
}

void sens_to_all_write_line(const tag_sens_to_all_options *options, FILE *file)
{
    auto *bytes = reinterpret_cast<const unsigned char *>(options);
    for (const tag_option_field *f = fields; f->offset >= 0; ++f) {
        if (f->type == field_font) {
            write_font_field(reinterpret_cast<const yfont *>(bytes + f->offset), file, nullptr, 1, 1);
            fputc(',', file);
        } else {
            int32_t value;
            std::memcpy(&value, bytes + f->offset, sizeof value);
            if (f->type == field_long) fprintf(file, "%ld,", static_cast<long>(value));
            else fprintf(file, "%d,", value);
        }
    }
    fputc('\n', file);
}

int register_sens_to_all_tool(int op, tag_sens_to_all_tool *tool, FILE *file, int read_next)
{
    if (!tool) return sizeof(tag_sens_to_all_options);
    if (op == 0) {
        fill_defaults(&tool->options);
        tool->run = sens_to_all_tool_run;
        tool->mark = sens_to_all_header_mark;
        if (read_next && read_line(0) != 0) sens_to_all_read_line(&tool->options, text_path.line_buffer);
    } else if (file) {
        sens_to_all_write_line(&tool->options, file);
    }
    return sizeof(tag_sens_to_all_options);
}
