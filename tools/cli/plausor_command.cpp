// The model tests run from the command line: every constraint of a model, or one, with
// the report written to standard output.
#include "tools/cli/plausor_command.h"

#include <cstdio>
#include <string>

#include "engine/files/model_file_open.h"
#include "engine/model/model_block.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/text_output.h"
#include "engine/tools/plausor_tests.h"

int plausor_command(int argc, char **argv)
{
    if (argc < 1 || argc > 2) return 2;
    std::string path = expand_path(current_directory(), argv[0]);
    if (!regular_file_exists(path.c_str())) {
        report(0, msg_error, GetResourceString(msg_model_unreadable), path.c_str());
        return 1;
    }
    set_quiet_messages(0);
    model_hnd model = open_model_file(1, -1, path.data(), nullptr);
    if (!model) {
        report(0, msg_error, GetResourceString(msg_model_unreadable), path.c_str());
        return 1;
    }
    GV.current_model = model;
    int result = 1;
    uint32_t constraint = 0;
    if (argc == 2) {
        std::string name = argv[1];
        constraint = find_symbol(model, name.data(), 0);
        if (!constraint) report(0, msg_error, GetResourceString(msg_unknown_variable), argv[1]);
    }
    if (argc == 1 || constraint) {
        // the report the test window would show, line by line on standard output
        set_output_destination(512, 512, 1, output_to_file, nullptr, stdout);
        // the run's own notes (condition became true, consequence failed) are part of it
        const int failed = run_plausor_tests(model, constraint, plausor_draw_none, nullptr);
        fflush(stdout);
        result = failed == 0 ? 0 : 1;
    }
    close_plausor_list();
    GV.current_model = nullptr;
    free_model(model, 0);
    return result;
}
