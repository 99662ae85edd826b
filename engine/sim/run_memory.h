// The memory a run may give its saved values: the limit (the "RunMemoryLimit" setting, else
// half the physical memory), the estimate on which a run is refused before its time loop,
// and the account the save step keeps, so that a run whose FINAL TIME or SAVEPER moves
// while it runs still stops at the limit instead of taking the machine's memory.
#pragma once

#include <cstdint>
#include <string>

// The number of saves a run makes from time to final_time, one every saveper and at most
// one per time_step, the first at time. Infinite for values that are not finite.
double run_save_count(double time, double final_time, double saveper, double time_step);

// Bytes the saved values of n_saves saves of n_saved variables take at most: the values,
// the chain's change maps and records, and the run file writer's copy of one series. A
// double: the figure of an absurd run does not fit 64 bits.
double saved_values_bytes(double n_saves, int64_t n_saved);

// Bytes a run may give its saved values: run_ctx->memory_limit_mb (the limit its caller gave
// simulate) when it is set (positive), else half the physical memory.
uint64_t run_memory_limit();

// Whether bytes fit the limit; when they do not, the run is marked as lacking memory (the
// caller says why).
bool fits_run_memory(double bytes);

// Before the first save of a run (time, FINAL TIME, SAVEPER and TIME STEP known): 0 when
// the saved values fit the limit; else -1 after reporting (kind 5) how much they need,
// the limit, and the saves and variables that make it. Also opens the save step's account.
int check_saved_values_memory();

// The save step's account: whether bytes more of saved values still fit (they are then
// counted), else false with the run marked as lacking memory. Reset by
// check_saved_values_memory and when the saved values are released.
bool take_saved_values_memory(uint64_t bytes);
void reset_saved_values_memory();

// Whether the last run was refused or stopped because its saved values needed more memory
// than it had: marked where that is found, cleared when a run is set up.
bool run_lacked_memory();
void mark_run_lacked_memory();
void clear_run_lacked_memory();

// A finite size for people: "640 kB", "512 MB", "17.2 GB".
std::string memory_size_text(double bytes);
