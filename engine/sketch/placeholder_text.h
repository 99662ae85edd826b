// Placeholders in the texts that comments and on-sketch controls show: a name between two
// at signs stands for the workbench variable, the run status or a variable's current value
// in a number format of the user's choice. The caller supplies the values; this file finds
// the placeholders, reads their bodies and formats numbers.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The placeholders of text, left to right, each with its two at signs: at least one
// character lies between them, the closing at sign opens no further placeholder, and two
// adjacent at signs form none.
std::vector<std::string> collect_placeholders(const std::string &text);

// The body of a placeholder: blanks trimmed at both ends, then one leading and one trailing
// at sign removed (inner blanks stay: "@ x@" names " x").
std::string placeholder_body(const std::string &placeholder);

enum placeholder_kind {
    placeholder_variable,
    placeholder_workbench,           // WBVAR, WB VAR
    placeholder_workbench_no_subs,   // WBVAR_NO_SUBSCRIPTS and its short forms
    placeholder_status,              // PelgorStatus, Pelgor Status
};
// The keyword a whole body is, compared without regard to case; any other body names a
// variable.
int placeholder_kind_of(const std::string &body);

// A variable body "%fmt,name" gives its format and name; any other body (one without "%"
// at its start or without a comma) is all name and takes "%.2f".
void placeholder_format_and_name(const std::string &body, std::string *format, std::string *name);

// A format is used only when it is exactly one conversion of a floating-point number: "%",
// flags (at most five of "-+ #0"), a width of at most two digits, a precision of at most two
// digits, and one of f, e, g, E or G. Anything else ("%n", "%s", "%.9999f", literal text)
// could read memory it was not given or write without bound, so it is refused.
bool placeholder_format_usable(const std::string &format);

// value in format, or an empty text when the format is refused.
std::string format_placeholder_value(const std::string &format, double value);

// The run-status text of a status code (mode part 0, 16 or 32 plus a state 0 to 7 as the
// status table lists them); empty for any other code.
const char *run_status_text(int code);

// The values a text can show. workbench gives the workbench variable with its subscripts.
// workbench_no_subscripts and variable return false when the placeholder stays as it is
// (no model; a name that is no variable outside live mode); variable then writes the
// missing value when the variable has no value, which shows "NA".
struct tag_placeholder_values {
    std::function<std::string()> workbench;
    std::function<bool(std::string *)> workbench_no_subscripts;
    std::function<std::string()> status;
    std::function<bool(const std::string &name, double *value)> variable;
};

// Replaces every placeholder of list in text (every occurrence, also those an earlier
// replacement brought in).
void expand_placeholder_list(const std::vector<std::string> &list, const tag_placeholder_values &values,
                             std::string *text);
// Expands the placeholders of text in place: false (text unchanged) when it holds none.
bool expand_placeholders(std::string *text, const tag_placeholder_values &values);
