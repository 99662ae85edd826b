// Opening the struxel library and listing its text files.
#include "gui/classic/main/struxel_library.h"
#include "engine/runtime/session_record.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "gui/classic/main/simulation_modes.h"
#include "engine/files/model_file_open.h"
#include "engine/rundata/run_file_reader.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/settings_file.h"
#include "engine/runtime/text_output.h"

namespace {

// Opens a model file from the configured library folder as a sketch window, or lists a text file
// in a text window. The library command loops: it tries the current folder, asks for another,
// records the answer and tries again. It leaves the loop once the window is open or the user gives
// no usable folder. The folder is shared state behind struxel_directory(), which open_struxel_file
// puts in front of each name, so a new answer must be set there before the next attempt.
constexpr const char *library_file = "Struxel.mdl";
constexpr int file_kind_text = 12;
constexpr int dialog_kind_library = 5;
constexpr size_t path_limit = 1024;

// The library's model: a binary model or run file when the file is one, else model text.
model_hnd read_library(const char *path, int kind)
{
    // Anything not known to be model text is first tried as a run file. Only an existing file for
    // which open_run_file answers -2 goes on to the text reader; other failures end here with
    // null.
    if (kind != file_kind_model_text) {
        if (model_hnd model = load_run_file(path, 2, kind, 0, 0)) return model;
        if (!file_exists(path, 0) || open_run_file(path, nullptr, -1, -1, kind) != -2) return nullptr;
    } else if (!file_exists(path, 0)) {
        return nullptr;
    }
    return load_model_text(path, 0, nullptr, 0, nullptr, session_preferences());
}

// The folder of an answer to the location question, ending in '/': a chosen library file
// stands for its folder, since the library's name is put after the folder.
std::string folder_of_answer(const std::string &answer)
{
    // An existing directory is kept and given its slash, so "/data/lib" becomes "/data/lib/".
    // Anything else is cut after its last slash: "/data/lib/Struxel.mdl" also gives "/data/lib/".
    // A bare name has no folder and gives an empty string, which the caller takes as giving up.
    struct stat st {};
    if (stat(answer.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return answer.back() == '/' ? answer : answer + "/";
    const size_t slash = answer.rfind('/');
    return slash == std::string::npos ? std::string() : answer.substr(0, slash + 1);
}

}  // namespace

void list_struxel_text(const char *title, const char *path)
{
    // A failed push leaves nothing to pop, hence the early return. After a successful one, every
    // path must reach pop_line_input below, including the one where no window could be opened.
    if (!push_line_input_file(path, 0, 0, -1)) {
        report(0, msg_box_error, GetResourceString(msg_struxel_text_unreadable), title ? title : "");
        return;
    }
    char window_title[path_limit + 1];
    snprintf(window_title, sizeof window_title, GetResourceString(msg_struxel_text_title), title ? title : "");
    if (void *window = open_text_window(window_title, -1, -1, -1, -1, -1, nullptr)) {
        // The output must be directed to the new window before the loop, because docprintf takes
        // no window argument.
        set_output_destination(256, 80, 0, 2, window, nullptr);
        while (read_line(0) != 0) docprintf("%s\n", text_path.line_buffer);
    }
    pop_line_input();
}

int open_struxel_file(const char *title, const char *file, int as_text)
{
    // The title is asked for the file kind first. If it tells nothing (-1), the path is asked
    // further down, with model text as the last resort.
    const int kind = file_kind_of(title, -1);
    const char *relative = to_forward_slashes(file ? file : "");
    std::string path = struxel_directory() + (relative ? relative : "");
    if (path.size() > path_limit) path.resize(path_limit);
    if (as_text) {
        // When no changed name comes back, the path is listed as it stands.
        const char *text_path = change_extension(path.c_str(), file_kind_text, 1);
        list_struxel_text(title, text_path ? text_path : path.c_str());
        return 1;
    }
    // Tested before reading, so that a library already on screen is not loaded a second time.
    if (find_model_window(title, 0, 1)) return 0;
    progress_printf(1, "%s", GetResourceString(msg_struxel_opening));
    model_hnd model = read_library(path.c_str(), kind < 0 ? file_kind_of(path.c_str(), file_kind_model_text) : kind);
    // Clears the progress line before the result is looked at, so it goes away on failure as well
    // as on success.
    progress_printf(0, "%s", "");
    if (!model) {
        report(0, msg_box_error, GetResourceString(msg_struxel_unreadable), path.c_str());
        return 0;
    }
    create_sketch_window(model, title, nullptr, -1, -1, -1, -1, 1, 0);
    return 1;
}

void open_struxel_library()
{
    if (!end_simulation_mode(1)) return;
    const char *title = GetResourceString(msg_struxel_library_title);
    for (;;) {
        // an open library is brought to the front, and that is all
        if (find_model_window(title, 0, 1)) return;
        // With no folder set yet, the attempt is skipped and the question comes at once, without
        // an error message first. A failed attempt has already reported the unreadable file by the
        // time the question appears.
        if (!struxel_directory().empty() && open_struxel_file(title, library_file, 0) == 1) return;
        std::string folder = struxel_directory();
        const char *answer = prompt_file_name(GetResourceString(msg_struxel_where), folder.c_str(), dialog_kind_library,
                                              0, 0, 0, 0, 0, "*.mdl");
        if (!answer || !*answer) return;
        const std::string chosen = folder_of_answer(answer);
        if (chosen.empty()) return;
        // The settings file is written only if it could be read; otherwise the choice lasts for
        // this session only.
        if (read_ini_file(nullptr, nullptr, 0) >= 0) {
            write_profile_string("StruxelPath", chosen.c_str());
            write_ini_file(1);
        }
        // Done whether or not the setting was saved, since the next round of the loop reads the
        // folder from here.
        set_struxel_directory(chosen.c_str());
    }
}
