// Reported warnings and errors, and report texts, that no window lists yet (the text
// output window is not built): any thread adds them as they are delivered, and the main
// thread shows them together in one message box once the engine has finished the work
// that reported them. Notes and command echoes are left to the log file.
#pragma once

#include <string>
#include <vector>

struct tag_message_report {
    std::vector<std::string> lines;  // prefix and text, at most message_report_line_limit
    int n_dropped = 0;               // lines past the limit
    bool any_error = false;          // else the box shows as a warning
};

constexpr int message_report_line_limit = 40;

// The engine's message echo: keeps one line of a warning or an error (any thread).
void message_report_add(int kind, const char *prefix, const char *text);
// A report's text for a text window that is not built (the units report): every line is
// kept, as the user asked for it. The engine's text-window services; any thread.
int message_report_add_text(int length, void *window, int flag, int raw, const char *text);
void message_report_add_line(void *window, const char *text);
// The lines kept so far, taken away; empty when none.
tag_message_report message_report_take();
bool message_report_pending();
