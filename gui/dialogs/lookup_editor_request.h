// The lookup editor the engine asks for (its lookup dialog service, run on the main thread):
// a modal lookup editor dialog over the lookup the engine's edit buffer holds, every other
// window disabled meanwhile. After OK the edited points, description, axis captions and
// range go back into the buffer; after Cancel or the close box the buffer is as it was.
#pragma once

class wxPelgorLookupEditorHost;
class wxWindow;

// 1 when accepted, else 0. owner and parent may be null.
int RunLookupEditorForEngine(wxPelgorLookupEditorHost *owner, wxWindow *parent);
