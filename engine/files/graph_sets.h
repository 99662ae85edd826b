// The program-wide table of graph sets (custom graphs, tables, bar graphs and reports
// grouped per model or per graph file) and the records a set's definition heap holds.
//
// tag_graph_set (48 bytes; also the set image of a binary graph file):
//   0  owner model handle (0: a graph file)    8  name: text offset in engine_name_heap
//   16 offsets: definition offsets in order    24 heap   32 heap2
//   40 count (i16)  42 magic 3100  44 state (0 clean, >0 changed, -1 tools only)
//   45 has_wip  46 free  47 ask before overwriting its graph file
//
// Every definition in the heap begins with the 32-byte tag_graph_head; the kind byte says
// which body follows (5 graph, 6 table, 9 bar graph, 19 report). Items are 48-byte
// tag_graph_item chunks linked by word offsets. A definition that the reader keeps only
// as its text (bar graphs and reports read from a file) has head byte 31 set and its
// lines at text offset 32. Heap records sit on 4-byte word offsets, so none of them may
// need more than 4-byte alignment.
#pragma once

#include <cfloat>
#include <cstdint>
#include <cstring>

#include "engine/model/model_block.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/yfont.h"

constexpr uint8_t graph_kind_graph = 5;
constexpr uint8_t graph_kind_table = 6;
constexpr uint8_t graph_kind_bar = 9;
constexpr uint8_t graph_kind_report = 19;
constexpr uint16_t graph_set_magic = 3100;
constexpr float graph_not_set_min = FLT_MAX;
constexpr float graph_not_set_max = -FLT_MAX;
constexpr float graph_na = static_cast<float>(missing_value);
constexpr uint32_t graph_def_chunk_bytes = 128;

struct tag_graph_set {
    model_hnd owner;
    uint32_t name;
    uint32_t unused_12;
    uint32_t *offsets;
    tag_hblk_head **heap;
    tag_hblk_head **heap2;
    int16_t count;
    uint16_t magic;
    int8_t state;
    uint8_t has_wip;
    uint8_t free;
    uint8_t ask;
};
static_assert(sizeof(tag_graph_set) == 48);

struct tag_graph_head {
    uint32_t name;
    uint32_t title;       // equals name until a TITLE is given
    // The output window showing it, a pointer kept as bytes: heads sit on 4-byte word
    // offsets, so the record must not need 8-byte alignment. Use graph_head_window.
    uint8_t window[8];
    uint16_t unused_16;
    int16_t x, y, w, h;   // LOCATION and SIZE
    uint16_t unused_26;
    uint8_t kind;
    uint8_t wip;
    uint8_t head_legend;
    uint8_t kept_text;    // 1: only the definition's lines are kept (text offset at 32)
};
static_assert(sizeof(tag_graph_head) == 32 && alignof(tag_graph_head) == 4);
static_assert(sizeof(void *) <= sizeof(tag_graph_head::window));

inline void *graph_head_window(const tag_graph_head *head)
{
    void *window;
    std::memcpy(&window, head->window, sizeof window);
    return window;
}
inline void set_graph_head_window(tag_graph_head *head, void *window)
{
    std::memcpy(head->window, &window, sizeof window);
}

struct tag_graph_def {
    tag_graph_head head;
    float x_min, x_max, width, height;
    uint32_t stamp, stamp2, x_axis, x_label, y_label, first, x_div_label;
    int16_t y_div, x_div, items, max_points;
    uint8_t cumulative;
    uint8_t stack;        // STACK n held as n + 1
    uint8_t portrait;
    uint8_t label_intervals;
    int8_t dots;          // 1 DOTS, 2 DOTS-LINES, -1 STACK-FILL
    uint8_t no_legend;
    uint8_t soft_bounds;
    int8_t graph_style;
    uint32_t unused_92;
};
static_assert(sizeof(tag_graph_def) == 96 && alignof(tag_graph_def) == 4);

struct tag_table_def {
    tag_graph_head head;
    float print_every, x_min, x_max, special_time;
    uint32_t unused_48[2];
    uint32_t first;
    uint32_t unused_60;
    yfont font;
    int16_t width, height;  // read and kept; the dialogs do not show them
    int16_t items, first_cell_width, cell_width;
    uint8_t time_down, pretty_numbers, no_time;
    uint8_t unused_119[9];
};
static_assert(sizeof(yfont) == 40);
static_assert(sizeof(tag_table_def) == 128 && alignof(tag_table_def) == 4);

struct tag_bar_def {
    tag_graph_head head;
    float bar_time, y_min, y_max, width, height;
    uint32_t subtitle, osubtitle, x_label, first_var, first_ovar, first_dataset;
    int16_t y_div;
    uint8_t unused_78[6];
    uint8_t horizontal;
    int8_t sort;
    uint8_t soft_bounds;
    uint8_t bar_by_time;
};
static_assert(sizeof(tag_bar_def) == 88 && alignof(tag_bar_def) == 4);

// A bar-graph item: VAR and OVAR items use bar_time, run, name, second and group; dataset
// items use dataset, run (its second part) and dataset_index.
struct tag_bar_item {
    float bar_time;
    uint32_t dataset;
    uint32_t run;
    uint32_t name;
    uint32_t second;
    uint32_t next;
    int8_t dataset_index;
    int8_t group;
    uint8_t unused_26[22];
};
static_assert(sizeof(tag_bar_item) == 48 && alignof(tag_bar_item) == 4);

struct tag_graph_item {
    float y_min, y_max;
    uint32_t name;      // 0 in a table comment row
    uint32_t second;    // the text after "|"; a comment row's text
    uint32_t units;
    uint32_t dataset;
    uint32_t dataset2;
    uint32_t next;
    uint32_t text;      // CONFIDENCE or SENS-LINES text, LINE-COLOR colour, or a table FORMAT
    uint32_t mean;
    int8_t dataset_index;  // -1 none, -2 "*B", 0..8 datasets 1..9
    int8_t scale;
    uint8_t plain;
    int8_t line;        // LINE-WIDTH when positive, minus the LINE-STYLE index when negative
    int8_t shape;
    int8_t shape_n;
    uint8_t text_kind;  // 0 none, 1 CONFIDENCE, 2 SENS-LINES, 8 LINE-COLOR
    uint8_t mean_flag;
};
static_assert(sizeof(tag_graph_item) == 48 && alignof(tag_graph_item) == 4);

constexpr uint8_t item_text_confidence = 1;
constexpr uint8_t item_text_sens_lines = 2;
constexpr uint8_t item_text_colour = 8;

// Address of a record in a set's heap; valid until the heap next grows.
template <typename T>
inline T *graph_at(tag_hblk_head **heap, uint32_t off)
{
    return off ? reinterpret_cast<T *>(hblk_ptr(heap, off)) : nullptr;
}
// The text at off in the heap, or null for 0.
inline const char *graph_text(tag_hblk_head **heap, uint32_t off) { return off ? hblk_text(heap, off) : nullptr; }

// With a name: the in-use set whose file name equals the name made relative to the model
// folder, or 0. Without: the lowest free slot (the table grows by one when none is free),
// returned still flagged free for the caller to initialise.
int find_or_alloc_graph_set(const char *name);
// A new set with the count, has_wip, offsets and copies of both heaps of set index; owner,
// name and state 0. 0 when index is no set.
int copy_graph_set(int index);
// The set, or null: kind 10 "Bad graphs" for an index out of range, kind 8 "Bad
// incorrectly loaded user tools" for a set loaded for tools only.
tag_graph_set *get_graph_set(int index);
// The set without checks (index in range, any state), or null.
tag_graph_set *graph_set_at(int index);
int graph_set_count();
// State 1; a set owned by a model also marks that model changed.
void note_graph_set_changed(tag_graph_set *set);
// Appends a definition offset, growing the list by 10 entries at a time.
void append_definition(tag_graph_set *set, uint32_t offset, int wip);
// Makes slot index an empty in-use set of owner with name (stored in the engine's name
// heap; null for none) and both heaps. Returns index, or 0 for a bad index.
int init_graph_set(int index, const char *name, model_hnd owner);
// Frees everything the set owns and flags the slot free; bad indexes are ignored.
void release_graph_set(int index);
// Frees every set and the table's own storage (engine end).
void release_graph_set_table();
// The set's file name, or null.
const char *graph_set_file_name(const tag_graph_set *set);
void set_graph_set_file_name(tag_graph_set *set, const char *name);
// The definition offset whose name equals name without regard to case, a blank and an
// underscore counting as the same (stored names have underscores for the blanks of the
// file), or 0; skip is an offset that does not count.
uint32_t find_graph_definition(tag_graph_set *set, const char *name, uint32_t skip);

// Reads the set image, offsets and both heaps of a binary graph file from the open file
// (positioned behind its run-data header) into slot index. The index, or 0 with messages
// 1752 / 1753 and the slot freed.
int read_binary_graph_set(int index, int file, int version, const char *path, int quiet, int tools_only);
