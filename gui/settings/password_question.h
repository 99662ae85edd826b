// The question a model with a password asks when it opens: the password, typed masked.
#pragma once

class wxWindow;

// Shows question (UTF-8) in a modal password box over parent, on the main thread. The
// answer as UTF-8 in scratch memory, which the caller wipes once it has used it; null when
// cancelled. The text is neither logged nor kept anywhere else.
char *AskModelPassword(wxWindow *parent, const char *question);
