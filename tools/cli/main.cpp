// pelgor-cli: the headless entry to the engine for tests and batch users. It starts the
// engine without windows, runs one command and ends the engine again.
#include "engine/files/import/import_driver.h"
#include "engine/files/import/import_layer.h"
#include "engine/files/model_file_open.h"
#include "engine/files/model_text_encoding.h"
#include "engine/files/package_container.h"
#include "engine/files/save_model_as.h"
#include "engine/model/model_block.h"
#include "engine/model/model_check.h"
#include "engine/model/model_writer.h"
#include "engine/model/model_layer.h"
#include "engine/model/parse_driver.h"
#include "engine/model/units_check.h"
#include "engine/runtime/abort.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/temp_file.h"
#include "engine/runtime/version_text.h"
#include "engine/runtime/write_failure.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_table.h"
#include "formats/xlsx/xlsx_run_table.h"
#include "engine/runtime/formats_services.h"
#include "formats/xmile/xmile_formats.h"
#include "engine/session/run_model_file.h"
#include "engine/runtime/session_record.h"
#include "engine/session/session.h"
#include "engine/analysis/sens_report.h"
#include "engine/analysis/sensitivity_pool.h"
#include "engine/analysis/sensitivity_to_all.h"
#include "engine/analysis/tools_layer.h"
#include "tools/cli/analysis_commands.h"
#include "tools/cli/output_names.h"
#include "tools/cli/game_command.h"
#include "tools/cli/plausor_command.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string>

namespace {

// The model kinds that the check reads through the model opener.
constexpr int kind_package = 34, kind_binary_model_x = 40, kind_package_x = 41;
// Interchange models, converted into model text beside them before they are read.
constexpr int kind_first_xmile = 43, kind_last_xmile = 46;

// The model text file to read for path: path itself, or for an interchange model the model
// text converted from it beside it; empty when the conversion failed (it said why).
std::string model_text_path(const char *path)
{
    int kind = file_kind_of(path, -1);
    if (kind < kind_first_xmile || kind > kind_last_xmile) return path;
    set_quiet_messages(0);
    char *converted = ImportXmileModel(path);
    set_quiet_messages(1);
    return converted ? converted : "";
}

constexpr int exit_ok = 0;
constexpr int exit_failed = 1;
constexpr int exit_usage = 2;

// Shown before the engine (and with it the language file) is started: on standard output
// when asked for, else on the error stream.
void print_usage(FILE *to)
{
    fputs("usage: pelgor-cli check [--units] MODEL\n"
          "       pelgor-cli save [--strict] MODEL OUT\n"
          "       pelgor-cli run MODEL [--run NAME] [--table FILE] [--data LIST] [--save-list FILE.lst]\n"
          "       pelgor-cli sensitivity MODEL CONTROL.ysc [--save-list FILE.lst] [--run NAME] [--payoff FILE]\n"
          "                  [--threads N] [--report OUT]\n"
          "       pelgor-cli table RUNFILE OUT [--simulation K]\n"
          "       pelgor-cli table RUNFILE OUT.xlsx [--sheets]\n"
          "       pelgor-cli import SOURCE [--run NAME] [--kind K] [--format FILE.frm] [--sheet NAME] [--columns]\n"
          "       pelgor-cli document MODEL OUT [--options LINE]\n"
          "       pelgor-cli loops MODEL VARIABLE\n"
          "       pelgor-cli plausor MODEL [CONSTRAINT]\n"
          "       pelgor-cli compare RUN1 RUN2 OUT\n"
          "       pelgor-cli game MODEL [--run NAME] [--data LIST] [--interval DT] [--set NAME=VALUE@TIME]...\n"
          "       pelgor-cli --help | --version\n"
          "  check MODEL      parse and check the model file MODEL; --units also checks its units\n"
          "                   (an XMILE model is first converted into model text beside it)\n"
          "  save MODEL OUT   read the whole model file and write it to the model file OUT (an XMILE\n"
          "                   model when OUT ends in .xmile, .xml, .stmx or .itmx); an equation\n"
          "                   that does not parse is written as it was read, with a warning;\n"
          "                   --strict refuses a model whose equations do not all parse\n"
          "  run MODEL        simulate the model and write its run data file NAME.ydfx (default: the\n"
          "                   model's run name) in the model's folder; --table also writes the saved\n"
          "                   values as a table to FILE; --data takes the data variables' values from\n"
          "                   the run data files of LIST (comma-separated, the last one first);\n"
          "                   --save-list saves only the variables FILE.lst names\n"
          "  sensitivity MODEL CONTROL.ysc  simulate the model, then the sensitivity simulations\n"
          "                   of CONTROL.ysc, recording the variables FILE.lst names (default: the\n"
          "                   model's sensitivity save list) after the base run in NAME.ydfx; a trace\n"
          "                   file, when the control file asks for one, goes beside it. A control file\n"
          "                   of method A (\"400,A\", then the constants to vary, none for all) runs\n"
          "                   each constant at -10 % and +10 %; --payoff names its payoff lines\n"
          "                   (\"name/weight\"), --report writes its sensitivity-to-all report to OUT;\n"
          "                   --threads N runs the sensitivity simulations on N workers (default:\n"
          "                   one per hardware thread; the file is the same for any N; a run with\n"
          "                   warnings on, a trace or data series runs them on one thread)\n"
          "  table RUNFILE OUT  write the saved values of the run data file RUNFILE as a table to OUT\n"
          "                   (a workbook when OUT ends in .xlsx: a row per variable, on one sheet, or\n"
          "                   with --sheets on seven sheets by variable kind); --simulation K writes\n"
          "                   the variables a sensitivity run recorded in its simulation K (0 the base)\n"
          "  import SOURCE    import the time series of SOURCE into the dataset NAME.ydfx (default: the\n"
          "                   source's name); K is the import kind (default: by the extension), the\n"
          "                   format file and sheet name lay out a sheet, --columns reads it by columns\n"
          "  document MODEL OUT  write the documentation of the whole model to OUT; LINE is the\n"
          "                   Document tool's option line (numbering, causes, uses, the current view)\n"
          "  loops MODEL VARIABLE  print the feedback loops through VARIABLE, shortest first\n"
          "  plausor MODEL    run the model's constraint tests (all, or the one named) and print the\n"
          "                   report; exits non-zero when a constraint failed\n"
          "  compare RUN1 RUN2 OUT  write what differs between two run data files (their constants\n"
          "                   and lookups) as a tab-separated table to OUT\n"
          "  game MODEL       play a game of the model to FINAL TIME, pausing every DT (default: its\n"
          "                   GAME INTERVAL, else SAVEPER), setting the gaming variable NAME to VALUE\n"
          "                   at the pause at TIME; --data as for run; writes the run data file as run does\n"
          "  --version        print the program's version\n",
          to);
}

// Parses the model file and checks the model as the toolkit GUI's check command does:
// every message is shown with its prefix as it is found. A failed check is one that
// counted an error (kind 5 or an error category); with_units adds the units check, whose
// errors fail it too.
int check_model_file_command(const char *given_path, bool with_units)
{
    if (report_model_path_problem(given_path)) return exit_failed;
    std::string text_path = model_text_path(given_path);
    if (text_path.empty()) return exit_failed;
    const char *path = text_path.c_str();
    model_hnd model = nullptr;
    int kind = file_kind_of(path, -1);
    bool opened = kind == file_kind_binary_model || kind == kind_binary_model_x || kind == kind_package ||
                  kind == kind_package_x;
    if (!opened) {
        // a text in the legacy code page is read as every other command reads it
        std::string copy;
        if (!unasked_model_text(path, &copy)) return exit_failed;
        int result = -1;
        session_clear_message_count(msg_error);
        model = load_model_equations(copy.empty() ? path : copy.c_str(), &result);
        const int open_error = errno;
        if (!copy.empty()) file_delete(copy.c_str(), 1);
        if (result < 0) {
            errno = open_error;
            report_input_not_opened(msg_error, msg_model_unreadable, msg_model_text_not_opened, path);
            return exit_failed;
        }
        // a text read with an error (a NUL byte left out) has errors, as its open and its
        // run say, though every equation read parses
        if (model && session_message_count(msg_error) != 0) {
            free_model(model, 0);
            model = nullptr;
        }
    } else {
        // Packages and binary models go through the model opener; its message boxes are
        // the batch user's only word on why a file cannot be read. A file it could read
        // only with errors (a damaged binary model read as text) fails; a sound one is
        // checked again below, which shows every message of the model.
        set_quiet_messages(0);
        model = session_open_model(path, 0);
        set_quiet_messages(1);
        session_forget_model(model);
        if (model && session_message_count(msg_error) != 0) {
            free_model(model, 0);
            model = nullptr;
        }
        if (!model) close_package(0);
        session_clear_message_count(msg_error);
    }
    if (!model) {
        fprintf(stderr, GetResourceString(msg_equations_failed), path);
        fputc('\n', stderr);
        return exit_failed;
    }
    printf(GetResourceString(msg_equations_parse), path);
    putchar('\n');
    fflush(stdout);

    bool passed = false;
    int units_errors = 0;
    {
        every_message_scope every(1);
        cache_builtin_symbols(model);
        passed = session_check_model(model, 1) == 1;
        if (passed && with_units) {
            session_use_model(model);
            check_units(model, nullptr);
            units_errors = units_report_error_count();
        }
    }
    fflush(stderr);
    session_forget_model(model);
    free_model(model, 0);
    if (opened) close_package(0);

    if (!passed) {
        fprintf(stderr, GetResourceString(msg_check_failed), path);
        fputc('\n', stderr);
        return exit_failed;
    }
    if (units_errors > 0) {
        if (units_errors == 1) fprintf(stderr, GetResourceString(msg_units_one_failed), path);
        else fprintf(stderr, GetResourceString(msg_units_failed), path, units_errors);
        fputc('\n', stderr);
        return exit_failed;
    }
    printf(GetResourceString(msg_check_passed), path);
    putchar('\n');
    return exit_ok;
}

// Writes the whole model file (equations, sketches, graph definitions, settings) to out;
// out is replaced only once it is written whole. An equation that does not parse is kept
// as written, with a warning; strict refuses such a model. Every message of the read is
// shown, so that the errors are named.
int save_model(const char *path, const char *out, bool strict)
{
    if (strict) set_open_answers(open_refuses_syntax_errors);
    // Opening the model makes its folder the working directory: the caller's names are
    // resolved first, so that a relative OUT lands where the caller stands.
    const char *here = current_directory();
    std::string model_path = expand_path(here, path);
    std::string out_path = expand_path(here, out);
    if (report_model_path_problem(model_path.c_str())) return exit_failed;
    // message boxes (why out cannot be written) are the batch user's only word
    int saved = 0;
    {
        every_message_scope every(1);
        set_quiet_messages(0);
        saved = session_save(model_path.c_str(), out_path.c_str());
        set_quiet_messages(1);
    }
    return saved ? exit_ok : exit_failed;
}

// Whether the name ends in the spreadsheet workbook extension (any case).
bool is_workbook_name(const char *name)
{
    size_t n = strlen(name);
    return n >= 5 && strcasecmp(name + n - 5, ".xlsx") == 0;
}

// Loads the run data file as a dataset and writes its saved values as a table to out: a
// workbook when out names one (on the seven sheets by variable kind with sheets), else
// tab-separated text. A file of exactly that name is read whatever its extension.
int write_table(const char *run_file, const char *out, bool sheets = false)
{
    if (output_is_an_input(out, {run_file})) return exit_failed;
    int run = load_run_as_given(run_file);
    if (run < 0) return exit_failed;
    int written = is_workbook_name(out) ? write_run_workbook(run, out, sheets ? 1 : 0) : write_run_table_file(run, out);
    unload_run(run);
    return written ? exit_ok : exit_failed;
}

// The table of one simulation of a sensitivity run: the times and every variable the run
// recorded, as that simulation gave them (0: the base run's whole table).
int write_simulation_table(const char *run_file, const char *out, int simulation)
{
    if (simulation == 0) return write_table(run_file, out);
    if (output_is_an_input(out, {run_file})) return exit_failed;
    int run = load_run_as_given(run_file);
    if (run < 0) return exit_failed;
    std::vector<tag_table_column> columns, recorded;
    int64_t n = 0;
    bool ok = read_run_table(run, columns, &n) == 1;
    for (size_t c = 0; ok && c < columns.size(); c++) {
        if (c == 0) {
            recorded.push_back(std::move(columns[c]));  // the times are the base run's
            continue;
        }
        int64_t got = get_sensitivity_series(run, simulation, columns[c].name.c_str(), columns[c].values.data(), n);
        if (got == n) recorded.push_back(std::move(columns[c]));
        else if (got < -1) ok = false;  // reported
    }
    ok = ok && write_table_columns_file(recorded, n, out) == 1;
    unload_run(run);
    return ok ? exit_ok : exit_failed;
}

// The sensitivity-to-all report of the run data file, written to out.
int write_sensitivity_report(const char *run_file, const char *out)
{
    int run = load_run_as_given(run_file);
    if (run < 0) return exit_failed;
    std::vector<tag_sens_report_row> rows;
    std::vector<std::string> lines;
    bool ok = sens_report_rows(run, &rows, &lines) == 0;
    unload_run(run);
    if (!ok) return exit_failed;
    std::string text = sens_report_text(lines, rows);
    // a new file put in place of the old report only when whole
    write_step failed = write_step::write;
    if (replace_file_contents(out, text.data(), text.size(), &failed)) return exit_ok;
    int error = errno;
    report_write_failure(msg_error, failed, error, GetResourceString(msg_sens_report_subject), out);
    return exit_failed;
}

// The options of the run command: MODEL, "--run NAME", "--table FILE" and "--save-list
// FILE" in any order; the sensitivity command takes MODEL, CONTROL, "--save-list" and
// "--run".
struct tag_run_args {
    const char *model = nullptr;
    const char *control = nullptr;  // the sensitivity command's control file
    const char *run_name = nullptr;
    const char *table = nullptr;
    const char *data = nullptr;
    const char *save_list = nullptr;
    const char *payoff = nullptr;   // the sensitivity command's payoff lines (method A)
    const char *threads = nullptr;
    const char *report = nullptr;   // where the sensitivity-to-all report goes
};

bool parse_run_args(int argc, char **argv, tag_run_args *args)
{
    if (argc < 3 || strcmp(argv[1], "run") != 0) return false;
    for (int i = 2; i < argc; i++) {
        const char **option = strcmp(argv[i], "--run") == 0     ? &args->run_name
                              : strcmp(argv[i], "--table") == 0 ? &args->table
                              : strcmp(argv[i], "--data") == 0  ? &args->data
                              : strcmp(argv[i], "--save-list") == 0 ? &args->save_list
                                                                : nullptr;
        if (option) {
            if (*option || i + 1 >= argc) return false;
            *option = argv[++i];
        } else if (args->model || argv[i][0] == '-') {
            return false;
        } else {
            args->model = argv[i];
        }
    }
    return args->model != nullptr;
}

bool parse_sensitivity_args(int argc, char **argv, tag_run_args *args)
{
    if (argc < 4 || strcmp(argv[1], "sensitivity") != 0) return false;
    for (int i = 2; i < argc; i++) {
        const char **option = strcmp(argv[i], "--run") == 0         ? &args->run_name
                              : strcmp(argv[i], "--save-list") == 0 ? &args->save_list
                              : strcmp(argv[i], "--payoff") == 0    ? &args->payoff
                              : strcmp(argv[i], "--threads") == 0   ? &args->threads
                              : strcmp(argv[i], "--report") == 0    ? &args->report
                                                                    : nullptr;
        if (option) {
            if (*option || i + 1 >= argc) return false;
            *option = argv[++i];
        } else if (argv[i][0] == '-' || (args->model && args->control)) {
            return false;
        } else {
            (args->model ? args->control : args->model) = argv[i];
        }
    }
    if (args->threads) {
        char *end = nullptr;
        long n = strtol(args->threads, &end, 10);
        if (end == args->threads || *end || n < 1 || n > 1024) return false;
    }
    return args->model && args->control;
}

// Simulates the model file and writes its run data file; with a table file, also the
// saved values as read back from that run data file, so that the table command on it gives
// the same bytes. Fails when the model cannot be run, the run ended on an error (its values
// up to the error are still written, with their table) or saved no time.
int run_model_command(const tag_run_args &args)
{
    // Opening the model makes its folder the working directory: the caller's names are
    // resolved first.
    const char *here = current_directory();
    std::string model_path = expand_path(here, args.model);
    std::string table_path = args.table ? expand_path(here, args.table) : "";
    std::string save_list_path = args.save_list ? expand_path(here, args.save_list) : "";
    std::string control_path = args.control ? expand_path(here, args.control) : "";
    std::string payoff_path = args.payoff ? expand_path(here, args.payoff) : "";
    std::string report_path = args.report ? expand_path(here, args.report) : "";
    set_sensitivity_payoff_source(payoff_path.c_str());
    set_sensitivity_threads(args.threads ? atoi(args.threads) : 0);
    if (report_model_path_problem(model_path.c_str())) return exit_failed;
    // the table and the report are written after the run: refused before it
    for (const std::string &out : {table_path, report_path})
        if (output_is_an_input(out.c_str(), {model_path.c_str(), save_list_path.c_str(), control_path.c_str(),
                                             payoff_path.c_str()}))
            return exit_failed;

    char *run_file = nullptr;
    int outcome = 0;
    {
        every_message_scope every(1);
        // why the model cannot be opened (a damaged package, say) is said in a message box,
        // the batch user's only word, as for check and save
        set_quiet_messages(0);
        outcome = session_run(model_path.c_str(), args.run_name, &run_file, args.data,
                              args.save_list ? save_list_path.c_str() : nullptr,
                              args.control ? control_path.c_str() : nullptr);
        set_quiet_messages(1);
    }
    std::string written = run_file ? run_file : "";
    session_close_current();
    fflush(stderr);

    bool table_ok = true;
    if (!written.empty() && args.table) table_ok = write_table(written.c_str(), table_path.c_str()) == exit_ok;
    if (!written.empty() && args.report && outcome == run_model_done)
        table_ok = write_sensitivity_report(written.c_str(), report_path.c_str()) == exit_ok;
    switch (outcome) {
    case run_model_done:
        printf(GetResourceString(msg_run_written), model_path.c_str(), written.c_str());
        putchar('\n');
        return table_ok ? exit_ok : exit_failed;
    case run_model_failed:
        fprintf(stderr, GetResourceString(msg_run_failed), model_path.c_str(), written.c_str());
        fputc('\n', stderr);
        return exit_failed;
    case run_model_nothing_saved:
        return exit_failed;  // the run said why
    case run_model_no_memory:
        fprintf(stderr, GetResourceString(msg_run_lacked_memory), model_path.c_str());
        fputc('\n', stderr);
        return exit_failed;
    default:
        fprintf(stderr, GetResourceString(msg_run_refused), model_path.c_str());
        fputc('\n', stderr);
        return exit_failed;
    }
}

// The options of the import command.
struct tag_import_cli_args {
    const char *source = nullptr;
    const char *run_name = nullptr;
    const char *kind = nullptr;
    const char *format = nullptr;
    const char *sheet = nullptr;
    bool by_columns = false;
};

bool parse_import_args(int argc, char **argv, tag_import_cli_args *args)
{
    if (argc < 3 || strcmp(argv[1], "import") != 0) return false;
    for (int i = 2; i < argc; i++) {
        const char **option = strcmp(argv[i], "--run") == 0      ? &args->run_name
                              : strcmp(argv[i], "--kind") == 0   ? &args->kind
                              : strcmp(argv[i], "--format") == 0 ? &args->format
                              : strcmp(argv[i], "--sheet") == 0  ? &args->sheet
                                                                 : nullptr;
        if (option) {
            if (*option || i + 1 >= argc) return false;
            *option = argv[++i];
        } else if (strcmp(argv[i], "--columns") == 0) {
            args->by_columns = true;
        } else if (args->source || argv[i][0] == '-') {
            return false;
        } else {
            args->source = argv[i];
        }
    }
    if (args->kind) {
        char *end = nullptr;
        long k = strtol(args->kind, &end, 10);
        if (end == args->kind || *end || k < -1 || k > 8) return false;
    }
    return args->source != nullptr;
}

// Imports the source as the data import command of a script does: the run named by --run
// (else after the source), no questions. Fails when nothing was imported.
int import_command(const tag_import_cli_args &cli)
{
    const char *here = current_directory();
    std::string source = expand_path(here, cli.source);
    std::string run = cli.run_name ? expand_path(here, cli.run_name) : "!";
    std::string format = cli.format ? expand_path(here, cli.format) : "";
    int kind = cli.kind ? atoi(cli.kind) : import_kind_by_extension;
    if (kind == import_kind_by_extension) kind = import_kind_of_path(source.c_str());
    bool sheet = kind == import_kind_text_sheet || kind == import_kind_wk1 || kind == import_kind_workbook ||
                 kind == import_kind_csv_sheet || kind == import_kind_text_sheet_2;
    tag_import_args args;
    args.arg[0] = source.c_str();
    args.arg[1] = run.c_str();
    args.arg[2] = sheet && cli.format ? format.c_str() : nullptr;
    // text sheets take a code page in the fourth place, workbooks the sheet's name
    args.arg[3] = kind == import_kind_wk1 || kind == import_kind_workbook ? cli.sheet : nullptr;
    args.count = 4;
    set_quiet_messages(0);
    int result = import_data_command(session_model(), kind, 0, cli.by_columns ? 1 : 0, nullptr, &args,
                                     session_asks_before_replacing_run());
    set_quiet_messages(1);
    fflush(stderr);
    return result > 0 ? exit_ok : exit_failed;
}

}  // namespace

int main(int argc, char **argv)
{
    // the program's session, for its whole life (the engine's end runs after main's work)
    static tag_session session;
    session_hold(session);
    if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
        print_usage(stdout);
        return exit_ok;
    }
    if (argc == 2 && strcmp(argv[1], "--version") == 0) return print_version_line(stdout) ? exit_failed : exit_ok;
    bool check = argc >= 3 && argc <= 4 && strcmp(argv[1], "check") == 0;
    bool with_units = false;
    const char *check_path = argv[argc - 1];
    if (check && argc == 4) {
        // the option may stand before or after the model
        with_units = strcmp(argv[2], "--units") == 0 || strcmp(argv[3], "--units") == 0;
        check = with_units;
        if (strcmp(argv[3], "--units") == 0) check_path = argv[2];
    }
    // save [--strict] MODEL OUT, the option before or after the names
    bool save = (argc == 4 || argc == 5) && strcmp(argv[1], "save") == 0;
    bool strict = false;
    const char *save_names[2] = {nullptr, nullptr};
    for (int i = 2, n = 0; save && i < argc; i++) {
        if (strcmp(argv[i], "--strict") == 0 && !strict) strict = true;
        else if (argv[i][0] != '-' && n < 2) save_names[n++] = argv[i];
        else save = false;
    }
    save = save && save_names[1] && (argc == 4) != strict;
    // --sheets only with a workbook
    bool table = argc == 4 && strcmp(argv[1], "table") == 0;
    bool sheets = argc == 5 && strcmp(argv[1], "table") == 0 && strcmp(argv[4], "--sheets") == 0 &&
                  is_workbook_name(argv[3]);
    table = table || sheets;
    // --simulation K (K a whole number from 0) with a text table
    bool simulation_table = argc == 6 && strcmp(argv[1], "table") == 0 && strcmp(argv[4], "--simulation") == 0 &&
                            !is_workbook_name(argv[3]);
    int simulation = 0;
    if (simulation_table) {
        char *end = nullptr;
        long k = strtol(argv[5], &end, 10);
        simulation_table = end != argv[5] && !*end && k >= 0 && k <= INT32_MAX;
        simulation = static_cast<int>(k);
    }
    tag_run_args run_args;
    bool run = parse_run_args(argc, argv, &run_args);
    tag_run_args sensitivity_args;
    bool sensitivity = parse_sensitivity_args(argc, argv, &sensitivity_args);
    tag_import_cli_args import_args;
    bool import = !run && parse_import_args(argc, argv, &import_args);
    // The analysis commands check their own arguments once the engine runs.
    int (*analysis)(int, char **) = nullptr;
    if (argc >= 2 && strcmp(argv[1], "loops") == 0) analysis = loops_command;
    if (argc >= 2 && strcmp(argv[1], "plausor") == 0) analysis = plausor_command;
    if (argc >= 2 && strcmp(argv[1], "document") == 0) analysis = document_command;
    if (argc >= 2 && strcmp(argv[1], "compare") == 0) analysis = compare_command;
    if (argc >= 2 && strcmp(argv[1], "game") == 0) analysis = game_command;
    if (!check && !save && !table && !simulation_table && !run && !sensitivity && !import && !analysis) {
        print_usage(stderr);
        return exit_usage;
    }
    session_install();
    import_layer_install();
    xmile_formats_install();
    tools_services_install();
    // "-N": the engine opens no start model and leaves the user's "Model" setting alone.
    int started = engine_start(0, 1, "-N", 0);
    if (started < 0) return exit_failed;
    if (started == 0) {
        engine_end(0);
        return exit_failed;
    }
    set_quiet_messages(1);
    // a command line cannot answer a question: a model whose equations do not all parse is
    // kept (those equations as written), and its check refuses to run it
    set_open_answers(open_keeps_syntax_errors);
    int result;
    try {
        fatal_abort_scope program_trap;
        result = analysis ? analysis(argc - 2, argv + 2)
                 : check  ? check_model_file_command(check_path, with_units)
                 : table ? write_table(argv[2], argv[3], sheets)
                 : simulation_table ? write_simulation_table(argv[2], argv[3], simulation)
                 : run   ? run_model_command(run_args)
                 : sensitivity ? run_model_command(sensitivity_args)
                 : import ? import_command(import_args)
                         : save_model(save_names[0], save_names[1], strict);
    } catch (const fatal_error &) {
        result = exit_failed;
    }
    engine_end(0);
    if (result == exit_usage) print_usage(stderr);
    return result;
}
