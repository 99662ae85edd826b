// How one live slider is drawn: the track, the part filled up to the value, the bead, and
// the value (grey outside the range), units and range ends as text, in the colours and
// with the text options the model or the preferences give. Shared by the live sliders of
// the sketch and by slider arrays.
#pragma once

#include <wx/colour.h>
#include <wx/dc.h>

#include "engine/model/model_block.h"
#include "gui/sketch/wxPelgorLiveSketch.h"

// Slider geometry in sketch units.
constexpr int slider_gap = 2;            // from a word's box down to its slider
constexpr int slider_height = 13;        // track, bead and hit rectangle
constexpr int slider_number_height = 10;  // the value text below, counted in an object's bounds
constexpr int slider_io_inset = 7;       // an input-slider object's slider ends this far above its bottom
constexpr int slider_minimum_width = 60;

struct tag_slider_look {
    wxColour filled, track, bead, current_bead;
    bool hide_units = false;
    bool number_right = false;  // the value at the track's right end (hides the units too)
    bool show_ends = true;      // the minimum and maximum written at the track's ends
};

// The four colours from the model's settings record, each from the preferences where the
// record leaves it automatic (or the model has no record); the two text options from the
// model's display options and the settings' slider-number option.
tag_slider_look LoadDrevlinSliderColours(model_hnd model);

// Draws slider with value in the band left..right, top..bottom (sketch units; the font is
// the caller's). A static slider shows the middle of its range and no text. With the value
// at the right, right is narrowed by the slider's number width. The slider's track (the
// hit rectangle) and number rectangle take where they were drawn. False when the value is
// no number (the track is drawn without filled part or bead).
bool DrawSlider(wxDC &dc, wxPelgorLiveSketch::Slider &slider, double value, bool current, double left, double &right,
                double top, double bottom, bool is_static, const wxColour &text, const tag_slider_look &look);
