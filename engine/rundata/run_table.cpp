// Writing the saved values of a loaded run as a tab-separated table.
#include "engine/rundata/run_table.h"

#include <charconv>
#include <cstring>
#include <string>
#include <vector>

#include "engine/model/node_codes.h"
#include "engine/model/writer.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/report.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_series.h"

namespace {

struct tag_table_column {
    std::string name;
    std::vector<double> values;
};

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
    columns.push_back({"Time", std::vector<double>(static_cast<size_t>(saved))});
    if (read_slot_saved_f64(r, 0, columns[0].values.data()) != saved) return false;
    for (int32_t i = 0; i < m->symbol_count; i++) {
        uint32_t sym = m->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        if (!e || e->type == 0 || e->type >= LOOKUP || e->first_slot <= 0) continue;
        const tag_sub_rec *sub = symbol_sub_record(model, sym);
        int64_t elements = sub && sub->element_count > 0 ? sub->element_count : 1;
        for (int64_t k = 0; k < elements; k++) {
            std::vector<double> values(static_cast<size_t>(saved));
            int64_t n = read_slot_saved_f64(r, sym_entry(model, sym)->first_slot + k, values.data());
            if (n < 0) return false;
            if (n == 0) continue;
            columns.push_back({element_display_name(model, sym, k), std::move(values)});
        }
    }
    return true;
}

}  // namespace

int write_run_table(int run, FILE *out)
{
    std::vector<tag_table_column> columns;
    tag_run_rec *r = get_run(run);
    bool read = r && collect_columns(r, columns);
    std::string path = r ? run_path_of(r) : "";
    int64_t saved = r ? r->header.n_saved : 0;
    release_run(r);
    if (!read) {
        report(0, msg_error, GetResourceString(msg_run_unreadable), path.c_str());
        return 0;
    }
    std::string line;
    for (const tag_table_column &c : columns) line += c.name + "\t";
    line += "\n";
    for (int64_t i = 0; i < saved; i++) {
        for (const tag_table_column &c : columns) {
            put_number(line, c.values[i]);
            line += "\t";
        }
        line += "\n";
    }
    return fwrite(line.data(), 1, line.size(), out) == line.size() ? 1 : 0;
}

int write_run_table_file(int run, const char *path)
{
    std::string temporary = std::string(path) + ".tmp";
    FILE *out = file_fopen(temporary.c_str(), "w");
    int ok = out ? write_run_table(run, out) : 0;
    if (out) {
        if (fflush(out) != 0 || ferror(out)) ok = 0;
        file_fclose(out);
    }
    if (ok && !file_rename(temporary.c_str(), path)) ok = 0;
    if (!ok) {
        if (out) file_delete(temporary.c_str(), 0);
        report(0, msg_error, GetResourceString(msg_table_not_written), path);
    }
    return ok;
}
