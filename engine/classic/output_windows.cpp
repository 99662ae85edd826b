// Stand-in for the output windows until their own version lands: the output window is
// made directly in the container, without a wrapper frame.
#include "engine/classic/output_windows.h"

#include "engine/classic/classic_main_window.h"
#include "engine/classic/classic_window_menu.h"
#include "engine/classic/window_layers.h"
#include "winemu/request_slots.h"
#include "winemu/window_record.h"

using namespace winemu;

// Creates and destroys output windows directly in the classic container and keeps the window menu
// in step with them. Creation passes the record along as the creation parameter and stores the
// handle in it only once the window exists; on failure the result is null and the record's handle
// is left as it was. The remaining calls for text windows do nothing or give fixed answers.
PelgorHandle create_output_window(classic_window_rec *record, const char *class_name, const char *title, int32_t x,
                                  int32_t y, int32_t w, int32_t h, uint32_t style)
{
    static int32_t cascade = 0;
    if (x < 0 || y < 0) {
        // One negative coordinate replaces both. Successive windows start at 10, 30, 50 and so on
        // up to 190, then at 10 again.
        x = y = 10 + cascade;
        cascade = (cascade + 20) % 200;
    }
    PelgorHandle window = PelgorSafeCreateWindow(0, class_name, title, style | 0x50C00000u, x, y, w, h,
                                                 classic_container_window(), 0, nullptr, record);
    if (!window) return nullptr;
    record->window = window;
    PelgorMoveToFront(window);
    bring_window_to_front(window, 0, 0);
    add_window_menu_entry(window, title);
    return window;
}

int window_client_size(classic_window_rec *record, PelgorRect *out)
{
    *out = PelgorRect{};
    // Without a window the rectangle stays empty; the return value is 0 either way, so it says
    // nothing about success.
    if (record && record->window) PelgorGetClientRect(static_cast<PelgorHandle>(record->window), out);
    return 0;
}

void close_text_windows(int) {}
void close_wrapper_of_record(classic_window_rec *) {}
void destroy_text_window(PelgorHandle window)
{
    // The menu entry goes first, while the handle still names an existing window.
    remove_window_menu_entry(window);
    PelgorDestroyWindow(window);
    bring_window_to_front(nullptr, 0, 0);
}

classic_window_rec *output_record_of_window(PelgorHandle window)
{
    return reinterpret_cast<classic_window_rec *>(PelgorGetWindowLong(window, 0));
}

int release_text_window(classic_window_rec *record, int unlock)
{
    if (record && unlock) record->busy = 0;
    return 1;
}
int free_text_window(classic_window_rec *) { return 1; }
void set_rerun_tool_output(tag_hblk_head **) {}
void preset_next_output_rect(int32_t, int32_t, int32_t, int32_t) {}
classic_window_rec *open_classic_text_window(const char *, int32_t, int32_t, int32_t, int32_t, int, const yfont *)
{
    // Callers must be ready for null, since no text window is ever opened here.
    return nullptr;
}
// The output values are left untouched, so callers have to set them beforehand.
void place_text_window(const tag_text_window_placement &, int32_t, int32_t, int32_t *, int32_t *, int32_t *,
                       int32_t *)
{
}
