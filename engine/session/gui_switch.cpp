// The switch between the toolkit and the classic windows, and the model's classic-sketch
// flag.
#include "engine/session/gui_switch.h"

#include "engine/session/preference_table.h"
#include "engine/files/settings_record.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"

namespace {
constexpr int box_ok = 0;
int setting_changed = 0;
}  // namespace

void newgui_toggle_new_gui()
{
    // Only the stored field changes: the windows of this session stay until it ends.
    uint8_t &stored = session_preferences().NewGui[2];
    stored = stored ? 0 : 1;
    setting_changed = 1;
    write_preferences(0);
    int text = stored ? msg_toolkit_windows_next_start : msg_classic_windows_next_start;
    PelgorMessageBox(GetResourceString(text), GetResourceString(msg_toolkit_windows_caption), box_ok);
}

int newgui_setting_changed() { return setting_changed; }

int newgui_is_gui_window(const void *) { return 1; }

bool model_old_sketch_active(model_hnd model)
{
    if (!model || !model_head(model)) return false;
    tag_model_settings *settings = settings_of(model);
    if (!settings) return true;
    return settings_lines(settings)->byte_102 != 0;
}

void set_model_old_sketch(model_hnd model, bool on)
{
    if (!model || !model_head(model)) return;
    if (tag_model_settings *settings = settings_of(model)) settings_lines(settings)->byte_102 = on ? 1 : 0;
}

bool toggle_model_old_sketch(model_hnd model)
{
    bool on = !model_old_sketch_active(model);
    set_model_old_sketch(model, on);
    return model_old_sketch_active(model);
}
