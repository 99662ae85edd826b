// Window and GUI services that messages and text output reach, with headless bodies:
// what a window would show goes to standard error instead. Each function is replaced by
// the real one when the window layer, the classic windows or the GUI bridge are built.
#pragma once

#include <cstdint>

// Message box owned by the main window; returns the button (1 OK, 2 Cancel, 6 Yes, 7 No).
// Headless: prints caption and text to standard error; a question (styles 35 and 36)
// is answered Yes (6) and recorded in the log, anything else OK (1).
int PelgorMessageBox(const char *text, const char *caption, int style);

// Appends formatted text line by line to a classic text window. Headless: standard error.
int textwin_printf(int length, void *window, int flag, int raw, const char *format, ...)
    __attribute__((format(printf, 5, 6)));

// Appends one line to a toolkit text output window. Headless: standard error.
void newgui_text_window_add_line(void *window, const char *text);

// The message list window; null while it does not exist (always, headless).
extern void *message_list_window;
// The equation editor's window; not null while the editor is open (never, headless).
extern void *equation_editor_window;

// Adds a message line to the equation editor's message list. Headless: nothing to add to.
void add_equation_message(int kind, const char *prefix, const char *text);
// Writes a message to the report window of the current batch or the GUI check panel.
// Headless: nothing beyond what deliver_message already showed.
void report_writer(int subkind, int kind, const char *prefix, const char *text);
// Tags the line being written in the report window. Headless: no report window.
void output_listing_line(void *model, void *node, int32_t line);

// The toolkit GUI's pick-one list; headless: cancelled (-1).
int gui_choose_from_list(const char *title, const char *const *items, int count, int selected);
