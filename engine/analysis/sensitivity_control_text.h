// A sensitivity control file as text: its header fields and its parameter lines, read by
// the one reader that sensitivity runs also use, and written back by the set-up dialog.
//
// Header: count, method letter (M U L G F, A for sensitivity to all), seed, sample file,
// warnings flag and an optional trace flag, separated by commas. Parameter lines:
// name=DISTRIBUTION(arg,arg,...).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The header as numbers; a field that is missing or cannot be read keeps its default.
struct tag_sens_control_header {
    int32_t count = 200;
    int32_t method = 0;          // sens_multivariate ... sens_from_file, or sens_to_all
    int64_t seed = 1234;
    std::string sample_file;     // enclosing quotes removed
    uint8_t warnings = 0;
    // -1 not given: the run takes 1 for the univariate method and 0 otherwise
    int32_t trace = -1;
};

struct tag_sens_parameter_text {
    std::string name;            // as written, blanks around it cut
    std::string distribution;    // as written, blanks around it cut
    // every argument between the parentheses in place, blanks cut; an empty one stays
    // empty so the later ones keep their places
    std::vector<std::string> arguments;
};

struct tag_sens_control_text {
    tag_sens_control_header header;
    std::vector<tag_sens_parameter_text> parameters;
};

// Reads the header line. Each field that cannot be read is reported (kind 5) and keeps
// its default; out is filled from the defaults first.
void parse_sensitivity_header(const char *line, tag_sens_control_header *out);
// Splits name=DISTRIBUTION(args): false (nothing reported) when the line has no "=" or
// no "(" after it. A missing ")" takes the rest of the line as the arguments.
bool split_sensitivity_parameter_line(const char *line, tag_sens_parameter_text *out);
// The line written for a parameter: trailing empty arguments are left out, empty ones
// between filled ones stay as empty fields.
std::string sensitivity_parameter_line(const tag_sens_parameter_text &parameter);

// Visits a control file's lines as sensitivity runs read them: the first non-blank line
// is the header unless it holds "=", then every later non-blank line that is no comment
// ("{" or "!" first) is a parameter line. The file is the current line input during the
// visits (so reports show the line). false, with nothing visited, when it cannot be
// opened; false too when a read of it failed (said with the system's reason), after the
// lines read before the failure were visited.
struct tag_sens_control_visitor {
    void (*header)(const char *line, void *context);
    void (*parameter)(const char *line, void *context);
    void *context;
};
bool visit_sensitivity_control(const char *name, const tag_sens_control_visitor &visitor);

// The whole file as text: header and the parameter lines that split. false when it
// cannot be opened (out then holds the defaults) or a read of it failed. A line that does not split is reported
// and left out.
bool read_sensitivity_control_text(const char *name, tag_sens_control_text *out);
// Writes the file: the header "count,letter,seed,sample,flag" (",trace" when given) and
// one line per parameter, each ended by a line feed. false when a write failed.
bool write_sensitivity_control_text(FILE *file, const tag_sens_control_text &text);
// The header's method letter of a method (M for one it does not know).
char sensitivity_method_letter(int method);
