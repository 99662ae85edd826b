// The data import command and the driver of the text imports: choosing the reader by
// kind, reading into an import model, deriving ranges and writing the dataset, then adding
// it to the model's display runs.
#pragma once

#include <string>

#include "engine/model/model_block.h"

struct tag_refmode_set;

// Import kinds of import_data_command.
constexpr int import_kind_by_extension = -1;
constexpr int import_kind_block = 0;
constexpr int import_kind_text_sheet = 1;
constexpr int import_kind_wk1 = 2;
constexpr int import_kind_workbook = 3;
constexpr int import_kind_value_lines = 4;
constexpr int import_kind_csv_sheet = 5;
constexpr int import_kind_time_columns = 6;
constexpr int import_kind_none = 7;
constexpr int import_kind_text_sheet_2 = 8;

// The command's script arguments: source ("?title" asks), run name ("?title" asks; empty
// or "!..." derives it from the source), then the code page or format file, then the code
// page or sheet name, as the kind reads them. Null entries are absent; count 0 means the
// command runs without arguments (interactively).
struct tag_import_args {
    const char *arg[4] = {nullptr, nullptr, nullptr, nullptr};
    int count = 0;
};

// The whole import into model's runs. 0 when nothing was imported or the import failed, -1
// when the output question was cancelled (or a sheet cannot be read), otherwise non-zero. A
// parent (the caller's window) shows a sheet's layout in the engine's own dialog. Without
// ask_before_replacing (the caller's session_asks_before_replacing_run) an existing run data file is
// replaced unasked.
int import_data_command(model_hnd model, int kind, int force_dialog, int by_columns, void *parent,
                        const tag_import_args *args, bool ask_before_replacing);

// The menu command's form: the import of that kind into model's runs on a worker thread
// (the model, the kind and ask_before_replacing travel in the job's argument); returns at
// once.
void start_import_data_command(model_hnd model, int kind, bool ask_before_replacing);

// The driver of the text and reference-mode imports: reads the open line input (or the
// set), writes run_name (its extension replaced) and adds it to model's display runs.
// -1 when the output check was cancelled, 0 on failure, else 1 (a file) or the result of
// add_display_run (a set).
int import_data_file(model_hnd model, const char *source, const char *run_name, tag_refmode_set *set, int quiet,
                     int kind);

// The sheet import: the cells of a text sheet (mode 0, the current line input), a WK1 file
// (1) or a workbook (3, the sheet named in *sheet, which receives the one chosen) laid out
// by the format file (else the defaults: names in the first column, times in the row
// named Time). 1 after an import, 0 when it failed, -1 when the file cannot be read or
// the output check was cancelled.
// With ask_layout (an interactive import without a format file) the layout is shown for
// editing first (newgui_import_layout; engine_import_layout when layout_owner, a window
// of the caller, is given); declining it imports nothing (0). *run_written (when given)
// receives the run data file written: the name given, else the sheet's, else the source's.
int import_sheet_data(model_hnd model, int mode, const char *source, std::string *sheet, const char *run_name,
                      const char *format_file, int quiet, int by_columns, int ask_layout = 0,
                      void *layout_owner = nullptr, std::string *run_written = nullptr);

// The kind that a file's extension chooses for kind -1.
int import_kind_of_path(const char *path);
