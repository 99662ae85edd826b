// The causes and uses tree of the Tree Diagram tool in a classic graphics window: the
// tree is fitted to the window or page by trying its five fonts from large to small and
// drawn growing to the left (causes), to the right (uses) or both around the variable.
#pragma once

#include "engine/classic/output_record.h"
#include "engine/tools/tree_diagram.h"

// A graphics output record holding tree (owned by the record from then on).
classic_window_rec *new_tree_record(tag_tree_output *tree);
// Fits the tree on the record's context (the screen when it has none) and opens its
// graphics output; 1 opened, 0 when the user declined a tree shrunk below half size
// (the caller frees the record).
int open_tree_output(classic_window_rec *record);
// The record's draw routine: fits again on the current context and draws the tree.
void paint_tree_diagram(classic_window_rec *record);
// The tree tool's output in a window: makes the record, opens it; 0 when declined (the
// tree is freed).
int show_tree_window(tag_tree_output *tree);
