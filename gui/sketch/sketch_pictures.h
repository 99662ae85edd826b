// Sketch pictures by picture number: the vector member that draws a number, and the bitmap
// table read from the resource archive at start-up for the numbers without one.
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

// The SVG member of picture number; empty when the number has none.
wxString SketchPictureSvgName(int number);
// Reads the bitmap pictures of the archive into the table (a member that is missing gives
// an empty bitmap under its number). Returns 1.
int LoadSketchPictureBitmaps();
// Empties the table (the program closes).
void ClearSketchPictureBitmaps();
// The bitmap of picture number; an empty bitmap when the table has none.
wxBitmap SketchPictureBitmap(int number);
