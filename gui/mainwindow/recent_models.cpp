// The recent-model list: its rules, its place in the settings file and the service entry.
#include "gui/mainwindow/recent_models.h"

#include <strings.h>

#include <cstdio>
#include <mutex>

#include "engine/runtime/file_kinds.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/settings_file.h"

namespace {
std::mutex list_lock;
std::vector<std::string> program_list;
// The models this program put first since its list last went to the file, oldest first,
// and whether the list is to go there at the next write.
std::vector<std::string> added_here;
bool store_pending = false;

std::string trimmed(const std::string &text)
{
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}
}  // namespace

int add_recent_model_to(std::vector<std::string> &list, const std::string &given, bool loading)
{
    std::string path = trimmed(given);
    if (path.empty() || file_kind_of(path.c_str(), -1) < 0) return 0;
    list.resize(recent_model_count);
    bool any = false;
    for (const std::string &entry : list) any = any || !entry.empty();
    if (loading || !any) {
        for (int i = 0; i < recent_model_count - 1; i++)
            if (list[i].empty()) {
                list[i] = path;
                return 1;
            }
        list[recent_model_count - 1] = path;
        return 1;
    }
    int place = -1;
    for (int i = 0; i < recent_model_count && place < 0; i++)
        if (strcasecmp(list[i].c_str(), path.c_str()) == 0) place = i;
    for (int i = 0; i < recent_model_count && place < 0; i++)
        if (list[i].empty()) place = i;
    if (place < 0) place = recent_model_count - 1;
    for (int i = place; i > 0; i--) list[i] = list[i - 1];
    list[0] = path;
    return 1;
}

std::vector<std::string> recent_model_entries()
{
    std::lock_guard<std::mutex> hold(list_lock);
    return program_list;
}

void add_recent_model(const char *path)
{
    if (!path || !*path || get_sim_mode() > 0) return;
    // stored whole, so the list means the same file from any model folder
    const char *absolute = expand_path(nullptr, path);
    std::lock_guard<std::mutex> hold(list_lock);
    std::string entry = absolute ? absolute : path;
    if (add_recent_model_to(program_list, entry, false)) added_here.push_back(entry);
}

void load_recent_models()
{
    if (!ini_table_loaded()) return;
    std::vector<std::string> list;
    for (int i = 0; i < recent_model_count; i++) {
        char key[32];
        snprintf(key, sizeof key, "ModelsOld%d", i);
        if (get_profile_string(key, "")) add_recent_model_to(list, text_path.line_buffer, true);
    }
    std::lock_guard<std::mutex> hold(list_lock);
    program_list = list;
    added_here.clear();
}

// Other programs may have written their own models into the file since this one read it:
// the list on disk stays and this program's models go on top, in the order they came.
static bool merge_recent_models(tag_ini_disk *disk)
{
    std::lock_guard<std::mutex> hold(list_lock);
    if (!store_pending) return false;
    store_pending = false;
    std::vector<std::string> list;
    for (int i = 0; i < recent_model_count; i++) {
        char key[32];
        snprintf(key, sizeof key, "ModelsOld%d", i);
        if (const char *value = ini_disk_value(disk, key)) add_recent_model_to(list, value, true);
    }
    for (const std::string &path : added_here) add_recent_model_to(list, path, false);
    added_here.clear();
    list.resize(recent_model_count);
    for (int i = 0; i < recent_model_count; i++) {
        char key[32];
        snprintf(key, sizeof key, "ModelsOld%d", i);
        ini_set_disk_value(disk, key, list[i].c_str());
    }
    ini_set_disk_value(disk, "ModelsOld", list[recent_model_count - 1].c_str());
    program_list = list;
    return true;
}

void store_recent_models()
{
    std::lock_guard<std::mutex> hold(list_lock);
    set_ini_merge_hook(merge_recent_models);
    store_pending = true;
}

void recent_models_service(const char *path, int mode)
{
    if (mode == 2) load_recent_models();
    else if (mode == -2) store_recent_models();
    else if (mode >= 1) add_recent_model(path);
}
