// The style bar of a classic model window: its bottom bar shows the window's style record
// (the view's name, the face and size, the style letters, the three colours, the position
// of the selected object and the workbench variable), and its buttons send the style
// commands to the window. The record itself and what the commands do to it are the
// sketch's (engine/sketch/sketch_styles.h); here it gets a window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/classic/main/model_window_record.h"
#include "engine/sketch/sketch_window.h"

// Gives the record's sketch window its style record, shown in the record's bottom bar; once,
// after attach_model_window_sketch. close_sketch_window frees it.
void attach_style_bar(classic_window_rec *record);

// The record's style bar takes the view's name and defaults again and is shown.
void refresh_style_bar(classic_window_rec *record);

// The bar shows the style of word (an object index; 0 none), or of arrow when no word is
// given: 1 when the object has a style of its own, so that the bar no longer shows the
// view's defaults; 0 when it took nothing.
int sync_toolbar_style(tag_sketch_state *s, int word, int arrow);
// After a click on object (0 none): the bar takes the object's style and its position;
// sync_toolbar_style's answer for it.
int style_bar_follow_object(classic_window_rec *record, int object);
// After a command: with one object selected the bar follows it as after a click on it;
// otherwise only the position text goes.
void style_bar_follow_selection(classic_window_rec *record);

// The window entries of the style commands: the colour chooser above the bar's colour
// button for which (0 font, 1 line, 2 arrow), and the faces the screen can draw.
int32_t pick_style_colour(tag_sketch_window *window, int which, int32_t current);
std::vector<std::string> sketch_font_faces(tag_sketch_window *window);
