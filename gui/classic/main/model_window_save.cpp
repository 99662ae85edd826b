// Saving a model window's model, the close question and the recovery copies.
#include "gui/classic/main/model_window_save.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_title.h"
#include "gui/classic/main/model_window_view.h"
#include "engine/files/model_file_open.h"
#include "engine/files/model_save.h"
#include "engine/files/save_model_as.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/paths.h"
#include "engine/session/model_state.h"
#include "engine/session/session.h"
#include "engine/sketch/sketch_window.h"
#include "gui/winemu/message_box.h"

using namespace winemu;

namespace {

constexpr int path_room = 1025;
constexpr uint32_t yes_no_cancel_question = 0x23;
constexpr uint32_t yes_no_question = 0x24;
constexpr int answer_yes = 6, answer_no = 7;

std::string window_path(classic_window_rec *record)
{
    tag_sketch_state *s = model_window_state(record);
    return s ? model_file_path(s, s->model) : "";
}

void store_path(classic_window_rec *record, const char *path)
{
    tag_sketch_state *s = model_window_state(record);
    char *dir = nullptr, *name = nullptr;
    join_path(nullptr, path, &dir, &name, nullptr);
    s->dir_text = dir && *dir ? hblk_add_string(record->store, dir) : 0;
    s->file_text = name && *name ? hblk_add_string(record->store, name) : 0;
}

bool same_file(const char *a, const char *b)
{
    if (!*a || !*b) return false;
    return std::string(expand_path(nullptr, a)) == expand_path(nullptr, b);
}

bool agrees_to_lose_text(const char *path)
{
    char question[path_room + 512];
    snprintf(question, sizeof question, GetResourceString(msg_classic_save_over_unread_text), path);
    return PelgorMessageBox(question, GetResourceString(msg_classic_caption), yes_no_question) == answer_yes;
}

// The view as the window shows it goes into the model before the model is written, as a
// view switch stores it: with the origin following the scrolls, the scroll is folded into
// the objects' places. The sketch hands its change marks to the window as it draws, so a
// changed window's view counts as changed here.
void store_shown_view(classic_window_rec *record)
{
    tag_sketch_window *w = model_window_sketch(record);
    if (!w) return;
    if (model_window_changed(record)) w->view_changed = 1;
    // not compacted: the undo list still counts the objects by their numbers
    sketch_window_commit(w, 0, 0);
    show_model_window_sketch(record);
}

void drop_recovery_copy(const std::string &path)
{
    if (path.empty()) return;
    if (char *copy = recovery_copy_name(path.c_str())) unlink(copy);
}

}  // namespace

void mark_model_window_changed(classic_window_rec *record)
{
    if (tag_sketch_state *s = model_window_state(record)) s->unsaved = 1;
}

void mark_model_changed(model_hnd model)
{
    if (!model) return;
    for (classic_window_rec *record : classic_model_windows())
        if (tag_sketch_state *s = model_window_state(record); s && s->model == model) {
            // the sketch's mark, as the sketch's own edits set it
            if (s->sketch) s->sketch->model_changed = 1;
            else s->unsaved = 1;
        }
}

int model_window_changed(classic_window_rec *record)
{
    tag_sketch_state *s = model_window_state(record);
    if (!s) return 0;
    // the sketch hands its marks over when the window is next drawn: a close or an exit
    // asked before that must see them all the same
    const tag_sketch_window *w = s->sketch;
    return s->unsaved || (w && (w->model_changed || w->view_changed)) ? 1 : 0;
}

int save_model_window(classic_window_rec *record, int ask_name, int mode)
{
    tag_sketch_state *s = model_window_state(record);
    if (!s || !s->model || s->read_only) return 0;
    store_shown_view(record);
    const std::string old_path = window_path(record);
    std::string path = old_path;
    char buffer[path_room] = {};
    snprintf(buffer, sizeof buffer, "%s", path.c_str());
    // the save chooser, with its name field, and what the model's new name changes; a model
    // kept without text it could not read goes there too, not over the file it came from
    const bool read_whole = model_text_read_whole(s->model);
    if ((ask_name || path.empty() || !read_whole) &&
        save_model_as_prompt(s->model, buffer, sizeof buffer, save_as_ask, session_preferences()) == save_as_nothing)
        return 0;
    // a name typed bare stands for the model's folder; the window, the title and the
    // recent list keep it whole, as an opened model's path is kept
    if (const char *whole = expand_path(nullptr, buffer)) snprintf(buffer, sizeof buffer, "%s", whole);
    // chosen all the same, the file it came from loses that text for good: only on the
    // user's word
    if (!read_whole && same_file(old_path.c_str(), buffer) && !agrees_to_lose_text(buffer))
        return 0;
    int converted = 0;
    if (!save_model_to_file(s->model, buffer, sizeof buffer, &converted)) return 0;
    forget_text_left_out(s->model);
    // the name saved under (a converted model's new one) is the window's from now on
    if (old_path != buffer) {
        drop_recovery_copy(old_path);
        store_path(record, buffer);
        // the engine's model folder and remembered path follow the new name
        if (session_model() == s->model) set_current_model(s->model, record, 0, buffer, buffer);
    }
    drop_recovery_copy(buffer);
    s->unsaved = 0;
    if (s->sketch) s->sketch->model_changed = s->sketch->view_changed = 0;
    s->lock_level = 0;
    if (mode != model_save_recovered) update_window_title(record, 0, active_model_window() == record);
    return 1;
}

// The save question of a changed window: 1 go on (saved, or not wanted), 0 stop.
static int ask_to_save(classic_window_rec *record)
{
    tag_sketch_state *s = model_window_state(record);
    if (!s || s->read_only || s->lock_level || !model_window_changed(record)) return 1;
    std::string path = window_path(record);
    const char *name = path.empty() ? GetResourceString(msg_classic_no_file_name) : path.c_str();
    char question[path_room + 256];
    snprintf(question, sizeof question, GetResourceString(msg_classic_save_question), name);
    int answer = PelgorMessageBox(question, GetResourceString(msg_classic_caption), yes_no_cancel_question);
    if (answer == answer_yes) return save_model_window(record, 0);
    // cancelled, or no box could be shown: nothing is lost
    return answer == answer_no ? 1 : 0;
}

int close_model_window(classic_window_rec *record)
{
    if (!model_window_state(record) || !ask_to_save(record)) return -1;
    destroy_model_window(record, 1);
    return 0;
}

int close_all_model_windows()
{
    for (classic_window_rec *record : classic_model_windows())
        if (close_model_window(record) < 0) return 0;
    return 1;
}

void autosave_model_windows()
{
    if (session_preferences().toolkit_gui) return;
    for (classic_window_rec *record : classic_model_windows()) {
        tag_sketch_state *s = model_window_state(record);
        if (!s->model || s->read_only || !model_window_changed(record)) continue;
        std::string path = window_path(record);
        // a model without a file has no place for its copy: it waits for its first save
        if (path.empty()) continue;
        write_recovery_copy(s->model, path.c_str());
    }
}
