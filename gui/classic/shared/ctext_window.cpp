// The laid-out text window's procedure and its paint.
#include "gui/classic/shared/ctext_window.h"

#include <vector>

#include "gui/classic/shared/draw_context.h"
#include "gui/classic/shared/text_block_layout.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/geometry.h"
#include "gui/winemu/messages.h"

using namespace winemu;

namespace {

constexpr int32_t font_word = 0;
constexpr int32_t stock_system_font = 13;
constexpr int32_t transparent_background = 1;
constexpr int rectangle_shape = 1;

void paint_text(PelgorHandle window)
{
    tag_draw_context *context = get_paint_context(window);
    if (!context) return;
    PelgorSetBkMode(context->drawing_device, transparent_background);
    const int64_t length = PelgorGetWindowTextLength(window);
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 0) + 1, 0);
    if (length > 0) PelgorGetWindowText(window, text.data(), static_cast<int32_t>(text.size()));
    auto font = reinterpret_cast<PelgorHandle>(PelgorGetWindowLong(window, font_word));
    PelgorHandle previous = font ? PelgorSelectObject(context->drawing_device, font) : nullptr;
    PelgorRect client{};
    PelgorGetClientRect(window, &client);
    layout_text_block(context, client, rectangle_shape, text.data());
    if (previous) PelgorSelectObject(context->drawing_device, previous);
    release_draw_context(context);
}

}  // namespace

int64_t ctext_window_proc(PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam)
{
    switch (message) {
    case wm_create:
        PelgorSetWindowLong(window, font_word, reinterpret_cast<int64_t>(PelgorGetStockObject(stock_system_font)));
        return 0;
    case wm_set_text:
        PelgorInvalidateRect(window, nullptr, 1);
        return PelgorDefWindowProc(window, message, wparam, lparam);
    case wm_paint:
        paint_text(window);
        return 0;
    case wm_set_font:
        PelgorSetWindowLong(window, font_word, static_cast<int64_t>(wparam));
        return 0;
    default:
        return PelgorDefWindowProc(window, message, wparam, lparam);
    }
}
