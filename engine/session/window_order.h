// The window-free rules of the classic window layers: where a panel may sit in its
// container, where the next cascaded window goes, the list of windows whose messages a
// handler sees first, and the saved placement text of a window.
#pragma once

#include <cstdint>

// Keeps a coordinate so that at least half of size stays inside limit.
int32_t clamp_to_extent(int32_t value, int32_t size, int32_t limit);

// The next cascade position for a window of w by h in an area of width by height: the
// first (from 0, 0) at (20, 0), each next one 20 further right and 20 further down, back
// to the left when it would cross the right edge, back to the top when it would cross the
// bottom. *x and *y hold the position kept from the last call and receive the new one.
void cascade_step(int32_t *x, int32_t *y, int32_t w, int32_t h, int32_t width, int32_t height);

// Windows whose messages are offered to a handler before they are dispatched. A null
// handler stands for a modeless dialog. The handler returns non-zero when it consumed the
// message.
struct tag_window_pair_list;
using window_pair_handler = int (*)(void *window, void *message, int index, tag_window_pair_list *list);
struct tag_window_pair_list {
    void **windows = nullptr;
    window_pair_handler *handlers = nullptr;
    int count = 0;
    int capacity = 0;
};
// Adds window (or updates its handler); with to_front it goes to position 0. 0 when
// memory ran out (the list is unchanged).
int window_pair_add(tag_window_pair_list *list, void *window, window_pair_handler handler, int to_front);
// Removes window; 1 when it was listed.
int window_pair_remove(tag_window_pair_list *list, void *window);
int window_pair_find(const tag_window_pair_list *list, const void *window);
void window_pair_free(tag_window_pair_list *list);

// A placement as the settings file keeps it ("%d-x=%d,y=%d,w=%d,h=%d"); 1 when all five
// numbers read.
int parse_window_placement(const char *text, int32_t *visible, int32_t *x, int32_t *y, int32_t *w, int32_t *h);
