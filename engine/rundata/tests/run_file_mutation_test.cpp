// A bounded random-mutation test of the run data file reader: good files (plain, compressed
// and of the other byte order) with a few bytes changed, loaded in every mode and their
// values read. It looks for crashes and hangs, and for failures that give no message; the
// seed is fixed so that a failing case can be replayed by its number.
#include <gtest/gtest.h>

#include <random>

#include "engine/model/model_services.h"
#include "engine/rundata/foreign_order.h"
#include "engine/rundata/run_export.h"
#include "engine/rundata/tests/run_file_fixture.h"
#include "engine/runtime/message_tally.h"

using namespace run_fixture;

namespace {

class RunFileMutation : public RunFileTest {};

TEST_F(RunFileMutation, MutatedFilesFailWithAMessage)
{
    std::vector<std::string> seeds;
    for (bool compress : {false, true}) {
        hand_run run(40);
        run.set_compression(compress);
        std::string file = path("seed.ydfx");
        ASSERT_GE(run.write(file), 0);
        seeds.push_back(test_support::read_file(file));
    }
    // A file of the other byte order, which opening converts.
    std::string foreign = seeds[0];
    ASSERT_EQ(swap_run_file_image(reinterpret_cast<uint8_t *>(foreign.data()), static_cast<int64_t>(foreign.size()), 0), 1);
    seeds.push_back(foreign);
    // A binary model file with a sketch view whose object owns a picture record.
    {
        model_hnd model = new_model(nullptr, 1, 0);
        auto *view = static_cast<tag_sketch_view *>(sized_alloc(sizeof(tag_sketch_view)));
        view->capacity = 2;
        view->object_count = 2;
        view->table_flags = sketch_view_object_offsets;
        view->objects = static_cast<uint32_t *>(sized_alloc(2 * 4));
        view->pool = hblk_create(64, 0, 0);
        view->objects[1] = hblk_append(view->pool, 12, 0);
        auto *record = static_cast<uint8_t *>(sized_alloc(8));
        const uint32_t length = 8;
        std::memcpy(record, &length, 4);
        uint8_t *object = hblk_bytes(view->pool, view->objects[1]);
        object[sketch_object_kind_byte] = 30;
        std::memcpy(object + sketch_object_data_byte, &record, sizeof record);
        model_head(model)->sketch_views = view;
        model_head(model)->sketch_view_count = 1;
        std::string file = path("seed.ymfx");
        ASSERT_EQ(export_run_file(model, -1, file.c_str(), 1), 0);
        free_model(model, 0);
        seeds.push_back(test_support::read_file(file));
    }
    take_delivered_messages();

    std::mt19937 random(20240611u);
    const std::string file = path("mutant.ydfx");
    const int trials = 4000;
    for (int trial = 0; trial < trials; trial++) {
        std::string bytes = seeds[trial % seeds.size()];
        int changes = 1 + static_cast<int>(random() % 6);
        for (int c = 0; c < changes; c++) {
            // Half the changes land in the header and the model part, where the structure is.
            size_t limit = random() % 2 ? bytes.size() : std::min<size_t>(bytes.size(), 1200);
            size_t at = random() % limit;
            switch (random() % 4) {
            case 0: bytes[at] = static_cast<char>(random()); break;
            case 1: bytes[at] = static_cast<char>(0xFF); break;
            case 2: bytes[at] = 0; break;
            default: bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8))); break;
            }
        }
        if (random() % 8 == 0) bytes.resize(random() % bytes.size());
        test_support::write_file(file, bytes);

        for (int mode : {0, 1, 2}) {
            reset_message_counts();
            if (!load_and_free_run(file, mode)) {
                ASSERT_FALSE(take_delivered_messages().empty()) << "trial " << trial << " mode " << mode;
            }
        }
        read_values(file, n_slots);
        take_delivered_messages();
    }
}

}  // namespace
