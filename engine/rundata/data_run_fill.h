// Filling the values of data-definition functions from a variable of a run data file: a
// series per element (its times and values), or one value per element at a given time,
// with the elements of a subscripted name listed in storage order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/model_block.h"

struct tag_var_ref;

// One element's points, times ascending.
struct tag_data_fill_series {
    std::vector<double> times, values;
};

// Series destination: n_elements is given; series receives one entry per element.
struct tag_data_fill_record {
    int64_t n_elements = 1;
    std::vector<tag_data_fill_series> series;
};

// Value destination: rows x columns is given; values receives them row by row.
struct tag_data_fill_matrix {
    int64_t rows = 1, columns = 1;
    std::vector<double> values;
};

// The element names of a parsed reference ("v[a,b]" per combination, the last subscript
// fastest) in list. mode 0: in model, where the variable and every subscript must exist
// (an element or a range); mode 1: the variable in model, subscripts in the model that
// asks; mode 2: only counted, subscripts in the model that asks. A reference without
// subscripts is one name. The number of combinations; 0 when a name is missing or a
// subscript gives no element.
int64_t list_run_elements(model_hnd model, model_hnd asking, const tag_var_ref *parsed, std::vector<std::string> *list,
                          int mode);

// Fills record or matrix (one of them non-null), for the model asking, from variable (name
// with subscripts) of the run data file run_file; its subscripts are that model's. A series
// is the element's own points; with scale > 0 every time becomes scale x time + t (rounded
// to f32). A matrix cell is the element's value at time t
// (before the first point the first, after the last the last, else the nearer point, the
// earlier on a tie). Without a run file the model asking stands in: each matrix cell is t,
// each series the one point (t, scale). 1, or 0 after a message (1882 to 1889).
int fill_data_from_run(model_hnd asking, tag_data_fill_record *record, tag_data_fill_matrix *matrix,
                       const char *run_file, const char *variable, double t, double scale);
// As fill_data_from_run, after finding the file: a name without a run data extension is
// tried with each of them. 0 without a message when no such file exists.
int open_data_run_file(model_hnd asking, tag_data_fill_record *record, tag_data_fill_matrix *matrix,
                       const char *run_file, const char *variable, double t, double scale);
