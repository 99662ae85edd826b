// The slider array of an input/output object (IO kind 3): one slider for every element of
// the constant the object's settings text names, stacked top to bottom inside the object's
// box, each labelled with its element and ranged from the variable's declared range. It
// draws onto the sketch's drawing context and shows the values the run buffers hold; it
// is no window of its own and changes no value.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/arrstr.h>

#include "gui/output/wxPelgorOutputWidget.h"
#include "gui/sketch/model_window_part.h"
#include "gui/sketch/wxPelgorLiveSketch.h"

class wxPelgorSketchPanel;

class wxPelgorSliderArray : public wxPelgorOutputWidget {
public:
    // Reads object index of the shown view now: the constant, its elements and their first
    // value slot. A text that names no variable of the model gives an array without sliders.
    wxPelgorSliderArray(wxPelgorSketchPanel *panel, tag_model_window_part *part, int index);

    // Draws the sliders into the object's box (sketchObject: its record) less a margin, in
    // the panel's font; the third flag is the show-range-ends option.
    bool DrawOnSketch(long, wxDC &dc, long, bool flag1, bool flag2, bool flag3, void *sketchObject) override;
    void SetSelected(bool on) override { selected = on; }
    bool DataChanged(void *, bool flag, double, double, double) override { return flag; }
    void SetScale(double zoom) override { scale = zoom; }
    bool DrawToDC(wxDC &, bool, bool overlay) override { return overlay; }

    uint32_t GetSymbol() const { return m_symbol; }
    const wxArrayString &GetElementNames() const { return m_names; }
    // The sliders as the last drawing placed them, in element order.
    const std::vector<wxPelgorLiveSketch::Slider> &GetSliders() const { return m_sliders; }

private:
    double ValueAt(int64_t slot) const;

    wxPelgorSketchPanel *m_panel;
    model_hnd m_model = nullptr;
    uint32_t m_symbol = 0;
    int64_t m_firstSlot = -1;
    wxArrayString m_names;  // the labels: the element names, or the variable's for a scalar
    std::vector<wxPelgorLiveSketch::Slider> m_sliders;
};
