// The analysis tools run from the command line on a model file or on run data files, their
// text written to a file or to standard output.
#include "tools/cli/analysis_commands.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/files/model_file_open.h"
#include "engine/files/workbench.h"
#include "engine/model/model_block.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/tools/loops.h"
#include "engine/tools/tool_registry.h"

namespace {

constexpr int exit_ok = 0;
constexpr int exit_failed = 1;
constexpr int exit_usage = 2;

// Opens and checks the model file named by the caller and makes it current; null when it
// cannot be read (reported).
model_hnd open_model(const char *given)
{
    std::string path = expand_path(current_directory(), given);
    if (!regular_file_exists(path.c_str())) {
        report(0, msg_error, GetResourceString(msg_model_unreadable), path.c_str());
        return nullptr;
    }
    set_quiet_messages(0);
    model_hnd model = open_model_file(1, -1, path.data(), nullptr);
    set_quiet_messages(1);
    if (!model) {
        report(0, msg_error, GetResourceString(msg_model_unreadable), path.c_str());
        return nullptr;
    }
    GV.current_model = model;
    return model;
}

void close_model(model_hnd model)
{
    if (GV.current_model == model) GV.current_model = nullptr;
    free_model(model, 0);
}

// Runs a new tool of type with its text going to out; the tool's messages are shown.
void run_tool(const char *type, FILE *out, void (*adjust)(tool_hnd, void *), void *context)
{
    tool_hnd tool = tool_new(find_analysis_tool_type(type), nullptr);
    if (!tool) return;
    if (adjust) adjust(tool, context);
    tag_tool_output output{out};
    set_quiet_messages(0);
    run_analysis_tool(tool, &output);
    set_quiet_messages(1);
    tool_free(tool);
}

}  // namespace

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
        set_workbench(model, sym);
        int32_t before = GV.message_counts[msg_box_error] + GV.message_counts[msg_box_warning];
        run_tool("Loops", stdout, nullptr, nullptr);
        fflush(stdout);
        if (GV.message_counts[msg_box_error] + GV.message_counts[msg_box_warning] == before) result = exit_ok;
    }
    close_model(model);
    return result;
}

int document_command(int, char **) { return exit_usage; }
int compare_command(int, char **) { return exit_usage; }
