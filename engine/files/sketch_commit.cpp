// Committing the model window's pending edits before a command.
#include "engine/files/sketch_commit.h"


int (*view_change_check)();

int commit_sketch_edits(model_hnd model, int strict)
{
    if (!model) return 0;
    // the toolkit windows write their edits into the model as they are made: nothing is
    // left pending for a lenient commit to finish
    if (!strict) return 1;
    if (view_change_check && !view_change_check()) return 0;
    return 1;
}
