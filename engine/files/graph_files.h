// Graph sets in files: reading a set from a graph file (".ygd" text, ".ygf" text or the
// older binary form) or from the model file's graph section, and writing a set into an
// open model file or to its own graph file.
#pragma once

#include <cstdint>

#include "engine/files/graph_sets.h"
#include "engine/model/model_block.h"

struct tag_model_settings;

// Reads a set. owner: the model that owns a set read from its model file (null for a
// graph file). path: a graph file, or null to read from the current line input, whose
// current line must then be the end-marker line (else the result is a new empty set and
// the line is left for the settings reader). text_only: the caller already made path the
// current line input; it is read as text and the set's ask flag is set. quiet suppresses
// question 1750 and messages 1751, 1753 and 1755. tools_only returns an already loaded
// set of the file at once and leaves a newly read set in state -1. The set's index; 0
// when nothing could be read and no set of that file was loaded before.
int read_graphs_and_tools(model_hnd owner, const char *path, int text_only, int quiet, int tools_only);

// Writes set index: into the open file-table entry file (end-marker line, then the
// definitions), or with file -1 to the set's own graph file (asking for a name with
// force, or when it has none; path is the name the GUI supplies). A model-owned set is
// copied first and the copy becomes the model's current set in settings. 1 when written
// (also for an empty set), 0 when cancelled or failed (reported).
int write_tool_definitions(tag_model_settings *settings, int index, int file, int force, const char *path);

// The graph section of a model file (text from the end-marker line on) read into a new set
// owned by model, recorded in the model's header (an earlier set of the model is released
// first). The set's index, 0 when it could not be recorded.
int read_model_graph_text(model_hnd model, const char *text);
// The same for the graph section that starts at offset of the file at path (a binary
// model's definitions). The set's index, 0 when none was read.
int read_model_graph_section_at(model_hnd model, const char *path, int64_t offset);
// The end-marker line and the model's own set into the open file-table entry (the marker
// line alone when the model has no set). 1, or 0 when a write failed.
int write_model_graph_section(model_hnd model, int file);
