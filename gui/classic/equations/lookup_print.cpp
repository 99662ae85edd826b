// The lookup dialog's print: the page's header of title and bounds, and the plot under it.
#include "gui/classic/equations/lookup_print.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "gui/classic/shared/draw_context.h"
#include "gui/classic/equations/lookup_plot.h"
#include "gui/classic/outputs/print_job.h"
#include "engine/runtime/gv.h"
#include "gui/winemu/cursors.h"
#include "gui/winemu/dc.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/request_slots.h"

using namespace winemu;

namespace {

// Prints the lookup dialog on one page: print_lookup_plot starts the job and passes paint_page as
// its painter, with the dialog handle as data. The painter draws the header first, because that
// shrinks the rectangle to the space the plot is then drawn in. Title and bounds are read from the
// dialog's own text, while the points come from the shared edit buffer.
constexpr int32_t item_plot = 818, item_x_max = 841, item_x_min = 842, item_y_max = 857, item_y_min = 858;
constexpr int32_t text_chars = 1024;
constexpr double plot_side_cm = 8.0;
constexpr int32_t cursor_wait_id = 32514, cursor_arrow_id = 32512;

// The buffer starts empty, so an item that supplies no text gives an empty string; longer texts
// are cut at 1024 characters.
std::string text_of(PelgorHandle dialog, int32_t item)
{
    char text[text_chars + 1] = "";
    PelgorGetDlgItemText(dialog, item, text, sizeof text);
    return text;
}

void draw_at(tag_draw_context *c, int32_t x, int32_t y, const std::string &text)
{
    if (!text.empty()) PelgorTextOut(c->drawing_device, x, y, text.c_str(), static_cast<int>(text.size()));
}

int paint_page(tag_draw_context *c, int width, int height, void *data)
{
    auto dialog = static_cast<PelgorHandle>(data);
    // the page origin is where the drawing's area starts
    PelgorRect rect{0, 0, width, height};
    print_lookup_header(dialog, c, &rect);
    paint_lookup_plot(PelgorGetDlgItem(dialog, item_plot), c, &rect, nullptr);
    return 1;
}

}  // namespace

void print_lookup_header(PelgorHandle dialog, tag_draw_context *c, PelgorRect *rect)
{
    // The font is chosen before anything is measured, since the text widths and character sizes
    // below depend on it.
    select_dc_font(c, &session_preferences().print_fonts[2], nullptr, 0, -1, 0, 0);
    char title[text_chars + 1] = "";
    PelgorGetWindowText(dialog, title, sizeof title);
    const auto left = static_cast<int32_t>(rect->left), right = static_cast<int32_t>(rect->right);
    draw_at(c, (left + right - text_width(c, title)) / 2, static_cast<int32_t>(rect->top), title);
    // Leaves one and a half lines for the title: a character height of 16 moves the top down by
    // 24.
    rect->top += 3 * c->char_height / 2;

    const std::string x_min = text_of(dialog, item_x_min), x_max = text_of(dialog, item_x_max);
    const std::string y_min = text_of(dialog, item_y_min), y_max = text_of(dialog, item_y_max);
    const int32_t labels = std::max(text_width(c, y_min.c_str()), text_width(c, y_max.c_str()));
    // The wider y label plus one average character sets the left edge: 40 and 8 move it by 48. The
    // limits here and below keep the plot at least one unit wide and high on a tiny page.
    rect->left = std::min<int64_t>(left + labels + c->average_char_width, right - 1);
    // Keeps two lines free under the plot, the first of which takes the x bounds.
    rect->bottom = std::max<int64_t>(rect->bottom - 2 * c->char_height, rect->top + 1);

    const auto top = static_cast<int32_t>(rect->top), bottom = static_cast<int32_t>(rect->bottom);
    draw_at(c, left, top, y_max);
    draw_at(c, left, bottom - c->char_height, y_min);
    draw_at(c, static_cast<int32_t>(rect->left), bottom, x_min);
    draw_at(c, right - text_width(c, x_max.c_str()), bottom, x_max);
}

int print_lookup_plot(PelgorHandle dialog)
{
    if (!dialog) return 0;
    PelgorHandle replaced = PelgorSafeSetCursor(dialog, PelgorLoadStockCursor(nullptr, cursor_wait_id));
    // printer pages are drawn in screen pixels, so the screen's centimetres hold on paper
    const int side_x = cm_to_device(nullptr, 1, plot_side_cm), side_y = cm_to_device(nullptr, 0, plot_side_cm);
    const int printed = print_graphics_page(nullptr, "P", side_x, side_y, paint_page, dialog);
    // Puts back the cursor that was replaced, or the arrow if there was none, whether or not the
    // page was printed.
    PelgorSafeSetCursor(dialog, replaced ? replaced : PelgorLoadStockCursor(nullptr, cursor_arrow_id));
    return printed;
}
