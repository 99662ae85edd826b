// Writing the saved values of a loaded run as a tab-separated table.
#include "engine/rundata/run_table.h"

#include <charconv>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/writer.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/runtime/temp_file.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_file_reader.h"
#include "engine/rundata/run_series.h"
#include "engine/rundata/value_arrays.h"

namespace {

// "%g" without regard to the locale: the table always uses the decimal point.
void put_number(std::string &line, double v)
{
    if (v == missing_value) {
        line += "--";
        return;
    }
    char text[64];
    auto [end, error] = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 6);
    line.append(text, error == std::errc{} ? end : text);
}

// The columns of every saved variable of the record, TIME first; false after a read that
// failed.
bool collect_columns(tag_run_rec *r, std::vector<tag_table_column> &columns)
{
    model_hnd model = run_model_of(r);
    tag_model_block *m = model_head(model);
    int64_t saved = r->header.n_saved;
    columns.push_back({"Time", 0, std::vector<double>(static_cast<size_t>(saved))});
    if (read_slot_saved_f64(r, 0, columns[0].values.data()) != saved) return false;
    for (int32_t i = 0; i < m->symbol_count; i++) {
        uint32_t sym = m->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        if (!e || e->type == 0 || e->type >= LOOKUP || e->first_slot <= 0) continue;
        int32_t kind = e->type;
        const tag_sub_rec *sub = symbol_sub_record(model, sym);
        int64_t elements = sub && sub->element_count > 0 ? sub->element_count : 1;
        for (int64_t k = 0; k < elements; k++) {
            std::vector<double> values(static_cast<size_t>(saved));
            int64_t n = read_slot_saved_f64(r, sym_entry(model, sym)->first_slot + k, values.data());
            if (n < 0) return false;
            if (n == 0) continue;
            columns.push_back({element_display_name(model, sym, k), kind, std::move(values)});
        }
    }
    return true;
}

// A dataset's columns: the times of its "Time" axis, then every element of the variables
// on that axis, in the run model's symbol order.
bool collect_dataset_columns(tag_run_rec *r, std::vector<tag_table_column> &columns, int64_t *n_times)
{
    model_hnd model = run_model_of(r);
    tag_model_block *m = model_head(model);
    char time_name[] = "Time";
    uint32_t time_sym = find_symbol(model, time_name, 0);
    tag_sym_entry *t = sym_entry(model, time_sym);
    int64_t n_slots = run_slot_count(r);
    if (!t || t->type != TIME_BASE || t->first_slot < 0 || t->first_slot >= n_slots) return false;
    uint64_t entry = r->slot_table[t->first_slot];
    int64_t n = 0;
    if (entry && (file_seek(r->header.file_index, static_cast<int64_t>(entry), 0) < 0 ||
                  !read_value_count(r->header.file_index, &r->header, &n) || n < 0 || n > r->header.series_size))
        return false;
    *n_times = n;
    columns.push_back({"Time", 0, std::vector<double>(static_cast<size_t>(n))});
    if (n > 0 && !read_dataset_block(r, entry, n, columns[0].values.data())) return false;
    for (int32_t i = 0; i < m->symbol_count; i++) {
        uint32_t sym = m->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        if (!e || e->type != DATA_RAW || static_cast<uint32_t>(e->unused_72) != time_sym) continue;
        int32_t kind = e->type;
        const tag_sub_rec *sub = symbol_sub_record(model, sym);
        int64_t elements = sub && sub->element_count > 0 ? sub->element_count : 1;
        for (int64_t k = 0; k < elements; k++) {
            int64_t slot = sym_entry(model, sym)->first_slot + k;
            if (slot < 0 || slot >= n_slots || r->slot_table[slot] == 0) continue;
            std::vector<double> values(static_cast<size_t>(n));
            if (!read_dataset_block(r, r->slot_table[slot], n, values.data())) return false;
            columns.push_back({element_display_name(model, sym, k), kind, std::move(values)});
        }
    }
    return true;
}

}  // namespace

bool read_dataset_block(tag_run_rec *r, uint64_t entry, int64_t n, double *out)
{
    const tag_run_header *h = &r->header;
    int file = h->file_index;
    int64_t count = 0;
    int64_t mask_bytes = run_mask_bytes(h->series_size > 0 ? h->series_size : 1);
    if (file_seek(file, static_cast<int64_t>(entry), 0) < 0 || !read_value_count(file, h, &count) || count < 0 ||
        count > n)
        return false;
    std::vector<uint8_t> mask(static_cast<size_t>(mask_bytes));
    if (!rundata_read_exact(file, mask.data(), mask_bytes)) return false;
    std::vector<double> values(static_cast<size_t>(count));
    uint64_t at = entry + static_cast<uint64_t>(run_count_width(h) + mask_bytes);
    if (count > 0 && read_run_doubles(file, r, count, at, values.data()) <= 0) return false;
    int64_t k = 0;
    for (int64_t p = 0; p < n; p++) {
        bool present = p / 8 < mask_bytes && (mask[static_cast<size_t>(p / 8)] & (1u << (p % 8)));
        if (present && k >= count) return false;
        out[p] = present ? values[static_cast<size_t>(k++)] : missing_value;
    }
    return k == count;
}

int read_run_table(int run, std::vector<tag_table_column> &columns, int64_t *n_times)
{
    tag_run_rec *r = get_run(run);
    int64_t saved = r ? r->header.n_saved : 0;
    bool dataset = r && r->header.kind == 'A';
    bool read = r && (dataset ? r->slot_table && collect_dataset_columns(r, columns, &saved) : collect_columns(r, columns));
    std::string path = r ? run_path_of(r) : "";
    release_run(r);
    if (!read) {
        report(0, msg_error, GetResourceString(msg_run_unreadable), path.c_str());
        return 0;
    }
    *n_times = saved;
    return 1;
}

// Each line goes to the stream as soon as it is made: a table of millions of lines never
// stands whole in memory beside the values it is made from.
int write_table_columns(const std::vector<tag_table_column> &columns, int64_t saved, FILE *out)
{
    std::string line;
    for (const tag_table_column &c : columns) line += c.name + "\t";
    line += "\n";
    if (fwrite(line.data(), 1, line.size(), out) != line.size()) return 0;
    for (int64_t i = 0; i < saved; i++) {
        line.clear();
        for (const tag_table_column &c : columns) {
            put_number(line, c.values[i]);
            line += "\t";
        }
        line += "\n";
        if (fwrite(line.data(), 1, line.size(), out) != line.size()) return 0;
    }
    return 1;
}

int write_run_table(int run, FILE *out)
{
    std::vector<tag_table_column> columns;
    int64_t saved = 0;
    if (!read_run_table(run, columns, &saved)) return 0;
    return write_table_columns(columns, saved, out);
}

int write_table_columns_file(const std::vector<tag_table_column> &columns, int64_t saved, const char *path)
{
    // Written beside path under a name of its own and renamed over it when whole, so that
    // a failure leaves the old table and parallel writers never share a temporary.
    char *full = expand_path(nullptr, path);
    char *temporary = nullptr;
    FILE *out = full ? temp_file_open(full, &temporary) : nullptr;
    int error = errno;
    int ok = 0;
    if (out) {
        // the reason of the first write that failed, before anything else can change errno
        errno = 0;
        ok = write_table_columns(columns, saved, out) && fflush(out) == 0 && !ferror(out);
        if (!ok) error = errno ? errno : EIO;
        fclose(out);
        if (!ok) temp_file_discard(temporary);
        else if (!temp_file_replace(temporary, full)) {
            ok = 0;
            error = errno;
        }
    }
    if (!ok) report(0, msg_error, GetResourceString(msg_file_not_written), path, strerror(error));
    return ok;
}

int write_run_table_file(int run, const char *path)
{
    // A run that cannot be read is reported as such, and its old table stays untouched.
    std::vector<tag_table_column> columns;
    int64_t saved = 0;
    if (!read_run_table(run, columns, &saved)) return 0;
    return write_table_columns_file(columns, saved, path);
}
