// Model file paths and model window titles: by path, without a file, read-only, and the
// title names an active window leaves behind.
#include "gui/classic/main/model_window_title.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/files/new_model.h"
#include "engine/files/tests/files_test_support.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/sketch/sketch_view.h"

namespace {

// Each row makes a window on the same model, sets the view and the read-only flag by hand, then
// compares the full path and the title.
TEST(ModelWindowTitle, PathAndTitleByKindOfWindow)
{
    files_test::start_engine_parts();
    model_hnd model = create_empty_model(nullptr, 0);
    ASSERT_NE(model, nullptr);
    // A view is added by hand so that the title has a view name to show.
    int view = sketch_view_append(model, view_look_of(session_preferences()));
    ASSERT_GE(view, 0);
    snprintf(view_record(sketch_view_at(model, view))->name, view_name_max + 1, "%s", "Stocks");
    const std::string view_name = "Stocks";
    const std::string unnamed = GetResourceString(msg_unnamed_model_window);
    // An empty string would be found in every title, and row 3 would then prove nothing.
    ASSERT_FALSE(unnamed.empty());
    struct {
        int row;
        const char *path;
        const char *title;
        uint8_t read_only;
        const char *full_path;
        std::string name_in_title;
    } rows[] = {
        {1, "/m/dir/model.mdl", nullptr, 0, "/m/dir/model.mdl", "model.mdl"},
        {2, "model.mdl", nullptr, 0, nullptr, "model.mdl"},  // a relative name is joined with the model folder
        {3, nullptr, "Untitled model", 0, "", unnamed},       // no file: the title text is no path
        {4, "/m/dir/model.mdl", nullptr, 1, "/m/dir/model.mdl", "model.mdl"},
    };
    for (const auto &r : rows) {
        classic_window_rec *record = make_model_window_record(model, r.path, r.title, 0);
        tag_sketch_state *state = model_window_state(record);
        // The record starts with view index -1, so the view is set here before a title is asked
        // for.
        state->view_index = view;
        state->read_only = r.read_only;
        const char *full = model_file_path(state, model);
        // Row 2 has no fixed answer, as the folder joined in front depends on the run; there only
        // the file name is looked for.
        if (r.full_path) EXPECT_STREQ(full, r.full_path) << "row " << r.row;
        else EXPECT_NE(std::string(full).find("model.mdl"), std::string::npos) << "row " << r.row;
        char title[512];
        format_model_window_title(record, title, sizeof title);
        std::string t = title;
        EXPECT_NE(t.find(r.name_in_title), std::string::npos) << "row " << r.row << ": " << t;
        // Compares two truth values: the view name has to be in the title when read_only is 0 and
        // has to be missing when it is 1.
        EXPECT_EQ(t.find(view_name) != std::string::npos, r.read_only == 0) << "row " << r.row << ": " << t;
        close_sketch_window(record, 0);
    }
    free_model(model, 0);
}

TEST(ModelWindowTitle, TheActiveWindowGivesTheTitleName)
{
    files_test::start_engine_parts();
    model_hnd model = create_empty_model(nullptr, 0);
    ASSERT_NE(model, nullptr);
    classic_window_rec *record = make_model_window_record(model, "/m/sales.mdl", nullptr, 0);
    tag_sketch_state *state = model_window_state(record);
    state->title_pending = 1;
    // The last argument says whether the window is the active one. With 0 the pending mark is
    // still cleared, but the shared title name stays as it was.
    update_window_title(record, 0, 0);
    EXPECT_EQ(state->title_pending, 0);
    // The name left by earlier code is unknown here, so the check is only that it is not this
    // window's.
    EXPECT_STRNE(model_title_name(), "sales.mdl") << "only the active window names the model";
    update_window_title(record, 0, 1);
    EXPECT_STREQ(model_title_name(), "sales.mdl");
    close_sketch_window(record, 0);

    // The title name still says "sales.mdl" at this point, so the empty name below shows that it
    // was replaced and not just left alone.
    classic_window_rec *unnamed = make_model_window_record(model, nullptr, "Untitled", 0);
    update_window_title(unnamed, 0, 1);
    EXPECT_STREQ(model_title_name(), "") << "a window without a file gives the second name";
    close_sketch_window(unnamed, 0);
    free_model(model, 0);
}

}  // namespace
