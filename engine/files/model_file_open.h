// Opening model files of every kind: the one reader of model text files, the remembered
// model directory that relative engine names resolve against, and the Excel aliases that
// a model text file's settings name before the model is checked.
//
// Order for a text model: open_model_file -> load_model_text (equations parsed, the sketch
// and graph sections kept, the model checked) -> read_model_settings -> the model window
// (headless: the model becomes the current model) -> the current-model state refreshed.
#pragma once

#include <string>

#include "engine/model/model_block.h"

struct tag_engine_preferences;

// The model of a file, or a new model (from_file 0, or the file name "()") with default
// settings. Headless, the model is made current through set_current_model with no window
// (ownership 0: the caller owns it). A binary model that carries its model text is read
// again from that text (reread_embedded_model_text). ask_level 1 or more lets a new model
// start with the settings dialog, which has no headless form; a negative ask_level
// suppresses the final failure message. path is the caller's text. preferences are the
// caller's: on the toolkit road (toolkit_gui) path is emptied when the open fails, the
// model's description goes to the toolkit's window, and a model read from a converted
// copy keeps its file's name. Null on failure (reported) and when a window already shows
// that file.
model_hnd open_model_file(int from_file, int ask_level, char *path, const tag_engine_preferences &preferences);

// Why path cannot be opened as a model, found before it is tried: 0 when it names a
// regular file (symbolic links followed); else the message to report with the path: the
// file does not exist (msg_model_missing), it is a folder, a pipe or another file that is
// not regular (msg_model_not_regular), or it cannot be looked at (msg_model_unreadable).
int model_path_problem(const char *path);
// model_path_problem said as an error with the path, the system's reason with it when the
// file cannot be looked at (a folder on its way that the user may not enter); whether there
// was one.
bool report_model_path_problem(const char *path);
// Whether model holds the whole text of the file it was read from: false when the reader
// kept it in spite of errors in its text that left text out of it (parse_dropped_items, a
// text that ended inside a macro, a file that is no text), so that saving it over that
// file loses the text left out. An equation that did not parse is kept as written and
// leaves the text whole, as do errors that only the model check finds.
bool model_text_read_whole(model_hnd model);
// Once the user agreed to write the model over its file (or it went to another file),
// there is nothing left to lose: the model counts as whole from then on.
void forget_text_left_out(model_hnd model);

// The first error of a model that failed its check, as the user is told of it: variable
// "VARIABLE (line N)" for an equation that did not parse, "VARIABLE: what" for a check
// error at a variable; else text, the check's first error; both empty when none was
// recorded.
struct tag_first_model_error {
    std::string variable;
    std::string text;
};
tag_first_model_error first_model_error(model_hnd model);

// How opening a model answers its questions. open_asks (the default): a window asks the
// user. A tool that cannot ask sets one of the other two, which say what becomes of a model
// whose equations do not all parse (when load_model_text is asked to keep one): kept or
// refused; a side copy beside the file is then named, with what to do about it, and the
// file opened as named.
constexpr int open_asks = 0;
constexpr int open_keeps_syntax_errors = 1;
constexpr int open_refuses_syntax_errors = 2;
void set_open_answers(int answers);

// Makes directory (a "/" is added when missing) the process's working directory and the
// remembered model directory. In test mode with a directory remembered, the working
// directory goes back to the remembered one afterwards. On the toolkit road (toolkit_gui of
// the caller's preferences) a current model whose settings lock its folder keeps it: 1,
// nothing changed. 1 on success; 0 (message 1928, kind 8) when the directory cannot be
// entered or is null.
int set_model_directory(const char *directory, int test_only, const tag_engine_preferences &preferences);

// Reads a model text file (".mdl" added when the path has no extension) into a new model
// or, when existing is given, into that one. ask 1 lets a model with syntax errors be kept
// (set_open_answers), ask 0 drops it; *converted (when given) becomes 1 when the encoding question was answered;
// no_encoding_scan skips the search for bytes above 127. The views read take the look of
// new views under preferences, the caller's (view_look_of). The model (checked; a model
// that fails its check is still returned, with message 336), or null (reported). A model
// with syntax errors that is not kept gives null too, and the model that was current
// before the read is current again.
model_hnd load_model_text(const char *path, int ask, int *converted, int no_encoding_scan, model_hnd existing,
                          const tag_engine_preferences &preferences);

// Reads the lines 30 of the settings section kept with the model text into the model's
// Excel alias list, replacing an earlier list when at least one was found. 1, or 0 when
// the model has no settings record.
int preload_excel_aliases(model_hnd model);

// Non-zero while open_model_file runs on any thread, a new empty model included.
int model_open_in_progress();
