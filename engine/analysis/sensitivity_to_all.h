// Sensitivity to all (method A): after the base run every chosen constant is simulated
// once lowered and once raised by 10 %, each simulation recorded like any sensitivity
// simulation, and the run's table of what each record is, with its payoff lines, is
// appended after the records.
//
// Which constants: every element of node code 23 (CONSTANT) except the control variables
// (they would change the number of saved times), or only the names given on the control
// lines after the header line "400,A". Order: slot order, the -10 % run before the +10 %
// run. -10 % is value x 0.9, +10 % value x 1.1; a constant of 0 takes -0.1 and +0.1.
//
// The entry section (little-endian), at the file offset kept in the sensitivity header's
// bytes 20-27 (0: the file has none):
//   0   4   magic "SAE1"
//   4   i32 E entries (the base and one per simulation recorded)
//   8   i32 L payoff lines
//   12  i32 entry size in bytes (32)
//   16  E entries of 32 bytes:
//       0   i64 slot of the constant changed; -1 for the base
//       8   i32 run number: record index + 1; 0 the base
//       12  i8  direction: -1 lowered, +1 raised, 0 the base
//       13  u8  error flag: 1 a floating-point error ended the simulation
//       14  u16 zero
//       16  f64 the constant's default value (0 for the base)
//       24  f64 the value the simulation used (0 for the base)
//   then L payoff lines, each u32 byte count and the bytes (UTF-8, no terminating zero).
// Entry 0 is the base; entry k (k >= 1) describes record k - 1. A run stopped after k
// simulations has k + 1 entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/model_block.h"

#pragma pack(push, 4)
struct tag_sens_entry {
    int64_t slot;
    int32_t run_number;
    int8_t direction;
    uint8_t error;
    uint16_t zero;
    double default_value;
    double value;
};
#pragma pack(pop)
static_assert(sizeof(tag_sens_entry) == 32);
static_assert(offsetof(tag_sens_entry, default_value) == 16);

constexpr char sens_section_magic[4] = {'S', 'A', 'E', '1'};
constexpr uint32_t sens_section_head_bytes = 16;
// A sane bound on the payoff lines' text, so a damaged count cannot ask for gigabytes.
constexpr uint32_t sens_section_max_line = 1u << 20;

// The value a simulation of method A gives a constant: direction -1 lowers, +1 raises.
double sens_to_all_value(double base, int direction);

// Whether symbol is one of the control variables (INITIAL TIME, FINAL TIME, TIME STEP,
// SAVEPER, SIMULATION PAUSE): changing them would change the number of saved times, so no
// sensitivity simulation varies them.
bool is_sensitivity_control_symbol(model_hnd model, uint32_t symbol);

// The slots method A varies for the model, in slot order: the named constants (each name
// may be a subscript range; a name that is no constant is a warning, kind 3, and passed
// over, so the others still run), or with no names every constant element but the control variables.
std::vector<int64_t> sens_to_all_slots(model_hnd model, const std::vector<std::string> &names);

// The method A runs on the set-up base run, its run data file open as file (the
// sensitivity block written from the position the writer kept). Writes the header, the
// records, the entry section and the payoff lines (the run's payoff definition name: a
// file, or the reserved name of the main window's lines), commits and closes the file.
// The user's stop keeps the simulations done. 1, or -1 when the setup failed or a write
// failed (the previous file then stays).
int run_sensitivity_to_all(int file);
// The payoff definition method A's section takes its lines from; empty for none. Set by
// the caller before the run (pelgor-cli's --payoff, else the reserved name set by the
// sensitivity-to-all command).
void set_sensitivity_payoff_source(const char *name);
const char *sensitivity_payoff_source();

// A sensitivity-to-all run as its file holds it.
struct tag_sens_to_all_table {
    std::vector<tag_sens_entry> entries;
    std::vector<std::string> payoff_lines;
    int32_t n_saves = 0;        // N, the saved times of every series
};
// Reads the entry section of the loaded run (an index of the run table). 0, or -1 when
// the run has no sensitivity block or no entry section, or the file is damaged (message,
// kind 5); out is then empty.
int read_sensitivity_to_all(int run, tag_sens_to_all_table *out);

// The number of sensitivity simulations a loaded run (an index of the run table) recorded
// after its base run; -1, without a message, when it is no sensitivity run or its block
// does not fit its file.
int32_t sensitivity_simulations_recorded(int run);

// One simulation's series of a variable (name with subscripts) from a loaded sensitivity
// run: run_number 0 the base run's own series, k >= 1 record k - 1. values holds room
// values. The number of values (N, at most room); -1 when the variable (known to the run's
// model) was not recorded, no message; -2 when the name is unknown, the run number is out
// of range or the file cannot be read (reported, kind 5).
int64_t get_sensitivity_series(int run, int run_number, const char *variable, double *values, int64_t room);
