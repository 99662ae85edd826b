// Sketch pictures: the clip art a picture comment shows, by picture number.
#pragma once

#include <wx/string.h>

// The archive member of picture number; empty when the number has none.
wxString SketchPictureSvgName(int number);
