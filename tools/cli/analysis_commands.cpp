// The analysis tools run from the command line on a model file or on run data files, their
// text written to a file or to standard output.
#include "tools/cli/analysis_commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/files/model_file_open.h"
#include "engine/model/model_block.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/symbol_table.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/system_reason.h"
#include "engine/runtime/temp_file.h"
#include "engine/runtime/write_failure.h"
#include "engine/session/session.h"
#include "engine/session/workbench.h"
#include "engine/analysis/loops.h"
#include "engine/analysis/runs_compare.h"
#include "engine/analysis/tool_registry.h"
#include "tools/cli/output_names.h"

namespace {

constexpr int exit_ok = 0;
constexpr int exit_failed = 1;
// main prints the usage text to the error stream when a command returns this code, so it stands
// for badly formed arguments; work that was tried and went wrong returns exit_failed.
constexpr int exit_usage = 2;

// Opens and checks the model file named by the caller and makes it current; null when it
// cannot be read (reported).
model_hnd open_model(const char *given)
{
    std::string path = expand_path(current_directory(), given);
    if (report_model_path_problem(path.c_str())) return nullptr;
    // main turns quiet messages on after the engine starts. They go off around the opener so that
    // its own reasons for refusing a file reach the user, and back on before either outcome is
    // handled.
    set_quiet_messages(0);
    model_hnd model = session_open_model(path.c_str(), -1);
    set_quiet_messages(1);
    if (!model) {
        report(0, msg_error, GetResourceString(msg_model_unreadable), path.c_str());
        return nullptr;
    }
    // run_tool takes its model from session_model(), so the model must be made current here before
    // a tool runs.
    session_use_model(model);
    return model;
}

void close_model(model_hnd model)
{
    // The session lets go of the model before it is freed, so it is not left holding a freed
    // block.
    session_forget_model(model);
    free_model(model, 0);
}

// Runs a new tool of type with its text going to out; the tool's messages are shown.
void run_tool(const char *type, FILE *out, void (*adjust)(tool_hnd, void *), void *context)
{
    tool_hnd tool = tool_new(find_analysis_tool_type(type), nullptr);
    if (!tool) return;
    // The adjustment must come before the run, since it writes into the settings the tool then
    // works from.
    if (adjust) adjust(tool, context);
    // The stream is only borrowed: flushing, error checks and closing stay with the caller.
    tag_tool_output output{out};
    set_quiet_messages(0);
    run_analysis_tool(session_model(), tool, &output, {session_preferences(), session_live_state()});
    set_quiet_messages(1);
    tool_free(tool);
}

}  // namespace

// main passes the arguments after the command name, so argv[0] is the model and argv[1] the
// variable.
int loops_command(int argc, char **argv)
{
    if (argc != 2) return exit_usage;
    model_hnd model = open_model(argv[0]);
    if (!model) return exit_failed;
    std::string name = argv[1];
    uint32_t sym = find_symbol(model, name.data(), 0);
    int result = exit_failed;
    if (!sym) {
        report(0, msg_error, GetResourceString(msg_unknown_variable), argv[1]);
    } else {
        // run_tool is given no variable; the symbol reaches the tool through the workbench, so
        // this has to precede the run.
        set_workbench(model, sym);
        // run_tool returns no status, so failure is read from the message counts. Taking them
        // after the model is open keeps its messages out of it: 2 before and 2 after is success, 2
        // before and 3 after is a failure.
        int32_t before = session_message_count(msg_box_error) + session_message_count(msg_box_warning);
        run_tool("Loops", stdout, nullptr, nullptr);
        fflush(stdout);
        if (session_message_count(msg_box_error) + session_message_count(msg_box_warning) == before) result = exit_ok;
    }
    close_model(model);
    return result;
}

namespace {

// Carries the option line through run_tool's untyped context pointer; null means no options were
// given.
struct tag_document_args {
    const char *options;
};

// The whole model, then the option line over it.
void document_settings(tool_hnd tool, void *context)
{
    auto *settings = static_cast<tag_document_settings *>(tool_settings(tool));
    settings->scope = 1;
    const char *line = static_cast<tag_document_args *>(context)->options;
    if (line) read_toptset(line, settings, tool_option_fields(tool_kind_document));
}

}  // namespace

// Accepts MODEL OUT, or MODEL OUT --options LINE in just that order.
int document_command(int argc, char **argv)
{
    tag_document_args args{nullptr};
    if (argc == 4 && strcmp(argv[2], "--options") == 0)
        args.options = argv[3];
    else if (argc != 2)
        return exit_usage;
    // Both names are resolved before open_model, because opening a model makes its folder the
    // working directory and a relative OUT would then land there.
    std::string out = expand_path(current_directory(), argv[1]);
    const std::string model_path = expand_path(current_directory(), argv[0]);
    if (output_is_an_input(out.c_str(), {model_path.c_str()})) return exit_failed;
    model_hnd model = open_model(argv[0]);
    if (!model) return exit_failed;
    char *temp = nullptr;
    // The text goes to a temporary file that replaces OUT only once it is written whole, so a
    // failed run leaves an earlier document as it was.
    FILE *file = temp_file_open(out.c_str(), &temp);
    int result = exit_failed;
    if (!file) {
        int error = errno;
        report(0, msg_error, GetResourceString(msg_document_file_failed), out.c_str(), system_reason(error));
    } else {
        run_tool("Document", file, document_settings, &args);
        // errno is not cleared first: a write of the tool that failed set it, and only the
        // stream's error flag is left of that failure
        bool written = fflush(file) == 0 && !ferror(file);
        int error = errno;
        // fclose runs in either case, as it is the left operand. Its errno is taken only if
        // everything before succeeded; otherwise the earlier error, saved above, is the one
        // reported.
        if (fclose(file) != 0 && written) {
            written = false;
            error = errno;
        }
        if (!written) {
            temp_file_discard(temp);
            report_write_failure(msg_error, write_step::write, error, GetResourceString(msg_document_subject), out.c_str());
        } else if (temp_file_replace(temp, out.c_str())) {
            result = exit_ok;
        } else {
            error = errno;  // the replace removed the new file
            report_write_failure(msg_error, write_step::commit, error, GetResourceString(msg_document_subject), out.c_str());
        }
    }
    close_model(model);
    return result;
}
int compare_command(int argc, char **argv)
{
    if (argc != 3) return exit_usage;
    const char *here = current_directory();
    std::string name_1 = expand_path(here, argv[0]), name_2 = expand_path(here, argv[1]);
    std::string out = expand_path(here, argv[2]);
    if (output_is_an_input(out.c_str(), {name_1.c_str(), name_2.c_str()})) return exit_failed;
    int result = exit_failed;
    set_quiet_messages(0);
    int run_1 = load_run_as_given(name_1.c_str());
    // A negative index means the load failed; the second file is then not tried.
    int run_2 = run_1 < 0 ? -1 : load_run_as_given(name_2.c_str());
    if (run_1 >= 0 && run_2 >= 0) {
        // The settings of a new Runs Compare tool.
        tool_hnd tool = tool_new(find_analysis_tool_type("Runs Compare"), nullptr);
        const auto *settings = tool ? static_cast<const tag_compare_settings *>(tool_settings(tool)) : nullptr;
        // The runs are named as the caller typed them, not by their expanded paths.
        tag_table_window *table =
            settings ? compare_loaded_runs(argv[0], run_1, argv[1], run_2, settings) : nullptr;
        if (table && export_table(table, out.c_str(), table_decimal_comma(session_preferences()))) result = exit_ok;
        destroy_table_window(table);
        tool_free(tool);
    }
    set_quiet_messages(1);
    if (run_1 >= 0) unload_run(run_1);
    // Both names may give the same run index, for instance 3 and 3; it is then unloaded once.
    if (run_2 >= 0 && run_2 != run_1) unload_run(run_2);
    return result;
}
