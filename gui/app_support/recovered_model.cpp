// The recovered copy of the current classic model window's model.
#include "gui/app_support/recovered_model.h"

#include <cstdio>
#include <string>

#include "engine/runtime/gui_services.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/model_window_save.h"
#include "gui/classic/main/model_window_title.h"

namespace {

constexpr char recovered_prefix[] = "RECOVERED_";
constexpr size_t message_room = 2000;  // a longer path is cut
constexpr int ok_only = 1;

}  // namespace

int SaveRecoveredModel()
{
    classic_window_rec *record = active_model_window();
    tag_sketch_state *s = model_window_state(record);
    if (!s) return 0;
    // the window's file name from now on is the recovered one, in the same folder
    if (s->file_text) {
        const std::string name = std::string(recovered_prefix) + model_window_text(record, s->file_text);
        s->file_text = hblk_add_string(record->store, name.c_str());
    }
    if (save_model_window(record, 0, model_save_recovered) == 1) {
        char said[message_room];
        snprintf(said, sizeof said, GetResourceString(msg_recovered_model_saved), model_file_path(s, s->model));
        MacMessageBox(GetResourceString(msg_recovered_model_title), said, ok_only);
    }
    return 1;
}
