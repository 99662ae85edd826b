// Word text layout of the sketch panel: breaking a text into lines that fit a rectangle
// or placing it beside one, and the text and font a word is shown with.
#include <algorithm>
#include <cstring>

#include "gui/app_support/draw_helpers.h"
#include "gui/app_support/gui_text.h"
#include "gui/sketch/live_options.h"
#include "gui/sketch/sketch_records.h"
#include "gui/sketch/wxPelgorSketchPanel.h"

namespace {
// Both methods below look for this marker as well as for a plain newline; either one switches off
// wrapping by width.
const wxString line_break_separator = wxS("|<<NnN>>|");
}

// The DC must already hold the font the text will be drawn in, as every width is measured with it.
// The widths are appended, one for each returned line, so the caller passes an empty vector if the
// indices of the two lists are to match.
wxArrayString wxPelgorSketchPanel::BreakTextIntoLines(wxDC &dc, const wxString &text, int max_width,
                                                      std::vector<int> &widths)
{
    wxArrayString lines;
    auto emit = [&](const wxString &line, int width) {
        lines.Add(line);
        widths.push_back(width);
    };
    auto width_of = [&](const wxString &s) {
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(s, &w, &h);
        return static_cast<int>(w);
    };
    // A text with breaks of its own is split there and nowhere else, so a line may come out wider
    // than max_width; the true width is still reported.
    if (text.Contains(line_break_separator) || text.Contains(wxS("\n"))) {
        wxString joined = text;
        joined.Replace(line_break_separator, wxS("\n"));
        size_t start = 0;
        // A break at the very end adds no line, while two in a row give an empty one: "a\n" yields
        // "a", and "a\n\nb" yields "a", "" and "b".
        while (start < joined.length()) {
            size_t end = joined.find('\n', start);
            if (end == wxString::npos) end = joined.length();
            wxString line = joined.Mid(start, end - start);
            emit(line, width_of(line));
            start = end + 1;
        }
        return lines;
    }
    wxString trimmed = text;
    trimmed.Trim(true).Trim(false);
    // The trimmed copy decides whether there are several words, but a single word is broken from
    // the untrimmed text, so its outer spaces are kept and measured.
    if (!trimmed.Contains(wxS(" "))) {
        wxString line;
        int width = 0;
        for (wxUniChar c : text) {
            wxString longer = line + c;
            int w = width_of(longer);
            // When even the first character is too wide, an empty line of width 0 goes out before
            // it. With max_width 5 and characters 10 wide, "ab" gives "", "a" and "b". Each step
            // takes one character, so the loop ends however narrow the rectangle is.
            if (w > max_width) {
                emit(line, line.empty() ? 0 : width);
                line = c;
                width = width_of(line);
            } else {
                line = longer;
                width = w;
            }
        }
        // An empty text reaches this point with nothing gathered and gives one empty line of width
        // 0, so callers still get a line.
        emit(line, width);
        return lines;
    }
    // word by word; a word wider than the line stays whole on a line of its own
    wxArrayString words = wxSplit(trimmed, wxS(' '), 0);
    size_t i = 0;
    // The whole candidate line is measured each time, and one that fits exactly is accepted. With
    // max_width 50, a space of 5 and words of 30, 15 and 20, the first line takes two words (30 +
    // 5 + 15 = 50) and the third word starts the next. The space at a break is dropped.
    while (i < words.size()) {
        wxString line = words[i++];
        int width = width_of(line);
        while (i < words.size()) {
            wxString longer = line + wxS(" ") + words[i];
            int w = width_of(longer);
            if (w > max_width) break;
            line = longer;
            width = w;
            i++;
        }
        emit(line, width);
    }
    return lines;
}

// Position 0 lays the text inside the rectangle, 1 below it, 2 to its left, 3 above it and 4 to
// its right. The font of the returned label is left for the caller to fill in. max_width and
// total_height may be null; they are set on the path for position 0, which broken text also takes,
// and stay untouched when a single line is placed beside the rectangle.
wxPelgorSketchPanel::wxPelgorSketchLabelData wxPelgorSketchPanel::TextInRect(
    wxDC &dc, const wxFont &font, const wxString &text, const wxRect &rect, int position, int fit, int *max_width,
    int *total_height, bool vertical, int alignment)
{
    wxPelgorSketchLabelData label;
    // This has to come before any measuring, since the line breaking and the text extents use the
    // DC's current font.
    SetFontIfChanged(dc, font);
    const wxRect &r = rect;
    if (position == 0) {
        // Vertical text runs along the height of the rectangle, so height and width change roles
        // for the breaking and the fitting.
        int available_w = vertical ? r.height : r.width, available_h = vertical ? r.width : r.height;
        std::vector<int> widths;
        wxArrayString lines = BreakTextIntoLines(dc, text, available_w, widths);
        wxCoord xw = 0, xh = 0;
        dc.GetTextExtent(wxS("X"), &xw, &xh);
        int h = xh, n = static_cast<int>(lines.size());
        int total = h * n;
        // Fitting moves the lines closer together and leaves the font alone, and the spacing never
        // drops below the point size. Four lines of 20 in a height of 60 need 80, so with a 10
        // point font the spacing becomes max(10, 60 / 4) = 15.
        if (fit && total > available_h && n > 0) h = std::max(font.GetPointSize(), available_h / n);
        if (max_width) *max_width = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
        if (total_height) *total_height = h * n;
        for (int i = 0; i < n; i++) {
            int w = widths[static_cast<size_t>(i)];
            wxPoint origin;
            if (!vertical) {
                // Alignment 1 is left, 2 is right and any other value centres. The clamp in the
                // next line starts a block taller than the rectangle at its top edge.
                origin.x = alignment == 1 ? r.x : alignment == 2 ? r.x + r.width - w : r.x + r.width / 2 - w / 2;
                origin.y = r.y + std::max(0, r.height / 2 - total / 2) + i * h;
            } else {
                origin.x = r.x + r.width / 2 - total / 2 + i * h;
                // Text turned by 90 degrees is drawn upwards from its origin, so the origin lies
                // half the line's width below the middle.
                origin.y = r.y + std::max(0, r.height / 2) + w / 2;
            }
            label.lines.Add(lines[static_cast<size_t>(i)]);
            label.origins.push_back(origin);
            label.widths.push_back(w);
            label.heights.push_back(h);
        }
        label.vertical = vertical;
        return label;
    }
    if (position < 1 || position > 4) {
        wxFAIL_MSG("TextInRect: false");
        return label;
    }
    if (!text.Contains(line_break_separator) && !text.Contains(wxS("\n"))) {
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(text, &w, &h);
        wxPoint origin;
        switch (position) {
        case 1: origin = wxPoint(r.x + r.width / 2 - w / 2, r.y + r.height); break;
        case 2: origin = wxPoint(r.x - w, r.y + r.height / 2 - h / 2); break;
        case 3: origin = wxPoint(r.x + r.width / 2 - w / 2, r.y - h); break;
        default: origin = wxPoint(r.x + r.width, r.y + r.height / 2 - h / 2); break;
        }
        label.lines.Add(text);
        label.origins.push_back(origin);
        label.widths.push_back(r.width);
        label.heights.push_back(r.height);
        label.vertical = vertical;
    } else {
        // Broken text is first laid out inside the rectangle and then moved out line by line. The
        // inner call passes position 0, so it goes no deeper than one level.
        label = TextInRect(dc, font, text, rect, 0, fit, max_width, total_height, vertical, alignment);
        int n = static_cast<int>(label.lines.size());
        int step = static_cast<int>(font.GetPointSize() * 1.7 / GetTextLineFactor());
        for (int i = 0; i < n; i++) {
            wxPoint &o = label.origins[static_cast<size_t>(i)];
            // Above and below, the inner y values are replaced by steps derived from the point
            // size; left and right, each line keeps its y and moves sideways by the rectangle's
            // width. With a step of 10 and two lines, position 3 puts them 30 and 20 above the top
            // edge.
            if (position == 1) o.y = r.GetBottom() + step * (i + 1);
            else if (position == 3) o.y = r.GetTop() - step * (n + 1) + step * i;
            else if (position == 2) o.x -= r.width;
            else o.x += r.width;
        }
    }
    if (alignment != 0 && !label.lines.empty()) {
        int min_x = label.origins[0].x, max_x = min_x, max_w = 0;
        for (size_t i = 0; i < label.origins.size(); i++) {
            min_x = std::min(min_x, label.origins[i].x);
            max_x = std::max(max_x, label.origins[i].x);
            max_w = std::max(max_w, label.widths[i]);
        }
        for (size_t i = 0; i < label.origins.size(); i++) {
            int &x = label.origins[i].x;
            if (alignment == 1) {
                x = position == 2 ? r.GetLeft() - max_w : position == 4 ? r.GetRight() : r.GetLeft();
            } else if (alignment == 2 && position == 4) {
                x = r.GetRight() + (max_x - min_x) - label.widths[i];
            }
        }
    }
    return label;
}

wxString wxPelgorSketchPanel::GetWordDisplayText(tag_model_window_part *part, const tag_node_object *record, int)
{
    if (!record) return wxString();
    if (record->kind == sketch_kind_variable) {
        // the model's display options may add units and subscript ranges after the names
        const tag_model_block *head = model_head(part->model);
        const uint8_t options = head ? head->byte_269 : 0;
        const bool units = options & display_option_units_after_names, ranges = options & display_option_ranges_after_names;
        const int mode = units && ranges ? name_display_ranges_units
                         : units         ? name_display_units
                         : ranges        ? name_display_ranges
                                         : name_display_plain;
        return get_wxstring_varname_formatted_for_display(part->model, static_cast<uint32_t>(record->reference),
                                                          (record->flags & 0x01) ? 0 : 1, 0, mode);
    }
    // The slider test precedes the text flag, so a slider shows its name even if it carries that
    // flag too.
    if (is_input_slider_object(record)) return InputSliderShownName(part->model, record);
    if (record->flags & node_flag_text) return GetCommentStringFromWord(record, 0);
    return wxString();
}

// The font is built in layers: the view's, or the model's if the view names no face, then the
// parts the record overrides. vertical is written only for a non-null record, so the caller gives
// it a starting value.
wxFontInfo wxPelgorSketchPanel::GetWordFontInfo(tag_model_window_part *part, const tag_node_object *record,
                                                bool *vertical)
{
    tag_sketch_view *view = part_view(part);
    yfont defaults{};
    if (view) defaults = view_record(view)->font;
    // The face decides for the whole font: where the view has none, the model's size and style
    // replace the view's as well.
    if (!defaults.face[0]) {
        if (const yfont *model_font = model_sketch_font(part->model); model_font && model_font->face[0])
            defaults = *model_font;
    }
    // the panel's own sketch font where neither the view nor the model names one
    if (!defaults.face[0]) strcpy(defaults.face, "Pelgor Sans");
    if (defaults.size <= 0) defaults.size = 12;
    yfont font = defaults;
    if (record) {
        // Each override has its own bit, and an empty face or a size of zero or less is ignored
        // even when its bit is set.
        if (record->extras & 0x10) font.style = record->font.style;
        if ((record->extras & 0x08) && record->font.size > 0) font.size = record->font.size;
        if ((record->extras & node_extras_face) && record->font.face[0])
            memcpy(font.face, record->font.face, sizeof font.face);
        // Read after the overrides, so a word can be vertical through the default style as well as
        // through its own.
        if (vertical) *vertical = (font.style & font_style_v) != 0;
    }
    // The face may have been copied as raw bytes from the record, so the end is forced before it
    // is read as a string.
    font.face[font_face_bytes - 1] = 0;
    return yfont_to_wxFont(font);
}
