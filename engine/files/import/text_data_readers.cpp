// Reading time series from text: columns under a header with a "time" column, one value
// per line, and block data; with the field helpers the sheet import shares.
#include "engine/files/import/text_data_readers.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/runtime/message_ids.h"
#include "engine/files/text_helpers.h"
#include "engine/model/builtin_table.h"
#include "engine/model/node_codes.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/names.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/utf8_text.h"

namespace {

constexpr int report_limit = 1000;
// Room for a field of 512 bytes, two quotes and the closing NUL, the largest result
// normalize_data_field builds.
constexpr int normalize_buffer_bytes = 515;
constexpr int scratch_release_lines = 10000;
// Values parsed as float are compared with this rounded form. Comparing them with the double
// constant could fail when the constant has no exact float equivalent.
const float missing_f = static_cast<float>(missing_value);

// A tab used as delimiter does not count as blank. Otherwise trimming would swallow neighbouring
// tabs, and the empty field in "a", tab, tab, "b" would vanish.
bool is_blank(char c, char delimiter) { return (c == ' ' || c == '\t') && c != delimiter; }

// The next physical line without its line feed, or null at the end of the input.
char *input_line()
{
    if (read_nonblank_line(0, 0) == 0) return nullptr;
    // The result points at the reader's current text and is no copy, so whatever must outlive the
    // next read has to be copied first.
    char *line = text_path.cursor;
    size_t n = strlen(line);
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[--n] = 0;
    return line;
}

// The next line that is not empty; *counter grows for every line that holds something.
char *next_data_line(int *counter)
{
    // Only empty lines are skipped and left uncounted. A line of blanks comes back and counts, so
    // the row numbers in messages count non-empty lines, not physical ones.
    for (;;) {
        char *line = input_line();
        if (!line) return nullptr;
        if (*line) {
            ++*counter;
            return line;
        }
    }
}

// A number read as "%lg" reads it: 1 with *out, 0 when the text starts with none.
bool read_double(const char *text, double *out)
{
    char *end = nullptr;
    double v = strtod(text, &end);
    // Text after the number is ignored, so "12abc" gives 12. When no number is found *out keeps
    // its old value.
    if (end == text) return false;
    *out = v;
    return true;
}

bool is_builtin_name(tag_import_model *im, const char *name) { return add_builtin_name(im->model, name, nullptr) != 0; }

// The user's stop request while reading: 1 when the reading is to end.
bool import_stop_asked()
{
    if (!get_stop_request()) return false;
    // The request is cleared before the question, so a user who chooses to go on is not asked
    // again at the next line.
    set_stop_request(0);
    return ask_yes_no_cancel("Stop the import") > 0;
}

// The first line of a reading. A line "<name>" names the time axis of everything the
// reading enters and the next line takes its place. *line_out is the first line (null at
// the end of the input). The reading's time axis goes to im->current_time_axis.
char *first_line(tag_import_model *im, int *counter, bool nonempty_only, int kind_126)
{
    char *line = nonempty_only ? next_data_line(counter) : input_line();
    if (!nonempty_only && line) ++*counter;
    // The axis is set before the end-of-input test, so callers find a valid axis in im even when
    // there is no line.
    im->current_time_axis = im->default_time_axis;
    if (!line) return nullptr;
    // Scanning writes into the text it is given, for instance a NUL at the terminator. It gets a
    // copy because the caller still needs the whole line.
    char *copy = scratch_strdup(line);
    tag_var_ref ref = {};
    if (scan_var_name(copy, &ref, 0, 0) && ref.name) return line;
    const char *p = line;
    while (*p == ' ' || *p == '\t') p++;
    if (*p == '<') {
        char *inner = scratch_strdup(p + 1);
        if (scan_var_name(inner, &ref, 0, 0) && ref.name && ref.subscript_count == 0 && ref.terminator == '>') {
            uint32_t sym = import_symbol(im, ref.name);
            // The name must already be a time axis or be a symbol with no type yet. A name in use
            // for something else is not turned into an axis, and the line falls through to the
            // report.
            if (sym && (import_time_axis(im, sym) || sym_entry(im->model, sym)->type == 0)) {
                make_time_axis(im, sym);
                im->current_time_axis = sym;
                line = nonempty_only ? next_data_line(counter) : input_line();
                if (!nonempty_only && line) ++*counter;
                return line;
            }
        }
    }
    // The line is reported but still returned, so the reader goes on and judges it by its own
    // rules.
    report(0, kind_126, "%s", GetResourceString(msg_import_first_line));
    return line;
}

// Enters one value of var at time on the reading's axis under the element names.
void enter_point(tag_import_model *im, uint32_t var, int n, char *const *element_names, double time, double value)
{
    // There is no bounds check here: n must not exceed import_max_elements, which the callers
    // ensure while they collect subscripts.
    uint32_t elements[import_max_elements];
    for (int i = 0; i < n; i++) elements[i] = import_symbol(im, element_names[i]);
    // Has to come before find_data_series, whose arguments are the elements alone and not the
    // variable.
    im->current_data_variable = var;
    tag_data_series *s = find_data_series(im, n, elements);
    if (!s) return;
    add_data_point(s, value, time_axis_index(im, time, 0));
}

// The field split of a value line: quoted commas stay in their field.
char *split_quoted_field(char *text, char delimiter, char **rest)
{
    while (is_blank(*text, delimiter)) text++;
    // The field is rewritten in place. The write position never passes the read position, since
    // each step writes at most as many characters as it reads.
    char *out = text, *in = text;
    bool quoted = false;
    // Places of the latest opening and closing quote in the rewritten text. They decide at the end
    // whether one pair of quotes encloses the whole field.
    int64_t open_at = -1, close_at = -1;
    *rest = nullptr;
    while (*in) {
        char c = *in;
        // A delimiter counts only outside quotes. With an unclosed quote the field therefore runs
        // to the end of the line and *rest stays null.
        if (!quoted && c == delimiter) {
            *rest = in + 1;
            break;
        }
        // Quotes are copied to the output at first. Inside a quoted part two quotes in a row
        // become one literal quote and do not close it.
        if (c == '"') {
            if (!quoted) {
                quoted = true;
                open_at = out - text;
            } else if (in[1] == '"') {
                *out++ = '"';
                in += 2;
                continue;
            } else {
                quoted = false;
                close_at = out - text;
            }
        }
        *out++ = c;
        in++;
    }
    *out = 0;
    // Trailing blanks go first, so that a closing quote followed by blanks is still the last
    // character in the test below.
    int64_t n = out - text;
    while (n > 1 && is_blank(text[n - 1], delimiter)) text[--n] = 0;
    // For "a, b" in quotes the length is 6 and the quotes sit at 0 and 5, so they are removed. In
    // "a" x "b" the last opening quote is at 6, so all the quotes stay.
    if (open_at == 0 && close_at == n - 1 && n >= 2) {
        text[n - 1] = 0;
        char *inner = text + 1;
        while (*inner == ' ' || *inner == '\t') inner++;
        size_t m = strlen(inner);
        while (m > 0 && (inner[m - 1] == ' ' || inner[m - 1] == '\t')) inner[--m] = 0;
        return inner;
    }
    return text;
}

// Quotes have no meaning here and stay in the field. With a delimiter of 0 the whole text is one
// field.
char *split_plain_field(char *text, char delimiter, char **rest)
{
    while (is_blank(*text, delimiter)) text++;
    // A delimiter at the end of the text leaves *rest at an empty string and not null. Callers
    // thus tell an empty last field from a row that is too short.
    char *end = delimiter ? strchr(text, delimiter) : nullptr;
    if (end) {
        *end = 0;
        *rest = end + 1;
    } else {
        *rest = nullptr;
        end = text + strlen(text);
    }
    while (end > text && is_blank(end[-1], delimiter)) *--end = 0;
    return text;
}

bool scan_name(char *text, tag_var_ref *ref) { return scan_var_name(text, ref, 0, 0) && ref->name && *ref->name; }

}  // namespace

char *split_data_field(char *text, char delimiter, char **rest)
{
    *rest = nullptr;
    if (!text) return nullptr;
    // Only comma-separated text follows the quoting rules; with tabs or other delimiters a quote
    // is ordinary text.
    return delimiter == ',' ? split_quoted_field(text, delimiter, rest) : split_plain_field(text, delimiter, rest);
}

// Brings a field into the form the name scanner takes: outer quotes and spaces go, and a text that
// may be a name is quoted again. The input is changed in place, and the result lies either in it
// or in buffer, so it must be copied before buffer is used again.
char *normalize_data_field(char *field, char *buffer, int size)
{
    bool changed = true;
    size_t n = strlen(field);
    // Layers are peeled until nothing changes, so a quoted text inside spaces inside further
    // quotes comes out bare. A single character is left alone, even a lone quote.
    while (n > 1 && changed) {
        changed = false;
        if (field[0] == '"' && field[n - 1] == '"') {
            field[n - 1] = 0;
            field++;
            n -= 2;
            changed = true;
        }
        if (n > 1 && field[0] == ' ') {
            field++;
            n--;
            changed = true;
        }
        if (n > 1 && field[n - 1] == ' ') {
            field[--n] = 0;
            changed = true;
        }
    }
    // doubled quotes collapse; an escaped quote stays as it is
    char *out = field;
    // A backslash with its quote is copied as a pair, so that its quote is not taken as half of a
    // doubled one.
    for (char *in = field; *in;) {
        if (in[0] == '\\' && in[1] == '"') {
            *out++ = *in++;
            *out++ = *in++;
        } else if (in[0] == '"' && in[1] == '"') {
            *out++ = '"';
            in += 2;
        } else {
            *out++ = *in++;
        }
    }
    *out = 0;
    n = strlen(field);
    char first = field[0], last = n ? field[n - 1] : 0;
    // Fields that look like numbers, end in a bracket or brace, or start with one of the listed
    // marks stay unquoted. Total sales gets quotes so its space stays within one name, while 2.5
    // and Sales[North] pass as they are.
    bool plain = last != ']' && last != '}' && first != '{' && first != '!' && first != '~' && first != '-' &&
                 first != '.' && !(first >= '0' && first <= '9');
    // The three extra bytes are two quotes and the NUL. A field that does not fit is returned
    // without quotes and is not cut.
    if (plain && n <= 512 && static_cast<int>(n) + 3 <= size) {
        buffer[0] = '"';
        memcpy(buffer + 1, field, n);
        buffer[n + 1] = '"';
        buffer[n + 2] = 0;
        return buffer;
    }
    return field;
}

// Returns the original pointer when there is nothing to strip, null included, and otherwise a
// scratch copy. The input stays unchanged.
char *strip_enclosing_quotes(char *text)
{
    size_t n = text ? strlen(text) : 0;
    // Codes 145 to 148 are the curly quotes of Windows-1252. The two ends need not match, so an
    // opening curly quote may pair with a straight one.
    auto quote = [](unsigned char c) { return c == '\'' || c == '"' || (c >= 145 && c <= 148); };
    if (n < 2 || !quote(static_cast<unsigned char>(text[0])) || !quote(static_cast<unsigned char>(text[n - 1])))
        return text;
    char *copy = static_cast<char *>(scratch_alloc(n - 1));
    memcpy(copy, text + 1, n - 2);
    copy[n - 2] = 0;
    return copy;
}

// A Shell sort in ascending order, in place: for 10 values the gaps are 5, 2 and 1. The last pass
// with gap 1 completes the order, duplicates stay, and a count of 0 or 1 does nothing.
void sort_int_list(int32_t *values, int count)
{
    for (int gap = count / 2; gap > 0; gap /= 2)
        for (int i = gap; i < count; i++)
            for (int j = i - gap; j >= 0 && values[j] > values[j + gap]; j -= gap) std::swap(values[j], values[j + gap]);
}

// Returns 1 when the text holds a time, even if the value is missing, and 0 otherwise.
// read_block_data relies on the 0 to find the end of a block.
int parse_time_value_text(float *time, float *value, const char *text)
{
    if (!text) return 0;
    while (*text == ' ' || *text == '\t') text++;
    *time = *value = missing_f;
    // Only a digit, a minus or a point may start the time, so a line that starts with a letter is
    // never taken for data.
    if (!(*text == '-' || *text == '.' || (*text >= '0' && *text <= '9'))) return 0;
    const char *end = text;
    while (*end && *end != '\t' && *end != ',' && *end != ' ') end++;
    if (!*end) return 0;  // a single number is no pair
    // The time is converted from its own copy, so the separator and what follows play no part. "5,
    // 7.5" gives time 5 and value 7.5.
    std::string first(text, end);
    const char *second = end + 1;
    while (*second == ' ' || *second == '\t' || *second == ',') second++;
    *time = strtof(first.c_str(), nullptr);
    // NA in either case, or :NA:, marks a point known to have no value. It is accepted without a
    // message, unlike an unreadable value.
    if (strncasecmp(second, "NA", 2) == 0 || strncmp(second, ":NA:", 4) == 0) {
        // a point without value
    } else {
        char *stop = nullptr;
        float v = strtof(second, &stop);
        if (stop != second) *value = v;
        // The value stays missing and the text is reported, but the result is still 1, so a bad
        // value does not end the block it stands in.
        if (*value == missing_f) report(0, msg_error, GetResourceString(msg_import_bad_value), text);
    }
    return *time == missing_f ? 0 : 1;
}

// Columns left of "time" hold subscripts for the row; those to its right hold one variable each.
// With the header Region,time,Sales and the row North,2020,5 the value 5 goes to Sales for North
// at time 2020.
int read_time_column_data(tag_import_model *im, char delimiter)
{
    set_message_limits({report_limit, report_limit});
    int line_no = 0;
    char *line = first_line(im, &line_no, true, msg_warning);
    // An owned copy, because the names are cut out of it in place.
    std::string header = line ? line : "";
    if (!delimiter) {
        // A tab wins over a comma, so commas inside the headings of a tab-separated file do no
        // harm.
        if (header.find('\t') != std::string::npos) delimiter = '\t';
        else if (header.find(',') != std::string::npos) delimiter = ',';
        else {
            report(0, msg_error, "Unable to guess delimiter from header");
            return 0;
        }
    }
    std::vector<std::string> names;
    char *rest = header.data();
    while (rest && *rest) names.emplace_back(split_data_field(rest, delimiter, &rest));
    if (names.size() < 2) {
        report(0, msg_error, "Unable to read the column header");
        return 0;
    }
    // The number of names serves as "not found", since it is no valid index. The first heading
    // that matches wins.
    size_t time_col = names.size();
    for (size_t i = 0; i < names.size(); i++)
        if (strcasecmp(names[i].c_str(), "time") == 0) {
            time_col = i;
            break;
        }
    if (time_col == names.size()) {
        report(0, msg_error, "Unable to find a column named \"time\"");
        return 0;
    }

    // value columns: the time column and every column right of it
    struct column {
        std::string name;
        bool used = false;
        uint32_t var = 0;  // made on first use
        int n_subs = 0;
        std::vector<std::string> subs;
    };
    // Refused columns keep their place with used false, so index c here still matches field
    // time_col + c of a row.
    std::vector<column> columns(names.size() - time_col);
    for (size_t c = 0; c < columns.size(); c++) {
        column &col = columns[c];
        col.name = names[time_col + c];
        if (c == 0) {
            col.used = true;
            continue;
        }
        if (col.name.empty()) continue;
        // The subscripts found point into this copy, which is why they are stored below as strings
        // of the column's own.
        char *copy = scratch_strdup(col.name.c_str());
        tag_var_ref ref = {};
        if (!scan_name(copy, &ref)) continue;
        if (ref.error) {
            report(0, msg_warning, GetResourceString(msg_import_bad_subscripts), col.name.c_str());
            continue;
        }
        if (is_builtin_name(im, ref.name)) {
            report(0, msg_warning, GetResourceString(msg_import_builtin_name), col.name.c_str());
            continue;
        }
        col.used = true;
        col.name = ref.name;
        for (int i = 0; i < ref.subscript_count; i++) col.subs.emplace_back(ref.subscripts[i]);
        col.n_subs = ref.subscript_count;
    }

    // Kept aside because im->current_time_axis is set again before each point.
    uint32_t axis = im->current_time_axis;
    size_t n_sub_cols = time_col;
    std::vector<double> values(columns.size());
    while ((line = next_data_line(&line_no))) {
        if (import_stop_asked()) return 0;
        rest = line;
        char *row_subs[import_max_elements];
        int n_row_subs = 0;
        bool skip = false;
        for (size_t i = 0; i < n_sub_cols && !skip; i++) {
            if (!rest) {
                report(0, msg_warning, "Not enough data in row %d", line_no);
                skip = true;
                break;
            }
            char *f = split_data_field(rest, delimiter, &rest);
            // An empty subscript cell is left out, so a row may give fewer subscripts than there
            // are columns before "time".
            if (!*f) continue;
            if (n_row_subs == import_max_elements) {
                report(0, msg_warning, "Too many dimensions in row %d; results may be truncated", line_no);
                skip = true;
                break;
            }
            row_subs[n_row_subs++] = f;
        }
        if (skip) continue;
        int numbers = 0;
        // The vector serves all rows, so values of the row before must be cleared first.
        for (size_t c = 0; c < columns.size(); c++) values[c] = missing_value;
        for (size_t c = 0; c < columns.size(); c++) {
            // A row may end early. Missing columns at the end simply have no value, and only a
            // missing time column is reported here.
            if (!rest) {
                if (c == 0) report(0, msg_warning, "Not enough data in row %d", line_no);
                break;
            }
            char *f = split_data_field(rest, delimiter, &rest);
            // The field is split off before this test, because an unused column must still use up
            // its field or later values would shift to the left.
            if (!columns[c].used || !*f) continue;
            double v = 0;
            if (read_double(f, &v)) {
                values[c] = v;
                numbers++;
            } else if (c == 0) {
                break;
            }
        }
        if (values[0] == missing_value) {
            report(0, msg_warning, "No time in row %d", line_no);
            continue;
        }
        // The time is counted too, so 2 means a time and at least one value.
        if (numbers < 2) {
            report(0, msg_warning, "Not enough data in row %d", line_no);
            continue;
        }
        for (size_t c = 1; c < columns.size(); c++) {
            column &col = columns[c];
            if (!col.used || values[c] == missing_value) continue;
            // Subscripts come from the heading or from the row, never from both: a heading
            // Sales[North] in a table that also has a filled Region cell is reported and skipped.
            if (col.n_subs > 0 && n_row_subs > 0) {
                report(0, msg_warning, "Subscripted variables can't have more subscripts - line %d: %s", line_no,
                       names[time_col + c].c_str());
                continue;
            }
            // The symbol is made only when the first value arrives, so a column without values
            // adds no variable to the model.
            if (!col.var) col.var = import_symbol(im, col.name.c_str());
            if (!col.var) {  // a name the symbol table refuses (an underscore and a control character)
                report(0, msg_warning, GetResourceString(msg_grid_no_variable), names[time_col + c].c_str());
                col.used = false;  // said once for the column
                continue;
            }
            if (import_time_axis(im, col.var)) {
                report(0, msg_warning, GetResourceString(msg_import_time_base_data), import_display_name(im, col.var));
                continue;
            }
            char *subs[import_max_elements];
            int n = col.n_subs > 0 ? col.n_subs : n_row_subs;
            // The row's names point into the current line and are valid only until the next one is
            // read. The points are therefore entered within the same pass.
            for (int i = 0; i < n; i++) subs[i] = col.n_subs > 0 ? col.subs[i].data() : row_subs[i];
            im->current_time_axis = axis;
            enter_point(im, col.var, n, subs, values[0], values[c]);
        }
    }
    // An axis named on the first line stays the default for the readings that follow.
    im->default_time_axis = axis;
    pop_line_input();
    return 1;
}

// Each line stands alone: the first name is the variable, further names are its subscripts, and
// the first two numbers are time and value. Sales,North,2020,5 enters 5 for Sales at North and
// time 2020.
int read_value_line_data(tag_import_model *im, char delimiter)
{
    set_message_limits({report_limit, report_limit});
    int line_no = 0;
    char *line = first_line(im, &line_no, false, msg_warning);
    uint32_t axis = im->current_time_axis;
    char buffer[normalize_buffer_bytes];
    for (; line; line = input_line(), line_no += line ? 1 : 0) {
        if (import_stop_asked()) return 0;
        // Several scratch copies are made per field, so memory would grow with the file. The
        // release comes before the fields of this line are made, when no copy from earlier lines
        // is in use.
        if (line_no % scratch_release_lines == 0) scratch_free_all();
        int count = 0;
        char **fields = nullptr;
        if (delimiter) {
            fields = split_outside_quotes(line, delimiter, &count);
        } else {
            fields = &line;
            count = 1;
        }
        const char *start = line;  // cut at its first delimiter by now
        char *var_name = nullptr;
        char *subs[import_max_elements];
        int n_subs = 0, numbers = 0;
        bool var_had_subs = false;
        float pair[2] = {missing_f, missing_f};
        // The scan ends once a name and two numbers are known, so a name after the second number
        // is not read as a subscript.
        for (int i = 0; i < count && !(var_name && numbers == 2); i++) {
            // The copy is needed because buffer is filled anew for each field, while the names
            // kept from earlier fields must last until the point is entered.
            char *f = scratch_strdup(normalize_data_field(fields[i], buffer, sizeof buffer));
            // The scan cuts up probe and leaves f whole for the messages and for read_double.
            char *probe = scratch_strdup(f);
            tag_var_ref ref = {};
            bool named = scan_name(probe, &ref);
            if (named && !var_name) {
                if (ref.error) continue;
                var_name = ref.name;
                for (int k = 0; k < ref.subscript_count; k++) subs[n_subs++] = ref.subscripts[k];
                var_had_subs = ref.subscript_count > 0;
                continue;
            }
            if (named) {
                if (var_had_subs) {
                    report(0, msg_warning, "Subscripted variables can't have more subscripts - line %d: %s", line_no, f);
                } else if (ref.subscript_count > 0) {
                    report(0, msg_warning, "Subscripts can't have subscripts - line %d: %s", line_no, f);
                } else if (ref.error) {
                    report(0, msg_warning, "Subscript not understood - line %d: %s", line_no, f);
                } else if (n_subs < import_max_elements) {
                    subs[n_subs++] = ref.name;
                } else {
                    // more elements than a variable can have: the line says what it means no longer
                    report(0, msg_warning, "Too many dimensions in row %d; results may be truncated", line_no);
                    // Clearing the name makes the check after the loop reject the line, so no
                    // value goes in under a shortened list of subscripts.
                    var_name = nullptr;
                    break;
                }
                continue;
            }
            double v = 0;
            if (numbers < 2 && read_double(f, &v)) pair[numbers++] = static_cast<float>(v);
        }
        if (!var_name) {
            report(0, msg_warning, "No variable found on line %d: %s", line_no, start);
            continue;
        }
        if (numbers < 2) {
            report(0, msg_warning, "Not enough values on line %d: %s", line_no, start);
            continue;
        }
        if (is_builtin_name(im, var_name)) {
            report(0, msg_warning, GetResourceString(msg_import_builtin_name), var_name);
            continue;
        }
        uint32_t var = import_symbol(im, var_name);
        if (import_time_axis(im, var)) {
            report(0, msg_warning, GetResourceString(msg_import_time_base_data), import_display_name(im, var));
            continue;
        }
        im->current_time_axis = axis;
        enter_point(im, var, n_subs, subs, pair[0], pair[1]);
    }
    im->default_time_axis = axis;
    pop_line_input();
    return 1;
}

// Reads blocks made of a variable line followed by lines of time and value. The variable line may
// go on with an axis name in angle brackets or, after a bar, with the first pair, as in
// Sales|2020,5.
void read_block_data(tag_import_model *im)
{
    int line_no = 0;
    char *line = first_line(im, &line_no, false, msg_error);
    uint32_t reading_axis = im->current_time_axis;
    while (line) {
        // Done once per block, before the new copy is made, because ref and its subscripts point
        // into that copy until the block ends.
        scratch_free_all();
        char *copy = nullptr;
        tag_var_ref ref = {};
        // Lines that do not scan as a name are passed over without a message, which also carries
        // the reading past the data of a refused variable.
        for (; line; line = input_line()) {
            copy = scratch_strdup(line);
            if (scan_name(copy, &ref)) break;
        }
        if (!line) break;
        bool accepted = false;
        uint32_t var = 0;
        char *after = ref.cursor;  // the terminator's place in copy, cut to NUL
        // the rest of the line after the name, taken from the uncut line
        const char *tail = line + (after - copy);
        if (ref.error) {
            report(0, msg_error, GetResourceString(msg_import_bad_subscripts), ref.name);
        } else if (is_builtin_name(im, ref.name)) {
            report(0, msg_error, GetResourceString(msg_import_builtin_name), ref.name);
        } else if ((var = import_symbol(im, ref.name)) && import_time_axis(im, var)) {
            report(0, msg_error, GetResourceString(msg_import_time_base_data), import_display_name(im, var));
        } else if (var) {
            uint32_t elements[import_max_elements];
            for (int i = 0; i < ref.subscript_count; i++) elements[i] = import_symbol(im, ref.subscripts[i]);
            // An axis given on a variable line holds for that block alone; the next block starts
            // again from the axis of the reading.
            im->current_time_axis = reading_axis;
            while (*tail == ' ' || *tail == '\t') tail++;
            accepted = true;
            const char *pair_text = nullptr;
            if (*tail == '<') {
                char *inner = scratch_strdup(tail + 1);
                tag_var_ref axis_ref = {};
                if (!scan_name(inner, &axis_ref)) {
                    report(0, msg_error, GetResourceString(msg_import_bad_time_name), tail + 1);
                    accepted = false;
                } else {
                    uint32_t axis = import_symbol(im, axis_ref.name);
                    if (!axis) {  // a lone "_" makes no name
                        report(0, msg_error, GetResourceString(msg_import_bad_time_name), tail + 1);
                        // With accepted false no series is looked up, so the data are not entered
                        // on the wrong axis.
                        accepted = false;
                    } else if (import_time_axis(im, axis) || sym_entry(im->model, axis)->type == 0) {
                        make_time_axis(im, axis);
                        im->current_time_axis = axis;
                    } else {
                        report(0, msg_error, GetResourceString(msg_import_not_time_base), axis_ref.name,
                               import_display_name(im, var));
                        accepted = false;
                    }
                }
            } else if (*tail == '|') {
                pair_text = tail + 1;
            }
            if (accepted) {
                im->current_data_variable = var;
                tag_data_series *s = find_data_series(im, ref.subscript_count, elements);
                if (s) {
                    float t = 0, v = 0;
                    // A missing value arrives as the rounded float and is turned back into the
                    // double constant before it is stored, so later comparisons with missing_value
                    // hold.
                    if (pair_text && parse_time_value_text(&t, &v, pair_text))
                        add_data_point(s, v == missing_f ? missing_value : v, time_axis_index(im, t, 0));
                    for (;;) {
                        line = input_line();
                        if (!line) break;
                        const char *p = line;
                        while (*p == ' ' || *p == '\t') p++;
                        if (!*p) continue;  // blank lines inside a block are passed over
                        // Text that is no pair ends the block and stays in line, so the outer loop
                        // can examine it as the next variable line.
                        if (!parse_time_value_text(&t, &v, line)) break;
                        add_data_point(s, v == missing_f ? missing_value : v, time_axis_index(im, t, 0));
                    }
                    continue;  // the line that ended the block is the next variable line
                }
            }
        }
        // Reached when the variable or its axis was refused or no series was found. It moves past
        // the variable line, without which the loop would meet the same line again.
        line = input_line();
    }
    im->default_time_axis = reading_axis;
    if (text_path.input_kind != 0) pop_line_input();
}
