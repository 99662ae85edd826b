// Committing the model window's edits: no model refuses; lenient always goes on; strict
// follows the window's check.
#include <gtest/gtest.h>

#include "engine/files/sketch_commit.h"
#include "engine/session/model_state.h"
#include "engine/session/session.h"
#include "files_test_support.h"

namespace {

int refuse() { return 0; }
int accept() { return 1; }

TEST(SketchCommit, StrictFollowsTheWindowsCheck)
{
    files_test::start_engine_parts();
    // view_change_check is a global that the rows below overwrite, so the value found here is kept
    // and put back at the end for whatever runs next in the process.
    int (*saved_check)() = view_change_check;
    model_hnd model = new_model(nullptr, 1, 0);

    EXPECT_EQ(commit_sketch_edits(nullptr, 0), 0);
    EXPECT_EQ(commit_sketch_edits(nullptr, 1), 0);
    // Row 1 gives 1 although its check refuses, because strict is 0; row 4 shows that a null check
    // counts as consent under strict.
    struct row {
        int n;
        int (*check)();
        int strict;
        int result;
    } rows[] = {{1, refuse, 0, 1}, {2, refuse, 1, 0}, {3, accept, 1, 1}, {4, nullptr, 1, 1}};
    for (const row &r : rows) {
        view_change_check = r.check;
        EXPECT_EQ(commit_sketch_edits(model, r.strict), r.result) << "row " << r.n;
    }

    view_change_check = saved_check;
    free_model(model, 0);
}

}  // namespace
