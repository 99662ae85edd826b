// The engine's model window record in the running program (under a private X server): a
// model opened in the main window gets its record, the window shows the record's first
// view from the model's settings, and closing the model frees the record.
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>

#include "gui/classic/main/model_window_record.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/tests/test_support.h"
#include "gui/app/wxPelgorApp.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/test_support/program_test_support.h"

namespace {

using namespace program_test;

// The two-view fixture with its settings' zoom-and-view line replaced.
std::string two_views_model(test_support::temp_folder &folder, const char *name, const char *zoom_line)
{
    // Tests pass their own zoom line, so each gets a model that differs from the shared fixture
    // file in that line alone; the fixture itself is only read.
    std::string text = test_support::read_file(std::string(PELGOR_TESTDATA_DIR) + "/models/gui_two_stocks.mdl");
    size_t at = text.find("\n19:100,0\n");
    EXPECT_NE(at, std::string::npos);
    // The match begins at the newline before the setting, so at + 1 skips it and 8 is the length
    // of "19:100,0"; both newlines stay and a shorter line such as "19:5,0" fits too. EXPECT_NE
    // does not stop the function, and with npos at + 1 would wrap to 0 and overwrite the start of
    // the text.
    if (at != std::string::npos) text.replace(at + 1, 8, zoom_line);
    std::string path = folder.file(name);
    test_support::write_file(path, text);
    return path;
}

// Each test gets a new fixture and so its own folder. TearDown runs before the members are
// destroyed, so the model is closed while its folder still exists, also after a failed ASSERT.
class ModelRecord : public ::testing::Test {
protected:
    test_support::temp_folder folder{"modelrecord"};
    void TearDown() override
    {
        close_shown_model();
    }
};

TEST_F(ModelRecord, OpenedModelShowsTheFirstViewItsSettingsName)
{
    // In "19:zoom,view" row 1 gives zoom 100 and view 1. Row 2's zoom of 5 is expected as zoom 100
    // with zoom_mode 1, and row 3's view 7, absent from a two-view model, falls back to view 0
    // while its zoom of 250 is kept.
    struct {
        int row;
        const char *name;
        const char *line;
        int view;
        int64_t zoom;
        uint8_t zoom_mode;
    } rows[] = {
        {1, "second.mdl", "19:100,1", 1, 100, 0},
        {2, "fit.MDL", "19:5,0", 0, 100, 1},
        {3, "missing_view.mdl", "19:250,7", 0, 250, 0},
    };
    for (const auto &r : rows) {
        std::string path = two_views_model(folder, r.name, r.line);
        ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(path))) << "row " << r.row;
        run_pending_events();
        classic_window_rec *record = frame()->GetModelRecord();
        tag_sketch_state *state = model_window_state(record);
        ASSERT_NE(state, nullptr) << "row " << r.row;
        EXPECT_EQ(state->model, frame()->GetModel()) << "row " << r.row;
        EXPECT_EQ(state->ready, 1) << "row " << r.row;
        EXPECT_EQ(state->view_index, r.view) << "row " << r.row;
        EXPECT_EQ(frame()->GetSketchSpecific()->view_index, r.view) << "row " << r.row;
        EXPECT_EQ(state->zoom, r.zoom) << "row " << r.row;
        EXPECT_EQ(state->zoom_mode, r.zoom_mode) << "row " << r.row;
        EXPECT_EQ(state->is_mdl_file, 1) << "row " << r.row;
        EXPECT_STREQ(model_window_text(record, state->file_text), r.name) << "row " << r.row;
        // Closing inside the loop lets the next row start without a record.
        EXPECT_TRUE(frame()->CloseModel(nullptr, false)) << "row " << r.row;
        EXPECT_EQ(frame()->GetModelRecord(), nullptr) << "row " << r.row;
    }
}

TEST_F(ModelRecord, ReplacingTheModelReplacesTheRecord)
{
    std::string first = two_views_model(folder, "one.mdl", "19:100,0");
    std::string second = two_views_model(folder, "two.mdl", "19:100,1");
    ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(first)));
    // The first model is still open here, so this open has to replace its record by itself.
    ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(second)));
    run_pending_events();
    classic_window_rec *record = frame()->GetModelRecord();
    ASSERT_NE(model_window_state(record), nullptr);
    EXPECT_STREQ(model_window_text(record, model_window_state(record)->file_text), "two.mdl");
    EXPECT_EQ(model_window_state(record)->model, frame()->GetModel());
}

TEST_F(ModelRecord, EngineFindsTheWindowOfAModelAndRefreshesTitles)
{
    std::string path = two_views_model(folder, "found.mdl", "19:100,0");
    ASSERT_TRUE(frame()->OpenModelFile(wxString::FromUTF8(path)));
    run_pending_events();
    EXPECT_EQ(find_model_window(path.c_str(), -1, 0), frame());
    EXPECT_EQ(find_model_window(path.c_str(), 1, 0), frame());
    EXPECT_EQ(find_model_window(folder.file("other.mdl").c_str(), 1, 0), nullptr);
    // An empty path matches no window, unlike the null path below.
    EXPECT_EQ(find_model_window("", 0, 0), nullptr);

    // without a path, mode 0 gives every model window its title again
    frame()->SetTitle(wxString::FromUTF8("stale"));
    // Null is the expected result even though the titles are refreshed.
    EXPECT_EQ(find_model_window(nullptr, 0, 0), nullptr);
    run_pending_events();
    EXPECT_NE(frame()->GetTitle().Find(wxString::FromUTF8("found.mdl")), wxNOT_FOUND)
        << frame()->GetTitle().utf8_str();
}

}  // namespace
