// Reading and composing the link bytes and text lines of comments and on-sketch controls.
#include "engine/sketch/comment_links.h"

#include <cstring>
#include <strings.h>

#include "engine/sketch/sketch_view.h"

// Takes the stored text line and two link bytes of a comment or control apart into action,
// argument and shown text, and joins them again. Reading tests for a control first, then the
// second byte's forms, and treats what is left as a view number. When only the shown text is
// edited, the argument is first cut from the old line under matching form tests, so the link
// survives the edit. Line breaks are markers in stored text and line feeds in read results, and
// both directions go through one replace helper.
const char link_separator[] = "\x7C\xA3\xAC\x24";
const char link_separator_alternate[] = "\x7C\xE3\xEC\x24";
const char link_line_break[] = "|<<NnN>>|";

namespace {
constexpr size_t separator_bytes = 4;

// The search resumes behind the inserted text, so a replacement is not scanned again. The pattern
// must not be empty: it would match at every position and the loop would not end.
std::string replace_all(std::string text, const std::string &from, const std::string &to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The name of view number (1-based), or empty when the model has no such view.
std::string view_name(model_hnd model, int number)
{
    tag_model_block *m = model ? model_head(model) : nullptr;
    if (!m || number < 1 || number > m->sketch_view_count) return std::string();
    // View numbers count from 1 and sketch_view_at from 0, so view 1 is index 0.
    tag_sketch_view *view = sketch_view_at(model, number - 1);
    if (!view) return std::string();
    const tag_view_record *v = view_record(view);
    // The length is bounded by the field size, so a name that fills the field without a
    // terminating zero is not read past its end.
    return std::string(v->name, strnlen(v->name, sizeof v->name));
}

// The first "|" of a bar-form line that is not part of a line-break marker.
size_t first_bar(const std::string &text)
{
    // sizeof counts the terminating zero too; without it the marker is 9 characters long.
    const size_t marker = sizeof link_line_break - 1;
    for (size_t at = 0; at < text.size(); at++) {
        if (text.compare(at, marker, link_line_break) == 0) {
            // The loop's own increment makes the last step: a marker at 0 moves at to 8, then 9.
            // Both bars of the marker are thus passed over, and "|<<NnN>>|a|b" gives 10.
            at += marker - 1;
            continue;
        }
        if (text[at] == '|') return at;
    }
    return std::string::npos;
}

// The argument a record's stored text line carries in front of its shown text.
std::string stored_argument(const tag_node_object *record)
{
    const char *stored = node_object_text(record);
    if (!stored) return std::string();
    std::string text = stored;
    // Without a separator find gives npos and substr returns the whole line, so such a line is all
    // settings part, as read_comment_link also takes it.
    if (is_control_object(record)) return text.substr(0, text.find(link_separator));
    if (record->option11 == link_marker_form && record->option12 == link_marker_form) {
        size_t at = text.find(link_separator);
        if (at == std::string::npos) at = text.find(link_separator_alternate);
        return text.substr(0, at);
    }
    if (record->option11 == link_bar_form && record->option12 == link_bar_form) {
        size_t at = first_bar(text);
        // Unlike the marker form, a line without a bar has no argument: all of it is shown text.
        return at == std::string::npos ? std::string() : text.substr(0, at);
    }
    return std::string();
}
}  // namespace

std::string with_line_break_markers(const std::string &text)
{
    // CR LF is folded first so that a pair becomes one marker; replacing only the line feed would
    // leave the CR in the stored text. A lone CR stays as it is.
    return replace_all(replace_all(text, "\r\n", "\n"), "\n", link_line_break);
}

std::string with_line_feeds(const std::string &text) { return replace_all(text, link_line_break, "\n"); }

bool is_control_object(const tag_node_object *record) { return record && record->label_position >= 5; }

tag_comment_link read_comment_link(model_hnd model, const tag_node_object *record)
{
    tag_comment_link link;
    if (!record) return link;
    const char *stored = node_object_text(record);
    std::string text = stored ? stored : "";
    const int action_byte = record->option11, second = record->option12;
    if (is_control_object(record)) {
        // A control is settled before the comment forms are tested, because its action byte is a
        // plain number that must not be read as part of a view number.
        link.action = action_byte;
        size_t at = text.find(link_separator);
        link.argument = text.substr(0, at);
        if (at != std::string::npos) link.shown = with_line_feeds(text.substr(at + separator_bytes));
        return link;
    }
    const bool bar_form = action_byte == link_bar_form && second == link_bar_form;
    std::string rest = text;
    if (second == link_step_form) {
        link.action = action_byte == 0 ? comment_action_previous : comment_action_next;
    } else if (bar_form) {
        link.action = comment_action_file;
    } else if (second == link_marker_form) {
        link.action = comment_action_target;
        // Only 254, 254 carries an argument. If neither separator is found, the whole line is the
        // argument and the shown text is empty.
        if (action_byte == link_marker_form) {
            size_t at = text.find(link_separator);
            if (at == std::string::npos) at = text.find(link_separator_alternate);
            link.argument = text.substr(0, at);
            rest = at == std::string::npos ? std::string() : text.substr(at + separator_bytes);
        }
    } else {
        // The low byte comes first: bytes 44 and 1 give view 300. Second bytes 251 and 254 were
        // taken by the branches above and cannot get here.
        link.view = action_byte + 256 * second;
        std::string name = view_name(model, link.view);
        link.action = name.empty() ? comment_action_none : comment_action_view;
        // A number that names no view leaves a plain comment, with view set back to 0 so that
        // callers do not see a stale number.
        if (name.empty()) link.view = 0;
        else link.argument = name;
    }
    // The markers must go before the search for "|", since each contains two bars that would
    // otherwise be taken for the end of the argument.
    rest = with_line_feeds(rest);
    size_t bar = rest.find('|');
    // In bar form the part before the first bar is the argument. In a view link that part is
    // dropped and the argument stays the view's name, so "Old|Next" shows "Next". Other links keep
    // their bars as shown text.
    if (bar != std::string::npos && (link.action == comment_action_view || bar_form)) {
        if (bar_form) {
            link.argument = rest.substr(0, bar);
            // a mail address has no "//" but is no file either
            if (text.find("://") != std::string::npos || strncasecmp(link.argument.c_str(), "mailto:", 7) == 0)
                link.action = comment_action_web;
        }
        link.shown = rest.substr(bar + 1);
    } else {
        link.shown = rest;
    }
    return link;
}

std::string compose_link_text(bool control, uint8_t action_byte, uint8_t second_byte, const std::string &argument,
                              const std::string &shown)
{
    std::string text = with_line_break_markers(shown);
    if (control) return argument + link_separator + text;
    // Both bytes must match, as in the reader: second byte 254 with another action stores the
    // shown text alone. An empty argument also leaves out the separator, which a control keeps.
    if (action_byte == link_marker_form && second_byte == link_marker_form && !argument.empty())
        return argument + link_separator + text;
    if (action_byte == link_bar_form && second_byte == link_bar_form && !argument.empty())
        return argument + "|" + text;
    return text;
}

std::string compose_comment_text(const tag_node_object *record, const std::string &shown)
{
    if (!record) return with_line_break_markers(shown);
    return compose_link_text(is_control_object(record), record->option11, record->option12, stored_argument(record),
                             shown);
}

// Splits a view number low byte first: 300 becomes 44 and 1. The highest view accepted is 64255
// (bytes 255 and 250); a view out of range returns false and leaves both bytes alone.
bool comment_link_bytes(int action, int view, uint8_t *action_byte, uint8_t *second_byte)
{
    switch (action) {
    case comment_action_none: *action_byte = 0, *second_byte = 0; return true;
    case comment_action_view:
        // a view number whose high byte would read as one of the link forms is no view link
        if (view < 1 || view >= link_step_form * 256) return false;
        *action_byte = static_cast<uint8_t>(view & 0xFF), *second_byte = static_cast<uint8_t>(view >> 8);
        return true;
    case comment_action_previous: *action_byte = 0, *second_byte = link_step_form; return true;
    case comment_action_next: *action_byte = 1, *second_byte = link_step_form; return true;
    case comment_action_file:
    // File and web links share their bytes; read_comment_link tells them apart by the text of the
    // line.
    case comment_action_web: *action_byte = link_bar_form, *second_byte = link_bar_form; return true;
    case comment_action_target: *action_byte = link_marker_form, *second_byte = link_marker_form; return true;
    default: return false;
    }
}
