// Shared by the model-window tests: a fixture model copied into a private folder, read as
// a model window reads it, and shown in a window state whose display entries count calls.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/files/model_file_open.h"
#include "engine/files/settings_section.h"
#include "engine/files/sketch_window_files.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/runtime/gv.h"
#include "engine/session/session.h"
#include "engine/sketch/sketch_command.h"
#include "engine/sketch/sketch_selection_commands.h"
#include "engine/sketch/sketch_window.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace sketch_window_test {

struct shown_model {
    files_test::keep_directory keep;  // reading a model enters its folder
    test_support::temp_folder folder{"sketch_window"};
    tag_sketch_window_ops ops{};
    tag_sketch_window window;
    int invalidated = 0, scroll_updates = 0, titles = 0;
    int tool = -1;
    int checked[2] = {-1, -1}, enabled_435 = -1;  // menu items 434 and 435
    uint8_t saved_toolkit = 0;

    explicit shown_model(const char *fixture, int width = 800, int height = 600)
    {
        files_test::start_engine_parts();
        saved_toolkit = session_preferences().toolkit_gui;
        set_preference(&tag_engine_preferences::toolkit_gui, 0);  // the classic road
        std::string path = folder.file(fixture);
        std::filesystem::copy_file(std::string(PELGOR_TESTDATA_DIR) + "/models/" + fixture, path);
        window.model = read_model(path);
        window.path = path;
        window.host = this;
        window.preferences = &session_preferences();
        window.client_width = width;
        window.client_height = height;
        sketch_window_file_ops(&ops);
        ops.invalidate = [](tag_sketch_window *w) { host(w)->invalidated++; };
        ops.update_scrollbars = [](tag_sketch_window *w, int) { host(w)->scroll_updates++; };
        ops.update_title = [](tag_sketch_window *w) { host(w)->titles++; };
        ops.set_tool = [](tag_sketch_window *w, int action) { host(w)->tool = action; };
        ops.check_menu_item = [](tag_sketch_window *w, int item, int checked, int enabled) {
            if (item != 434 && item != 435) return;
            host(w)->checked[item - 434] = checked ? 1 : 0;
            if (item == 435) host(w)->enabled_435 = enabled ? 1 : 0;
        };
        window.ops = &ops;
        if (window.model) load_sketch_window_view(&window, 0, 0, 0, 0);
    }
    ~shown_model()
    {
        session_forget_model(window.model);
        free_model(window.model, 0);
        set_preference(&tag_engine_preferences::toolkit_gui, saved_toolkit);
    }
    shown_model(const shown_model &) = delete;
    shown_model &operator=(const shown_model &) = delete;

    static shown_model *host(tag_sketch_window *w) { return static_cast<shown_model *>(w->host); }

    // The model of a file as a model window gets it: equations, sketch and settings.
    static model_hnd read_model(const std::string &path)
    {
        model_hnd model = load_model_text(path.c_str(), 0, nullptr, 0, nullptr, session_preferences());
        if (!model) return nullptr;
        std::string folder = path.substr(0, path.rfind('/') + 1);
        read_model_settings(model, folder.c_str(), path.substr(folder.size()).c_str(), 1, 0);
        return model;
    }

    tag_sketch_view *view() { return sketch_window_view(&window); }
    tag_node_object *node(int number) { return sketch_node(view(), number); }
    // Sends a command as a menu would, on this thread.
    int command(int number, int64_t parameter = 0)
    {
        tag_sketch_command_rec record{&window, &window, number, parameter};
        return sketch_command(&record);
    }
    // The numbers of the selected objects of the view shown.
    std::set<int> selected()
    {
        std::set<int> out;
        for (int i = 1; i < view_record(view())->object_count; i++) {
            const unsigned char *o = view_object(view(), i);
            if (o && o[2] && (o[3] & object_state_selected)) out.insert(i);
        }
        return out;
    }
    std::string view_name(int index) { return view_record(sketch_view_at(window.model, index))->name; }
    int view_count() { return model_head(window.model)->sketch_view_count; }
    // The number of the first word of the variable named name in the view shown, 0 none.
    int word(const char *name)
    {
        for (int i = 1; i < view_record(view())->object_count; i++) {
            tag_node_object *node = sketch_node(view(), i);
            if (!node || node->kind != sketch_kind_variable) continue;
            const char *shown = symbol_name_text(window.model, static_cast<uint32_t>(node->reference));
            if (shown && std::string(shown) == name) return i;
        }
        return 0;
    }
};

}  // namespace sketch_window_test
