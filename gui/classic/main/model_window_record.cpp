// The model window record: creation from a model and its path, lookup of the sketch state,
// closing.
#include "gui/classic/main/model_window_record.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "engine/files/settings_record.h"
#include "engine/runtime/paths.h"
#include "engine/sketch/sketch_styles.h"
#include "engine/sketch/sketch_undo.h"
#include "engine/sketch/sketch_window.h"

namespace {

// Lies below the 10 to 500 percent a zoom may hold, so it can serve as a marker in the same
// setting.
constexpr int64_t zoom_fits_window = 5;

bool ends_in_mdl(const char *path)
{
    // The caller must rule out a null path. "Flow.MDL" has 8 characters and its last four match,
    // as case is ignored.
    size_t n = strlen(path);
    // a bare ".mdl" names no model
    return n > 4 && strcasecmp(path + n - 4, ".mdl") == 0;
}

void read_settings(tag_sketch_state *state, model_hnd model)
{
    tag_model_block *head = model_head(model);
    // The defaults must already be in the state, since each early return leaves them standing. A
    // model without settings still passes on its option byte.
    if (!head) return;
    state->model_option = head->model_options;
    tag_model_settings *settings = head->settings;
    if (!settings) return;
    tag_settings_lines *lines = settings_lines(settings);
    // An index outside the model's views is ignored: with 3 views, 0 to 2 are accepted and 3 is
    // not.
    if (lines->current_view >= 0 && lines->current_view < head->sketch_view_count)
        state->initial_view = lines->current_view;
    int64_t zoom = lines->zoom_percent;
    // A stored 5 turns on fitting and leaves zoom at its default; 250 becomes the zoom; 700
    // changes neither.
    if (zoom == zoom_fits_window)
        state->zoom_mode = 1;
    else if (zoom >= sketch_zoom_min && zoom <= sketch_zoom_max)
        state->zoom = zoom;
    // anything else is a damaged setting: the default stays
    state->lock_level = lines->protection != 0 ? 1 : 0;
}

}  // namespace

classic_window_rec *make_model_window_record(model_hnd model, const char *path, const char *title, int library)
{
    classic_window_rec *record = new_output_record(sizeof(tag_sketch_state), output_kind_model_window);
    auto *state = static_cast<tag_sketch_state *>(output_record_extra(record));
    state->in_use = 1;
    state->zoom = sketch_zoom_default;
    // 0 is a valid view, so "none loaded" needs -1.
    state->view_index = -1;
    // Runs after the defaults above, which would otherwise overwrite the zoom from the settings.
    if (model) read_settings(state, model);

    state->library_window = library ? 1 : 0;
    bool has_path = path && *path;
    if (has_path && !library && model) state->is_mdl_file = ends_in_mdl(path) ? 1 : 0;
    state->drawing_enabled = 1;

    // A model path is split into directory and name, a library path is kept whole as the file
    // name, and a title is used only without a path, stored in dir_text with file_text left at 0.
    if (has_path && !library) {
        char *dir = nullptr, *name = nullptr;
        join_path(nullptr, path, &dir, &name, nullptr);
        if (dir && *dir) state->dir_text = hblk_add_string(record->store, dir);
        if (name && *name) state->file_text = hblk_add_string(record->store, name);
    } else if (has_path) {
        state->file_text = hblk_add_string(record->store, path);
    } else if (title && *title) {
        state->dir_text = hblk_add_string(record->store, title);
    }
    state->model = model;
    return record;
}

tag_sketch_state *model_window_state(classic_window_rec *record)
{
    // The kind is checked before the cast because other output records carry a different extra
    // part.
    if (!record || record->kind != output_kind_model_window) return nullptr;
    return static_cast<tag_sketch_state *>(output_record_extra(record));
}

const char *model_window_text(classic_window_rec *record, uint32_t off)
{
    if (!record || !record->store || !off) return "";
    return hblk_text(record->store, off);
}

int close_sketch_window(classic_window_rec *record, int free_model_too)
{
    tag_sketch_state *state = model_window_state(record);
    if (!state) return 1;
    // late callers that still hold the record find it out of use
    state->in_use = 0;
    state->ready = 0;
    // When the model is kept, the record merely forgets it and the caller still has to look after
    // it.
    if (free_model_too && state->model) free_model(state->model, 0);
    state->model = nullptr;
    free(state->owned_block);
    state->owned_block = nullptr;
    // The undo entries and the style bar are reached through the sketch, so they go before it.
    if (state->sketch) {
        free_undo_entries(state->sketch, 0);
        delete state->sketch->style_bar;
    }
    delete state->sketch;
    state->sketch = nullptr;
    // The state lies inside the record, so these calls come last; neither state nor record may be
    // used afterwards.
    release_output_record(record, 1);
    free_output_record(record);
    return 1;
}
