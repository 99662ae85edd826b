// Shared by the undo, delete and drop tests: the inventory fixture shown in a classic
// window whose undo list goes with it, questions answered by a chosen button, and the
// state an undo must bring back: the model text as it would be saved and the records of
// the view shown.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/files/model_text_file.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/services.h"
#include "engine/sketch/sketch_undo.h"
#include "engine/model/symbol_table.h"
#include "engine/sketch/tests/sketch_test_support.h"
#include "engine/sketch/tests/sketch_window_support.h"

namespace undo_test {

constexpr int answer_yes = 6, answer_no = 7;
inline int message_box_answer = answer_yes;
inline int questions_asked = 0;

inline tag_gui_services answering_services()
{
    tag_gui_services gui{};
    gui.message_box = [](const char *, const char *, int style) {
        if ((style & 0x0F) != (box_yes_no & 0x0F)) return 1;  // a message, not a question
        questions_asked++;
        return message_box_answer;
    };
    return gui;
}

struct undo_window : sketch_window_test::shown_model {
    services_scope<tag_gui_services> scope{answering_services()};
    explicit undo_window(const char *fixture = "sketch_undo.mdl") : shown_model(fixture)
    {
        ops.record_undo = record_undo_step;  // as the model window gives it
        message_box_answer = answer_yes;
        questions_asked = 0;
        quiet = get_quiet_messages();
        set_quiet_messages(0);  // questions reach the answering stand-in
    }
    ~undo_window()
    {
        free_undo_entries(&window, 0);
        set_quiet_messages(quiet);
    }
    int quiet = 0;

    tag_sketch_edit *edit() { return &window.edit; }
    uint32_t sym(const char *name)
    {
        std::string text = name;
        return find_symbol(window.model, text.data(), 0);
    }
    std::string equations(const char *name) { return sketch_test::written_equations(window.model, sym(name)); }
    // What the window does after an edit: the model checked again and the view shown
    // loaded again (sizes worked out, the selection kept).
    void settle()
    {
        window.ops->recheck(&window, 11);
        load_sketch_window_view(&window, window.view_index, 0, 1, 1);
    }
    int undo() { return sketch_undo_redo(&window, 0); }
    int redo() { return sketch_undo_redo(&window, 1); }
    void select(int number)
    {
        if (unsigned char *o = GetSketchObject(view(), number)) o[3] |= 0x01;
    }

    // The model text as a save writes it (settings aside), then every record of the view
    // shown with its selection bits masked. A save lists the equations in the order of
    // the lines they were read from, which an equation written anew does not have: they
    // are compared as a sorted list.
    std::string state()
    {
        std::string path = folder.file("state.mdl");
        EXPECT_EQ(write_model_text(window.model, path.c_str(), 1, 0, 0), 1);
        std::ifstream in(path);
        std::stringstream file;
        file << in.rdbuf();
        std::remove(path.c_str());
        const std::string whole = file.str();
        const size_t sketch = whole.find("\\\\\\---///");
        std::vector<std::string> equations;
        const std::string end = "|\n\n";
        const size_t first = whole.find('\n') + 1;  // behind the encoding line
        for (size_t at = first; at < sketch;) {
            size_t next = whole.find(end, at);
            next = next == std::string::npos || next > sketch ? sketch : next + end.size();
            equations.push_back(whole.substr(at, next - at));
            at = next;
        }
        std::sort(equations.begin(), equations.end());
        std::stringstream text;
        text << whole.substr(0, first);
        for (const std::string &e : equations) text << e;
        text << whole.substr(sketch == std::string::npos ? whole.size() : sketch);
        text << "\n--records--\n";
        tag_view_record *v = view_record(view());
        text << v->name << " count " << v->object_count << "\n";
        for (int i = 1; i < v->object_count; i++) {
            const unsigned char *o = GetSketchObject(view(), i);
            if (!o || o[2] == 0) {
                text << i << " -\n";
                continue;
            }
            uint16_t size = 0;
            std::memcpy(&size, o, sizeof size);
            text << i << ":";
            for (uint16_t k = 0; k < size; k++) text << ' ' << int{k == 3 ? 0 : o[k]};
            text << "\n";
        }
        return text.str();
    }
};

}  // namespace undo_test
