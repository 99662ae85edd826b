// Confirming and preparing the output file of a run.
#include "engine/files/run_output_confirm.h"
#include "engine/runtime/gui_services.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "engine/files/settings_record.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/system_reason.h"

namespace {

constexpr int prompt_save = 3;
constexpr int run_file_filter = 1 << 3;

constexpr int exists_none = 0;
constexpr int exists_on_disk = 1;
constexpr int exists_in_memory = 2;
constexpr int exists_in_package = 3;

void unload_run_of(const char *path)
{
    int run = find_loaded_run(path);
    if (run >= 0) unload_run(run);
}

}  // namespace

int prepare_output_file(const char *path)
{
    int where = file_exists(path, 0);
    if (where == exists_in_package) {
        errno = 0;
        return 0;
    }
    unload_run_of(path);
    if (where == exists_in_memory) {
        file_delete(path, 1);
        return 1;
    }
    // The previous run's file stays until the new run has been written whole.
    return file_can_write(path);
}

int confirm_run_output_file(model_hnd model, char **path, int quiet)
{
    char *file = change_extension(*path, file_kind_run_data_x, 1);
    int message = 0;
    int error = 0;  // the system's reason when the file cannot be written
    switch (file_exists(file, 0)) {
    case exists_none:
        if (prepare_output_file(file)) return 0;
        message = msg_cannot_write_choose_name;
        error = errno;
        break;
    case exists_in_memory: return 0;
    case exists_in_package: message = msg_inside_package; break;
    case exists_on_disk:
    default: {
        int answer = 1;
        // A file the user has just agreed to replace is not asked about again: the main
        // window confirms the run name before it starts the run command, which confirms it
        // once more. A quiet confirmation agrees for the user: a batch run replaces its
        // file unasked, and so does a caller whose user asked not to be asked.
        tag_model_settings *s = model ? settings_of(model) : nullptr;
        uint32_t *confirmed = s ? &settings_lines(s)->confirmed_run : nullptr;
        if (quiet) {
            if (confirmed) set_settings_text(s, confirmed, file, 0);
        } else {
            const char *earlier = confirmed && *confirmed ? settings_heap_text(s, *confirmed) : nullptr;
            bool agreed = earlier && strcmp(earlier, file) == 0;
            if (confirmed && *confirmed) set_settings_text(s, confirmed, " ", 0);
            if (!agreed) {
                // the question names the file the run writes, whatever name it was given
                answer = ask_yes_no_cancel(GetResourceString(msg_replace_run), file);
                if (answer > 0 && confirmed) set_settings_text(s, confirmed, file, 0);
            }
        }
        if (answer < 0) return -1;
        if (answer > 0) {
            if (prepare_output_file(file)) return 1;
            message = msg_cannot_write_choose_name;
            error = errno;
        }
        break;
    }
    }
    for (;;) {
        if (message == msg_cannot_write_choose_name)
            report(0, msg_box_error, GetResourceString(message), file, system_reason(error));
        else if (message)
            report(0, msg_box_error, GetResourceString(message), file);
        char *name = prompt_file_name(GetResourceString(msg_choose_run_name), "", prompt_save, run_file_filter, 0,
                                      run_file_filter, 0, 0, ".ydfx");
        if (!name || !*name) return -1;
        char *full = nullptr;
        join_path(nullptr, name, nullptr, nullptr, &full);
        // the model keeps the name as a typed one: relative to its folder when the file
        // lies in it or below, so that a model moved with its runs writes them beside it
        *path = path_is_below(nullptr, full);
        file = change_extension(full, file_kind_run_data_x, 1);
        if (prepare_output_file(file)) return 1;
        message = msg_cannot_write_choose_name;
        error = errno;
    }
}
