// Reading and writing the sketch section of a model text file (versions 300, 301, 364).
#include "engine/files/sketch_section.h"

#include <cctype>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/files/older_sketch_versions.h"
#include "engine/files/settings_record.h"
#include "engine/files/settings_section.h"
#include "engine/files/sketch_reader_state.h"
#include "engine/model/display_names.h"
#include "engine/model/symbol_table.h"
#include "engine/model/sketch_marker.h"
#include "engine/runtime/colour_font_text.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/sha1.h"

thread_local constinit tag_sketch_reader_state sketch_reader_state{};

namespace {

constexpr int max_object_kind = 32;
constexpr int max_number_jump = 400;
constexpr int table_spare = 50;
constexpr double scale_72_to_96 = 1.3333;
constexpr double point_scale_72_to_96 = 1.333;
constexpr int min_scaled_zoom = 6;
constexpr int resolution_written = 96;
constexpr uint8_t shape_unstored_bit = 0x80;
constexpr uint8_t layer_stored_bits = 0x3F;

bool starts_with(const char *line, const char *marker, size_t n) { return line && strncmp(line, marker, n) == 0; }
bool is_sketch_marker(const char *line) { return is_sketch_marker_line(line); }
bool is_end_marker(const char *line) { return starts_with(line, sketch_end_marker_text, sketch_marker_bytes); }

// The object font fields as they were read, by view pool and record offset, where the
// record would not give the same text: a field may give parts that the record's extras
// leave out, and leave out parts that the reader takes from the view font. The writer
// writes a kept field while it still reads back to the record's font, so that an object
// the user changed since is written from its record.
std::map<std::pair<const void *, uint32_t>, std::string> kept_font_fields;

std::string font_text(const yfont *font, int with_face, int with_size);

// The font that reading field into an object of view gives: the parts it leaves out are
// the view font's. A face is kept only with extras bit 5.
yfont font_of_field(tag_sketch_view *view, const std::string &field, uint8_t extras)
{
    yfont base = view_record(view)->font;
    yfont font = base;
    read_font_field(&font, field.c_str(), &base, nullptr);
    if (!(extras & node_extras_face)) memset(font.face, 0, sizeof font.face);
    return font;
}

bool same_stored_font(const yfont &a, const yfont &b, uint8_t extras)
{
    return a.colour == b.colour && a.size == b.size && a.style == b.style &&
           (!(extras & node_extras_face) || strncmp(a.face, b.face, sizeof a.face) == 0);
}

std::string composed_font_field(const yfont &font, uint8_t extras)
{
    return font_text(&font, extras & node_extras_face, extras & node_extras_size);
}

void forget_font_fields(tag_sketch_view *view)
{
    const void *pool = view_record(view)->pool;
    auto it = kept_font_fields.lower_bound({pool, 0});
    while (it != kept_font_fields.end() && it->first.first == pool) it = kept_font_fields.erase(it);
}

// Keeps field for the record at pool offset off when the record would write another text.
void keep_font_field(tag_sketch_view *view, uint32_t off, const std::string &field, uint8_t extras)
{
    if (!off || composed_font_field(font_of_field(view, field, extras), extras) == field) return;
    kept_font_fields[{view_record(view)->pool, off}] = field;
}

// The font field of object number of view, whose record holds font: as read while that
// still reads back to it, else from the record.
std::string written_font_field(tag_sketch_view *view, int number, const yfont &font, uint8_t extras)
{
    auto it = kept_font_fields.find({view_record(view)->pool, view_record(view)->objects[number]});
    if (it != kept_font_fields.end() && same_stored_font(font_of_field(view, it->second, extras), font, extras))
        return it->second;
    return composed_font_field(font, extras);
}

// Where the object lines of one view come from: the line input, recording what it gives
// (the first pass of a digest view), or the recorded lines again (the second pass).
struct line_source {
    std::vector<std::string> *record = nullptr;
    const std::vector<std::string> *replay = nullptr;
    size_t at = 0;
    bool ended = false;

    // The next line without its line feed, or null at the end.
    const char *next()
    {
        if (replay) return at < replay->size() ? (*replay)[at++].c_str() : nullptr;
        if (read_nonblank_line(0, 0) == 0) {
            ended = true;
            return nullptr;
        }
        if (record) record->push_back(text_path.current_line);
        return text_path.current_line;
    }
    const char *next_nonblank()
    {
        for (;;) {
            const char *line = next();
            if (!line || *line) return line;
        }
    }
};

// The field at p up to the next comma (p then behind the comma); false when no comma ends it.
bool take_field(const char *&p, std::string &field)
{
    const char *comma = strchr(p, ',');
    if (!comma) return false;
    field.assign(p, comma);
    p = comma + 1;
    return true;
}


// count integers separated by commas at p; each is stored and p moves behind the last one.
// Returns the number read.
int read_numbers(const char *&p, int *values, int count, bool trailing_comma)
{
    int n = 0;
    const char *q = p;
    while (n < count) {
        char *end;
        long v = strtol(q, &end, 10);
        if (end == q) break;
        values[n++] = static_cast<int>(v);
        q = end;
        if (n < count || trailing_comma) {
            if (*q != ',') break;
            q++;
        }
    }
    p = q;
    return n;
}

int scaled(int value) { return static_cast<int>(value * scale_72_to_96); }

// Reads points "n|(x,y)|(x,y)|" into points; the number read.
int parse_arrow_points(const char *text, tag_arrow_point *points, int scale)
{
    char *end;
    long count = strtol(text, &end, 10);
    if (end == text) return 0;
    if (count < 0 || count >= arrow_max_points) count = arrow_max_points;
    const char *p = end;
    int n = 0;
    while (n < count) {
        int x, y, used = 0;
        if (sscanf(p, "|(%d,%d)%n", &x, &y, &used) != 2 || used == 0) break;
        p += used;
        points[n].x = static_cast<int16_t>(scale ? x * point_scale_72_to_96 : x);
        points[n].y = static_cast<int16_t>(scale ? y * point_scale_72_to_96 : y);
        n++;
    }
    return n;
}

struct view_reader {
    model_hnd model;
    tag_sketch_view *view;
    int version;
    int scale;
    bool digest_pass;
    bool digest_form;
    tag_name_map *digests;
    int last;
    bool any;
};

// Makes room in the table for number; false when it cannot grow.
bool room_for(tag_sketch_view *view, int number)
{
    tag_view_record *v = view_record(view);
    if (number < v->capacity) return true;
    return grow_object_table(view, number + table_spare - v->object_count) && number < v->capacity;
}

void read_arrow_line(view_reader &r, line_source &src, const char *p, int number)
{
    int from = 0, to = 0;
    int values[7];
    if (r.digest_form) {
        std::string a, b;
        if (!take_field(p, a) || !take_field(p, b)) return;
        if (read_numbers(p, values, 7, true) < 7) return;
        if (!r.digest_pass) {
            from = name_map_get(r.digests, a.c_str());
            to = name_map_get(r.digests, b.c_str());
        }
    } else {
        int all[9];
        if (read_numbers(p, all, 9, true) < 9) return;
        from = all[0];
        to = all[1];
        memcpy(values, all + 2, sizeof values);
    }
    tag_arrow_object head{};
    head.kind = sketch_kind_arrow;
    head.from = static_cast<uint16_t>(from < 0 || from > 0xFFFF ? 0 : from);
    head.to = static_cast<uint16_t>(to < 0 || to > 0xFFFF ? 0 : to);
    head.route = static_cast<uint8_t>(values[0]);
    head.byte9 = static_cast<uint8_t>(values[1]);
    head.name_flag = static_cast<uint8_t>(values[2]);
    head.byte11 = static_cast<int8_t>(values[3]);
    head.extras = static_cast<uint8_t>(values[4]);
    head.byte14 = static_cast<uint8_t>(values[5]);
    head.byte15 = static_cast<int8_t>(values[6]);

    std::string colour_text, font_text;
    int32_t colour = -1;
    yfont font = view_record(r.view)->font;
    tag_arrow_point points[arrow_max_points];
    int n_points = 0;
    if (take_field(p, colour_text) && take_field(p, font_text)) {
        colour = read_colour_field(colour_text.c_str(), nullptr);
        yfont base = view_record(r.view)->font;
        read_font_field(&font, font_text.c_str(), &base, nullptr);
        n_points = parse_arrow_points(p, points, r.scale);
    }
    head.n_points = static_cast<uint8_t>(n_points);
    // the name line belongs to the arrow even when the arrow itself is dropped
    std::string name;
    if (head.name_flag == 1) {
        const char *line = src.next();
        if (line) name = line;
    }
    if (r.digest_pass || n_points < 1) return;
    uint32_t off = add_arrow_object(r.view, &head, points, &font, colour, name.c_str(), number);
    if (head.extras) keep_font_field(r.view, off, font_text, head.extras);
}

void read_node_line(view_reader &r, line_source &src, const char *line, const char *p, int kind, int number)
{
    std::string raw, name;
    if (!take_name_field(p, raw, name)) return;
    const char *numbers_start = p;
    int v[12];
    if (read_numbers(p, v, 12, false) < 12) return;
    if (r.digest_pass) {
        std::string described = std::to_string(kind) + ",0," + raw + "," + std::string(numbers_start, p);
        char digest[41];
        TextSha1Hex(described.c_str(), digest);
        name_map_set(r.digests, digest, number);
    }
    (void)line;
    tag_node_object node{};
    node.kind = static_cast<uint8_t>(kind);
    node.x = static_cast<int16_t>(v[0]);
    node.y = static_cast<int16_t>(v[1]);
    node.width = static_cast<uint16_t>(v[2]);
    node.height = static_cast<uint16_t>(v[3]);
    node.shape = static_cast<uint8_t>(v[4]);
    node.flags = static_cast<uint8_t>(v[5]);
    node.option7 = static_cast<uint8_t>(v[6]);
    node.extras = static_cast<uint8_t>(v[7]);
    node.label_position = static_cast<int8_t>(v[8]);
    node.size_byte = static_cast<uint8_t>(v[9]);
    node.option11 = static_cast<uint8_t>(v[10]);
    node.option12 = static_cast<uint8_t>(v[11]);

    uint32_t name_off = 0;
    if (!r.digest_pass) {
        if (kind == sketch_kind_comment || kind == sketch_kind_valve) {
            node.reference = static_cast<uint64_t>(strtol(name.c_str(), nullptr, 10));
        } else if (kind >= sketch_first_picture_kind) {
            set_view_picture_flag(r.view, 1);
            void *data = load_picture_file(name.c_str(), kind);
            if (data) memcpy(&node.reference, &data, sizeof data);
            else node.kind = 0;
        } else if (kind > sketch_kind_name_only) {
            // input and output objects name their variable too
            char *lookup = scratch_strdup(name.c_str());
            node.reference = *lookup ? find_symbol(r.model, lookup, 0) : 0;
        } else if (kind == sketch_kind_variable || kind == sketch_kind_name_only) {
            char *copy = scratch_strdup(name.c_str());
            if (*copy == '"') {
                char *plain = normalize_name(copy, 0, 0);
                if (plain) copy = plain;
            }
            char *lookup = scratch_strdup(copy);
            uint32_t sym = *lookup ? find_symbol(r.model, lookup, 0) : 0;
            if (sym) {
                node.kind = sketch_kind_variable;
                node.reference = sym;
            } else {
                node.kind = sketch_kind_name_only;
                name_off = hblk_add_string(view_record(r.view)->pool, copy);
                node.reference = name_off;
            }
        }
    }
    std::string field, font_field;
    if (node.kind != 0 && node.extras != 0) {
        if (*p == ',') p++;
        yfont base = view_record(r.view)->font;
        node.font = base;
        if (take_field(p, field)) node.colour_a = read_colour_field(field.c_str(), nullptr);
        if (take_field(p, field)) node.colour_b = read_colour_field(field.c_str(), nullptr);
        const char *comma = strchr(p, ',');
        font_field.assign(p, comma ? comma : p + strlen(p));
        read_font_field(&node.font, font_field.c_str(), &base, nullptr);
        p = comma ? comma : p + strlen(p);
    }
    if (*p == ',') p++;
    int six[6];
    if (*p && read_numbers(p, six, 6, false) == 6) memcpy(node.values, six, sizeof six);

    std::string text;
    if (node.flags & node_flag_text) {
        const char *t = src.next_nonblank();
        if (t) text = t;
        if (!r.digest_pass && (node.flags & node_flag_reference)) text = encode_comment_reference(r.model, text.c_str());
    }
    if (r.scale) {
        node.size_byte = static_cast<uint8_t>(scaled(node.size_byte));
        node.width = static_cast<uint16_t>(scaled(node.width));
        node.height = static_cast<uint16_t>(scaled(node.height));
        node.x = static_cast<int16_t>(scaled(node.x));
        node.y = static_cast<int16_t>(scaled(node.y));
    }
    if (r.digest_pass || node.kind == 0) return;
    uint32_t off = add_node_object(r.view, &node, text.c_str(), number);
    if (node.extras) keep_font_field(r.view, off, font_field, node.extras);
}

// One object line; the number it was accepted under, or 0 when passed over.
int read_object_line(view_reader &r, line_source &src, const char *line)
{
    const char *p = line;
    char *end;
    long kind = strtol(p, &end, 10);
    if (end == p || *end != ',') return 0;
    p = end + 1;
    long number = strtol(p, &end, 10);
    if (end == p || *end != ',') return 0;
    p = end + 1;
    if (kind <= 0 || kind > max_object_kind) return 0;
    if (r.digest_form) {
        number = r.last + 1;
    } else if (number < 1 || (r.any && (number <= r.last || number > r.last + max_number_jump))) {
        return 0;
    }
    if (!room_for(r.view, static_cast<int>(number))) return 0;
    r.last = static_cast<int>(number);
    r.any = true;
    if (kind == sketch_kind_arrow) read_arrow_line(r, src, p, r.last);
    else if (kind >= sketch_kind_variable) read_node_line(r, src, line, p, static_cast<int>(kind), r.last);
    return r.last;
}

// One pass over the object lines; the line that ended it stays current.
void read_view_pass(view_reader &r, line_source &src)
{
    r.last = 0;
    r.any = false;
    for (const char *line = src.next_nonblank(); line; line = src.next_nonblank()) {
        if (!isdigit(static_cast<unsigned char>(*line))) return;
        std::string copy = line;  // the line buffer is reused by text lines
        read_object_line(r, src, copy.c_str());
    }
}

// The defaults line: background, font, the four colours and the resolution part; a font
// field left out takes the classic font in the look's face. Sets *scale when the file was
// written at 72 dpi (toolkit GUI only).
void read_defaults_line(tag_sketch_view *view, const char *line, int version, int *scale, const tag_view_look &look)
{
    tag_view_record *v = view_record(view);
    bool toolkit = look.toolkit;
    const char *p = line + 1;
    int32_t background = -1;
    if (version != sketch_version_160) {
        background = read_colour_field(p, nullptr);
        const char *comma = strchr(p, ',');
        comma = comma ? strchr(comma + 1, ',') : nullptr;
        p = comma ? comma + 1 : p + strlen(p);
    }
    yfont default_font = sketch_default_font(look.face);
    read_font_field(&v->font, p, toolkit ? nullptr : &default_font, &p);
    int32_t c2 = read_colour_field(p, &p);
    int32_t c3 = read_colour_field(p, &p);
    int32_t c4 = read_colour_field(p, &p);
    int32_t c1 = read_colour_field(p, &p);
    auto blank = [](int32_t c) { return c == 0 || c == -1; };
    bool keep_defaults = blank(c1) && blank(c2) && blank(c4) && (c1 != -1 || c3 == -1);
    if (!keep_defaults) {
        v->colours[0] = c1;
        v->colours[3] = c4;
        if (c2 != -1) v->colours[1] = c2;
        if (c3 != -1) v->colours[2] = c3;
        if (background != -1) v->background = background;
    }
    short res_x = resolution_written, res_y = resolution_written;
    int zoom = view_zoom_fit, option = 0;
    if (*p) sscanf(p, "%hd,%hd,%d,%d", &res_x, &res_y, &zoom, &option);
    *scale = 0;
    if (toolkit && res_x == 72) *scale = 1;
    if (*scale && zoom != view_zoom_fit) {
        zoom = static_cast<int>(zoom / scale_72_to_96);
        if (zoom < min_scaled_zoom) zoom = min_scaled_zoom;
    }
    v->zoom = static_cast<int16_t>(zoom);
    v->option = static_cast<uint8_t>(option);
}

// Keeps the resolution part of a defaults line (its dots per inch across and down) as the
// model's; a line without one (or an older view), and one the reader scaled already
// (scaled), records the resolution written.
void record_view_resolution(model_hnd model, const char *line, int scaled)
{
    tag_model_block *m = model_head(model);
    if (!m) return;
    short res_x = resolution_written, res_y = resolution_written;
    const char *p = line[0] == '$' && !scaled ? strrchr(line, '|') : nullptr;
    if (p) sscanf(p + 1, "%hd,%hd", &res_x, &res_y);
    m->sketch_resolution[0] = res_x > 0 ? res_x : resolution_written;
    m->sketch_resolution[1] = res_y > 0 ? res_y : resolution_written;
}

// Drops every remaining line of the input.
void drain_input()
{
    while (read_nonblank_line(0, 0) != 0) {
    }
}

}  // namespace

// The name field of a node line: a quoted name runs to its closing quote (backslash
// escapes), a "[" cuts the name and its bracketed part is passed over. raw receives the
// field as written (for the digest), name the name. p ends behind the comma.
bool take_name_field(const char *&p, std::string &raw, std::string &name)
{
    const char *start = p;
    const char *q = p;
    if (*q == '"') {
        q++;
        while (*q && *q != '"') q += (*q == '\\' && q[1]) ? 2 : 1;
        if (*q != '"') return false;
        q++;
        name.assign(start, q);
    }
    const char *bracket = nullptr;
    while (*q && *q != ',') {
        if (*q == '[' && !bracket) {
            bracket = q;
            const char *close = strchr(q, ']');
            if (!close) return false;
            q = close + 1;
            continue;
        }
        q++;
    }
    if (*q != ',') return false;
    if (*start != '"') name.assign(start, bracket ? bracket : q);
    raw.assign(start, q);
    p = q + 1;
    return true;
}

int model_sketch_version(model_hnd model)
{
    tag_model_block *m = model_head(model);
    return m && m->writer_fields[0] == sketch_version_digest ? sketch_version_digest : sketch_version_plain;
}

void set_model_sketch_version(model_hnd model, int version)
{
    if (tag_model_block *m = model_head(model)) m->writer_fields[0] = static_cast<int16_t>(version);
}

int read_sketch_view(model_hnd model, tag_sketch_view *view, int version, int scale, bool *at_end)
{
    forget_font_fields(view);
    view_reader r{model, view, version, scale, false, version == sketch_version_digest, nullptr, 0, false};
    line_source src;
    if (r.digest_form) {
        // Arrow ends name objects that may come later: a first pass learns every digest.
        std::vector<std::string> lines;
        r.digests = new_name_map();
        r.digest_pass = true;
        src.record = &lines;
        read_view_pass(r, src);
        bool ended = src.ended;
        if (!ended && !lines.empty()) lines.pop_back();  // the line that ended the view stays current
        line_source again;
        again.replay = &lines;
        r.digest_pass = false;
        read_view_pass(r, again);
        delete_name_map(r.digests);
        src.ended = ended;
    } else {
        read_view_pass(r, src);
    }
    if (at_end) *at_end = src.ended;
    tag_view_record *v = view_record(view);
    int count = r.last + 1;
    if (v->objects && count <= v->capacity) v->object_count = static_cast<uint16_t>(count);
    return count;
}

int read_sketch_section(model_hnd model, const tag_sketch_read &sketch)
{
    if (sketch_reader_state.flags & sketch_reader_return_at_once) return 1;
    const tag_view_look &look = sketch.look;
    std::string current = text_path.current_line ? text_path.current_line : "";
    bool at_end = false;
    int version = sketch_version_plain;
    bool version_recorded = false;
    auto advance = [&]() {
        if (read_nonblank_line(0, 0) == 0) {
            at_end = true;
            current.clear();
        } else {
            current = text_path.current_line;
        }
    };
    auto advance_nonblank = [&]() {
        do advance();
        while (!at_end && current.empty());
    };

    for (;;) {
        while (!at_end && !is_sketch_marker(current.c_str())) {
            if (is_end_marker(current.c_str()) || is_settings_marker(current.c_str())) break;
            advance();
        }
        if (at_end || !is_sketch_marker(current.c_str())) break;

        advance_nonblank();
        if (!at_end && current[0] == 'V') {
            version = atoi(current.c_str() + 1);
            if (version != sketch_version_150 && version != sketch_version_160 && version != sketch_version_plain &&
                version != sketch_version_digest && version != sketch_version_x) {
                sketch_reader_state.flags |= sketch_reader_error;
                drain_input();
                report(0, msg_box_error, GetResourceString(msg_unknown_version), version);
                return 0;
            }
            if (!version_recorded) set_model_sketch_version(model, version);
            version_recorded = true;
            advance_nonblank();
        }
        if (at_end || current[0] != '*') {
            sketch_reader_state.flags |= sketch_reader_error;
            report(0, msg_box_error, GetResourceString(msg_no_view_line), text_path.line_number);
            continue;
        }
        int index = sketch_view_append(model, look);
        if (index < 0) break;
        tag_sketch_view *view = sketch_view_at(model, index);
        snprintf(view_record(view)->name, view_name_max + 1, "%s", current.c_str() + 1);

        int scale = 0;
        if (version != sketch_version_150) {
            advance_nonblank();
            if (!at_end && current[0] == '$') read_defaults_line(view, current.c_str(), version, &scale, look);
            // the first view says on which screen the sketch was laid out
            if (index == 0) record_view_resolution(model, current.c_str(), scale);
        }
        bool ended = false;
        int read = version == sketch_version_150 || version == sketch_version_160
                       ? read_sketch_view_v150(model, view, version, sketch, &ended)
                       : read_sketch_view(model, view, version, scale, &ended);
        view = sketch_view_at(model, index);
        if (read == 0) free_view_objects(view);
        if (view_record(view)->objects) renumber_view_objects(view, nullptr);
        at_end = ended;
        current = at_end ? std::string() : std::string(text_path.current_line);
    }
    if (!at_end && is_settings_marker(current.c_str()))
        if (tag_model_settings *s = settings_of(model))
            set_settings_value<int64_t>(s, settings_section_offset_byte, line_input_line_start());
    return 1;
}

// --- writing ---

namespace {

std::string colour_text(int32_t colour)
{
    char buffer[40];
    write_colour_field(colour, nullptr, buffer);
    return buffer;
}

std::string font_text(const yfont *font, int with_face, int with_size)
{
    char *text = nullptr;
    write_font_field(font, nullptr, &text, with_face, with_size);
    return text ? text : "";
}

void appendf(std::string &out, const char *format, ...) __attribute__((format(printf, 2, 3)));
void appendf(std::string &out, const char *format, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n > 0) out.append(buffer, static_cast<size_t>(n < static_cast<int>(sizeof buffer) ? n : sizeof buffer - 1));
}

// A name is written as equations spell it (quoted when it would not scan back bare); a
// name with a comma is quoted too, with backslashes before backslashes and quotes.
std::string name_field(const char *name)
{
    if (!name || !*name) return "_error_";
    const char *spelt = equation_name_text(name);
    if (*spelt == '"' || !strchr(spelt, ',')) return spelt;
    std::string quoted = "\"";
    for (const char *c = name; *c; c++) {
        if (*c == '"' || *c == '\\') quoted += '\\';
        quoted += *c;
    }
    return quoted + "\"";
}

void write_node(model_hnd model, const char *path, tag_sketch_view *view, int number, tag_picture_write *pictures,
                bool digest_pass, std::vector<std::string> &digests, std::string &line)
{
    const auto *node = reinterpret_cast<const tag_node_object *>(view_object(view, number));
    int kind = node->kind;
    if (kind == sketch_kind_comment) {
        if (node->flags & node_flag_reference) line += "0,";
        else appendf(line, "%ld,", static_cast<long>(node->reference));
    } else if (kind >= sketch_first_picture_kind) {
        write_picture_object(path, view, node, pictures, digest_pass ? 1 : 0, line);
        node = reinterpret_cast<const tag_node_object *>(view_object(view, number));
    } else if (kind == sketch_kind_valve) {
        appendf(line, "%ld,", static_cast<long>(node->reference));
    } else {
        const char *name = kind == sketch_kind_name_only
                               ? node_object_name(view, node)
                               : symbol_name_text(model, static_cast<uint32_t>(node->reference));
        line += name_field(name) + ",";
    }
    // Position and size go out as they are: a standard word size, or a flow's name put at
    // a fixed distance from its valve, moved words on every save and reopen.
    // layer bits 6 and 7 hide the object for a view option or an edit: never stored
    appendf(line, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", node->x, node->y, node->width, node->height,
            node->shape & ~shape_unstored_bit, node->flags, node->option7 & layer_stored_bits, node->extras, node->label_position,
            node->size_byte, node->option11, node->option12);
    if (digest_pass) {
        char digest[41];
        TextSha1Hex(line.c_str(), digest);
        digests[number] = digest;
        return;
    }
    if (node->extras) {
        line += "," + colour_text(node->colour_a) + "," + colour_text(node->colour_b) + ",";
        line += written_font_field(view, number, node->font, node->extras);
    }
    appendf(line, ",%d,%d,%d,%d,%d,%d\n", node->values[0], node->values[1], node->values[2], node->values[3],
            node->values[4], node->values[5]);
    if (const char *text = node_object_text(node)) {
        line += (node->flags & node_flag_reference) ? decode_comment_reference(model, text) : text;
        line += '\n';
    }
}

void write_arrow(tag_sketch_view *view, int number, bool digest_form, const std::vector<std::string> &digests,
                 std::string &line)
{
    auto *arrow = reinterpret_cast<tag_arrow_object *>(view_object(view, number));
    if (digest_form) {
        const std::string *a = arrow->from < digests.size() ? &digests[arrow->from] : nullptr;
        const std::string *b = arrow->to < digests.size() ? &digests[arrow->to] : nullptr;
        if (a && b && !a->empty() && !b->empty()) line += *a + "," + *b + ",";
        else line += "0,0,";
    } else {
        appendf(line, "%d,%d,", arrow->from, arrow->to);
    }
    appendf(line, "%d,%d,%d,%d,%d,%d,%d,", arrow->route, arrow->byte9 & layer_stored_bits, arrow->name_flag, arrow->byte11,
            arrow->extras, arrow->byte14, arrow->byte15);
    line += colour_text((arrow->extras & arrow_extras_colour) ? arrow_colour(arrow) : -1);
    line += ',';
    if (arrow->extras) {
        yfont font;
        arrow_font(arrow, &font);
        line += written_font_field(view, number, font, arrow->extras);
    }
    appendf(line, ",%d|", arrow->n_points);
    // A straight arrow's point is drawn from its ends, yet it is written as read: blanking
    // it to (0,0) would change a file that was only opened and saved.
    const tag_arrow_point *points = arrow_points(arrow);
    for (int i = 0; i < arrow->n_points; i++) appendf(line, "(%d,%d)|", points[i].x, points[i].y);
    line += '\n';
    if (arrow->name_flag == 1) {
        const char *name = arrow_name(arrow);
        line += name ? name : "";
        line += '\n';
    }
}

}  // namespace

void write_sketch_objects(model_hnd model, const char *path, tag_sketch_view *view, tag_picture_write *pictures,
                          int version, std::string &out)
{
    tag_view_record *v = view_record(view);
    if (!v->objects || !v->pool) return;
    int count = v->object_count < v->capacity ? v->object_count : v->capacity;
    bool digest_form = version == sketch_version_digest;
    std::vector<std::string> digests(count > 0 ? count : 1);
    for (int pass = digest_form ? 0 : 1; pass < 2; pass++) {
        bool digest_pass = pass == 0;
        // the digest pass names pictures as the writing pass will, on a copy of the counter
        tag_picture_write counter_copy = *pictures;
        tag_picture_write *numbering = digest_pass ? &counter_copy : pictures;
        for (int i = 1; i < count; i++) {
            int kind = view_object_kind(view, i);
            if (kind == 0) continue;
            std::string line;
            appendf(line, "%d,%d,", kind == sketch_kind_name_only ? sketch_kind_variable : kind,
                    digest_form ? 0 : i);
            if (kind == sketch_kind_arrow) {
                if (digest_pass) continue;
                write_arrow(view, i, digest_form, digests, line);
            } else if (kind < sketch_kind_variable) {
                line += '\n';
            } else {
                write_node(model, path, view, i, numbering, digest_pass, digests, line);
            }
            if (!digest_pass) out += line;
        }
    }
}

int write_sketch_section(model_hnd model, const char *path, FILE *file, int version)
{
    tag_model_block *m = model_head(model);
    if (!m || !file) return 0;
    if (version == 0) version = model_sketch_version(model);
    if (version != sketch_version_digest) version = sketch_version_plain;
    int zoom_form = 0;
    if (tag_model_settings *s = settings_of(model)) zoom_form = settings_lines(s)->view_zoom_form;
    tag_picture_write pictures{0, 0};
    for (int i = 0; i < model_head(model)->sketch_view_count; i++) {
        tag_sketch_view *view = sketch_view_at(model, i);
        tag_view_record *v = view_record(view);
        std::string out = sketch_marker_text;
        appendf(out, "\nV%d  Do not put anything below this section - it will be ignored\n", version);
        out += "*";
        out += v->name;
        out += "\n$" + colour_text(v->background) + ",0," + font_text(&v->font, 1, 1);
        out += "|" + colour_text(v->colours[1]) + "|" + colour_text(v->colours[2]) + "|" +
               colour_text(v->colours[3]) + "|" + colour_text(v->colours[0]);
        int zoom = zoom_form == 1 ? view_zoom_fit : zoom_form == 2 ? 100 : v->zoom;
        // the screen the views are laid out for now: where a rescale was made, that screen's
        const int res_x = m->sketch_resolution[0] > 0 ? m->sketch_resolution[0] : resolution_written;
        const int res_y = m->sketch_resolution[1] > 0 ? m->sketch_resolution[1] : resolution_written;
        appendf(out, "|%d,%d,%d,%d\n", res_x, res_y, zoom, v->option);
        write_sketch_objects(model, path, view, &pictures, version, out);
        if (fwrite(out.data(), 1, out.size(), file) != out.size()) return 0;
    }
    return ferror(file) ? 0 : 1;
}
