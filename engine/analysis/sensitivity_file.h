// The sensitivity block's writing steps that every sensitivity method shares: the header
// at the block's start, the header completed, the file committed, one recorded simulation.
// For the engine/analysis sensitivity files only.
#pragma once

#include <cstdint>

// Seeks to the block and writes the header with its slot numbers; the first-record offset
// becomes the position reached. False after a failed seek or write.
bool sens_write_header(int file);
// The header's fixed part again, with the count of records in the file (and whatever the
// caller put in its spare bytes); the position is then at the end of the fixed part.
bool sens_finish_header(int file, int32_t records);
// Commits the file when every write went through, else closes it unwritten so that the
// previous file stays (message 1231, kind 8); result, or -1.
int sens_close_run_file(int file, int result);
// One simulation of the current values, recorded to the recording file when recording is
// on: 1 made (and written), 0 a write failed, -1 stopped inside. *faulted (when given)
// tells whether a floating-point error ended it.
int sens_simulate_sample(const char *error_line_format, bool *faulted);

// The bytes of one record: the constants, then each series' saves.
int64_t sens_record_bytes();

struct tag_sens_recording;
// sens_simulate_sample without the write: the simulation of the calling thread's context
// into its recording (a worker's own, else the shared one); 1 made, -1 stopped inside.
int sens_simulate_unwritten(const char *error_line_format, bool *faulted);
// Writes the record of a simulation from a recording (a worker's); false after a short
// write. Its writeback is the caller's to start.
bool sens_write_recorded(const tag_sens_recording &r);
// The check sens_write_recorded makes before writing: a recording of another number of
// saves is reported and its missing saves are filled in. For a worker whose record another
// thread writes; the message is the caller's to keep in run order.
void sens_check_recorded(const tag_sens_recording &r);
// The header's save position as sens_write_recorded leaves it, for a record written so.
void sens_keep_recorded_position(const tag_sens_recording &r);
