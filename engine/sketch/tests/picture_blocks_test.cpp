// Picture data on the sketch: packed picture blocks in both header forms, the size a
// bitmap brings, and bitmap pictures read from model text, copied, pasted, erased and
// written back with their side files.
#include "engine/sketch/picture_blocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/files/sketch_section.h"
#include "engine/runtime/memory.h"
#include "engine/sketch/sketch_sizes.h"
#include "engine/sketch/structure_paste.h"
#include "sketch_test_support.h"
#include "engine/runtime/tests/shared/set_preference.h"

namespace {

using sketch_test::model_file;
using test_support::read_file;
using test_support::temp_folder;
using test_support::write_file;

template <typename T>
void put(std::string &out, T value)
{
    out.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// A 24-bit bitmap file of width by height pixels (rows padded to 4 bytes); a negative
// height stores the rows top down.
std::string bitmap_file(int32_t width, int32_t height)
{
    int32_t rows = height < 0 ? -height : height;
    uint32_t row_bytes = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
    uint32_t pixels = row_bytes * static_cast<uint32_t>(rows);
    std::string b = "BM";
    put<uint32_t>(b, 54 + pixels);
    put<uint32_t>(b, 0);
    put<uint32_t>(b, 54);
    put<uint32_t>(b, 40);
    put<int32_t>(b, width);
    put<int32_t>(b, height);
    put<uint16_t>(b, 1);
    put<uint16_t>(b, 24);
    b.append(24, '\0');
    for (uint32_t i = 0; i < pixels; i++) b += static_cast<char>(i * 13);
    return b;
}

// bytes as a picture data block: its length, then the bytes.
std::vector<unsigned char> as_block(const std::string &bytes)
{
    std::string b;
    put<uint32_t>(b, static_cast<uint32_t>(bytes.size() + 4));
    b += bytes;
    return std::vector<unsigned char>(b.begin(), b.end());
}

std::string block_bytes(const void *block)
{
    uint32_t length;
    memcpy(&length, block, 4);
    return std::string(static_cast<const char *>(block), length);
}

TEST(PictureBlocks, PackedPictureReadsBackWithItsRows)
{
    tag_picture_header header{};
    header.kind = 0;
    header.width = 3;
    header.height = 2;
    header.row_bytes = 12;
    header.planes = 1;
    header.bits_per_pixel = 32;
    memset(header.spare, 0x5A, sizeof header.spare);  // a handle that must not be stored
    std::string rows;
    for (int i = 0; i < 24; i++) rows += static_cast<char>(i + 1);

    void *block = picture_to_block(&header, rows.data(), static_cast<uint32_t>(rows.size()));
    ASSERT_NE(block, nullptr);
    std::string bytes = block_bytes(block);
    ASSERT_EQ(bytes.size(), 36u + 24u);
    EXPECT_EQ(bytes.substr(24, 12), std::string(12, '\0'));
    EXPECT_EQ(bytes.substr(36), rows);

    tag_picture_bits bits;
    ASSERT_EQ(block_to_picture(block, &bits), 1);
    EXPECT_EQ(bits.old_form, 0);
    EXPECT_EQ(bits.width, 3);
    EXPECT_EQ(bits.height, 2);
    EXPECT_EQ(bits.row_bytes, 12);
    EXPECT_EQ(bits.bits_per_pixel, 32);
    ASSERT_EQ(bits.data_bytes, 24u);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(bits.data), bits.data_bytes), rows);
    sized_free(block);

    // fewer bytes than the rows need, and rows out of range, make no block
    EXPECT_EQ(picture_to_block(&header, rows.data(), 23), nullptr);
    header.height = 32001;
    EXPECT_EQ(picture_to_block(&header, rows.data(), 24), nullptr);
}

TEST(PictureBlocks, HeaderFormsAndRefusals)
{
    auto packed = [](int32_t kind, int32_t width, int32_t height, int32_t row_bytes, uint32_t data_bytes) {
        std::string b;
        put<uint32_t>(b, 36 + data_bytes);
        put<int32_t>(b, kind);
        put<int32_t>(b, width);
        put<int32_t>(b, height);
        put<int32_t>(b, row_bytes);
        b.append(16, '\0');
        b.append(data_bytes, '\x7');
        return std::vector<unsigned char>(b.begin(), b.end());
    };
    auto older = [](int16_t kind, int16_t height, int16_t width, uint32_t data_bytes) {
        std::string b;
        put<uint32_t>(b, 12 + data_bytes);
        put<int16_t>(b, kind);
        put<int16_t>(b, height);
        put<int16_t>(b, width);
        b.append(2, '\0');
        b.append(data_bytes, '\x7');
        return std::vector<unsigned char>(b.begin(), b.end());
    };
    struct row {
        int n;
        std::vector<unsigned char> block;
        int result, old_form, width, height, row_bytes;
    };
    const row rows[] = {
        {1, packed(10, 32000, 1, 1, 32000), 1, 0, 32000, 1, 1},
        {2, packed(0, 1, 4, 4, 16), 1, 0, 1, 4, 4},
        // out of range for the packed form, and not an older header either
        {3, packed(11, 2, 2, 8, 16), 0, 0, 0, 0, 0},
        {4, packed(0, 0, 2, 8, 16), 0, 0, 0, 0, 0},
        {5, packed(0, 2, 32001, 8, 16), 0, 0, 0, 0, 0},
        // a packed header whose rows are not all there
        {6, packed(0, 2, 2, 8, 15), 0, 0, 0, 0, 0},
        // the older form: kind, height, width, rows 8 bytes after the length
        {7, older(1, 2, 5, 10), 1, 1, 5, 2, 5},
        {8, older(0, 31999, 31999, 31999), 1, 1, 31999, 31999, 1},
        {9, older(0, 32000, 3, 40), 0, 0, 0, 0, 0},
        {10, older(-1, 2, 3, 12), 0, 0, 0, 0, 0},
        {11, older(0, 4, 4, 3), 0, 0, 0, 0, 0},
    };
    for (const row &r : rows) {
        tag_picture_bits bits;
        bits.width = 99;
        int result = block_to_picture(r.block.data(), &bits);
        EXPECT_EQ(result, r.result) << "row " << r.n;
        EXPECT_EQ(bits.old_form, r.old_form) << "row " << r.n;
        EXPECT_EQ(bits.width, r.width) << "row " << r.n;
        EXPECT_EQ(bits.height, r.height) << "row " << r.n;
        EXPECT_EQ(bits.row_bytes, r.row_bytes) << "row " << r.n;
    }
    tag_picture_bits bits;
    EXPECT_EQ(block_to_picture(nullptr, &bits), 0);
    std::vector<unsigned char> short_block = as_block("ab");
    EXPECT_EQ(block_to_picture(short_block.data(), &bits), 0);
}

TEST(PictureBlocks, BitmapSizeComesFromItsHeader)
{
    std::string core = "BM";
    put<uint32_t>(core, 26 + 4);
    put<uint32_t>(core, 0);
    put<uint32_t>(core, 26);
    put<uint32_t>(core, 12);
    put<uint16_t>(core, 7);
    put<uint16_t>(core, 9);
    put<uint16_t>(core, 1);
    put<uint16_t>(core, 24);
    core.append(4, '\0');
    std::string not_bitmap = bitmap_file(4, 4);
    not_bitmap[0] = 'X';
    struct row {
        int n;
        std::string file;
        int result, width, height;
    } rows[] = {
        {1, bitmap_file(40, 20), 1, 40, 20},
        {2, bitmap_file(5, -3), 1, 5, 3},  // stored top down
        {3, core, 1, 7, 9},
        {4, not_bitmap, 0, -1, -1},
        {5, bitmap_file(0, 3), 0, -1, -1},
        {6, bitmap_file(32001, 1).substr(0, 60), 0, -1, -1},
        {7, std::string("BM"), 0, -1, -1},
    };
    for (const row &r : rows) {
        std::vector<unsigned char> block = as_block(r.file);
        int w = -1, h = -1;
        EXPECT_EQ(bitmap_block_size(block.data(), &w, &h), r.result) << "row " << r.n;
        EXPECT_EQ(w, r.width) << "row " << r.n;
        EXPECT_EQ(h, r.height) << "row " << r.n;
    }
}

// A view with a bitmap picture (1), a word (2) and a comment (3), the picture's file
// named by its full path so that it is found wherever the model is read.
class BitmapPictures : public ::testing::Test {
protected:
    temp_folder files{"pictures"};
    std::string bitmap = bitmap_file(40, 20);

    std::string objects(int width, int height)
    {
        write_file(files.file("photo.bmp"), bitmap);
        return "30,1," + files.file("photo.bmp") + ",200,200," + std::to_string(width) + "," +
               std::to_string(height) + ",0,3,0,0,0,0,0,0,0,0,0,0,0,0\n" +
               "10,2,a,100,100,20,10,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n"
               "12,3,0,300,100,40,10,8,4,0,0,-1,0,0,0,0,0,0,0,0,0\nA note\n";
    }
    std::string write_section(model_hnd model, const std::string &path)
    {
        std::string out = files.file("section.txt");
        FILE *file = fopen(out.c_str(), "wb");
        EXPECT_EQ(write_sketch_section(model, path.c_str(), file, 0), 1);
        fclose(file);
        return read_file(out);
    }
    void TearDown() override { release_kept_structure(); }
};

TEST_F(BitmapPictures, SizeFollowsThePictureUnlessTheToolkitKeepsItsOwn)
{
    // the classic sketch always sizes an unshaped picture by its bitmap; the toolkit panel
    // keeps a size the object has (a resized picture)
    struct row {
        int n, toolkit, width, height, half_width, half_height;
    } rows[] = {
        {1, 0, 0, 0, 20, 10},
        {2, 0, 60, 7, 20, 10},
        {3, 1, 0, 0, 20, 10},
        {4, 1, 60, 7, 60, 7},
    };
    struct keep_toolkit {
        uint8_t value = session_preferences().toolkit_gui;
        ~keep_toolkit() { set_preference(&tag_engine_preferences::toolkit_gui, value); }
    } keep_toolkit;
    for (const row &r : rows) {
        set_preference(&tag_engine_preferences::toolkit_gui, static_cast<uint8_t>(r.toolkit));
        model_file m("a = 1 ~~|\n", objects(r.width, r.height));
        ASSERT_NE(m.edit.view, nullptr);
        ASSERT_NE(node_picture_data(sketch_node(m.edit.view, 1)), nullptr);
        ASSERT_EQ(size_sketch_object(&m.edit, 1, 0), 1);
        tag_node_object *picture = sketch_node(m.edit.view, 1);
        int w = picture->width, h = picture->height;
        EXPECT_EQ(w, r.half_width) << "row " << r.n;
        EXPECT_EQ(h, r.half_height) << "row " << r.n;
    }
}

TEST_F(BitmapPictures, PastedPictureOwnsACopyAndWritesItsOwnSideFile)
{
    model_file m("a = 1 ~~|\n", objects(20, 10));
    ASSERT_NE(m.edit.view, nullptr);
    view_object(m.edit.view, 1)[3] |= 0x01;
    view_object(m.edit.view, 3)[3] |= 0x01;
    ASSERT_EQ(copy_sketch_structure(&m.edit, 0), 1);
    ASSERT_EQ(paste_sketch_structure(&m.edit), 1);
    // the kept structure can be pasted again: each paste owns its own copy
    ASSERT_EQ(paste_sketch_structure(&m.edit), 1);
    ASSERT_EQ(view_record(m.edit.view)->object_count, 8);
    const void *original = node_picture_data(sketch_node(m.edit.view, 1));
    for (int pasted : {4, 6}) {
        tag_node_object *copy = sketch_node(m.edit.view, pasted);
        ASSERT_NE(copy, nullptr) << pasted;
        EXPECT_EQ(copy->kind, sketch_kind_bitmap);
        const void *data = node_picture_data(copy);
        ASSERT_NE(data, nullptr);
        EXPECT_NE(data, original);
        EXPECT_EQ(block_bytes(data), block_bytes(original));
    }
    EXPECT_STREQ(node_object_text(sketch_node(m.edit.view, 5)), "A note");
    EXPECT_TRUE(view_record(m.edit.view)->view_flags & view_flag_pictures);

    // the paste reaches the model text: three pictures, three side files
    std::string path = files.file("copy.mdl");
    std::string section = write_section(m.model, path);
    EXPECT_NE(section.find("\n30,4,copy0001.bmp,"), std::string::npos) << section;
    EXPECT_NE(section.find("\n30,6,copy0002.bmp,"), std::string::npos) << section;
    for (const char *name : {"copy0000.bmp", "copy0001.bmp", "copy0002.bmp"})
        EXPECT_EQ(read_file(files.file(name)), bitmap) << name;

    // and reads back with every picture
    write_file(path, "{UTF-8}\na = 1 ~~|\n" + std::string(sketch_test::control_lines) + section + "///---\\\\\\\n");
    model_hnd again = load_model_text(path.c_str(), 0, nullptr, 0, nullptr, session_preferences());
    ASSERT_NE(again, nullptr);
    tag_sketch_view *view = sketch_view_at(again, 0);
    for (int i : {1, 4, 6}) {
        const void *data = node_picture_data(reinterpret_cast<tag_node_object *>(view_object(view, i)));
        ASSERT_NE(data, nullptr) << i;
        EXPECT_EQ(block_bytes(data).substr(4), bitmap) << i;
    }
    EXPECT_EQ(write_section(again, path), section);
    free_model(again, 0);
}

TEST_F(BitmapPictures, ErasedPictureGoesWithItsData)
{
    model_file m("a = 1 ~~|\n", objects(20, 10));
    ASSERT_NE(m.edit.view, nullptr);
    erase_sketch_object(m.edit.view, 1);
    EXPECT_EQ(view_object_kind(m.edit.view, 1), 0);
    void *data = &data;
    memcpy(&data, view_object(m.edit.view, 1) + sketch_object_data_byte, sizeof data);
    EXPECT_EQ(data, nullptr);
    renumber_view_objects(m.edit.view, m.model);
    // the data block went with the erase (a leak checker run sees none left); the other
    // objects close up and no picture is written
    EXPECT_EQ(view_record(m.edit.view)->object_count, 3);
    EXPECT_EQ(word_symbol(m.edit.view, 1), m.sym("a"));
    std::string section = write_section(m.model, files.file("erased.mdl"));
    EXPECT_EQ(section.find("\n30,"), std::string::npos);
    // an arrow or a word erased alike, and a free number is passed over
    erase_sketch_object(m.edit.view, 1);
    erase_sketch_object(m.edit.view, 99);
    EXPECT_EQ(view_object_kind(m.edit.view, 1), 0);
}

}  // namespace

// A bitmap from the clipboard as a picture block: its file header and sizes; the colour
// table as the header counts it; a bitmap shorter than its header says is refused.
TEST(PictureBlocks, ClipboardBitmapBecomesABitmapPicture)
{
    struct row {
        int n;
        uint16_t bits;
        uint32_t used, compression;
        int32_t height;
        uint32_t entries;  // colour entries the block holds, -1: refused
        int64_t cut;       // bytes left off the bitmap's end
    } rows[] = {
        {1, 24, 0, 0, 2, 0, 0},     {2, 24, 0, 0, -2, 0, 0},  // rows top down
        {3, 8, 0, 0, 2, 256, 0},    {4, 8, 2, 0, 2, 2, 0},  {5, 32, 0, 3, 2, 3, 0},
        {6, 24, 0, 0, 2, 0xFFFFFFFF, 1},
    };
    for (const row &r : rows) {
        const uint32_t row_bytes = (3 * r.bits + 31) / 32 * 4, table = r.entries == 0xFFFFFFFF ? 0 : r.entries;
        std::vector<unsigned char> dib(40 + 4 * table + 2 * row_bytes, 0x5A);
        const uint32_t header[10] = {40, 3, static_cast<uint32_t>(r.height), 1u | (uint32_t{r.bits} << 16), r.compression, 0,
                                     0, 0, r.used, 0};
        memcpy(dib.data(), header, sizeof header);
        void *block = bitmap_block_from_dib(dib.data(), dib.size() - r.cut);
        if (r.entries == 0xFFFFFFFF) {
            EXPECT_EQ(block, nullptr) << "row " << r.n;
            continue;
        }
        ASSERT_NE(block, nullptr) << "row " << r.n;
        const auto *b = static_cast<const unsigned char *>(block);
        uint32_t length, file_size, offset;
        memcpy(&length, b, 4);
        memcpy(&file_size, b + 6, 4);
        memcpy(&offset, b + 14, 4);
        EXPECT_EQ(length, 4 + 14 + dib.size() + 4) << "row " << r.n;
        EXPECT_EQ(file_size, length - 4) << "row " << r.n;
        EXPECT_EQ(offset, 54 + 4 * r.entries) << "row " << r.n;
        EXPECT_EQ(memcmp(b + 4, "BM", 2), 0) << "row " << r.n;
        EXPECT_EQ(memcmp(b + 18, dib.data(), dib.size()), 0) << "row " << r.n;
        int width = 0, height = 0;
        EXPECT_EQ(bitmap_block_size(block, &width, &height), 1) << "row " << r.n;
        EXPECT_EQ(width, 3) << "row " << r.n;
        EXPECT_EQ(height, 2) << "row " << r.n;
        sized_free(block);
    }
    EXPECT_EQ(bitmap_block_from_dib(nullptr, 100), nullptr);
}
