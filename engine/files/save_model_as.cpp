// Saving a model under a name: the whole-file save and the Save As decision.
#include "engine/files/save_model_as.h"
#include "engine/runtime/engine_services.h"
#include "engine/runtime/gui_services.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/files/display_run_fields.h"
#include "engine/files/model_file_open.h"
#include "engine/files/model_text_file.h"
#include "engine/model/symbol_table.h"
#include "engine/rundata/run_export.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/settings_file.h"

uint8_t pending_startup_model = 0;

namespace {


constexpr int kind_text = 12;
constexpr int kind_version_160 = 25;
constexpr int kind_version_400 = 30;
constexpr int kind_binary_x = 40;
constexpr int first_xmile_kind = 43;
constexpr int last_xmile_kind = 46;
constexpr int old_version_160 = 160;
constexpr int old_version_299 = 299;

constexpr int dialog_flags_normal = 0x28000007;
constexpr int dialog_second_normal = 32;
constexpr int dialog_flags_text = 2;
// Filter bits of the prompt: XMILE and model text in the low mask, the binary model in the
// high one; a save whose name is taken asks before the file is replaced.
constexpr int filter_xmile = 1;
constexpr int filter_model_text = 2;
constexpr int filter_binary_x = 32;
constexpr int prompt_save_versions = 4;

void copy_path(char *path, int size, const char *name)
{
    snprintf(path, static_cast<size_t>(size), "%s", name);
}



// The root group takes the file's name unless a symbol of that name exists already.
void rename_root_group(model_hnd model, const char *name)
{
    tag_model_block *m = model_head(model);
    if (!m || !m->root_group) return;
    char *base = change_extension(path_basename(name), file_kind_none, 1);
    std::string group = std::string(".") + (base ? base : "");
    std::string probe = group;
    if (find_symbol(model, probe.data(), 0)) return;
    rename_symbol(model, m->root_group, group.data());
}

}  // namespace

int save_model_file(const char *path, const char *out, const tag_engine_preferences &preferences)
{
    if (!path || !*path || !out || !*out) return 0;
    std::string open_path = path;
    // Opening the model makes its folder the one relative names are taken from; the
    // caller named out relative to where it stands.
    std::string out_path = out;
    if (out_path[0] != '/') {
        char here[4096];
        if (!getcwd(here, sizeof here)) return 0;
        out_path = std::string(here) + "/" + out_path;
    }
    model_hnd model = open_model_file(1, 0, open_path.data(), preferences);
    if (!model) return 0;
    // A model kept in spite of errors in its text that left text out would be written
    // without it. An equation that did not parse is kept as written, and errors of the
    // check (subscripts, units) leave the text whole: such a model is written, or it could
    // never be saved again.
    int written = 0;
    int kind = file_kind_of(out_path.c_str(), file_kind_model_text);
    if (!model_text_read_whole(model))
        report(0, msg_error, GetResourceString(msg_text_left_out), path);
    // a binary model's extension asks for the binary model, as Save As gives it
    else if (kind == file_kind_binary_model || kind == kind_binary_x)
        written = export_run_file(model, -1, out_path.c_str(), 4) == 0 ? 1 : 0;
    else
        written = write_model_text(model, out_path.c_str(), 0, 0, 0);
    free_model(model, 0);
    return written;
}

int save_model_as_prompt(model_hnd model, char *path, int size, int mode, const tag_engine_preferences &preferences)
{
    if (!model_head(model) || !path || size <= 1) return save_as_nothing;
    int kind = mode == save_as_ask_text ? file_kind_model_text : file_kind_of(path, file_kind_model_text);

    const char *name = nullptr;
    if (mode == save_as_given) {
        name = scratch_strdup(path);
    } else {
        bool text_only = mode == save_as_ask_text;
        // the filter of the current kind is offered first
        int select_low = kind == kind_binary_x ? 0 : kind >= first_xmile_kind && kind <= last_xmile_kind ? filter_xmile : filter_model_text;
        int select_high = kind == kind_binary_x ? filter_binary_x : 0;
        name = prompt_file_name(GetResourceString(msg_save_as_title), path, prompt_save_versions,
                                text_only ? dialog_flags_text : dialog_flags_normal,
                                text_only ? 0 : dialog_second_normal, select_low, select_high, 0,
                                file_extension_table[kind]);
    }
    if (!name || !*name) return save_as_nothing;

    std::string chosen = name;
    kind = file_kind_of(chosen.c_str(), -1);
    if (kind < 0) {
        chosen = change_extension(chosen.c_str(), file_kind_model_text, 1);
        kind = file_kind_model_text;
    }
    if (kind == kind_version_160 || kind == kind_version_400) {
        char *target = change_extension(chosen.c_str(), file_kind_model_text, 1);
        write_model_text(model, target, 0, kind == kind_version_160 ? old_version_160 : old_version_299, 0);
        return save_as_nothing;
    }
    int result;
    if (kind == file_kind_model_text || (kind >= first_xmile_kind && kind <= last_xmile_kind)) result = save_as_text;
    else if (kind == file_kind_binary_model || kind == kind_binary_x) result = save_as_binary;
    else if (kind == kind_text) result = save_as_nothing;
    else {
        report(0, msg_box_error, GetResourceString(msg_unknown_kind), chosen.c_str());
        return save_as_nothing;
    }

    // the model's own file (the name it came in with, when the prompt asked) chosen again
    // is shown by the model's own window: that is no other one
    const std::string own = mode == save_as_given ? std::string() : std::string(path);
    void *shown_in = mode != save_as_ask_second ? find_model_window(chosen.c_str(), 0, 0) : nullptr;
    if (shown_in && !(!own.empty() && shown_in == find_model_window(own.c_str(), -1, 0))) {
        report(0, msg_box_error, GetResourceString(msg_open_elsewhere), chosen.c_str());
        return save_as_nothing;
    }

    if (static_cast<int>(chosen.size()) >= size) {
        report(0, msg_box_error, GetResourceString(msg_unknown_kind), chosen.c_str());
        return save_as_nothing;
    }
    copy_path(path, size, chosen.c_str());
    char *folder = nullptr;
    join_path(nullptr, chosen.c_str(), &folder, nullptr, nullptr);
    if (!folder || !set_model_directory(folder, 1, preferences)) {
        report(0, msg_box_error, GetResourceString(msg_bad_folder), folder ? folder : chosen.c_str());
        return save_as_nothing;
    }
    if (kind == kind_text) {
        write_model_text(model, chosen.c_str(), 0, 0, 0);
        return save_as_nothing;
    }

    if (pending_startup_model) {
        if (read_ini_file(nullptr, nullptr, 1) > 0) {
            write_profile_string("Model", chosen.c_str());
            write_ini_file(1);
        }
        pending_startup_model = 0;
    }
    if (model == current_model()) {
        set_model_directory(folder, 0, preferences);
        if (mode != save_as_ask_second) engine_services.rebase_display_run_names(settings_of(model));
    }
    stamp_model_info(model, chosen.c_str());
    recent_models(chosen.c_str(), 1);
    rename_root_group(model, chosen.c_str());
    return result;
}
