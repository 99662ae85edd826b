// Headless bodies of the services the model store calls in layers not built yet.
#include "engine/model/model_services.h"

#include "engine/runtime/gv.h"

bool toolkit_gui_active() { return engine_preferences.toolkit_gui != 0; }

namespace {
void (*unload_all_runs_service)(int all);
}

void set_unload_all_runs_service(void (*service)(int all)) { unload_all_runs_service = service; }

void unload_all_runs(int all)
{
    if (unload_all_runs_service) unload_all_runs_service(all);
}

namespace {
void *(*tool_entry_lookup)(int index);
void (*tool_entry_release)(void *entry);
}  // namespace

void set_tool_entry_services(void *(*lookup)(int index), void (*release)(void *entry))
{
    tool_entry_lookup = lookup;
    tool_entry_release = release;
}

void *analysis_tool_entry(int index) { return tool_entry_lookup ? tool_entry_lookup(index) : nullptr; }

void free_tool_entry(void *entry)
{
    if (entry && tool_entry_release) tool_entry_release(entry);
}

void close_plausor_dialog() {}

void update_variable_list(int a, int b, int c) {}

const char *rich_text_to_plain(const char *text) { return text; }
