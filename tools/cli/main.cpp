// pelgor-cli: the headless entry to the engine for tests and batch users. It starts the
// engine without windows, runs one command and ends the engine again.
#include "engine/runtime/abort.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int msg_model_unreadable = 9081;
constexpr int msg_model_read = 9082;

constexpr int exit_ok = 0;
constexpr int exit_failed = 1;
constexpr int exit_usage = 2;

// Shown before the engine (and with it the language file) is started.
void print_usage()
{
    fputs("usage: pelgor-cli check MODEL\n"
          "  check MODEL   read the model file MODEL\n",
          stderr);
}

// Reads the model file through the engine's line input. The equations are not parsed yet.
int check_model(const char *path)
{
    if (!regular_file_exists(path) || !push_line_input_file(path, 0, 0, -1)) {
        report(0, msg_error, GetResourceString(msg_model_unreadable), path);
        return exit_failed;
    }
    int lines = 0;
    int got;
    while ((got = read_line(0)) != 0)
        if (got == 1) lines++;
    pop_line_input();
    printf(GetResourceString(msg_model_read), path, lines);
    putchar('\n');
    return exit_ok;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 3 || strcmp(argv[1], "check") != 0) {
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
    set_quiet_messages(1);
    int result;
    try {
        fatal_abort_scope program_trap;
        result = check_model(argv[2]);
    } catch (const fatal_error &) {
        result = exit_failed;
    }
    engine_end(0);
    return result;
}
