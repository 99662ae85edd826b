// The undo history's bookkeeping: which points recording drops, when the model counts as
// modified, and that dropped points free their copies of the model.
#include "gui/mainwindow/undo_points.h"

#include <gtest/gtest.h>

#include "engine/model/model_layer.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/sync.h"
#include "engine/model/tests/model_test_support.h"

namespace {

class UndoPoints : public ::testing::Test {
protected:
    static void SetUpTestSuite() { model_test::start_model_layer(); }
    void SetUp() override
    {
        set_quiet_messages(1);
        model = new_model(nullptr, 1, 0);
    }
    void TearDown() override { free_model(model, 0); }

    void record(UndoPointList &list, const char *what, size_t bytes = 0)
    {
        UndoPoint point;
        point.m_description = wxString::FromUTF8(what);
        point.m_bytes = bytes;
        point.m_modelSnapshot = duplicate_model(model, 0);
        list.DropRedoPoints();
        list.Append(std::move(point));
    }
    model_hnd model = nullptr;
};

TEST_F(UndoPoints, ModifiedFollowsTheIndexAgainstTheSavedPoint)
{
    UndoPointList list;
    record(list, "open");
    list.MarkSaved();
    EXPECT_FALSE(list.IsModified());
    record(list, "a");
    record(list, "b");
    EXPECT_TRUE(list.IsModified());
    EXPECT_EQ(list.ChangesSinceAutoSave(), 2);
    // stepping back to the saved point is unmodified again, stepping away is modified
    list.m_currentUndoPoint = 0;
    EXPECT_FALSE(list.IsModified());
    list.m_currentUndoPoint = 1;
    EXPECT_TRUE(list.IsModified());
    list.MarkSaved();
    EXPECT_FALSE(list.IsModified());
    EXPECT_EQ(list.ChangesSinceAutoSave(), 0);
}

TEST_F(UndoPoints, RecordingInTheMiddleDropsTheLaterPoints)
{
    UndoPointList list;
    for (const char *what : {"open", "a", "b", "c"}) record(list, what);
    list.m_currentUndoPoint = 1;
    record(list, "d");
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.m_currentUndoPoint, 2);
    EXPECT_EQ(list.Current()->m_description, wxString::FromUTF8("d"));
    EXPECT_EQ(list.At(1)->m_description, wxString::FromUTF8("a"));
    EXPECT_EQ(list.At(3), nullptr);
    // each kept point still owns a model of its own
    for (int i = 0; i < list.Count(); i++) {
        ASSERT_NE(list.At(i)->m_modelSnapshot, nullptr) << i;
        EXPECT_NE(list.At(i)->m_modelSnapshot, model) << i;
    }
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.m_currentUndoPoint, -1);
    EXPECT_EQ(list.Current(), nullptr);
}

// The point whose settings the window holds must stay the same point while older points
// leave for the budget, or the next undo would put back the changes of another step.
TEST_F(UndoPoints, TheShownSettingsPointFollowsTrimsAndDrops)
{
    UndoPointList list;
    record(list, "open");
    record(list, "a");
    EXPECT_EQ(list.m_settingsPoint, 1);
    record(list, "big", undo_memory_budget - 1);
    record(list, "b", 2);  // over the budget: every point before "b" goes
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.m_settingsPoint, 0);

    // a settings point among the redo points that recording drops is forgotten (a restore
    // that failed leaves it behind the current point)
    record(list, "c");
    list.m_currentUndoPoint = 0;
    list.DropRedoPoints();
    EXPECT_EQ(list.m_settingsPoint, -1);
    list.Clear();
    EXPECT_EQ(list.m_settingsPoint, -1);
}

}  // namespace
