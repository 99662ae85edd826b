// Shared by the sketch engine tests: a model read from a small model text with its sketch,
// names found, and one variable's equations as the model writer writes them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/model_file_open.h"
#include "engine/runtime/session_record.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/model/symbol_table.h"
#include "engine/model/tests/written_equations.h"
#include "engine/session/session.h"
#include "engine/sketch/sketch_edit.h"

namespace sketch_test {

const char *const control_lines =
    "INITIAL TIME = 0 ~ Month ~|\n"
    "FINAL TIME = 10 ~ Month ~|\n"
    "TIME STEP = 1 ~ Month ~|\n"
    "SAVEPER = TIME STEP ~ Month ~|\n";

inline std::string sketch_marker()
{
    return "\\\\\\---/// Sketch information - do not modify anything except names\n"
           "V300  Do not put anything below this section - it will be ignored\n"
           "*View 1\n"
           "$192-192-192,0,Helvetica|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0\n";
}

// How many delivered messages contain part.
inline int mentions(const std::vector<tag_delivered_message> &messages, const char *part)
{
    int n = 0;
    for (const tag_delivered_message &m : messages)
        if (m.text.find(part) != std::string::npos) n++;
    return n;
}

using model_test::written_equations;

// A model file of the equations, the control lines and, when given, one view of objects.
class model_file {
public:
    // keep_syntax_errors: a model whose equations do not all parse is kept, as a user may
    // keep it, not dropped
    model_file(const std::string &equations, const std::string &objects, bool keep_syntax_errors = false)
    {
        files_test::start_engine_parts();
        std::string text = "{UTF-8}\n" + equations + control_lines;
        if (!objects.empty()) text += sketch_marker() + objects + "///---\\\\\\\n";
        test_support::write_file(folder.file("model.mdl"), text);
        if (keep_syntax_errors) set_open_answers(open_keeps_syntax_errors);
        model = load_model_text(folder.file("model.mdl").c_str(), keep_syntax_errors ? 1 : 0, nullptr, 0, nullptr, session_preferences());
        set_open_answers(open_asks);
        take_delivered_messages();
        if (model) {
            session_use_model(model);
            if (model_head(model)->sketch_view_count > 0) edit.view = sketch_view_at(model, 0);
        }
        edit.model = model;
    }
    ~model_file()
    {
        session_forget_model(model);
        if (model) free_model(model, 0);
    }
    uint32_t sym(const char *name) const
    {
        std::string text = name;
        return find_symbol(model, text.data(), 0);
    }
    std::string equations(const char *name) const { return written_equations(model, sym(name)); }

    files_test::keep_directory keep;
    test_support::temp_folder folder{"sketch"};
    model_hnd model = nullptr;
    tag_sketch_edit edit;
};

}  // namespace sketch_test
