// Resource records found in a language-file image, and the picture decoders on small
// valid fixtures. The decoders' behaviour on damaged data is the mutation test's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/runtime/language_file.h"
#include "picture_fixtures.h"
#include "gui/winemu/dialogs.h"
#include "gui/winemu/dib.h"
#include "gui/winemu/resources.h"

using namespace winemu;
using namespace winemu_test;

namespace {

// A language-file image with one text and the given resource records, and its file bytes.
struct fake_language_file {
    // The whole file as read() serves it: header, offset tables, then the records one after
    // another.
    std::vector<uint8_t> file;
    // Only the header and the offset tables; a record's own bytes are reached through read().
    std::vector<uint8_t> image;

    // An empty record gets offset 0, which stands for no record. extra_slots lengthens the offset
    // table behind the given records; resize() zeroes those slots, so they hold 0 as well.
    explicit fake_language_file(const std::vector<std::vector<uint8_t>> &records, int32_t extra_slots = 0)
    {
        tag_language_file_header h{};
        h.string_count = 1;
        h.resource_count = static_cast<int32_t>(records.size()) + extra_slots;
        // One slot for the text comes before the resource slots. Five records and two extra slots
        // make 4 * (1 + 7) = 32 bytes behind the header.
        file.resize(sizeof h + 4 * (1 + static_cast<size_t>(h.resource_count)));
        memcpy(file.data(), &h, sizeof h);
        for (size_t i = 0; i < records.size(); ++i) {
            // Taken before the insert, while the end of the file is still the place where this
            // record will start.
            auto offset = static_cast<uint32_t>(records[i].empty() ? 0 : file.size());
            memcpy(file.data() + sizeof h + 4 + 4 * i, &offset, 4);
            file.insert(file.end(), records[i].begin(), records[i].end());
        }
        // Copied after the loop, so that the image carries the offsets just filled in; it ends
        // where the first record begins.
        image.assign(file.begin(), file.begin() + static_cast<long>(sizeof h + 4 * (1 + static_cast<size_t>(h.resource_count))));
    }
    static bool read(void *context, uint64_t offset, void *buffer, size_t n)
    {
        auto *self = static_cast<fake_language_file *>(context);
        // The first test keeps the subtraction from wrapping, and the second avoids a sum that
        // could overflow: in a file of 100 bytes, offset 90 with n 20 is refused because 20 > 10.
        if (offset > self->file.size() || n > self->file.size() - offset) return false;
        memcpy(buffer, self->file.data() + offset, n);
        return true;
    }
    // The source points into this object's vectors and at the object itself, so the object must
    // outlive it and stay unchanged in place.
    PelgorResourceSource source() { return {image.data(), image.size(), read, this}; }
};

// A record is its type, size and check word, then the data. A negative size stores the data's true
// length; any other value is stored as given, so a record can claim more bytes than it has.
std::vector<uint8_t> record(uint32_t type, const std::vector<uint8_t> &data, uint32_t check = resource_check_word,
                            int64_t size = -1)
{
    std::vector<uint8_t> v;
    put32(v, type);
    put32(v, size < 0 ? static_cast<uint32_t>(data.size()) : static_cast<uint32_t>(size));
    put32(v, check);
    v.insert(v.end(), data.begin(), data.end());
    return v;
}

class Resources : public testing::Test {
protected:
    // The source is shared by all tests and points at objects of a single one, so it is cleared
    // before the next test starts.
    void TearDown() override { PelgorSetResourceSource(nullptr); }
};

TEST_F(Resources, RecordsAreFoundByNumberAndTypeAndCheckedAgainstTheFile)
{
    std::vector<uint8_t> data = {1, 2, 3, 4, 5};
    fake_language_file f({record(resource_bitmap, data),                       // 0
                          {},                                                   // 1: no record
                          record(resource_bitmap, data, 0x12345678),           // 2: bad check word
                          record(resource_bitmap, data, resource_check_word, 50),  // 3: past the end of the file
                          record(resource_menu, data)},                         // 4
                         2);
    PelgorResourceSource s = f.source();
    PelgorSetResourceSource(&s);
    // The block belongs to the caller, who releases it with free(). It holds the record's header
    // and, behind it, the data.
    uint8_t *block = PelgorFindResource(0, resource_bitmap);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(PelgorResourceSize(block), 5u);
    EXPECT_EQ(memcmp(block + resource_header_bytes, data.data(), data.size()), 0);
    free(block);
    // Rows 0 and 4 ask for the wrong type, and rows 1 to 3 meet the faults built in above. With 5
    // + 2 slots the valid numbers are 0 to 6: number 5 is an extra slot with offset 0, 7 is one
    // past the table and -1 lies before it.
    struct {
        int32_t number;
        uint32_t type;
    } refused[] = {{0, resource_menu}, {1, resource_bitmap}, {2, resource_bitmap}, {3, resource_bitmap},
                   {4, resource_bitmap}, {5, resource_bitmap}, {7, resource_bitmap}, {-1, resource_bitmap}};
    for (size_t i = 0; i < std::size(refused); ++i) {
        EXPECT_EQ(PelgorFindResource(refused[i].number, refused[i].type), nullptr) << "row " << i;
    }
    // The same record was refused as a bitmap above, so its type alone was the reason.
    block = PelgorFindResource(4, resource_menu);
    EXPECT_NE(block, nullptr);
    free(block);
}

TEST_F(Resources, BitmapsDecodeTopDownThroughTheirPalette)
{
    std::vector<uint8_t> b24 = bitmap_24();
    PelgorDibDescriptor d{};
    ASSERT_TRUE(PelgorReadDib(&d, b24.data(), b24.size(), false));
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(dib_to_rgb(d, &rgb));
    // Three bytes a pixel, top row first: red, green, blue, white.
    EXPECT_EQ(rgb, (std::vector<uint8_t>{255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}));

    std::vector<uint8_t> b1 = bitmap_1();
    ASSERT_TRUE(PelgorReadDib(&d, b1.data(), b1.size(), false));
    EXPECT_EQ(d.palette_entries, 2u);
    ASSERT_TRUE(dib_to_rgb(d, &rgb));
    // Rows are 8 pixels wide without padding: pixel (7, 1) is number 15 and takes bytes 45 to 47.
    // rgb is captured by reference, so the lambda sees the picture decoded last.
    auto pixel = [&](int x, int y) { return std::vector<uint8_t>(rgb.begin() + (y * 8 + x) * 3, rgb.begin() + (y * 8 + x) * 3 + 3); };
    EXPECT_EQ(pixel(0, 0), (std::vector<uint8_t>{0, 255, 255}));
    EXPECT_EQ(pixel(1, 0), (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_EQ(pixel(7, 1), (std::vector<uint8_t>{0, 255, 255}));
}

TEST_F(Resources, CursorGroupsYieldTheirThirtyTwoPixelImage)
{
    // The first argument is the group's kind, 2 for cursors and 1 for icons. In a cursor entry the
    // two numbers after the size are the hot spot, here (5, 6) for the larger picture.
    std::vector<uint8_t> g = group(2, {{16, 16, 1, 2, group_picture(16, 1, 0x00, 0xFF)},
                                       {32, 32, 5, 6, group_picture(32, 1, 0xF0, 0x0F)}});
    std::vector<PelgorGroupEntry> entries;
    ASSERT_TRUE(PelgorReadGroup(g.data(), g.size(), 2, &entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].hot_x, 5);
    // One bit a pixel: 32 * 32 / 8 = 128 bytes for each plane.
    uint8_t mask[128], image[128];
    ASSERT_TRUE(PelgorReadCursorPlanes(entries[1], mask, image));
    // The picture's first fill byte comes back in the image plane and its second in the mask,
    // which shows that the two planes are not swapped.
    EXPECT_EQ(image[0], 0xF0);
    EXPECT_EQ(mask[127], 0x0F);
    EXPECT_FALSE(PelgorReadCursorPlanes(entries[0], mask, image)) << "16 x 16 is not a cursor image here";
    EXPECT_FALSE(PelgorReadGroup(g.data(), g.size(), 1, &entries)) << "a cursor group is no icon group";
}

TEST_F(Resources, IconImagesCarryTheirMaskBehindTheColourRows)
{
    std::vector<uint8_t> g = group(1, {{16, 16, 1, 4, group_picture(16, 4, 0x11, 0x80)}});
    std::vector<PelgorGroupEntry> entries;
    ASSERT_TRUE(PelgorReadGroup(g.data(), g.size(), 1, &entries));
    PelgorDibDescriptor d{};
    // The last argument asks for the icon layout, in which the mask rows follow the colour rows;
    // plain bitmaps are read with false.
    ASSERT_TRUE(PelgorReadDib(&d, entries[0].image, entries[0].image_bytes, true));
    EXPECT_EQ(d.height, 16u) << "the stored height counts colour and mask rows";
    std::vector<uint8_t> mask;
    ASSERT_TRUE(dib_icon_mask(d, &mask));
    // The decoded mask has one byte a pixel. The fill byte 0x80 is 1000 0000 in binary, so the
    // first pixel is set and the second is clear.
    EXPECT_EQ(mask[0], 1);
    EXPECT_EQ(mask[1], 0);
}

TEST_F(Resources, DialogTemplatesAreReadOnlyWithinTheirBytes)
{
    std::vector<uint8_t> t;
    // The header takes 16 bytes: 4 for the style, 4 * 2 for position and size, 2 for the caption
    // and 2 for the control count.
    put32(t, 0);
    for (int i = 0; i < 4; ++i) put16(t, 10);
    put16(t, 5);
    put16(t, 2);  // two controls
    t.insert(t.end(), 2 * dialog_control_bytes, 0);
    PelgorDialogTemplate h{};
    PelgorDialogControl c{};
    EXPECT_TRUE(PelgorReadDialogTemplate(t.data(), t.size(), &h));
    EXPECT_EQ(h.caption, 5);
    // With two controls, index 1 is the last valid one; 2 and -1 are the nearest indexes outside.
    EXPECT_TRUE(PelgorReadDialogControl(t.data(), t.size(), 1, &c));
    EXPECT_FALSE(PelgorReadDialogControl(t.data(), t.size(), 2, &c));
    EXPECT_FALSE(PelgorReadDialogControl(t.data(), t.size(), -1, &c));
    EXPECT_FALSE(PelgorReadDialogTemplate(t.data(), t.size() - 1, &h)) << "the last control is cut";
    // One byte less than the header itself.
    EXPECT_FALSE(PelgorReadDialogTemplate(t.data(), 15, &h));
    // Bytes 14 and 15 are the control count; 0xFFFF reads as -1 in a signed 16-bit field.
    t[14] = 0xFF;
    t[15] = 0xFF;
    EXPECT_FALSE(PelgorReadDialogTemplate(t.data(), t.size(), &h)) << "a negative count";
    EXPECT_STREQ(PelgorDialogClassName(16), "Bitmap");
    // A code without a class gives an empty string and not a null pointer, which EXPECT_STREQ
    // would tell apart.
    EXPECT_STREQ(PelgorDialogClassName(20), "");
    EXPECT_STREQ(PelgorDialogClassName(-3), "");
}

}  // namespace

// The resource compiler's records, read back through the decoders: a language file
// compiled from testdata/resources (one resource of each kind).
struct compiled_language_file {
    std::vector<uint8_t> file, image;
    // Any failure leaves image empty, which SetUp() of the fixture below reports; the constructor
    // itself raises no test failure.
    compiled_language_file()
    {
        FILE *f = fopen(PELGOR_RESOURCE_FIXTURE, "rb");
        if (!f) return;
        uint8_t buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) file.insert(file.end(), buffer, buffer + n);
        fclose(f);
        tag_language_file_header h{};
        if (file.size() < sizeof h) return;
        memcpy(&h, file.data(), sizeof h);
        size_t tables = sizeof h + 4 * (static_cast<size_t>(h.string_count) + static_cast<size_t>(h.resource_count));
        // A file too short for the tables its header announces leaves image empty too.
        if (tables <= file.size()) image.assign(file.begin(), file.begin() + static_cast<long>(tables));
    }
    static bool read(void *context, uint64_t offset, void *buffer, size_t n)
    {
        auto *self = static_cast<compiled_language_file *>(context);
        if (offset > self->file.size() || n > self->file.size() - offset) return false;
        memcpy(buffer, self->file.data() + offset, n);
        return true;
    }
};

// Runs each test on the compiled file. The inherited TearDown() clears the source before the
// members it points at are destroyed.
class CompiledResources : public Resources {
protected:
    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test's body, so no test runs
        // against a missing fixture.
        ASSERT_FALSE(f.image.empty()) << PELGOR_RESOURCE_FIXTURE;
        source = {f.image.data(), f.image.size(), compiled_language_file::read, &f};
        PelgorSetResourceSource(&source);
    }
    // The record's data, or empty when it is missing.
    std::vector<uint8_t> data_of(int32_t number, uint32_t type)
    {
        uint8_t *block = PelgorFindResource(number, type);
        if (!block) return {};
        // The data is copied out without the header, so the block can be freed here and callers
        // have nothing to release.
        std::vector<uint8_t> out(block + resource_header_bytes, block + resource_header_bytes + PelgorResourceSize(block));
        free(block);
        return out;
    }
    compiled_language_file f;
    PelgorResourceSource source{};
};

TEST_F(CompiledResources, DialogTemplatesKeepTheirUnitsTextsAndClasses)
{
    std::vector<uint8_t> d = data_of(3, resource_dialog);
    ASSERT_FALSE(d.empty());
    EXPECT_TRUE(data_of(3, resource_menu).empty()) << "a record of another type is not returned";
    PelgorDialogTemplate t{};
    ASSERT_TRUE(PelgorReadDialogTemplate(d.data(), d.size(), &t));
    EXPECT_EQ(t.style, 0x80C00000u);
    EXPECT_EQ(t.x, 10);
    EXPECT_EQ(t.y, 20);
    EXPECT_EQ(t.width, 200);
    EXPECT_EQ(t.height, 100);
    EXPECT_EQ(t.caption, 1);
    // Fatal on a mismatch, because the loop below relies on three controls.
    ASSERT_EQ(t.control_count, 3);
    struct {
        int32_t id;
        uint32_t style;
        uint16_t text;
        int8_t class_code;
        int16_t x;
    } expected[] = {{1658, 0x50000000u, 0, 3, 4}, {1, 0x50000001u, 2, 1, 40}, {7, 0x50000000u, 7, 1, 100}};
    for (int i = 0; i < 3; i++) {
        PelgorDialogControl c{};
        ASSERT_TRUE(PelgorReadDialogControl(d.data(), d.size(), i, &c)) << "control " << i;
        EXPECT_EQ(c.id, expected[i].id) << "control " << i;
        EXPECT_EQ(c.style, expected[i].style) << "control " << i;
        EXPECT_EQ(c.text, expected[i].text) << "control " << i;
        EXPECT_EQ(c.class_code, expected[i].class_code) << "control " << i;
        EXPECT_EQ(c.x, expected[i].x) << "control " << i;
    }
}

TEST_F(CompiledResources, MenusAreEntriesDepthFirstWithCountsForEveryMenu)
{
    std::vector<uint8_t> d = data_of(4, resource_menu);
    // Checked first so that the reads below stay inside the data: the last one starts at 20 + 12 *
    // 6 + 4 * 2 = 100 and ends with the data at 104.
    ASSERT_EQ(d.size(), 20u + 12u * 7u);
    // A menu's count covers its direct entries only: File counts Open, the separator, Recent and
    // Exit, but not First, which belongs to Recent and stands between Recent and Exit.
    const uint32_t expected[7][3] = {
        {0, 1, 0},        // the menu: one entry directly inside
        {3, 4, 16},       // File: four entries
        {4, 100, 0},      // Open
        {0, 0, 2048},     // separator
        {5, 1, 16},       // Recent: one entry
        {6, 101, 1},      // First, grayed
        {7, 102, 8},      // Exit, checked
    };
    for (int i = 0; i < 7; i++)
        for (int k = 0; k < 3; k++) {
            uint32_t v = 0;
            memcpy(&v, d.data() + 20 + 12 * i + 4 * k, 4);
            EXPECT_EQ(v, expected[i][k]) << "entry " << i << " field " << k;
        }
    for (int i = 0; i < 20; i++) EXPECT_EQ(d[static_cast<size_t>(i)], 0) << i;
}

TEST_F(CompiledResources, PicturesDecodeToTheirRowsColoursAndMasks)
{
    std::vector<uint8_t> bitmap = data_of(5, resource_bitmap);
    PelgorDibDescriptor d{};
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(PelgorReadDib(&d, bitmap.data(), bitmap.size(), false));
    ASSERT_TRUE(dib_to_rgb(d, &rgb));
    EXPECT_EQ(rgb, (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 255, 0, 255, 0}));

    std::vector<uint8_t> icon = data_of(6, resource_icon);
    std::vector<PelgorGroupEntry> entries;
    ASSERT_TRUE(PelgorReadGroup(icon.data(), icon.size(), 1, &entries));
    ASSERT_EQ(entries.size(), 1u);
    std::vector<uint8_t> mask;
    ASSERT_TRUE(PelgorReadDib(&d, entries[0].image, entries[0].image_bytes, true));
    EXPECT_EQ(d.width, 3u);
    EXPECT_EQ(d.height, 2u);
    EXPECT_GT(d.bits_per_pixel, 1u) << "icons keep only colour images";
    ASSERT_TRUE(dib_to_rgb(d, &rgb));
    ASSERT_TRUE(dib_icon_mask(d, &mask));
    // Two rows of three pixels: 1, 0, 0 on top and 0, 1, 1 below.
    EXPECT_EQ(mask, (std::vector<uint8_t>{1, 0, 0, 0, 1, 1}));
    // Bytes 3 to 5 are the second pixel of the top row, one that the mask leaves visible.
    EXPECT_EQ(rgb[3], 0x10);
    EXPECT_EQ(rgb[4], 0x20);
    EXPECT_EQ(rgb[5], 0x30);

    std::vector<uint8_t> cursor = data_of(8, resource_cursor);
    ASSERT_TRUE(PelgorReadGroup(cursor.data(), cursor.size(), 2, &entries));
    // entries still held the icon's picture before the call, so a count of one also shows that the
    // list is replaced and not extended.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].hot_x, 1);
    EXPECT_EQ(entries[0].hot_y, 2);
    uint8_t and_plane[128], xor_plane[128];
    ASSERT_TRUE(PelgorReadCursorPlanes(entries[0], and_plane, xor_plane));
    // Each row takes 4 bytes, with the leftmost pixel in the highest bit: (1, 5) is bit 6 of byte
    // 20, and (31, 31) is bit 0 of byte 127.
    auto bit = [](const uint8_t *plane, int x, int y) { return (plane[4 * y + x / 8] >> (7 - x % 8)) & 1; };
    struct {
        // The four pixels cover every pair of mask and image bits: 1, 0 leaves the screen as it
        // is, 0, 0 is black, 0, 1 is white and 1, 1 inverts the screen.
        int x, y, mask, image;
    } pixels[] = {{0, 0, 1, 0}, {1, 5, 0, 0}, {2, 5, 0, 1}, {31, 31, 1, 1}};
    for (const auto &p : pixels) {
        EXPECT_EQ(bit(and_plane, p.x, p.y), p.mask) << p.x << "," << p.y;
        EXPECT_EQ(bit(xor_plane, p.x, p.y), p.image) << p.x << "," << p.y;
    }
}
