// The graphics transfer file: a line-oriented text description of a drawing in points,
// written by the drawing primitives while their context records -1.
//
// Lines (all numbers "%d", each line ends with a line feed):
//   V161| - Mirelth graphics transfer format      header
//   (0,0)-(w,h)                                    extent of the drawing area
//   5|w                                            pen width (pixels) of the next 4 or 3
//   4|(x1,y1)-(x2,y2)                              line
//   3|(x0,y0)-(x1,y1)|n  then n lines "(x,y)"      polyline or polygon: box, points
//   2|(x1,y1)-(x2,y2)                              filled rectangle
//   1|(x,y)n  then one line with the text          text: left, baseline, byte length
//   8|The End                                      last line
// Device pixels become points as pixel * 72 / dpi (64-bit, truncated), x by the
// horizontal and y by the vertical resolution, of the printer for a printer-kind context.
#pragma once

#include <cstdio>

#include "gui/classic/shared/draw_context.h"
#include "gui/winemu/geometry.h"

// Starts a transfer file on out for a drawing area of width x height pixels of context:
// the header and extent lines; from then on the record writers write to out. One file at
// a time (main thread).
void begin_transfer_file(FILE *out, const tag_draw_context *context, int width, int height);
// Writes the end line and stops writing; out stays open (the caller closes it).
void end_transfer_file();

// Pixels of context as points (axis: 1 horizontal).
int pixels_to_points(const tag_draw_context *context, int horizontal, int pixels);

// The record writers; nothing unless context records -1 and a file is started.
void write_line_record(tag_draw_context *context, int pen_width, int x1, int y1, int x2, int y2);
void write_polygon_record(tag_draw_context *context, int pen_width, const winemu::PelgorPoint *points, int count);
void write_rectangle_record(tag_draw_context *context, int x1, int y1, int x2, int y2);
void write_text_record(tag_draw_context *context, int left, int baseline, const char *text);
