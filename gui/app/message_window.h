// The message window: a listed text window that shows, at idle on the main thread, the
// engine text queued by any thread (message_report.h). It opens at the first line; when
// the work that reported errors (or a units check that found problems) has ended it comes
// to the front and the status bar of the main window names how many.
#pragma once

class wxPelgorTextWindow;

// Moves the queued lines into the window (opening it when needed). Main thread.
void show_queued_messages();

// The open message window, or null.
wxPelgorTextWindow *open_message_window();
