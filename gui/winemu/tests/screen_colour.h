// The colour at one point of the screen as the screen shows it now, for tests that look at
// what a window drew.
#pragma once

#include <cairo.h>
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/graphics.h>

namespace winemu_test {

// The colour at the screen point (x, y). The toolkit keeps the first picture it read of the
// screen for the life of the process and, unless told the screen has changed, answers every
// later read from it: with another test's windows, or an earlier repetition's.
inline wxColour screen_colour(int x, int y)
{
    wxScreenDC screen;
    if (wxGraphicsContext *context = screen.GetGraphicsContext())
        if (auto *cairo = static_cast<cairo_t *>(context->GetNativeContext()))
            cairo_surface_mark_dirty(cairo_get_target(cairo));
    wxBitmap bitmap(1, 1);
    wxMemoryDC memory(bitmap);
    memory.Blit(0, 0, 1, 1, &screen, x, y);
    wxColour colour;
    memory.GetPixel(0, 0, &colour);
    return colour;
}

}  // namespace winemu_test
