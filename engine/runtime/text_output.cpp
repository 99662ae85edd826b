// The line-buffered text output channel behind docprintf and its destinations.
#include "engine/runtime/text_output.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/names.h"
#include "engine/runtime/report.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/utf8_text.h"
#include "engine/runtime/var_list.h"

#include <climits>
#include <cstdarg>
#include <cstring>

// Room behind the capacity for what ending a line adds: backslash, line feed, NUL.
constexpr int line_end_reserve = 4;

// Each thread assembles its own output: the channel lives in its text path.
static tag_output_destination &channel() { return text_path.output; }

void set_output_destination(int buffer_line_length, int width, int line_end_mode, int kind, void *window,
                            FILE *file)
{
    if (buffer_line_length < 1) buffer_line_length = 1;
    channel().capacity = 2 * buffer_line_length;
    channel().line = (char *)scratch_alloc((size_t)channel().capacity + line_end_reserve);
    channel().position = 0;
    text_path.output_width = width;
    channel().line_end_mode = line_end_mode;
    channel().kind = kind;
    text_path.output_indent = 0;
    text_path.docprint_line_tag = 0;
    channel().first = channel().last = nullptr;
    bool window_kind = kind == output_to_text_window || kind == output_to_text_window_2 ||
                       kind == output_to_text_window_5 || kind == output_to_gui_window;
    channel().window = window_kind ? window : nullptr;
    channel().window_flag = kind == output_to_text_window ? 1 : 0;
    channel().file = kind == output_to_file ? file : nullptr;
    text_path.output_printf = docprintf;
}

struct tag_output_channel_copy {
    tag_output_destination channel;
    int32_t width, indent;
    uint32_t line_tag;
    output_printf_fn printer;
};

output_channel_keeper::output_channel_keeper()
    : m_saved(new tag_output_channel_copy{channel(), text_path.output_width, text_path.output_indent,
                                          text_path.docprint_line_tag, text_path.output_printf})
{
}

output_channel_keeper::~output_channel_keeper()
{
    channel() = m_saved->channel;
    text_path.output_width = m_saved->width;
    text_path.output_indent = m_saved->indent;
    text_path.docprint_line_tag = m_saved->line_tag;
    text_path.output_printf = m_saved->printer;
}

tag_var_node *output_lines() { return channel().first; }

static void send_line(const char *line, int length)
{
    switch (channel().kind) {
    case output_to_memory: {
        tag_var_node *record = var_node_new(text_path.docprint_line_tag, scratch_strdup(line));
        if (channel().last)
            channel().last->next = record;
        else
            channel().first = record;
        channel().last = record;
        break;
    }
    case output_to_text_window:
    case output_to_text_window_2:
    case output_to_text_window_5:
        textwin_printf(length, channel().window, channel().window_flag, 0, "%s", line);
        break;
    case output_to_file:
        if (channel().file) fputs(line, channel().file);
        break;
    case output_to_messages: report(0, msg_info, "%s", line); break;
    case output_to_gui_window: newgui_text_window_add_line(channel().window, line); break;
    default: break;  // nowhere
    }
}

// Starts the next line with the indent: n > 0 blanks, n < 0 -n tabs, never past the width.
static void start_indented_line()
{
    int indent = text_path.output_indent;
    char fill = indent < 0 ? '\t' : ' ';
    int n = indent < 0 ? -indent : indent;
    if (n > text_path.output_width) n = text_path.output_width;
    if (n > channel().capacity - 1) n = channel().capacity - 1;
    if (n < 0) n = 0;
    memset(channel().line, fill, (size_t)n);
    channel().position = n;
    channel().line[n] = '\0';
}

void docprint_end_line(int continued)
{
    if (!channel().line) return;
    char *line = channel().line;
    int p = channel().position;
    if (p > 0 && line[p - 1] == '\n') p--;
    int mode = channel().line_end_mode;
    if (mode > 0) {
        if (continued && mode >= 2) line[p++] = '\\';
        if (mode == 1 || mode == 4) line[p++] = '\n';
    }
    line[p] = '\0';
    send_line(line, p);

    if (continued && (mode == 3 || mode == 4)) {
        line[0] = line[1] = '\t';
        channel().position = 2;
        line[2] = '\0';
    } else
        start_indented_line();
}

static bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Letters and digits by the character-class table of the language file.
static bool letter_or_digit_at(const char *text, int pos)
{
    if (pos < 0 || !text[pos]) return false;
    return (char_class_of(utf8_decode_at(text, pos, nullptr)) & (char_letter | char_digit)) != 0;
}

// Spacing 1: a blank stays only between two letters or digits (the one before it as
// already compacted, the one after it as written).
static int compact_between_words(char *line, int from, int end)
{
    int w = from;
    for (int r = from; r < end; r++) {
        char c = line[r];
        if (is_space(c) && !(w > 0 && letter_or_digit_at(line, w - 1) && letter_or_digit_at(line, r + 1)))
            continue;
        line[w++] = c;
    }
    return w;
}

// Spacing 2: every run of blanks, tabs and line feeds becomes one blank, none at the
// start of the line and none after a blank.
static int compact_runs(char *line, int from, int end)
{
    int w = from;
    int r = from;
    while (r < end) {
        if (!is_space(line[r])) {
            line[w++] = line[r++];
            continue;
        }
        while (r < end && is_space(line[r])) r++;
        if (w > 0 && line[w - 1] != ' ') line[w++] = ' ';
    }
    return w;
}

// vsnprintf, with the forms model writing sends most often copied directly: plain text,
// "%s" and "%.*s". The same bytes and the same result.
static int format_text(char *out, size_t room, const char *format, va_list args)
{
    const char *text;
    size_t length;
    if (!strchr(format, '%')) {
        text = format;
        length = strlen(format);
    } else if (strcmp(format, "%s") == 0) {
        va_list copy;
        va_copy(copy, args);
        text = va_arg(copy, const char *);
        va_end(copy);
        if (!text) return vsnprintf(out, room, format, args);
        length = strlen(text);
    } else if (strcmp(format, "%.*s") == 0) {
        va_list copy;
        va_copy(copy, args);
        int most = va_arg(copy, int);
        text = va_arg(copy, const char *);
        va_end(copy);
        if (!text || most < 0) return vsnprintf(out, room, format, args);
        const void *end = memchr(text, 0, static_cast<size_t>(most));
        length = end ? static_cast<size_t>(static_cast<const char *>(end) - text) : static_cast<size_t>(most);
    } else {
        return vsnprintf(out, room, format, args);
    }
    if (length > INT_MAX) return vsnprintf(out, room, format, args);
    if (room > 0) {
        size_t copied = length < room ? length : room - 1;
        memcpy(out, text, copied);
        out[copied] = '\0';
    }
    return static_cast<int>(length);
}

// The common tail of docprintf and docprint_text: n bytes were formatted at old (cut at the
// capacity); applies the cut, the spacing and the line end the format asks for.
static int place_text(int old, int n, int spacing, const char *format)
{
    if (n < 0) n = 0;
    if (old + n >= channel().capacity) {
        // vsnprintf has already cut the line at capacity - 1 bytes; output goes on
        channel().position = channel().capacity - 1;
        channel().line[channel().position] = '\0';
        report(0, msg_error, "%s", channel().line);
        report(0, msg_box_internal, "Tried to create too long a line in docprintf");
    } else
        channel().position = old + n;

    if (spacing == 1 || spacing == 2 || (channel().line_end_mode == -1 && spacing == 0)) {
        int end = spacing == 2 ? compact_runs(channel().line, old, channel().position)
                               : compact_between_words(channel().line, old, channel().position);
        channel().position = end;
        channel().line[end] = '\0';
    }

    int added = channel().position - old;
    if (spacing == 0 && format) {
        size_t length = strlen(format);
        bool ends_with_line_feed = length > 0 && format[length - 1] == '\n';
        if ((ends_with_line_feed && channel().line_end_mode != -1) || (channel().line_end_mode == -1 && length == 0))
            docprint_end_line(0);
    }
    return added;
}

int docprintf(const char *format, ...)
{
    if (!format || !channel().line) return 0;
    int spacing = text_path.docprint_spacing;
    if (channel().position >= text_path.output_width && !(spacing == 0 && format[0] == '\n')) docprint_end_line(1);

    int old = channel().position;
    va_list args;
    va_start(args, format);
    int n = format_text(channel().line + old, (size_t)(channel().capacity - old), format, args);
    va_end(args);
    return place_text(old, n, spacing, format);
}

int docprint_text(const char *text, size_t length)
{
    if (!text || !channel().line) return 0;
    if (const void *nul = memchr(text, 0, length)) length = (size_t)((const char *)nul - text);
    if (length > INT_MAX) return docprintf("%.*s", INT_MAX, text);
    int spacing = text_path.docprint_spacing;
    if (channel().position >= text_path.output_width) docprint_end_line(1);

    int old = channel().position;
    size_t room = (size_t)(channel().capacity - old);
    size_t copied = length < room ? length : room - 1;
    memcpy(channel().line + old, text, copied);
    channel().line[old + copied] = '\0';
    // "%.*s" neither ends in a line feed nor is empty: no line end here.
    return place_text(old, (int)length, spacing, nullptr);
}

char *join_lines(int with_line_feeds)
{
    size_t total = 1;
    for (tag_var_node *record = channel().first; record; record = record->next)
        total += strlen(record->text ? record->text : "") + 1;
    char *joined = (char *)scratch_alloc(total);
    char *out = joined;
    for (tag_var_node *record = channel().first; record; record = record->next) {
        const char *text = record->text ? record->text : "";
        size_t length = strlen(text);
        if (length > 0 && text[length - 1] == '\\') {
            memcpy(out, text, length - 1);
            out += length - 1;
            continue;
        }
        memcpy(out, text, length);
        out += length;
        if (with_line_feeds && record->next) *out++ = '\n';
    }
    *out = '\0';
    return joined;
}
