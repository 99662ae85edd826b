// Exported models read back: a binary model with a sketch view (object table, object pool
// and the picture records its objects own) under the x and the classic extensions, one
// with cached lists that must hold none of the writer's addresses, and the model part of
// a run written under a classic extension.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/model/model_services.h"
#include "engine/rundata/run_export.h"
#include "engine/rundata/tests/run_file_fixture.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/runtime/message_tally.h"

using namespace run_fixture;

namespace {

// One view of three table entries (entry 0 unused): a picture object of kind 31 that owns
// a 16-byte record, and a plain object of kind 5. Word offsets of the objects in the pool.
struct sketch_fixture {
    // Set by add_to() and compared by expect_in(), so one fixture object has to do both, in that
    // order.
    uint32_t picture_off = 0, plain_off = 0;

    // Builds the view by hand and hangs it on the model. Tests then free only the model. With
    // heap_pool the two objects are allocated from a heap block, otherwise they are appended to a
    // plain one, so both pool forms go through the writer.
    void add_to(model_hnd model, bool heap_pool)
    {
        tag_hblk_head **pool = heap_pool ? hblk_heap_create(0, 0, 0) : hblk_create(64, 0, 0);
        picture_off = heap_pool ? hblk_heap_alloc(pool, 16, 1, 0) : hblk_append(pool, 16, 0);
        plain_off = heap_pool ? hblk_heap_alloc(pool, 16, 1, 0) : hblk_append(pool, 16, 0);
        hblk_bytes(pool, picture_off)[sketch_object_kind_byte] = 31;
        hblk_bytes(pool, plain_off)[sketch_object_kind_byte] = 5;
        auto *record = static_cast<uint32_t *>(sized_alloc(16));
        // The first word holds the record's own length in bytes, equal to the allocation. Word 2
        // is neither set here nor checked later.
        record[0] = 16;
        record[1] = 0xCAFE;
        record[3] = 77;
        // The object holds the record's address, not its contents. That address means nothing in
        // another process, so the record itself has to travel in the file and the pointer has to
        // be made anew on loading.
        std::memcpy(hblk_bytes(pool, picture_off) + sketch_object_data_byte, &record, sizeof record);

        auto *views = static_cast<tag_sketch_view *>(sized_alloc(sizeof(tag_sketch_view)));
        views->capacity = 4;
        // Counts the unused entry 0, so the valid indexes are 1 and 2, while the table has room
        // for four.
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

    // A failed ASSERT leaves only this helper, and the calling test goes on. The asserts come
    // first because the later lines read through these pointers.
    void expect_in(model_hnd model)
    {
        const tag_model_block *m = model_head(model);
        ASSERT_EQ(m->sketch_view_count, 1);
        const tag_sketch_view *view = m->sketch_views;
        ASSERT_NE(view->objects, nullptr);
        ASSERT_NE(view->pool, nullptr);
        EXPECT_EQ(view->object_count, 3);
        EXPECT_EQ(view->fields_16[0], 0x5A);
        // Pool offsets must survive the round trip unchanged, for the heap pool too, because the
        // table refers to objects by offset.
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

// Rows 1 and 2 write the x extension with each pool form, and row 3 writes the classic extension.
// The version in the written header shows which layout the name selected.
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
        // With 1 as the last argument the export finishes the file and returns 0. The run test at
        // the end passes 0 instead and gets back a file index that it still has to write to and
        // commit.
        ASSERT_EQ(export_run_file(model, -1, file.c_str(), 1), 0);
        ASSERT_EQ(file_header(file).version, r.version);

        int kind = file_kind_of(file.c_str(), file_kind_none);
        model_hnd back = load_run_file(file.c_str(), 2, kind, 0, 0);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(message_count(msg_error), 0);
        sketch.expect_in(back);
        EXPECT_EQ(model_head(back)->symbol_count, model_head(model)->symbol_count);
        free_model(back, 0);
        free_model(model, 0);
    }
}

// A cached-list table with one list block (in slot 3) and two entries.
void add_list_cache(model_hnd model)
{
    // The table is raw bytes: block handles at the front, then an entry count and a pointer to the
    // entries at fixed byte positions. It therefore holds two kinds of address, the block handle
    // and the entries pointer.
    auto *table = static_cast<uint8_t *>(sized_alloc(list_cache_table_bytes));
    tag_hblk_head **block = hblk_create(16, 0, 0);
    hblk_ptr(block, hblk_append(block, 8, 0))[0] = 0xBEEF;
    reinterpret_cast<tag_hblk_head ***>(table)[3] = block;
    const uint32_t entries = 2;
    std::memcpy(table + list_cache_entry_count_byte, &entries, 4);
    auto *entry_bytes = static_cast<uint8_t *>(sized_alloc(entries * list_cache_entry_bytes));
    // A uniform fill lets the reading side test any entry byte, and it looks at the very last one.
    std::memset(entry_bytes, 0x11, entries * list_cache_entry_bytes);
    std::memcpy(table + list_cache_entries_byte, &entry_bytes, sizeof entry_bytes);
    model_head(model)->list_cache = reinterpret_cast<tag_hblk_head ***>(table);
}

// The addresses a binary model file must not hold: those of the view's object table, pool
// and picture record, and of the cached lists' block and entries.
std::vector<uint64_t> host_addresses(model_hnd model)
{
    // Needs both the sketch view and the list cache in place, since it reads through them. The
    // result order is object table, pool, picture record, list block, entries, and the index in a
    // failure message follows it. Pointers are taken to be 8 bytes wide.
    const tag_model_block *m = model_head(model);
    const tag_sketch_view *view = m->sketch_views;
    const uint8_t *table = reinterpret_cast<const uint8_t *>(m->list_cache);
    uint64_t record = 0, entries = 0;
    std::memcpy(&record, hblk_bytes(view->pool, view->objects[1]) + sketch_object_data_byte, 8);
    std::memcpy(&entries, table + list_cache_entries_byte, 8);
    return {reinterpret_cast<uintptr_t>(view->objects), reinterpret_cast<uintptr_t>(view->pool), record,
            reinterpret_cast<uintptr_t>(m->list_cache[3]), entries};
}

TEST_F(ExportLoad, BinaryModelHoldsNoHostAddressAndReadsBack)
{
    model_hnd model = new_model(nullptr, 1, 0);
    sketch_fixture sketch;
    sketch.add_to(model, false);
    add_list_cache(model);
    const std::vector<uint64_t> addresses = host_addresses(model);
    std::string file = path("kept.ymfx");
    ASSERT_EQ(export_run_file(model, -1, file.c_str(), 1), 0);
    // Writing must not swap or clear pointers in the live model for good. The same five addresses
    // have to be found again afterwards.
    EXPECT_EQ(host_addresses(model), addresses) << "the model in memory is left as it was";

    const std::string bytes = test_support::read_file(file);
    for (size_t i = 0; i < addresses.size(); i++) {
        // Searches for the address as its eight bytes in memory order, at any position in the
        // file, aligned or not.
        std::string word(reinterpret_cast<const char *>(&addresses[i]), 8);
        EXPECT_EQ(bytes.find(word), std::string::npos) << "address " << i;
    }

    model_hnd back = load_run_file(file.c_str(), 2, file_kind_of(file.c_str(), file_kind_none), 0, 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(message_count(msg_error), 0);
    sketch.expect_in(back);
    const uint8_t *table = reinterpret_cast<const uint8_t *>(model_head(back)->list_cache);
    ASSERT_NE(table, nullptr);
    tag_hblk_head **block = model_head(back)->list_cache[3];
    ASSERT_NE(block, nullptr);
    // The first word after the block head is where the single append in add_list_cache() put its
    // value.
    EXPECT_EQ(hblk_ptr(block, hblk_header_words)[0], 0xBEEFu);
    // Slot 2 was given no block, so it must come back null and not as a leftover value.
    EXPECT_EQ(model_head(back)->list_cache[2], nullptr);
    const uint8_t *entries = nullptr;
    std::memcpy(&entries, table + list_cache_entries_byte, sizeof entries);
    ASSERT_NE(entries, nullptr);
    // This is the last byte of the second entry, so the match shows that the entries were read to
    // their full length.
    EXPECT_EQ(entries[2 * list_cache_entry_bytes - 1], 0x11);
    free_model(back, 0);
    free_model(model, 0);
}

TEST_F(ExportLoad, RunModelWrittenUnderAClassicExtensionReadsBack)
{
    hand_run run(3);
    model_hnd model = run.model;
    reinterpret_cast<tag_run_header *>(model_head(model)->settings)->kind = 'R';
    std::string file = path("old_name.ydf");
    // The export leaves the file open and returns its index, which the seek, write and commit
    // below need. The header is written from the model's settings only after this call.
    int index = export_run_file(model, -1, file.c_str(), 0);
    ASSERT_GE(index, 0);
    // the header with its offsets goes in last, as the run writer puts it
    ASSERT_EQ(file_seek(index, 0, 0), 0);
    ASSERT_EQ(file_write(index, model_head(model)->settings, run_header_bytes), run_header_bytes);
    ASSERT_EQ(file_commit(index), 1);
    ASSERT_EQ(file_header(file).version, 300u) << "the classic writer's version, in the 320-byte header";

    model_hnd back = load_run_file(file.c_str(), 1, file_kind_of(file.c_str(), file_kind_none), 0, 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(message_count(msg_error), 0);
    ASSERT_NE(model_head(back)->value_vector, nullptr);
    // Slot 3, for example, holds 30.125. The fraction is one eighth, which a 4-byte float stores
    // exactly, so the comparison needs no tolerance.
    for (int s = 0; s < n_slots; s++) EXPECT_EQ(model_head(back)->value_vector[s], 10.0 * s + 0.125) << s;
    ASSERT_EQ(uint64_t{model_head(back)->lookup_count}, 1u);
    const auto *rec = static_cast<const tag_lookup_rec *>(model_head(back)->lookup_records);
    EXPECT_EQ(rec->count, 3);
    // Data starts right after the five head words. Three x values fill words 5 to 7, so y begins
    // at word 8.
    EXPECT_EQ(rec->x_offset, 5u);
    EXPECT_EQ(rec->y_offset, 8u);
    free_model(back, 0);
}

}  // namespace
