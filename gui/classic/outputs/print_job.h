// Printing from the classic windows: opening the printer on the shared print data, the
// print job's brackets, text pages with their header line (title or caption, date, page
// number) and form feeds, the size of printed graphics and the caption under them.
//
// A text print: start_print_page -> start_print_job -> print_text_page_line per line ->
// close_printer (end page 1). Pages drawn by a window's own routine: print_window_pages.
// One graphics page: print_graphics_page. All of it runs on the main thread.
#pragma once

#include <ctime>
#include <string>

#include "gui/classic/shared/draw_context.h"
#include "engine/runtime/yfont.h"
#include "gui/winemu/handles.h"

// The printed form of a time: "Wed Dec 16, 2026 10:45AM" (hours from 12 are PM and lose
// 12 above 12; hour 0 stays 0 with AM).
std::string print_date_text(const struct tm &t);
// Formats the local time now with print_date_text and keeps it as the date of the print.
const char *format_print_date();
// Scratch copy of a file name without its extension when that is the extended run data
// one (".ydfx"); other names unchanged. Null for null.
char *strip_run_extension(const char *name);

// The date and the page count of the current print.
const char *current_print_date();
int current_print_page();

// Opens the printer. A non-empty name (else the stored "printer_name") names the printer,
// an unknown name falls back to the default one. With orientation ("L"/"l" landscape, any
// other letter portrait) and context, the context's old device goes first. With dialog the
// system print dialog runs for it and the result is null. With name given the call only
// stores it as "printer_name" (empty clears it) and returns null. Otherwise the printer
// device becomes the drawing and measuring device of context, or of a new context (the
// caller releases it with close_printer); its printer kind becomes 2. Null when no
// context could be had, or when a print (orientation given, no context) has nowhere to go
// (print_has_target).
tag_draw_context *open_printer(tag_draw_context *context, const char *orientation, const char *name,
                               winemu::PelgorHandle dialog, int quiet);
// Somewhere for a print to go: a printer or a chosen file; without either the user is
// told so and offered the print dialog, whose own printer writes a file. False when the
// user declines or chooses no file there. Main thread.
bool print_has_target();
// For a printer context that does not record, with "each output chooses" orientation:
// opens the printer again on the context with orientation.
void open_print_context(tag_draw_context *context, const char *orientation);
// Starts the document "Pelgor": status message on success; on failure message (kind 8).
// 1 whenever the context has a device (also after a failed start), else 0.
int start_print_job(tag_draw_context *context);
// The text-print entry: the set-up dialog first when the print options ask (cancel:
// null); the printer opened ("L" with the landscape option), title kept for the headers,
// the date formatted, font selected, the page geometry computed and the page count reset.
// Null without a printer. The caller then calls start_print_job.
tag_draw_context *start_print_page(const char *title, const yfont *font, winemu::PelgorHandle window);
// Prints one line of length bytes at column (negative: centred) with tabs expanded; a
// line at the page's end or starting with a form feed (not printed) opens a new page with
// the header line. advance: the current line rises by one.
void print_text_page_line(tag_draw_context *context, const char *text, int length, int column, int advance);
// Draws the header line of the current page (title or caption, date, page number) half
// an inch from the top; the current line becomes 0.
void print_page_header(tag_draw_context *context);
// Ends the page when asked and the document, releases the context and clears the status
// line. 1, or 0 (internal error) for a context without a device.
int close_printer(tag_draw_context *context, int end_page);

// The size graphics get on context for a requested size (printer: the size rule of the
// print options, limited to the page; screen: the main container). Always 1.
int get_drawing_area_size(const tag_draw_context *context, int width, int height, int *out_width, int *out_height);
// The caption (print_text_hndl) and the date under the drawing, or at the page bottom.
void draw_print_caption(tag_draw_context *context);

// Prints a window whose pages its own routine draws: the set-up dialog first when the
// print options ask (cancel: 0), then for page 0, 1, ... a new page with the header line
// and page(context, index, data), which draws below the first inch (page_word_1 is the
// printable width, lines_per_page * page_word_2 the printable height) and returns 1 while
// more pages follow, 0 after the last, -1 to stop. 1 printed, 0 not (nothing printed
// without a printer).
int print_window_pages(winemu::PelgorHandle window, const char *title,
                       int (*page)(tag_draw_context *context, int index, void *data), void *data);
// Prints one graphics page: the set-up dialog first when asked (cancel: 0), the printer
// opened in orientation ("L"/"P"; each output chooses unless the options fix it), the
// drawing size from width and height (screen pixels) by get_drawing_area_size, kept as the
// context's fixed size, centred on the page; paint(context, width, height, data) draws at
// the origin, then the caption. 1 printed, 0 not.
int print_graphics_page(winemu::PelgorHandle window, const char *orientation, int width, int height,
                        int (*paint)(tag_draw_context *context, int width, int height, void *data), void *data);

