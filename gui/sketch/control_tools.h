// The input/output tool's object kinds: for each kind (input/output objects 0 to 3 and
// on-sketch controls 50 to 70) its item id in the tool's list, picture, tool cursor and
// the half size a new object gets; the remembered kind of the plain tool; the list itself.
#pragma once

#include <cstdint>

#include <wx/string.h>

class wxMenu;
class wxAuiToolBar;
class wxPelgorSketchPanel;

constexpr int io_tool_first_item = 6325;
constexpr int io_tool_last_item = 6351;

// The kind placed by the plain tool (items 6325 and 6330): a preference kept under
// "DefaultIOObjectType", 0 (slider) unless set.
int GetDefaultIOObjectType();
void SetDefaultIOObjectType(int kind);

// The kind of an item of the tool's list; 6325 and 6330 give the remembered kind, any other
// id outside the table is an internal error and gives 50 (button).
int GetSelectedGUIToolType(int toolId);
// The item id of a kind; -1 for a code outside the tables.
int GetToolIDFromControlType(int kind);
// The picture of an item (for 6330 the tool's own), empty for the reserved kind and ids
// outside the table; and the tool cursor key, 32 where none is given.
wxString GetIOToolIcon(int toolId);
int GetIOToolCursor(int toolId);
// The half width and half height of a new control of kind; untouched outside 50 to 70
// (input/output objects keep the size the panel gives them).
void GetObjectDefaultDimensions(int kind, uint16_t *halfWidth, uint16_t *halfHeight);

// The tool an embedded tool output starts with when its object names none: a preference kept
// under "DefaultIOObjectWorkbenchTool", empty unless set.
wxString GetDefaultIOObjectWorkbenchTool();
void SetDefaultIOObjectWorkbenchTool(const wxString &tool);

// Gives panel (may be null) the cursor of the item and tool bar (may be null) its picture on
// the tool 6330.
void SetCursorAndToolIcons(int toolId, wxPelgorSketchPanel *panel, wxAuiToolBar *toolBar);
void SetIOToolIcon(int kind, wxAuiToolBar *toolBar);
// The items of the tool's list with their pictures at size pixels: the slider and graph
// objects, then every control kind that the sketch builds.
void AppendIOToolMenuItems(wxMenu *menu, int size);
// The label of an item; empty outside the list.
wxString GetIOToolItemLabel(int toolId);

// Makes the cursors of the list's items (keys 32 to 83) once, after the tool pictures are
// readable; later calls do nothing.
void CreateToolCursors();
