// Test fixture of the loaded-run tests: a small checked model, and run data files written
// through the run writer from series given by hand (one value per saved time per saved
// slot), in a private temporary folder.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/model/tests/slots_test_model.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/scratch.h"
#include "engine/rundata/loaded_runs.h"
#include "engine/rundata/run_file_writer.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/runtime/tests/shared/engine_fixture.h"

class RunFiles : public SlotsModel {
protected:
    test_support::temp_folder temp{"runs"};
    std::filesystem::path folder;
    std::vector<std::vector<uint8_t>> maps;
    std::vector<std::vector<double>> stored;
    std::vector<save_record> records;

    void SetUp() override
    {
        SlotsModel::SetUp();
        // tests that count records start from a new run table, whatever ran before
        release_run_table();
        folder = temp.path();
        ASSERT_TRUE(load({"stock = INTEG(inflow, 10) ~~|", "inflow = rate * 2 ~~|", "rate = 3 ~~|",
                          "start = INITIAL(5) ~~|", "effect((0,0),(1,2),(2,3)) ~~|"}));
        check();
        ASSERT_EQ(head()->check_passed, 1);
    }
    void TearDown() override
    {
        release_run_table();
        engine_test::use_model(nullptr);
        SlotsModel::TearDown();
    }

    std::string path(const std::string &name) { return (folder / name).string(); }
    int64_t slot(const char *name) { return entry(name)->first_slot; }

    // Writes a run whose saved slots take the given series (slot name -> one value per
    // saved time; missing_value at time 0 stores nothing there). Saved slots not named keep
    // the value 1 throughout. Returns the path written.
    std::string write_run(const std::string &name, const std::vector<double> &times,
                          std::map<std::string, std::vector<double>> series, bool compress = false)
    {
        tag_model_block *m = head();
        uint64_t n_slots = m->level_slot_count + m->aux_slot_count;
        std::vector<int64_t> saved_slots;
        for (uint64_t s = 0; s < n_slots; s++) {
            int t = m->slot_types[s];
            if (t != INITIAL && t != CONSTANT && t != UNCHANGABLE_CONSTANT && t != EXG && t != EXG_DYNAMIC &&
                t != DATA_EQ)
                saved_slots.push_back(static_cast<int64_t>(s));
        }
        std::vector<std::vector<double>> by_slot;
        for (int64_t s : saved_slots) {
            std::vector<double> values(times.size(), 1.0);
            if (s == 0) values = times;
            for (auto &[var, v] : series)
                if (slot(var.c_str()) == s) values = v;
            by_slot.push_back(values);
        }
        // The change maps and values of the save chain, as the save step makes them.
        size_t n = times.size();
        maps.assign((n + 7) / 8, std::vector<uint8_t>(saved_slots.size(), 0));
        stored.assign(n, {});
        records.assign(n, save_record{});
        for (size_t i = 0; i < n; i++) {
            uint32_t bit = 1u << (i % 8);
            for (size_t k = 0; k < saved_slots.size(); k++) {
                double previous = i == 0 ? missing_value : by_slot[k][i - 1];
                if (by_slot[k][i] != previous) {
                    maps[i / 8][k] |= bit;
                    stored[i].push_back(by_slot[k][i]);
                }
            }
            records[i].next = i + 1 < n ? &records[i + 1] : nullptr;
            records[i].change_map = maps[i / 8].data();
            records[i].change_bit = bit;
            records[i].values = stored[i].data();
        }
        std::vector<double> vals(m->value_vector, m->value_vector + n_slots);
        vals[slot("start")] = 5;
        std::vector<double> last(n_slots, 0.0);
        reinterpret_cast<uint8_t *>(m->settings)[settings_compress_byte] = compress ? 1 : 0;
        tag_run_output run{};
        run.model = model;
        run.vals = vals.data();
        run.save_types = m->slot_types;
        run.last_saved = last.data();
        std::string file = path(name);
        EXPECT_GE(write_run_file(&run, file.c_str(), &records[0], nullptr), 0) << file;
        return file;
    }

    // The standard run: saved every 1 from 0 to 4.
    std::string write_standard_run(const std::string &name = "base.ydfx", bool compress = false)
    {
        return write_run(name, {0, 1, 2, 3, 4},
                         {{"stock", {10, 10, 16, 16, 22}}, {"inflow", {missing_value, 6, 6, 7, 8}}}, compress);
    }

    // True when a message of that kind was delivered whose text starts with the message's
    // text up to its first placeholder.
    bool delivered_message(int number, int kind)
    {
        collect_messages();
        std::string text = GetResourceString(number);
        text = text.substr(0, text.find('%'));
        for (const tag_delivered_message &m : delivered)
            if (m.kind == kind && m.text.compare(0, text.size(), text) == 0) return true;
        return false;
    }
};
