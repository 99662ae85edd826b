// Headless bodies of the services the model store calls in layers not built yet.
#include "engine/model/model_services.h"

#include "engine/runtime/gv.h"

bool toolkit_gui_active() { return engine_preferences.toolkit_gui != 0; }

void unload_all_runs(int all) {}

void *analysis_tool_entry(int index) { return nullptr; }

void free_tool_entry(void *entry) {}

void close_plausor_dialog() {}

void update_variable_list(int a, int b, int c) {}

const char *rich_text_to_plain(const char *text) { return text; }
