// The file-name prompt of the classic windows. The rules for filters, completion and the
// returned name are shared with the toolkit windows (engine/files/prompt_names.h).
#include "gui/classic/shared/classic_file_prompt.h"
#include "engine/runtime/session_record.h"

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "gui/classic/shared/main_thread_call.h"
#include "engine/files/model_file_open.h"
#include "engine/files/prompt_names.h"
#include "engine/runtime/backup_copy.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/scratch.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"

namespace {
constexpr size_t file_buffer_bytes = 1024;
constexpr size_t several_files_buffer_bytes = 8188;

bool is_folder(const std::string &path)
{
    struct stat s {};
    return !path.empty() && stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

// The start folder (ending in "/", empty when none is usable) and the name offered; an
// extension of the default path becomes the default extension and leaves the name.
void split_start(const char *default_path, std::string *folder, std::string *name, std::string *extension)
{
    std::string path = default_path ? default_path : "";
    size_t slash = path.rfind('/');
    // The folder keeps its "/", so a name can be appended to it directly; a path without "/" is
    // all name.
    std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    *name = slash == std::string::npos ? path : path.substr(slash + 1);
    // a folder that is not found is tried once more without its trailing "/"
    if (!dir.empty() && !is_folder(dir) && !is_folder(dir.substr(0, dir.size() - 1))) dir.clear();
    size_t dot = name->rfind('.');
    // Takes an ending of at most five characters after the dot: "plan.model" splits into "plan"
    // and "model", while "plan.backup" stays whole. A dot in first place starts a hidden file's
    // name, not an extension. What is found replaces the caller's default extension.
    if (dot != std::string::npos && dot > 0 && name->size() - dot <= 6) {
        *extension = name->substr(dot + 1);
        name->erase(dot);
    }
    if (dir.empty()) {
        // Reached when the default path names no folder or one that does not exist. With no model
        // directory either, the folder stays empty and run_dialog passes null for it.
        if (const char *model_dir = model_directory()) dir = model_dir;
        if (!dir.empty() && dir.back() != '/') dir += '/';
    }
    *folder = dir;
}

std::string folder_of(const std::string &path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}


struct tag_dialog_run {
    std::vector<std::string> chosen;  // full paths; empty when cancelled
    std::string raw;                  // the buffer's text as the dialog left it
    // Counts from 1, as the dialog record does.
    int64_t filter_index = 0;
};

tag_dialog_run run_dialog(winemu::PelgorHandle owner, const char *title, const std::string &folder,
                          const std::string &name, const tag_prompt_filters &filters, int mode)
{
    tag_dialog_run run;
    bool several = mode == prompt_open_several;
    std::vector<char> file(several ? several_files_buffer_bytes : file_buffer_bytes, 0);
    // string::copy writes no ending NUL. The buffer is zero-filled and its last byte is left
    // alone, so the name is ended even when it had to be cut.
    name.copy(file.data(), file.size() - 1);
    std::string filter_text = filters.text;
    filter_text.push_back('\0');  // the empty text that ends the list
    // The record only points to the texts and the buffer, so filter_text, file, folder and title
    // must outlive the dialog call.
    winemu::PelgorOpenFileName record{};
    record.structure_size = sizeof record;
    record.owner = owner;
    record.filter = filter_text.c_str();
    record.filter_index = filters.selected;
    record.file = file.data();
    record.file_size = static_cast<int64_t>(file.size());
    record.initial_directory = folder.empty() ? nullptr : folder.c_str();
    record.title = title;
    if (several) record.flags |= winemu::ofn_allow_multiple;
    int shown;
    {
        scratch_held hold;
        shown = prompt_mode_saves(mode) ? save_file_dialog(owner, &record) : open_file_dialog(owner, &record);
    }
    // A cancelled dialog and an empty name both return with chosen empty, which the caller takes
    // as cancelled.
    if (!shown || !file[0]) return run;
    run.raw = file.data();
    run.filter_index = record.filter_index;
    // several names come relative to the start folder, joined by ","
    size_t at = 0;
    while (at <= run.raw.size()) {
        // Only a prompt for several files splits at commas; otherwise a comma belongs to the file
        // name. With folder "/m/", the text "a,/x/b,,c" gives "/m/a", "/x/b" and "/m/c": full
        // paths stay as they are and empty parts are dropped.
        size_t comma = several ? run.raw.find(',', at) : std::string::npos;
        std::string part = run.raw.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        if (!part.empty()) run.chosen.push_back(part[0] == '/' ? part : folder + part);
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return run;
}

}  // namespace

int open_file_dialog(winemu::PelgorHandle, winemu::PelgorOpenFileName *record)
{
    return winemu::PelgorGetOpenFileName(record);
}

int save_file_dialog(winemu::PelgorHandle, winemu::PelgorOpenFileName *record)
{
    return winemu::PelgorGetSaveFileName(record);
}

char *classic_prompt_file_name(winemu::PelgorHandle owner, const char *title, const char *default_path, int mode,
                               int mask_low, int mask_high, int select_low, int select_high,
                               const char *custom_filter, const char *default_ext)
{
    // Off the GUI thread the function runs itself again on the main thread and hands on its
    // result. The lambda copies the pointers, not the texts, so the caller's strings must stay
    // valid until that call is done.
    if (!winemu::on_gui_thread()) {
        return run_on_main_thread(request_prompt_file_name, [=] {
            return classic_prompt_file_name(owner, title, default_path, mode, mask_low, mask_high, select_low,
                                            select_high, custom_filter, default_ext);
        });
    }
    tag_prompt_filters filters = build_prompt_filters(mask_low, mask_high, select_low, select_high, custom_filter);
    std::string folder, name, extension = default_ext ? default_ext : "";
    // extension goes in holding default_ext, and an extension in default_path overrides it.
    split_start(default_path, &folder, &name, &extension);
    // Goes round again only when the user declines to overwrite a file; every other path returns.
    for (;;) {
        tag_dialog_run run = run_dialog(owner, title, folder, name, filters, mode);
        if (run.chosen.empty()) return nullptr;
        // The first file chosen while no model directory is set decides it. This comes before the
        // modes part, so a raw prompt sets it too, and so does a save whose overwriting is then
        // declined.
        if (!model_directory()) set_model_directory(folder_of(run.chosen[0]).c_str(), 0, session_preferences());
        // Raw mode hands back the text as the dialog left it, with no folder, extension or
        // overwrite question added.
        if (mode == prompt_open_raw) return scratch_strdup(run.raw.c_str());
        // chosen files are full paths, one or several: an open dialog picks existing files
        if (mode == prompt_open_several) {
            std::string joined;
            if (!join_chosen_files(run.chosen, &joined)) return nullptr;
            return scratch_strdup(joined.c_str());
        }
        int64_t position = run.filter_index;
        // Filter positions count from 1, the vectors from 0: position 1 uses patterns[0] and
        // bits[0]. A position out of range means no known filter, so the pattern is empty and the
        // bit is -1.
        bool known = position >= 1 && position <= static_cast<int64_t>(filters.patterns.size());
        std::string pattern = known ? filters.patterns[position - 1] : std::string();
        std::string path = complete_file_name(run.chosen[0], pattern, extension.empty() ? nullptr : extension.c_str());
        // Asks about the completed path, since the added extension decides which file would be
        // overwritten. The other modes that reach this point do not ask.
        if ((mode == prompt_save_confirm || mode == prompt_save_versions) && !confirm_overwrite(path.c_str())) {
            // The next round offers the declined file again: "/m/plan.mdl" gives the folder "/m/"
            // and the name "plan.mdl", now with its extension. The cut fits because folder_of
            // keeps the "/".
            folder = folder_of(path);
            name = path.substr(folder.size());
            continue;
        }
        int bit = known ? filters.bits[position - 1] : -1;
        // The temporary string lives until the end of this statement, long enough for its text to
        // be copied to scratch memory.
        return scratch_strdup(final_prompt_name(path, mode, bit).c_str());
    }
}

char *classic_prompt_file_name_entry(const char *title, const char *default_name, int mode, int filters,
                                     int second_filters, int selected, int selected_second, int flags,
                                     const char *default_extension)
{
    return classic_prompt_file_name(winemu::PelgorMainFrame(), title, default_name, mode, filters, second_filters,
                                    selected, selected_second, prompt_flags_filter(flags), default_extension);
}

int prompt_file_names(const char *title, int mask_low, int mask_high, int select_low, int select_high,
                      const char *custom_filter, const char *default_ext, char ***out_list)
{
    // Set to null first, so that a cancelled prompt or a failed allocation leaves the caller no
    // stale list.
    if (out_list) *out_list = nullptr;
    char *joined = prompt_file_names_joined(title, mask_low, mask_high, select_low, select_high, custom_filter,
                                            default_ext);
    if (!joined || !*joined) return 0;
    std::vector<char *> paths;
    // Cuts the joined text in place by turning each comma into a NUL: "/m/a,/m/b" becomes two
    // texts in one block. The paths point into that block and are valid only as long as it is.
    for (char *at = joined; at;) {
        char *comma = strchr(at, ',');
        if (comma) *comma = 0;
        paths.push_back(at);
        at = comma ? comma + 1 : nullptr;
    }
    // A caller that passes no out_list still gets the number of files.
    if (out_list) {
        auto **list = static_cast<char **>(scratch_alloc(paths.size() * sizeof(char *)));
        if (!list) return 0;
        for (size_t i = 0; i < paths.size(); i++) list[i] = paths[i];
        *out_list = list;
    }
    return static_cast<int>(paths.size());
}

char *prompt_file_names_joined(const char *title, int mask_low, int mask_high, int select_low, int select_high,
                               const char *custom_filter, const char *default_ext)
{
    // With a null default path no name is offered, and the dialog starts in the model directory if
    // there is one.
    return classic_prompt_file_name(winemu::PelgorMainFrame(), title, nullptr, prompt_open_several, mask_low, mask_high,
                                    select_low, select_high, custom_filter, default_ext);
}
