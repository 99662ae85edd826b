// Message boxes and questions open in front of every window of the program, centred on the
// window in front, whichever window their caller named.
#pragma once

// Installs the placing of message boxes (once; the toolkit must be up).
void place_questions_in_front();
