// How the editor's panels hand a field's text to the save path: as UTF-8 into the caller's
// buffer, never past its size.
#pragma once

#include <cstddef>

#include <wx/string.h>

// The bytes of text in UTF-8.
int utf8_length(const wxString &text);

// Writes text as UTF-8 into buffer, zero-terminated, and returns the bytes written without
// the zero. A text that does not fit in size bytes is cut after its last whole character
// that does; a size of 0 writes nothing.
int copy_utf8_into(const wxString &text, char *buffer, size_t size);
