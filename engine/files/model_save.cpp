// Saving a model to its file as text or in binary form, and writing recovery copies.
#include "engine/files/model_save.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/files/model_text_file.h"
#include "engine/model/model_check.h"
#include "engine/rundata/run_export.h"
#include "engine/runtime/backup_copy.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/temp_file.h"

namespace {
constexpr int kind_binary_x = 40;
constexpr int kind_recovery = 28;
constexpr int kind_recovery_new = 29;
constexpr int warning_ok = 0x30;
constexpr int first_xmile_kind = 43;
constexpr int last_xmile_kind = 46;

// The binary form written to a private temporary with the target's extension (the writer
// picks its flavour by extension), then the old file moved to its backup name, then the
// temporary renamed over the file. 1, or 0 with the file as it was.
int write_binary_replacing(model_hnd model, const char *full)
{
    char *temp_name = nullptr;
    FILE *held = scratch_file_open(full, &temp_name);
    if (!held) return 0;
    fclose(held);
    std::string temp = temp_name;
    recheck_model(model);
    bool ok = export_run_file(model, -1, temp.c_str(), 4) != -1;
    if (ok) {
        // a new file gets the mode a created file would get, not the scratch file's 0600
        struct stat state;
        if (stat(full, &state) != 0) {
            mode_t mask = umask(0);
            umask(mask);
            chmod(temp.c_str(), 0666 & ~mask);
        }
    }
    if (ok && make_backup_copy(replacement_target(full).c_str(), nullptr) != 1) ok = false;
    if (ok) return temp_file_replace(temp.c_str(), full);
    std::remove(temp.c_str());
    return 0;
}
}  // namespace

int model_file_savable(const char *path)
{
    if (!path || !*path) return 0;
    int kind = file_kind_of(path, file_kind_model_text);
    return kind == file_kind_model_text || kind == file_kind_binary_model || kind == kind_binary_x ||
           (kind >= first_xmile_kind && kind <= last_xmile_kind);
}

int save_model_to_file(model_hnd model, char *path, int size, int *converted)
{
    if (converted) *converted = 0;
    if (!model_head(model) || !model_file_savable(path)) return 0;
    std::string target = path;
    int kind = file_kind_of(target.c_str(), file_kind_model_text);
    bool made_text = false;
    if (kind == file_kind_binary_model) {
        // the old binary form is not written any more: the model becomes model text
        PelgorMessageBox(GetResourceString(msg_ymf_saved_as_text), GetResourceString(msg_save_warning_caption),
                         warning_ok);
        target = change_extension(target.c_str(), file_kind_model_text, 1);
        if (static_cast<int>(target.size()) >= size) return 0;
        if (!confirm_overwrite(target.c_str())) return 0;
        kind = file_kind_model_text;
        made_text = true;
    }
    char *full = expand_path(nullptr, target.c_str());
    int written;
    if (kind == kind_binary_x) written = write_binary_replacing(model, full);
    else written = write_model_text(model, full, 0, 0, 0);
    if (!written) {
        report(0, msg_box_error, GetResourceString(msg_model_not_saved), target.c_str());
        return 0;
    }
    if (made_text) {
        snprintf(path, static_cast<size_t>(size), "%s", target.c_str());
        if (converted) *converted = 1;
        recent_models(path, 1);
    }
    return 1;
}

char *recovery_copy_name(const char *path)
{
    if (!path || !*path) return nullptr;
    return change_extension(path, kind_recovery, 1);
}

int write_recovery_copy(model_hnd model, const char *path)
{
    if (!model_head(model) || !path || !*path) return 0;
    std::string fresh = change_extension(path, kind_recovery_new, 1);
    std::string kept = change_extension(path, kind_recovery, 1);
    // the new copy is complete before it replaces the old one: no delete comes first
    if (export_run_file(model, -1, fresh.c_str(), 4) == -1 || rename(fresh.c_str(), kept.c_str()) != 0) {
        std::remove(fresh.c_str());
        report(0, msg_box_error, GetResourceString(msg_recovery_not_written), fresh.c_str());
        return 0;
    }
    return 1;
}
