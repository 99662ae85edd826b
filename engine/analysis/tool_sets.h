// The engine's two tool tables (analysis tools, sketch tools), filled from a tool set in
// text form; the built-in sets are lines of the language file.
//
// Tool-set text:
//   title line     starts with the kind's title text
//   size line      "width=ROWS,height=SLOTS,=n,=n,=n,=n," (the last four are not used)
//   per tool       "TYPE|NAME"
//                  "x=ROW,y=SLOT,foreground=C,background=C,auto=A,sx=..,sy=..,sw=..,sh=..,"
//                  the kind's option-set line (and what else its kind reads)
// A tool takes two neighbouring slots of one row: its handle stands in the first.
#pragma once

#include <cstdint>

#include "engine/analysis/tool_registry.h"

struct tag_tool_set {
    tool_hnd *slots;          // rows x per_row handles, row by row; null entries are empty
    void *picture_strip;      // the classic palette's pictures (none here)
    int32_t per_row;          // slots per row
    int32_t current_row;      // the row a palette shows; 0 after loading
    int32_t rows;
    int32_t title_differs;    // the title line did not match and the user went on
    int32_t slot_width, slot_height;  // palette layout; 0 until a palette measures the set loaded
    uint8_t horizontal;
    uint32_t name;            // text offset in GV.engine_strings, 0 none
};

// The program-wide tables: kind 0 analysis, any other kind sketch.
tag_tool_set *tool_table(int kind);

// Fills the table of kind from a tool set. The analysis table reads the named tool-set file
// and takes its name; with no name, or after reporting a file that cannot be read, it and
// the sketch table read their built-in sets. Returns the number of tools placed; 0 when the
// set has no title or size line or the user refused a title that does not match (the table
// is then as it was, except that a sketch load drops its old tools first). toolkit_gui: the
// caller's program runs the toolkit windows, where a line of an unknown tool type is not
// reported.
int load_tool_set(const char *file_name, int kind, bool toolkit_gui);
// Releases every tool of the table and its name; the slots stay allocated and empty.
void free_tool_table(int kind);
// Releases the tools of a table without clearing its slots (once, at program exit).
void release_tool_handles(tag_tool_set *table);
// Loads the tools of a tool-set text held as lines into table, with the type table
// types (count entries) and the title text title; toolkit_gui as for load_tool_set. The
// loader behind load_tool_set; tests call it with lines of their own.
int load_tool_set_lines(tag_tool_set *table, char **lines, int n_lines, const tag_tool_type *types, int count,
                        const char *title, bool toolkit_gui);

// The analysis tool-type table, for the toolbar editor.
const char *analysis_tool_type_name(int index);
int analysis_tool_type_code(int index);
int analysis_tool_type_count();
// -1 when no entry has the tool code.
int analysis_tool_type_index(int code);
int analysis_tool_registry_kind(int index);

// count texts of the language file (message 0: the empty text), in scratch memory; null
// when scratch memory fails.
char **message_lines(const int32_t *numbers, int count);
