// Behaviour graphs of a live simulation: inside the box of every dynamic variable on the
// classic sketch (and in its owner-drawn tooltip, with a title and range labels), the
// variable's series of every display run over the live run's time range. Each value slot
// keeps its value range between redraws: the range grows at once when values leave it and
// shrinks only when the values need much less room, so the graph does not jump.
#pragma once

#include <cstdint>

#include "gui/classic/shared/draw_context.h"
#include "engine/model/model_block.h"

struct tag_sketch_paint;
struct tag_sym_entry;
struct tag_node_object;

// A live variable's tooltip: its model, symbol and value slot.
struct tag_tooltip_value {
    model_hnd model;
    uint32_t symbol;
    int64_t slot;
};

// The settings of the range rule, as the graph-scaling page keeps them.
struct tag_graph_range_rule {
    float factor;        // widening factor, at least 1
    uint8_t include_zero;
    uint8_t scale_mode;  // 0 follow the data; not 0 keep a valid stored range; 255 reset it
    uint8_t flash;       // 1 a changed stored range tints the box
};
tag_graph_range_rule current_graph_range_rule();

// The stored range of one slot's graph; max <= min is not valid (not yet set or reset).
struct tag_graph_range {
    float min, max;
};

// The flash a range change asks for.
enum : int { graph_flash_none = 0, graph_flash_grown = 1, graph_flash_shrunk = 2 };

// The range a graph is drawn with, from the data's minimum and maximum (over the runs and
// the live time range), the variable's units range (missing value: none) and the stored
// range, which it updates. has_symbol 0 keeps the stored range whenever it was not grown.
// *flash (null allowed) receives the tint to draw. Pure apart from *stored.
tag_graph_range next_graph_range(double data_min, double data_max, float units_min, float units_max, int has_symbol,
                                 const tag_graph_range_rule &rule, tag_graph_range *stored, int *flash);

// The stored range of slot (allocated empty on first use); null when memory ran out.
tag_graph_range *stored_graph_range(int64_t slot);
// Drops every stored range (the display values were reset).
void reset_graph_ranges();

// Draws the behaviour of value slot into the device box (left, top, right, bottom) of
// context. With a tooltip record the model, symbol and slot come from it. labels draws a
// title and the range and time labels first. colour is not used.
void draw_variable_graph(const tag_tooltip_value *record, model_hnd model, tag_draw_context *context,
                         const tag_sym_entry *symbol, int64_t slot, int32_t left, int32_t top, int32_t right,
                         int32_t bottom, int labels, int32_t colour);
// The title and labels of a tooltip graph; the box comes back as the plot area.
void draw_graph_labels(model_hnd model, tag_draw_context *context, int64_t slot, int32_t *left, int32_t *top,
                       int32_t *right, int32_t *bottom);

// For the sketch painter: the value slot of a variable word whose behaviour is shown now
// (the live mode runs on the window's model and the variable is dynamic), else 0.
int64_t live_graph_slot(const tag_sketch_paint *paint, const tag_node_object *word);
// Fills the word's box with the view's background before its outline and text are drawn,
// when it shows a behaviour graph.
void clear_live_graph_box(tag_sketch_paint *paint, int index);
// Draws the word's behaviour graph in its box, when it shows one.
void draw_live_graph(tag_sketch_paint *paint, int index);
