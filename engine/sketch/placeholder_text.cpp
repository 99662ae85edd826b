// Finding, reading and filling the placeholders of shown texts.
#include "engine/sketch/placeholder_text.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/runtime/gv.h"

namespace {

// Applies to a body that brings no format of its own, so 3.14159 shows as 3.14.
constexpr const char *default_format = "%.2f";
constexpr const char *missing_text = "NA";
// Counts flag characters, repeats included: five in a row pass and a sixth refuses the format.
constexpr int max_flags = 5;
constexpr int max_digits = 2;

// The length test comes first, so the loop can index b up to a.size() without passing its end. The
// casts matter because tolower is undefined for a negative char.
bool same_ignoring_case(const std::string &a, const char *b)
{
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Replaces every occurrence of from in text, also those that a replacement forms with the
// text around it. Each such pass removes the two at signs of from; a replacement that holds
// an at sign itself could go on forever, so it gets one pass from left to right.
void replace_all(std::string *text, const std::string &from, const std::string &to)
{
    // An empty search text is found at every position, so the loop below would never end.
    if (from.empty()) return;
    const bool once = to.find('@') != std::string::npos;
    for (size_t at = text->find(from); at != std::string::npos; at = text->find(from, once ? at + to.size() : at))
        text->replace(at, from.size(), to);
}

}  // namespace

// Scans for pairs of at signs. In "a@b@c@d@" it takes "@b@", resumes after that closing sign and
// takes "@d@"; the "c" between two pairs is no placeholder.
std::vector<std::string> collect_placeholders(const std::string &text)
{
    std::vector<std::string> list;
    size_t p = text.find('@');
    while (p != std::string::npos) {
        size_t q = text.find('@', p + 1);
        if (q != std::string::npos && q > p + 1) {
            list.push_back(text.substr(p, q - p + 1));
            p = text.find('@', q + 1);
        } else {
            // Without a closing sign the scan ends. For two adjacent signs it resumes at p + 2,
            // past both, so the second one cannot open a placeholder: "@@x@" gives none.
            p = q == std::string::npos ? q : text.find('@', p + 2);
        }
    }
    return list;
}

std::string placeholder_body(const std::string &placeholder)
{
    // first and last bound a half-open range; a text of blanks alone shrinks to first == last and
    // gives an empty body.
    size_t first = 0, last = placeholder.size();
    while (first < last && is_blank(placeholder[first])) first++;
    while (last > first && is_blank(placeholder[last - 1])) last--;
    std::string body = placeholder.substr(first, last - first);
    if (!body.empty() && body.front() == '@') body.erase(0, 1);
    // Emptiness is tested again because a body of a single "@" is already empty after the line
    // above, and back() on an empty string is undefined.
    if (!body.empty() && body.back() == '@') body.pop_back();
    return body;
}

// Only the whole body counts as a keyword. Since placeholder_body keeps blanks inside the signs,
// "@ WBVAR@" is taken as a variable named " WBVAR".
int placeholder_kind_of(const std::string &body)
{
    if (same_ignoring_case(body, "WBVAR") || same_ignoring_case(body, "WB VAR")) return placeholder_workbench;
    for (const char *word : {"WBVAR_NO_SUBSCRIPTS", "WBVAR_NO_SUBSCRIPT", "WBVAR_NO_SUBS", "WBVAR_NO_SUB"})
        if (same_ignoring_case(body, word)) return placeholder_workbench_no_subs;
    if (same_ignoring_case(body, "PelgorStatus") || same_ignoring_case(body, "Pelgor Status")) return placeholder_status;
    return placeholder_variable;
}

// Splits at the first comma, so "%.1f,Stock, net" gives "%.1f" and "Stock, net". The format is not
// checked here; format_placeholder_value does that later.
void placeholder_format_and_name(const std::string &body, std::string *format, std::string *name)
{
    size_t comma = body.find(',');
    if (!body.empty() && body[0] == '%' && comma != std::string::npos) {
        *format = body.substr(0, comma);
        *name = body.substr(comma + 1);
        return;
    }
    *format = default_format;
    *name = body;
}

bool placeholder_format_usable(const std::string &format)
{
    size_t i = 0, n = format.size();
    // The size test must stand first, as the second half reads a character; it also moves i past
    // the percent sign.
    if (n == 0 || format[i++] != '%') return false;
    int flags = 0;
    // strchr also finds the terminating null of its list, so an embedded null character has to be
    // excluded separately, here and in the last test.
    while (i < n && std::strchr("-+ #0", format[i]) && format[i] != '\0') {
        if (++flags > max_flags) return false;
        i++;
    }
    int digits = 0;
    // A "*" width is no digit and so ends in refusal; snprintf would take an extra int argument
    // for it, and only the double is passed.
    while (i < n && std::isdigit(static_cast<unsigned char>(format[i]))) {
        if (++digits > max_digits) return false;
        i++;
    }
    if (i < n && format[i] == '.') {
        i++;
        // The precision has its own two-digit allowance. A dot with no digits passes too, which
        // printf reads as precision zero.
        digits = 0;
        while (i < n && std::isdigit(static_cast<unsigned char>(format[i]))) {
            if (++digits > max_digits) return false;
            i++;
        }
    }
    // The letter must be the last character: for "%5.1f" i is 4 and n is 5. Testing this first
    // also keeps format[i] within the text.
    return i + 1 == n && std::strchr("feEgG", format[i]) && format[i] != '\0';
}

std::string format_placeholder_value(const std::string &format, double value)
{
    if (!placeholder_format_usable(format)) return std::string();
    // widths and precisions of two digits keep %f of the largest double under 420 bytes
    char buffer[512];
    // snprintf returns the length the full text needs, not what it stored, hence the clamp below
    // to the 511 characters the buffer can hold.
    int written = std::snprintf(buffer, sizeof buffer, format.c_str(), value);
    if (written < 0) return std::string();
    return std::string(buffer, static_cast<size_t>(written) < sizeof buffer ? static_cast<size_t>(written)
                                                                             : sizeof buffer - 1);
}

// A code is an index into plain, or a mode of 16 or 32 plus an index into live, so the order of
// both tables is fixed. Codes 18 and 34 both give "Drevlin frozen (error)"; 23 gives the empty
// text, as live has seven entries.
const char *run_status_text(int code)
{
    static const char *const plain[] = {"Idle",
                                        "In simulation",
                                        "Simulation frozen",
                                        "Action blocked (error)",
                                        "Unable to free memory (error)",
                                        "In game",
                                        "Need free",
                                        "Pelgor not loaded"};
    static const char *const live[] = {"Drevlin idle",
                                       "Drevlin simulating",
                                       "Drevlin frozen (error)",
                                       "Drevlin blocked action (error)",
                                       "Drevlin mem lock (error)",
                                       "Drevlin in game",
                                       "Drevlin need free (error)"};
    if (code >= 0 && code <= 7) return plain[code];
    for (int mode : {16, 32})
        if (code >= mode && code <= mode + 6) return live[code - mode];
    return "";
}

void expand_placeholder_list(const std::vector<std::string> &list, const tag_placeholder_values &values,
                             std::string *text)
{
    for (const std::string &t : list) {
        const std::string body = placeholder_body(t);
        // Keywords are searched for in this trimmed form, so blanks outside the signs of a list
        // entry do not matter; a variable is replaced by its entry exactly as listed.
        const std::string marked = "@" + body + "@";
        switch (placeholder_kind_of(body)) {
        case placeholder_workbench:
            // With no function set the placeholder is replaced by nothing, whereas an unset
            // workbench_no_subscripts or variable leaves it standing. The continue goes on to the
            // next list entry, past the variable handling below.
            replace_all(text, marked, values.workbench ? values.workbench() : std::string());
            continue;
        case placeholder_workbench_no_subs: {
            std::string name;
            if (values.workbench_no_subscripts && values.workbench_no_subscripts(&name)) replace_all(text, marked, name);
            continue;
        }
        case placeholder_status:
            replace_all(text, marked, values.status ? values.status() : std::string());
            continue;
        default: break;
        }
        std::string format, name;
        placeholder_format_and_name(body, &format, &name);
        // Starts as missing, so a variable function that returns true without writing a value
        // shows "NA".
        double value = missing_value;
        if (!values.variable || !values.variable(name, &value)) continue;
        std::string shown = missing_text;
        if (value != missing_value) {
            std::string formatted = format_placeholder_value(format, value);
            // A refused format yields an empty text and therefore also shows "NA", even when the
            // variable has a value.
            if (!formatted.empty()) shown = formatted;
        }
        replace_all(text, t, shown);
    }
}

bool expand_placeholders(std::string *text, const tag_placeholder_values &values)
{
    // Collected before any replacement, so a new placeholder brought in by a value is expanded
    // only if the original text held it too.
    std::vector<std::string> list = collect_placeholders(*text);
    if (list.empty()) return false;
    expand_placeholder_list(list, values, text);
    return true;
}
