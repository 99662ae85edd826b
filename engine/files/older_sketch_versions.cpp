// Reading sketch views of versions 150 and 160 into the current object records.
#include "engine/files/older_sketch_versions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/files/picture_objects.h"
#include "engine/files/sketch_reader_state.h"
#include "engine/files/sketch_section.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/colour_font_text.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"

namespace {

// A node may skip at most this many numbers past the next expected one: with 5 expected, 205 is
// accepted and 206 ends the view with an error.
constexpr int max_number_jump = 200;
constexpr int table_spare = 50;
constexpr int units_per_inch = 512;
constexpr int default_resolution = 96;
constexpr uint8_t shape_kind_bits = 0x1F;
constexpr uint8_t shape_valve = 7;
constexpr uint8_t shape_attached = 0x20;
constexpr int type_bits = 0x7F;
constexpr uint8_t extras_font_v160 = 58;
constexpr uint8_t extras_arrow_font_v160 = 59;

// What the line readers share while one view is read. current is a copy of the input line and is
// replaced by advance(), so text that must outlive the next read needs its own copy.
struct old_reader {
    model_hnd model;
    tag_sketch_view *view;
    int version;
    const int32_t *screen_resolution;  // x and y, the caller's (tag_sketch_read)
    bool at_end = false;
    std::string current;

    // The next line without its line feed; false at the end.
    bool advance()
    {
        if (read_nonblank_line(0, 0) == 0) {
            at_end = true;
            current.clear();
            return false;
        }
        current = text_path.current_line;
        return true;
    }
};

// Scales a version-150 length, in 512ths of an inch, by the resolution of its axis (0 for x, 1 for
// y). At 96 per inch 1024 becomes 192. The product is taken in 64 bits so that a large value
// cannot overflow, and the division drops the fraction.
int to_pixels(const old_reader &r, int value, int axis)
{
    const int resolution = r.screen_resolution[axis] > 0 ? r.screen_resolution[axis] : default_resolution;
    return static_cast<int>(int64_t{value} * resolution / units_per_inch);
}

// Makes number a usable index of the object table, growing it with some spare so that a run of new
// objects does not grow it each time. The capacity is tested again after growing, as the index
// must lie below it.
bool room_for(tag_sketch_view *view, int number)
{
    tag_view_record *v = view_record(view);
    if (number < v->capacity) return true;
    return grow_object_table(view, number + table_spare - v->object_count) && number < v->capacity;
}

// The field at p up to the next comma or the end; p moves behind the comma.
std::string next_field(const char *&p)
{
    const char *comma = strchr(p, ',');
    std::string field(p, comma ? comma : p + strlen(p));
    // After the last field p rests on the terminator, so a further call gives an empty string
    // instead of running past the line.
    p = comma ? comma + 1 : p + strlen(p);
    return field;
}

// The version-160 fields behind the ten numbers: field 11, colour B, colour A.
void read_v160_fields(old_reader &r, const char *numbers, int selector, tag_node_object &node)
{
    const char *p = numbers;
    // Ten commas lead to field 11. A line that ends sooner keeps the defaults the caller has set,
    // with both colours -1.
    for (int commas = 0; commas < 10; commas++) {
        p = strchr(p, ',');
        if (!p) return;
        p++;
    }
    bool valve = (node.shape & shape_kind_bits) == shape_valve;
    std::string f11 = next_field(p);
    // For a valve field 11 is the label position, replacing the one taken from the ninth number.
    // Otherwise the selector decides: above 1 a font, 1 a colour, 0 nothing.
    if (valve) {
        node.label_position = static_cast<int8_t>(atoi(f11.c_str()));
    } else if (selector > 1) {
        yfont base = view_record(r.view)->font;
        node.font = base;
        // The font assigns extras as a whole, so the colour bits below have to be added after it.
        if (read_font_field(&node.font, f11.c_str(), &base, nullptr) != 0) node.extras = extras_font_v160;
    } else if (selector != 0) {
        int32_t colour = read_colour_field(f11.c_str(), nullptr);
        node.font.colour = colour;
        if (colour != -1) node.extras |= 0x02;
    }
    // Colour B takes up a field only under this selector bit, and reading it otherwise would
    // swallow colour A. Selector 6 gives font, colour B, colour A; selector 2 gives font, colour
    // A.
    if (selector > 1 && (selector & 0x04)) {
        node.colour_b = read_colour_field(next_field(p).c_str(), nullptr);
        node.extras |= 0x04;
    }
    if (*p) {
        node.colour_a = read_colour_field(next_field(p).c_str(), nullptr);
        if (node.colour_a != -1) node.extras |= 0x01;
    } else {
        node.colour_a = -1;
    }
}

// One node line ("|"); false when it adds nothing.
bool read_node_line(old_reader &r, const char *line, int number)
{
    const char *p = strchr(line, ',');
    if (!p) return false;
    p++;
    std::string name;
    std::string numbers_line;
    if (strcmp(p, "\"") == 0) {
        // a quoted name on a line of its own, the numbers on the line after it
        if (!r.advance()) return false;
        name = r.current;
        if (!r.advance()) return false;
        const char *comma = strchr(r.current.c_str(), ',');
        if (!comma) return false;
        numbers_line = comma + 1;
    } else {
        std::string raw;
        if (!take_name_field(p, raw, name)) return false;
        numbers_line = p;
    }
    int f[10];
    // All ten numbers are required in both versions, though version 150 leaves the last three
    // unused.
    if (sscanf(numbers_line.c_str(), "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6],
               &f[7], &f[8], &f[9]) < 10)
        return false;
    tag_node_object node{};
    node.colour_a = node.colour_b = -1;
    node.font = view_record(r.view)->font;
    bool v150 = r.version == sketch_version_150;
    node.x = static_cast<int16_t>(v150 ? to_pixels(r, f[0], 0) : f[0]);
    node.y = static_cast<int16_t>(v150 ? to_pixels(r, f[1], 1) : f[1]);
    node.width = static_cast<uint16_t>(v150 ? to_pixels(r, f[2], 0) : f[2]);
    node.height = static_cast<uint16_t>(v150 ? to_pixels(r, f[3], 1) : f[3]);
    node.shape = static_cast<uint8_t>(f[4]);
    int type = f[5];
    node.option7 = static_cast<uint8_t>(f[6]);
    if (!v150) {
        node.label_position = static_cast<int8_t>(f[8]);
        node.size_byte = static_cast<uint8_t>(f[9]);
        // Needs the shape and label position already set: it tests the one and may replace the
        // other.
        read_v160_fields(r, numbers_line.c_str(), f[7], node);
    }
    // The high bit counts here but is masked off for the kind below: type 131 (0x83) gets flags 3
    // and is then read as type 3, a comment.
    node.flags = (type == 0 || (type & 0x80)) ? 3 : type == 1 ? 2 : 0;

    int kind_type = type & type_bits;
    std::string text;
    // Tested before the type, which no longer matters for a valve. The name field is a number
    // holding the shape, and only the attached bit survives from the line: name "5" with shape 39
    // (0x27) gives 37 (0x25).
    if ((f[4] & shape_kind_bits) == shape_valve) {
        node.kind = sketch_kind_valve;
        node.shape = static_cast<uint8_t>(atoi(name.c_str()) | (f[4] & shape_attached));
    } else if (kind_type == 3) {
        node.kind = sketch_kind_comment;
        node.flags |= node_flag_text;
        text = name;
    } else if (kind_type == 4) {
        node.kind = sketch_kind_comment;
        node.reference = static_cast<uint64_t>(atol(name.c_str()));
    } else if (kind_type == 5 || kind_type == 6) {
        int kind = kind_type == 5 ? sketch_kind_bitmap : sketch_kind_metafile;
        void *data = load_picture_file(name.c_str(), kind);
        if (!data) return false;
        node.kind = static_cast<uint8_t>(kind);
        // The reference field carries the pointer to the picture data itself, so a node that is
        // not stored must release it.
        memcpy(&node.reference, &data, sizeof data);
        set_view_picture_flag(r.view, 1);
    } else {
        char *lookup = scratch_strdup(name.c_str());
        uint32_t sym = *lookup ? find_symbol(r.model, lookup, 0) : 0;
        // A variable the model does not know adds no node, but the caller still counts its number,
        // so the arrows' references to later nodes stay right.
        if (!sym) return false;
        node.kind = sketch_kind_variable;
        node.reference = sym;
    }
    if (!room_for(r.view, number)) {
        if (void *data = node_picture_data(&node)) sized_free(data);
        return false;
    }
    return add_node_object(r.view, &node, text.c_str(), number) != 0;
}

// One arrow line (">"); false when it adds nothing.
bool read_arrow_line(old_reader &r, const char *line, int last_node, int slot)
{
    const char *p = line + 1;
    int v[8];
    int used = 0;
    tag_arrow_object head{};
    int32_t colour = -1;
    yfont font = view_record(r.view)->font;
    tag_arrow_point points[arrow_max_points];
    int count = 0;
    bool v150 = r.version == sketch_version_150;
    if (v150) {
        // %n is stored only once the bar after the eighth number has matched, so used stays 0 when
        // the bar is missing.
        if (sscanf(p, "%d,%d,%d,%d,%d,%d,%d,%d|%n", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &used) < 8 ||
            used == 0)
            return false;
        head.route = static_cast<uint8_t>(v[2]);
        head.byte9 = static_cast<uint8_t>(v[4]);
        head.name_flag = static_cast<uint8_t>(v[5]);
        head.byte11 = static_cast<int8_t>(v[6]);
        // A count outside the array's range is cut to its size; the loop then stops at the first
        // text that is not a point.
        int wanted = v[7] < 0 || v[7] >= arrow_max_points ? arrow_max_points : v[7];
        p += used;
        while (count < wanted) {
            int x, y, n = 0;
            if (sscanf(p, "(%d,%d)%n", &x, &y, &n) != 2 || n == 0) break;
            points[count].x = static_cast<int16_t>(to_pixels(r, x, 0));
            points[count].y = static_cast<int16_t>(to_pixels(r, y, 1));
            count++;
            p += n;
            if (*p == '|') p++;
        }
    } else {
        // q is moved to the eighth field, a font or a colour that may be text, while p stays at
        // the start for the seven numbers.
        const char *q = p;
        for (int commas = 0; commas < 7; commas++) {
            q = strchr(q, ',');
            if (!q) return false;
            q++;
        }
        if (sscanf(p, "%d,%d,%d,%d,%d,%d,%d,", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]) < 7) return false;
        const char *comma = strchr(q, ',');
        if (!comma) return false;
        std::string field(q, comma);
        head.route = static_cast<uint8_t>(v[2]);
        head.byte9 = static_cast<uint8_t>(v[3]);
        head.name_flag = static_cast<uint8_t>(v[4]);
        head.byte11 = static_cast<int8_t>(v[5]);
        int selector = v[6];
        // Selector 2 makes the field a font, whose colour also becomes the arrow's. With any other
        // value it is a colour, marked in extras only when the selector is not 0.
        if (selector == 2) {
            yfont base = view_record(r.view)->font;
            if (read_font_field(&font, field.c_str(), &base, nullptr) != 0) {
                head.extras = extras_arrow_font_v160;
                colour = font.colour;
            }
        } else {
            colour = read_colour_field(field.c_str(), nullptr);
            if (selector != 0 && colour != -1) head.extras = arrow_extras_colour;
        }
        const char *pts = comma + 1;
        char *end;
        long wanted = strtol(pts, &end, 10);
        if (end != pts) {
            if (wanted < 0 || wanted >= arrow_max_points) wanted = arrow_max_points;
            const char *s = end;
            while (count < wanted) {
                int x, y, n = 0;
                if (sscanf(s, "|(%d,%d)%n", &x, &y, &n) != 2 || n == 0) break;
                points[count].x = static_cast<int16_t>(x);
                points[count].y = static_cast<int16_t>(y);
                count++;
                s += n;
            }
        }
    }
    // The file counts nodes from 0 and the table from 1, so "0,2" joins objects 1 and 3. An end of
    // -1 becomes 0, and lower ones are raised to 0.
    int from = v[0] + 1, to = v[1] + 1;
    if (from > last_node || to > last_node || count < 1) return false;
    head.from = static_cast<uint16_t>(from < 0 ? 0 : from);
    head.to = static_cast<uint16_t>(to < 0 ? 0 : to);
    head.n_points = static_cast<uint8_t>(count);
    // these versions have no arrow names
    head.name_flag = head.name_flag == 1 ? 0 : head.name_flag;
    if (!room_for(r.view, slot)) return false;
    return add_arrow_object(r.view, &head, points, &font, colour, nullptr, slot) != 0;
}

}  // namespace

// Reads the node lines, then the arrow lines, and stops at the first line of another kind, which
// stays the current input line. The result is the number after the last node, arrows not counted:
// nodes 0 to 2 give 4, and the arrows fill the slots from 4 on.
int read_sketch_view_v150(model_hnd model, tag_sketch_view *view, int version, const tag_sketch_read &read,
                          bool *at_end)
{
    old_reader r{model, view, version, read.screen_resolution, false, {}};
    int next = 1;
    int last_node = 0;
    r.advance();
    while (!r.at_end && (r.current[0] == '-' || r.current[0] == '|')) {
        // A copy, because a quoted name makes read_node_line advance and replace r.current.
        std::string line = r.current;
        int value = 0, used = 0;
        // A line without a number and comma takes the next number in turn.
        bool numbered = sscanf(line.c_str() + 1, "%d,%n", &value, &used) == 1 && used > 0;
        int number = numbered ? value + 1 : next;
        // Checked before anything is stored, so that a damaged number cannot make the table grow
        // without bound.
        if (number > next + max_number_jump) {
            sketch_reader_state.flags |= sketch_reader_error;
            free_view_objects(view);
            if (at_end) *at_end = false;
            report(0, msg_box_error, GetResourceString(msg_numbers_jump), view_record(view)->name);
            return next;
        }
        // A "-" line only uses up its number. Numbers advance even when a node is not added, as
        // the arrows refer to nodes by them.
        if (line[0] == '|' && number >= 1) read_node_line(r, line.c_str(), number);
        last_node = number;
        next = number + 1;
        r.advance();
    }
    int slot = next;
    while (!r.at_end && r.current[0] == '>') {
        // The slot moves on only when an arrow was stored, so rejected arrows leave no gaps.
        if (read_arrow_line(r, r.current.c_str(), last_node, slot)) slot++;
        r.advance();
    }
    tag_view_record *v = view_record(view);
    // The count is one past the last used slot: three nodes and two arrows give 6. It is left
    // alone when there is no table or the slot lies beyond its capacity.
    if (v->objects && slot <= v->capacity) v->object_count = static_cast<uint16_t>(slot);
    if (at_end) *at_end = r.at_end;
    return next;
}
