// The frame of a model text file: the encoding line, the equations section, the sketch
// section, the end marker with the graph and tool definitions, and last the settings
// section. Writing goes through a temporary file beside the target that replaces it only
// when complete; the old file is first moved to its backup name.
//
//   "{UTF-8}" LF
//   equations section                       (engine/model/model_writer.h)
//   "\\\---/// Sketch information ..." LF   one block per view
//   "///---\\\" LF                          then the graph and tool definitions
//   settings marker LF, settings lines      (settings_section.h)
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

struct tag_sketch_read;

// Sketch versions of the normal forms; any other version writes the old form without the
// end marker, the definitions and the settings.
constexpr int model_sketch_version_plain = 300;
constexpr int model_sketch_version_digest = 301;
constexpr int model_sketch_version_x = 364;

// Writes the model to path. no_settings leaves out the end marker, the definitions and the
// settings; version 0 is the model's sketch version (300, or 301 for a model read in the
// digest form); option is handed to the entry
// writer's callers unchanged. 1 when the whole file was written and put in place; 0 (with
// message 1874, kind 8) when it could not be created or completed, or when an engine error
// ended the writing; the old file is then left as it was.
int write_model_text(model_hnd model, const char *path, int no_settings, int version, int option);

// After the equations were parsed from the current file input up to a section marker that
// begins at its offset marker_line_start (-1: none): reads on from there, in the same open,
// the views and the graph definitions into the model, records the settings section's
// offset (0 when the file has none) and keeps the section's lines for the settings reader
// (settings_section_keep). The views are read as sketch says. The input stays open for the
// caller to close.
void read_model_sections(model_hnd model, int64_t marker_line_start, const tag_sketch_read &sketch);
