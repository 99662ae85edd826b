// The model tests run from the command line: every constraint of a model, or one, with
// the report written to standard output.
#include "tools/cli/plausor_command.h"

#include <cstdio>
#include <string>

#include "engine/files/model_file_open.h"
#include "engine/files/settings_record.h"
#include "engine/model/model_block.h"
#include "engine/model/symbol_table.h"
#include "engine/rundata/run_buffers.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/session_record.h"
#include "engine/runtime/text_output.h"
#include "engine/session/session.h"
#include "engine/sim/run_driver.h"
#include "engine/analysis/plausor_tests.h"

int plausor_command(int argc, char **argv)
{
    if (argc < 1 || argc > 2) return 2;
    std::string path = expand_path(current_directory(), argv[0]);
    if (report_model_path_problem(path.c_str())) return 1;
    set_quiet_messages(0);
    model_hnd model = session_open_model(path.c_str(), -1);
    if (!model) {
        report(0, msg_error, GetResourceString(msg_model_unreadable), path.c_str());
        return 1;
    }
    session_use_model(model);
    int result = 1;
    uint32_t constraint = 0;
    if (argc == 2) {
        std::string name = argv[1];
        constraint = find_symbol(model, name.data(), 0);
        if (!constraint) report(0, msg_error, GetResourceString(msg_unknown_variable), argv[1]);
    }
    if (constraint) {
        // A test of one constraint keeps its run, as a run would: beside the model, under
        // the model's run name (else Current).
        tag_model_settings *s = settings_of(model);
        tag_run_request *request = model_run_request(model);
        const size_t slash = path.find_last_of('/');
        const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
        if (s && request) {
            std::string name = current_run_name(s);
            if (name.empty() || name[0] != '/') name = folder + "/" + name;
            set_settings_text(s, &request->run_name, name.c_str(), 0);
        }
    }
    if (argc == 1 || constraint) {
        // the report the test window would show, line by line on standard output
        set_output_destination(512, 512, 1, output_to_file, nullptr, stdout);
        // the run's own notes (condition became true, consequence failed) are part of it
        const int failed = run_plausor_tests(model, constraint, nullptr, tag_tool_session{session_preferences(), session_live_state()});
        fflush(stdout);
        result = failed == 0 ? 0 : 1;
    }
    close_plausor_list();
    reset_run_buffers();
    session_use_model(nullptr);
    free_model(model, 0);
    return result;
}
