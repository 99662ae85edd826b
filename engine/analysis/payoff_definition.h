// Payoff definitions: the lines of a ".ypd" file (or the sensitivity-to-all lines) turned
// into payoff elements, policy elements that count a variable with a weight and
// calibration elements that compare a variable with data, sorted into class lists.
//
// File format, one item per line (text in braces is a comment):
//   *C<options>   calibration section; options B D G H K N O P R Y (distribution), L
//                 (log), E (flag); "*Calibration" (second letter A) takes the defaults
//   *P<options>   policy section; options A I F (time mode), L, E; "*Policy" the defaults
//   ! or :        a comment line
//   policy line        variable [/] weight
//   calibration line   model variable [| data name] [/] weight
// A weight that starts with a letter names a weight variable; otherwise it is a number.
#pragma once

#include <cstdint>

struct BlockPool;

struct tag_payoff_element {
    double *weight;              // a private cell holding a number, or a weight variable's slot
    double *value;               // the model variable's slot
    tag_payoff_element *next;    // all elements in reading order
    tag_payoff_element *next_in_class;
    uint8_t *data_present;       // against a series: bit k set when save time k has a point
    double *compare_value;       // against a variable: its slot
    uint32_t bitmap_size;
    double *data_values;         // against a series: the values left after merging
    uint32_t data_count;
    const char *text;            // display form: "var/weight" or "var|data/weight"
    char kind;                   // 'P' policy, 'C' calibration
    char distribution;           // N G K O R H Y P D B
    char time_mode;              // A I F
    char transform;              // N or L
    int8_t source;               // 0 data series, 1 data variable, -1 model variable
    uint8_t data_source;         // the data-source number of the series' run
    uint8_t e_flag;              // on the first element of a line whose header had E
};

struct tag_payoff_state {
    tag_payoff_element *elements;
    tag_payoff_element *calib_data;
    tag_payoff_element *calib_model;
    tag_payoff_element *policy_always;
    tag_payoff_element *policy_initial;
    tag_payoff_element *policy_final;
    int32_t element_count;
    int32_t calib_count;
    double *calib_values;
    // Set by the run set-up before reading: its block pool (elements live as long as it)
    // and the save times of the run, which series points are matched to. Without a pool
    // the state keeps one of its own until free_payoff_state.
    BlockPool *pool;
    const double *save_times;
    int32_t n_save_times;
};

// The one payoff state of the engine.
tag_payoff_state *payoff_state();
// Clears the state, freeing a pool of its own.
void free_payoff_state();

// Reads the definition (a file name, or "<<SENSITIVITYTOALL>>.YPD" for the lines the
// application keeps) against the current model and its run values; data_runs and
// sources are the run's data files (loaded-run numbers and their data-source numbers),
// max_points the most points any of them has. The number of elements; 0 when the input
// cannot be opened (message 1166) or yields none (message 2554). Each line in error is
// reported (kind 5) and dropped.
int32_t read_payoff_definition(const int *data_runs, const uint8_t *sources, int n_runs, int64_t max_points,
                               const char *name);
// Builds the five class lists from elements; each runs in the reverse of reading order.
void sort_payoff_elements();
