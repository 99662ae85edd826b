// Window scroll bars and scroll-bar controls with a minimum kept as an offset.
#include "gui/winemu/scrolling.h"

#include <wx/scrolbar.h>
#include <wx/window.h>

#include "gui/winemu/window_record.h"

namespace winemu {

namespace {

// The bar value that means the window is itself a scroll bar control. Otherwise 0 is the window's
// horizontal bar and other values its vertical one.
constexpr int32_t control_bar = 2;

int orientation(int32_t bar) { return bar == 0 ? wxHORIZONTAL : wxVERTICAL; }

// The offset field of the bar: a control's by its style, a window's by the bar.
int16_t *offset_of(PelgorWindowRecord *w, int32_t bar)
{
    // The lowest style bit marks a vertical control.
    if (bar == control_bar) return (w->style & 1) ? &w->v_scroll_offset : &w->h_scroll_offset;
    return bar == 0 ? &w->h_scroll_offset : &w->v_scroll_offset;
}

// Top-level windows don't count, since they don't lie inside the scrolled area.
bool has_hidden_child(wxWindow *window)
{
    for (wxWindow *child : window->GetChildren())
        if (!child->IsTopLevel() && !child->IsShown()) return true;
    return false;
}

}  // namespace

// The toolkit's positions start at 0, so the minimum is stored and taken off the position: minimum
// 10 and position 15 put the thumb at 5. The stored field is 16 bits wide, so the minimum must fit
// in it. The other calls here rely on that field.
int PelgorSetScrollInfo(PelgorHandle window, int32_t bar, int32_t position, int32_t page, int32_t minimum,
                        int32_t maximum, int redraw)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w || !w->toolkit_window) return 1;
    *offset_of(w, bar) = static_cast<int16_t>(minimum);
    if (bar == control_bar) {
        if (auto *control = dynamic_cast<wxScrollBar *>(w->toolkit_window))
            control->SetScrollbar(position - minimum, page, maximum, page, redraw != 0);
    } else {
        w->toolkit_window->SetScrollbar(orientation(bar), position - minimum, page, maximum, redraw != 0);
    }
    return 1;
}

// Uses the minimum last stored by PelgorSetScrollInfo, so that call has to come first: with
// minimum 10, position 40 sets the thumb to 30.
int PelgorSetScrollPos(PelgorHandle window, int32_t bar, int32_t position, int redraw)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w || !w->toolkit_window) return 1;
    int32_t value = position - *offset_of(w, bar);
    if (bar == control_bar) {
        if (auto *control = dynamic_cast<wxScrollBar *>(w->toolkit_window)) {
            // SetThumbPosition takes no redraw argument, so the repaint is asked for separately.
            control->SetThumbPosition(value);
            if (redraw) control->Refresh(true);
        }
    } else {
        w->toolkit_window->SetScrollPos(orientation(bar), value, redraw != 0);
    }
    return 1;
}

// The reverse of setting: thumb 30 with minimum 10 reads back as 40. A control that isn't a
// wxScrollBar reports just the offset.
int32_t PelgorGetScrollPos(PelgorHandle window, int32_t bar)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w || !w->toolkit_window) return 0;
    int32_t offset = *offset_of(w, bar);
    if (bar == control_bar) {
        auto *control = dynamic_cast<wxScrollBar *>(w->toolkit_window);
        return offset + (control ? control->GetThumbPosition() : 0);
    }
    return offset + w->toolkit_window->GetScrollPos(orientation(bar));
}

// Either output pointer may be null. When there is no window the result is 0 and neither output is
// written.
int PelgorGetScrollRange(PelgorHandle window, int32_t bar, int32_t *minimum, int32_t *maximum)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w || !w->toolkit_window) return 0;
    int32_t offset = *offset_of(w, bar);
    int32_t top;
    if (bar == control_bar) {
        auto *control = dynamic_cast<wxScrollBar *>(w->toolkit_window);
        top = offset + (control ? control->GetRange() : 0);
    } else {
        int o = orientation(bar);
        // The thumb's front edge stops one thumb length before the end of the range: offset 10,
        // range 100 and thumb 20 give a highest position of 90.
        top = offset + w->toolkit_window->GetScrollRange(o) - w->toolkit_window->GetScrollThumb(o);
    }
    if (minimum) *minimum = offset;
    if (maximum) *maximum = top;
    return 1;
}

// Reports 1 even when there is no window to scroll, and ignores the last rectangle.
int PelgorScrollWindow(PelgorHandle window, int32_t dx, int32_t dy, const PelgorRect *rect, const PelgorRect *)
{
    PelgorWindowRecord *w = PelgorWindowOf(window);
    if (!w || !w->toolkit_window) return 1;
    wxWindow *tw = w->toolkit_window;
    if (has_hidden_child(tw)) {
        // the toolkit's scroll moves every child by giving it a new allocation, which a
        // hidden child may not take (a critical message each time): the children are
        // moved one by one instead (a whole-window scroll carries them along) and the
        // area is painted anew
        if (!rect) {
            // Hidden children move too, so they are in the right place when shown later. Top-level
            // children are placed on the screen, not in this window, and stay put.
            for (wxWindow *child : tw->GetChildren())
                if (!child->IsTopLevel()) child->Move(child->GetPosition() + wxPoint(dx, dy));
            tw->Refresh(true);
        } else {
            // The rectangle holds edges while wxRect wants a size: left 10 and right 110 become a
            // width of 100.
            wxRect area(static_cast<int>(rect->left), static_cast<int>(rect->top),
                        static_cast<int>(rect->right - rect->left), static_cast<int>(rect->bottom - rect->top));
            tw->Refresh(true, &area);
        }
        return 1;
    }
    if (rect) {
        wxRect area(static_cast<int>(rect->left), static_cast<int>(rect->top), static_cast<int>(rect->right - rect->left),
                    static_cast<int>(rect->bottom - rect->top));
        tw->ScrollWindow(dx, dy, &area);
    } else {
        tw->ScrollWindow(dx, dy);
    }
    return 1;
}

}  // namespace winemu
