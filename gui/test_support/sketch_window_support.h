// What the sketch window tests share: the model text around their sketches, and a main
// window made to show a model on screen, with its events run and its panel painted.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/files/model_file_open.h"
#include "engine/runtime/tests/test_support.h"
#include "gui/mainwindow/wxPelgorTopWindow.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace sketch_window_test {

const char *const control_lines =
    "INITIAL TIME = 0 ~ Month ~|\n"
    "FINAL TIME = 10 ~ Month ~|\n"
    "TIME STEP = 1 ~ Month ~|\n"
    "SAVEPER = TIME STEP ~ Month ~|\n";

const char *const sketch_head =
    "\\\\\\---/// Sketch information - do not modify anything except names\n"
    "V300  Do not put anything below this section - it will be ignored\n";
const char *const view_style = "$-1--1--1,0,|12||-1--1--1|-1--1--1|-1--1--1|-1--1--1|-1--1--1|96,96,100,0\n";
// The head of a model's one view, "View 1".
const std::string view_head = std::string(sketch_head) + "*View 1\n" + view_style;
const char *const sketch_end = "///---\\\\\\\n";

void pump_events();

// The regions of a hit test are those of the last paint.
void paint(wxPelgorSketchPanel *panel);

// Writes text to path, opens it in frame and waits until its panel is on screen: presses
// capture the mouse, which needs the window on screen, and on a busy machine the window
// manager may take a moment. The panel, or null when the model did not load.
wxPelgorSketchPanel *show_model(wxPelgorTopWindow *frame, const std::string &path, const std::string &text);

}  // namespace sketch_window_test
