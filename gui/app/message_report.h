// Reported warnings and errors that no window lists yet (the text output window is not
// built): any thread adds them as they are delivered, and the main thread shows them
// together in one message box once the engine has finished the work that reported them.
// Notes and command echoes are left to the log file.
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
// The lines kept so far, taken away; empty when none.
tag_message_report message_report_take();
bool message_report_pending();
