// The queue of engine text bound for the message window: delivered messages, report texts
// (the units report) and lines for text windows closed meanwhile. Any thread adds under
// one mutex; the main thread takes them at idle and writes them into the window, so no
// worker ever touches a window. Order is kept: lines come out as they went in.
#pragma once

#include <string>
#include <vector>

struct tag_message_report {
    std::vector<std::string> lines;  // each line as the window shows it
    int n_errors = 0;                // errors among the delivered messages
    int n_units_problems = 0;        // problems a units check counted in its report's lines
    // a warning, an error or a report's text is among them: worth opening the window for
    // (notes alone are not: they stay on standard error and in the log)
    bool worth_showing = false;
};

// What the program hands the engine as its message list window: text the engine writes to
// it joins the queue. Never a real window.
void *message_report_window_token();
// Notes a delivered message of kind: warnings and errors make the lines worth showing,
// errors are counted (they raise the window at the end of the work).
void message_report_note_kind(int kind);
// Appends text line by line (a line feed starts a line; a final one adds no empty line);
// the engine's text-window writer for the token (a message's lines) or any other window
// (a report's text, for a window that is closed or none). Any thread.
int message_report_add_text(int length, void *window, int flag, int raw, const char *text);
void message_report_add_line(void *window, const char *text);
// A units check found count problems, its report queued already: they raise the window
// as errors do. Any thread.
void message_report_add_units_problems(int count);
// A delivered message as one entry: prefix and text, counted by its kind. A result the
// user asked for (an optimization's best payoff and values) opens the window as a
// warning would.
void message_report_add(int kind, const char *prefix, const char *text, bool result = false);
// true for the engine's echo of a command ("COMMAND:..."): for the log and standard error,
// no reason to open the message window.
bool message_report_is_command_echo(const char *text);
// The lines and count kept so far, taken away; empty when none.
tag_message_report message_report_take();
bool message_report_pending();
// Called (any thread) when the first line waits, so that the main thread wakes up.
void set_message_report_wake(void (*wake)());
