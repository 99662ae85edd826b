// Test support for classic model windows on real toolkit windows: the classic main window
// shown as the classic start shows it, with the service table's model-window entries on it.
#pragma once

#include <gtest/gtest.h>
#include <wx/window.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "engine/classic/classic_main_window.h"
#include "engine/classic/model_window.h"
#include "engine/files/files_services.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/runtime/gui_services.h"
#include "winemu/geometry.h"
#include "winemu/messages.h"
#include "winemu/request_slots.h"
#include "winemu/window_record.h"
#include "winemu/tests/toolkit_event_loop.h"

namespace classic_test {

// Starts the engine's parts and the classic main window, shown (the model windows live in
// its container), and points the table's model-window entries at the classic windows. The
// table as it was, to be put back at the suite's end.
inline tag_gui_services start_classic_model_windows()
{
    files_test::start_engine_parts();
    files_services_install();
    EXPECT_EQ(create_main_window(), 1);
    winemu::PelgorOpenRequestSlots();
    winemu::PelgorSetWindowPos(classic_main_window(), nullptr, 0, 0, 1200, 900, 0);
    winemu::PelgorWindowOf(classic_main_window())->toolkit_window->Show(true);
    winemu::PelgorShowWindow(classic_main_window(), 5);
    winemu::SendMessageEmulation(classic_main_window(), winemu::wm_size, 0, 0);
    tag_gui_services saved = gui_services;
    gui_services.has_model_windows = [] { return 1; };
    gui_services.create_sketch_window = create_classic_sketch_window;
    gui_services.find_model_window = find_classic_model_window;
    gui_services.invalidate_sketch_window = invalidate_classic_sketch_window;
    return saved;
}

// With PELGOR_CLASSIC_SHOTS set to a folder, the whole screen goes there as NAME.png once
// the windows had time to paint.
inline void screenshot_of_screen(const std::string &name)
{
    using namespace std::chrono_literals;
    const char *shots = getenv("PELGOR_CLASSIC_SHOTS");
    if (!shots || !*shots) return;
    winemu_test::run_until([] { return false; }, 300ms);
    std::string command = "import -window root " + std::string(shots) + "/" + name + ".png";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace classic_test
