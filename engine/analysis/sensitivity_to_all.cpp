// Method A: the constants it varies, its simulations and the entry section of its file.
#include "engine/analysis/sensitivity_to_all.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/files/text_helpers.h"
#include "engine/model/model_var_lists.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/var_lookup.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gui_services.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/line_input.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/reserved_list_input.h"
#include "engine/runtime/run_flags.h"
#include "engine/analysis/sensitivity.h"
#include "engine/analysis/sensitivity_file.h"
#include "engine/analysis/sensitivity_pool.h"

namespace {

// Varies one constant at a time, first down and then up, simulates each change and writes one
// record per simulation, followed by a section that says which constant each record belongs to and
// holds the payoff lines. sens_to_all_slots picks the constants; run_sensitivity_to_all works on
// the parameter list in the shared sensitivity state, which must be set up before it. The
// simulations go to a worker pool, or run one by one here when the pool declines, through the same
// set of callbacks.
std::string payoff_source;

// Changing these would change the number of saved times, so method A leaves them alone.
constexpr const char *control_names[] = {"INITIAL TIME", "FINAL TIME", "TIME STEP", "SAVEPER", "SIMULATION PAUSE"};

int64_t n_value_slots(model_hnd model)
{
    tag_model_block *head = model_head(model);
    return head ? static_cast<int64_t>(head->level_slot_count + head->aux_slot_count) : 0;
}

bool is_control_slot(model_hnd model, int64_t slot)
{
    for (const char *name : control_names) {
        int64_t s = -1;
        if (var_slot_from_name(model, name, nullptr, &s, 0, 0) > 0 && s == slot) return true;
    }
    return false;
}

}  // namespace

bool is_sensitivity_control_symbol(model_hnd model, uint32_t symbol)
{
    // Without this, a control name for which find_symbol gives 0 would match symbol 0.
    if (!symbol) return false;
    for (const char *name : control_names) {
        std::string text = name;
        if (find_symbol(model, text.data(), 0) == symbol) return true;
    }
    return false;
}

namespace {

// The payoff lines of the source (a file, or the reserved name of the main window's
// lines), trimmed, without comments and section headers; none when the source is empty or
// cannot be read (reported).
std::vector<std::string> read_payoff_lines(const char *source)
{
    std::vector<std::string> out;
    if (!source || !*source) return out;
    tag_reserved_lines kept;
    if (is_reserved_list_name(source, reserved_payoff)) {
        if (!push_reserved_list_input(reserved_payoff, &kept)) return out;
    } else if (!push_line_input_file(source, 0, 0, -1)) {
        report_input_not_opened(msg_error, msg_payoff_cannot_open, msg_payoff_not_opened, source);
        return out;
    }
    while (read_nonblank_line(1, 0)) {
        std::string copy = text_path.current_line ? text_path.current_line : "";
        std::string line = trim_blanks(copy.data());
        if (line.empty() || line[0] == '*' || line[0] == '!' || line[0] == ':' || line[0] == '{') continue;
        out.push_back(line);
    }
    pop_line_input();
    return out;
}

bool write_whole(int file, const void *bytes, int64_t n) { return n == 0 || file_write(file, bytes, n) == n; }

// The entry section at the file position at: false after a short write.
bool write_section(int file, int64_t at, const std::vector<tag_sens_entry> &entries,
                   const std::vector<std::string> &lines)
{
    // Layout: a zero-filled head with the magic, then entry count, line count and entry size as
    // 32-bit integers from byte 4; the entries as raw structs; each line as a 32-bit length and
    // its bytes, so a 3-byte line takes 7 bytes.
    if (file_seek(file, at, 0) != at) return false;
    uint8_t head[sens_section_head_bytes] = {};
    std::memcpy(head, sens_section_magic, 4);
    int32_t counts[3] = {static_cast<int32_t>(entries.size()), static_cast<int32_t>(lines.size()),
                         static_cast<int32_t>(sizeof(tag_sens_entry))};
    std::memcpy(head + 4, counts, sizeof counts);
    bool ok = write_whole(file, head, sizeof head) &&
              write_whole(file, entries.data(), static_cast<int64_t>(entries.size() * sizeof(tag_sens_entry)));
    for (const std::string &line : lines) {
        uint32_t n = static_cast<uint32_t>(line.size());
        ok = ok && write_whole(file, &n, 4) && write_whole(file, line.data(), n);
    }
    return ok;
}

// Asks about a pending stop request as every sensitivity loop does: true to end the runs.
bool stop_wanted()
{
    // stop_series ends the runs without a question. Any other request is asked about: yes turns it
    // into stop_series, so later calls do not ask again, and no clears it.
    int stop = get_stop_request();
    if (stop == stop_none) return false;
    if (stop == stop_series || message_box_printf("%s", GetResourceString(msg_sens_stop_question))) {
        set_stop_request(stop_series);
        return true;
    }
    set_stop_request(stop_none);
    return false;
}

}  // namespace

// 10 % down or up: 50 gives 45 and 55. A base of 0 gets -0.1 and 0.1 instead, since a percentage
// of 0 would change nothing. With a negative base, down means nearer to 0: -50 gives -45.
double sens_to_all_value(double base, int direction)
{
    if (base == 0) return direction < 0 ? -0.1 : 0.1;
    return base * (direction < 0 ? 0.9 : 1.1);
}

// Gives all constants when names is empty, else those the names expand to. One flag per slot makes
// a constant named twice count once and puts the result in slot order.
std::vector<int64_t> sens_to_all_slots(model_hnd model, const std::vector<std::string> &names)
{
    tag_model_block *head = model_head(model);
    int64_t n_slots = n_value_slots(model);
    std::vector<uint8_t> chosen(static_cast<size_t>(n_slots > 0 ? n_slots : 0), 0);
    if (!head || !head->slot_types) return {};
    if (names.empty()) {
        for (int64_t s = 0; s < n_slots; s++) chosen[s] = head->slot_types[s] == CONSTANT;
    }
    for (const std::string &name : names) {
        char **elements = nullptr;
        int32_t count = expand_variable_reference(model, nullptr, name.c_str(), &elements, 1);
        bool any = false;
        for (int32_t i = 0; i < count && elements; i++) {
            int64_t slot = -1;
            if (var_slot_from_name(model, elements[i], nullptr, &slot, 0, 0) != CONSTANT || slot < 0 || slot >= n_slots)
                continue;
            chosen[slot] = 1;
            any = true;
        }
        // A name may expand to some elements that are not constants; these are passed over, and
        // the warning comes when no constant is found.
        if (!any) report(0, msg_warning, GetResourceString(msg_sens_all_not_constant), name.c_str());
    }
    std::vector<int64_t> out;
    // Control constants are dropped last, so this holds for named ones too, and without a warning.
    for (int64_t s = 0; s < n_slots; s++)
        if (chosen[s] && !is_control_slot(model, s)) out.push_back(s);
    return out;
}

// Each path ends through sens_close_run_file, with -1 when the runs never started. A failed write
// is kept apart from that, in st->write_failed.
int run_sensitivity_to_all(int file)
{
    tag_sens_state *st = sens_state();
    st->write_failed = false;
    if (!st->header || !sens_write_header(file)) {
        st->write_failed = st->header != nullptr;
        if (!st->header) report(0, msg_error, "%s", GetResourceString(msg_sens_setup_failed));
        return sens_close_run_file(file, -1);
    }
    if (st->status < 0 || !alloc_sensitivity_buffers()) {
        if (st->status < 0) report(0, msg_error, "%s", GetResourceString(msg_sens_setup_failed));
        // The header is already in the file, so it is completed with 0 records before leaving.
        if (!sens_finish_header(file, 0)) st->write_failed = true;
        return sens_close_run_file(file, -1);
    }
    st->status = 1;
    const char *source = *sensitivity_payoff_source() ? sensitivity_payoff_source()
                         : st->main_window_lists    ? reserved_list_name(reserved_payoff)
                                                    : "";
    // read_payoff_lines returns what it got even when a read fails, so the error count is compared
    // before and after to notice that.
    const int read_errors = read_errors_said();
    std::vector<std::string> payoff_lines = read_payoff_lines(source);
    if (read_errors_said() != read_errors) {
        // a payoff cut short by a failed read (said) would give changes of a part of it
        if (!sens_finish_header(file, 0)) st->write_failed = true;
        return sens_close_run_file(file, -1);
    }

    int n_parameters = 0;
    for (tag_sens_param *p = st->parameters; p; p = p->next) n_parameters++;
    // Entry 0 has slot -1 and stands for no varied constant, so the k-th record is described by
    // entry k: 3 constants give 6 records and 7 entries.
    std::vector<tag_sens_entry> entries(1, tag_sens_entry{-1, 0, 0, 0, 0, 0, 0});

    progress_printf(1, "%s", "");
    {
        quiet_level_scope quiet(st->warnings == 1 ? 0 : 1);
        set_stop_request(stop_none);
        st->recording = true;
        st->recording_file = file;
        st->simulation_count = 2 * n_parameters;
        st->simulation_index = 0;
        double *values = experiment_values(run_ctx->model);
        // the simulations in run order: each constant at -10 %, then at +10 %
        std::vector<std::pair<tag_sens_param *, int>> samples;
        for (tag_sens_param *p = st->parameters; p; p = p->next) {
            samples.push_back({p, -1});
            samples.push_back({p, 1});
        }
        // How many simulations are recorded, on the second line under what the run does: a
        // stop keeps exactly what the window last said. Counted as records are written, in run
        // order, since with workers the handing out runs far ahead of the results.
        auto show_done = [st](size_t done) {
            progress_printf(2, GetResourceString(msg_sens_all_progress), static_cast<int>(done), st->simulation_count);
        };
        show_done(0);
        tag_sens_pool_calls calls;
        // Sets up sample k: 0 is the first constant at -10 %, 1 the same constant at +10 %, 2 the
        // next constant. False ends the runs, after the last sample or on a stop.
        calls.next = [&](int64_t k) {
            if (k >= static_cast<int64_t>(samples.size())) return false;
            if (stop_wanted()) return false;
            st->simulation_index++;
            auto [p, direction] = samples[k];
            values[p->slot] = sens_to_all_value(p->base_value, direction);
            return true;
        };
        // Must run before the following sample is set, or two constants would be off their base at
        // once.
        calls.taken = [&](int64_t k) { values[samples[k].first->slot] = samples[k].first->base_value; };
        calls.stop_wanted = stop_wanted;
        // Takes the result of sample k. A positive made adds an entry, also when the simulation
        // faulted; 0 or less adds none and ends the runs, so entries and records stay in step.
        calls.done = [&](int64_t k, int made, bool faulted) {
            if (made < 0) set_stop_request(stop_series);  // stopped inside: no record
            if (made <= 0) return false;
            auto [p, direction] = samples[k];
            entries.push_back(tag_sens_entry{p->slot, static_cast<int32_t>(entries.size()), static_cast<int8_t>(direction),
                                             static_cast<uint8_t>(faulted ? 1 : 0), 0, p->base_value,
                                             sens_to_all_value(p->base_value, direction)});
            show_done(entries.size() - 1);
            return true;
        };
        // The loop starts at sample 0, so it relies on sens_pool_run having handled none when it
        // returns false.
        if (!sens_pool_run(calls, "")) {
            for (int64_t k = 0; calls.next(k); k++) {
                bool faulted = false;
                int made = sens_simulate_sample("", &faulted);
                calls.taken(k);
                if (!calls.done(k, made, faulted)) break;
            }
        }
        st->recording = false;
        st->recording_file = -1;

        tag_sens_header *h = st->header;
        int32_t records = static_cast<int32_t>(entries.size() - 1);
        // Directly after the records made, not those planned, so a stopped run leaves no gap: 4
        // records of 800 bytes put it 3200 bytes past first_record_off.
        uint64_t section_at = h->first_record_off + static_cast<uint64_t>(sens_record_bytes() * records);
        if (!st->write_failed && !write_section(file, static_cast<int64_t>(section_at), entries, payoff_lines))
            st->write_failed = true;
        // The offset stays in the header just while sens_finish_header runs; the shared copy in
        // memory is zeroed again afterwards.
        std::memcpy(h->zero, &section_at, sizeof section_at);
        if (!sens_finish_header(file, records)) st->write_failed = true;
        std::memset(h->zero, 0, sizeof h->zero);
    }
    return sens_close_run_file(file, 1);
}

// Null or an empty name makes the run fall back on the main window's payoff lines, if it uses
// them, or on none.
void set_sensitivity_payoff_source(const char *name) { payoff_source = name ? name : ""; }
// The pointer is good until the next call of set_sensitivity_payoff_source.
const char *sensitivity_payoff_source() { return payoff_source.c_str(); }
