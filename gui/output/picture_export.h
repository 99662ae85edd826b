// The one routine that writes a picture of a drawing: PNG, JPG (quality 80), BMP and GIF
// from a bitmap the drawing is drawn into at the content scale; SVG and PDF through cairo
// surfaces under a toolkit graphics context, so every path of the drawing reaches the file.
// The file is written beside its place under a temporary name and then renamed over it, so
// a failed write never leaves half a picture where the old one was; a link keeps pointing
// at the picture it names, and a device or a pipe is written where it is.
#pragma once

#include <functional>

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/string.h>

enum class picture_format { png, jpg, bmp, gif, svg, pdf, unknown };

// The format a file name's extension names (any letter case); unknown for any other.
picture_format picture_format_of(const wxString &path);

// Draws what draw draws (in logical pixels, size logical_size) into a bitmap of
// logical_size times content_scale device pixels, on a white ground. An invalid bitmap,
// and no drawing, for a picture over 32767 pixels a side or 200 million pixels.
wxBitmap render_picture_bitmap(const wxSize &logical_size, double content_scale,
                               const std::function<void(wxDC &)> &draw);

// Writes the picture to path in format (the bitmap formats at content_scale). false with a
// message for the user in *error when it could not be written; path is then unchanged.
// text_scale: the share of the screen's size that the drawing gives its text, which the
// vector formats then lay out as the screen does (wxPelgorSVGFileDC).
bool export_picture(const wxString &path, picture_format format, const wxSize &logical_size, double content_scale,
                    const std::function<void(wxDC &)> &draw, wxString *error, double text_scale = 1.0);
