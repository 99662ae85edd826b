// Exported models read back: a binary model with a sketch view (object table, object pool
// and the picture records its objects own) under the x and the classic extensions, and the
// model part of a run written under a classic extension.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/model/model_services.h"
#include "engine/rundata/run_export.h"
#include "engine/rundata/tests/run_file_fixture.h"
#include "engine/runtime/tests/shared/engine_fixture.h"

using namespace run_fixture;

namespace {

// One view of three table entries (entry 0 unused): a picture object of kind 31 that owns
// a 16-byte record, and a plain object of kind 5. Word offsets of the objects in the pool.
struct sketch_fixture {
    uint32_t picture_off = 0, plain_off = 0;

    void add_to(model_hnd model, bool heap_pool)
    {
        tag_hblk_head **pool = heap_pool ? hblk_heap_create(0, 0, 0) : hblk_create(64, 0, 0);
        picture_off = heap_pool ? hblk_heap_alloc(pool, 16, 1, 0) : hblk_append(pool, 16, 0);
        plain_off = heap_pool ? hblk_heap_alloc(pool, 16, 1, 0) : hblk_append(pool, 16, 0);
        hblk_bytes(pool, picture_off)[sketch_object_kind_byte] = 31;
        hblk_bytes(pool, plain_off)[sketch_object_kind_byte] = 5;
        auto *record = static_cast<uint32_t *>(sized_alloc(16));
        record[0] = 16;
        record[1] = 0xCAFE;
        record[3] = 77;
        std::memcpy(hblk_bytes(pool, picture_off) + sketch_object_data_byte, &record, sizeof record);

        auto *views = static_cast<tag_sketch_view *>(sized_alloc(sizeof(tag_sketch_view)));
        views->capacity = 4;
        views->object_count = 3;
        views->objects = static_cast<uint32_t *>(sized_alloc(4 * 4));
        views->objects[1] = picture_off;
        views->objects[2] = plain_off;
        views->pool = pool;
        views->table_flags = sketch_view_object_offsets;
        views->fields_16[0] = 0x5A;
        tag_model_block *m = model_head(model);
        m->sketch_views = views;
        m->sketch_view_count = 1;
    }

    void expect_in(model_hnd model)
    {
        const tag_model_block *m = model_head(model);
        ASSERT_EQ(m->sketch_view_count, 1);
        const tag_sketch_view *view = m->sketch_views;
        ASSERT_NE(view->objects, nullptr);
        ASSERT_NE(view->pool, nullptr);
        EXPECT_EQ(view->object_count, 3);
        EXPECT_EQ(view->fields_16[0], 0x5A);
        EXPECT_EQ(view->objects[1], picture_off);
        EXPECT_EQ(view->objects[2], plain_off);
        const uint8_t *picture = hblk_bytes(view->pool, picture_off);
        EXPECT_EQ(picture[sketch_object_kind_byte], 31);
        const uint32_t *record = nullptr;
        std::memcpy(&record, picture + sketch_object_data_byte, sizeof record);
        ASSERT_NE(record, nullptr) << "the picture record comes back with its object";
        EXPECT_EQ(record[0], 16u);
        EXPECT_EQ(record[1], 0xCAFEu);
        EXPECT_EQ(record[3], 77u);
        EXPECT_EQ(hblk_bytes(view->pool, plain_off)[sketch_object_kind_byte], 5);
    }
};

using ExportLoad = RunFileTest;

TEST_F(ExportLoad, BinaryModelWithASketchViewReadsBack)
{
    struct row {
        int id;
        const char *name;
        uint32_t version;
        bool heap_pool;
    } const rows[] = {{1, "viewed.ymfx", 364, false}, {2, "heap.ymfx", 364, true}, {3, "viewed.ymf", 300, false}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.id);
        model_hnd model = new_model(nullptr, 1, 0);
        sketch_fixture sketch;
        sketch.add_to(model, r.heap_pool);
        std::string file = path(r.name);
        ASSERT_EQ(export_run_file(model, -1, file.c_str(), 1), 0);
        ASSERT_EQ(file_header(file).version, r.version);

        int kind = file_kind_of(file.c_str(), file_kind_none);
        model_hnd back = load_run_file(file.c_str(), 2, kind, 0, 0);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(engine_test::message_count(msg_error), 0);
        sketch.expect_in(back);
        EXPECT_EQ(model_head(back)->symbol_count, model_head(model)->symbol_count);
        free_model(back, 0);
        free_model(model, 0);
    }
}

TEST_F(ExportLoad, RunModelWrittenUnderAClassicExtensionReadsBack)
{
    hand_run run(3);
    model_hnd model = run.model;
    reinterpret_cast<tag_run_header *>(model_head(model)->settings)->kind = 'R';
    std::string file = path("old_name.ydf");
    int index = export_run_file(model, -1, file.c_str(), 0);
    ASSERT_GE(index, 0);
    // the header with its offsets goes in last, as the run writer puts it
    ASSERT_EQ(file_seek(index, 0, 0), 0);
    ASSERT_EQ(file_write(index, model_head(model)->settings, run_header_bytes), run_header_bytes);
    ASSERT_EQ(file_commit(index), 1);
    ASSERT_EQ(file_header(file).version, 300u) << "the classic writer's version, in the 320-byte header";

    model_hnd back = load_run_file(file.c_str(), 1, file_kind_of(file.c_str(), file_kind_none), 0, 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(engine_test::message_count(msg_error), 0);
    ASSERT_NE(model_head(back)->value_vector, nullptr);
    for (int s = 0; s < n_slots; s++) EXPECT_EQ(model_head(back)->value_vector[s], 10.0 * s + 0.125) << s;
    ASSERT_EQ(uint64_t{model_head(back)->lookup_count}, 1u);
    const auto *rec = static_cast<const tag_lookup_rec *>(model_head(back)->lookup_records);
    EXPECT_EQ(rec->count, 3);
    EXPECT_EQ(rec->x_offset, 5u);
    EXPECT_EQ(rec->y_offset, 8u);
    free_model(back, 0);
}

}  // namespace
