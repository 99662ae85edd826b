// Entering and leaving set-up and live mode, the run-name fields, and the other model
// windows hidden during a run.
#include "gui/classic/main/simulation_modes.h"

#include <atomic>
#include <cstring>

#include "gui/classic/main/behaviour_graphs.h"
#include "gui/classic/main/classic_live_link.h"
#include "gui/classic/main/classic_main_menus.h"
#include "gui/classic/shared/main_thread_call.h"
#include "gui/classic/main/model_toolbar.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/main/sketch_sliders.h"
#include "engine/files/classic_run_fields.h"
#include "engine/files/settings_record.h"
#include "engine/files/sketch_commit.h"
#include "engine/model/model_services.h"
#include "engine/rundata/run_buffers.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/scratch.h"
#include "engine/session/display_runs.h"
#include "engine/session/session.h"
#include "engine/session/simulate_command.h"
#include "engine/session/simulation_setup.h"
#include "engine/sim/run_driver.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/message_box.h"
#include "gui/winemu/request_slots.h"

using namespace winemu;

namespace {

constexpr int field_bytes = 1024;
constexpr uint32_t run_name_spare = 10;
constexpr uint32_t box_ok = 0x30;
// the requests of the mode changes run a function of their own: the kind only names them
constexpr uint32_t classic_mode_request = 28;
constexpr uint8_t owner_empty_model = 2;
// what the menus are told of a mode change
constexpr int menus_idle = 0, menus_setup = 1, menus_live = 3;

std::atomic<int> state{classic_idle};

// Runs call on the main thread and waits there for its result.
template <typename F>
int on_main_thread(F call)
{
    return run_on_main_thread(classic_mode_request, call);
}

int status_message()
{
    switch (state.load()) {
    case classic_setup: return msg_status_setup;
    case classic_live: return msg_status_live;
    default: return 0;
    }
}

// The active window repaints, and its status line shows the mode's text.
void refresh_active_window()
{
    set_window_status_text(classic_run_status_text());
    // the mode changes run on the engine's thread: the repaint is handed to the main one
    if (classic_window_rec *record = active_model_window())
        if (PelgorHandle frame = model_frame(record)) PelgorSafeInvalidateRect(frame, nullptr, 1);
}

bool placeholder_model(model_hnd model)
{
    tag_model_settings *s = model ? settings_of(model) : nullptr;
    return !s || model_state_fields(s)->ownership == owner_empty_model;
}

}  // namespace

int classic_simulation_state() { return state.load(); }
void set_classic_simulation_state(int s) { state.store(s); }

const char *classic_run_status_text()
{
    int n = status_message();
    return n ? GetResourceString(n) : "";
}

const tag_run_fields *toolbar_run_fields()
{
    // the engine reads and writes the current toolbar's fields from any thread
    static const tag_run_fields fields = {
        [](int field, char *out, int size) {
            if (size <= 0) return;
            out[0] = 0;
            on_main_thread([&]() -> int {
                tag_toolbar_record *toolbar = current_toolbar();
                PelgorHandle window = toolbar ? toolbar_field(toolbar, field) : 0;
                if (window) PelgorGetWindowText(window, out, size);
                return 1;
            });
        },
        [](int field, const char *text) {
            on_main_thread([&]() -> int {
                tag_toolbar_record *toolbar = current_toolbar();
                PelgorHandle window = toolbar ? toolbar_field(toolbar, field) : 0;
                if (!window) return 1;
                toolbar->updating = 1;
                PelgorSetWindowText(window, text);
                toolbar->updating = 0;
                return 1;
            });
        },
        [](int field) {
            on_main_thread([&]() -> int {
                tag_toolbar_record *toolbar = current_toolbar();
                if (PelgorHandle window = toolbar ? toolbar_field(toolbar, field) : 0) PelgorSetFocus(window);
                return 1;
            });
        },
    };
    return &fields;
}

void show_other_model_windows(int mode, classic_window_rec *except)
{
    on_main_thread([&]() -> int {
        for (classic_window_rec *record : classic_model_windows())
            if (record != except) PelgorShowWindow(model_frame(record), mode == 1 ? 0 : 8);
        // shown once more, the window that ran ends on top and active
        if (mode != 1 && except) {
            PelgorShowWindow(model_frame(except), 0);
            PelgorShowWindow(model_frame(except), 5);
        }
        return 1;
    });
}

int begin_simulation_setup(int mode, int keep)
{
    model_hnd model = session_model();
    if (!model || placeholder_model(model) || !current_toolbar()) return 0;
    if (mode <= 0) {
        classic_sync_run_name_fields(model, 0);
        if (!commit_sketch_edits(model, 1) || !begin_setup_keep(0, keep, 0)) return 0;
    }
    on_main_thread([&]() -> int {
        set_toolbar_mode(toolbar_setup);
        return 1;
    });
    state.store(mode < 0 ? classic_live : classic_setup);
    set_simulation_menus(mode < 0 ? menus_live : menus_setup);
    refresh_active_window();
    update_sketch_slider_windows();
    return 1;
}

int start_drevlin_mode(int already_set_up)
{
    if (!current_toolbar()) return 0;
    if (state.load() == classic_live) {
        on_main_thread([] { set_toolbar_mode(toolbar_live); return 1; });
        return 1;
    }
    if (!already_set_up && state.load() != classic_setup && !begin_simulation_setup(-1, 0)) return 0;
    // behaviour graphs start from the ranges of the new live runs
    reset_graph_ranges();
    state.store(classic_live);
    // the first live run: a slider move from now on asks the worker for the next one
    if (!start_classic_live_worker()) {
        stop_classic_live_worker();
        end_simulation_mode(0);
        return 0;
    }
    on_main_thread([] { set_toolbar_mode(toolbar_live); return 1; });
    set_simulation_menus(menus_live);
    refresh_active_window();
    update_sketch_slider_windows();
    return 1;
}

int end_simulation_mode(int ask)
{
    if (!current_toolbar()) return 1;
    if (session_model()) classic_sync_run_name_fields(session_model(), 0);
    int now = state.load();
    if (now != classic_idle && ask) {
        int text = now == classic_live ? msg_mode_live_on : msg_mode_setup_on;
        PelgorMessageBox(GetResourceString(text), GetResourceString(msg_mode_on_caption), box_ok);
        return 0;
    }
    if (now == classic_live) stop_classic_live_worker();
    state.store(classic_idle);
    update_sketch_slider_windows();
    reset_run_buffers();
    on_main_thread([] { set_toolbar_mode(toolbar_idle); return 1; });
    set_simulation_menus(menus_idle);
    refresh_active_window();
    return 1;
}
