// The sliders the sketch shows in live mode: one under every adjustable constant of the
// view, inside every input-slider object and under every variable a slider override
// drives; their values live in the run buffers the next re-simulation starts from (the
// time slider's in the model's display time; the behaviour graphs are the panel's flash
// graphs). It holds no window: the panel draws it into its paint DC, a benchmark into a
// bitmap.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "engine/files/live_sliders.h"
#include "engine/sim/test_inputs.h"
#include "gui/sketch/model_window_part.h"


class wxPelgorLiveSketch {
public:
    enum : uint32_t { kind_value = 0, kind_time = 1 };
    struct Slider {
        int64_t slot = -1;
        uint32_t symbol = 0;
        tag_slider_range range{0, 1, 0};
        uint32_t kind = kind_value;
        bool in_box = false;        // an input-slider object: drawn inside its box
        bool from_override = false;  // made by a slider override (the word has no flash graph)
        wxString subscripts;        // "[a1,b2]" for an element of a subscripted variable
        wxString units;
        int number_width = 0;  // room kept for the value at the track's right; only grows
        wxRect track;          // sketch units; placed by the last Draw
        wxRect number;         // where the last Draw wrote the value
    };

    // Makes the sliders of the shown view (none without run buffers): constants that have a
    // value, input-slider objects, and words whose variable an override drives (a slider
    // override gives a slider with its range, any other none: the word shows its behaviour).
    // With only, just the slider of that object index is made anew and the others stay.
    void Build(tag_model_window_part *part, int only = -1);
    // The slider of object index for an override entry: replaces any slider it had; only a
    // slider override (function 648) makes one, with the entry's minimum (p0) and maximum
    // (p1), a step of 1, and value when given. True when a slider was made.
    bool CreateOverrideSlider(tag_model_window_part *part, int index, const tag_test_input_entry &entry,
                              const double *value);
    void Clear() { m_sliders.clear(); m_current = -1; }
    void Remove(int index);
    const std::map<int, Slider> &GetSliders() const { return m_sliders; }

    // Draws the sliders with their bands under their words or inside their boxes, with their
    // ends written when with_range. With damage (sketch units), only the sliders whose area
    // meets one of its rectangles: a paint of a few changed places leaves the rest as shown.
    void Draw(wxDC &dc, tag_model_window_part *part, bool with_range, const std::vector<wxRect> *damage = nullptr);
    // What slider index draws into (sketch units): the track with room for its bead, and the
    // value, units and range ends written below it; empty for no slider.
    wxRect SliderArea(tag_model_window_part *part, int index) const;

    // The object index whose slider track holds point (sketch units), or -1.
    int HitSlider(const wxPoint &point) const;
    // The object index whose slider's value text holds point (sketch units), or -1.
    int HitSliderNumber(const wxPoint &point) const;
    // Moves slider index to the track position x: true when the value changed (written to
    // the run buffers).
    bool DragTo(int index, int x);
    // One arrow-key step of slider index (up: Right), snapped to its increment; true when
    // the value changed.
    bool Step(int index, bool up);
    // A slider's new range and the slot it drives (settings dialog); false for no slider.
    bool UpdateSlider(int index, const tag_slider_range &range, int64_t slot);
    // The value a slider shows: the run buffers' at its slot, the display time for the time
    // slider; the missing value without either.
    double GetValue(int index) const;
    // True when the value changed; only a value slider's change asks for a re-simulation
    // (DrivesRuns).
    bool SetValue(int index, double value);
    bool DrivesRuns(int index) const;
    // A value slider back to the value the live run started with: true when it changed.
    // The time slider keeps its value (no start value is kept for it).
    bool ResetToStart(int index);
    int GetCurrent() const { return m_current; }
    void SetCurrent(int index) { m_current = index; }

    // At most one re-simulation request per paint: a change asks for a request when a paint
    // came since the last one, else it waits for the next paint.
    bool TakeRequestTurn();
    // A paint happened: true when a change still waits for its request.
    bool Painted();
    // The drag ended: true when a change still waits for its request.
    bool TakePendingAtEnd();

private:
    // The slider of an input-slider object (IO kind 0): a value slider on the variable its
    // text names, or the time slider.
    void BuildInputSlider(tag_model_window_part *part, int index, const tag_node_object *record);

    std::map<int, Slider> m_sliders;
    int m_current = -1;
    bool m_paintedSinceRequest = true;
    bool m_pending = false;
};
