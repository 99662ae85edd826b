// The texts of comments and on-sketch controls as the object panels show them: the two
// parts of a text line and the per-kind captions and default texts of controls. (Engine
// fonts as font-dialog data: yfont_to_wxFontData in gui/settings/font_records.h.)
#pragma once

#include <wx/string.h>

struct tag_node_object;

// The shown text (line breaks as line feeds) and the head (the link argument) of a record.
wxString GetCommentStringFromWordDefault(const tag_node_object *record);
wxString GetCommentHeadFromWord(const tag_node_object *record);

// Which groups of an object panel apply to a control of kind with action (the flags come
// in with the caller's defaults). A kind or action outside the tables is a debug
// assertion; the flags then change as far as the kind still decides.
void GetObjectProperties(int kind, int action, bool &noPicture, bool &hasAction, bool &hasTarget, bool &hasText);
// The caption in front of a control's on-click argument; empty where none applies.
wxString GetObjectOnClickedLabel(int kind, int action);
// The caption in front of a comment's on-click argument for a list entry.
wxString GetCommentOnClickedLabel(int entry);
// The text a newly placed control starts with.
wxString GetGUIObjectDefaultText(int kind);
