// The import model: a private model whose symbols are time axes, data variables and
// subscript elements, with the time axes (sorted distinct times merged within a tolerance)
// and the data series that the readers fill one value at a time and the dataset writer
// turns into a run data file of kind 'A'.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/model/model_block.h"

constexpr int import_max_elements = 8;

// One time axis. times are distinct and ascending; point_index[i] is the arrival number of
// times[i] (how many times the axis held when it came). Before writing, position_of maps
// an arrival number to its sorted position.
struct tag_time_axis {
    std::vector<double> times;
    std::vector<uint32_t> point_index;
    std::vector<uint32_t> position_of;
};

// One value of a series: the value (the missing value for a point without one) and the
// arrival number of its time on the variable's time axis.
struct tag_data_point {
    double value;
    uint32_t index;
};

// The values of one element combination of a variable. Points are kept oldest first; the
// newest point of a time wins when the run is written.
struct tag_data_series {
    int32_t n_elements;
    uint32_t elements[import_max_elements];  // FCONST symbols
    std::vector<tag_data_point> points;
};

// The series of one data variable, oldest first, and the time axis they all stand on.
struct tag_data_variable {
    uint32_t time_axis = 0;
    std::vector<std::unique_ptr<tag_data_series>> series;
    std::unordered_map<std::string, size_t> by_elements;  // key: element offsets
};

struct tag_import_model {
    model_hnd model = nullptr;
    uint32_t default_time_axis = 0;   // the model's "Time", or the axis a reading used
    uint32_t current_time_axis = 0;   // axis of the next series lookups and time entries
    uint32_t current_data_variable = 0;
    double time_tolerance = 0;        // times closer than this are one time
    float tolerance_setting = 0;      // > 0: a fixed tolerance; otherwise it adapts to the data
    int merge_series = 1;             // 0: every value gets a series of its own (sheet formats)
    std::unordered_map<uint32_t, tag_time_axis> axes;
    std::unordered_map<uint32_t, tag_data_variable> variables;
    int64_t largest_time_count = 0;   // set when the times are renumbered
    std::vector<uint32_t> levels_order;  // filled by the slot assignment
};

// Program-wide: > 0 fixes the time tolerance of the next imports (the reference-mode sets
// take half a TIME STEP), otherwise the tolerance adapts to the data. Only one import runs
// at a time.
extern float import_tolerance_setting;

// A new import model named after source (its root group), with "Time" as its default
// time axis and the kind 5 error counter cleared. tolerance_setting > 0 fixes the time
// tolerance at that value. The caller frees it with free_import_model.
tag_import_model *new_import_model(const char *source, float tolerance_setting);

// Releases the import model and its model; closes the current line input when one is
// open. Null is ignored.
void free_import_model(tag_import_model *im);

// Makes sym a time axis unless it already is one. 0 when sym is 0.
int make_time_axis(tag_import_model *im, uint32_t sym);
// The axis record of a time-axis symbol, null for any other symbol.
tag_time_axis *import_time_axis(tag_import_model *im, uint32_t sym);

// The series of current_data_variable for the element list (n elements, FCONST symbols)
// on current_time_axis, made when new. Null after message 141 (the variable stands on
// another axis) or 142 (it was met with another number of subscripts), both kind 5.
tag_data_series *find_data_series(tag_import_model *im, int n, const uint32_t *elements);

// The arrival number of time on current_time_axis, adding the time when it is new.
// exact compares times exactly; otherwise within the tolerance, which adapts to the data
// while the tolerance setting is not positive.
uint32_t time_axis_index(tag_import_model *im, double time, int exact);

// Adds a point in front of the series.
void add_data_point(tag_data_series *series, double value, uint32_t index);

// The symbol of name in the import model, made when new (the name is normalised in a copy).
uint32_t import_symbol(tag_import_model *im, const char *name);
// The symbol's display name (scratch memory).
const char *import_display_name(tag_import_model *im, uint32_t sym);
