// Message boxes and questions open in front of every window of the program, centred on the
// window in front, whichever window their caller named; and the moment the user last
// pressed a key or a mouse button, so that a question the program raises unasked waits
// until no click or key can run into it.
#pragma once

class wxEvent;

// Installs the placing of message boxes (once; the toolkit must be up).
void place_questions_in_front();

// Notes the time of a key or mouse-button event (the application's event filter).
void note_user_input(const wxEvent &event);

// Whether no mouse button is held and no key or button was pressed or let go for ms.
bool user_idle_for(long ms);
