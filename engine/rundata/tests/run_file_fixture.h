// A run built by hand for the run data file tests: a small model with value slots of every
// kind the writer treats differently, the saved-value chain that the simulator's save step
// would make from a table of values, and helpers that read a written file back.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "engine/model/builtin_table.h"
#include "engine/model/constant_values.h"
#include "engine/model/model_block.h"
#include "engine/model/node_codes.h"
#include "engine/model/symbol_table.h"
#include "engine/runtime/engine_start.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/gv.h"
#include "engine/runtime/hblk.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/memory.h"
#include "engine/runtime/message_dispatch.h"
#include "engine/runtime/report.h"
#include "engine/runtime/run_flags.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/rundata/run_file_reader.h"
#include "engine/rundata/run_file_writer.h"
#include "engine/rundata/value_arrays.h"
#include "engine/runtime/message_tally.h"
#include "../../runtime/tests/test_support.h"

namespace run_fixture {

// Slots of the hand-built model, in slot order.
enum : int { s_time, s_level, s_aux_step, s_const, s_never, s_exg, n_slots };
constexpr uint8_t slot_types[n_slots] = {LEVEL, LEVEL, AUXILIARY, CONSTANT, AUXILIARY, EXG};

// Value of slot s at saved time t, worked out independently of the writer: TIME counts
// 0, 1, 2 ...; the level changes every time; the stepped auxiliary changes every third time
// (so its block stores fewer values than times); the never-changing slot stays missing.
inline double expected_value(int s, int64_t t, int64_t n)
{
    switch (s) {
    case s_time: return static_cast<double>(t);
    case s_level: return 100.0 + 0.5 * static_cast<double>(t);
    case s_aux_step: return static_cast<double>(t / 3) * 7.25;
    case s_const: return 42.5;
    case s_never: return missing_value;
    case s_exg: return -3.0 + static_cast<double>(n - 1);  // the value at the last save
    }
    return 0;
}

inline bool same_bits(double a, double b) { return std::memcmp(&a, &b, 8) == 0; }

// A value of the file's bytes at a byte offset.
template <typename T> T value_at(const std::string &bytes, size_t at)
{
    T v{};
    if (at + sizeof(T) <= bytes.size()) std::memcpy(&v, bytes.data() + at, sizeof(T));
    return v;
}

// A model with the slots above, one lookup of three points and start values.
inline model_hnd make_model()
{
    model_hnd model = new_model(nullptr, 1, 0);
    tag_model_block *m = model_head(model);
    m->level_slot_count = 2;
    m->aux_slot_count = n_slots - 2;
    m->slot_types = static_cast<uint8_t *>(sized_alloc(n_slots));
    std::memcpy(m->slot_types, slot_types, n_slots);
    m->value_vector = static_cast<double *>(sized_alloc(n_slots * 8));
    for (int s = 0; s < n_slots; s++) m->value_vector[s] = 10.0 * s + 0.125;

    m->lookup_count = 1;
    auto *rec = static_cast<tag_lookup_rec *>(sized_alloc(sizeof(tag_lookup_rec)));
    rec->count = 3;
    rec->x_offset = 5;
    rec->y_offset = 8;
    m->lookup_records = rec;
    tag_hblk_head **points = hblk_create(24, 0, 0);
    hblk_append(points, 24, 0);
    const float xy[6] = {0, 1, 2, 10, 20, 15};
    std::memcpy(hblk_ptr(points, 5), xy, sizeof xy);
    model_head(model)->run_structure = points;
    return model;
}

// The saved-value chain of n saves of the table above, made as the save step makes it:
// a record stores the saved slots whose value differs from the previous save.
struct hand_run {
    model_hnd model = nullptr;
    int64_t n = 0;
    std::vector<double> vals, last_saved;
    std::deque<save_record> records;
    std::deque<std::vector<uint8_t>> maps;
    std::deque<std::vector<double>> values;
    std::vector<uint8_t> types{slot_types, slot_types + n_slots};
    tag_run_output output{};

    explicit hand_run(int64_t saves) : n(saves)
    {
        model = make_model();
        std::vector<int> saved;
        for (int s = 0; s < n_slots; s++)
            if (s != s_const && s != s_exg) saved.push_back(s);
        std::vector<double> last(n_slots, missing_value);
        save_record *tail = nullptr;
        for (int64_t t = 0; t < n; t++) {
            save_record &r = records.emplace_back();
            if (!tail || tail->change_bit == 128) {
                maps.emplace_back(saved.size(), 0);
                r.change_bit = 1;
                r.change_map = maps.back().data();
            } else {
                r.change_bit = tail->change_bit * 2;
                r.change_map = tail->change_map;
            }
            std::vector<double> &changed = values.emplace_back();
            for (size_t k = 0; k < saved.size(); k++) {
                double v = expected_value(saved[k], t, t + 1);
                if (same_bits(v, last[saved[k]])) continue;
                r.change_map[k] |= static_cast<uint8_t>(r.change_bit);
                changed.push_back(v);
                last[saved[k]] = v;
            }
            r.values = changed.data();
            if (tail) tail->next = &r;
            tail = &r;
        }
        vals.resize(n_slots);
        for (int s = 0; s < n_slots; s++) vals[s] = expected_value(s, n - 1, n);
        last_saved = vals;
        output.model = model;
        output.vals = vals.data();
        output.save_types = types.data();
        output.last_saved = last_saved.data();
    }
    ~hand_run() { free_model(model, 0); }
    save_record *first() { return records.empty() ? nullptr : &records.front(); }
    void set_compression(bool on)
    {
        reinterpret_cast<uint8_t *>(model_head(model)->settings)[settings_compress_byte] = on ? 1 : 0;
    }
    int write(const std::string &path) { return write_run_file(&output, path.c_str(), first(), nullptr); }
};

// The file's header, or a zeroed header when the file is too short.
inline tag_run_header file_header(const std::string &path)
{
    tag_run_header h{};
    std::string bytes = test_support::read_file(path);
    if (bytes.size() >= sizeof h) std::memcpy(&h, bytes.data(), sizeof h);
    return h;
}

// Every slot's values at every saved time as the readers see them; empty after a failure.
inline std::vector<double> read_values(const std::string &path, uint64_t slots)
{
    int file = file_open(path.c_str(), 0);
    if (file < 0) return {};
    tag_run_header h{};
    std::vector<double> out;
    int64_t length = rundata_remaining(file);
    if (read_run_header(file, &h, file_kind_run_data_x) == run_header_bytes && h.n_saved > 0 &&
        slots * h.n_saved < 50000000) {
        out.resize(slots * h.n_saved);
        if (!read_all_slot_values(file, &h, length, slots, slot_types, out.data())) out.clear();
    }
    file_close_handle(file);
    return out;
}

// Loads the file as a run in the mode and frees what loaded (its file, run information
// and model); true when a model came back.
inline bool load_and_free_run(const std::string &path, int mode)
{
    model_hnd model = load_run_file(path.c_str(), mode, file_kind_run_data_x, 0, 0);
    if (!model) return false;
    auto *h = reinterpret_cast<tag_run_header *>(model_head(model)->settings);
    if (h->file_index >= 0) file_close_handle(h->file_index);
    hblk_release(reinterpret_cast<tag_hblk_head **>(static_cast<uintptr_t>(h->run_info)));
    h->run_info = 0;
    free_model(model, 0);
    return true;
}

// True when a message with this number's text (up to its first placeholder) was delivered
// with the kind.
inline bool delivered(const std::vector<tag_delivered_message> &messages, int number, int kind)
{
    std::string text = GetResourceString(number);
    std::string fixed = text.substr(0, text.find('%'));
    for (const tag_delivered_message &m : messages)
        if (m.kind == kind && m.text.find(fixed) != std::string::npos) return true;
    return false;
}

// Engine set-up shared by the suites.
class RunFileTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        engine_test::start_engine_basics();
        copy_function_table(0);
        init_builtin_names();
    }
    void SetUp() override
    {
        reset_message_counts();
        take_delivered_messages();
    }
    void TearDown() override
    {
        run_writer_fail_after(0);
        reset_message_counts();
        take_delivered_messages();
    }
    test_support::temp_folder folder{"rundata"};
    std::string path(const char *name) const { return folder.file(name); }
};

}  // namespace run_fixture
