// A hand-drawn horizontal slider with three thumbs on one track: start (red, below), end
// (green, above) and current (cyan, across). The height of a press picks the thumb; the
// drag moves it; the parent hears of every move and of the end of the drag.
#pragma once

#include <wx/control.h>

class wxPelgorTripleSlider : public wxControl {
public:
    wxPelgorTripleSlider(wxWindow *parent, wxWindowID id, int startValue, int endValue, int minValue, int maxValue,
                         const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxDefaultSize, long style = 0,
                         const wxValidator &validator = wxDefaultValidator, const wxString &name = wxString());
    ~wxPelgorTripleSlider() override = default;

    // Values are truncated toward zero; the thumbs go where the values fall on the track.
    void SetValues(double start, double end, double current, double minimum, double maximum);
    // Start thumb to the track's left end, end thumb to its right end; values kept.
    void ResetThumbs();

    enum thumb { thumb_none = 0, thumb_start = 1, thumb_end = 2, thumb_current = 3 };
    int GetGrabbedThumb() const { return m_grabbed; }
    int GetStartPosition() const { return m_startPos; }
    int GetCurrentPosition() const { return m_currentPos; }
    int GetEndPosition() const { return m_endPos; }
    int GetTrackLength() const { return m_trackLength; }
    int GetStartValue() const { return m_startValue; }
    int GetCurrentValue() const { return m_currentValue; }
    int GetEndValue() const { return m_endValue; }

private:
    void OnLeftDown(wxMouseEvent &event);
    void OnMotion(wxMouseEvent &event);
    void OnDragEnd(wxMouseEvent &event);
    void OnSize(wxSizeEvent &event);
    void OnPaint(wxPaintEvent &event);
    void DrawLabel(wxDC &dc, int value, int position, int y);

    int m_startPos = 0, m_currentPos = 0, m_endPos = 0;
    int m_minPos = 0, m_trackLength = 0;
    int m_grabbed = thumb_none;
    int m_lastX = 0, m_lastY = 0;  // y measured up from the bottom edge
    int m_startValue = 0, m_endValue = 0, m_currentValue = 0;
    int m_minValue = 0, m_maxValue = 0;
};
