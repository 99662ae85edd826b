// The sensitivity state and parameter records that the control file reader fills and the
// sampler works on.
//
// Methods: 0 multivariate (M), 1 univariate (U), 2 Latin hypercube (L), 3 grid (G), 4 from
// a sample file (F), 5 a sample file cached for stochastic optimisation (never read from a
// file), 7 sensitivity to all (A).
// Status: -1 setup failed, 0 read and not sampled, 1 samples drawn.
#pragma once

#include <cstdint>
#include <cstdio>

#include "engine/model/model_block.h"

struct BlockPool;

constexpr int sens_multivariate = 0, sens_univariate = 1, sens_latin = 2, sens_grid = 3, sens_from_file = 4,
              sens_file_cached = 5, sens_to_all = 7;

// Distribution codes, in the order the random functions are numbered.
enum sens_distribution : uint32_t {
    sens_binomial = 0,
    sens_exponential = 1,
    sens_gamma = 2,
    sens_lookup = 3,
    sens_negative_binomial = 4,
    sens_normal = 5,
    sens_poisson = 6,
    sens_beta = 7,
    sens_triangular = 8,
    sens_uniform = 9,
    sens_weibull = 10,
    sens_vector = 11,
    sens_no_distribution = 0xffffffff,  // a parameter of a sample file
};

// The save flag of a sensitivity parameter's slot.
constexpr uint8_t sens_parameter_flag = 35;

struct tag_sens_param {
    double seed_argument;        // always 0: every draw uses the one sampling stream
    double *arguments[6];        // min, max, then by distribution; null past the count
    tag_sens_param *next;
    int64_t slot;
    double *samples;
    uint32_t n_samples;
    int32_t position;            // next sample; -1 a finished VECTOR (legacy sampling)
    int32_t done;                // the samples were used up once
    uint32_t distribution;
    double base_value;
    // The increment of a VECTOR as checked (clipped to the range): the record's own, so an
    // increment given by a variable never changes that variable.
    double own_increment;
};

struct tag_sens_state {
    int32_t simulation_count;
    int64_t seed;
    int32_t method;
    int32_t simulation_index;
    int32_t trace;
    uint8_t warnings;
    int32_t status;
    FILE *trace_file;
    tag_sens_param *parameters;
    tag_sens_param *current;
    double *constants;
    double **series;
    BlockPool *pool;             // records, numbers and samples; renewed by every reading
    // Legacy sampling: strata left (Latin hypercube), points per parameter (grid), and the
    // value the univariate parameter had before its simulation.
    int32_t legacy_remaining;
    int32_t legacy_points;
    double legacy_saved;
    char sample_file[1024];      // method F: the sample file, left open as the line input
};

// The one sensitivity state: one sensitivity run at a time.
tag_sens_state *sens_state();
// Frees what the state holds and resets it.
void free_sensitivity_state();

// Reads the control file into the state and the parameter list, and sets the save flag of
// every parameter slot to 35. Failures are reported as found; status -1 when the
// experiment cannot go on. Works on GV.current_model and the run's values (GV.value_vector,
// else the model's own).
void read_sensitivity_control(const char *name, uint8_t *save_flags);
// Null, or the text of the record's problem (a static text). May clip a VECTOR's
// increment to the range (a warning, kind 3, naming element).
const char *check_sensitivity_parameter(tag_sens_param *record, const char *element);
// The value an argument stands for: a number (kept in the state's pool), the run's value
// of a simulated variable, or with lookup set the run's record of a lookup; null when the
// text is none of these.
double *sensitivity_argument_value(model_hnd model, const char *text, int lookup);

// Sampling.
int32_t prepare_sensitivity_samples();
int next_sensitivity_sample();
int apply_next_sensitivity_sample();
int64_t sensitivity_simulation_count();
void restart_sensitivity_samples();
void restore_sensitivity_base_values();
double draw_sensitivity_value(tag_sens_param *record, int wrap);
void draw_parameter_samples(tag_sens_param *record, int32_t n, double *buffer, int32_t buffer_size);

// Legacy sampling (a negative seed): values drawn just before each simulation. Begin sets
// the positions, restarts the sampling stream and gives the number of simulations; next
// puts the values of the next simulation into the value vector (1), or ends the runs (0).
// Sample files are read by the sensitivity run itself: here they give no simulation.
int64_t begin_legacy_sampling();
int next_legacy_sample();
// The record's samples become n ascending stratum values (midpoints of equal strata for
// uniform and VECTOR parameters, the middle sorted draw of each stratum otherwise).
void stratify_legacy_parameter(tag_sens_param *record, int32_t n);
