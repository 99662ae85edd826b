// The sliders the sketch shows in live mode, one under every adjustable constant of the
// view; their values live in the run buffers the next re-simulation starts from (the
// behaviour graphs are the panel's flash graphs). It holds no window: the panel draws it
// into its paint DC, a benchmark into a bitmap.
#pragma once

#include <cstdint>
#include <map>

#include <wx/dc.h>
#include <wx/gdicmn.h>

#include "engine/files/live_sliders.h"
#include "gui/sketch/model_window_part.h"

class wxPelgorLiveSketch {
public:
    struct Slider {
        int64_t slot = -1;
        uint32_t symbol = 0;
        tag_slider_range range{0, 1, 0};
        wxRect track;   // sketch units; placed by the last Draw
        wxRect number;  // the value written beside the track, as the last Draw wrote it
    };

    // Makes the sliders of the shown view's constants that have a value (none without run
    // buffers), but for constants a test input drives; with only, just the slider of that
    // object index is made anew and the others stay as they are.
    void Build(tag_model_window_part *part, int only = -1);
    void Clear() { m_sliders.clear(); m_current = -1; }
    void Remove(int index);
    const std::map<int, Slider> &GetSliders() const { return m_sliders; }

    // Draws the sliders of the words shown, with their ends written when with_range.
    void Draw(wxDC &dc, tag_model_window_part *part, bool with_range);

    // The object index whose slider track holds point (sketch units), or -1.
    int HitSlider(const wxPoint &point) const;
    // The object index whose slider's value text holds point (sketch units), or -1.
    int HitSliderNumber(const wxPoint &point) const;
    // Moves slider index to the track position x: true when the value changed (written to
    // the run buffers).
    bool DragTo(int index, int x);
    // Moves slider index by steps of a hundredth of its range (keys).
    bool Step(int index, int hundredths);
    // A slider's new range and the slot it drives (settings dialog); false for no slider.
    bool UpdateSlider(int index, const tag_slider_range &range, int64_t slot);
    double GetValue(int index) const;
    bool SetValue(int index, double value);
    int GetCurrent() const { return m_current; }

    // At most one re-simulation request per paint: a change asks for a request when a paint
    // came since the last one, else it waits for the next paint.
    bool TakeRequestTurn();
    // A paint happened: true when a change still waits for its request.
    bool Painted();
    // The drag ended: true when a change still waits for its request.
    bool TakePendingAtEnd();

private:
    std::map<int, Slider> m_sliders;
    int m_current = -1;
    bool m_paintedSinceRequest = true;
    bool m_pending = false;
};
