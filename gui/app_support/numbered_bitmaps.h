// Bitmaps and cursors named by number, as the classic windows and the tool bars ask for
// them: the member names of the resource archive, and icons and cursors made from them. A
// number without a member, or a member the archive lacks, gives an empty icon or cursor.
#pragma once

#include <wx/icon.h>
#include <wx/string.h>

class wxCursor;

// The tool icon size in pixels (16, 24, 32 and up) that picks the members' size prefix.
void SetToolIconSize(int pixels);
// Puts the size prefix ("16_", "24_" or "32_") before name, in place; returns it.
wxString AddIconSizePrefix(wxString &name);
// The member of bitmap id with its size prefix (and "dark_" for the bitmaps that have a
// dark variant while the appearance is dark); empty for a number not in the table.
wxString GetBitmapFileNameFromID(int id);
// The cursor member of id (no size prefix); empty for a number not in the table.
wxString GetCursorFileNameFromID(int id);

// New icon or cursor of id; the caller frees it with the matching Free function.
wxIcon *CreateIconFromID(int id);
void FreeIconFromID(wxIcon *icon);
wxCursor *CreateCursorFromID(int id);
void FreeCursorFromID(wxCursor *cursor);
