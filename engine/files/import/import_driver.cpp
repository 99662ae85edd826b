// The data import command and the driver of the text imports.
#include "engine/files/import/import_driver.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/files/display_run_fields.h"
#include "engine/runtime/engine_services.h"
#include "engine/runtime/message_ids.h"
#include "engine/files/import/import_model.h"
#include "engine/files/import/import_run_writer.h"
#include "engine/files/import/refmode_import.h"
#include "engine/files/import/sheet_format.h"
#include "engine/files/import/text_data_readers.h"
#include "engine/files/graph_definitions.h"
#include "engine/runtime/gui_services.h"
#include "engine/files/run_output_confirm.h"
#include "engine/files/settings_record.h"
#include "engine/model/parse_nodes.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/scratch_record.h"
#include "engine/runtime/sync.h"
#include "engine/runtime/message_tally.h"

namespace {

// The message counters and report limits that one import starts and ends with.
void reset_import_counters()
{
    // finish_import and import_sheet_data decide by the plain counts, not by differences, so
    // counts left from earlier work would make a good import fail.
    for (int kind : {msg_info, msg_warning, msg_error}) set_message_count(kind, 0);
    set_message_limits({});
}

// The quiet level of the import of a set of reference modes, whose messages below the boxes
// are counted, not shown.
constexpr int8_t quiet_set_import_level = 20;

// The steps every import shares once its reader is done: the reading's summary, ranges,
// slots, time order, the dataset written beside its name and renamed, and the display run.
// Frees im. 0 when nothing was written; 1, or for a set the result of add_display_run.
int finish_import(model_hnd model, tag_import_model *im, const std::string &source_name, const std::string &run_path,
                  int existed, bool set, const char *sheet_name)
{
    // Taken first, because the report below and the later resets change the counters. They cover
    // everything since the caller's reset, that is the whole reading.
    int warnings = message_count(msg_warning), errors = message_count(msg_error);
    if (warnings || errors)
        report(0, msg_info, "Encountered %d warnings and %d errors reading data", warnings, errors);
    // Ends the state the callers switch on just before their reader starts; it is cleared here
    // ahead of the first early return.
    text_path.data_reading = 0;

    // A single reading error drops the whole import, while warnings let it go on. For a set the
    // closing box is left out.
    if (errors) {
        report(0, msg_info, "%s", GetResourceString(msg_import_read_failed));
        free_import_model(im);
        if (!set) report(0, msg_box_error, "%s", GetResourceString(msg_import_nothing));
        reset_import_counters();
        return 0;
    }
    // Starts the count afresh, so that the test after build_import_ranges sees errors from the
    // ranges alone.
    reset_import_counters();
    build_import_ranges(im);
    if (message_count(msg_error)) {
        free_import_model(im);
        report(0, msg_box_error, "%s", GetResourceString(msg_import_ranges_failed));
        reset_import_counters();
        return 0;
    }
    // From here the order matters: the symbol list is compacted before slots are given out, and
    // slots and times are settled before write_import_run reads the model.
    compact_symbol_list(im->model);
    assign_import_slots(im);
    renumber_import_times(im);
    int written = write_import_run(im, source_name.c_str(), run_path.c_str(), set, sheet_name);
    // Read before the resets below, which would wipe the number that the message boxes depend on.
    int write_errors = message_count(msg_error);
    free_import_model(im);
    if (!written) {
        // a dataset that was not written whole is not there to be shown
        reset_import_counters();
        return 0;
    }
    if (!set) {
        if (write_errors == 1) report(0, msg_box_error, "%s", GetResourceString(msg_import_write_one_error));
        else if (write_errors) report(0, msg_box_error, GetResourceString(msg_import_write_errors), write_errors);
    }
    // The third argument is 1 only for a single import whose dataset did not exist before. Without
    // a model there is no display list to add to, and the import still counts as done.
    int added = model ? engine_services.add_display_run(model, !set && existed == 0 ? 1 : 0, run_path.c_str(), 0, 0) : 1;
    reset_import_counters();
    return set ? added : 1;
}

}  // namespace

// Tests run from exact names to first letters: csv and dat are matched whole, then any extension
// starting with x is a workbook and any starting with w is WK1. A missing extension and all
// others, such as tab or txt, give a text sheet.
int import_kind_of_path(const char *path)
{
    const char *ext = file_extension(path);
    if (!ext || !*ext) return import_kind_text_sheet;
    if (strcasecmp(ext, "csv") == 0) return import_kind_csv_sheet;
    if (strcasecmp(ext, "dat") == 0) return import_kind_block;
    if (ext[0] == 'x' || ext[0] == 'X') return import_kind_workbook;
    if (ext[0] == 'w' || ext[0] == 'W') return import_kind_wk1;
    return import_kind_text_sheet;
}

// For a single file the caller must already have pushed the source as line input. Returns -1 when
// the output file is not confirmed, and otherwise the result of finish_import.
int import_data_file(model_hnd model, const char *source, const char *run_name, tag_refmode_set *set, int quiet,
                     int kind)
{
    reset_import_counters();
    // Held in an optional so that the quiet level applies only to sets, yet lasts until the
    // function returns and so covers finish_import as well.
    std::optional<quiet_level_scope> hush;
    if (set) hush.emplace(quiet_set_import_level);

    // The extension is taken off before the confirmation and the run data one put on afterwards.
    // The confirmation gets the address of name and may change it, so run_path has to be built
    // from name after that call.
    char *name = change_extension(run_name, file_kind_none, 1);
    int existed = confirm_run_output_file(model, &name, quiet);
    if (existed < 0) return -1;
    std::string run_path = change_extension(name, file_kind_run_data_x, 1);
    std::string source_name = source ? source : "";

    set_report_window_title(GetResourceString(msg_import_title));
    reset_parse_pool();

    // Stays 0 for extensions other than tab and csv. Only the time-column and value-line readers
    // are given it.
    char delimiter = 0;
    const char *ext = file_extension(source_name.c_str());
    if (ext && strcasecmp(ext, "tab") == 0) delimiter = '\t';
    else if (ext && strcasecmp(ext, "csv") == 0) delimiter = ',';

    tag_import_model *im = new_import_model(source_name.c_str(), import_tolerance_setting);
    text_path.data_reading = 1;
    if (set) {
        read_refmode_set_data(im, model, set);
    } else if (kind == import_kind_time_columns || kind == import_kind_value_lines) {
        int read = kind == import_kind_time_columns ? read_time_column_data(im, delimiter)
                                                    : read_value_line_data(im, delimiter);
        // A reader that stops without having reported anything is taken as cancelled. The message
        // is sent as an error on purpose: finish_import looks only at the error count, and this is
        // what makes it discard the partly filled model.
        if (!read && message_count(msg_error) == 0) report(0, msg_error, "Read canceled by user");
    } else {
        read_block_data(im);
    }
    return finish_import(model, im, source_name, run_path, existed, set != nullptr, nullptr);
}

namespace {

// The source as the layout dialog names it: a workbook's chosen sheet after its file.
std::string layout_source_text(int mode, const std::string &source, const std::string &sheet)
{
    const char *extension = file_extension(source.c_str());
    bool open_xml = extension && (strcasecmp(extension, "xlsx") == 0 || strcasecmp(extension, "xlsm") == 0);
    // Only mode 3 with an xlsx or xlsm file shows the sheet: book.xlsx with sheet Q1 gives
    // "book.xlsx : Sheet : Q1", while an xls file gives its path alone. The result is cut to 1024
    // characters.
    std::string text = mode == 3 && open_xml && !sheet.empty() ? source + " : Sheet : " + sheet : source;
    return text.substr(0, 1024);
}

// An owner asks for the engine's own layout dialog over it instead of the toolkit's.
int edit_layout(tag_import_grid *grid, void *owner)
{
    return owner ? gui_services.engine_import_layout(grid) : gui_services.newgui_import_layout(grid);
}

}  // namespace

// Works in two stages: the grid is read and its layout settled by defaults, format file or dialog,
// and only then is the output confirmed and the grid turned into an import model. Returns -1 when
// the read or the confirmation gives a negative result, 0 on failure or a cancelled layout.
int import_sheet_data(model_hnd model, int mode, const char *source, std::string *sheet, const char *run_name,
                      const char *format_file, int quiet, int by_columns, int ask_layout, void *layout_owner,
                      std::string *run_written)
{
    reset_import_counters();
    std::string source_name = source ? source : "";
    std::string sheet_name = sheet ? *sheet : "";
    tag_import_grid grid;
    // The reader may change the sheet name, which is why it goes back to the caller and is used
    // below for the layout text and the run's name.
    int read = read_sheet_grid(&grid, mode, source_name.c_str(), &sheet_name);
    if (read < 0) return -1;
    if (sheet) *sheet = sheet_name;
    // Defaults go in first, so that the format file or the dialog changes a complete layout.
    set_grid_defaults(&grid, by_columns);
    if (format_file && *format_file && !read_format_file(&grid, format_file)) {
        report(0, msg_box_error, GetResourceString(msg_format_file_unreadable), format_file);
        return 0;
    }
    grid.source_text = layout_source_text(mode, source_name, sheet_name);
    // A format file settles the layout by itself, so the dialog is left out even when ask_layout
    // is set.
    if (ask_layout && !(format_file && *format_file) && !edit_layout(&grid, layout_owner)) return 0;

    // the run: the name given, else the sheet's, else the source's
    std::string base = run_name && *run_name ? run_name : !sheet_name.empty() ? sheet_name : source_name;
    char *name = change_extension(base.c_str(), file_kind_none, 1);
    int existed = confirm_run_output_file(model, &name, quiet);
    if (existed < 0) return -1;
    std::string run_path = change_extension(name, file_kind_run_data_x, 1);
    reset_parse_pool();
    // Clears errors counted so far, so that the test below reflects only the names and
    // substitution files.
    set_message_count(msg_error, 0);
    if ((grid.flags & grid_flag_names_file) && !grid.names_file.empty()) read_names_file(&grid);
    for (const std::string &entry : grid.substitutions) apply_substitution_file(&grid, entry, 0);
    if (message_count(msg_error)) {
        report(0, msg_box_error, "%s", GetResourceString(msg_format_files_failed));
        reset_import_counters();
        return 0;
    }
    set_report_window_title(GetResourceString(msg_sheet_import_title));
    // Sheets are imported with a tolerance of 0, unlike import_data_file, which uses
    // import_tolerance_setting.
    tag_import_model *im = new_import_model(source_name.c_str(), 0);
    text_path.data_reading = 1;
    import_by_format(im, &grid);
    // its cells are in the import model now: the dataset is written without them
    std::vector<std::unique_ptr<tag_grid_row>>().swap(grid.rows);
    bool workbook = mode == 3 && !sheet_name.empty();
    const int result = finish_import(model, im, source_name, run_path, existed, false, workbook ? sheet_name.c_str() : nullptr);
    // Set only on success, so a caller's string keeps its old content after a failure.
    if (run_written && result > 0) *run_written = run_path;
    return result;
}

// An args count of 0 marks an interactive import: it asks for the source, shows the layout dialog
// and ends with a message box. With arguments, the same steps run without these unless a leading ?
// or force_dialog asks for them.
int import_data_command(model_hnd model, int kind, int force_dialog, int by_columns, void *parent,
                        const tag_import_args *args, bool ask_before_replacing)
{
    tag_import_args none;
    if (!args) args = &none;
    const char *source_arg = args->count > 0 ? args->arg[0] : nullptr;
    const char *run_arg = args->count > 1 ? args->arg[1] : nullptr;
    // The meaning of the last two depends on the kind. For block, value-line and time-column files
    // the third is a code page; for sheets it is the format file, and the fourth is then the code
    // page of a text sheet or the sheet name of a workbook.
    const char *third = args->count > 2 ? args->arg[2] : nullptr;
    const char *fourth = args->count > 3 ? args->arg[3] : nullptr;

    std::string source;
    // The text after a leading ? becomes the title of the file prompt, so "?Pick data" asks under
    // "Pick data". A cancelled prompt ends the command with 0.
    if (!source_arg || source_arg[0] == '?') {
        const char *title = source_arg ? source_arg + 1 : GetResourceString(msg_import_choose_file);
        char *chosen = prompt_file_name(title, "", 0, 0, 0, 0, 0, 0, "dat");
        if (!chosen || !*chosen) return 0;
        source = chosen;
    } else {
        source = source_arg;
    }
    std::string run_name = run_arg ? run_arg : "";
    if (run_arg && run_arg[0] == '?') {
        char *chosen = prompt_file_name(run_arg + 1, "", 1, 8, 0, 3, 0, 0, "ydfx");
        if (!chosen || !*chosen) return 0;
        run_name = chosen;
    }
    if (kind == import_kind_by_extension) kind = import_kind_of_path(source.c_str());
    // Any run name given, typed, chosen at the prompt or starting with !, makes the import quiet;
    // without one the confirmation may ask, unless ask_before_replacing is false.
    int quiet = !run_name.empty() && run_name[0] != '!' ? 1 : 0;
    if (run_arg && run_arg[0] == '!') quiet = 1;
    if (!ask_before_replacing) quiet = 1;
    // With no name, or one starting with !, the dataset takes the source's name with the run data
    // extension. An interactive workbook import keeps the name empty, so that import_sheet_data
    // can name the run after the sheet chosen.
    if (run_name.empty() || run_name[0] == '!') {
        if (!(kind == import_kind_workbook && args->count == 0))
            run_name = change_extension(source.c_str(), file_kind_run_data_x, 1);
    }

    // a script's import with arguments shows no layout unless told to
    int ask_layout = args->count == 0 || force_dialog ? 1 : 0;
    int result = 0;
    switch (kind) {
    case import_kind_block:
    case import_kind_value_lines:
    case import_kind_time_columns: {
        int code_page = third ? atoi(third) : 0;
        // The readers take their lines from the current line input, so the file has to be pushed
        // before import_data_file is called.
        if (!push_line_input_file(source.c_str(), 0, 0, code_page)) {
            report_input_not_opened(msg_box_error, msg_import_cannot_open, msg_import_not_opened, source.c_str());
            return 0;
        }
        result = import_data_file(model, source.c_str(), run_name.c_str(), nullptr, quiet, kind);
        break;
    }
    case import_kind_none:
        return 0;
    case import_kind_text_sheet:
    case import_kind_csv_sheet:
    case import_kind_text_sheet_2: {
        int code_page = fourth ? atoi(fourth) : 0;
        // Without a code page argument a text sheet passes -1, where the block kinds above pass 0.
        if (!push_line_input_file(source.c_str(), 0, 0, code_page ? code_page : -1)) {
            report_input_not_opened(msg_box_error, msg_import_cannot_open, msg_import_not_opened, source.c_str());
            return 0;
        }
        std::string sheet;
        // run_name is both the input name and the place for the written path. This works because
        // import_sheet_data copies the name into its own string before it assigns to run_written,
        // which may invalidate the pointer passed in.
        result = import_sheet_data(model, 0, source.c_str(), &sheet, run_name.empty() ? nullptr : run_name.c_str(),
                                   third, quiet, by_columns, ask_layout, parent, &run_name);
        if (text_path.input_kind != 0) pop_line_input();
        break;
    }
    default: {
        // WK1 and workbooks: the sheet import opens the file itself
        std::string sheet = fourth ? fourth : "";
        // WK1 files go in as mode 1 and every other kind that lands here as mode 3.
        result = import_sheet_data(model, kind == import_kind_wk1 ? 1 : 3, source.c_str(), &sheet,
                                   run_name.empty() ? nullptr : run_name.c_str(), third, quiet, by_columns,
                                   ask_layout, parent, &run_name);
        break;
    }
    }
    // an interactive import that went well says so in a box, naming the run it wrote (a
    // workbook's is named after the sheet chosen); a script's does not
    if (result > 0 && args->count == 0) report(0, msg_box_info, GetResourceString(msg_import_done), run_name.c_str());
    if (result != 0) refresh_sketch_sliders();
    return result;
}

namespace {

// Carries the command's settings through the single pointer that run_in_thread hands to
// import_job.
struct tag_import_job {
    model_hnd model;
    int kind;
    bool ask_before_replacing;
};

int import_job(void *argument)
{
    const auto *job = static_cast<const tag_import_job *>(argument);
    // Null arguments make this the interactive form of the command, with the kind and the
    // replacing choice taken from the job.
    return import_data_command(job->model, job->kind, 0, 0, nullptr, nullptr, job->ask_before_replacing);
}

}  // namespace

void start_import_data_command(model_hnd model, int kind, bool ask_before_replacing)
{
    // The record comes from scratch storage and not from this function's stack, since the thread
    // may still read it after the function has returned. If none can be had, no import is started.
    auto *job = scratch_record<tag_import_job>();
    if (!job) return;
    *job = tag_import_job{model, kind, ask_before_replacing};
    run_in_thread(import_job, job, 0);
}
