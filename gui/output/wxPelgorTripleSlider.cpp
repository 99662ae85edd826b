// The triple slider: thumb choice by press height, dragging within the track, drawing.
#include "gui/output/wxPelgorTripleSlider.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/pen.h>

#include "gui/app_support/draw_helpers.h"

namespace {
// Keeps three thumbs as pixel positions beside three integer values and converts between the two.
// SetValues derives positions from values, a drag derives the moved thumb's value from its
// position, and resizing rescales positions alone. A press stores the grabbed thumb and the
// pointer's place, motion applies the difference since the last event and posts the new value to
// the parent, and release or leaving the window ends the drag. Painting reads this stored state
// and changes none of it.
constexpr int side_margin = 16;    // the constructor leaves this much of the width unused
constexpr int track_margin = 12;   // SetValues and resizing leave this much
constexpr int thumb_half = 4;

// Position of value on a track of length, truncated as the single-precision sum gives it.
// Equal ends would divide by zero: every thumb then stands at the track's start.
int position_of(int value, int minimum, int maximum, int length)
{
    if (maximum == minimum) return 0;
    // Length 200 and value 25 in a range of 0 to 100 give 5000 / 100 = 50. Nothing is clamped, so
    // a value outside the range lands off the track: 125 gives 250.
    return static_cast<int>(static_cast<float>(length) * static_cast<float>(value - minimum) /
                            static_cast<float>(maximum - minimum));
}

void line_pen(wxDC &dc, const wxColour &colour) { dc.SetPen(wxPen(get_display_colour(colour), 1)); }
}  // namespace

// The style, validator and name arguments are accepted but not used. Positions come from the width
// and not from the given values until SetValues runs: width 200 puts the current thumb at 84, and
// the end thumb and track length at 184.
wxPelgorTripleSlider::wxPelgorTripleSlider(wxWindow *parent, wxWindowID id, int startValue, int endValue,
                                           int minValue, int maxValue, const wxPoint &pos, const wxSize &size,
                                           long, const wxValidator &, const wxString &)
    : wxControl(parent, id, pos, size, wxBORDER_NONE, wxDefaultValidator, wxS("control")),
      m_startValue(startValue), m_endValue(endValue), m_minValue(minValue), m_maxValue(maxValue)
{
    SetBackgroundColour(parent->GetBackgroundColour());
    // wxAutoBufferedPaintDC needs this style. It also turns off the separate background erase, so
    // OnPaint has to clear the whole area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetDoubleBuffered(true);
    int width = size.x;
    m_currentPos = width / 2 - side_margin;
    m_endPos = width - side_margin;
    m_trackLength = m_endPos;
    if (size.y > 0) SetMinSize(size);
    Bind(wxEVT_LEFT_DOWN, &wxPelgorTripleSlider::OnLeftDown, this);
    Bind(wxEVT_MOTION, &wxPelgorTripleSlider::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &wxPelgorTripleSlider::OnDragEnd, this);
    // The mouse is not captured, so a release outside the window would not arrive here; leaving
    // therefore ends the drag as a release does.
    Bind(wxEVT_LEAVE_WINDOW, &wxPelgorTripleSlider::OnDragEnd, this);
    Bind(wxEVT_SIZE, &wxPelgorTripleSlider::OnSize, this);
    Bind(wxEVT_PAINT, &wxPelgorTripleSlider::OnPaint, this);
    Refresh();
}

// Values are stored even when the control is too narrow for a track; the positions then stay as
// they were. No event is sent, so a caller may set values from its own slider handler without a
// loop.
void wxPelgorTripleSlider::SetValues(double start, double end, double current, double minimum, double maximum)
{
    m_startValue = static_cast<int>(start);
    m_endValue = static_cast<int>(end);
    m_currentValue = static_cast<int>(current);
    m_minValue = static_cast<int>(minimum);
    m_maxValue = static_cast<int>(maximum);
    int length = GetSize().x - track_margin;
    if (length > 0) {
        m_startPos = position_of(m_startValue, m_minValue, m_maxValue, length);
        m_endPos = position_of(m_endValue, m_minValue, m_maxValue, length);
        m_currentPos = position_of(m_currentValue, m_minValue, m_maxValue, length);
        m_trackLength = length;
    }
    Refresh();
}

// The current thumb stays where it is, and no repaint is requested here.
void wxPelgorTripleSlider::ResetThumbs()
{
    m_startPos = m_minPos;
    m_endPos = m_trackLength;
}

void wxPelgorTripleSlider::OnLeftDown(wxMouseEvent &event)
{
    event.Skip();
    int h = GetSize().y;
    int y = h - event.GetY();
    // With h = 80 the band is 10 and the middle 40: a press below 35 takes the start thumb, above
    // 45 the end thumb, and 35 to 45 the current one. The horizontal place of the press plays no
    // part.
    int band = h / 8, middle = h / 2;
    if (y < middle - band / 2)
        m_grabbed = thumb_start;
    else if (y > middle + band / 2)
        m_grabbed = thumb_end;
    else
        m_grabbed = thumb_current;
    m_lastX = event.GetX();
    m_lastY = y;
}

// The value is recomputed from the pixel and truncated: position 50 on a track of 200 with range 0
// to 100 gives 25. Truncation both ways can lose a step: on a track of 188, value 33 stands at 62,
// which reads back as 32.
void wxPelgorTripleSlider::OnMotion(wxMouseEvent &event)
{
    event.Skip();
    if (m_grabbed == thumb_none) return;
    int delta = event.GetX() - m_lastX;
    int *position = nullptr;
    int *value = nullptr;
    int code = 0;
    switch (m_grabbed) {
    case thumb_start:
        m_startPos = std::max(m_startPos + delta, m_minPos);
        // Start and end stay at least one pixel apart: a start thumb at 90 dragged by 30 towards
        // an end at 100 stops at 99. The current thumb is held to the track but may pass both
        // others.
        if (m_startPos >= m_endPos) m_startPos = m_endPos - 1;
        position = &m_startPos, value = &m_startValue, code = 0;
        break;
    case thumb_end:
        m_endPos = std::min(m_endPos + delta, m_trackLength);
        if (m_endPos <= m_startPos) m_endPos = m_startPos + 1;
        position = &m_endPos, value = &m_endValue, code = 2;
        break;
    default:
        m_currentPos = std::min(m_currentPos + delta, m_trackLength);
        if (m_currentPos <= m_minPos) m_currentPos = m_minPos;
        position = &m_currentPos, value = &m_currentValue, code = 1;
        break;
    }
    // a track without length has only its minimum to offer
    float fraction = m_trackLength > 0 ? static_cast<float>(*position) / static_cast<float>(m_trackLength) : 0.0f;
    *value = static_cast<int>(static_cast<float>(m_maxValue - m_minValue) * fraction + static_cast<float>(m_minValue));
    wxCommandEvent moved(wxEVT_SLIDER, GetId());
    moved.SetEventObject(this);
    // The code is 0 for start, 1 for current and 2 for end, which is not the numbering of the
    // thumb enum.
    moved.SetInt(code);
    moved.SetExtraLong(*value);
    // Posting queues a copy, so the parent handles it after this handler; the event carries its
    // own value because the slider may have moved on by then.
    wxPostEvent(GetParent(), moved);
    // Updated even when the thumb was held at a limit, so it moves back as soon as the pointer
    // turns round.
    m_lastX = event.GetX();
    m_lastY = GetSize().y - event.GetY();
    Refresh();
}

void wxPelgorTripleSlider::OnDragEnd(wxMouseEvent &event)
{
    event.Skip();
    if (m_grabbed == thumb_none) return;
    // Cleared before the event goes out, so a leave that follows the release reports nothing more.
    // The event has id 0, not the slider's own, and is processed at once, unlike the posted moves.
    m_grabbed = thumb_none;
    wxCommandEvent done(wxEVT_SCROLL_CHANGED, 0);
    done.SetEventObject(this);
    done.SetString(wxS("update"));
    ProcessWindowEvent(done);
}

void wxPelgorTripleSlider::OnSize(wxSizeEvent &event)
{
    event.Skip();
    int length = event.GetSize().x - track_margin;
    // A collapsed control keeps its last track, so the thumbs can be scaled from it when the width
    // returns.
    if (length <= 0) return;
    if (m_trackLength > 0) {
        float scale = static_cast<float>(length) / static_cast<float>(m_trackLength);
        m_startPos = static_cast<int>(static_cast<float>(m_startPos) * scale);
        m_endPos = static_cast<int>(static_cast<float>(m_endPos) * scale);
        m_currentPos = static_cast<int>(static_cast<float>(m_currentPos) * scale);
    }
    m_trackLength = length;
    Refresh();
}

void wxPelgorTripleSlider::DrawLabel(wxDC &dc, int value, int position, int y)
{
    wxString text = wxString::Format(wxS("%d"), value);
    // Labels point towards the middle so that they stay inside: on a track of 200, position 50
    // puts the text at 58, while position 150 with text 20 wide puts it at 123.
    int x = position < m_trackLength / 2 ? position + 8 : position - dc.GetTextExtent(text).x - 7;
    dc.DrawText(text, x, y);
}

void wxPelgorTripleSlider::OnPaint(wxPaintEvent &)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    int w = GetSize().x, h = GetSize().y, half = h / 2;
    line_pen(dc, wxColour(100, 100, 100));
    dc.DrawLine(0, half - 1, w + 1, half - 1);
    line_pen(dc, wxColour(128, 128, 128));
    dc.DrawLine(0, half, w + 1, half);
    line_pen(dc, wxColour(192, 192, 192));
    dc.DrawLine(0, half + 1, w + 1, half + 1);

    // start thumb: a pentagon pointing up under the track
    int x0 = m_startPos - thumb_half, y0 = static_cast<int>(h * 0.5 + 2);
    wxColour red = get_display_colour(wxColour(255, 0, 0));
    dc.SetPen(wxPen(red, 1));
    dc.SetBrush(wxBrush(red));
    const wxPoint up[] = {{x0 + 6, y0}, {x0 + 10, y0 + 5}, {x0 + 10, y0 + 21}, {x0, y0 + 22}, {x0, y0 + 5}};
    dc.DrawPolygon(5, up);
    int label_y = static_cast<int>(h * 0.5 + 5);
    DrawLabel(dc, m_startValue, m_startPos, label_y);

    // current thumb: a bar across the track
    x0 = m_currentPos - thumb_half;
    int centre = static_cast<int>(h * 0.5 + 2);
    line_pen(dc, wxColour(0, 255, 255));
    // DrawLine leaves out its end point, so ten columns of 18 pixels make the bar.
    for (int x = x0; x <= x0 + 9; x++) dc.DrawLine(x, centre - 9, x, centre + 9);
    DrawLabel(dc, m_currentValue, m_currentPos, label_y);

    // end thumb: a pentagon pointing down above the track, lit on its upper left edges
    wxString end_text = wxString::Format(wxS("%d"), m_endValue);
    int text_h = dc.GetTextExtent(end_text).y;
    x0 = m_endPos - thumb_half;
    // The thumb is raised by the text height to make room for its label: h = 80 and text 14 high
    // give a top of 18 and a tip at 40.
    y0 = static_cast<int>(h * 0.5 - text_h - 8);
    wxColour green = get_display_colour(wxColour(0, 255, 0));
    dc.SetPen(wxPen(green, 1));
    dc.SetBrush(wxBrush(green));
    const wxPoint down[] = {{x0, y0}, {x0 + 10, y0}, {x0 + 10, y0 + 17}, {x0 + 4, y0 + 22}, {x0, y0 + 17}};
    dc.DrawPolygon(5, down);
    line_pen(dc, wxColour(0xF0, 0xF0, 0xF0));
    dc.DrawLine(x0, y0, x0 + 11, y0);
    dc.DrawLine(x0, y0 + 1, x0, y0 + 18);
    dc.DrawLine(x0 + 1, y0 + 17, x0 + 5, y0 + 21);
    DrawLabel(dc, m_endValue, m_endPos, static_cast<int>(h * 0.5 - text_h - 4));
}
