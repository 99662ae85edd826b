// Delivery of reported messages (message boxes, the editor's message list, the message
// list window, report windows) and the engine's questions, prompts and pick-one lists.
// Without windows, everything shown goes to standard error and to an in-memory list of
// delivered messages that tests read.
#pragma once

#include <string>
#include <vector>

// Answer codes and message-box styles.
constexpr int answer_ok = 1;
constexpr int answer_cancel = 2;
constexpr int answer_yes = 6;
constexpr int answer_no = 7;
constexpr int box_yes_no_cancel = 35;
constexpr int box_yes_no = 36;
constexpr int box_information = 64;
constexpr int box_warning = 48;
constexpr int box_error = 16;

// Shows one reported message; report() calls it for every message it lets through.
// Message boxes (display kinds 6 to 10) are shown one at a time: a box message that
// arrives while another box is open is dropped. Never fails.
void deliver_message(int subkind, int kind, const char *prefix, const char *text);

// Delivers text up to its first line feed in pieces of at most width characters, each
// piece after the first indented by four blanks. Pieces never split a UTF-8 character.
void deliver_wrapped(int kind, const char *prefix, const char *text, int width);

// One message as delivered.
struct tag_delivered_message {
    int subkind;
    int kind;
    std::string prefix;
    std::string text;
};

// The delivered messages kept at most: older ones are dropped as new ones come.
constexpr size_t delivered_message_limit = 100000;

// Takes the messages delivered since the last call (the latest delivered_message_limit of
// them), oldest first, and empties the list.
std::vector<tag_delivered_message> take_delivered_messages();

// Yes/no question: 1 for Yes, 0 otherwise. In quiet mode the question is reported
// (kind 0) and answered Yes; with message_target 2 it is answered Yes unasked.
int message_box_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Yes/no/cancel question: 1 Yes, 0 No, -1 Cancel; quiet mode and message_target 2 as above.
int ask_yes_no_cancel(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Text prompts. Results are in scratch memory; the two-field form returns the first
// text, a NUL and the second text. Null when cancelled or when no dialog can be shown.
char *prompt_text_input(void *parent, const char *title, const char *default_text, const char *second);
char *prompt_text_line(const char *title, const char *default_text);
// A password, typed masked; in scratch memory, to be wiped by the caller once used. Null
// when cancelled or when no dialog can be shown.
char *prompt_password(const char *title);

// Pick-one list: the chosen index, or -1 when cancelled or when no dialog can be shown.
int choose_one_from_list(const char *title, const char *const *items, int count, int selected);

// Variable chooser: the chosen name, or null when cancelled or no dialog can be shown.
char *choose_variable_name(int reserved, const char *title, const char *filter, int type, int keep_mode,
                           int options, const char *initial);
