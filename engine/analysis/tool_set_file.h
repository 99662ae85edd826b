// The tool-set file: the toolbar editor's list of tools written as tool-set text, the
// catalogue of tool variants a new tool is made from, reading a named tool-set file into
// the analysis table, and the settings key that names the file loaded at start.
//
// Written text (one line each, line feed ended):
//   "1.62 - Pelgor Analysis Tools"
//   "width=1,height=4n,=1,=1,=1,=1"          n tools, one column
//   per tool i: "TYPE|NAME"
//               "x=0,y=i,foreground=F,background=B,auto=A,sx=..,sy=..,sw=..,sh=..,"
//               the kind's option lines (none for Loops and Units Check)
//   ""                                        closes the file
// Tool i lands in slot 2i when read back, so the list order survives.
#pragma once

#include <cstdio>

#include "engine/analysis/tool_registry.h"

// A tool the editor offers: its icon's archive name, the type name of the file, the tool
// name a new tool gets, and its option lines (kinds without options: none).
struct tag_tool_variant {
    const char *icon;
    const char *type_name;
    const char *tool_name;
    const char *option_line;  // null for kinds without options
    int graph_style;          // Graph: the style and scatter flag filled into the line
    int graph_scatter;
};

constexpr int tool_variant_count = 21;
extern const tag_tool_variant tool_variants[tool_variant_count];

// The variant of an icon name; -1 when none.
int tool_variant_of_icon(const char *icon);

// One entry of a list to write: a tool of the engine's table (written from its record,
// which is only read), or, with tool null, a new tool of variant (0 to 20; any other value
// writes empty names and no option lines).
struct tag_tool_set_entry {
    tool_hnd tool;
    int variant;
};

// Writes the header, position and default option lines of a new tool of variant at list
// position y.
void write_default_tool_entry(FILE *file, int variant, int y);

// Writes n entries to path (an existing file is replaced). Returns n, 0 on failure: an
// empty path and a file that cannot be written are reported (kind 8) and nothing is written.
int write_tool_set_file(const char *path, const tag_tool_set_entry *entries, int n);

// The table's file name (UTF-8), "" when it has none.
const char *tool_set_file_name(int kind);
// Names the table's file (null or "" forgets it). 0 when the settings text heap is missing.
int set_tool_set_file_name(int kind, const char *path);

// The settings key that keeps the analysis tool set's file between sessions. Reading needs
// the settings table loaded (read_ini_file); it names the analysis table's file when the key
// holds one. Remembering reads, changes and writes the settings file itself; 0 on failure.
extern const char *const tool_set_settings_key;
void adopt_tool_set_setting();
int remember_tool_set_file(const char *path);

// The lines of a tool-set file, for load_tool_set. false (and lines untouched) when the file
// cannot be read.
bool read_tool_set_file_lines(const char *path, char ***lines, int *count);
