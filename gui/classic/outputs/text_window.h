// The classic text output window (class Pelgor_text): a read-only, scrollable view of a
// text window record's buffer, with a selection that picks out variable names, copy,
// print, save, the stay flag and close; and the engine's text output into it from any
// thread, the message window and the log view.
#pragma once

#include <cstdint>

#include "gui/classic/outputs/output_record.h"
#include "engine/runtime/yfont.h"
#include "gui/winemu/handles.h"

struct tag_draw_context;

// The text part of a text window record, behind the common part.
struct tag_text_window_part {
    yfont font;
    int32_t top, bottom;   // byte offsets of the first visible line and the end of the last
    int32_t used;          // bytes of text; every line ends with a line feed
    int32_t lines;
    int32_t tag_capacity;
    char *buffer;          // zero-filled beyond used
    int32_t selection_start, selection_end;
    int32_t anchor;        // where a mouse selection started, -1 once dragged
    int32_t capacity;
    int32_t horizontal_position;  // scroll units
    int32_t vertical_position;    // index of the first visible line
    classic_window_rec *owner;    // the model window whose listing this is
    int32_t *tags;
    int32_t *tag_cursor;
    uint8_t changed, follow, selecting, repaint_pending;
};
inline tag_text_window_part *text_part(classic_window_rec *record)
{
    return static_cast<tag_text_window_part *>(output_record_extra(record));
}

int64_t text_window_proc(winemu::PelgorHandle window, uint32_t message, uint64_t wparam, int64_t lparam);
// The print routine of text windows: the lines from the record's top on the print job's
// page, one line height apart until the page bottom. 1.
int print_text_page(classic_window_rec *record);
// Draws the lines of the text window record from its top line into context, starting at
// the context's origin, as far as they fit width by height (a line or characters that
// would pass the area are left out), so that an embedded text prints as it shows. 0 when
// nothing was drawn (no context or area, or the record's lock not had within 5 s).
int paint_text_into(classic_window_rec *record, tag_draw_context *context, int32_t width, int32_t height);

// Appends text to the text window record line by line (a line feed starts a line; one at
// the very end is dropped); follow asks the window to show the end. The buffer's used
// length, or 0 when nothing was appended (the record's lock not had within 5 s, or no
// longer busy). A window that is no open classic text window goes to the entry that
// stood before the classic one (previous). Any thread.
int classic_textwin_write(int length, void *record, int follow, int mode, const char *text);
// One line (a line feed inside still starts one) at the end of the text window record,
// shown; what is no open classic text window goes to the entry that stood before. Any
// thread.
void classic_text_window_add_line(void *record, const char *text);
// The entries that stood before the classic text writer and line adder.
void set_previous_textwin_write(int (*previous)(int, void *, int, int, const char *),
                                void (*previous_line)(void *, const char *));
// The message window is the report context while that is an open classic text window (a
// report window the engine set), else the window the first message with none opened
// (titled with the report title, else "Messages"; it becomes the report context), while
// it is open: runs that end and clear the context leave it taking the messages. The next
// message after it closes opens a new one.
//
// One engine message of a report batch (a run; level: the message kind) into the message
// window; dropped while message output is off (context -1), a command's echo, and lesser
// ones while a quiet run has no window yet. Any thread.
void write_message_to_text_window(int subkind, int level, const char *prefix, const char *text);
// The message window's record; null when none is open. Messages outside a report batch
// go there only while it is open (the log keeps them all).
classic_window_rec *classic_message_window();
// The message window, opened when there is none; null when message output is off or the
// window could not be opened (reported). Any thread.
classic_window_rec *open_classic_message_window();
// The equation of node, written as model text, as a line of the open message window.
void write_listing_to_message_window(void *model, void *node, int32_t tag);
// Opens the log view, or brings it forward; each of x, y, w, h not -1 replaces the
// remembered rectangle. The log file's lines fill it. Main thread.
void show_file_in_text_window(int ignored, int32_t x, int32_t y, int32_t w, int32_t h);
// The log view's close: remembers its rectangle, forgets it and frees the record. 1.
int remember_text_window_rect(classic_window_rec *record);

// The name under position in text (the offset range [*start, *end)); limit not 0 ends
// the field there.
void text_line_bounds(const char *text, int32_t position, int32_t limit, int32_t *start, int32_t *end);
