// Fonts made from logical-font records, text metrics, text extents, rotated wide text,
// tabbed line widths and the font-family enumeration.
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/fontenum.h>

#include <cstring>
#include <vector>

#include "gui/winemu/dc.h"
#include "gui/winemu/gdi_objects.h"
#include "gui/winemu/printer_font_metrics.h"
#include "gui/winemu/wx_text.h"

namespace winemu {

namespace {

// Makes toolkit fonts from logical-font records, and measures and draws text on the toolkit
// context behind a device-context handle. Whole-line widths go through one helper that turns to
// printer metrics on a printer, while heights, and the per-character widths that hit testing
// needs, come from the toolkit. The tab functions cut a line at its tabs and work in the text's
// own bytes, converting at the edges. Font creation stores the escapement in the font record, and
// text output reads it back to choose rotated drawing.
wxDC *toolkit_dc(PelgorHandle dc)
{
    PelgorDCRecord *r = PelgorDCOf(dc);
    return r ? r->dc : nullptr;
}

// The width of s on dc: on a printer, from the metrics of the font its page shows.
wxCoord width_on(PelgorHandle dc, wxDC *d, const wxString &s)
{
    PelgorDCRecord *r = PelgorDCOf(dc);
    if (!r || !r->printer) return d->GetTextExtent(s).x;
    // the page's point is the sheet's: logical units reach it through the user scale
    double scale_x = 1, scale_y = 1;
    d->GetUserScale(&scale_x, &scale_y);
    const wxSize ppi = d->GetPPI();
    // Logical units per point: 600 dots per inch at a user scale of 2 give 600 / 72 / 2, about
    // 4.17. A resolution or scale that is not positive falls back to 1, which also avoids dividing
    // by zero.
    const double per_point = ppi.x > 0 && scale_x > 0 ? ppi.x / 72.0 / scale_x : 1.0;
    int32_t width = 0;
    if (printer_text_width(d->GetFont(), s, per_point, &width)) return width;
    return d->GetTextExtent(s).x;
}

wxString wide_text(const wchar_t *text, int32_t count)
{
    // A negative count must stop here, since the cast to size_t would turn it into a huge length.
    if (!text || count <= 0) return wxString();
    return wxString(text, static_cast<size_t>(count));
}

class PelgorFontEnumerator : public wxFontEnumerator {
public:
    PelgorFontEnumerator(PelgorFontEnumProc callback, int64_t data) : callback_(callback), data_(data) {}
    // A callback result of 0 becomes false, which ends the toolkit's enumeration. The callback
    // sees records that live only for this call, with nothing but the face name filled in.
    bool OnFacename(const wxString &face) override
    {
        PelgorLogFont font{};
        PelgorTextMetrics metrics{};
        std::string utf8 = text_to_utf8(face);
        size_t n = utf8.size() < sizeof font.face_name - 1 ? utf8.size() : sizeof font.face_name - 1;
        memcpy(font.face_name, utf8.data(), n);
        return callback_(&font, &metrics, 0, data_) != 0;
    }

private:
    PelgorFontEnumProc callback_;
    int64_t data_;  // the caller's, handed to every call
};

}  // namespace

// The reference points into the font record, so it must not be kept past the handle's release. A
// handle without a usable font gets the toolkit's normal font.
const wxFont &PelgorToolkitFont(PelgorHandle font)
{
    auto *r = PelgorRecordAs<PelgorFontRecord>(font, kind_font);
    if (r && r->font) return *r->font;
    return *wxNORMAL_FONT;
}

// A negative height is in pixels and is converted, rounding down: -16 at 96 per inch gives 12, -13
// gives 9. A positive height is taken as points already, and 0 means 10.
int PelgorFontPointSize(int64_t height, int32_t ppi)
{
    if (height < 0) return static_cast<int>((-height * 72) / (ppi > 0 ? ppi : 96));
    if (height > 0) return static_cast<int>(height);
    return 10;
}

PelgorHandle PelgorCreateFontIndirect(const PelgorLogFont *log_font)
{
    if (!log_font) return nullptr;
    PelgorHandle handle = PelgorAllocHandle(sizeof(PelgorFontRecord), kind_font);
    if (!handle) return nullptr;
    // One byte longer than the field, so a face name that fills it without a closing zero still
    // ends properly.
    char face[sizeof log_font->face_name + 1] = {};
    memcpy(face, log_font->face_name, sizeof log_font->face_name);
    const char *name = face;
    if (!*face || strcmp(face, "MS Sans Serif") == 0) name = "Pelgor Sans";
    int points = PelgorFontPointSize(log_font->height, PelgorScreenPpiY());
    // Small pixel heights round down to 0 points: -1 at 96 per inch is 72 / 96.
    if (points < 1) points = 1;
    wxFontInfo info(points);
    info.Family(wxFONTFAMILY_DEFAULT).FaceName(text_from_utf8(name)).Encoding(wxFONTENCODING_DEFAULT);
    // Exactly 700 is bold; other weights, 600 and 800 among them, stay regular.
    if (log_font->weight == 700) info.Bold();
    if (log_font->italic) info.Italic();
    if (log_font->underline) info.Underlined();
    if (log_font->strike_out) info.Strikethrough();
    auto *font = new wxFont(info);
    // The record does not own the font yet, so both have to be released separately here.
    if (!font->IsOk()) {
        delete font;
        PelgorFreeHandle(handle);
        return nullptr;
    }
    auto *r = PelgorRecordAs<PelgorFontRecord>(handle, kind_font);
    r->escapement = static_cast<int32_t>(log_font->escapement);
    r->font = font;
    return handle;
}

int PelgorGetTextMetrics(PelgorHandle dc, PelgorTextMetrics *metrics)
{
    wxDC *d = toolkit_dc(dc);
    if (!d || !metrics) return 0;
    wxCoord w = 0, h = 0, descent = 0, leading = 0;
    const wxString letters = wxString::FromUTF8("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    d->GetTextExtent(letters, &w, &h, &descent, &leading);
    w = width_on(dc, d, letters);
    memset(metrics, 0, sizeof *metrics);
    metrics->height = h;
    metrics->ascent = h - descent;
    metrics->descent = descent;
    // The 52 letters give the average; a total of 364 yields 8. The added 1 keeps the result above
    // zero.
    metrics->average_char_width = w / 52 + 1;
    metrics->external_leading = leading;
    metrics->max_char_width = width_on(dc, d, wxString::FromUTF8("MW")) * 10 / 18;
    return 1;
}

int PelgorGetTextExtentPoint(PelgorHandle dc, const wchar_t *text, int32_t count, PelgorSize *size)
{
    wxDC *d = toolkit_dc(dc);
    if (!d) return 0;
    const wxString line = wide_text(text, count);
    wxSize s = d->GetTextExtent(line);
    if (size) {
        size->width = width_on(dc, d, line);
        size->height = s.y;
    }
    return 1;
}

int PelgorGetTextExtent(PelgorHandle dc, const wchar_t *text, int32_t count, int32_t, int32_t *, int32_t *partial,
                        PelgorSize *size)
{
    wxDC *d = toolkit_dc(dc);
    if (!d) return 0;
    wxString s = wide_text(text, count);
    wxSize extent = d->GetTextExtent(s);
    if (size) {
        size->width = width_on(dc, d, s);
        size->height = extent.y;
    }
    // Entry i receives the width of the first i + 1 characters, so the caller's array needs room
    // for count entries.
    if (partial && count > 0) {
        wxArrayInt widths;
        d->GetPartialTextExtents(s, widths);
        for (size_t i = 0; i < widths.size() && i < static_cast<size_t>(count); ++i) partial[i] = widths[i];
    }
    return 1;
}

int PelgorTextOutW(PelgorHandle dc, int32_t x, int32_t y, const wchar_t *text, int32_t count)
{
    PelgorDCRecord *r = PelgorDCOf(dc);
    if (!r || !r->dc) return 0;
    auto *font = PelgorRecordAs<PelgorFontRecord>(r->font, kind_font);
    wxString s = wide_text(text, count);
    if (font && font->escapement) r->dc->DrawRotatedText(s, x, y, font->escapement / 10.0);
    else r->dc->DrawText(s, x, y);
    return 1;
}

int32_t PelgorGetDialogBaseUnits()
{
    PelgorHandle dc = PelgorGetDC(nullptr);
    PelgorTextMetrics metrics{};
    PelgorGetTextMetrics(dc, &metrics);
    PelgorReleaseDC(nullptr, dc);
    // Height goes in the upper 16 bits and average width in the lower: 16 and 8 give 0x00100008.
    return static_cast<int32_t>((metrics.height << 16) | metrics.average_char_width);
}

int32_t PelgorTabbedTextWidth(PelgorHandle dc, const char *text, int32_t length, int32_t tab_width)
{
    wxDC *d = toolkit_dc(dc);
    if (!d || !text) return 0;
    int32_t end = 0;
    while (end < length && text[end] && text[end] != '\n') ++end;
    int32_t width = 0, start = 0;
    // Runs up to and including end, so that the piece after the last tab is measured too.
    for (int32_t i = 0; i <= end; ++i) {
        if (i < end && text[i] != '\t') continue;
        width += width_on(dc, d, text_from_utf8(text + start, i - start));
        if (i == end) break;
        if (tab_width < 1) return width;  // the line ends at its first tab
        // Moves on to the next stop, even from exactly on one: with stops every 50, a width of 30
        // becomes 50 and 50 becomes 100.
        width = (width / tab_width + 1) * tab_width;
        start = i + 1;
    }
    return width;
}

int32_t PelgorTabbedTextHitTest(PelgorHandle dc, const char *text, int32_t length, int32_t x, int32_t tab_width)
{
    wxDC *d = toolkit_dc(dc);
    if (!d || !text || x < 1 || length < 1) return 0;
    constexpr size_t max_units = 1024;
    int32_t end = 0;
    while (end < length && text[end] && text[end] != '\n') ++end;
    wxString line = text_from_utf8(text, end);
    if (line.length() > max_units) line.Truncate(max_units);
    size_t n = line.length();
    // w[k]: the width of the first k characters.
    std::vector<int64_t> w(n + 1, 0);
    wxArrayInt partial;
    if (n) d->GetPartialTextExtents(line, partial);
    for (size_t k = 1; k <= n && k <= partial.size(); ++k) w[k] = partial[k - 1];
    int64_t offset = 0;
    size_t start = 0, stop = n, previous_tab = SIZE_MAX;
    bool found = false;
    size_t answer = 0;
    if (tab_width != 0) {
        for (size_t i = 0; i < n; ++i) {
            if (line[i] != '\t') continue;
            if (previous_tab != SIZE_MAX && i == previous_tab + 1) {
                previous_tab = i;
                continue;
            }
            previous_tab = i;
            int64_t p = offset + w[i];
            // The tab starts at or beyond x, so the answer lies in the text before it.
            if (p >= x) {
                stop = i;
                break;
            }
            p = (p / tab_width + 1) * tab_width;
            // x falls in the gap the tab spans, so the tab's own index is the answer: text ending
            // at 30, stops every 50, x at 40.
            if (p > x) {
                answer = i;
                found = true;
                break;
            }
            // Chosen so that offset + w[k] is the position on the line for the characters after
            // this tab; at k = i + 1 it is exactly the stop.
            offset = p - w[i + 1];
            start = i + 1;
        }
    }
    if (!found) {
        size_t low = start, high = stop;
        // Finds the first boundary lying beyond x, or ends at stop when there is none.
        while (low < high) {
            size_t middle = (low + high) / 2;
            if (offset + w[middle] > x) high = middle;
            else low = middle + 1;
        }
        size_t k = low;
        if (k > stop) k = stop;
        // Takes the nearer of the two boundaries around x. Between 10 and 20, x = 14 goes to 10,
        // and the tie at 15 goes to 20.
        if (k > start && k <= n && x - (offset + w[k - 1]) < (offset + w[k]) - x) --k;
        answer = k > n ? n : k;
    }
    // The search counts characters but callers index bytes, so the prefix is measured in UTF-8:
    // two characters, one of them two bytes long, give 3.
    return static_cast<int32_t>(text_to_utf8(line.Left(answer)).size());
}

int PelgorEnumFontFamilies(PelgorHandle, const char *family, PelgorFontEnumProc callback, int64_t data)
{
    // Only the listing of all families is offered; asking for a named one returns 0 without a
    // callback.
    if (family || !callback) return 0;
    PelgorFontEnumerator enumerator(callback, data);
    enumerator.EnumerateFacenames(wxFONTENCODING_SYSTEM, false);
    return 1;
}

}  // namespace winemu
