// Toggling a display run through the engine's display-run list.
#include "gui/output/display_run_toggle.h"

#include <string>

#include <wx/filename.h>

#include "engine/session/display_runs.h"
#include "gui/output/graph_data_access.h"

namespace {
// The file name without folder and without the extended run extension.
wxString bare_run_name(const wxString &name)
{
    wxFileName file(name);
    // Only a ydfx extension, in any case, is cut off: base.ydfx becomes base, while run.v2 stays
    // whole, so a dot inside a run name does not shorten it.
    if (file.GetExt().IsSameAs(wxS("ydfx"), false)) return file.GetName();
    return file.GetFullName();
}
}  // namespace

int find_display_run(model_hnd model, const wxString &name)
{
    tag_model_settings *s = GetModelSettingsRecord(model);
    if (!s) return -1;
    const wxString bare = bare_run_name(name);
    int count = display_run_count(s);
    for (int i = 0; i < count; i++) {
        wxString entry = wxString::FromUTF8(settings_heap_text(s, display_run_entry(s, i)->name));
        // The second comparison ignores folders, so runs/base.ydfx finds an entry called base;
        // when several entries fit, the lowest index wins.
        if (entry.IsSameAs(name, false) || bare_run_name(entry).IsSameAs(bare, false)) return i;
    }
    return -1;
}

display_run_toggled toggle_display_run(model_hnd model, const wxString &name)
{
    tag_model_settings *s = GetModelSettingsRecord(model);
    if (!s) return toggle_failed;
    int index = find_display_run(model, name);
    if (index >= 0) {
        // The entry's own text is what gets removed, since name may differ from it in folder,
        // extension or case.
        std::string entry = settings_heap_text(s, display_run_entry(s, index)->name);
        const char *names[] = {entry.c_str()};
        if (!set_display_runs(model, display_runs_remove_silent, names, 1)) return toggle_failed;
        // Reached only once the removal has succeeded; its own result does not change the answer.
        set_display_runs(model, display_runs_recompute, nullptr, 0);
        return toggle_unloaded;
    }
    std::string path(name.utf8_str());
    return add_display_run(model, display_run_by_rule, path.c_str(), 0, 0) ? toggle_loaded : toggle_failed;
}
