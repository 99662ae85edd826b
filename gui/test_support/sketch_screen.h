// What the sketch panel puts on screen, for the live-mode tests: a picture of the panel as
// painted, and counts of the pixels of a kind inside a part of a word's box.
#pragma once

#include <functional>
#include <string>

#include <wx/image.h>

#include "gui/sketch/sketch_records.h"
#include "gui/test_support/program_test_support.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace sketch_screen {

// The panel as the paints since the last one of everything left it on screen.
wxImage panel_as_shown(wxPelgorSketchPanel *panel);

// The panel painted anew and read back from the screen.
wxImage panel_picture(wxPelgorSketchPanel *panel);

// Into the build folder (PELGOR_SHOT_DIR) as name.png.
void save_picture(const wxImage &image, const std::string &name);

// The pixels of area (sketch units) for which test holds.
int count_pixels(const wxImage &image, wxPelgorSketchPanel *panel, const wxRect &area,
                 const std::function<bool(unsigned char, unsigned char, unsigned char)> &test);

// Inside a word's box less its border: pixels of a colour, which the word's text (black on
// white, smoothed in greys) never gives, but a behaviour graph's line does.
int coloured_pixels(const wxImage &image, wxPelgorSketchPanel *panel, const tag_node_object *word);

// Nearly black pixels of area: text.
int dark_pixels(const wxImage &image, wxPelgorSketchPanel *panel, const wxRect &area);

}  // namespace sketch_screen
