// Run value helpers: the values of every variable of a loaded run at one time, writing a
// block of values in the width of a run file's version, and the NaN test.
#pragma once

#include <cstdint>

#include "engine/model/model_block.h"

struct tag_run_rec;

// Fills values (one f64 per value slot of the run's model: the level slots in mode 0, all
// slots in modes 1 and 2) with the run's values at the saved time nearest to time; a value
// whose type differs from its slot's in model (the one the values are for) is reported. The
// number of values; 0 when the run is not loaded, time lies outside the run, or the lock
// is not had in time. Mode 1 also keeps the chosen time index plus one in
// this_session().last_time_index; mode 2 reads every slot as a series.
int64_t run_values_at_time(model_hnd model, int run, double *values, int mode, double time);

// Writes count values at byte offset of the run's file in the width of its version
// (values outside the f32 range are clamped for 4-byte files). file_write's result, or 0
// for a version other than 300, 364, 400 and 464.
int64_t write_value_block(int file, const tag_run_rec *run, int64_t count, int64_t offset, const double *values);

// 1 when x is a NaN (infinities are not), else 0.
int is_nan(double x);
int value_is_nan(double x);
