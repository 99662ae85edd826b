// The window-free rules of the classic window layers.
#include "engine/session/window_order.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Works out window positions and keeps a list of windows with their handlers, without calling any
// window system. The list is two parallel arrays that must move in step, with index 0 as the
// front. Its arrays grow by ten entries and belong to the list until window_pair_free.
constexpr int32_t cascade_step_pixels = 20;
constexpr int pair_growth = 10;
}  // namespace

// Only half the size has to fit: value 90, size 40 and limit 100 give 80. The result is never
// negative, even if the limit is smaller than half the size.
int32_t clamp_to_extent(int32_t value, int32_t size, int32_t limit)
{
    int32_t half = size / 2;
    if (value + half <= limit) return std::max(value, 0);
    return std::max(limit - half, 0);
}

void cascade_step(int32_t *x, int32_t *y, int32_t w, int32_t h, int32_t width, int32_t height)
{
    // Read before x changes. From 0,0 the next places are 20,0 and then 40,20.
    const bool first = *x == 0 && *y == 0;
    *x = std::max(cascade_step_pixels, *x + cascade_step_pixels);
    // down as well as right: a window one step to the right only hid the last one's title
    if (!first) *y = std::max(0, *y + cascade_step_pixels);
    // Past the right edge x starts again at 20, or less if the window needs it: width 100 and w 90
    // give 10.
    if (*x + w > width) *x = std::max(0, std::min(cascade_step_pixels, width - w));
    if (*y + h > height) *y = 0;
}

int window_pair_find(const tag_window_pair_list *list, const void *window)
{
    for (int i = 0; i < list->count; i++)
        if (list->windows[i] == window) return i;
    return -1;
}

int window_pair_add(tag_window_pair_list *list, void *window, window_pair_handler handler, int to_front)
{
    int at = window_pair_find(list, window);
    if (at < 0) {
        if (list->count == list->capacity) {
            int capacity = list->capacity + pair_growth;
            auto *windows = static_cast<void **>(realloc(list->windows, capacity * sizeof(void *)));
            if (!windows) return 0;
            // Stored before the second realloc, since the old block may be gone. If that one
            // fails, capacity still holds the smaller size, which both arrays satisfy.
            list->windows = windows;
            auto *handlers =
                static_cast<window_pair_handler *>(realloc(list->handlers, capacity * sizeof(window_pair_handler)));
            if (!handlers) return 0;
            list->handlers = handlers;
            list->capacity = capacity;
        }
        at = list->count++;
    }
    if (to_front) {
        // Shifts the entries before the window back by one, which keeps their order and overwrites
        // its old slot.
        for (int i = at; i > 0; i--) {
            list->windows[i] = list->windows[i - 1];
            list->handlers[i] = list->handlers[i - 1];
        }
        at = 0;
    }
    list->windows[at] = window;
    list->handlers[at] = handler;
    return 1;
}

int window_pair_remove(tag_window_pair_list *list, void *window)
{
    int at = window_pair_find(list, window);
    if (at < 0) return 0;
    // Closing the gap keeps the order of the remaining windows.
    for (int i = at; i + 1 < list->count; i++) {
        list->windows[i] = list->windows[i + 1];
        list->handlers[i] = list->handlers[i + 1];
    }
    list->count--;
    return 1;
}

void window_pair_free(tag_window_pair_list *list)
{
    // Frees the arrays, not the windows they point to.
    free(list->windows);
    free(list->handlers);
    *list = tag_window_pair_list{};
}

int parse_window_placement(const char *text, int32_t *visible, int32_t *x, int32_t *y, int32_t *w, int32_t *h)
{
    if (!text) return 0;
    int v, a, b, c, d;
    // Reads into locals so that the outputs stay untouched unless all five numbers are found, as
    // in "1-x=10,y=20,w=300,h=200".
    if (sscanf(text, "%d-x=%d,y=%d,w=%d,h=%d", &v, &a, &b, &c, &d) != 5) return 0;
    *visible = v;
    *x = a;
    *y = b;
    *w = c;
    *h = d;
    return 1;
}
