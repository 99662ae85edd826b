// Test support for classic model windows: the classic main window started shown, as the
// classic start shows it (the model windows live in its container), with the engine's
// services that open, find and redraw model windows, and taken down again.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>

#include <chrono>

#include "engine/classic/classic_main_window.h"
#include "engine/classic/model_window.h"
#include "engine/files/files_services.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/run_flags.h"
#include "winemu/geometry.h"
#include "winemu/message_box.h"
#include "winemu/messages.h"
#include "winemu/request_slots.h"
#include "winemu/window_record.h"
#include "winemu/tests/toolkit_event_loop.h"

namespace classic_test {

// Keeps the services as they were in saved; box answers every message box.
inline void start_model_windows(tag_gui_services *saved, winemu::PelgorBridgeMessageBoxFn box)
{
    files_test::start_engine_parts();
    files_services_install();
    ASSERT_EQ(create_main_window(), 1);
    winemu::PelgorOpenRequestSlots();
    winemu::PelgorSetWindowPos(classic_main_window(), nullptr, 0, 0, 1200, 900, 0);
    winemu::PelgorWindowOf(classic_main_window())->toolkit_window->Show(true);
    winemu::PelgorShowWindow(classic_main_window(), 5);
    winemu::SendMessageEmulation(classic_main_window(), winemu::wm_size, 0, 0);
    *saved = gui_services;
    gui_services.has_model_windows = [] { return 1; };
    gui_services.create_sketch_window = create_classic_sketch_window;
    gui_services.find_model_window = find_classic_model_window;
    gui_services.invalidate_sketch_window = invalidate_classic_sketch_window;
    winemu::PelgorSetBridgeMessageBox(box);
}

// As at engine end: the empty models that stood in between the windows' models go, the
// services come back and the classic windows are destroyed.
inline void end_model_windows(const tag_gui_services &saved)
{
    free_registered_models();
    winemu::PelgorSetBridgeMessageBox(nullptr);
    gui_services = saved;
    destroy_classic_windows();
    using namespace std::chrono_literals;
    winemu_test::run_until([] { return !wxTheApp->HasPendingEvents(); }, 200ms);
}

}  // namespace classic_test
