// Text in a rectangle: the three wrapping passes, the choice between them and the drawing
// of the centred lines.
#include "gui/classic/shared/text_block_layout.h"

#include <algorithm>
#include <cstring>

#include "engine/runtime/utf8_text.h"
#include "gui/winemu/dc.h"

using namespace winemu;

namespace {

constexpr int64_t widest_measure = 32767;

// One line: its first wide character and its length.
struct tag_text_line {
    int32_t start, length;
};

// The text as wide characters with the device it is measured on. Runs are measured whole
// (the toolkit's per-character extents of a whole text do not add up to the width of its
// pieces), so a line's width is the width it is drawn with.
struct measured_text {
    std::wstring chars;
    PelgorHandle device = nullptr;
    int32_t overhang = 0, char_height = 0;
    int32_t width(int32_t from, int32_t to) const
    {
        if (to <= from) return 0;
        PelgorSize size{};
        PelgorGetTextExtentPoint(device, chars.c_str() + from, to - from, &size);
        return static_cast<int32_t>(std::min<int64_t>(size.width, widest_measure));
    }
};

measured_text measure(tag_draw_context *context, const char *text)
{
    measured_text m;
    for (int pos = 0; text[pos];) {
        int length = 0;
        int32_t c = utf8_decode_at(text, pos, &length);
        m.chars.push_back(static_cast<wchar_t>(c));
        pos += length > 0 ? length : 1;
    }
    m.device = context->measuring_device ? context->measuring_device : context->drawing_device;
    PelgorTextMetrics metrics{};
    if (PelgorGetTextMetrics(m.device, &metrics)) {
        m.overhang = static_cast<int32_t>(metrics.overhang);
        m.char_height = static_cast<int32_t>(metrics.height);
    }
    return m;
}

bool is_blank(wchar_t c) { return c == L' '; }
bool word_break(wchar_t c) { return c == L' ' || c == L'_'; }

bool is_upper(wchar_t c)
{
    int32_t lower = c;
    char_table_lookup(c, nullptr, &lower, nullptr);
    return lower != c;
}
bool is_lower(wchar_t c)
{
    int32_t upper = c;
    char_table_lookup(c, &upper, nullptr, nullptr);
    return upper != c;
}

// A cut may not leave a low surrogate or a combining mark at the start of the next line.
bool clings_to_previous(wchar_t c) { return (c >= 0xDC00 && c <= 0xDFFF) || (c >= 0x02B0 && c <= 0x0365); }

enum pass_kind { pass_words, pass_capitals, pass_characters };

struct pass_result {
    std::vector<tag_text_line> lines;
    bool forced = false;
};

// The first character from start that no longer fits width (n when the rest fits); a
// longer run is never narrower, so the end is searched by halves.
int32_t overflow_at(const measured_text &m, int32_t start, int32_t width)
{
    int32_t fits = start, beyond = static_cast<int32_t>(m.chars.size()) + 1;
    while (beyond - fits > 1) {
        const int32_t mid = fits + (beyond - fits) / 2;
        if (m.overhang + m.width(start, mid) <= width) fits = mid;
        else beyond = mid;
    }
    return fits;
}

// Cut at the overflow, stepping back over characters that cling to the one before; never
// below one character.
int32_t cut_at(const measured_text &m, int32_t start, int32_t overflow)
{
    int32_t cut = std::max(overflow, start + 1);
    while (cut > start + 1 && clings_to_previous(m.chars[cut])) cut--;
    return cut;
}

pass_result fill_lines(const measured_text &m, int32_t width, pass_kind kind)
{
    pass_result r;
    const int32_t n = static_cast<int32_t>(m.chars.size());
    int32_t start = 0;
    while (start < n && static_cast<int>(r.lines.size()) < text_block_max_lines) {
        if (kind != pass_characters)
            while (start < n && is_blank(m.chars[start])) start++;
        if (start >= n) break;
        const int32_t overflow = overflow_at(m, start, width);
        if (overflow >= n) {
            r.lines.push_back({start, n - start});
            break;
        }
        int32_t end = -1, next = -1;
        if (kind != pass_characters) {
            // the last break at or before the overflow that leaves the line something
            for (int32_t b = overflow; b > start && end < 0; b--) {
                if (word_break(m.chars[b])) end = b, next = b + 1;  // the break itself is dropped
                else if (kind == pass_capitals && is_upper(m.chars[b]) && is_lower(m.chars[b - 1])) end = next = b;
            }
        }
        if (end < 0) {
            if (kind == pass_words || overflow == start) r.forced = true;
            end = next = kind == pass_words ? std::max(overflow, start + 1) : cut_at(m, start, overflow);
        }
        r.lines.push_back({start, end - start});
        start = next;
    }
    return r;
}

// The lines of shape 1 for a box of width by height; width already the usable one.
std::vector<tag_text_line> wrapped_lines(const measured_text &m, int32_t width, int32_t height)
{
    pass_result words = fill_lines(m, width, pass_words);
    const int32_t count = static_cast<int32_t>(words.lines.size());
    if (!words.forced && m.char_height * (9 * count + 11) <= 20 * height) return words.lines;
    pass_result capitals = fill_lines(m, width, pass_capitals);
    const int32_t capital_lines = static_cast<int32_t>(capitals.lines.size());
    if (capitals.forced || m.char_height * capital_lines > height) {
        pass_result characters = fill_lines(m, width, pass_characters);
        if (!words.forced && words.lines.size() <= characters.lines.size()) return words.lines;
        if (capitals.forced || capitals.lines.size() > characters.lines.size()) return characters.lines;
        return capitals.lines;
    }
    if (!words.forced && words.lines.size() <= capitals.lines.size()) return words.lines;
    return capitals.lines;
}

struct block_plan {
    measured_text m;
    std::vector<tag_text_line> lines;
    bool wrapped = false;
};

block_plan plan_block(tag_draw_context *context, const char *text, int shape, int32_t width, int32_t height)
{
    block_plan plan;
    plan.m = measure(context, text);
    const int32_t n = static_cast<int32_t>(plan.m.chars.size());
    if (shape > 0 && (width < 1 || height < 1)) shape = 0;
    if (shape > 0 && width < plan.m.width(0, n)) {
        plan.wrapped = true;
        plan.lines = wrapped_lines(plan.m, width * 24 / 25, height);
    } else {
        plan.lines.push_back({0, n});
    }
    return plan;
}

// Vertical text is one line placed by its shape, without margins; it reads upward, or
// downward with the second style bit.
void draw_vertical_text(tag_draw_context *context, const PelgorRect &rect, int shape, const char *text)
{
    measured_text m = measure(context, text);
    PelgorSize size{};
    PelgorGetTextExtentPoint(m.device, m.chars.c_str(), static_cast<int32_t>(m.chars.size()), &size);
    const int64_t a = std::min(size.width, size.height), b = std::max(size.width, size.height);
    const int64_t w = rect.right - rect.left, h = rect.bottom - rect.top;
    int64_t x = rect.left + (w - a) / 2, y = rect.top + (h + b) / 2;
    switch (shape) {
    case -1: y = rect.bottom + b; break;
    case -2: y = rect.top; break;
    case -3: x = rect.left - a; break;
    case -4: x = rect.right; break;
    default: break;
    }
    if (context->current_font.style & font_style_d) {
        y -= b;
        x += a;
    }
    PelgorTextOutW(context->drawing_device, static_cast<int32_t>(x), static_cast<int32_t>(y), m.chars.c_str(),
                   static_cast<int32_t>(m.chars.size()));
}

}  // namespace

bool text_block_shape_is_rectangular(int shape)
{
    return shape == 0 || shape == 1 || shape == 3 || shape == 7 || shape == 8 || shape >= 12;
}

std::vector<std::wstring> text_block_lines(tag_draw_context *context, const char *text, int32_t width, int32_t height)
{
    std::vector<std::wstring> out;
    if (!context || !text || !*text) return out;
    block_plan plan = plan_block(context, text, 1, width, height);
    for (const tag_text_line &l : plan.lines) out.push_back(plan.m.chars.substr(l.start, l.length));
    return out;
}

int32_t layout_text_block(tag_draw_context *context, const PelgorRect &rect, int shape, const char *text)
{
    if (!context || !text || !*text) return 0;
    if (context->current_font.style & (font_style_v | font_style_d)) {
        if (shape > 0 || shape < -4) shape = 0;
        draw_vertical_text(context, rect, shape, text);
        return 0;
    }
    if (!text_block_shape_is_rectangular(shape)) return 0;
    int64_t left = rect.left, right = rect.right, top = rect.top, bottom = rect.bottom;
    block_plan plan = plan_block(context, text, shape, static_cast<int32_t>(right - left),
                                 static_cast<int32_t>(bottom - top));
    if (plan.wrapped) {
        // the side margins of 2 % and 98 %
        left += (right - left) * 2 / 100;
        right -= (right - left) * 2 / 100;
    }
    const int32_t width = static_cast<int32_t>(right - left), height = static_cast<int32_t>(bottom - top);
    PelgorSize first{};
    const std::wstring &chars = plan.m.chars;
    PelgorGetTextExtentPoint(plan.m.device, chars.c_str() + plan.lines[0].start, plan.lines[0].length, &first);
    const int32_t line_height = first.height > 0 ? static_cast<int32_t>(first.height) : plan.m.char_height;
    const int32_t count = static_cast<int32_t>(plan.lines.size());
    int64_t start = top, step = line_height;
    if (line_height * count <= height || height < 1) {
        if (shape != 12) start = top + (height - line_height * count) / 2;
    } else if (count > 1 && line_height <= height) {
        // lines that do not fit are spread so that the last ends at the bottom
        step = (height - line_height) / (count - 1);
    }
    for (int32_t i = 0; i < count; i++) {
        const tag_text_line &l = plan.lines[i];
        const int32_t line_width = plan.m.width(l.start, l.start + l.length);
        PelgorTextOutW(context->drawing_device, static_cast<int32_t>(left + (width - line_width) / 2),
                       static_cast<int32_t>(start + i * step), chars.c_str() + l.start, l.length);
    }
    return static_cast<int32_t>(start + count * step);
}
