// Reading a sensitivity run back: the count of its simulations, the entry section of a
// sensitivity-to-all run and one simulation's series.
// Every count and offset read from the file is checked before it is used.
#include "engine/analysis/sensitivity_to_all.h"

#include <algorithm>
#include <cstring>

#include "engine/model/var_lookup.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_series.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/analysis/sensitivity.h"

namespace {

// The loaded run's sensitivity header and slot numbers, read from its file.
struct block {
    tag_sens_header header{};
    std::vector<int64_t> slots;
    int64_t file_size = 0;
};

// Fails unless the seek lands exactly on the offset and all n bytes arrive, so a short read counts
// as damage.
bool read_at(int file, int64_t at, void *out, int64_t n)
{
    return file_seek(file, at, 0) == at && file_read(file, out, n) == n;
}

// False when the run is no sensitivity run or its block does not fit its file.
bool read_block(tag_run_rec *r, block *out)
{
    int file = r->header.file_index;
    if (file < 0 || (r->header.kind != 'S' && r->header.kind != 's')) return false;
    out->file_size = file_seek(file, 0, 2);
    int64_t at = static_cast<int64_t>(r->header.extra_off);
    // The header size is subtracted from the file size, not added to the offset, so a huge offset
    // cannot overflow the test. A file shorter than the header gives a negative bound and is
    // refused too.
    if (at <= 0 || at > out->file_size - static_cast<int64_t>(sizeof(tag_sens_header))) return false;
    if (!read_at(file, at, &out->header, sizeof out->header)) return false;
    const tag_sens_header &h = out->header;
    int64_t n = int64_t{h.n_constants} + h.n_series;
    if (h.n_done < 0 || h.n_saves < 0 || h.n_parameters > h.n_constants) return false;
    // The slot numbers, 8 bytes each, follow the header directly. Their room is checked before the
    // resize, so a damaged count allocates no more than the file could hold.
    if (8 * n > out->file_size - at - static_cast<int64_t>(sizeof h)) return false;
    out->slots.resize(static_cast<size_t>(n));
    if (n > 0 && !read_at(file, at + static_cast<int64_t>(sizeof h), out->slots.data(), 8 * n)) return false;
    // A record holds one double per constant, then n_saves doubles per series. With 2 constants, 3
    // series and 5 saved times that is 8 * (2 + 15) = 136 bytes.
    int64_t record = 8 * (int64_t{h.n_constants} + int64_t{h.n_series} * h.n_saves);
    // Compared unsigned before the cast below, so an offset beyond the signed range cannot turn
    // negative and pass. The record count is then tested by division, which avoids the overflow
    // that n_done * record could have.
    if (h.first_record_off > static_cast<uint64_t>(out->file_size)) return false;
    // the records must lie inside the file
    return record == 0 || h.n_done <= (out->file_size - static_cast<int64_t>(h.first_record_off)) / record;
}

int64_t section_offset(const tag_sens_header &h)
{
    // The offset is stored in the header's zero bytes and is copied out bytewise. A value of 0, or
    // one that turns negative in the cast, is refused by read_section.
    uint64_t at;
    std::memcpy(&at, h.zero, sizeof at);
    return static_cast<int64_t>(at);
}

// Needs a block that read_block accepted. On false, out may be partly filled, and the caller
// clears it.
bool read_section(tag_run_rec *r, const block &b, tag_sens_to_all_table *out)
{
    int file = r->header.file_index;
    int64_t at = section_offset(b.header);
    if (at <= 0 || at > b.file_size - static_cast<int64_t>(sens_section_head_bytes)) return false;
    uint8_t head[sens_section_head_bytes];
    if (!read_at(file, at, head, sizeof head) || std::memcmp(head, sens_section_magic, 4) != 0) return false;
    int32_t counts[3];
    std::memcpy(counts, head + 4, sizeof counts);
    int32_t n_entries = counts[0], n_lines = counts[1];
    // The entries are read straight into tag_sens_entry, so the stored entry size must equal the
    // struct's. The base is always an entry, hence at least one.
    if (counts[2] != static_cast<int32_t>(sizeof(tag_sens_entry)) || n_entries < 1 || n_lines < 0) return false;
    // One entry for the base and at most one per recorded simulation; fewer are accepted.
    if (n_entries > b.header.n_done + 1) return false;
    int64_t pos = at + static_cast<int64_t>(sizeof head);
    int64_t bytes = int64_t{n_entries} * static_cast<int64_t>(sizeof(tag_sens_entry));
    if (bytes > b.file_size - pos) return false;
    out->entries.resize(static_cast<size_t>(n_entries));
    if (!read_at(file, pos, out->entries.data(), bytes)) return false;
    pos += bytes;
    for (int32_t i = 0; i < n_lines; i++) {
        uint32_t n = 0;
        // A line takes its 4 count bytes and n text bytes. An overlarge n_lines therefore ends
        // here, at the first count that cannot be read, and nothing is reserved for it beforehand.
        if (!read_at(file, pos, &n, 4) || n > sens_section_max_line || n > b.file_size - pos - 4) return false;
        std::string line(n, '\0');
        if (n > 0 && !read_at(file, pos + 4, line.data(), n)) return false;
        out->payoff_lines.push_back(std::move(line));
        pos += 4 + int64_t{n};
    }
    out->n_saves = b.header.n_saves;
    return true;
}

}  // namespace

int read_sensitivity_to_all(int run, tag_sens_to_all_table *out)
{
    *out = {};
    tag_run_rec *r = get_run(run);
    if (!r) return -1;
    block b;
    // The order matters: read_section relies on the file size and header that read_block has
    // checked.
    bool ok = read_block(r, &b) && read_section(r, b, out);
    // The path is copied while the run is still held, because the message is reported after the
    // release.
    std::string path = run_path_of(r) ? run_path_of(r) : "";
    release_run(r);
    if (!ok) {
        *out = {};
        report(0, msg_error, GetResourceString(msg_sens_section_damaged), path.c_str());
        return -1;
    }
    return 0;
}

int32_t sensitivity_simulations_recorded(int run)
{
    tag_run_rec *r = get_run(run);
    if (!r) return -1;
    block b;
    const int32_t done = read_block(r, &b) ? b.header.n_done : -1;
    release_run(r);
    return done;
}

int64_t get_sensitivity_series(int run, int run_number, const char *variable, double *values, int64_t room)
{
    tag_run_rec *r = get_run(run);
    if (!r) return -1;
    int64_t slot = -1;
    int64_t result = -2;
    // 0 means nothing to report. The branches only choose a message, and it is reported once the
    // run is released.
    int message = 0;
    block b;
    if (!variable || !find_run_element(run_model_of(r), variable, &slot) || slot < 0) {
        message = msg_sens_series_missing;  // no such variable
    } else if (!read_block(r, &b)) {
        message = msg_sens_section_damaged;
    } else if (run_number < 0 || run_number > b.header.n_done) {
        message = msg_sens_run_number;
    } else if (run_number == 0) {
        // read_slot_saved_f64 is given no length, so it fills a buffer for the whole series and
        // only what fits room is copied on. At least one element keeps the buffer non-empty.
        std::vector<double> all(static_cast<size_t>(std::max<int64_t>(r->header.n_saved, 1)));
        int64_t n = read_slot_saved_f64(r, slot, all.data());
        if (n > 0) {
            result = std::min(n, room);
            std::memcpy(values, all.data(), 8 * result);
        } else {
            result = n == 0 ? -1 : -2;  // not saved; a failed read was reported
        }
    } else {
        const tag_sens_header &h = b.header;
        int64_t record = 8 * (int64_t{h.n_constants} + int64_t{h.n_series} * h.n_saves);
        // Record 0 belongs to run 1. With records of 136 bytes, run 3 starts 272 bytes after the
        // first record. The check of run_number against n_done keeps this inside the records
        // read_block accepted.
        int64_t at = static_cast<int64_t>(h.first_record_off) + record * (run_number - 1);
        int64_t index = -1;
        // The search goes on after a match, so for a slot listed twice the later position counts,
        // which prefers a series to a constant.
        for (size_t i = 0; i < b.slots.size(); i++)
            if (b.slots[i] == slot) index = static_cast<int64_t>(i);
        int64_t n = std::min<int64_t>(h.n_saves, room);
        if (index < 0) {
            result = -1;
        } else if (index < h.n_constants) {
            // a recorded constant holds its one value all through the simulation
            double v;
            if (read_at(r->header.file_index, at + 8 * index, &v, 8)) {
                for (int64_t t = 0; t < n; t++) values[t] = v;
                result = n;
            } else {
                message = msg_sens_section_damaged;
            }
        } else {
            // Positions past the constants are series. With 2 constants and 5 saved times, index 3
            // is series 1 and starts 16 + 40 = 56 bytes into the record.
            int64_t series = index - h.n_constants;
            if (read_at(r->header.file_index, at + 8 * h.n_constants + 8 * series * h.n_saves, values, 8 * n))
                result = n;
            else
                message = msg_sens_section_damaged;
        }
    }
    std::string path = run_path_of(r) ? run_path_of(r) : "";
    release_run(r);
    // Each message takes its own argument: the variable's name, the run number or the file's path.
    if (message == msg_sens_series_missing) report(0, msg_error, GetResourceString(message), variable ? variable : "");
    else if (message == msg_sens_run_number) report(0, msg_error, GetResourceString(message), run_number);
    else if (message) report(0, msg_error, GetResourceString(message), path.c_str());
    return result;
}
