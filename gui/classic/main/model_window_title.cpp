// Model file paths and titles of model windows.
#include "gui/classic/main/model_window_title.h"

#include <cstdio>
#include <cstring>

#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/scratch.h"
#include "engine/sketch/sketch_view.h"
#include "gui/winemu/geometry.h"

namespace {

// Builds window titles from the directory and file name texts that a window's state refers to, and
// falls back step by step when a part is missing. An update in mode 0 sets the classic window's
// text and, for the active window, refreshes two shared name buffers. The main window's title is
// then rebuilt, so the buffers must be filled before that call.
constexpr int title_capacity = 4096;
char title_name[title_capacity];
char second_name[title_capacity];

const char *view_name_of(const tag_sketch_state *state)
{
    if (!state->model) return "";
    // A negative view_index falls back to the initial view: -1 with initial_view 2 looks up view
    // 2.
    int index = state->view_index >= 0 ? state->view_index : state->initial_view;
    tag_sketch_view *view = sketch_view_at(state->model, index);
    return view ? view_record(view)->name : "";
}

}  // namespace

char *model_file_path(tag_sketch_state *state, model_hnd)
{
    static char empty[1] = "";
    // The state lies directly behind its record in memory, so stepping back one record finds the
    // owner of the texts.
    classic_window_rec *record = state ? reinterpret_cast<classic_window_rec *>(state) - 1 : nullptr;
    if (!state || !state->file_text) return empty;
    const char *dir = model_window_text(record, state->dir_text);
    const char *name = model_window_text(record, state->file_text);
    // "/m/" and "a.mdl" get 3 + 5 + 3 = 11 bytes, enough for 8 characters and the terminator.
    size_t size = strlen(dir) + strlen(name) + 3;
    char *text = static_cast<char *>(scratch_alloc(static_cast<uint32_t>(size)));
    if (!text) return empty;
    snprintf(text, size, "%s%s", dir, name);
    return text;
}

void format_model_window_title(classic_window_rec *record, char *out, size_t size)
{
    tag_sketch_state *state = model_window_state(record);
    if (!state || !size) {
        if (size) out[0] = 0;
        return;
    }
    const char *name = state->file_text ? model_window_text(record, state->file_text) : "";
    // Matters only when file_text is set but its text is empty: the path is then the directory
    // alone. Without file_text this stays empty too, and the unnamed message is used.
    if (!*name) name = model_file_path(state, state->model);
    if (!*name) name = GetResourceString(msg_unnamed_model_window);
    if (state->read_only) snprintf(out, size, GetResourceString(msg_read_only_model_window), name);
    else snprintf(out, size, GetResourceString(msg_model_window_title), name, view_name_of(state));
}

void update_window_title(classic_window_rec *record, int mode, int is_active)
{
    tag_sketch_state *state = model_window_state(record);
    if (!state) return;
    if (mode == 0) {
        if (!session_preferences().toolkit_gui && record->window) {
            static char title[title_capacity];
            format_model_window_title(record, title, sizeof title);
            winemu::PelgorSetWindowText(static_cast<winemu::PelgorHandle>(record->window), title);
            winemu::PelgorInvalidateRect(static_cast<winemu::PelgorHandle>(record->window), nullptr, 0);
        }
        if (is_active) {
            const char *name = state->file_text ? model_window_text(record, state->file_text) : "";
            tag_model_block *head = state->model ? model_head(state->model) : nullptr;
            bool packaged = head && head->settings && head->settings->package_open;
            // Filling title_name leaves second_name as it was; the other branch empties
            // title_name, so a non-empty title_name marks an unpackaged, named model.
            if (head && !packaged && *name) {
                snprintf(title_name, sizeof title_name, "%s", name);
            } else {
                snprintf(second_name, sizeof second_name, "%s", name);
                title_name[0] = 0;
            }
        }
    }
    // Reached in every mode, so a nonzero mode still clears the pending mark and rebuilds the main
    // title.
    state->title_pending = 0;
    update_main_window_title(nullptr);
}

// The pointer stays valid, but its text changes with the next mode 0 update of an active window.
const char *model_title_name() { return title_name; }
const char *second_title_name() { return second_name; }
