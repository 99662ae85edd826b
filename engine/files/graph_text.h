// The keyword-line text form of custom graph definitions: the reader that fills a graph
// set from the current line input, and the writer that turns a set back into lines.
//
// A definition is a head line (":GRAPH name", ":TABLE name", ":BAR-GRAPH name" or
// ":REPORT name") followed by option lines (":KEYWORD value") up to the next head line,
// the settings-section marker or the end of the input. Bar graphs and reports are kept
// as their lines and written back unchanged.
#pragma once

#include <string>

#include "engine/files/graph_sets.h"

// Keyword codes that callers name; the whole table lives in graph_text.cpp.
constexpr int graph_code_end = -1;
constexpr int graph_code_settings_marker = 1;
constexpr int graph_code_bar_graph = 2;
constexpr int graph_code_graph = 3;
constexpr int graph_code_report = 4;
constexpr int graph_code_table = 5;

// Reads definitions into set index (an initialised, in-use set) from the current line
// input. With at_marker the current line is the end-marker line of a model file and
// reading starts behind it. Stops at the settings-section marker (which stays the
// current line) or at the end of the input. Bad lines are reported and skipped; reading
// never stops early. Returns the code that stopped it (1 or -1).
int read_graph_section(int index, int quiet, int at_marker);

// Appends the definitions of set (without the end-marker line), each but the first
// after an empty line. Nothing for a set without a heap or definitions.
void graph_set_text(tag_graph_set *set, std::string &out);

// A 32-bit float as the shortest "%g"-style text that reads back as the same float.
std::string graph_float_text(float value);
