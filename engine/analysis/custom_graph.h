// A custom graph definition turned into a graph record: its series per VAR element and
// run, scale groups, bounds, texts, styles and custom axis ticks, with the values collected.
#pragma once

#include "engine/files/graph_sets.h"
#include "engine/analysis/graph_tool.h"
#include "engine/analysis/tool_registry.h"

// The record of the graph definition def in heap for the model: its names are the model's
// variables, its values read from the model's display runs (or the runs its entries
// name), or, with supplied (one series per definition entry), from there. Null when nothing
// can be shown: no display runs for an entry without DATASET (message 692), no series left
// (694), or nothing collected (691), each said in a box but 692 and 691 when
// session.embedded is set; during a live run (session.live_state not 0) a definition
// without WIP gives null silently. The graph options are session's preferences, whose
// pending zoom the graph settles when it took it. Runs loaded here are unloaded again. On
// success the graph is open (graph_open_output) and belongs to the output side: close it
// with graph_close_output, never delete it.
tag_graph_record *build_custom_graph(model_hnd model, const tag_graph_def *def, const tag_graph_series *supplied,
                                     tag_hblk_head **heap, const tag_tool_session &session);

// The tools' entry that shows a custom graph definition (definition is its tag_graph_def
// in heap) under the caller's preferences and live state: the open record, or null.
void *open_custom_graph_output(model_hnd model, void *definition, int forced, tag_hblk_head **heap,
                               tag_engine_preferences &preferences, int live_state);

// Reads custom tick texts ("?0=low?50=mid?100=high") into the record: axis 0 for y, 1 for
// x. Fewer than two pieces, or no spread between the numbers, change nothing.
void parse_axis_tick_labels(tag_graph_record *g, const char *text, int axis);
