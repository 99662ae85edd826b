// Model window records: the model-file flag by path, the zoom setting, the stored names by
// kind of window, and closing with and without the model.
#include "gui/classic/main/model_window_record.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/files/new_model.h"
#include "engine/files/settings_record.h"
#include "engine/files/tests/files_test_support.h"

namespace {

// Owns an empty model for the length of one test. The destructor frees it, so a test that uses
// this struct closes its windows with 0 as the second argument; 1 would free the model there and
// then again here.
struct empty_model {
    empty_model()
    {
        files_test::start_engine_parts();
        model = create_empty_model(nullptr, 0);
    }
    ~empty_model()
    {
        // A failed ASSERT_NE leaves the test early but still runs this destructor, so the model
        // can be null here.
        if (model) free_model(model, 0);
    }
    // Writes through this pointer land in the model's own settings, and a record made afterwards
    // starts from them.
    tag_settings_lines *lines() { return settings_lines(settings_of(model)); }
    model_hnd model = nullptr;
};

// The flag needs a model, a window that is not a library window and a path with something before
// the ending. Case does not matter: "/m/A.MDL" gives 1, while ".mdl" alone gives 0 and "x.mdl"
// gives 1.
TEST(ModelWindowRecord, ModelFileFlagFollowsTheEnding)
{
    empty_model m;
    ASSERT_NE(m.model, nullptr);
    struct {
        int row;
        const char *path;
        int library;
        bool with_model;
        uint8_t expected;
    } rows[] = {
        {1, "/m/a.mdl", 0, true, 1},  {2, "/m/A.MDL", 0, true, 1},   {3, ".mdl", 0, true, 0},
        {4, "/m/a.ymfx", 0, true, 0}, {5, "/m/a.mdl", 1, true, 0},   {6, "/m/a.mdl", 0, false, 0},
        {7, "", 0, true, 0},          {8, "x.mdl", 0, true, 1},
    };
    for (const auto &r : rows) {
        classic_window_rec *rec = make_model_window_record(r.with_model ? m.model : nullptr, r.path, nullptr, r.library);
        tag_sketch_state *s = model_window_state(rec);
        ASSERT_NE(s, nullptr) << "row " << r.row;
        EXPECT_EQ(s->is_mdl_file, r.expected) << "row " << r.row;
        EXPECT_EQ(s->in_use, 1) << "row " << r.row;
        EXPECT_EQ(s->drawing_enabled, 1) << "row " << r.row;
        // A fresh record shows no view yet, which -1 marks, since 0 would be a valid index.
        EXPECT_EQ(s->view_index, -1) << "row " << r.row;
        EXPECT_EQ(s->library_window, r.library) << "row " << r.row;
        close_sketch_window(rec, 0);
    }
}

// Settings from 10 to 500, both included, become the zoom as they stand. 9, 501 and -3 leave it at
// 100. The value 5 is a case of its own: the zoom stays 100 but zoom_mode becomes 1.
TEST(ModelWindowRecord, ZoomSettingOutsideItsRangeKeepsTheDefault)
{
    empty_model m;
    ASSERT_NE(m.model, nullptr);
    struct {
        int row;
        int16_t setting;
        int64_t zoom;
        uint8_t zoom_mode;
    } rows[] = {{1, 5, 100, 1}, {2, 9, 100, 0}, {3, 10, 10, 0}, {4, 500, 500, 0}, {5, 501, 100, 0}, {6, -3, 100, 0},
                {7, 250, 250, 0}};
    for (const auto &r : rows) {
        // Set before the record is made, because the zoom is taken over when the window record is
        // built.
        m.lines()->zoom_percent = r.setting;
        classic_window_rec *rec = make_model_window_record(m.model, "/m/a.mdl", nullptr, 0);
        tag_sketch_state *s = model_window_state(rec);
        EXPECT_EQ(s->zoom, r.zoom) << "row " << r.row;
        EXPECT_EQ(s->zoom_mode, r.zoom_mode) << "row " << r.row;
        close_sketch_window(rec, 0);
    }
}

TEST(ModelWindowRecord, SettingsGiveTheFirstViewAndTheLock)
{
    empty_model m;
    ASSERT_NE(m.model, nullptr);
    // a view the model does not have is never loaded first
    m.lines()->current_view = 3;
    // The lock level is not a plain copy of this setting: 2 here comes out as lock_level 1.
    m.lines()->protection = 2;
    classic_window_rec *rec = make_model_window_record(m.model, "/m/a.mdl", nullptr, 0);
    tag_sketch_state *s = model_window_state(rec);
    EXPECT_EQ(s->initial_view, 0);
    EXPECT_EQ(s->lock_level, 1);
    EXPECT_EQ(s->model, m.model);
    close_sketch_window(rec, 0);
}

TEST(ModelWindowRecord, NamesByKindOfWindow)
{
    classic_window_rec *rec = make_model_window_record(nullptr, "/models/sub/inventory.mdl", nullptr, 0);
    // dir_text and file_text are not pointers; model_window_text turns them into strings for their
    // record, and 0 means no text. The folder keeps its last slash, so folder and file name joined
    // give the path again.
    EXPECT_STREQ(model_window_text(rec, model_window_state(rec)->dir_text), "/models/sub/");
    EXPECT_STREQ(model_window_text(rec, model_window_state(rec)->file_text), "inventory.mdl");
    close_sketch_window(rec, 0);

    // a library window keeps its path as given
    rec = make_model_window_record(nullptr, "lib/parts.mdl", nullptr, 1);
    EXPECT_EQ(model_window_state(rec)->dir_text, 0u);
    EXPECT_STREQ(model_window_text(rec, model_window_state(rec)->file_text), "lib/parts.mdl");
    close_sketch_window(rec, 0);

    // without a path the title names the window
    rec = make_model_window_record(nullptr, nullptr, "Untitled", 0);
    // The title takes the place of the folder text, so code that reads dir_text has to look at
    // file_text too before treating it as a folder.
    EXPECT_STREQ(model_window_text(rec, model_window_state(rec)->dir_text), "Untitled");
    EXPECT_EQ(model_window_state(rec)->file_text, 0u);
    close_sketch_window(rec, 0);
}

TEST(ModelWindowRecord, OnlyModelWindowsAreClosedAsSuch)
{
    classic_window_rec *table = new_output_record(16, output_kind_table);
    EXPECT_EQ(model_window_state(table), nullptr);
    // The answer is 1 both for a record of another kind and for null, so the result alone does not
    // tell that a window was closed.
    EXPECT_EQ(close_sketch_window(table, 1), 1);  // left alone: still ours to free
    // Reading the record after the call shows that it was not freed, which is why
    // free_output_record follows.
    EXPECT_EQ(table->self, table);
    free_output_record(table);
    EXPECT_EQ(close_sketch_window(nullptr, 1), 1);
}

TEST(ModelWindowRecord, ClosingFreesTheModelOnlyWhenAsked)
{
    files_test::start_engine_parts();
    model_hnd kept = create_empty_model(nullptr, 0);
    model_hnd dropped = create_empty_model(nullptr, 0);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(dropped, nullptr);
    classic_window_rec *a = make_model_window_record(kept, "/m/a.mdl", nullptr, 0);
    // The test never frees this block itself: it belongs to the window and goes when the window is
    // closed.
    model_window_state(a)->owned_block = malloc(32);
    close_sketch_window(a, 0);
    EXPECT_NE(model_head(kept), nullptr) << "the model outlives its window";
    free_model(kept, 0);
    // with free_model the window takes the model with it; leak checks see the rest
    close_sketch_window(make_model_window_record(dropped, "/m/b.mdl", nullptr, 0), 1);
}

}  // namespace
