// The sensitivity state and parameter records that the control file reader fills and the
// sampler works on.
//
// Methods: 0 multivariate (M), 1 univariate (U), 2 Latin hypercube (L), 3 grid (G), 4 from
// a sample file (F), 5 a sample file cached for stochastic optimisation (never read from a
// file), 7 sensitivity to all (A).
// Status: -1 setup failed, 0 read and not sampled, 1 samples drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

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

// The sensitivity header: the fixed part of the block a sensitivity run appends to its run
// data file, followed there by the C + S value-slot numbers (signed 64-bit each). Layout,
// little-endian:
//   0   i32 simulations done (written at the end)
//   4   i32 N, saved time points per series (set by the run data writer)
//   8   u64 file offset of the first simulation record
//   16  i32 save index of the current simulation (working field)
//   20  8   zero
//   28  u16 P parameters   30 u16 C recorded constants (P included)   32 u16 S saved series
//   34  u16 first-save-pending flag (working field)
// Then one record per simulation: C values (f64) at its first save, then N values per
// series in header order.
#pragma pack(push, 4)
struct tag_sens_header {
    int32_t n_done;
    int32_t n_saves;
    uint64_t first_record_off;
    int32_t save_index;
    uint8_t zero[8];
    uint16_t n_parameters;
    uint16_t n_constants;
    uint16_t n_series;
    uint16_t first_save_pending;
};
#pragma pack(pop)
static_assert(sizeof(tag_sens_header) == 36);
static_assert(offsetof(tag_sens_header, first_record_off) == 8);
static_assert(offsetof(tag_sens_header, n_parameters) == 28);

struct tag_sens_state {
    int32_t simulation_count;
    int64_t seed;
    int32_t method;
    int32_t simulation_index;
    int32_t trace;
    uint8_t warnings;
    int32_t status;
    FILE *trace_file;            // the trace's new file while it is written
    std::string trace_path;      // the trace file it replaces when the runs are kept
    std::string trace_temp;      // the new file's name for temp_file_replace
    int trace_error;             // errno of the first trace write that failed, else 0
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
    // The header and its C + S slot numbers (parameters, other constants, series), made
    // by the reader; null header when the setup failed.
    tag_sens_header *header;
    int64_t *header_slots;
    // While recording, the open run data file the records go to; -1 otherwise.
    int recording_file;
    bool recording;
    bool sample_file_open;       // method F: the sample file is the current line input
    const char *sample_input;    // its line input's name record, to know it again
    bool write_failed;           // a record or the header could not be written whole
    // Method F cached: the samples kept per parameter (cache_size each).
    int32_t cache_size;
    // The control lines came from the main window (the reserved name): so do the payoff
    // lines of method A.
    bool main_window_lists;
};

// The values an experiment reads and sets: the run context's (a set-up run's, else the
// checked model's arrays), else model's own; null when there are none.
double *experiment_values(model_hnd model);

// The one sensitivity state: one sensitivity run at a time.
tag_sens_state *sens_state();
// Frees what the state holds and resets it.
void free_sensitivity_state();

// Reads the control file into the state and the parameter list, and sets the save flag of
// every parameter slot to 35. Failures are reported as found; status -1 when the
// experiment cannot go on. Works on the run context's model and its values
// (experiment_values).
void read_sensitivity_control(const char *name, uint8_t *save_flags);
// Null, or the text of the record's problem (a static text). May clip a VECTOR's
// increment to the range (a warning, kind 3, naming element).
const char *check_sensitivity_parameter(tag_sens_param *record, const char *element);
// The value an argument stands for: a number (kept in the state's pool), the run's value
// of a simulated variable, or with lookup set the run's record of a lookup; null when the
// text is none of these.
double *sensitivity_argument_value(model_hnd model, const char *text, int lookup);

// Builds the header from the save flags: P slots flagged 35, C the parameters and the
// slots flagged 22 to 25, S the slots flagged 1 to 21. 0, or -1 (reported) when the counts
// do not fit the header.
int build_sensitivity_header(const uint8_t *save_flags, int64_t n_slots);
// The header as the run data writer fills it (N at byte 4); null when there is none.
uint8_t *sensitivity_header_bytes();

// Sensitivity runs on the set-up base run, its run data file open as file (kind 'S'; the
// block starts at the position the writer kept in the model's settings). Every variant
// finishes the header, commits the file after a complete write and closes it (a short
// write, message 1231, leaves the previous file as it was). run_sensitivity takes the
// legacy sampling for a negative seed. 1, or -1 when the setup failed, the grid is too
// large, a write failed or (legacy, cached) the user stopped.
int run_sensitivity(int file);
int run_sensitivity_simulations(int file);
int run_sensitivity_legacy(int file);
int run_sensitivity_cached(int file);
// The prepared samples without recording (stochastic optimisation); the base values are
// put back at the end. 1 or -1.
int run_sensitivity_without_file();
// The loop shared by the runs with and without recording: ends when the samples are used
// up, the user stops or a write fails.
void run_sensitivity_loop();
// Called at every save time of a simulation in mode 'S'.
void record_sensitivity_values();
// The constants buffer and the series buffers (N values each); false when the header or
// N is missing.
bool alloc_sensitivity_buffers();
// Method F: the next sample line into the parameters' slots; the number of values read,
// 0 at the end of the file (which is then closed).
int read_sensitivity_sample_line();
// The trace file beside the run's file, its two header lines, and one line per
// simulation (nothing while no trace file is open): from the values the simulation ended
// with and, univariate, the parameter it varied. The trace is written to a new file that
// replaces the old trace only when it is closed with the runs kept, so that runs whose
// file was not written, a failed write and a kill all leave the old trace as it was.
bool open_sensitivity_trace(const char *run_name);
void write_sensitivity_trace_header();
void write_sensitivity_trace_line(const double *values, const tag_sens_param *varied);
// Ends the trace (nothing while none is open): keep puts it in place of the old one,
// saying so when that fails (kind 5); otherwise it is thrown away.
void close_sensitivity_trace(bool keep);
// The trace file's name for a run name: the name without its extension, "_",
// "_sens_trace.tab".
std::string sensitivity_trace_name(const char *run_name);
// The number at the start of a sample file's field (blanks before it skipped, a TAB ends
// the field): false when the field holds none.
bool sample_field_number(const char *field, double *out);
// Closes the sample file of method F when it is open and still the current line input.
// sensitivity_sample_file_current tells whether it is.
bool sensitivity_sample_file_current();
void close_sensitivity_sample_file();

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
int64_t begin_legacy_sampling();
int next_legacy_sample();
// The record's samples become n ascending stratum values (midpoints of equal strata for
// uniform and VECTOR parameters, the middle sorted draw of each stratum otherwise).
void stratify_legacy_parameter(tag_sens_param *record, int32_t n);
