// Reading a sensitivity control file: the header line, the parameter lines with their
// distributions and arguments, or the names line of a sample file.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/files/text_helpers.h"
#include "engine/model/constant_values.h"
#include "engine/model/model_block.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/node_codes.h"
#include "engine/model/var_lookup.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/reserved_list_input.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/analysis/sensitivity.h"
#include "engine/analysis/sensitivity_control_text.h"
#include "engine/analysis/sensitivity_to_all.h"

namespace {

// Equals the length of the arguments array in tag_sens_param and the largest count in the table
// below; raising one means raising the others.
constexpr int max_arguments = 6;
constexpr size_t pool_chunk = 65536;
// A VECTOR finer than this many points per range is refused.
constexpr double max_vector_points = 1e9;

// The name must be in capitals with underscores, since same_distribution_name folds the control
// file's text and not this side. The argument count is exact: a line with fewer is refused.
struct distribution_row {
    const char *name;
    uint32_t code;
    int n_arguments;
};

// Searched in this order.
constexpr distribution_row distributions[] = {
    {"RANDOM_BETA", sens_beta, 6},
    {"RANDOM_BINOMIAL", sens_binomial, 6},
    {"RANDOM_EXPONENTIAL", sens_exponential, 4},
    {"RANDOM_GAMMA", sens_gamma, 5},
    {"RANDOM_LOOKUP", sens_lookup, 5},
    {"RANDOM_NEGATIVE_BINOMIAL", sens_negative_binomial, 6},
    {"RANDOM_NORMAL", sens_normal, 4},
    {"RANDOM_POISSON", sens_poisson, 5},
    {"RANDOM_TRIANGULAR", sens_triangular, 5},
    {"RANDOM_UNIFORM", sens_uniform, 2},
    {"RANDOM_WEIBULL", sens_weibull, 5},
    {"VECTOR", sens_vector, 3},
};
// Stops the build when a row is added or dropped without a look at this count, which matches the
// codes sens_binomial to sens_vector.
static_assert(sizeof distributions / sizeof distributions[0] == 12);

tag_sens_state state;

// Lower case and spaces in the text are folded, so "random normal" matches RANDOM_NORMAL. Both
// strings must end together, which keeps a mere beginning such as "RANDOM" from matching.
bool same_distribution_name(const std::string &text, const char *name)
{
    size_t i = 0;
    for (; i < text.size() && name[i]; i++) {
        int a = text[i] == ' ' ? '_' : toupper(static_cast<unsigned char>(text[i]));
        if (a != name[i]) return false;
    }
    return i == text.size() && !name[i];
}

const distribution_row *find_distribution(const std::string &text)
{
    for (const distribution_row &row : distributions)
        if (same_distribution_name(text, row.name)) return &row;
    return nullptr;
}

// The element names of a reference: those of its subscript list, or the text itself.
std::vector<std::string> elements_of(model_hnd model, const std::string &text)
{
    // May come back empty when a subscripted reference expands to no names. The names are copied
    // into strings, so the list does not depend on the expansion's own buffers during later
    // lookups.
    std::vector<std::string> out;
    if (text.find('[') == std::string::npos) {
        out.push_back(text);
        return out;
    }
    char **names = nullptr;
    int32_t n = expand_variable_reference(model, nullptr, text.c_str(), &names, 1);
    for (int32_t i = 0; i < n && names; i++) out.push_back(names[i]);
    return out;
}

// The run's own lookup records come before the model's. The result can be null, which
// sensitivity_argument_value tests before adding a slot to it.
void *run_lookups(model_hnd model)
{
    return run_ctx->lookup_records ? run_ctx->lookup_records : model_head(model)->lookup_records;
}

// Gives a literal number an address, so that a parameter's arguments are all pointers whether they
// came from numbers or variables. The number lives until free_sensitivity_state frees the pool.
double *pool_number(double value)
{
    auto *p = static_cast<double *>(block_pool_alloc(state.pool, sizeof(double), 0));
    *p = value;
    return p;
}

// The pool is made after the freeing, because free_sensitivity_state clears the whole state and
// would lose a pool stored before it.
void reset_state()
{
    free_sensitivity_state();
    state.pool = create_block_pool(pool_chunk);
}

// Replaces the defaults set by free_sensitivity_state. It must run before the lines after the
// header are handled, since they are treated according to state.method.
void apply_header(const char *line)
{
    tag_sens_control_header h;
    parse_sensitivity_header(line, &h);
    state.simulation_count = h.count;
    state.method = h.method;
    state.seed = h.seed;
    snprintf(state.sample_file, sizeof state.sample_file, "%s", h.sample_file.c_str());
    state.warnings = h.warnings;
    // A negative trace value leaves the choice to the method: 1 for univariate, 0 for the others.
    // A value of 0 or more is taken as it is.
    state.trace = h.trace >= 0 ? h.trace : h.method == sens_univariate ? 1 : 0;
}

// Method F: the names of the sample file's first line become parameters; the file stays
// the current input for the sampler.
void read_sample_names(model_hnd model, uint8_t *flags)
{
    if (!state.sample_file[0]) {
        report(0, msg_error, "%s", GetResourceString(msg_sens_no_sample_file));
        state.status = -1;
        return;
    }
    if (!push_line_input_file(state.sample_file, 0, 0, -1)) {
        report_input_not_opened(msg_error, msg_sens_cannot_open_samples, msg_sens_samples_not_opened, state.sample_file);
        state.status = -1;
        return;
    }
    if (!read_nonblank_line(1, 0)) {
        // Popped directly here: sample_file_open is not set yet, and close_sensitivity_sample_file
        // closes a file that is marked open.
        pop_line_input();
        report(0, msg_error, GetResourceString(msg_sens_empty_samples), state.sample_file);
        state.status = -1;
        return;
    }
    // Set once the names line has been read. The flag and the input's name let later code tell
    // whether the sample file is still the current line input.
    state.sample_file_open = true;
    state.sample_input = text_path.input_name;
    std::string line = text_path.current_line;
    // Points at the link to fill next, first the list head and then the last record's next, so
    // parameters keep the order of the names in the file.
    tag_sens_param **tail = &state.parameters;
    int count = 0;
    char **names = split_outside_quotes(line.data(), '\t', &count);
    int64_t n_slots = static_cast<int64_t>(model_head(model)->level_slot_count + model_head(model)->aux_slot_count);
    for (int i = 0; i < count; i++) {
        std::string name = trim_blanks(names[i]);
        int64_t slot = -1;
        if (name.empty()) continue;
        // The range test protects the write to flags below, which has one byte per value slot. A
        // name that fails is reported and passed over; the remaining names can still make a usable
        // list.
        if (var_slot_from_name(model, name.c_str(), nullptr, &slot, 0, 0) != CONSTANT || slot < 0 || slot >= n_slots) {
            report(0, msg_error, GetResourceString(msg_sens_sample_not_constant), name.c_str(), state.sample_file);
            continue;
        }
        auto *p = static_cast<tag_sens_param *>(block_pool_alloc(state.pool, sizeof(tag_sens_param), 0));
        *p = {};
        p->slot = slot;
        p->distribution = sens_no_distribution;
        flags[slot] = sens_parameter_flag;
        *tail = p;
        tail = &p->next;
    }
    if (!state.parameters) {
        close_sensitivity_sample_file();
        report(0, msg_error, GetResourceString(msg_sens_no_sample_names), state.sample_file);
        state.status = -1;
    }
}

// An error in the line's form drops the whole line, while an error in one element drops that
// element. Neither sets the status. The tail is taken by reference so that the next line appends
// after this one's records.
void read_parameter_line(model_hnd model, const char *line, uint8_t *flags, tag_sens_param **&tail)
{
    tag_sens_parameter_text parts;
    if (!split_sensitivity_parameter_line(line, &parts)) {
        if (!strchr(line, '=')) report_formatted(msg_error, 0, "%s", GetResourceString(msg_sens_no_equals));
        return;
    }
    std::vector<std::string> elements = elements_of(model, parts.name);
    const distribution_row *row = find_distribution(parts.distribution);
    if (!row) {
        report_formatted(msg_error, 0, "%s", GetResourceString(msg_sens_bad_distribution));
        return;
    }
    int n_args = static_cast<int>(parts.arguments.size());
    if (n_args > max_arguments) n_args = max_arguments;
    if (n_args != row->n_arguments) {
        report_formatted(msg_error, 0, "%s", GetResourceString(msg_sens_argument_count));
        return;
    }
    std::vector<std::vector<std::string>> args(n_args);
    for (int a = 0; a < n_args; a++) {
        const std::string &arg = parts.arguments[a];
        if (!arg.empty()) args[a] = elements_of(model, arg);
        // Catches both an argument left blank and a subscripted one that expands to no names;
        // args[a][0] below relies on at least one entry.
        if (args[a].empty()) {
            report_formatted(msg_error, 0, "%s", GetResourceString(msg_sens_empty_argument));
            return;
        }
    }
    // The flag delays the return until the loop is over, so one reading reports every argument
    // whose element count does not fit.
    bool counts_fit = true;
    for (int a = 0; a < n_args; a++) {
        // A single value is shared by the whole left side, otherwise there must be one per
        // element: for 3 elements, arguments of 1 or 3 entries pass and one of 2 is refused.
        if (args[a].size() == 1 || args[a].size() == elements.size()) continue;
        report_formatted(msg_error, 0, GetResourceString(msg_sens_argument_elements), a + 1);
        counts_fit = false;
    }
    if (!counts_fit) return;

    int64_t n_slots = static_cast<int64_t>(model_head(model)->level_slot_count + model_head(model)->aux_slot_count);
    for (size_t e = 0; e < elements.size(); e++) {
        const char *element = elements[e].c_str();
        int64_t slot = -1;
        if (var_slot_from_name(model, element, nullptr, &slot, 0, 0) != CONSTANT || slot < 0 || slot >= n_slots) {
            report_formatted(msg_error, 0, GetResourceString(msg_sens_not_constant), element);
            continue;
        }
        double *values[max_arguments] = {};
        bool resolved = true;
        for (int a = 0; a < n_args && resolved; a++) {
            const std::string &arg = args[a].size() == 1 ? args[a][0] : args[a][e];
            // The third argument of RANDOM_LOOKUP names a lookup; the other arguments stand for
            // numbers.
            values[a] = sensitivity_argument_value(model, arg.c_str(), row->code == sens_lookup && a == 2);
            if (!values[a]) {
                report_formatted(msg_error, 0, GetResourceString(msg_sens_bad_argument), a + 1, arg.c_str(), element);
                resolved = false;
            }
        }
        if (!resolved) continue;
        // Set after the arguments are resolved, so an element that was skipped leaves its flag
        // alone and is not counted as a parameter by build_sensitivity_header.
        flags[slot] = sens_parameter_flag;
        auto *p = static_cast<tag_sens_param *>(block_pool_alloc(state.pool, sizeof(tag_sens_param), 0));
        *p = {};
        // Pointers are kept, not values: an argument that names a variable is read from the
        // experiment's values whenever it is used.
        for (int a = 0; a < n_args; a++) p->arguments[a] = values[a];
        p->slot = slot;
        p->distribution = row->code;
        *tail = p;
        tail = &p->next;
        if (const char *problem = check_sensitivity_parameter(p, element))
            report(0, msg_error, "Problem setting up %s: %s", element, problem);
    }
}

// Method A: a parameter record, with its base value, for every constant it varies.
void add_constants_to_vary(model_hnd model, const std::vector<std::string> &names, uint8_t *flags)
{
    tag_sens_param **tail = &state.parameters;
    const double *values = experiment_values(model);
    // The slots come from the whole list of names at once, which is why the reader collects the
    // names first and calls this after the last line.
    for (int64_t slot : sens_to_all_slots(model, names)) {
        auto *p = static_cast<tag_sens_param *>(block_pool_alloc(state.pool, sizeof(tag_sens_param), 0));
        *p = {};
        p->slot = slot;
        // These records have null arguments, as do those of a sample file, so they must not go to
        // check_sensitivity_parameter, which reads through the first two.
        p->distribution = sens_no_distribution;
        p->base_value = values[slot];
        flags[slot] = sens_parameter_flag;
        *tail = p;
        tail = &p->next;
    }
    if (!state.parameters) {
        report(0, msg_error, "%s", GetResourceString(msg_sens_all_no_constants));
        state.status = -1;
    }
}

}  // namespace

// The result is indexed by value slot and belongs to the run context or the model; callers do not
// free it.
double *experiment_values(model_hnd model)
{
    if (run_ctx->value_vector) return run_ctx->value_vector;
    const tag_model_block *head = model_head(model);
    return head ? head->value_vector : nullptr;
}

tag_sens_state *sens_state() { return &state; }

// The trace and the sample file are closed first, because closing them depends on fields that the
// reset wipes. Freeing the pool ends the parameter records and literal arguments, so pointers to
// them must not be kept across a new reading.
void free_sensitivity_state()
{
    close_sensitivity_trace(false);  // runs that never reached their end
    close_sensitivity_sample_file();
    if (state.pool) free_block_pool(state.pool);
    state = {};
    state.simulation_count = 200;
    state.seed = 1234;
    // 0 could be a real file descriptor, so "not recording" needs -1 and not the zero left by the
    // reset.
    state.recording_file = -1;
}

// The pointer leads to a pool number, to a live value or to a lookup record, and the caller owns
// none of them.
double *sensitivity_argument_value(model_hnd model, const char *text, int lookup)
{
    if (!text || !*text) return nullptr;
    unsigned char c = static_cast<unsigned char>(text[0]);
    // the lookup argument is read as a lookup record: a number there would be taken for one
    if (!lookup && (isdigit(c) || c == '.' || c == '-' || c == '+')) {
        char *end = nullptr;
        double v = strtod(text, &end);
        // Text with no number in it, such as a lone "-", leaves end at the start and gives null,
        // which the caller reports as a bad argument.
        return end == text ? nullptr : pool_number(v);
    }
    int64_t slot = -1;
    int type = var_slot_from_name(model, text, nullptr, &slot, 0, 0);
    tag_model_block *head = model_head(model);
    if (lookup) {
        if (type != LOOKUP || slot < 0 || static_cast<uint64_t>(slot) >= head->lookup_count || !run_lookups(model))
            return nullptr;
        // The record's address merely travels as a double pointer to fit the arguments array. It
        // must be cast back before use and never read as a number; check_sensitivity_parameter
        // stays clear of it by reading just the first two arguments here.
        return reinterpret_cast<double *>(static_cast<tag_lookup_rec *>(run_lookups(model)) + slot);
    }
    if (type < 1 || type >= LOOKUP || slot < 0 || static_cast<uint64_t>(slot) >= head->level_slot_count + head->aux_slot_count)
        return nullptr;
    // An address inside the live value vector, so later changes to that variable are seen through
    // the argument.
    return experiment_values(model) + slot;
}

// The first two arguments must not be null, nor the third for a VECTOR. The returned text is a
// literal and is not freed.
const char *check_sensitivity_parameter(tag_sens_param *p, const char *element)
{
    double min = *p->arguments[0], max = *p->arguments[1];
    if (p->distribution != sens_vector) return min < max ? nullptr : "maximum not greater than minimum";
    double increment = *p->arguments[2];
    if (increment < 0) return nullptr;
    // An increment of 0 becomes the whole range: 0 to 10 by 0 is treated as 0 to 10 by 10.
    if (increment == 0 && max > min) {
        p->own_increment = max - min;
        // The argument now points into the record itself, so a record copied elsewhere would still
        // read the increment of the first one.
        p->arguments[2] = &p->own_increment;
        return nullptr;
    }
    if (!(min < max)) return "maximum not greater than minimum";
    // Multiplying avoids a division by the increment. For 0 to 1 by 1e-10 the limit is 0.1, the
    // range of 1 exceeds it, and the VECTOR is refused.
    if (max - min > increment * max_vector_points)
        return "small VECTOR interval would require more than 1 billion simulations";
    // A step longer than the range is cut to it: 0 to 5 by 8 becomes 0 to 5 by 5, with a warning
    // and no error.
    if (increment > max - min) {
        p->own_increment = max - min;
        p->arguments[2] = &p->own_increment;
        report(0, msg_warning, "VECTOR interval exceeds range for %s and will be clipped to %g", element,
               p->own_increment);
    }
    return nullptr;
}

void read_sensitivity_control(const char *name, uint8_t *save_flags)
{
    // Comes before the checks, so that even a refused call frees the earlier reading, and a status
    // of -1 set below is not wiped.
    reset_state();
    model_hnd model = run_ctx->model;
    if (!name || !model_head(model) || !save_flags) {
        state.status = -1;
        return;
    }
    state.main_window_lists = is_reserved_list_name(name, reserved_control);
    // Carries the reading's own data through the visitor's untyped context pointer, as the
    // callbacks capture nothing. The tail lives here so that it lasts from one parameter line to
    // the next.
    struct reading {
        model_hnd model;
        uint8_t *flags;
        tag_sens_param **tail;
        std::vector<std::string> names;  // method A: the constants named after the header
    } r{model, save_flags, &state.parameters, {}};
    tag_sens_control_visitor visitor{
        [](const char *line, void *) { apply_header(line); },
        [](const char *line, void *context) {
            auto *rd = static_cast<reading *>(context);
            if (state.method == sens_to_all) {
                std::string copy = line;
                std::string name = trim_blanks(copy.data());
                if (!name.empty()) rd->names.push_back(name);
                return;
            }
            // sampling from a file takes its parameters from the sample file
            if (state.method == sens_from_file) return;
            read_parameter_line(rd->model, line, rd->flags, rd->tail);
        },
        &r};
    // Taken before the visit, so that an unchanged count afterwards shows that no read error has
    // been reported yet.
    const int read_errors = read_errors_said();
    if (!visit_sensitivity_control(name, visitor)) {
        // a main window's list that could not be had, and a read that failed, have said why
        if (!state.main_window_lists && read_errors_said() == read_errors)
            report_input_not_opened(msg_error, msg_cannot_open_sens_control, msg_sens_control_not_opened, name);
        state.status = -1;
        return;
    }
    int64_t n_slots = static_cast<int64_t>(model_head(model)->level_slot_count + model_head(model)->aux_slot_count);
    if (state.method == sens_to_all || state.method == sens_from_file) {
        // Done after the visit, when the control file has been read: the sample file becomes the
        // current line input and stays so for the sampler.
        if (state.method == sens_from_file) read_sample_names(model, save_flags);
        if (state.method == sens_to_all) add_constants_to_vary(model, r.names, save_flags);
        // The header counts flagged slots, so it is built after the parameters have set their
        // flags, and not at all when one of the two steps above failed.
        if (state.status >= 0 && build_sensitivity_header(save_flags, n_slots) < 0) state.status = -1;
        return;
    }
    // Reached by the methods that draw their own samples. Lines in error were reported as they
    // were read; the experiment stops here when none of them gave a parameter.
    if (!state.parameters) {
        report(0, msg_error, "%s", GetResourceString(msg_sens_no_parameters));
        state.status = -1;
        return;
    }
    if (build_sensitivity_header(save_flags, n_slots) < 0) state.status = -1;
}
