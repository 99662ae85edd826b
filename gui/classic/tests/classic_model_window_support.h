// Test support for classic model windows on real toolkit windows: the classic main window
// shown as the classic start shows it, the service entries through which the engine opens
// and finds model windows, their end, and screenshots of the screen.
#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/window.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/classic/main/classic_main_window.h"
#include "gui/classic/main/model_window.h"
#include "gui/classic/tests/classic_test_windows.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/session/model_state.h"
#include "engine/session/session.h"
#include "engine/session/simulation_setup.h"
#include "engine/sketch/structure_paste.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/message_box.h"
#include "gui/winemu/messages.h"
#include "gui/winemu/request_slots.h"
#include "gui/winemu/tests/screenshots.h"
#include "gui/winemu/tests/toolkit_event_loop.h"
#include "gui/winemu/window_record.h"

namespace classic_test {

// The engine's parts and a shown main window of width by height whose container the model
// windows live in; the service entries as they were go to *saved; box (when given) answers
// every message box.
inline void start_model_windows(tag_gui_services *saved, winemu::PelgorBridgeMessageBoxFn box = nullptr,
                                int32_t width = 1200, int32_t height = 900)
{
    files_test::start_engine_parts();
    session_install();
    make_main_window(width, height);
    *saved = gui_services;
    gui_services.has_model_windows = [] { return 1; };
    gui_services.create_sketch_window = create_classic_sketch_window;
    gui_services.find_model_window = find_classic_model_window;
    gui_services.invalidate_sketch_window = invalidate_classic_sketch_window;
    if (box) winemu::PelgorSetBridgeMessageBox(box);
}

// As at engine end: the empty models that stood in between the windows' models go, the
// service entries come back, and the classic windows are taken down. A structure kept by
// Copy is a registered model too: it is let go first, so that the next suite's first Copy
// does not free it a second time.
inline void end_model_windows(const tag_gui_services &saved)
{
    release_kept_structure();
    free_registered_models();
    winemu::PelgorSetBridgeMessageBox(nullptr);
    gui_services = saved;
    take_down_main_window();
}

// A folder of its own for the running test in the temporary folder, made: prefix, the
// process and the test's name.
inline std::filesystem::path make_test_folder(const std::string &prefix)
{
    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path() / (prefix + std::to_string(getpid()) + "_" +
                                                   testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
    return folder;
}

// Copies the model source into folder as name and opens it on a worker, as the program
// opens a model; its window once the worker is done, or null (the failure is recorded).
// The new window is the one that was not there before: where it stands among the others
// depends on the stacking, which puts the newest window first.
inline classic_window_rec *open_model_copy(const std::filesystem::path &folder, const std::filesystem::path &source,
                                           const char *name)
{
    const std::filesystem::path path = folder / name;
    std::filesystem::copy_file(source, path, std::filesystem::copy_options::overwrite_existing);
    const std::vector<classic_window_rec *> before = classic_model_windows();
    auto opened = [&]() -> classic_window_rec * {
        for (classic_window_rec *r : classic_model_windows())
            if (std::find(before.begin(), before.end(), r) == before.end()) return r;
        return nullptr;
    };
    EXPECT_EQ(open_model_in_worker(1, -1, path.c_str()), 1);
    EXPECT_TRUE(winemu_test::run_until([&] { return opened() && !engine_job_running(); }));
    return opened();
}

// Closes every model window, frees the model left current and removes folder.
inline void close_model_windows(const std::filesystem::path &folder)
{
    using namespace std::chrono_literals;
    for (classic_window_rec *r : classic_model_windows()) destroy_model_window(r, 1);
    winemu_test::run_until([] { return !wxTheApp->HasPendingEvents(); }, 200ms);
    model_hnd left = session_model();
    session_use_model(nullptr);
    if (left) free_model(left, 0);
    std::filesystem::remove_all(folder);
}

// The whole screen as name.png in the screenshot folder once the windows have settled.
inline void screenshot_screen(const std::string &name)
{
    using namespace std::chrono_literals;
    const std::string file = name + ".png";
    if (winemu_test::screenshot_path(file.c_str()).empty()) return;
    winemu_test::run_until([] { return false; }, 300ms);
    EXPECT_TRUE(winemu_test::save_screenshot(file.c_str())) << file;
}

}  // namespace classic_test
