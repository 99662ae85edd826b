// Binary model files of the other byte order: a checked model with a macro, a range, a
// lookup, comments, a sketch view (node, arrow and picture objects in a heap pool), a
// cached-list table, a protected block and graph and settings texts is written here, turned
// into the other byte order and converted back on opening; damaged foreign files are
// refused with a message and left as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "engine/model/model_services.h"
#include "engine/model/tests/slots_test_model.h"
#include "engine/runtime/engine_services.h"
#include "engine/runtime/file_kinds.h"
#include "engine/runtime/file_table.h"
#include "engine/runtime/memory.h"
#include "engine/rundata/foreign_order.h"
#include "engine/rundata/run_export.h"
#include "engine/rundata/run_file_reader.h"
#include "engine/runtime/message_ids.h"
#include "engine/sketch/sketch_view.h"
#include "../../runtime/tests/test_support.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/message_tally.h"

namespace {

constexpr float rate_value = 3.14159f;       // its f32 bits stand in nodes and stored texts
constexpr uint32_t object_sentinel = 0x11223344u;  // a node object's first value
constexpr int16_t arrow_sentinel = 0x1357;   // an arrow point's x
constexpr uint32_t list_sentinel = 0xA1B2C3D4u;  // a word of a cached-list block
constexpr char graph_text[] = "*graphs of the model\n";
constexpr char settings_text[] = "*settings of the model\n";

int write_graph_text(model_hnd, int file)
{
    return file_write(file, graph_text, sizeof graph_text - 1) == sizeof graph_text - 1;
}
int write_settings_text(model_hnd, int file)
{
    return file_write(file, settings_text, sizeof settings_text - 1) == sizeof settings_text - 1;
}

// Byte positions where the value's bytes stand in native order.
template <typename T> std::vector<size_t> occurrences(const std::string &bytes, T value)
{
    std::string pattern(reinterpret_cast<const char *>(&value), sizeof value);
    std::vector<size_t> at;
    for (size_t p = bytes.find(pattern); p != std::string::npos; p = bytes.find(pattern, p + 1)) at.push_back(p);
    return at;
}

class ForeignBinaryModel : public SlotsModel {
protected:
    std::optional<services_scope<tag_engine_services>> text_writers;

protected:
    test_support::temp_folder folder{"foreign"};
    std::string path(const std::string &name) const { return folder.file(name); }

    void SetUp() override
    {
        SlotsModel::SetUp();
        ASSERT_TRUE(load({":MACRO: SCALE(IN, DEL)", "SCALE = IN * DEL * 3.14159 ~ widgets ~ the scaled input |", ":END OF MACRO:",
                          "region : north, south ~~|",
                          "stock = INTEG(inflow, 10) ~ widgets ~ what is kept |",
                          "inflow = SCALE(rate, 2) * effect(Time) ~ widgets ~~|",
                          "rate = 3.14159 ~ widgets ~ a constant {with a nested comment} |",
                          "effect((0,0),(1,2),(2,3)) ~~|", "start = INITIAL(5) ~~|"}));
        check();
        ASSERT_EQ(head()->check_passed, 1);
        add_sketch_view();
        add_list_cache();
        add_protected_block();
        tag_engine_services writers{};
        writers.write_model_graph_section = write_graph_text;
        writers.write_model_settings_section = write_settings_text;
        text_writers.emplace(writers);
        reset_message_counts();
        take_delivered_messages();
    }
    void TearDown() override
    {
        text_writers.reset();
        if (model && model_head(model)->run_file_block) (*model_head(model)->run_file_block)->magic = hblk_magic;
        SlotsModel::TearDown();
    }

    // One view whose heap pool holds a variable object with colours and a font, an arrow
    // with two points and a colour, and a picture object that owns a 24-byte record.
    void add_sketch_view()
    {
        tag_hblk_head **pool = hblk_heap_create(0, 0, 0);
        uint32_t node_off = hblk_heap_alloc(pool, node_full_bytes, 1, 0);
        auto *node = reinterpret_cast<tag_node_object *>(hblk_bytes(pool, node_off));
        node->size = node_full_bytes;
        node->kind = sketch_kind_variable;
        node->reference = sym("stock");
        node->x = 120;
        node->y = 240;
        node->width = 40;
        node->height = 20;
        node->extras = node_extras_face;
        node->values[0] = static_cast<int32_t>(object_sentinel);
        node->colour_a = 0x00FF00;
        node->font.colour = 0x0000FF;

        uint32_t arrow_off = hblk_heap_alloc(pool, 16 + 8 + 8, 1, 0);
        auto *arrow = reinterpret_cast<tag_arrow_object *>(hblk_bytes(pool, arrow_off));
        arrow->size = 16 + 8 + 8;
        arrow->kind = sketch_kind_arrow;
        arrow->from = 1;
        arrow->to = 3;
        arrow->extras = arrow_extras_colour;
        arrow->n_points = 2;
        auto *points = reinterpret_cast<tag_arrow_point *>(arrow + 1);
        points[0] = {arrow_sentinel, 77};
        points[1] = {300, 400};

        uint32_t picture_off = hblk_heap_alloc(pool, node_plain_bytes, 1, 0);
        auto *picture = reinterpret_cast<tag_node_object *>(hblk_bytes(pool, picture_off));
        picture->size = node_plain_bytes;
        picture->kind = sketch_kind_bitmap;
        auto *record = static_cast<uint8_t *>(sized_alloc(24));
        const uint32_t length = 24;
        std::memcpy(record, &length, 4);
        std::memcpy(record + 4, "BM picture bytes....", 20);
        std::memcpy(hblk_bytes(pool, picture_off) + sketch_object_data_byte, &record, sizeof record);

        auto *view = static_cast<tag_sketch_view *>(sized_alloc(sizeof(tag_sketch_view)));
        view->capacity = 8;
        view->object_count = 4;
        view->objects = static_cast<uint32_t *>(sized_alloc(8 * 4));
        view->objects[1] = node_off;
        view->objects[2] = arrow_off;
        view->objects[3] = picture_off;
        view->pool = pool;
        view->table_flags = sketch_view_object_offsets;
        view_record(view)->zoom = 100;
        head()->sketch_views = view;
        head()->sketch_view_count = 1;
    }

    void add_list_cache()
    {
        auto *table = static_cast<uint8_t *>(sized_alloc(list_cache_table_bytes));
        tag_hblk_head **block = hblk_create(16, 0, 0);
        uint32_t off = hblk_append(block, 8, 0);
        hblk_ptr(block, off)[0] = list_sentinel;
        reinterpret_cast<tag_hblk_head ***>(table)[3] = block;
        const uint32_t entries = 2;
        std::memcpy(table + list_cache_entry_count_byte, &entries, 4);
        auto *entry_bytes = static_cast<uint8_t *>(sized_alloc(entries * list_cache_entry_bytes));
        std::memcpy(table + list_cache_entries_byte, &entry_bytes, sizeof entry_bytes);
        head()->list_cache = reinterpret_cast<tag_hblk_head ***>(table);
    }

    // A protected block without a password: its magic word holds the hash of its data,
    // which the reader checks, so a body swapped by mistake would not load.
    void add_protected_block()
    {
        tag_hblk_head **block = hblk_create(16, 0, 0);
        uint32_t off = hblk_append(block, 12, 0);
        std::memcpy(hblk_bytes(block, off) + 1, "\x01\x02\x03\x04\x05\x06", 6);
        (*block)->magic = protected_block_hash(hblk_bytes(block, hblk_header_words), ((*block)->curind - 5) * 4);
        head()->run_file_block = block;
    }

    // Writes the model as a binary model file under the name (mode 4 keeps a known
    // extension) and returns its bytes.
    std::string export_model(const std::string &name)
    {
        head()->tool_entry = 1;  // the graph section is written for models with tools
        EXPECT_EQ(export_run_file(model, -1, path(name).c_str(), 4), 0);
        head()->tool_entry = 0;
        return test_support::read_file(path(name));
    }

    static std::string foreign_of(const std::string &native)
    {
        std::string image = native;
        EXPECT_EQ(swap_run_file_image(reinterpret_cast<uint8_t *>(image.data()), static_cast<int64_t>(image.size()), 0),
                  1);
        return image;
    }

    // Opens the file as the readers do; the result of open_run_file, the file closed again.
    int open_and_close(const std::string &file, int kind)
    {
        tag_run_header h{};
        int index = open_run_file(file.c_str(), &h, 0, -1, kind);
        if (index >= 0) file_close_handle(index);
        return index;
    }
};

// Written here, turned into the other byte order, then converted on opening under the x
// extension and under classic ones: the converted file is the native file byte for byte,
// through the second temporary name when the first is taken, and loads as a binary model.
TEST_F(ForeignBinaryModel, ConvertsBackToTheFileThisMachineWrote)
{
    struct row {
        int id;
        const char *name;
        int kind;
        uint32_t version;
    } const rows[] = {{1, "model.ymfx", 40, 364}, {2, "model.ymf", file_kind_binary_model, 300}, {3, "model.mdl", 2, 364}};
    for (const row &r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.id));
        std::string file = path(r.name);
        std::string native = export_model(r.name);
        tag_run_header h;
        std::memcpy(&h, native.data(), sizeof h);
        ASSERT_EQ(h.version, r.version);
        ASSERT_EQ(h.kind, 'H');
        ASSERT_NE(uint64_t{h.state_off}, 0u);
        EXPECT_EQ(native.compare(h.state_off, sizeof graph_text - 1, graph_text), 0);
        EXPECT_EQ(native.compare(h.extra_off, sizeof settings_text - 1, settings_text), 0);

        std::string foreign = foreign_of(native);
        EXPECT_EQ(static_cast<uint8_t>(foreign[89]), 101);
        EXPECT_EQ(foreign.substr(h.state_off), native.substr(h.state_off)) << "the texts keep their bytes";
        // Known values stand reversed wherever they stand: the f32 bits of 3.14159 in the
        // nodes and stored texts of the rate and of the macro, a node object's value, an
        // arrow point.
        auto rate_at = occurrences(native, rate_value);
        EXPECT_GE(rate_at.size(), 4u);
        for (size_t at : rate_at) {
            std::string reversed = native.substr(at, 4);
            std::reverse(reversed.begin(), reversed.end());
            EXPECT_EQ(foreign.substr(at, 4), reversed) << "f32 of the rate at " << at;
        }
        for (size_t at : occurrences(native, object_sentinel)) EXPECT_EQ(foreign.substr(at, 4), "\x11\x22\x33\x44");
        for (size_t at : occurrences(native, arrow_sentinel)) EXPECT_EQ(foreign.substr(at, 2), "\x13\x57");
        for (size_t at : occurrences(native, list_sentinel)) EXPECT_EQ(foreign.substr(at, 4), "\xA1\xB2\xC3\xD4");
        EXPECT_EQ(occurrences(native, object_sentinel).size(), 1u);

        test_support::write_file(file, foreign);
        test_support::write_file(path("temp000.tmp"), "taken");
        model_hnd loaded = load_run_file(file.c_str(), 2, r.kind, 0, 0);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(model_head(loaded)->sketch_view_count, 1);
        EXPECT_NE(model_head(loaded)->run_file_block, nullptr);
        free_model(loaded, 0);
        EXPECT_EQ(test_support::read_file(file), native);
        EXPECT_EQ(test_support::read_file(path("temp000.tmp")), "taken");
        EXPECT_FALSE(std::filesystem::exists(path("temp001.tmp")));
        EXPECT_EQ(message_count(msg_error), 0);
        std::filesystem::remove(path("temp000.tmp"));
    }
}

// A package's member is converted into an open output file, which the caller keeps.
TEST_F(ForeignBinaryModel, ConvertsIntoAnOutputFile)
{
    std::string native = export_model("model.ymfx");
    test_support::write_file(path("foreign.ymfx"), foreign_of(native));
    int in = file_open(path("foreign.ymfx").c_str(), 0);
    int out = file_create(path("out.ymfx").c_str(), 0, 0);
    ASSERT_GE(in, 0);
    ASSERT_GE(out, 0);
    tag_run_header h{};
    EXPECT_EQ(convert_foreign_run_file(out, &h, in, nullptr), out);
    file_close_handle(out);
    EXPECT_EQ(test_support::read_file(path("out.ymfx")), native);
}

// Cut anywhere in the model part, or with a structure field broken, a foreign binary model
// is refused with message 1629 and stays as it was.
TEST_F(ForeignBinaryModel, DamagedFilesAreRefusedWithAMessage)
{
    std::string native = export_model("model.ymfx");
    tag_run_header h;
    std::memcpy(&h, native.data(), sizeof h);
    std::string foreign = foreign_of(native);
    std::string file = path("damaged.ymfx");
    auto expect_refused = [&](const std::string &bytes, const std::string &what) {
        SCOPED_TRACE(what);
        take_delivered_messages();
        reset_message_counts();
        test_support::write_file(file, bytes);
        EXPECT_EQ(open_and_close(file, 40), -1);
        EXPECT_EQ(message_count(msg_error), 1);
        auto messages = take_delivered_messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].text.find(GetResourceString(msg_cannot_convert)), std::string::npos);
        EXPECT_EQ(messages[0].kind, msg_error);
        EXPECT_EQ(test_support::read_file(file), bytes);
    };
    for (uint64_t cut = 330; cut < h.extra_off; cut += 97) expect_refused(foreign.substr(0, cut), "cut at " + std::to_string(cut));

    // Structure the walk relies on: the view's object count above its capacity, the
    // equation heap's magic, the picture record's length, the start-value offset.
    size_t view_at = foreign.find(std::string("\x00\x04\x00\x08", 4));
    ASSERT_NE(view_at, std::string::npos) << "object count 4 and capacity 8, big-endian";
    std::string bad = foreign;
    bad[view_at + 1] = 9;
    expect_refused(bad, "object count above the capacity");
    size_t picture_at = foreign.find(std::string("\x00\x00\x00\x18" "BM picture", 14));
    ASSERT_NE(picture_at, std::string::npos);
    bad = foreign;
    bad[picture_at + 3] = 2;
    expect_refused(bad, "picture record of 2 bytes");
    bad = foreign;
    bad[100 + 7] ^= 4;
    expect_refused(bad, "start values elsewhere");
    std::string magic("\xBF\x4C\x37\xA1", 4);
    size_t last_head = foreign.rfind(magic, h.start_values_off);
    ASSERT_NE(last_head, std::string::npos);
    bad = foreign;
    bad[last_head] = 0;
    expect_refused(bad, "broken block magic");
}

// Random damage anywhere never crashes or hangs the conversion: a file that cannot be
// converted gives -1 with a message, and one that converts opens.
TEST_F(ForeignBinaryModel, RandomDamageNeverCrashes)
{
    std::string foreign = foreign_of(export_model("model.ymfx"));
    std::mt19937 random(20240917u);
    std::string file = path("mutant.ymfx");
    for (int trial = 0; trial < 1500; trial++) {
        std::string bytes = foreign;
        for (int c = 1 + static_cast<int>(random() % 4); c > 0; c--)
            bytes[random() % bytes.size()] = static_cast<char>(random());
        test_support::write_file(file, bytes);
        reset_message_counts();
        take_delivered_messages();
        int index = open_and_close(file, 40);
        if (index == -1) {
            EXPECT_FALSE(take_delivered_messages().empty()) << "trial " << trial;
        }
        for (const char *temp : {"temp000.tmp", "temp001.tmp"}) EXPECT_FALSE(std::filesystem::exists(path(temp)));
    }
}

}  // namespace
