// Small helpers the toolkit windows share: number and name-equals-value texts, splitting,
// quoting and bracketing texts, file names and paths, packed colour ints, plane geometry,
// bits, keeping windows on the display, rich text as plain text, and two empty hooks.
// Main thread only; none keeps state between calls.
#pragma once

#include <cstdint>

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxMenu;
class wxWindow;

// With abbreviate, 1e6 to below 1e18 in size as "%g M", "%g B" or "%g T" of millions,
// billions or trillions (sign kept); otherwise format (set to "%g" when empty) of value.
wxString get_wxstring_number_abbreviated(bool abbreviate, wxString &format, double value);
// Splits text at its last "=": name (trimmed) before it, value (trimmed, when given) after
// it; number is written whenever the value text starts with a number. true only when the
// whole value text is one number; no "=": name is the whole text and the result false.
bool SplitNameValue(const wxString &text, wxString &name, wxString *value, double &number);
// Appends the parts of text between separators outside double quotes (quotes kept, parts
// not trimmed, a separator that is the last character stays with the last part) to array;
// the array's size afterwards. An empty text adds nothing.
int split_wxstring(const wxString &text, wxArrayString &array, wxUniChar separator);
// Drops a leading double quote, then a trailing one; each end by itself.
void UnquoteWxString(wxString &text);
// Trimmed; when not empty, enclosed in square brackets unless already there (each end by
// itself).
wxString ensure_brackets(const wxString &text);
// Trimmed; when not empty, one leading "[" and then one trailing "]" dropped.
wxString strip_brackets(const wxString &text);
// Trimmed; when not empty, one leading "@" and then one trailing "@" dropped.
wxString strip_at_signs(const wxString &text);

// A non-empty path whose extension is not extension (case counts) gets it.
void set_file_extension(wxString &path, const wxString &extension);
// Drops the characters file names may not hold here ("*" and "?").
void remove_forbidden_filename_chars(wxString &name);
void append_path_separator(wxString &path);
// path without the folder in front when it lies inside folder; else path unchanged.
wxString path_relative_to(const wxString &folder, const wxString &path);
// Appends line to buffer (ending it with a line feed) and to array, whichever is given.
void add_line_to_buffer_and_array(const wxString &line, wxString *buffer, wxArrayString *array);
// Opens url in the desktop's browser, or with the opener the environment names
// (engine/runtime/link_opener.h); no shell, no wait; failures have no effect.
void open_url_in_browser(const wxString &url);

// Colours. RGB int: red in bits 16 to 23; colour reference: red in bits 0 to 7; RGBA int:
// red in bits 24 to 31, alpha in bits 0 to 7.
wxColour inverse_colour(const wxColour &colour);
int32_t colour_to_rgb_int(const wxColour &colour);
int32_t pack_rgb_int(int red, int green, int blue);
int32_t colorref_to_rgb_int(uint32_t colorref);
wxColour colour_from_rgb_int(int32_t rgb);
uint32_t colour_to_rgba_int(const wxColour &colour);

double distance_squared(double x1, double y1, double x2, double y2);
double distance(double x1, double y1, double x2, double y2);
// Squared distance of (x, y) from the infinite line through two different points.
double point_line_distance_squared(double x, double y, double x1, double y1, double x2, double y2);
// log10 of a positive value; the missing value otherwise.
double log10_or_missing(double value);
// Every edge of inner strictly inside outer.
bool rect_strictly_inside(const wxRect &outer, const wxRect &inner);
// Rectangles by top-left and bottom-right corners; a rectangle without width or height
// overlaps nothing.
bool rects_overlap(const wxPoint &p1, const wxPoint &p2, const wxPoint &q1, const wxPoint &q2);
uint8_t set_bit(uint8_t byte, int bit);
int test_bit(uint8_t byte, int bit);

// Moves window (of size, or its own size for wxDefaultSize) inside the display's client
// area; only when it has to move, by the offsets dx, dy as well.
void keep_window_on_display(wxWindow *window, const wxSize &size, int dx, int dy);
// Size hints from the best size: minimum the best size, maximum height the best height.
void fit_window_to_best_size(wxWindow *window);
void *get_native_handle(wxWindow *window);
// Destroys every item of menu.
void clear_menu(wxMenu *menu);

// A rich-text document (XML, leading blanks allowed) as its plain text in scratch memory;
// any other text comes back as the same pointer. Text that does not parse gives what the
// reader kept (possibly empty).
const char *newgui_rich_text_to_plain(const char *text);
// The progress line of a command script: message 3862, the script name, ", line N".
wxString script_progress_text(const char *script, int line);

// Internal inconsistencies found by toolkit windows; the caller goes on.
void report_internal_error(const wxString &text);
// Called by every dialog and panel once its controls are made.
void after_create_controls_hook(wxWindow *window);
