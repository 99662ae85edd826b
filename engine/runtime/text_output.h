// The engine's line-buffered text output channel: docprintf assembles a line, compacts
// blanks when asked (text_path.docprint_spacing), continues over-long lines, indents new
// lines (text_path.output_indent) and hands each finished line to the chosen destination.
// Each thread has its own channel in its text path (text_path.h): a worker that writes a
// model file and the main thread that writes an export meanwhile never mix their lines.
//
// Line-end modes (what a finished line gets):
//   mode    continued at the width              ended by the text
//   -1, 0   nothing                             nothing   (-1 also compacts as spacing 1
//                                                          and ends lines only on "")
//   1       line feed                           line feed
//   2       backslash                           nothing
//   3       backslash; next line starts \t\t    nothing
//   4       backslash, line feed; next \t\t     line feed
#pragma once

#include <cstdio>
#include <memory>

struct tag_var_node;

// Destination kinds.
constexpr int output_to_memory = 0;         // a record appended to the line list
constexpr int output_to_text_window = 1;    // classic text window, window flag 1
constexpr int output_to_text_window_2 = 2;  // classic text window, window flag 0
constexpr int output_to_file = 3;
constexpr int output_to_messages = 4;       // report(0, 0, "%s", line)
constexpr int output_to_text_window_5 = 5;  // classic text window, window flag 0
constexpr int output_to_gui_window = 6;     // toolkit text window
constexpr int output_to_nowhere = 7;

// Sets up the channel: a new line buffer of 2 x buffer_line_length bytes from scratch
// memory, the width, line-end mode and kind; clears the indent, the line tag and the
// line list; keeps window (kinds 1, 2, 5, 6) or file (kind 3); points text_path.output_printf
// at docprintf. The buffer lives in scratch memory: set the channel up again after
// scratch memory has been freed.
void set_output_destination(int buffer_line_length, int width, int line_end_mode, int kind, void *window,
                            FILE *file);

// Keeps the channel (destination, line in progress, width, indent, line tag and printer)
// while something in between sets it up for its own text, such as a label printed into
// memory; puts it back when it goes.
struct tag_output_channel_copy;
class output_channel_keeper {
public:
    output_channel_keeper();
    ~output_channel_keeper();
    output_channel_keeper(const output_channel_keeper &) = delete;
    output_channel_keeper &operator=(const output_channel_keeper &) = delete;

private:
    std::unique_ptr<tag_output_channel_copy> m_saved;
};

// Appends formatted text to the current line. A null format does nothing; before the
// channel is set up nothing is written. Returns the bytes added to the line.
int docprintf(const char *format, ...) __attribute__((format(printf, 1, 2)));

// docprintf("%.*s", length, text) without the formatting: the same bytes, the same result.
int docprint_text(const char *text, size_t length);

// Finishes the current line and sends it on; continued is 1 when the line is cut
// because it reached the width.
void docprint_end_line(int continued);

// The lines kept in memory (kind 0), first to last; null when none.
tag_var_node *output_lines();

// One new scratch text of the lines kept in memory: a line ending in a backslash loses it
// and joins the next directly; else with_line_feeds puts a line feed between lines.
char *join_lines(int with_line_feeds);
