// The lookup edit buffer, the text form of a lookup definition and the three-part comment.
#include "engine/model/lookup_edit.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/runtime/axis_scale.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/names.h"
#include "engine/runtime/scratch.h"

// Loads a lookup definition into one shared point buffer, lets its name and labels be edited, and
// writes it back as text. parse_lookup_text empties the buffer, reads an optional range part, then
// the points as pairs or as a flat list, lets a lookup record override those points, and settles
// the axis ranges last. lookup_edit_text writes the pair form that the same reader accepts.
// Everything works on the global lookup_edit, so a new load discards the previous points, and any
// growth through lookup_edit_resize makes earlier pointers into the blocks stale.
tag_lookup_edit lookup_edit;

namespace {

tag_lookup_edit_rec own_record;

// Null is copied as the empty text, so a null result means that the allocation failed.
char *sized_text(const char *text)
{
    size_t n = std::strlen(text ? text : "") + 1;
    auto *copy = static_cast<char *>(sized_alloc(n));
    if (copy) std::memcpy(copy, text ? text : "", n);
    return copy;
}

void replace_text(char **slot, const char *text)
{
    // The copy is made before the old block is freed, so text may point into the very text it
    // replaces.
    char *copy = text ? sized_text(text) : nullptr;
    if (text && !copy) return;  // out of memory: the old text stays
    sized_free(*slot);
    *slot = copy;
}

bool is_blank(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

char *skip_blanks(char *p)
{
    while (is_blank(*p)) p++;
    return p;
}

// Stops at the first character that cannot belong to a number, so the text may run on behind it.
bool read_float(const char *text, float *out) { return std::sscanf(text, "%g", out) == 1; }

// A fresh buffer of the minimum capacity: earlier points are gone.
void restart_buffer()
{
    sized_free(lookup_edit.points);
    // With capacity back at 0 the resize below must allocate, and with points null it has no old
    // blocks to copy. refline points into the same block and is never freed by itself.
    lookup_edit.points = lookup_edit.refline = nullptr;
    lookup_edit.capacity = lookup_edit.count = lookup_edit.ref_count = 0;
    lookup_edit_resize(lookup_edit_min_capacity, nullptr, nullptr);
}

float *x_block() { return lookup_edit.points; }
// Depends on capacity, so it has to be asked again after every resize.
float *y_block() { return lookup_edit.points + lookup_edit.capacity; }

// The range part, from "[" to its "]": the four bounds, then the reference line. Returns
// where the points begin, and whether all four bounds were read.
char *read_range_part(char *p, bool *have_range)
{
    // The caller has checked that a "]" exists. Ending the text there keeps the searches below
    // from running into the points.
    char *close = std::strchr(p, ']');
    *close = '\0';
    float v[4] = {float(missing_value), float(missing_value), float(missing_value), float(missing_value)};
    *have_range = std::sscanf(p, "[(%g,%g)-(%g,%g)", &v[0], &v[1], &v[2], &v[3]) == 4;
    lookup_edit.xmin = v[0];
    lookup_edit.ymin = v[1];
    lookup_edit.xmax = v[2];
    lookup_edit.ymax = v[3];

    // The second ")" closes the bounds: in "[(0,0)-(10,5),(2,1)" the comma after "(10,5)" starts
    // the reference line.
    char *q = std::strchr(p, ')');
    if (q) q = std::strchr(q + 1, ')');
    if (q && q[1] == ',') {
        q = skip_blanks(q + 2);
        while (*q == '(') {
            // A full buffer grows by 20, for example from 30 to 50. If that fails, the reference
            // points read so far stay.
            if (lookup_edit.ref_count >= lookup_edit.capacity &&
                lookup_edit_resize(lookup_edit.ref_count + 20, nullptr, nullptr) != 0)
                break;
            float rx, ry;
            // An unreadable reference point ends the list but keeps those before it, unlike a bad
            // pair among the points.
            if (!read_float(q + 1, &rx)) break;
            char *comma = std::strchr(q, ',');
            if (!comma || !read_float(comma + 1, &ry)) break;
            lookup_edit.refline[lookup_edit.ref_count] = rx;
            lookup_edit.refline[lookup_edit.capacity + lookup_edit.ref_count] = ry;
            lookup_edit.ref_count++;
            q = std::strchr(comma, '(');
            if (!q) break;
        }
    }
    char *rest = close + 1;
    // Without a comma after the "]" the result is the empty end of the text, which reads as no
    // points.
    char *comma = std::strchr(rest, ',');
    rest = comma ? comma + 1 : rest + std::strlen(rest);
    return skip_blanks(rest);
}

// "(x,y),(x,y) )": every pair must read, else no point counts.
bool read_pairs(char *p)
{
    bool read = false;
    // After a failure count may hold the pairs read so far; parse_lookup_text sets it back to 0.
    lookup_edit.count = 0;
    while (*p == '(') {
        p = skip_blanks(p + 1);
        char *comma = std::strchr(p, ',');
        if (!comma) return false;
        *comma = '\0';
        char *ytext = skip_blanks(comma + 1);
        char *close = std::strchr(ytext, ')');
        if (!close) return false;
        *close = '\0';
        float x, y;
        if (!read_float(p, &x) || !read_float(ytext, &y)) return false;
        // Growth moves the y block, which is why the two stores below ask for the block starts
        // again.
        if (lookup_edit.count >= lookup_edit.capacity &&
            lookup_edit_resize(lookup_edit.count + 20, nullptr, nullptr) != 0)
            return false;
        x_block()[lookup_edit.count] = x;
        y_block()[lookup_edit.count] = y;
        lookup_edit.count++;
        read = true;
        p = close + 1;
        char *next = std::strchr(p, ',');
        if (next) p = skip_blanks(next + 1);
    }
    return read;
}

// "x1,x2,...,y1,y2,...)": all x values, then all y values, ended by ")".
bool read_flat(char *p)
{
    // How many x values there are is known only at the end, so all numbers go into the x block
    // first, two a round, and are halved afterwards. "1,2,3,10,20,30)" fills it with six numbers;
    // count becomes 3 and 10, 20, 30 move to the y block.
    bool read = false;
    int32_t n = 0;
    while (std::strchr(p, ',')) {
        if (n + 2 > lookup_edit.capacity && lookup_edit_resize(n + 20, nullptr, nullptr) != 0) return false;
        char *first_end = std::strchr(p, ',');
        *first_end = '\0';
        float a, b;
        bool ok = read_float(p, &a);
        p = first_end + 1;
        char *second_end = std::strchr(p, ',');
        bool last = !second_end;
        if (last) second_end = std::strchr(p, ')');
        if (!second_end) return false;
        *second_end = '\0';
        ok = ok && read_float(p, &b);
        p = second_end + 1;
        if (!ok) return false;
        x_block()[n++] = a;
        x_block()[n++] = b;
        read = true;
        if (last) break;
    }
    if (!read) return false;
    lookup_edit.count = n / 2;
    // Source and target cannot overlap: the numbers end at n, which is at most capacity, where the
    // y block starts.
    for (int32_t i = 0; i < lookup_edit.count; i++) y_block()[i] = x_block()[lookup_edit.count + i];
    return true;
}

// Needs at least one point, since the extremes start from point 0.
void autorange()
{
    const float *x = x_block(), *y = y_block();
    double x_lo = x[0], x_hi = x[0], y_lo = y[0], y_hi = y[0];
    for (int32_t i = 1; i < lookup_edit.count; i++) {
        if (x[i] > x_hi) x_hi = x[i];
        else if (x[i] < x_lo) x_lo = x[i];
        if (y[i] > y_hi) y_hi = y[i];
        else if (y[i] < y_lo) y_lo = y[i];
    }
    double lo, hi;
    nice_axis_range(&lo, &hi, y_lo, y_hi);
    lookup_edit.ymin = float(lo);
    lookup_edit.ymax = float(hi);
    if (lookup_edit.refmode) return;  // a reference mode keeps its time axis
    axis_range(&lo, &hi, x_lo, x_hi);
    lookup_edit.xmin = float(lo);
    lookup_edit.xmax = float(hi);
}

void append_number(std::string &out, float value)
{
    char text[32];
    lookup_number_text(value, text);
    out += text;
}

void append_pair(std::string &out, float x, float y)
{
    out += '(';
    append_number(out, x);
    out += ',';
    append_number(out, y);
    out += ')';
}

}  // namespace

tag_lookup_edit_rec *lookup_edit_own_record() { return &own_record; }

int lookup_edit_resize(int32_t capacity, float **out_x, float **out_y)
{
    if (capacity > lookup_edit.capacity) {
        int32_t old = lookup_edit.capacity;
        auto *grown = static_cast<float *>(sized_alloc(sizeof(float) * 4 * static_cast<size_t>(capacity)));
        if (!grown) return -1;
        // Each block is copied by itself because its start depends on the capacity: growing from
        // 30 to 50 moves the first y value from index 30 to 50.
        for (int block = 0; block < 4 && lookup_edit.points; block++)
            std::memcpy(grown + static_cast<size_t>(block) * capacity, lookup_edit.points + static_cast<size_t>(block) * old,
                        sizeof(float) * static_cast<size_t>(old));
        sized_free(lookup_edit.points);
        lookup_edit.points = grown;
        lookup_edit.refline = grown + 2 * static_cast<size_t>(capacity);
        lookup_edit.capacity = capacity;
    }
    if (out_x) *out_x = x_block();
    if (out_y) *out_y = y_block();
    return 0;
}

void parse_lookup_text(char *text, const tag_lookup_rec *rec, const float *data)
{
    restart_buffer();
    if (!lookup_edit.points) return;
    if (!lookup_edit.name) lookup_edit.name = sized_text("");
    bool range_given = false, points_read = false;
    if (text) {
        char *p = skip_blanks(text);
        // Both brackets must be there, as read_range_part writes through the position of the "]".
        if (*p == '[' && std::strchr(p, ']')) p = read_range_part(p, &range_given);
        points_read = *p == '(' ? read_pairs(p) : read_flat(p);
    }
    if (!points_read) lookup_edit.count = 0;
    bool ranged = !range_given;

    // The record's points win over those of the text, but the reference line of the text stays,
    // and so does its full range if its own points could be read.
    if (rec && data) {
        int32_t n = lookup_point_count(rec);
        if (n > lookup_edit.capacity && lookup_edit_resize(n, nullptr, nullptr) != 0) n = 0;
        std::memcpy(x_block(), data + rec->x_offset, sizeof(float) * static_cast<size_t>(n));
        std::memcpy(y_block(), data + rec->y_offset, sizeof(float) * static_cast<size_t>(n));
        lookup_edit.count = n;
        if (!points_read) ranged = true;
    } else if (!points_read) {
        // No points from either source: a range in the text gives way to 0 to 10, except in
        // reference mode, which keeps the bounds it has.
        lookup_edit.count = 0;
        ranged = false;
        if (!lookup_edit.refmode) {
            lookup_edit.xmin = lookup_edit.ymin = 0;
            lookup_edit.xmax = lookup_edit.ymax = 10;
        }
    }
    if (!ranged) return;
    if (lookup_edit.count > 0) {
        autorange();
    } else if (!lookup_edit.refmode) {  // nothing to range on: the empty default
        lookup_edit.xmin = lookup_edit.ymin = 0;
        lookup_edit.xmax = lookup_edit.ymax = 10;
    }
}

void lookup_number_text(float value, char *out)
{
    // to_chars writes no terminator; the limit of 31 leaves the last of the 32 bytes for it.
    auto result = std::to_chars(out, out + 31, value);
    *result.ptr = '\0';
}

float lookup_pointer_value(float value, float low, float high, int32_t pixels)
{
    const double pixel = std::fabs(static_cast<double>(high) - low) / pixels;
    if (pixels <= 0 || !(pixel > 0) || !std::isfinite(pixel) || !std::isfinite(value)) return value;
    // On an axis from 0 to 1000 over 400 pixels a pixel spans 2.5, so the step is 1 and 437.3
    // becomes 437.
    const double step = std::pow(10.0, std::floor(std::log10(pixel)));
    return static_cast<float>(std::round(value / step) * step);
}

char *lookup_edit_text(const char *name)
{
    std::string out = name ? std::string(name) + " (" : std::string("    (");
    out += '[';
    append_pair(out, lookup_edit.xmin, lookup_edit.ymin);
    out += '-';
    append_pair(out, lookup_edit.xmax, lookup_edit.ymax);
    for (int32_t i = 0; i < lookup_edit.ref_count; i++) {
        out += ',';
        append_pair(out, lookup_edit.refline[i], lookup_edit.refline[lookup_edit.capacity + i]);
    }
    out += "],";
    for (int32_t i = 0; i < lookup_edit.count; i++) {
        if (i) out += ',';
        append_pair(out, x_block()[i], y_block()[i]);
    }
    out += " )";
    return scratch_strdup(out.c_str());
}

void set_lookup_edit_label(const char *text, int label)
{
    // A label number out of range is ignored.
    if (label < 0 || label >= lookup_edit_label_count) return;
    if (!lookup_edit.record) lookup_edit.record = &own_record;
    replace_text(&lookup_edit.record->labels[label], text);
}

void set_lookup_edit_name(const char *text)
{
    char *copy = sized_text(text);
    // When memory runs out the old name stays.
    if (!copy) return;
    sized_free(lookup_edit.name);
    lookup_edit.name = copy;
}

void split_comment_parts(const char *text, tag_lookup_edit_rec *rec, int collapse)
{
    if (!rec || !text) return;
    std::string whole = text;
    if (collapse) {
        std::string copy = whole;
        whole = collapse_spaces(copy.data());
    }
    // a separator ends each part, the third one too
    size_t start = 0;
    // "Flow\!Month\!Units\!rest" gives Flow, Month and Units; what follows the third separator is
    // dropped.
    for (int part = 0; part < 3; part++) {
        size_t sep = whole.find("\\!", start);
        replace_text(&rec->labels[part],
                     whole.substr(start, sep == std::string::npos ? std::string::npos : sep - start).c_str());
        if (sep == std::string::npos) break;
        start = sep + 2;
    }
}

char *join_comment_parts(const tag_lookup_edit_rec *rec)
{
    auto part = [rec](int i) { return std::string(rec && rec->labels[i] ? rec->labels[i] : ""); };
    std::string p1 = part(0), p2 = part(1), p3 = part(2);
    if (!p3.empty() && p3 == part(3)) p3.clear();
    if (p1.empty() && p2.empty() && p3.empty()) return scratch_strdup("");
    std::string out = p1;
    // An empty second part is still written when a third follows, so that "a" and "c" as parts 1
    // and 3 give "a\!\!c" and split back into the same places.
    if (!p2.empty() || !p3.empty()) out += "\\!" + p2;
    if (!p3.empty()) out += "\\!" + p3;
    return scratch_strdup(out.c_str());
}

void free_lookup_edit()
{
    sized_free(lookup_edit.points);
    sized_free(lookup_edit.name);
    // Only the buffer's own record is emptied; a record that a caller set keeps its labels and is
    // merely detached below.
    for (char *&label : own_record.labels) {
        sized_free(label);
        label = nullptr;
    }
    own_record.lookup_index = own_record.live_capacity = 0;
    lookup_edit = tag_lookup_edit{};
}
