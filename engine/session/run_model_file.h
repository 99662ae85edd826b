// Running a model file from start to end without windows: open and check the model, run
// it under a chosen or the model's own run name, and tell the caller how the run ended and
// where its run data file is.
#pragma once

// How run_model_file ended.
constexpr int run_model_done = 0;           // finished; the run data file is written
constexpr int run_model_unopened = 1;       // the model file could not be read
constexpr int run_model_refused = 2;        // the model failed its check, or the run was refused or stopped
constexpr int run_model_failed = 3;         // the run ended on an error; the values up to it are written
constexpr int run_model_nothing_saved = 4;  // no time was saved, so no run data file was written
constexpr int run_model_no_memory = 5;      // refused or stopped: its saved values needed more memory than it had

// Opens the model file at path (it becomes the current model), runs it and leaves it
// open (the caller frees current_model()). run_name null or empty keeps the model's own
// run name; a relative run name lies in the model's folder. An existing run data file of
// that name is replaced unasked. Every problem is reported as it is found. *run_file
// receives the full path of the run data file when one was written (also after a failed
// run, whose values up to the error are kept), else null; a scratch text. data_runs, when
// given, replaces the model's data-file list (comma-separated run data files, relative to
// the model's folder; the file named last is searched first). save_list, when given,
// replaces the save list of the model's settings (a relative name lies in the model's
// folder). sens_control, when given, makes the run a sensitivity run: the base run and the
// simulations of that control file, recording what save_list (else the sensitivity save
// list of the model's settings) names.
int run_model_file(const char *path, const char *run_name, char **run_file, const char *data_runs = nullptr,
                   const char *save_list = nullptr, const char *sens_control = nullptr);
