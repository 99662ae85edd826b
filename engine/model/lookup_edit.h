// The one program-wide lookup edit buffer: the points of the lookup being edited, its name,
// labels and axis ranges, the text form of a lookup definition (read and written) and the
// three-part comment that gives a lookup editor its description and axis captions.
//
// Point buffer (one sized block of 4 x capacity f32, kept until the next grow or load):
//   [0 .. capacity)              x values of the points
//   [capacity .. 2 capacity)     y values of the points
//   [2 capacity .. 3 capacity)   x values of the reference line   (refline[i])
//   [3 capacity .. 4 capacity)   y values of the reference line   (refline[capacity + i])
// Point i is points[i], points[capacity + i]. count and ref_count never exceed capacity,
// and capacity is at least 30 after any load.
#pragma once

#include <cstdint>

#include "engine/model/constant_values.h"

// The labels of an edit: 0 to 2 the three comment parts (description, x caption, y caption),
// 3 the variable's units. Each is a sized-block text owned by the record, or null.
constexpr int lookup_edit_label_count = 4;

struct tag_lookup_edit_rec {
    char *labels[lookup_edit_label_count];
    void *host;             // window hidden while a dialog edits the lookup; not used here
    int64_t lookup_index;   // the lookup record of the model's lookup table
    int64_t live_capacity;  // points the running model's arrays of this lookup have room for
};

struct tag_lookup_edit {
    float *points;
    float *refline;
    char *name;                   // sized-block text, never null after a load
    tag_lookup_edit_rec *record;  // the edit's record; the buffer's own unless a caller set one
    int32_t capacity;
    int32_t count;
    int32_t ref_count;
    float xmin, xmax, xstep;
    float ymin, ymax;
    uint16_t outside;
    uint16_t refmode;
};

extern tag_lookup_edit lookup_edit;

constexpr int32_t lookup_edit_min_capacity = 30;

// The buffer's own record: edit_lookup fills it (labels from the comment, lookup index).
tag_lookup_edit_rec *lookup_edit_own_record();

// Grows every block to capacity entries, keeping entries 0 .. old capacity - 1 of each
// (the y values move to capacity + i). A capacity below the present one changes nothing.
// The starts of the x and y blocks go to the non-null out pointers. 0, or -1 when memory
// ran out (the buffer unchanged).
int lookup_edit_resize(int32_t capacity, float **out_x, float **out_y);

// Loads the buffer from the text of a lookup definition after its opening parenthesis:
// an optional range part "[(xmin,ymin)-(xmax,ymax),(rx,ry)...]," then points as pairs
// "(x,y),(x,y) )" or flat "x1,x2,..,y1,y2,..)". The text is modified in place; null
// loads no points. When rec is given, its points (in data) replace those of the text.
// Without a full range part, or when rec supplies the points, the ranges follow the
// points; without any point they are 0 to 10 on both axes.
void parse_lookup_text(char *text, const tag_lookup_rec *rec, const float *data);

// The definition text of the buffer, one line:
//   name ([(xmin,ymin)-(xmax,ymax),(rx,ry)...],(x,y),(x,y) )
// with "    (" in front when name is null. Every number is the shortest text that reads
// back as the same 32-bit float. The result lives in scratch memory.
char *lookup_edit_text(const char *name);

// The shortest text that reads back as the same 32-bit float (into out, at least 32 bytes).
void lookup_number_text(float value, char *out);

// A value the pointer gives on an axis that runs from low to high over pixels pixels, kept
// to the decimals a pixel tells apart: rounded to the largest power of ten not above a
// pixel's span, so that a point clicked at 2.0270271 on an axis of 0.025 a pixel is the 2.03
// the user pointed at. The value unchanged when the axis has no span or no pixels.
float lookup_pointer_value(float value, float low, float high, int32_t pixels);

// Replaces one label (0 .. 3) of the buffer's record by a copy of text (null clears it).
void set_lookup_edit_label(const char *text, int label);
// Replaces the buffer's name by a copy of text (null gives the empty text).
void set_lookup_edit_name(const char *text);

// A comment's parts are separated by a backslash and an exclamation point. Part 1 takes
// the whole text, parts 2 and 3 what follows the first and second separator; parts that
// do not occur keep their old text. With collapse the text is first trimmed and each run
// of white space made one blank.
void split_comment_parts(const char *text, tag_lookup_edit_rec *rec, int collapse);
// The comment the three parts make again; part 3 is dropped when it only repeats the
// units. Empty when the parts hold no characters. The result lives in scratch memory.
char *join_comment_parts(const tag_lookup_edit_rec *rec);

// Frees the buffer, its name and its own record's labels (engine end, tests).
void free_lookup_edit();
