// Subscript ranges, value slots and time order of an import model, and the dataset file.
#include "engine/files/import/import_run_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "engine/runtime/message_ids.h"
#include "engine/model/display_names.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/model/writer.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/paths.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/scratch.h"
#include "engine/runtime/write_failure.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_export.h"
#include "engine/rundata/run_file_format.h"
#include "engine/rundata/run_file_writer.h"
#include "engine/runtime/message_tally.h"

namespace {

// Turns a filled import model into a run data file. Subscript positions that share elements are
// grouped into ranges, axes and data variables get slots, arrival numbers are mapped to sorted
// times, and the file is written from these results. The order matters: slot assignment needs the
// element counts of the subscript records, and the writer needs the slots, the elements'
// positions, the time maps and the largest time count. The steps hand their results on in the
// symbol entries, the model head and the import model.
constexpr int write_report_limit = 10000;
constexpr uint32_t range_list_head_words = 3;  // range symbol, element count, reserved

// Every symbol of the model in block order (the order the entries were made).
std::vector<uint32_t> symbols_in_block_order(model_hnd model)
{
    tag_model_block *m = model_head(model);
    std::vector<uint32_t> syms(m->sorted_symbols, m->sorted_symbols + m->symbol_count);
    std::sort(syms.begin(), syms.end());
    return syms;
}

tag_run_header *header_of(model_hnd model) { return reinterpret_cast<tag_run_header *>(model_head(model)->settings); }

// Class table of the range derivation: parents link classes, a root is its own parent.
struct class_table {
    std::vector<int> parent{0};  // class 0 is "none"
    int make()
    {
        parent.push_back(static_cast<int>(parent.size()));
        return static_cast<int>(parent.size()) - 1;
    }
    int root(int c)
    {
        while (parent[c] != c) c = parent[c];
        return c;
    }
    void merge(int a, int b)
    {
        a = root(a);
        b = root(b);
        if (a == b) return;
        // The larger root goes under the smaller, which lets build_import_ranges name the ranges
        // in one ascending pass. Merging classes 2 and 5 sets parent[5] to 2.
        if (a > b) parent[a] = b;
        else parent[b] = a;
    }
};

// Buffered output of the value blocks into the dataset's own buffer; the first failed
// write makes every later one fail too.
struct block_output {
    int file;
    std::vector<uint8_t> bytes;
    bool ok = true;
    // Counts the bytes accepted by put, flushed or not, so a block's file offset is known while
    // earlier data is still in the buffer.
    int64_t written = 0;
    void put(const void *p, size_t n)
    {
        const auto *b = static_cast<const uint8_t *>(p);
        bytes.insert(bytes.end(), b, b + n);
        written += static_cast<int64_t>(n);
        if (bytes.size() >= (1u << 20)) flush();
    }
    void flush()
    {
        if (ok && !bytes.empty() && check_write(file, bytes.data(), static_cast<int64_t>(bytes.size())) == 0) ok = false;
        bytes.clear();
    }
    void count(int64_t n, bool wide)
    {
        if (wide) {
            put(&n, 8);
        } else {
            uint16_t low = static_cast<uint16_t>(n & 0xFFFF);
            put(&low, 2);
        }
    }
};

}  // namespace

// Despite its name, unused_72 is in use for data variables: assign_import_slots stores the time
// axis symbol there. A null entry gives 0.
uint32_t dataset_variable_axis(const tag_sym_entry *e) { return e ? static_cast<uint32_t>(e->unused_72) : 0; }

// Groups subscript positions and elements into classes: an element met at a position joins the
// two. With x[a], x[b], y[b] and y[c], the shared b puts all three elements and both positions
// into one range. Each class root then becomes a range symbol, its elements get positions, and
// each subscripted variable gets a record of sizes and strides.
void build_import_ranges(tag_import_model *im)
{
    model_hnd model = im->model;
    std::vector<uint32_t> syms = symbols_in_block_order(model);
    class_table classes;
    std::map<uint32_t, int> element_class;
    std::map<uint32_t, std::vector<int>> dim_class;  // variable -> class of each position

    for (uint32_t sym : syms) {
        auto it = im->variables.find(sym);
        if (it == im->variables.end() || it->second.series.empty()) continue;
        tag_data_variable &v = it->second;
        for (auto s = v.series.rbegin(); s != v.series.rend(); ++s) {
            int n = (*s)->n_elements;
            if (n == 0) continue;
            std::vector<int> &dims = dim_class[sym];
            // find_data_series admits one subscript count per variable, so the first series seen
            // fixes the number of positions. Class 0 marks a position that has no class yet.
            if (dims.empty()) dims.assign(static_cast<size_t>(n), 0);
            for (int i = 0; i < n && i < static_cast<int>(dims.size()); i++) {
                uint32_t el = (*s)->elements[i];
                tag_sym_entry *e = sym_entry(model, el);
                if (!e) continue;
                // A symbol without a type becomes an element here; one already used as something
                // else is reported and leaves the position's class untouched.
                if (e->type == 0) e->type = FCONST;
                if (e->type != FCONST) {
                    int number = e->type < 143 ? msg_import_element_is_variable : msg_import_element_is_other;
                    report(0, msg_error, GetResourceString(number), import_display_name(im, el));
                    continue;
                }
                int &ec = element_class[el];
                int &dc = dims[static_cast<size_t>(i)];
                if (ec && dc) {
                    // Both sides already have classes, so two groups turn out to be one range.
                    // Either number would do afterwards, because range_of_class also covers merged
                    // classes.
                    classes.merge(ec, dc);
                    dc = ec;
                } else if (ec) {
                    dc = ec;
                } else if (dc) {
                    ec = dc;
                } else {
                    ec = dc = classes.make();
                }
            }
        }
    }

    // classes become ranges in ascending number; a parent always has the smaller number
    std::vector<uint32_t> range_of_class(classes.parent.size(), 0);
    int counter = 0;
    for (size_t c = 1; c < classes.parent.size(); c++) {
        if (classes.parent[c] != static_cast<int>(c)) {
            // The root is smaller than c, so its range is already made. If class 3 was merged into
            // 1, classes 1 and 2 get RANGE0 and RANGE1, and 3 gets RANGE0 again.
            range_of_class[c] = range_of_class[static_cast<size_t>(classes.root(static_cast<int>(c)))];
            continue;
        }
        std::string name = "RANGE" + std::to_string(counter++);
        char *probe = scratch_strdup(name.c_str());
        // An imported name may already be RANGE0; the added quote keeps the range from reusing
        // that symbol. The lookup gets its own copy, so name stays unchanged for import_symbol.
        if (find_symbol(model, probe, 0)) name += '"';
        uint32_t range = import_symbol(im, name.c_str());
        if (tag_sym_entry *e = sym_entry(model, range)) {
            e->type = FVAR;
            e->subscripts = scalar_sub_rec;
        }
        range_of_class[c] = range;
    }

    // elements take their positions in block order
    std::map<uint32_t, std::vector<uint32_t>> elements_of;
    for (uint32_t sym : syms) {
        auto it = element_class.find(sym);
        if (it == element_class.end() || !it->second) continue;
        uint32_t range = range_of_class[static_cast<size_t>(it->second)];
        std::vector<uint32_t> &list = elements_of[range];
        // For an element, first_slot is its position within its range, counted from 0;
        // series_element_offset multiplies it by the stride.
        sym_entry(model, sym)->first_slot = static_cast<int64_t>(list.size());
        list.push_back(sym);
    }

    tag_model_block *m = model_head(model);
    hblk_release(m->range_block);
    m->range_block = nullptr;
    tag_hblk_head **table = hblk_create(16, 0, 0);
    model_head(model)->range_block = table;
    hblk_append(table, 4, 0);
    // Lists the symbols anew, as syms was taken before the range symbols were made.
    for (uint32_t sym : symbols_in_block_order(model)) {
        tag_sym_entry *e = sym_entry(model, sym);
        if (!e || e->type != FVAR) continue;
        const std::vector<uint32_t> &list = elements_of[sym];
        uint32_t words = range_list_head_words + static_cast<uint32_t>(list.size());
        uint32_t off = hblk_append(table, words * 4, 0);
        uint32_t *rec = hblk_ptr(table, off);
        rec[0] = sym;
        rec[1] = static_cast<uint32_t>(list.size());
        for (size_t k = 0; k < list.size(); k++) {
            rec[range_list_head_words + k] = list[k];
            sym_entry(model, list[k])->range_record = off;
        }
        sym_entry(model, sym)->range_record = off;
        // An element range gets no value slot: keep it out of the slot walk.
        sym_entry(model, sym)->first_slot = 0;
    }

    for (auto &[sym, dims] : dim_class) {
        int n = static_cast<int>(dims.size());
        uint32_t off = hblk_append(model_head(model)->record_pool, sub_rec_bytes, 0);
        tag_sub_rec *scalar = sub_record(model, scalar_sub_rec);
        tag_sub_rec *rec = sub_record(model, off);
        rec->next = scalar->next;
        scalar->next = off;
        rec->n_dims = static_cast<int16_t>(n);
        int64_t stride = 1;
        // Runs from the last position to the first, so the last one varies fastest: sizes 2 and 3
        // give strides 3 and 1 and an element count of 6. A position without a range counts as
        // size 1.
        for (int d = n - 1; d >= 0; d--) {
            uint32_t range = dims[static_cast<size_t>(d)] ? range_of_class[static_cast<size_t>(dims[static_cast<size_t>(d)])] : 0;
            int64_t size = range ? static_cast<int64_t>(elements_of[range].size()) : 1;
            rec->ranges[d] = range;
            rec->dim_values[d] = static_cast<uint64_t>(size);
            rec->strides[d] = stride;
            stride *= size;
        }
        rec->element_count = static_cast<uint32_t>(stride);
        sym_entry(model, sym)->subscripts = off;
    }
    for (auto &[sym, v] : im->variables) {
        tag_sym_entry *e = sym_entry(model, sym);
        if (e && !dim_class.count(sym)) e->subscripts = scalar_sub_rec;
    }
}

// Numbers the axes from 0 and places the data variables behind them, a variable taking one slot
// per element combination. Call it once per model, after build_import_ranges: it reads
// element_count, and a second call would list the symbols twice in levels_order and shift the
// variables twice.
void assign_import_slots(tag_import_model *im)
{
    model_hnd model = im->model;
    tag_model_block *m = model_head(model);
    int64_t n_axes = 0, data = 0, ranges = 0;
    for (int32_t i = 0; i < m->symbol_count; i++) {
        uint32_t sym = m->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        if (!e || !e->name) continue;
        if (e->type == TIME_BASE && import_time_axis(im, sym)) {
            e->first_slot = n_axes++;
            im->levels_order.push_back(sym);
        } else if (e->type == DATA_RAW && im->variables.count(sym)) {
            e->first_slot = data;
            e->unused_72 = im->variables[sym].time_axis;
            const tag_sub_rec *rec = symbol_sub_record(model, sym);
            data += rec && rec->element_count > 0 ? rec->element_count : 1;
            im->levels_order.push_back(sym);
        } else if (e->type == FVAR) {
            // For a range, range_step carries its ordinal among the ranges, not a step.
            e->range_step = static_cast<float>(ranges++);
        }
    }
    // The number of axes is known only after the walk, so data slots are shifted here: with 2
    // axes, a variable of 6 combinations and a scalar one move from 0 and 6 to 2 and 8.
    for (uint32_t sym : im->levels_order) {
        tag_sym_entry *e = sym_entry(model, sym);
        if (e->type == DATA_RAW) e->first_slot += n_axes;
    }
    m = model_head(model);
    m->level_slot_count = static_cast<uint64_t>(n_axes);
    m->aux_slot_count = static_cast<uint64_t>(n_axes + data);
    m->lookup_count = 0;
}

// Inverts point_index for each axis. Times arriving as 5, 1, 3 are held as 1, 3, 5 with arrival
// numbers 1, 2, 0, which makes position_of 2, 0, 1. Run it after the last time is added, since a
// later insertion shifts positions.
void renumber_import_times(tag_import_model *im)
{
    int64_t largest = 0;
    for (auto &[sym, axis] : im->axes) {
        size_t n = axis.times.size();
        axis.position_of.assign(n, 0);
        for (size_t p = 0; p < n; p++) axis.position_of[axis.point_index[p]] = static_cast<uint32_t>(p);
        largest = std::max<int64_t>(largest, static_cast<int64_t>(n));
    }
    im->largest_time_count = largest;
    tag_run_header *h = header_of(im->model);
    h->n_saved = static_cast<uint32_t>(largest);
    h->series_size = static_cast<uint32_t>(largest);
}

// Sums position times stride over the subscripts: with strides 3 and 1, positions 1 and 2 give 1 *
// 3 + 2 = 5. A series without elements, or a variable without a record, gives 0.
int64_t series_element_offset(tag_import_model *im, uint32_t var, const tag_data_series *s)
{
    if (s->n_elements == 0) return 0;
    const tag_sub_rec *rec = symbol_sub_record(im->model, var);
    if (!rec) return 0;
    int64_t off = 0;
    for (int i = 0; i < s->n_elements && i < rec->n_dims; i++)
        off += sym_entry(im->model, s->elements[i])->first_slot * rec->strides[i];
    return off;
}

// Lays out the value area as a table of slot offsets followed by blocks for the axes and series,
// each a count, a presence mask and the values. Returns 1 once the file is committed, 0 on failure
// or when the user stops it.
int write_import_run(tag_import_model *im, const char *source, const char *run_path, int refmode,
                     const char *sheet_name)
{
    set_message_limits({write_report_limit, write_report_limit});
    model_hnd model = im->model;
    int64_t largest = im->largest_time_count;
    bool wide = largest > import_wide_count_threshold;
    tag_run_header *h = header_of(model);
    h->kind = 'A';
    h->wide_counts = wide ? 1 : 0;

    // The title: the date is the ctime form, line feed included, cut with the rest at 75.
    time_t now = time(nullptr);
    char date[32] = "";
    struct tm local;
    if (localtime_r(&now, &local)) strftime(date, sizeof date, "%a %b %e %H:%M:%S %Y\n", &local);
    std::string file_name = source ? path_basename(source) : "";
    char title[512];
    if (refmode)
        snprintf(title, sizeof title, " Edited Reference Modes for %s (%s)", file_name.c_str(), date);
    else if (sheet_name && *sheet_name)
        snprintf(title, sizeof title, "%s from %s imported on %s", sheet_name, file_name.c_str(), date);
    else
        snprintf(title, sizeof title, "%s imported on %s", file_name.c_str(), date);
    memset(h->text, 0, sizeof h->text);
    memcpy(h->text, title, std::min<size_t>(strlen(title), 75));

    std::string path = run_path && *run_path ? run_path : change_extension(source, file_kind_run_data_x, 1);
    int loaded = find_loaded_run(path.c_str());
    if (loaded >= 0) unload_run(loaded);

    // Written to a temporary beside its name and put in place by file_commit once whole: a
    // stopped or failed write leaves no partial dataset where a reader would take it for a
    // complete one (closing the file without committing throws the temporary away).
    int file = export_run_file(model, -1, path.c_str(), 0);
    if (file < 0) return 0;
    run_file_name_scope naming(path.c_str());
    auto fail = [&]() {
        file_close_handle(file);
        return 0;
    };

    h = header_of(model);
    uint64_t table_at = h->value_area_off;
    tag_model_block *m = model_head(model);
    size_t n_axes = m->level_slot_count;
    size_t n_slots = m->level_slot_count + m->aux_slot_count;
    // Zeros hold the table's place, since offsets are known only as the blocks are produced; the
    // real values go over them at the end. A slot without a block keeps 0.
    std::vector<uint64_t> offsets(n_slots, 0);
    if (check_write(file, offsets.data(), static_cast<int64_t>(n_slots * 8)) == 0) return fail();
    uint64_t position = table_at + n_slots * 8;

    // The minimum of 1 keeps the buffers non-empty for an import without times. One mask size,
    // taken from the longest axis, serves all blocks.
    int64_t mask_bytes = run_mask_bytes(largest > 0 ? largest : 1);
    std::vector<double> values(static_cast<size_t>(largest > 0 ? largest : 1));
    std::vector<uint8_t> seen(values.size()), bitmap(static_cast<size_t>(mask_bytes));
    block_output out{file, {}};
    out.bytes.reserve(1u << 20);

    for (int32_t i = 0; i < m->symbol_count; i++) {
        uint32_t sym = model_head(model)->sorted_symbols[i];
        tag_sym_entry *e = sym_entry(model, sym);
        if (!e || !e->name) continue;
        if (e->type == TIME_BASE) {
            tag_time_axis *axis = import_time_axis(im, sym);
            if (!axis) continue;
            int64_t n = static_cast<int64_t>(axis->times.size());
            offsets[static_cast<size_t>(e->first_slot)] = position + static_cast<uint64_t>(out.written);
            out.count(n, wide);
            std::fill(bitmap.begin(), bitmap.end(), 0xFF);
            out.put(bitmap.data(), bitmap.size());
            out.put(axis->times.data(), static_cast<size_t>(n) * 8);
            report(0, msg_info, GetResourceString(msg_import_axis_written), static_cast<int>(n),
                   import_display_name(im, sym));
            continue;
        }
        if (e->type != DATA_RAW) continue;
        auto vit = im->variables.find(sym);
        if (vit == im->variables.end()) continue;
        tag_time_axis *axis = import_time_axis(im, vit->second.time_axis);
        if (!axis) continue;
        int64_t first_slot = e->first_slot;
        for (auto s = vit->second.series.rbegin(); s != vit->second.series.rend(); ++s) {
            int64_t slot = first_slot + series_element_offset(im, sym, s->get());
            std::fill(seen.begin(), seen.end(), 0);
            // newest point first: an older value of the same time is dropped
            for (auto p = (*s)->points.rbegin(); p != (*s)->points.rend(); ++p) {
                // A missing value is skipped before seen is set, so an older real value at the
                // same time still counts.
                if (p->value == missing_value || p->index >= axis->position_of.size()) continue;
                uint32_t at = axis->position_of[p->index];
                if (seen[at]) {
                    report(0, msg_error, GetResourceString(msg_import_two_values), slot_display_name(model, slot),
                           static_cast<double>(static_cast<float>(axis->times[at])),
                           static_cast<double>(static_cast<float>(values[at])));
                    // The explanatory note depends on the error count still being below 2, so a
                    // long list of duplicates does not repeat it.
                    if (message_count(msg_error) < 2)
                        report(0, msg_info, "%s", GetResourceString(msg_import_two_values_note));
                    continue;
                }
                seen[at] = 1;
                values[at] = p->value;
            }
            std::fill(bitmap.begin(), bitmap.end(), 0);
            int64_t count = 0;
            // Packs the present values to the front in place; count never exceeds p, so no unread
            // value is overwritten. Positions 0, 3 and 9 give mask bytes 0x09 and 0x02 and a count
            // of 3.
            for (int64_t p = 0; p < largest; p++)
                if (seen[static_cast<size_t>(p)]) {
                    bitmap[static_cast<size_t>(p / 8)] |= static_cast<uint8_t>(1u << (p % 8));
                    values[static_cast<size_t>(count++)] = values[static_cast<size_t>(p)];
                }
            if (slot >= 0 && static_cast<size_t>(slot) < n_slots)
                offsets[static_cast<size_t>(slot)] = position + static_cast<uint64_t>(out.written);
            out.count(count, wide);
            out.put(bitmap.data(), bitmap.size());
            out.put(values.data(), static_cast<size_t>(count) * 8);
            report(0, msg_info, GetResourceString(msg_import_series_written), static_cast<int>(count),
                   slot_display_name(model, slot));
            if (get_stop_request()) {
                // Cleared before asking, so that declining lets the import go on without the same
                // request coming up again at the next series.
                set_stop_request(0);
                if (ask_yes_no_cancel("Stop the import") > 0) {
                    report(0, msg_box_error, "Write canceled by user");
                    return fail();
                }
            }
            if (!out.ok) return fail();
        }
    }
    (void)n_axes;
    // Writes what is left below the 1 MiB mark; without it the last blocks would be missing from
    // the file.
    out.flush();
    if (!out.ok) return fail();
    h = header_of(model);
    // Goes back over the zeros now that the offsets are known; the header follows at the start of
    // the file, and only then is the file committed.
    if (!run_file_seek(file, static_cast<int64_t>(table_at)) ||
        check_write(file, offsets.data(), static_cast<int64_t>(n_slots * 8)) == 0)
        return fail();
    tag_run_header stored = run_header_for_file(h);
    if (!run_file_seek(file, 0) || check_write(file, &stored, run_header_bytes) == 0) return fail();
    if (!file_commit(file)) {
        // Saved at once, as the calls that follow may change errno.
        int error = errno;
        report_write_failure(msg_box_error, write_step::commit, error, GetResourceString(msg_short_write), path.c_str());
        return 0;
    }
    return 1;
}
