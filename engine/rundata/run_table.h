// The saved values of a loaded run as a tab-separated table: a line with "Time" and the
// variable names, then one line per saved time. Shared by the table command and the run
// command's table output, so both write the same table.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct tag_run_rec;

// One column of the table: a variable element (or the times) and its saved values.
struct tag_table_column {
    std::string name;
    int32_t kind = 0;  // the variable's type; 0 for the times
    std::vector<double> values;
};

// One value block of a dataset (kind 'A') at file position entry spread over the n times
// of its axis: out[p] is the value at sorted time p, the missing value where the block's
// bitmap has no bit. false when the block does not fit the file or contradicts its bitmap.
bool read_dataset_block(tag_run_rec *r, uint64_t entry, int64_t n, double *out);

// The columns of the table write_run_table writes, the times first, with the number of
// saved times (a value per time in every column). 1, or 0 after a reported failure.
int read_run_table(int run, std::vector<tag_table_column> &columns, int64_t *n_times);

// Writes every saved variable of the loaded run (names in the run model's symbol order,
// one column per element) to out. Cells are "%g" of the stored value, "--" for the missing
// value, each followed by a tab; a variable saved as one value shows it on every line; the
// decimal point is always ".". A dataset (kind 'A') has a line per time of its "Time"
// axis and a column per element of the variables on that axis, "--" where a series has no
// point. 1, or 0 after a reported failure.
int write_run_table(int run, FILE *out);
// The same into the file at path, which is replaced only when the table was written whole.
int write_run_table_file(int run, const char *path);
// Given columns (n_times values each) as write_run_table writes a run's, to out or to the
// file at path (replaced only when written whole; a failure is reported). 1, or 0.
int write_table_columns(const std::vector<tag_table_column> &columns, int64_t n_times, FILE *out);
int write_table_columns_file(const std::vector<tag_table_column> &columns, int64_t n_times, const char *path);
