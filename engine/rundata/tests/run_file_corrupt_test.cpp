// Damaged run data files: a good file with bytes changed at known offsets of the header and
// of the model part, and the same file cut short at every length. Each must give a clear
// message, leave no file open and never crash.
#include <gtest/gtest.h>

#include "engine/rundata/tests/run_file_fixture.h"

using namespace run_fixture;

namespace {

class CorruptRunFile : public RunFileTest {
protected:
    std::string good;
    std::string file;
    int open_before[32] = {};  // entries the engine's set-up keeps open

    void SetUp() override
    {
        RunFileTest::SetUp();
        hand_run run(20);
        file = path("good.ydfx");
        ASSERT_GE(run.write(file), 0);
        good = test_support::read_file(file);
        for (int i = 0; i < 32; i++) open_before[i] = file_entry_in_use(i);
        take_delivered_messages();
    }

    // Loads the bytes in the given mode; frees what loaded. True when a model came back.
    bool load(const std::string &bytes, int mode)
    {
        test_support::write_file(file, bytes);
        return load_and_free_run(file, mode);
    }
    bool no_file_open() const
    {
        for (int i = 0; i < 32; i++)
            if (file_entry_in_use(i) && !open_before[i]) return false;
        return true;
    }
    template <typename T> static std::string with(std::string bytes, size_t at, T value)
    {
        std::memcpy(bytes.data() + at, &value, sizeof value);
        return bytes;
    }
    uint32_t u32_at(size_t at) const
    {
        uint32_t v;
        std::memcpy(&v, good.data() + at, 4);
        return v;
    }
};

TEST_F(CorruptRunFile, DamagedHeaderFieldsAreRefused)
{
    ASSERT_TRUE(load(good, 1));
    struct row {
        int id;
        std::string bytes;
        int mode;
        int message;
    } const rows[] = {
        {1, with<uint8_t>(good, 0, 0x7E), 1, 9426},                    // magic
        {2, with<uint32_t>(good, 88, 7), 1, 1621},                     // format code
        {3, with<uint32_t>(good, 92, 365), 1, 1620},                   // version
        {4, with<uint32_t>(good, 92, 0), 1, 1620},
        {5, good, 2, 1622},                                            // not a binary model
        {6, with<uint64_t>(good, 212, 0), 1, 9424},                    // run info block not announced
        {7, with<uint64_t>(good, 100, uint64_t{1} << 62), 1, 1625},    // start values beyond the end
        {8, with<uint64_t>(good, 108, good.size() - 10), 1, 1625},     // lookups cut short
        {9, with<uint32_t>(good, 156, 0xFFFFFFFFu), 1, 9424},          // impossible saved-time count
    };
    for (const row &r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.id));
        EXPECT_FALSE(load(r.bytes, r.mode));
        EXPECT_TRUE(delivered(take_delivered_messages(), r.message, msg_error));
        EXPECT_TRUE(no_file_open());
    }
}

TEST_F(CorruptRunFile, DamagedModelPartIsRefused)
{
    // The run info block follows the header; the model block follows it.
    size_t model_at = 320 + 4 * size_t{u32_at(320 + 8)};
    uint32_t model_words = u32_at(model_at + 8);
    size_t list_at = model_at + 4 * size_t{model_words};
    struct row {
        int id;
        std::string bytes;
        int message;
    } const rows[] = {
        {1, with<uint32_t>(good, model_at + 4, 0x12345678u), 1627},        // block magic
        {2, with<uint32_t>(good, model_at + 8, 0xFFFFFFFFu), 1625},        // size beyond the file
        {3, with<uint32_t>(good, model_at + 8, 3), 1627},                  // size below the head
        {4, with<uint32_t>(good, model_at + 228, 0x7FFFFFFF), 9424},       // symbol count
        {5, with<uint32_t>(good, model_at + 228, 0xFFFFFFFFu), 9424},      // negative symbol count
        {6, with<uint32_t>(good, list_at, 3), 9424},                       // list entry outside the block
        {7, with<uint32_t>(good, model_at + 272, 0x00FFFFFFu), 9424},      // first symbol's name offset
        {8, with<uint64_t>(good, model_at + 20, uint64_t{1} << 40), 9424}, // level slot count
    };
    for (const row &r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.id));
        EXPECT_FALSE(load(r.bytes, 1));
        EXPECT_TRUE(delivered(take_delivered_messages(), r.message, msg_error));
        EXPECT_TRUE(no_file_open());
    }
}

TEST_F(CorruptRunFile, TruncatedAtEveryLength)
{
    tag_run_header h{};
    std::memcpy(&h, good.data(), sizeof h);
    for (size_t length = 0; length < good.size(); length++) {
        SCOPED_TRACE("length " + std::to_string(length));
        std::string cut = good.substr(0, length);
        for (int mode : {0, 1}) {
            bool loaded = load(cut, mode);
            // Mode 1 reads everything before the value area; mode 0 stops before the lookups.
            uint64_t needed = mode == 1 ? h.value_area_off : h.start_values_off;
            if (length < needed) {
                EXPECT_FALSE(loaded);
                EXPECT_GT(take_delivered_messages().size(), 0u);
            }
            EXPECT_TRUE(no_file_open());
        }
        // The values of a cut file are never all there.
        EXPECT_TRUE(read_values(file, n_slots).empty());
        take_delivered_messages();
    }
}

}  // namespace
