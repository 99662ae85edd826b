// Reading payoff definitions into payoff elements: sections and their options, policy and
// calibration lines, what a calibration compares with, and the class lists.
#include "engine/analysis/payoff_definition.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/files/import/data_series.h"
#include "engine/model/model_block.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/var_lookup.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/reserved_list_input.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/sim/builtin_functions.h"

namespace {

// The application keeps the sensitivity-to-all lines; the engine alone has none.
constexpr size_t own_pool_chunk = 16384;

// Shared by the whole engine: the run set-up fills in pool and save times, reading fills in the
// elements and lists. Nothing here locks it.
tag_payoff_state state;
BlockPool *own_pool = nullptr;

// The options a section header sets; every header starts from the defaults.
struct section_options {
    // These defaults also govern lines that come before the first header, so a definition without
    // any header is read as calibration lines.
    char kind = 'C';
    char distribution = 'N';
    char transform = 'N';
    char time_mode = 'A';
    uint8_t e_flag = 0;
};

// What one reading needs besides the options.
struct reading {
    model_hnd model;
    const int *runs;
    const uint8_t *sources;
    int n_runs;
    // Scratch buffers reused for every series looked up; flag_data_times copies what is kept into
    // the pool before the next lookup overwrites them.
    std::vector<double> times, values;
    uint32_t bitmap_size;
};

// The run's pool takes precedence, so that elements live as long as the run; own_pool serves only
// when none was set.
BlockPool *pool() { return state.pool ? state.pool : own_pool; }

// Hands out raw pool memory for count objects. No constructor or destructor runs and nothing is
// freed singly, so T must be a plain type, and callers assign the contents themselves.
template <typename T>
T *pool_new(size_t count = 1)
{
    return static_cast<T *>(block_pool_alloc(pool(), sizeof(T) * count, 0));
}

// Elements keep plain pointers to their text, so the string is copied into the pool to outlive the
// local it came from. The extra byte is the terminator.
const char *pool_text(const std::string &text)
{
    char *copy = pool_new<char>(text.size() + 1);
    memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// The format must hold exactly two %s. A result of more than 1199 characters is cut.
std::string format_text(const char *format, const std::string &a, const std::string &b)
{
    char text[1200];
    snprintf(text, sizeof text, format, a.c_str(), b.c_str());
    return text;
}

std::string token_text() { return line_input_token(); }

// Zero-based offset of the scanner in the current line, used to place an error message.
int cursor_column() { return static_cast<int>(text_path.cursor - text_path.current_line); }

// Resets all options, then reads the word after the '*' letter by letter. "*CGL" gives a
// calibration section with distribution G and transform L; "*PF" gives a policy section with time
// mode F.
void read_header(section_options *options)
{
    *options = section_options{};
    scan_name_or_number(0);
    std::string word = token_text();
    char first = word.empty() ? 0 : static_cast<char>(toupper(static_cast<unsigned char>(word[0])));
    if (first != 'C' && first != 'P') {
        // the lines that follow are read as a calibration section with the defaults
        report(0, msg_error, "%s", GetResourceString(msg_payoff_bad_section));
        return;
    }
    options->kind = first;
    char second = word.size() > 1 ? static_cast<char>(toupper(static_cast<unsigned char>(word[1]))) : 0;
    // A long form has to return before the loop, or the letters of "Calibration" would be taken as
    // options: its L would switch on the log transform and its B, R, O and N would each replace
    // the distribution.
    if ((first == 'C' && second == 'A') || (first == 'P' && second == 'O')) return;  // a long form
    for (size_t i = 1; i < word.size(); i++) {
        char c = word[i], up = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        // E is matched in upper case only, unlike the other options; a small e ends in the
        // warning. When several distribution or time mode letters are given, the last one wins.
        if (c == 'E') options->e_flag = 1;
        else if (up == 'L') options->transform = 'L';
        else if (first == 'C' && strchr("BDGHKNOPRY", up)) options->distribution = up;
        else if (first == 'P' && strchr("AIF", up)) options->time_mode = up;
        else report(0, msg_warning, GetResourceString(first == 'C' ? msg_payoff_calib_option : msg_payoff_policy_option), c);
    }
}

// The next token; when the scanner stands at punctuation, that one character is skipped
// and the token after it taken.
std::string separated_token()
{
    // An empty token means that the scanner stands at something other than a name or number. For
    // "/ 3" the first scan yields nothing, the operator scan passes the '/', and the second scan
    // yields "3".
    scan_name_or_number(0);
    std::string text = token_text();
    if (!text.empty()) return text;
    if (!scan_operator(0, 0)) return text;
    scan_name_or_number(0);
    return token_text();
}

// A weight: a variable name when the token starts with a letter, else a number (1 after
// message 1167 when it cannot be read).
struct weight_text {
    bool is_variable = false;
    std::string name;
    double number = 1;
};

// Only splits the weight into a name or a number; whether a named variable exists is settled later
// in set_weight. A missing or unreadable weight is reported, but the line goes on with weight 1.
weight_text read_weight()
{
    weight_text w;
    std::string text = separated_token();
    // A leading quote also marks a variable name, so quoted names are not tried as numbers.
    if (!text.empty() && (isalpha(static_cast<unsigned char>(text[0])) || text[0] == '"')) {
        w.is_variable = true;
        w.name = text;
    } else if (text.empty() || sscanf(text.c_str(), "%lf", &w.number) != 1) {
        report_formatted(msg_error, cursor_column(), "%s", GetResourceString(msg_payoff_bad_weight));
        w.number = 1;
    }
    return w;
}

// Turns one reference into the list of names it stands for. The result is never empty: text that
// expands to nothing comes back as itself, so the caller's slot lookup fails on it and can report
// it by name.
std::vector<std::string> expanded(model_hnd model, const std::string &text)
{
    char **names = nullptr;
    int32_t n = expand_variable_reference(model, nullptr, text.c_str(), &names, 1);
    std::vector<std::string> out;
    for (int32_t i = 0; i < n && names; i++) out.push_back(names[i]);
    if (out.empty()) out.push_back(text);
    return out;
}

// Picks the more helpful of two messages: a symbol with dimensions was named without usable
// subscripts, anything else, an unknown name included, counts as not simulated.
void report_unusable_payoff_variable(model_hnd model, const std::string &name)
{
    // find_symbol takes a writable buffer, hence the copy.
    std::string copy = name;
    uint32_t sym = find_symbol(model, copy.data(), 0);
    const tag_sub_rec *r = sym ? symbol_sub_record(model, sym) : nullptr;
    bool subscripted = r && r->n_dims > 0;
    report_formatted(msg_error, 0, GetResourceString(subscripted ? msg_payoff_subscripted : msg_payoff_not_simulated),
                     name.c_str());
}

// Gives the element its weight and text; a weight variable without a slot is reported
// once (message) and 1 is used from then on for the rest of the line.
void set_weight(tag_payoff_element *e, const weight_text &w, const std::vector<std::string> &weights, size_t i,
                const std::string &shown, int message, bool *number_from_now)
{
    // Call weights_fit first: indexing weights by i relies on there being either one weight for
    // all elements or one for each.
    if (w.is_variable && !*number_from_now) {
        const std::string &name = weights.size() == 1 ? weights[0] : weights[i];
        // The element points at the variable's own slot, so the weight follows that variable's
        // current value instead of being fixed at reading time.
        if (double *slot = value_slot_by_name(name.c_str())) {
            e->weight = slot;
            e->text = pool_text(format_text("%s/%s", shown, name));
            return;
        }
        report(0, msg_error, GetResourceString(message), name.c_str());
        *number_from_now = true;
    }
    double number = w.is_variable ? 1 : w.number;
    // A number gets a private cell, so that users of the element can dereference weight without
    // asking which sort it is.
    e->weight = pool_new<double>();
    *e->weight = number;
    char text[1200];
    snprintf(text, sizeof text, "%s/%g", shown.c_str(), number);
    e->text = pool_text(text);
}

// Three variables accept one weight variable, shared by all, or three, paired by position; two are
// refused. A numeric weight fits any count, and its empty weights list is never indexed.
bool weights_fit(const weight_text &w, const std::vector<std::string> &weights, size_t n)
{
    if (!w.is_variable || weights.size() == 1 || weights.size() == n) return true;
    report(0, msg_error, "%s", GetResourceString(msg_payoff_weight_count));
    return false;
}

// Reads "variable / weight" and makes one element per expanded name, chained through next. Null
// means that the line adds nothing, either because it is blank or because an error was reported;
// one unusable name drops the whole line.
tag_payoff_element *read_policy_element_line(reading &r, const section_options &o)
{
    scan_name_or_number(0);
    std::string variable = token_text();
    if (variable.empty()) return nullptr;
    weight_text w = read_weight();
    std::vector<std::string> names = expanded(r.model, variable);
    std::vector<std::string> weights = w.is_variable ? expanded(r.model, w.name) : std::vector<std::string>{};
    if (!weights_fit(w, weights, names.size())) return nullptr;
    tag_payoff_element *head = nullptr, **tail = &head;
    bool number_from_now = false;
    for (size_t i = 0; i < names.size(); i++) {
        double *slot = value_slot_by_name(names[i].c_str());
        if (!slot) {
            report_unusable_payoff_variable(r.model, names[i]);
            return nullptr;  // the elements made for the line stay in the pool, unused
        }
        auto *e = pool_new<tag_payoff_element>();
        *e = {};
        e->value = slot;
        e->kind = 'P';
        e->transform = o.transform;
        e->time_mode = o.time_mode;
        set_weight(e, w, weights, i, names[i], msg_payoff_policy_weight_unknown, &number_from_now);
        *tail = e;
        // tail holds the address of the last next pointer, so appending keeps the order of
        // expansion and needs no special case for the first element.
        tail = &e->next;
    }
    // The flag goes on the first element alone, so a line that expands to several elements carries
    // it once.
    if (head) head->e_flag = o.e_flag;
    return head;
}

// The series' points on the save times: a bit per save time that has a point, and the
// values, the last point of several on one save time kept.
void flag_data_times(tag_payoff_element *e, const double *times, const double *values, int64_t n, uint32_t bitmap_size)
{
    // data_values holds no gaps: its entries belong, in order, to the set bits of data_present. A
    // reader steps through the save times and takes the next value at each set bit, which needs
    // the points in ascending time order.
    e->bitmap_size = bitmap_size;
    e->data_present = pool_new<uint8_t>(bitmap_size);
    const double *save = state.save_times;
    int32_t n_save = state.n_save_times;
    // The smallest positive gap between save times sets the tolerance, so repeated save times do
    // not reduce it to zero. With fewer than two distinct times a step of 1 is assumed.
    double step = 0;
    for (int32_t k = 1; k < n_save; k++)
        if (save[k] - save[k - 1] > 0 && (step == 0 || save[k] - save[k - 1] < step)) step = save[k] - save[k - 1];
    double tolerance = (step > 0 ? step : 1) / 3;
    std::vector<double> kept;
    int32_t last = -1;
    for (int64_t p = 0; p < n && n_save > 0; p++) {
        // Finds the nearest save time. With saves at 0, 1, 2 and 3, the point 1.25 first lands on
        // k = 2 and moves back to k = 1, as 0.25 is less than 0.75; an exact tie stays with the
        // later one.
        const double *at = std::lower_bound(save, save + n_save, times[p]);
        int32_t k = static_cast<int32_t>(at - save);
        // A point after the last save time gives k == n_save, which must step back before save[k]
        // is read.
        if (k == n_save || (k > 0 && times[p] - save[k - 1] < save[k] - times[p])) k--;
        // At a step of 1 the tolerance is a third: 1.25 is kept at save time 1, while 1.5 is too
        // far from either neighbour and is dropped.
        if (std::fabs(save[k] - times[p]) > tolerance) continue;
        // A further point on the same save time replaces the value without adding one, which keeps
        // the number of values equal to the number of set bits.
        if (k == last) {
            kept.back() = values[p];
            continue;
        }
        // Save time 10 is bit 2 of byte 1.
        e->data_present[k / 8] |= static_cast<uint8_t>(1u << (k % 8));
        kept.push_back(values[p]);
        last = k;
    }
    e->data_count = static_cast<uint32_t>(kept.size());
    // At least one cell is allocated, so the pointer is asked for with a nonzero size even when no
    // point matched.
    e->data_values = pool_new<double>(std::max<size_t>(kept.size(), 1));
    std::copy(kept.begin(), kept.end(), e->data_values);
}

// The variable types that are compared as data through their own slot, without searching the runs.
bool is_data_type(int type) { return type == EXG || type == EXG_DYNAMIC || type == DATA_RAW || type == DATA_EQ; }

// Reads "model | data / weight" and pairs the two expansions by position. As with policy lines,
// any element that fails drops the whole line.
tag_payoff_element *read_calibration_element_line(reading &r, const section_options &o)
{
    scan_name_or_number(0);
    std::string model_text = token_text();
    if (model_text.empty()) return nullptr;
    // Without a '|' the model variable's own name is also the name looked for in the data.
    std::string data_text = model_text;
    // This scan passes a '/' as well, so for "a/2" the weight reader starts directly at the 2.
    // After a data name the scan below does the same.
    if (scan_operator(0, 0) == '|') {
        scan_name_or_number(0);
        data_text = token_text();
        scan_operator(0, 0);
    }
    weight_text w = read_weight();
    std::vector<std::string> models = expanded(r.model, model_text);
    std::vector<std::string> data = expanded(r.model, data_text);
    std::vector<std::string> weights = w.is_variable ? expanded(r.model, w.name) : std::vector<std::string>{};
    if (data.size() != models.size()) {
        report(0, msg_error, "%s", GetResourceString(msg_payoff_data_count));
        return nullptr;
    }
    if (!weights_fit(w, weights, models.size())) return nullptr;
    tag_payoff_element *head = nullptr, **tail = &head;
    bool number_from_now = false;
    for (size_t i = 0; i < models.size(); i++) {
        double *slot = value_slot_by_name(models[i].c_str());
        if (!slot) {
            report_unusable_payoff_variable(r.model, models[i]);
            return nullptr;
        }
        auto *e = pool_new<tag_payoff_element>();
        *e = {};
        e->value = slot;
        e->kind = 'C';
        e->transform = o.transform;
        e->distribution = o.distribution;
        const char *name = data[i].c_str();
        // Sources are tried in a fixed order: a data variable in the model, then the data runs,
        // then another model variable. The first that succeeds decides source, and with it the
        // class list.
        int64_t data_slot = -1;
        bool found = false;
        if (is_data_type(var_slot_from_name(r.model, name, nullptr, &data_slot, 0, 0))) {
            e->source = 1;
            e->compare_value = value_slot_by_name(name);
            found = e->compare_value != nullptr;
        }
        for (int run = 0; !found && run < r.n_runs; run++) {
            // The buffers are passed without their size, so max_points must cover the longest
            // series of any run. Runs are tried in the order given and the first with points wins.
            int64_t n = get_run_series_any(name, r.runs[run], r.times.data(), r.values.data());
            if (n <= 0) continue;
            e->source = 0;
            e->data_source = r.sources ? r.sources[run] : 0;
            flag_data_times(e, r.times.data(), r.values.data(), n, r.bitmap_size);
            found = true;
        }
        if (!found) {
            double *other = value_slot_by_name(name);
            // A variable is not compared with itself: the slots must differ, so a line without a
            // data name cannot end up here as a match.
            if (other && other != slot) {
                e->source = -1;
                e->compare_value = other;
                found = true;
            }
        }
        if (!found) {
            report(0, msg_error, GetResourceString(msg_payoff_no_data), name);
            return nullptr;
        }
        // Names that differ only in case are shown once: "Sales" against itself with weight 2
        // reads "Sales/2", against "Sold" it reads "Sales|Sold/2".
        bool same = strcasecmp(models[i].c_str(), name) == 0;
        std::string shown = same ? data[i] : models[i] + "|" + data[i];
        set_weight(e, w, weights, i, shown, msg_payoff_calib_weight_unknown, &number_from_now);
        *tail = e;
        tail = &e->next;
    }
    if (head) head->e_flag = o.e_flag;
    return head;
}

}  // namespace

tag_payoff_state *payoff_state() { return &state; }

// Ends the life of all elements in own_pool; a pool set by the run is left to its owner. The pool
// pointer and save times are cleared too, so they must be set again before the next reading.
void free_payoff_state()
{
    if (own_pool) free_block_pool(own_pool);
    own_pool = nullptr;
    state = {};
}

// Rebuilds the lists from scratch, so it can be called again after elements changed. It links
// through next_in_class and leaves the reading order in next alone; each element lands in exactly
// one list.
void sort_payoff_elements()
{
    state.calib_data = state.calib_model = nullptr;
    state.policy_always = state.policy_initial = state.policy_final = nullptr;
    for (tag_payoff_element *e = state.elements; e; e = e->next) {
        // Source 0 and 1 both count as data; only -1 goes to the model list.
        tag_payoff_element **list = e->kind == 'C'          ? (e->source >= 0 ? &state.calib_data : &state.calib_model)
                                    : e->time_mode == 'I' ? &state.policy_initial
                                    : e->time_mode == 'F' ? &state.policy_final
                                                          : &state.policy_always;
        // Pushing at the front is what reverses the order.
        e->next_in_class = *list;
        *list = e;
    }
}

// Drops the previous elements, opens the input, then lets each header set the options for the
// lines after it until the next header. Save times and, if wanted, the pool must already be in the
// state.
int32_t read_payoff_definition(const int *data_runs, const uint8_t *sources, int n_runs, int64_t max_points,
                               const char *name)
{
    state.elements = nullptr;
    sort_payoff_elements();
    if (!name || !*name) return 0;
    tag_reserved_lines kept;  // the main window's lines live until the input is popped
    // The count of read errors is taken before the input is opened and compared after the last
    // line, which tells a failed read from an ordinary end of input.
    const int read_errors = read_errors_said();
    if (is_reserved_list_name(name, reserved_payoff)) {
        if (!push_reserved_list_input(reserved_payoff, &kept)) return 0;
    } else if (!push_line_input_file(name, 1, 0, -1)) {
        report_input_not_opened(msg_error, msg_payoff_cannot_open, msg_payoff_not_opened, name);
        return 0;
    }
    // From here on the input is pushed, so every way out has to pop it, including the one for an
    // empty input.
    int got = read_line(0);
    if (!got) {
        pop_line_input();
        return 0;
    }
    // Made once and reused: elements of earlier readings stay allocated in it until
    // free_payoff_state.
    if (!state.pool && !own_pool) own_pool = create_block_pool(own_pool_chunk);
    reading r{run_ctx->model, data_runs, sources, n_runs, {}, {}, 0};
    size_t room = static_cast<size_t>(std::max<int64_t>(max_points, 1));
    r.times.assign(room, 0);
    r.values.assign(room, 0);
    // One bit per save time, rounded up to bytes: 8 save times need 1 byte, 9 need 2.
    r.bitmap_size = static_cast<uint32_t>((state.n_save_times - 1) / 8 + 1);
    if (state.n_save_times < 1) r.bitmap_size = 1;

    section_options options;
    int32_t elements = 0, calibrations = 0;
    tag_payoff_element **tail = &state.elements;
    for (; got; got = read_line(0)) {
        // A line that starts with a name gives 0 here and falls through to the element readers.
        int first = scan_operator(0, 0);
        if (first == '*') {
            read_header(&options);
            continue;
        }
        if (first == '!' || first == ':') continue;
        // any other punctuation first on the line has been skipped
        tag_payoff_element *chain = options.kind == 'P' ? read_policy_element_line(r, options)
                                                        : read_calibration_element_line(r, options);
        // Appends the line's chain while counting it; a null chain from a dropped line leaves the
        // list as it was.
        for (; chain; chain = chain->next) {
            *tail = chain;
            tail = &chain->next;
            elements++;
            if (chain->kind == 'C') calibrations++;
        }
    }
    pop_line_input();
    const bool read_failed = read_errors_said() != read_errors;
    if (read_failed) {
        // a payoff cut short by a failed read (said) is none: a part of it would rank runs
        state.elements = nullptr;
        elements = calibrations = 0;
    }
    // Runs after a failed read too, so that the class lists are emptied along with elements.
    sort_payoff_elements();
    state.element_count = elements;
    state.calib_count = calibrations;
    // One cell for each calibration element, and one even when there are none.
    state.calib_values = pool_new<double>(std::max(calibrations, 1));
    // After a failed read the error has already been reported, so the message about an empty
    // payoff is held back.
    if (!elements && !read_failed) report(0, msg_error, "%s", GetResourceString(msg_payoff_empty));
    return elements;
}
