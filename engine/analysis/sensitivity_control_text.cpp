// The text of sensitivity control files: the header fields, the split of a parameter
// line, the walk over a file's lines that runs and the set-up dialog share, and the
// writer of the dialog.
#include "engine/analysis/sensitivity_control_text.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine/files/text_helpers.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/reserved_list_input.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/analysis/sensitivity.h"

namespace {

// The position in this string is the method number, so the order is fixed: U stands for 1 and F
// for 4. A is handled apart from the string, for sens_to_all.
constexpr const char *method_letters = "MULGF";

std::string trimmed(const std::string &text)
{
    // a and b bound the kept part as a half-open range. Text that is all blanks ends with a equal
    // to b and gives an empty string. The casts matter because isspace is undefined for negative
    // char values.
    size_t a = 0, b = text.size();
    while (a < b && isspace(static_cast<unsigned char>(text[a]))) a++;
    while (b > a && isspace(static_cast<unsigned char>(text[b - 1]))) b--;
    return text.substr(a, b - a);
}

// Fails, leaving *out untouched, only when no number stands at the start of the field; text after
// the digits is not looked at, so "12 runs" gives 12.
bool read_int(const std::string &field, int64_t *out)
{
    char *end = nullptr;
    long long v = strtoll(field.c_str(), &end, 10);
    if (end == field.c_str()) return false;
    *out = v;
    return true;
}

void collect_header(const char *line, void *context)
{
    parse_sensitivity_header(line, &static_cast<tag_sens_control_text *>(context)->header);
}

void collect_parameter(const char *line, void *context)
{
    tag_sens_parameter_text parameter;
    // A line that does not split costs only itself: the walk goes on and its result does not tell
    // of it, only the report does.
    if (!split_sensitivity_parameter_line(line, &parameter)) {
        report_formatted(msg_error, 0, "%s", GetResourceString(msg_sens_no_equals));
        return;
    }
    static_cast<tag_sens_control_text *>(context)->parameters.push_back(std::move(parameter));
}

}  // namespace

char sensitivity_method_letter(int method)
{
    // Tested before the lookup because its letter is not in method_letters.
    if (method == sens_to_all) return 'A';
    if (method >= 0 && method < static_cast<int>(strlen(method_letters))) return method_letters[method];
    return 'M';
}

void parse_sensitivity_header(const char *line, tag_sens_control_header *out)
{
    *out = tag_sens_control_header{};
    // The split needs a writable buffer, and line may be the reader's current line, so it works on
    // a copy. A null line counts as an empty one.
    std::string copy = line ? line : "";
    int count = 0;
    char **fields = split_outside_quotes(copy.data(), ',', &count);
    bool trace_given = false;
    for (int i = 0; i < count && i < 6; i++) {
        std::string f = trim_blanks(fields[i]);
        // An empty field keeps its default without a report: ",U" leaves the count at 200 and sets
        // method 1.
        if (f.empty()) continue;
        int64_t v = 0;
        switch (i) {
        case 0:
            if (read_int(f, &v)) out->count = static_cast<int32_t>(v);
            else report_formatted(msg_error, 0, "Bad simulation count %s", f.c_str());
            break;
        case 1: {
            int c = toupper(static_cast<unsigned char>(f[0]));
            // Only the first character counts, in either case, so "latin" gives L and method 2.
            // strchr also matches the terminating zero, hence the test of c.
            const char *at = c ? strchr(method_letters, c) : nullptr;
            if (c == 'A') out->method = sens_to_all;
            else if (at) out->method = static_cast<int32_t>(at - method_letters);
            else report_formatted(msg_error, 0, "%s", GetResourceString(msg_sens_bad_method));
            break;
        }
        case 2:
            if (read_int(f, &v)) out->seed = static_cast<int32_t>(v);
            else report_formatted(msg_error, 0, GetResourceString(msg_sens_bad_seed), f.c_str());
            break;
        case 3:
            // A lone quote is both front and back; without the size test the length 1 - 2 would
            // wrap round.
            if (f.size() >= 2 && f.front() == '"' && f.back() == '"') f = f.substr(1, f.size() - 2);
            out->sample_file = f;
            break;
        case 4:
            if (read_int(f, &v)) out->warnings = v != 0;
            else report_formatted(msg_error, 0, "Bad warning setting %s", f.c_str());
            break;
        case 5:
            if (read_int(f, &v)) {
                out->trace = static_cast<int32_t>(v);
                trace_given = true;
            } else {
                report_formatted(msg_error, 0, "Bad trace setting %s", f.c_str());
            }
            break;
        }
    }
    // six fields with an empty or bad trace field: no trace; fewer: the method decides
    if (!trace_given && count >= 6) out->trace = 0;
}

bool split_sensitivity_parameter_line(const char *line, tag_sens_parameter_text *out)
{
    *out = tag_sens_parameter_text{};
    std::string text = line ? line : "";
    size_t equals = text.find('=');
    if (equals == std::string::npos) return false;
    // The search starts at the "=", so parentheses in the name do not count. In "rate = UNIFORM(0,
    // 1)" equals is 5 and open is 14: the distribution is cut from the 8 characters between them.
    size_t open = text.find('(', equals);
    if (open == std::string::npos) return false;
    out->name = trimmed(text.substr(0, equals));
    out->distribution = trimmed(text.substr(equals + 1, open - equals - 1));
    size_t close = text.find(')', open);
    std::string inside = text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    int n = 0;
    char **pieces = split_outside_quotes(inside.data(), ',', &n);
    // Copies are stored, since the pieces come from inside, which ends with this call.
    for (int i = 0; i < n && pieces; i++) out->arguments.push_back(trimmed(pieces[i]));
    return true;
}

std::string sensitivity_parameter_line(const tag_sens_parameter_text &parameter)
{
    // Arguments 0, empty, 1, empty give used = 3 and the text "(0,,1)"; with none filled the
    // parentheses stay, so the line still splits when read back.
    size_t used = parameter.arguments.size();
    while (used > 0 && parameter.arguments[used - 1].empty()) used--;
    std::string line = parameter.name + "=" + parameter.distribution + "(";
    for (size_t i = 0; i < used; i++) {
        if (i) line += ",";
        line += parameter.arguments[i];
    }
    return line + ")";
}

bool visit_sensitivity_control(const char *name, const tag_sens_control_visitor &visitor)
{
    if (!name || !*name) return false;
    // Taken before the input is opened, so that a difference at the end belongs to this walk
    // alone.
    const int read_errors = read_errors_said();
    tag_reserved_lines kept;  // the main window's lines live until the input is popped
    // Both branches are true when the push failed; nothing is then left to pop.
    if (is_reserved_list_name(name, reserved_control) ? !push_reserved_list_input(reserved_control, &kept)
                                                      : !push_line_input_file(name, 0, 0, -1))
        return false;
    int got = read_nonblank_line(1, 0);
    // A first line with "=" is not consumed here: it stays current and the loop below takes it as
    // a parameter line.
    if (got && !strchr(text_path.current_line, '=')) {
        if (visitor.header) visitor.header(text_path.current_line, visitor.context);
        got = read_nonblank_line(1, 0);
    }
    for (; got; got = read_nonblank_line(1, 0)) {
        const char *line = text_path.current_line;
        while (*line == ' ' || *line == '\t' || *line == '\n') line++;
        if (*line == '{' || *line == '!' || !*line) continue;
        // the visitor may resolve names, which reuses the scanner's buffers
        std::string copy = line;
        if (visitor.parameter) visitor.parameter(copy.c_str(), visitor.context);
    }
    pop_line_input();
    // a read that failed (said) ended the file early: its lines are not all there
    return read_errors_said() == read_errors;
}

bool read_sensitivity_control_text(const char *name, tag_sens_control_text *out)
{
    *out = tag_sens_control_text{};
    return visit_sensitivity_control(name, {collect_header, collect_parameter, out});
}

bool write_sensitivity_control_text(FILE *file, const tag_sens_control_text &text)
{
    const tag_sens_control_header &h = text.header;
    // a comma in the sample file's name would split the field: the reader drops the quotes
    std::string sample = h.sample_file.find(',') == std::string::npos ? h.sample_file : "\"" + h.sample_file + "\"";
    bool ok = fprintf(file, "%d,%c,%lld,%s,%d", h.count, sensitivity_method_letter(h.method),
                      static_cast<long long>(h.seed), sample.c_str(), h.warnings ? 1 : 0) > 0;
    // A trace of -1 is left out so that reading the file back gives -1 again and the method still
    // decides; a written 0 would settle it.
    if (h.trace >= 0) ok = ok && fprintf(file, ",%d", h.trace) > 0;
    ok = ok && fputc('\n', file) != EOF;
    // After a failed write ok stays false and the && skips the remaining writes.
    for (const tag_sens_parameter_text &p : text.parameters)
        ok = ok && fprintf(file, "%s\n", sensitivity_parameter_line(p).c_str()) >= 0;
    // The stream is neither flushed nor closed here, so buffered text can still fail to reach the
    // disk when the caller closes it.
    return ok;
}
