// Reference-mode sets written as runs.
#include "engine/files/import/refmode_import.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/files/import/import_driver.h"
#include "engine/files/new_model.h"
#include "engine/files/settings_record.h"
#include "engine/model/builtin_table.h"
#include "engine/model/display_names.h"
#include "engine/rundata/run_file_format.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/system_reason.h"

namespace {

constexpr float default_tolerance = 0.5f;
const char refmode_title[] = " Edited Reference Modes for";

const char *set_name(tag_refmode_set *set) { return set->store && set->name ? hblk_text(set->store, set->name) : ""; }

// A set name stays inside the model's folder: no absolute path, no ".." part.
bool name_stays_inside(const std::string &name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    for (const auto &part : std::filesystem::path(name))
        if (part == "..") return false;
    return true;
}

// An existing file may be replaced only when it is itself a run of reference modes. A path
// the system cannot look at (a name too long, a folder that may not be read) is reported
// here with the set's name and never replaced.
bool replaceable(const std::string &name, const std::string &path)
{
    std::error_code error;
    const bool there = std::filesystem::exists(path, error);
    if (error) {
        report(0, msg_warning, GetResourceString(msg_refmode_file_unreachable), name.c_str(), path.c_str(),
               error.message().c_str());
        return false;
    }
    if (!there) return true;
    tag_run_header h{};
    errno = 0;
    int in = file_open(path.c_str(), O_RDONLY);
    int unread = in < 0 ? (errno ? errno : EIO) : 0;
    bool whole = in >= 0 && file_read(in, &h, sizeof h) == static_cast<int64_t>(sizeof h);
    if (in >= 0) {
        unread = file_error(in);
        file_close_handle(in);
    }
    // a file that cannot be read may well be a run of reference modes: it is kept all the same,
    // and the reason said, not taken for a file of another kind
    if (unread) {
        report(0, msg_warning, GetResourceString(msg_refmode_file_unreadable), name.c_str(), path.c_str(),
               system_reason(unread));
        return false;
    }
    if (whole && run_header_magic_ok(&h) && h.kind == 'A' && strncmp(h.text, refmode_title, sizeof refmode_title - 1) == 0)
        return true;
    report(0, msg_warning, GetResourceString(msg_refmode_file_kept), name.c_str(), path.c_str());
    return false;
}

}  // namespace

void read_refmode_set_data(tag_import_model *im, model_hnd owner, tag_refmode_set *set)
{
    im->current_time_axis = im->default_time_axis;
    for (int32_t k = 0; k < set->n_used && k < set->room; k++) {
        tag_refmode_slot *slot = refmode_slot(set, k);
        float *points = refmode_points(set, slot);
        if (!points || slot->n_points <= 0) continue;
        const char *name = sym_entry(owner, slot->variable) ? symbol_name_text(owner, slot->variable) : nullptr;
        if (!name || !*name) continue;
        if (add_builtin_name(im->model, name, nullptr)) {
            report(0, msg_warning, GetResourceString(msg_import_builtin_name), name);
            continue;
        }
        uint32_t var = import_symbol(im, name);
        if (import_time_axis(im, var)) {
            report(0, msg_warning, GetResourceString(msg_import_time_base_data), import_display_name(im, var));
            continue;
        }
        uint32_t elements[import_max_elements];
        int n = static_cast<int>(slot->n_elements & 0xFF);
        if (n > import_max_elements) n = import_max_elements;
        bool bad = false;
        for (int i = 0; i < n && !bad; i++) {
            const char *e = sym_entry(owner, slot->elements[i]) ? symbol_name_text(owner, slot->elements[i]) : nullptr;
            bad = !e || !*e;
            if (!bad) elements[i] = import_symbol(im, e);
        }
        if (bad) continue;
        im->current_data_variable = var;
        tag_data_series *s = find_data_series(im, n, elements);
        if (!s) continue;
        // the times of all points, then their values
        for (int32_t p = 0; p < slot->n_points; p++)
            add_data_point(s, points[slot->n_points + p], time_axis_index(im, points[p], 0));
    }
}

int import_refmode_sets(model_hnd model, const char *source_name, int all)
{
    tag_model_settings *s = settings_of(model);
    if (!s) return 1;
    float saved = import_tolerance_setting;
    float step = 0;
    char *units = nullptr;
    if (control_equation_value(model, "TIME STEP", &units, &step, 1, 0) && step > 0) import_tolerance_setting = step / 2;
    else if (import_tolerance_setting == 0) import_tolerance_setting = default_tolerance;

    std::filesystem::path folder = std::filesystem::path(source_name ? source_name : "").parent_path();
    for (int32_t k = refmode_set_count(s) - 1; k >= 0; k--) {
        tag_refmode_set *set = refmode_set(s, k);
        if (!set || (!all && !set->spare)) continue;
        std::string name = set_name(set);
        if (!name_stays_inside(name)) {
            report(0, msg_warning, GetResourceString(msg_refmode_name_refused), name.c_str());
            continue;
        }
        std::string path = (folder / name).string();
        std::string file = path;
        if (std::filesystem::path(file).extension() != ".ydfx") file += ".ydfx";
        if (!replaceable(name, file)) continue;
        int result = import_data_file(model, source_name, path.c_str(), set, 1, 0);
        // a set that could not be written stays in the model, so that saving keeps it
        if (result == 0) report(0, msg_warning, GetResourceString(msg_refmode_not_written), name.c_str());
    }
    import_tolerance_setting = saved;
    return 1;
}
