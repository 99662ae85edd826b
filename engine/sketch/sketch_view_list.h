// The model's list of sketch views as the user manages it: adding a view with its default
// name, renaming one, removing one (the later views and the view links of comments follow),
// and bringing flagged objects of a view to the front of its drawing order.
#pragma once

#include <cstddef>
#include <functional>

#include "engine/model/model_block.h"
#include "engine/sketch/sketch_view.h"

// The default name of the view at index (0-based): message 1274 with index + 1.
void sketch_view_default_name(int index, char *out, size_t size);

// Adds a view with its default name and the caller's look: the first view without a name
// is reused (its objects freed), else one is appended. The new view's index, or -1 when it
// could not be made; the views are then as they were, also when running out of memory ends
// the program (kind 9). Earlier view addresses are invalid afterwards.
int sketch_view_new(model_hnd model, const tag_view_look &look);

// Names the view at index. The name is cut to the record's field, never inside a UTF-8
// character. 0 for a bad index or an empty name (which would mark the view deleted): the
// view keeps its name.
int sketch_view_rename(model_hnd model, int index, const char *name);

// Removes the view at index with its objects. The later views move down one place, and
// those still under the default name of their old place take the default name of the
// new one; comment links to later views follow them, links to the removed view go, and so
// do the links of shown views to it when it was hidden. When
// the last view goes, a new empty view of look takes its place, so a model always keeps
// one. 0 for a bad index (nothing changes), else 1.
int sketch_view_remove(model_hnd model, int index, const tag_view_look &look);

// The view links of every view's objects (kind 12 and above) after the view at removed
// went: links past it move down one, links to it become 0. count is the number of views
// before the removal.
void renumber_view_links(model_hnd model, int count, int removed);
// Stores remap(n) in place of every view link n (a view's index + 1) of every view's
// objects; 0 stores no link. Objects without a view link are left alone.
void remap_view_links(model_hnd model, const std::function<int(int)> &remap);

// Gives the objects of view whose flag bit 0 is set the last numbers, so that they are
// drawn last (in front) and hit first; the others keep their order. A valve and its
// attached flow word move together when either is flagged, and stay adjacent. Arrow ends
// follow the new numbers. 1 when the order changed, else 0.
int raise_flagged_objects(tag_sketch_view *view);
