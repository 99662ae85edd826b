// pelgor-cli: the headless entry to the engine for tests and batch users. It starts the
// engine without windows, runs one command and ends the engine again.
#include "engine/model/model_block.h"
#include "engine/model/model_writer.h"
#include "engine/model/builtin_table.h"
#include "engine/model/parse_driver.h"
#include "engine/runtime/abort.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int msg_model_unreadable = 9081;
constexpr int msg_equations_parse = 9220;
constexpr int msg_equations_failed = 9221;

constexpr int exit_ok = 0;
constexpr int exit_failed = 1;
constexpr int exit_usage = 2;

// Shown before the engine (and with it the language file) is started.
void print_usage()
{
    fputs("usage: pelgor-cli check MODEL\n"
          "       pelgor-cli save MODEL OUT\n"
          "  check MODEL      parse the equations of the model file MODEL\n"
          "  save MODEL OUT   parse them and write them to the model file OUT\n",
          stderr);
}

// Parses the equations of the model file. Each problem is reported as it is found, with
// its prefix and the line it stands on.
int check_model(const char *path)
{
    int result = regular_file_exists(path) ? check_model_file(path) : -1;
    if (result < 0) {
        report(0, msg_error, GetResourceString(msg_model_unreadable), path);
        return exit_failed;
    }
    if (result != 0) {
        fprintf(stderr, GetResourceString(msg_equations_failed), path);
        fputc('\n', stderr);
        return exit_failed;
    }
    printf(GetResourceString(msg_equations_parse), path);
    putchar('\n');
    return exit_ok;
}

// Parses the model file's equations and writes them through the equation writer to out;
// out is replaced only once it is written whole.
int save_model(const char *path, const char *out)
{
    int result = -1;
    model_hnd model = regular_file_exists(path) ? load_model_equations(path, &result) : nullptr;
    if (result < 0) {
        report(0, msg_error, GetResourceString(msg_model_unreadable), path);
        return exit_failed;
    }
    if (!model) {
        fprintf(stderr, GetResourceString(msg_equations_failed), path);
        fputc('\n', stderr);
        return exit_failed;
    }
    int written = write_model_equation_file(model, out);
    free_model(model, 0);
    return written ? exit_ok : exit_failed;
}

}  // namespace

int main(int argc, char **argv)
{
    bool check = argc == 3 && strcmp(argv[1], "check") == 0;
    bool save = argc == 4 && strcmp(argv[1], "save") == 0;
    if (!check && !save) {
        print_usage();
        return exit_usage;
    }
    // "-N": the engine opens no start model and leaves the user's "Model" setting alone.
    int started = engine_start(0, 1, "-N", 0);
    if (started < 0) return exit_failed;
    if (started == 0) {
        engine_end(0);
        return exit_failed;
    }
    // The equation language's tables: the runtime's start-up cannot reach the model layer.
    init_keyword_texts();
    init_builtin_names();
    copy_function_table(0);
    set_quiet_messages(1);
    int result;
    try {
        fatal_abort_scope program_trap;
        result = check ? check_model(argv[2]) : save_model(argv[2], argv[3]);
    } catch (const fatal_error &) {
        result = exit_failed;
    }
    engine_end(0);
    return result;
}
