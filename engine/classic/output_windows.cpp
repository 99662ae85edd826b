// Stand-in of the output windows until their own version lands: an output window is a
// plain captioned child of the container.
#include "engine/classic/output_windows.h"

#include "engine/classic/classic_main_window.h"
#include "winemu/geometry.h"
#include "winemu/window_record.h"

using namespace winemu;

namespace {
constexpr uint32_t child_caption_visible = 0x50C00000;
int32_t cascade = 0;
}  // namespace

PelgorHandle create_output_window(classic_window_rec *record, const char *class_name, const char *title, int32_t x,
                                  int32_t y, int32_t w, int32_t h, uint32_t style)
{
    if (x < 0 || y < 0) {
        cascade = (cascade + 20) % 200;
        x = y = cascade;
    }
    PelgorHandle window = PelgorCreateWindow(0, class_name, title, child_caption_visible | style, x, y, w, h,
                                             classic_container_window(), 0, nullptr, record);
    if (window) record->window = window;
    return window;
}

int window_client_size(classic_window_rec *record, PelgorRect *out)
{
    *out = PelgorRect{};
    if (record && record->window) PelgorGetClientRect(static_cast<PelgorHandle>(record->window), out);
    return 0;
}

void destroy_text_window(PelgorHandle window) { PelgorDestroyWindow(window); }

classic_window_rec *output_record_of_window(PelgorHandle window)
{
    return reinterpret_cast<classic_window_rec *>(PelgorGetWindowLong(window, 0));
}

int release_text_window(classic_window_rec *record, int unlock) { return release_output_record(record, unlock); }
