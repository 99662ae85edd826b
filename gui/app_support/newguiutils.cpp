// Small helpers of the toolkit windows: texts, file names, colour ints, geometry, bits,
// windows on the display, rich text and the two hooks.
#include "gui/app_support/newguiutils.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <wx/display.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextxml.h>
#include <wx/sstream.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "engine/runtime/scratch.h"
#include "gui/app_support/gui_messages.h"
#include "engine/runtime/link_opener.h"
#include "gui/app_support/message_maps.h"

namespace {
constexpr double missing_value = -1.298074214633707e33;
constexpr int rich_text_xml_type = 2;
}  // namespace

wxString get_wxstring_number_abbreviated(bool abbreviate, wxString &format, double value)
{
    if (abbreviate) {
        // The size is compared without its sign, so -2500000 gives "-2.5 M". %g keeps six
        // significant digits, so 999999999 shows as "1000 M", not "1 B".
        double a = std::fabs(value);
        if (a >= 1e6 && a < 1e9) return wxString::Format(wxS("%g M"), value / 1e6);
        if (a >= 1e9 && a < 1e12) return wxString::Format(wxS("%g B"), value / 1e9);
        if (a >= 1e12 && a < 1e18) return wxString::Format(wxS("%g T"), value / 1e12);
    }
    // The default is written back to the caller's string. A format of the caller's own must hold
    // one conversion for a double, since value is passed as one.
    if (format.empty()) format = wxS("%g");
    return wxString::Format(format, value);
}

bool SplitNameValue(const wxString &text, wxString &name, wxString *value, double &number)
{
    // Searching from the end lets the name hold equals signs: "a=b=5" gives the name "a=b" and the
    // number 5.
    int at = text.Find('=', true);
    if (at == wxNOT_FOUND) {
        name = wxString(text).Trim(true).Trim(false);
        return false;
    }
    name = text.Left(at).Trim(true).Trim(false);
    // blanks around the number are not part of it: "x = 5 " reads 5
    wxString after = text.Mid(at + 1).Trim(true).Trim(false);
    if (value) *value = after;
    // The buffer has to stay in a variable: start and end point into it until the return.
    wxScopedCharBuffer utf8 = after.utf8_str();
    const char *start = utf8.data();
    char *end = nullptr;
    // strtod sets errno on a range error but never clears it, so an old ERANGE would make a good
    // number fail.
    errno = 0;
    double read = strtod(start, &end);
    if (end == start) return false;
    // Written before the final check, so "5x" stores 5 and still returns false, as does an
    // overflowing "1e999", which stores infinity. Text without a number leaves the caller's value
    // alone.
    number = read;
    return *end == 0 && errno != ERANGE;
}

int split_wxstring(const wxString &text, wxArrayString &array, wxUniChar separator)
{
    wxString part;
    bool quoted = false;
    size_t n = text.length();
    for (size_t i = 0; i < n; i++) {
        wxUniChar c = text[i];
        // Each quote flips the state and is kept in the part. With a comma as separator, "a,b" in
        // quotes stays one part; after an unpaired quote the rest of the text is one part.
        if (c == '"') quoted = !quoted;
        // This test comes before the separator test, so "a,b," gives "a" and "b,", with no empty
        // part at the end.
        if (i + 1 == n) {
            // the last character ends the last part, a separator included
            part += c;
            array.Add(part);
        } else if (c == separator && !quoted) {
            array.Add(part);
            part.clear();
        } else {
            part += c;
        }
    }
    // Parts already in the array before the call are included in the result.
    return static_cast<int>(array.size());
}

void UnquoteWxString(wxString &text)
{
    if (text.StartsWith(wxS("\""))) text.erase(0, 1);
    if (text.EndsWith(wxS("\""))) text.RemoveLast();
}

wxString ensure_brackets(const wxString &text)
{
    wxString t = wxString(text).Trim(true).Trim(false);
    if (t.empty()) return t;
    if (!t.StartsWith(wxS("["))) t.Prepend(wxS("["));
    if (!t.EndsWith(wxS("]"))) t += wxS("]");
    return t;
}

namespace {
// One character is dropped at each end, so front and back must be one character long. Only the
// outer pair goes: "[[a]]" becomes "[a]". The text is not trimmed again, so blanks inside the
// brackets stay.
wxString strip_ends(const wxString &text, const wxString &front, const wxString &back)
{
    wxString t = wxString(text).Trim(true).Trim(false);
    if (t.empty()) return t;
    if (t.StartsWith(front)) t.erase(0, 1);
    if (t.EndsWith(back)) t.RemoveLast();
    return t;
}
}  // namespace

wxString strip_brackets(const wxString &text) { return strip_ends(text, wxS("["), wxS("]")); }
wxString strip_at_signs(const wxString &text) { return strip_ends(text, wxS("@"), wxS("@")); }

void set_file_extension(wxString &path, const wxString &extension)
{
    if (path.empty()) return;
    wxFileName name(path);
    // GetExt gives the extension without its dot, so extension must come without one too. On a
    // match the path keeps its exact spelling instead of being rebuilt by GetFullPath.
    if (name.GetExt() == extension) return;
    name.SetExt(extension);
    path = name.GetFullPath();
}

void remove_forbidden_filename_chars(wxString &name)
{
    name.Replace(wxS("*"), wxString());
    name.Replace(wxS("?"), wxString());
}

void append_path_separator(wxString &path)
{
    // An empty path becomes "/".
    if (!path.EndsWith(wxS("/"))) path += wxS("/");
}

wxString path_relative_to(const wxString &folder, const wxString &path)
{
    wxString f = folder;
    // Without the closing separator the folder "/data" would also match "/database/x". The
    // folder's own path, written without a slash at the end, comes back unchanged.
    append_path_separator(f);
    return path.StartsWith(f) ? path.Mid(f.length()) : path;
}

void add_line_to_buffer_and_array(const wxString &line, wxString *buffer, wxArrayString *array)
{
    if (buffer) *buffer += line + wxS("\n");
    if (array) array->Add(line);
}

void open_url_in_browser(const wxString &url)
{
    wxBusyCursor busy;
    if (const char *opener = named_link_opener()) {
        const wxScopedCharBuffer target = url.utf8_str();
        // The address travels as one argument of its own, and wxExecute needs the closing null to
        // find the end of the list. target keeps the bytes alive during the call.
        const char *argv[] = {opener, target.data(), nullptr};
        wxExecute(argv, wxEXEC_ASYNC | wxEXEC_HIDE_CONSOLE);
        return;
    }
    wxLaunchDefaultBrowser(url);
}

wxColour inverse_colour(const wxColour &colour)
{
    return wxColour(255 - colour.Red(), 255 - colour.Green(), 255 - colour.Blue(), wxALPHA_OPAQUE);
}

int32_t colour_to_rgb_int(const wxColour &colour)
{
    return pack_rgb_int(colour.Red(), colour.Green(), colour.Blue());
}

int32_t pack_rgb_int(int red, int green, int blue)
{
    // Each part is masked, not clamped: 256 becomes 0. The result lies in 0 to 0xFFFFFF and is
    // never negative; (255, 128, 0) gives 0xFF8000.
    return static_cast<int32_t>(((red & 0xFF) << 16) | ((green & 0xFF) << 8) | (blue & 0xFF));
}

int32_t colorref_to_rgb_int(uint32_t colorref)
{
    // The byte order is turned round, so 0x0000FF (red) becomes 0xFF0000; the top byte is ignored.
    return pack_rgb_int(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
}

wxColour colour_from_rgb_int(int32_t rgb)
{
    uint32_t v = static_cast<uint32_t>(rgb);
    return wxColour((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

uint32_t colour_to_rgba_int(const wxColour &colour)
{
    // The casts come before the shifts because a red of 128 or more, shifted by 24 as an int,
    // would reach the sign bit.
    return (static_cast<uint32_t>(colour.Red()) << 24) | (static_cast<uint32_t>(colour.Green()) << 16) |
           (static_cast<uint32_t>(colour.Blue()) << 8) | colour.Alpha();
}

double distance_squared(double x1, double y1, double x2, double y2)
{
    return (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
}

double distance(double x1, double y1, double x2, double y2) { return std::sqrt(distance_squared(x1, y1, x2, y2)); }

double point_line_distance_squared(double x, double y, double x1, double y1, double x2, double y2)
{
    // The cross product is the distance times the length of the segment, so dividing its square by
    // the squared length needs no root. For (0, 3) and the line from (0, 0) to (4, 0): cross =
    // -12, and 144 / 16 = 9. Equal points would give 0 / 0.
    double cross = (y2 - y1) * x - (x2 - x1) * y + x2 * y1 - y2 * x1;
    return cross * cross / distance_squared(x1, y1, x2, y2);
}

double log10_or_missing(double value) { return value > 0 ? std::log10(value) : missing_value; }

bool rect_strictly_inside(const wxRect &outer, const wxRect &inner)
{
    return inner.x > outer.x && inner.y > outer.y && inner.x + inner.width < outer.x + outer.width &&
           inner.y + inner.height < outer.y + outer.height;
}

bool rects_overlap(const wxPoint &p1, const wxPoint &p2, const wxPoint &q1, const wxPoint &q2)
{
    // Needed because the comparisons below would accept a rectangle of no width at x = 5 inside
    // one from 0 to 10. They are strict, so rectangles that only share an edge do not overlap.
    if (p1.x == p2.x || p1.y == p2.y || q1.x == q2.x || q1.y == q2.y) return false;
    return p1.x < q2.x && q1.x < p2.x && p1.y < q2.y && q1.y < p2.y;
}

// bit runs from 0 to 7; a higher one, such as 8, is lost in the cast and the byte comes back
// unchanged.
uint8_t set_bit(uint8_t byte, int bit) { return static_cast<uint8_t>(byte | (1u << bit)); }
int test_bit(uint8_t byte, int bit) { return (byte >> bit) & 1; }

void keep_window_on_display(wxWindow *window, const wxSize &size, int dx, int dy)
{
    if (!window) return;
    wxPoint at = window->GetPosition();
    wxSize own = size == wxDefaultSize ? window->GetSize() : size;
    wxRect area = wxGetClientDisplayRect();
    // The outer max wins when the window is larger than the area, giving 0 instead of a negative
    // position. With an area 1920 wide and a window 400 wide, an x of 1700 becomes 1520.
    int x = std::max(0, std::min(at.x, area.width - own.x));
    int y = std::max(0, std::min(at.y, area.height - own.y));
    if (x == at.x && y == at.y) return;
    window->Move(x + dx, y + dy);
}

void fit_window_to_best_size(wxWindow *window)
{
    if (!window) return;
    wxSize best = window->GetBestSize();
    // Minimum and maximum height are the same, so only the width can grow; -1 sets no limit.
    window->SetSizeHints(best, wxSize(-1, best.y));
}

void *get_native_handle(wxWindow *window) { return window ? window->GetHandle() : nullptr; }

void clear_menu(wxMenu *menu)
{
    if (!menu) return;
    // a copy of the list: destroying an item changes the menu's own
    wxMenuItemList items = menu->GetMenuItems();
    for (wxMenuItem *item : items) menu->Destroy(item);
}

const char *newgui_rich_text_to_plain(const char *text)
{
    if (!text) return text;
    wxString trimmed = wxString::FromUTF8(text).Trim(true).Trim(false);
    // The test looks at the trimmed copy, but other text goes back as the caller's own pointer,
    // blanks included. The result is therefore either the input or scratch memory, and callers
    // must not free it.
    if (!trimmed.StartsWith(wxS("<?xml"))) return text;
    wxRichTextBuffer buffer;
    // a handler of its own: the toolkit's handler list is the whole program's
    wxRichTextXMLHandler handler(wxS("XML"), wxS("xml"), rich_text_xml_type);
    wxStringInputStream stream(trimmed);
    handler.LoadFile(&buffer, stream);
    return scratch_strdup(buffer.GetText().utf8_str());
}

wxString script_progress_text(const char *script, int line)
{
    // The script name is joined on, not passed through Format, so a percent sign in it stays as it
    // is. A null script gives an empty name.
    return GetMessageText(key_script_progress) + wxS(" ") + wxString::FromUTF8(script ? script : "") +
           wxString::Format(wxS(", line %d"), line);
}

void report_internal_error(const wxString &) {}
void after_create_controls_hook(wxWindow *) {}
