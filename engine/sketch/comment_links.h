// The on-click link of a sketch comment or on-sketch control: its two link bytes and the
// argument that its text line carries in front of the shown text, read apart and put
// together again.
//
// Link bytes (action byte = option11, second byte = option12) of a comment, tested in order:
//   second 251, action 0        previous view              text: shown text
//   second 251, action not 0    next view                  text: shown text
//   253, 253                    file, or web address when the line holds "|" and "://"
//                               (or the argument starts with "mailto:")
//                                                          text: argument "|" shown text
//   254, 254                    target                     text: argument, separator, shown text
//   second 254, other action    target without argument    text: shown text
//   anything else               view link when action + 256 * second names a view
// An on-sketch control (label_position 5 or more) keeps its action in the action byte and
// its text line as settings part, separator, shown part, whatever the bytes hold.
// Shown texts store a line break as "|<<NnN>>|".
#pragma once

#include <cstdint>
#include <string>

#include "engine/model/model_block.h"

struct tag_node_object;

constexpr uint8_t link_step_form = 251;
constexpr uint8_t link_bar_form = 253;
constexpr uint8_t link_marker_form = 254;
extern const char link_separator[];            // 7C A3 AC 24
extern const char link_separator_alternate[];  // 7C E3 EC 24, read where the first is missing
extern const char link_line_break[];           // "|<<NnN>>|"

enum {
    comment_action_none = -1,
    comment_action_view = 0,
    comment_action_previous = 1,
    comment_action_next = 2,
    comment_action_file = 3,
    comment_action_web = 4,
    comment_action_target = 5,
};

struct tag_comment_link {
    int action = comment_action_none;  // a comment_action_..., or a control's action byte
    int view = 0;                      // view link: the view number (1-based)
    std::string argument;              // file, address, target, view name or settings part
    std::string shown;                 // the shown text, line breaks as line feeds
};

// True for an on-sketch control: its IO kind (the text position byte) is 5 or more.
bool is_control_object(const tag_node_object *record);

// Reads the link of a comment or control. View links name a view of model (numbers 1 to
// the model's count; a view without a name is no link). A record without text gives an
// empty argument and shown text.
tag_comment_link read_comment_link(model_hnd model, const tag_node_object *record);

// The text line to store when the user types shown (line feeds) into the record as it
// stands: the argument already stored stays in front (a control's settings part with the
// separator always, even when both are empty). An empty result means no text.
std::string compose_comment_text(const tag_node_object *record, const std::string &shown);

// The text line of a link: for a control its settings part, the separator and the shown
// text; for a comment with a file or web link the argument, "|" and the shown text, with a
// target the argument, the separator and the shown text; else the shown text alone.
std::string compose_link_text(bool control, uint8_t action_byte, uint8_t second_byte, const std::string &argument,
                              const std::string &shown);

// The link bytes of a comment action (view: the 1-based view number). False for an action
// outside the list, which leaves the bytes unchanged.
bool comment_link_bytes(int action, int view, uint8_t *action_byte, uint8_t *second_byte);

// Line feeds (and CR LF) to the stored marker, and back.
std::string with_line_break_markers(const std::string &text);
std::string with_line_feeds(const std::string &text);
