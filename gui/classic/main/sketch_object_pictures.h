// The parts of sketch objects that are no name in a box: comments with a built-in icon
// (the cloud at the open end of a flow among them), bitmap and packed pictures stretched
// into their box, and the on-sketch input and output objects drawn as a slider or a
// rising line with the variable's name.
#pragma once

#include <cstdint>

#include "gui/winemu/handles.h"

struct tag_sketch_paint;
struct tag_node_object;

// The icon, bitmap picture or packed picture of object index (comment with an icon,
// kinds 30 and 31). Mode 0 clears the picture's area with the current brush. fill_colour
// (-1 none) backs a selected icon.
void draw_object_picture(tag_sketch_paint *paint, int index, int32_t text_colour, int32_t fill_colour, int mode);

// An input/output object (comment with flags bit 3): shown by its control window while
// the pointer tool or the Equations switch is current and the control exists (refreshed
// on the screen, drawn into a print or picture); otherwise drawn into the sketch.
void draw_io_object(tag_sketch_paint *paint, int index, int32_t text_colour, int mode);
// An output control's picture: a line rising from the bottom left to the top right, with
// the decoded text in the middle.
void draw_output_object(tag_sketch_paint *paint, const tag_node_object *object, const char *text);
// One line of text centred on the object's centre.
void draw_centred_text(tag_sketch_paint *paint, const tag_node_object *object, const char *text);
// An input control as a slider: track, raised knob and value box, with no value written.
void draw_input_slider(tag_sketch_paint *paint, const tag_node_object *object);
