// Run data files written from a run built by hand and read back: values, header fields,
// value counts and compressed blocks at the 2-byte limit, any extension, the model part in
// both loading modes, stateful objects and the failures of writing, which give the system's
// reason.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <thread>

#include "engine/rundata/tests/run_file_fixture.h"
#include "engine/model/model_services.h"
#include "engine/rundata/foreign_order.h"
#include "engine/rundata/run_export.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/sync.h"
#include "engine/runtime/temp_file.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/message_tally.h"

using namespace run_fixture;

namespace {

class RunFile : public RunFileTest {};

void expect_values(const std::vector<double> &got, int64_t n, const char *label)
{
    ASSERT_EQ(got.size(), static_cast<size_t>(n_slots * n)) << label;
    for (int s = 0; s < n_slots; s++)
        for (int64_t t = 0; t < n; t++)
            ASSERT_TRUE(same_bits(got[s * n + t], expected_value(s, t, n)))
                << label << ": slot " << s << " time " << t << " got " << got[s * n + t];
}

TEST_F(RunFile, SmallRunReadsBackWithItsHeader)
{
    hand_run run(20);
    std::string file = path("small.ydfx");
    ASSERT_GE(run.write(file), 0);
    EXPECT_EQ(message_count(msg_error), 0);

    tag_run_header h = file_header(file);
    EXPECT_TRUE(run_header_magic_ok(&h));
    EXPECT_EQ(h.kind, 'R');
    EXPECT_EQ(h.format, 101u);
    EXPECT_EQ(h.version, 364u);
    EXPECT_EQ(h.wide_counts, 0);
    EXPECT_EQ(h.n_saved, 20u);
    EXPECT_EQ(h.n_data_times, 0u);
    EXPECT_EQ(h.series_size, 20u);
    EXPECT_EQ(uint64_t{h.run_info}, 1u);
    EXPECT_EQ(h.one_values_from_start, 0);
    EXPECT_EQ(uint64_t{h.compressed}, 0u);
    EXPECT_EQ(h.max_lookup_points, 3u);
    EXPECT_LT(uint64_t{h.lookups_off}, uint64_t{h.data_block_off}) << "the model has a lookup";
    expect_values(read_values(file, n_slots), 20, "small");

    // The table entry of a constant is its value; the never-changed slot has entry 0.
    std::string bytes = test_support::read_file(file);
    uint64_t entry[n_slots];
    std::memcpy(entry, bytes.data() + h.value_area_off, sizeof entry);
    EXPECT_TRUE(same_bits(std::bit_cast<double>(entry[s_const]), 42.5));
    EXPECT_EQ(entry[s_never], 0u);
    EXPECT_TRUE(same_bits(std::bit_cast<double>(entry[s_exg]), -3.0 + 19));
    // The stepped slot stores 7 values (times 0, 3, ..., 18) behind a 2-byte count and a
    // 3-byte mask.
    int16_t count;
    std::memcpy(&count, bytes.data() + entry[s_aux_step], 2);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(static_cast<uint8_t>(bytes[entry[s_aux_step] + 2]), 0x49);  // times 0, 3, 6
}

// The counts switch to 8 bytes past 32767 values, so a block of exactly 32768 values reads
// back as written; compressed blocks hold one value per saved time.
TEST_F(RunFile, CountWidthsAndCompressionRoundTrip)
{
    struct row {
        int id;
        int64_t n;
        bool compress;
        uint32_t version;
    } const rows[] = {
        {1, 1, false, 364},      {2, 8, false, 364},      {3, 9, true, 364},
        {4, 32767, false, 364},  {5, 32768, false, 464},  {6, 32769, false, 464},
        {7, 32767, true, 364},   {8, 32768, true, 464},   {9, 1, true, 364},
    };
    for (const row &r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.id));
        hand_run run(r.n);
        run.set_compression(r.compress);
        std::string file = path("widths.ydfx");
        ASSERT_GE(run.write(file), 0);
        tag_run_header h = file_header(file);
        EXPECT_EQ(h.version, r.version);
        EXPECT_EQ(h.wide_counts, r.version == 464 ? 1 : 0);
        EXPECT_EQ(uint64_t{h.compressed}, r.compress ? 1u : 0u);
        expect_values(read_values(file, n_slots), r.n, "widths");

        // Slot 0 keeps its mask even when the others are compressed.
        std::string bytes = test_support::read_file(file);
        uint64_t time_entry;
        std::memcpy(&time_entry, bytes.data() + h.value_area_off, 8);
        int64_t count = 0;
        std::memcpy(&count, bytes.data() + time_entry, r.version == 464 ? 8 : 2);
        EXPECT_EQ(count, r.n);
        EXPECT_EQ(static_cast<uint8_t>(bytes[time_entry + (r.version == 464 ? 8 : 2)]), r.n >= 8 ? 0xFF : (1 << r.n) - 1);
    }
}

TEST_F(RunFile, AnyExtensionIsReadBack)
{
    for (const char *name : {"run.ydfx", "run.dat", "run.txt", "run.qqq", "run"}) {
        SCOPED_TRACE(name);
        hand_run run(12);
        std::string file = path(name);
        ASSERT_GE(run.write(file), 0);
        expect_values(read_values(file, n_slots), 12, name);
        model_hnd loaded = load_run_file(file.c_str(), 1, file_kind_of(file.c_str(), file_kind_run_data_x), 0, 0);
        EXPECT_NE(loaded, nullptr);
        free_model(loaded, 0);
    }
}

TEST_F(RunFile, ModelPartLoadsInBothModes)
{
    hand_run run(5);
    std::string file = path("model.ydfx");
    ASSERT_GE(run.write(file), 0);
    tag_model_block *source = model_head(run.model);

    model_hnd full = load_run_file(file.c_str(), 1, file_kind_run_data_x, 0, 0);
    ASSERT_NE(full, nullptr);
    tag_model_block *m = model_head(full);
    EXPECT_EQ(m->symbol_count, source->symbol_count);
    EXPECT_EQ(uint64_t{m->level_slot_count}, 2u);
    EXPECT_EQ(uint64_t{m->aux_slot_count}, uint64_t{n_slots - 2});
    char name[] = "final time";
    EXPECT_NE(find_symbol(full, name, 0), 0u) << "the symbol tables are rebuilt";
    ASSERT_NE(m->slot_types, nullptr);
    EXPECT_EQ(std::memcmp(m->slot_types, slot_types, n_slots), 0);
    ASSERT_NE(m->value_vector, nullptr);
    for (int s = 0; s < n_slots; s++) EXPECT_EQ(m->value_vector[s], 10.0 * s + 0.125);
    ASSERT_NE(m->lookup_records, nullptr);
    EXPECT_EQ(std::memcmp(m->lookup_records, source->lookup_records, 64), 0);
    const float *points = reinterpret_cast<const float *>(hblk_ptr(m->run_structure, 5));
    EXPECT_EQ(points[3], 10.0f);
    EXPECT_EQ(points[5], 15.0f);
    auto *settings = reinterpret_cast<tag_run_header *>(m->settings);
    EXPECT_EQ(settings->file_index, -1) << "mode 1 closes the file";
    EXPECT_EQ(reinterpret_cast<model_hnd>(static_cast<uintptr_t>(settings->model)), full);
    free_model(full, 0);

    model_hnd kept = load_run_file(file.c_str(), 0, file_kind_run_data_x, 0, 0);
    ASSERT_NE(kept, nullptr);
    m = model_head(kept);
    EXPECT_EQ(m->lookup_records, nullptr) << "mode 0 reads no lookups";
    EXPECT_EQ(m->value_vector, nullptr);
    settings = reinterpret_cast<tag_run_header *>(m->settings);
    EXPECT_TRUE(file_entry_in_use(settings->file_index)) << "mode 0 keeps the file open";
    EXPECT_NE(uint64_t{settings->run_info}, 0u) << "mode 0 keeps the run info block";
    file_close_handle(settings->file_index);
    hblk_release(reinterpret_cast<tag_hblk_head **>(static_cast<uintptr_t>(settings->run_info)));
    settings->run_info = 0;
    free_model(kept, 0);
    EXPECT_EQ(message_count(msg_error), 0);
}

// A binary model file with a sketch view: its equations come back, and of the view's
// objects the one that owns a picture record gets a fresh copy while borrowed data is cleared.
TEST_F(RunFile, BinaryModelWithSketchViewLoads)
{
    model_hnd model = new_model(nullptr, 1, 0);
    auto *view = static_cast<tag_sketch_view *>(sized_alloc(sizeof(tag_sketch_view)));
    view->capacity = 4;
    view->object_count = 3;
    view->table_flags = sketch_view_object_offsets;
    view->objects = static_cast<uint32_t *>(sized_alloc(4 * 4));
    view->pool = hblk_create(64, 0, 0);
    uint32_t owner = hblk_append(view->pool, 12, 0);
    uint32_t borrower = hblk_append(view->pool, 12, 0);
    view->objects[1] = owner;
    view->objects[2] = borrower;
    auto *record = static_cast<uint8_t *>(sized_alloc(12));
    const uint32_t length = 12;
    std::memcpy(record, &length, 4);
    std::memcpy(record + 4, "picture", 8);
    uint8_t *object = hblk_bytes(view->pool, owner);
    object[sketch_object_kind_byte] = 30;
    std::memcpy(object + sketch_object_data_byte, &record, sizeof record);
    object = hblk_bytes(view->pool, borrower);
    object[sketch_object_kind_byte] = 41;
    std::memcpy(object + sketch_object_data_byte, &view, sizeof view);
    model_head(model)->sketch_views = view;
    model_head(model)->sketch_view_count = 1;

    std::string file = path("model.ymfx");
    ASSERT_EQ(export_run_file(model, -1, file.c_str(), 1), 0);
    free_model(model, 0);

    model_hnd loaded = load_run_file(file.c_str(), 2, file_kind_of(file.c_str(), 0), 0, 0);
    ASSERT_NE(loaded, nullptr);
    char name[] = "Time";
    uint32_t time = find_symbol(loaded, name, 0);
    ASSERT_NE(time, 0u);
    EXPECT_NE(equation_record(loaded, sym_entry(loaded, time)->first_equation), nullptr) << "TIME's INTEG equation";
    tag_model_block *m = model_head(loaded);
    ASSERT_EQ(m->sketch_view_count, 1);
    tag_sketch_view *v = &m->sketch_views[0];
    ASSERT_EQ(v->object_count, 3);
    const uint8_t *read_owner = hblk_bytes(v->pool, v->objects[1]);
    EXPECT_EQ(read_owner[sketch_object_kind_byte], 30);
    const uint8_t *copy = nullptr;
    std::memcpy(&copy, read_owner + sketch_object_data_byte, sizeof copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char *>(copy + 4), "picture");
    const void *borrowed = &v;
    std::memcpy(&borrowed, hblk_bytes(v->pool, v->objects[2]) + sketch_object_data_byte, sizeof borrowed);
    EXPECT_EQ(borrowed, nullptr);
    free_model(loaded, 0);
    EXPECT_EQ(message_count(msg_error), 0);
}

TEST_F(RunFile, DataTimeBaseAndDataSeries)
{
    hand_run run(4);
    const double times[3] = {0.5, 1.5, 2.5};
    const uint8_t map[1] = {0x05};  // points 0 and 2
    const double data[2] = {7, 9};
    tag_data_series_entry series{s_exg, map, data};
    run.output.data_series = &series;
    run.output.n_data_series = 1;
    run.output.n_data_times = 3;
    run.output.data_times = times;
    std::string file = path("data.ydfx");
    ASSERT_GE(run.write(file), 0);

    tag_run_header h = file_header(file);
    EXPECT_EQ(h.n_data_times, 3u);
    EXPECT_EQ(h.series_size, 4u);
    int f = file_open(file.c_str(), 0);
    double read[3] = {};
    ASSERT_TRUE(read_data_time_base(f, &h, rundata_remaining(f), read));
    EXPECT_EQ(read[0], 0.5);
    EXPECT_EQ(read[2], 2.5);
    file_close_handle(f);

    // The data variable's entry now points at its block: count 2, mask 0x05, 7 and 9.
    std::string bytes = test_support::read_file(file);
    uint64_t entry;
    std::memcpy(&entry, bytes.data() + h.value_area_off + 8 * s_exg, 8);
    int16_t count;
    std::memcpy(&count, bytes.data() + entry, 2);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(static_cast<uint8_t>(bytes[entry + 2]), 0x05);
    double second;
    std::memcpy(&second, bytes.data() + entry + 3 + 8, 8);
    EXPECT_EQ(second, 9);
}

TEST_F(RunFile, StatefulObjectsAreNarrowedAndClamped)
{
    hand_run run(3);
    model_head(run.model)->memory_slot_count = 2;
    // An object with two pairs, the second y beyond the float range.
    alignas(8) uint8_t object[64 + 2 * 16] = {};
    const double first[3] = {1.5, 1e40, -2.25};
    std::memcpy(object, first, sizeof first);
    int64_t slot = s_level, pairs = 2;
    std::memcpy(object + 28, &slot, 8);
    std::memcpy(object + 48, &pairs, 8);
    const double xy[4] = {0.5, 1.0, 2.0, -1e39};
    std::memcpy(object + 64, xy, sizeof xy);
    void *objects[2] = {object, nullptr};
    run.output.state_objs = objects;
    std::string file = path("state.ydfx");
    ASSERT_GE(run.write(file), 0);
    auto messages = take_delivered_messages();
    EXPECT_TRUE(delivered(messages, 4423, msg_info));

    tag_run_header h = file_header(file);
    std::string bytes = test_support::read_file(file);
    ASSERT_EQ(bytes.size(), uint64_t{h.state_off} + 8 + 12 + 40 + 16 + 8) << "one object, then a zero count";
    size_t p = h.state_off;
    EXPECT_EQ(value_at<int64_t>(bytes, p), 2);
    EXPECT_EQ(value_at<float>(bytes, p + 8), 1.5f);
    EXPECT_EQ(value_at<float>(bytes, p + 12), 3.4028234663852886e38f);
    EXPECT_EQ(value_at<float>(bytes, p + 16), -2.25f);
    EXPECT_EQ(value_at<int64_t>(bytes, p + 8 + 12 + 40 - 16), 2) << "the pair count field, as it is";
    EXPECT_EQ(value_at<float>(bytes, p + 8 + 52 + 8), 2.0f);
    EXPECT_EQ(value_at<float>(bytes, p + 8 + 52 + 12), -3.4028234663852886e38f);
    EXPECT_EQ(value_at<int64_t>(bytes, p + 8 + 52 + 16), 0);
}

TEST_F(RunFile, RunWithoutSavesWritesNothingAndSaysSo)
{
    hand_run run(0);
    std::string file = path("none.ydfx");
    EXPECT_EQ(run.write(file), -1);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(delivered(take_delivered_messages(), 9421, msg_error));
}

TEST_F(RunFile, BusyResultsLockIsReported)
{
    pthread_mutex_t lock;
    init_recursive_mutex(&lock);
    hand_run run(3);
    run.output.results_mutex = &lock;
    std::thread holder([&] {
        pthread_mutex_lock(&lock);
        std::string file = path("busy.ydfx");
        std::thread writer([&] { EXPECT_EQ(run.write(file), -1); });
        writer.join();
        pthread_mutex_unlock(&lock);
    });
    holder.join();
    EXPECT_TRUE(delivered(take_delivered_messages(), 9420, msg_error));
    EXPECT_GE(run.write(path("free.ydfx")), 0) << "the lock is released after a write";
    pthread_mutex_destroy(&lock);
}

// A new run data file gets 0666 under the umask (never executable); a run written over an
// older file keeps that file's mode.
TEST_F(RunFile, ModeOfNewAndReplacedFiles)
{
    hand_run run(3);
    std::string file = path("mode.ydfx");
    mode_t mask = umask(022);
    int written = run.write(file);
    umask(mask);
    ASSERT_GE(written, 0);
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    ASSERT_GE(run.write(file), 0);
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A full disk at every point of the writing, and a failure of each step that puts the new
// file in place: each attempt fails with a message, leaves the previous run's file as it
// was and nothing else in the folder, and leaves the writer usable; with room for
// everything the new file is whole.
TEST_F(RunFile, FullDiskAtEveryPointFailsCleanly)
{
    hand_run previous(4);
    std::string file = path("full.ydfx");
    ASSERT_GE(previous.write(file), 0);
    const std::string old_bytes = test_support::read_file(file);
    auto only_the_old_file = [&](const std::string &label) {
        EXPECT_EQ(test_support::read_file(file), old_bytes) << label << ": the previous run is kept";
        size_t entries = std::distance(std::filesystem::directory_iterator(folder.path()), {});
        EXPECT_EQ(entries, 1u) << label << ": no temporary is left behind";
    };

    hand_run run(10);
    std::string probe = path("probe.ydfx");
    ASSERT_GE(run.write(probe), 0);
    int64_t size = static_cast<int64_t>(std::filesystem::file_size(probe));
    int64_t model_part = static_cast<int64_t>(file_header(probe).value_area_off);
    std::filesystem::remove(probe);
    // The budget counts the bytes the writer itself writes after the exported model part.
    for (int64_t budget = 1; budget <= size - model_part; budget += 3) {
        run_writer_fail_after(budget);
        EXPECT_EQ(run.write(file), -1);
        run_writer_fail_after(0);
        // the file, the write and the reason, whichever block the disk filled in
        auto messages = take_delivered_messages();
        ASSERT_FALSE(messages.empty()) << "budget " << budget;
        EXPECT_NE(messages[0].text.find(file + " could not be written: writing it failed: No space left on device"),
                  std::string::npos)
            << "budget " << budget << ": " << messages[0].text;
        only_the_old_file("budget " + std::to_string(budget));
    }
    // Each system call of the replacement in turn (open, sync, mode, link, rename) until a
    // write runs without reaching the failure. A failed unnamed open falls back to a named
    // temporary and still succeeds; every other failure keeps the previous file.
    for (int call = 1;; call++) {
        ASSERT_GE(previous.write(file), 0);
        take_delivered_messages();
        temp_file_fail_call(call, ENOSPC);
        int result = run.write(file);
        if (temp_file_fail_call(0, 0) > 0) {
            ASSERT_GE(result, 0);
            ASSERT_GT(call, 4) << "the steps were reached";
            break;
        }
        if (result >= 0) {
            expect_values(read_values(file, n_slots), 10, "after a fallback");
            continue;
        }
        auto messages = take_delivered_messages();
        EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const auto &m) {
            return m.text.find(strerror(ENOSPC)) != std::string::npos;
        })) << "call " << call << ": the reason is given";
        only_the_old_file("call " + std::to_string(call));
    }
    expect_values(read_values(file, n_slots), 10, "after failures");
}

// A header that cannot be written says why: the device of a given open file is full.
TEST_F(RunFile, AHeaderNotWrittenNamesTheSystemsReason)
{
    int full = file_open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    tag_run_header h{};
    take_delivered_messages();
    EXPECT_EQ(open_run_file(nullptr, &h, 1, full, file_kind_run_data_x), -1);
    file_close_handle(full);
    char expected[400];
    snprintf(expected, sizeof expected, GetResourceString(msg_header_not_written), "", strerror(ENOSPC));
    auto messages = take_delivered_messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text.rfind(expected, 0), 0u) << messages[0].text;
    EXPECT_NE(messages[0].text.find(strerror(ENOSPC)), std::string::npos) << messages[0].text;
}

// A read or a seek the system fails while a run is read says the system's reason; it was
// taken for a damaged value block, a block cut short or a file of another kind. Each call
// fails in turn, an EIO of a read and an ESPIPE of a seek, until the reading runs through.
TEST_F(RunFile, AFailedReadNamesTheSystemsReason)
{
    hand_run run(40);
    std::string file = path("read.ydfx");
    ASSERT_GE(run.write(file), 0);
    const char *reasons[] = {"Input/output error", "Illegal seek"};
    struct row {
        int n;
        const char *what;
        std::function<bool()> read;
    } rows[] = {
        {1, "values", [&] { return !read_values(file, n_slots).empty(); }},
        {2, "model part", [&] { return load_and_free_run(file, 1); }},
    };
    for (const row &r : rows) {
        for (int e = 0; e < 2; e++) {
            int trial = 1;
            for (; trial < 200; trial++) {
                take_delivered_messages();
                file_table_fail_call(trial, e == 0 ? EIO : ESPIPE);
                bool read = r.read();
                if (file_table_fail_call(0, 0) > 0) {
                    EXPECT_TRUE(read) << "row " << r.n << ": no fault, yet not read";
                    break;
                }
                std::vector<tag_delivered_message> m = take_delivered_messages();
                // the values reader's own header read fails silently: its caller reports it
                if (read || m.empty()) continue;
                EXPECT_NE(m[0].text.find(reasons[e]), std::string::npos)
                    << "row " << r.n << " (" << r.what << "), trial " << trial << ": " << m[0].text;
                EXPECT_FALSE(delivered(m, msg_value_block_damaged, msg_error)) << "row " << r.n << ", trial " << trial;
                EXPECT_FALSE(delivered(m, msg_block_body_short, msg_error)) << "row " << r.n << ", trial " << trial;
                for (const tag_delivered_message &said : m)
                    EXPECT_EQ(said.text.find("is not a run data file"), std::string::npos)
                        << "row " << r.n << ", trial " << trial << ": " << said.text;
            }
            EXPECT_GT(trial, 3) << "row " << r.n;
            EXPECT_LT(trial, 200) << "row " << r.n;
        }
    }
}

}  // namespace

namespace {

class ForeignOrder : public RunFileTest {};

// Offset of the first byte where two files differ (npos when identical).
size_t first_difference(const std::string &a, const std::string &b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; i++)
        if (a[i] != b[i]) return i;
    return a.size() == b.size() ? std::string::npos : n;
}

std::string swapped_image(const std::string &native)
{
    std::string image = native;
    EXPECT_EQ(swap_run_file_image(reinterpret_cast<uint8_t *>(image.data()), static_cast<int64_t>(image.size()), 0), 1);
    return image;
}

// A file of the other byte order is converted through the first free temporary name, takes
// the original's place and reads back exactly as the native file it came from.
TEST_F(ForeignOrder, ConvertedOnOpeningThroughAFreeTemporaryName)
{
    struct row {
        int id;
        int64_t n;
        bool compress;
    } const rows[] = {{1, 20, false}, {2, 20, true}, {3, 32768, false}};
    for (const row &r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.id));
        hand_run run(r.n);
        run.set_compression(r.compress);
        std::string file = path("foreign.ydfx");
        ASSERT_GE(run.write(file), 0);
        std::string native = test_support::read_file(file);
        std::string foreign = swapped_image(native);

        // Known fields stand big-endian: format and version, and TIME's value 1 at time 1.
        EXPECT_EQ(static_cast<uint8_t>(foreign[88]), 0);
        EXPECT_EQ(static_cast<uint8_t>(foreign[89]), 101);
        EXPECT_EQ(static_cast<uint8_t>(foreign[92]), 364 >> 8);
        EXPECT_EQ(static_cast<uint8_t>(foreign[93]), 364 & 0xFF);
        tag_run_header h = file_header(file);
        uint64_t time_block;
        std::memcpy(&time_block, native.data() + h.value_area_off, 8);
        size_t second_value = time_block + (r.n > 32767 ? 8 : 2) + run_mask_bytes(r.n) + 8;
        double one = 1.0;
        std::string be(reinterpret_cast<const char *>(&one), 8);
        std::reverse(be.begin(), be.end());
        EXPECT_TRUE(foreign.compare(second_value, 8, be) == 0);

        test_support::write_file(file, foreign);
        test_support::write_file(path("temp000.tmp"), "taken");
        model_hnd loaded = load_run_file(file.c_str(), 1, file_kind_run_data_x, 0, 0);
        ASSERT_NE(loaded, nullptr);
        free_model(loaded, 0);
        EXPECT_EQ(test_support::read_file(path("temp000.tmp")), "taken");
        EXPECT_FALSE(std::filesystem::exists(path("temp001.tmp")));

        std::string converted = test_support::read_file(file);
        if (r.n > 32767) {
            // Version 464 travels as 364 with wide counts; the layout is the same.
            EXPECT_EQ(file_header(file).version, 364u);
            EXPECT_EQ(file_header(file).wide_counts, 1);
            converted.replace(92, 4, native.substr(92, 4));
        }
        EXPECT_EQ(first_difference(converted, native), std::string::npos);
        expect_values(read_values(file, n_slots), r.n, "converted");
        EXPECT_EQ(message_count(msg_error), 0);
    }
}

TEST_F(ForeignOrder, RefusedFilesStayUnchanged)
{
    hand_run run(10);
    std::string file = path("refused.ydfx");
    ASSERT_GE(run.write(file), 0);
    std::string foreign = swapped_image(test_support::read_file(file));
    std::string version_400 = foreign;
    version_400[92] = 400 >> 8;
    version_400[93] = 400 & 0xFF;
    std::string rows_kind = foreign;
    rows_kind[3] = 'r';
    std::string cut = foreign.substr(0, foreign.size() - 5);
    struct row {
        int id;
        std::string bytes;
        int message;
    } const rows[] = {{1, version_400, 1621}, {2, rows_kind, 1629}, {3, cut, 1629}};
    for (const row &r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.id));
        test_support::write_file(file, r.bytes);
        EXPECT_EQ(load_run_file(file.c_str(), 1, file_kind_run_data_x, 0, 0), nullptr);
        EXPECT_TRUE(delivered(take_delivered_messages(), r.message, msg_error));
        EXPECT_EQ(test_support::read_file(file), r.bytes);
        EXPECT_FALSE(std::filesystem::exists(path("temp000.tmp")));
    }
}

}  // namespace
