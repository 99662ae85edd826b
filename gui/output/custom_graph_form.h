// A custom graph definition as the custom graph editor shows it: the texts of its fields,
// its check boxes, its type choice and one row of cell texts per series; and the rules
// that turn an edit record into that form and the form back into the record. No window.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/files/graph_sets.h"

// Columns of the editor's series grid; keep in step with the editor's column labels.
enum custom_graph_column {
    column_new_scale,  // "1" where the series starts a new scale group
    column_variable,
    column_pick,       // a button: no text of its own
    column_dataset,    // a run name, "*B" or "*n" with n from 1 to 9
    column_label,
    column_line_width,
    column_units,
    column_y_min,
    column_y_max,
    n_custom_graph_columns
};

// Items of the editor's type choice.
enum custom_graph_type { type_lines, type_dots, type_cumulative, type_cumulative_dots, type_stacked };

struct tag_custom_graph_form {
    std::string name, title, stamp, stamp2, x_axis, x_label;
    std::string x_min, x_max, width, height, x_div, y_div, max_points, stack;
    int type = type_lines;  // -1: no choice made, which changes no type field
    bool title_hidden = false, x_label_hidden = false, no_legend = false;
    bool label_intervals = false, wip = false, soft_bounds = false, fill = false;
    std::vector<std::array<std::string, n_custom_graph_columns>> rows;
};

// A new definition's record starts all zero: its x bounds become none, so that a new graph
// chooses its own time range.
void custom_graph_new_defaults(tag_graph_def &g);

// The form of graph definition g, whose texts and series live in heap. A title equal to
// the name is no title of its own and shows empty.
tag_custom_graph_form custom_graph_form_load(const tag_graph_def &g, tag_hblk_head **heap);

// Writes the form into g: texts and series records are appended to heap (earlier ones stay
// there unreferenced), an empty text is stored as none, numbers that do not read are
// stored as their field's none. Fields the form does not hold (placement, y label, tick
// texts, graph style, other bits of the legend byte) are kept; per-series settings the
// grid does not show are dropped. g must not live in heap.
void custom_graph_form_save(const tag_custom_graph_form &form, tag_graph_def &g, tag_hblk_head **heap);
