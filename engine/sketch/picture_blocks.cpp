// Picture data blocks of sketch objects: packed picture bits, bitmap sizes, copies of
// owned data and erasing objects that own data.
#include "engine/sketch/picture_blocks.h"

#include <cstring>

#include "engine/runtime/memory.h"

namespace {

// Packs picture bits and device-independent bitmaps into length-prefixed blocks, reads such blocks
// back, and copies or frees the block a sketch object owns. Each block built here begins with a
// 32-bit total that counts itself, and the readers check their layouts against that total. The
// builders work out sizes in 64 bits before they allocate, and hand the caller a new block or
// null. Copying gives a second object a block of its own, because erasing an object frees the one
// it holds.
constexpr uint16_t bitmap_magic = 19778;  // "BM"
constexpr uint32_t bitmap_file_header_bytes = 14;
constexpr uint32_t core_header_bytes = 12;
constexpr uint64_t picture_max_block_bytes = 16777216;  // as the side files allow

// The readers have no other measure of the block, so this value must match the bytes really there.
// The caller rules out null first.
uint32_t block_length(const void *block)
{
    uint32_t length;
    memcpy(&length, block, 4);
    return length;
}

bool owns_data(int kind) { return kind >= sketch_first_picture_kind && kind <= sketch_last_owned_kind; }

bool side_in_range(int64_t side, int64_t limit) { return side >= 1 && side <= limit; }

// Rows of row_bytes each for height lines fit into bytes (64-bit, so no product wraps).
bool rows_fit(int64_t row_bytes, int64_t height, uint64_t bytes)
{
    return row_bytes >= 1 && height >= 1 && static_cast<uint64_t>(row_bytes * height) <= bytes;
}

// Row bytes have only a lower bound here; the upper one comes from rows_fit, which compares them
// with the data present.
bool header_in_range(const tag_picture_header &h)
{
    return h.kind >= 0 && h.kind <= picture_max_kind && side_in_range(h.width, picture_max_side) &&
           side_in_range(h.height, picture_max_side) && h.row_bytes >= 1;
}

}  // namespace

void *picture_to_block(const tag_picture_header *header, const void *data, uint32_t bytes)
{
    if (!header || !header_in_range(*header) || !data) return nullptr;
    if (!rows_fit(header->row_bytes, header->height, bytes)) return nullptr;
    // Only whole rows are stored, and input beyond them is dropped: 100 rows of 12 bytes make 1200
    // bytes and a block of 36 + 1200 = 1236.
    uint64_t rows = static_cast<uint64_t>(header->row_bytes) * static_cast<uint64_t>(header->height);
    uint64_t length = picture_block_data_start + rows;
    // This limit also lets the length be narrowed to 32 bits below without loss.
    if (length > picture_max_block_bytes) return nullptr;
    auto *block = static_cast<unsigned char *>(sized_alloc(length));
    if (!block) return nullptr;
    uint32_t total = static_cast<uint32_t>(length);
    memcpy(block, &total, 4);
    tag_picture_header kept = *header;
    memset(kept.spare, 0, sizeof kept.spare);  // the platform's handle means nothing once stored
    memcpy(block + 4, &kept, sizeof kept);
    memcpy(block + picture_block_data_start, data, rows);
    return block;
}

int block_to_picture(const void *block, tag_picture_bits *out)
{
    if (!out) return 0;
    *out = tag_picture_bits{};
    if (!block) return 0;
    const auto *bytes = static_cast<const unsigned char *>(block);
    uint32_t length = block_length(block);
    // Nothing in a block marks its form, so the newer one is tried first. An older block fails it
    // because its 16-bit kind and height are read together as one 32-bit kind: kind 8 with height
    // 100 gives 100 * 65536 + 8, far above picture_max_kind.
    if (length >= picture_block_data_start) {
        tag_picture_header h;
        memcpy(&h, bytes + 4, sizeof h);
        if (header_in_range(h) && rows_fit(h.row_bytes, h.height, length - picture_block_data_start)) {
            out->kind = h.kind;
            out->width = h.width;
            out->height = h.height;
            out->row_bytes = h.row_bytes;
            out->planes = h.planes;
            out->bits_per_pixel = h.bits_per_pixel;
            out->data = bytes + picture_block_data_start;
            out->data_bytes = length - picture_block_data_start;
            return 1;
        }
    }
    if (length < picture_old_data_start) return 0;
    int16_t kind, height, width;
    memcpy(&kind, bytes + 4, 2);
    memcpy(&height, bytes + 6, 2);
    memcpy(&width, bytes + 8, 2);
    uint32_t data_bytes = length - picture_old_data_start;
    // Demanding at least one byte per line keeps the row length worked out below from becoming 0.
    if (kind < 0 || kind > picture_max_kind || !side_in_range(width, picture_old_max_side) ||
        !side_in_range(height, picture_old_max_side) || data_bytes < static_cast<uint32_t>(height))
        return 0;
    out->kind = kind;
    out->width = width;
    out->height = height;
    // The division rounds down, so 1004 bytes over 100 lines give rows of 10, and the last 4 bytes
    // belong to no row although data_bytes still counts them.
    out->row_bytes = static_cast<int>(data_bytes / static_cast<uint32_t>(height));
    out->data = bytes + picture_old_data_start;
    out->data_bytes = data_bytes;
    out->old_form = 1;
    return 1;
}

int bitmap_block_size(const void *block, int *width, int *height)
{
    if (!block) return 0;
    const auto *bytes = static_cast<const unsigned char *>(block);
    uint32_t length = block_length(block);
    const unsigned char *file = bytes + 4;
    // These 30 bytes cover both header forms, as the 32-bit height ends at file byte 26, which is
    // block byte 30.
    if (length < 4 + bitmap_file_header_bytes + core_header_bytes) return 0;
    uint16_t magic;
    uint32_t info_bytes;
    memcpy(&magic, file, 2);
    memcpy(&info_bytes, file + bitmap_file_header_bytes, 4);
    if (magic != bitmap_magic) return 0;
    int64_t w, h;
    if (info_bytes == core_header_bytes) {
        uint16_t cw, ch;
        memcpy(&cw, file + 18, 2);
        memcpy(&ch, file + 20, 2);
        w = cw;
        h = ch;
    } else {
        if (info_bytes < 16) return 0;
        int32_t iw, ih;
        memcpy(&iw, file + 18, 4);
        memcpy(&ih, file + 22, 4);
        w = iw;
        // Widening before the sign change keeps the lowest 32-bit value from overflowing; the
        // range check then refuses it.
        h = ih < 0 ? -static_cast<int64_t>(ih) : ih;
    }
    if (!side_in_range(w, picture_max_side) || !side_in_range(h, picture_max_side)) return 0;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return 1;
}

void *bitmap_block_from_dib(const void *dib, uint64_t bytes)
{
    constexpr uint32_t info_bytes = 40;
    constexpr uint32_t bitfields = 3;
    if (!dib || bytes < info_bytes) return nullptr;
    const auto *in = static_cast<const unsigned char *>(dib);
    uint32_t header_size, image_bytes, used, compression;
    int32_t width, height;
    uint16_t bit_count;
    memcpy(&header_size, in, 4);
    memcpy(&width, in + 4, 4);
    memcpy(&height, in + 8, 4);
    memcpy(&bit_count, in + 14, 2);
    memcpy(&compression, in + 16, 4);
    memcpy(&image_bytes, in + 20, 4);
    memcpy(&used, in + 32, 4);
    const int64_t rows = height < 0 ? -int64_t{height} : height;
    if (header_size < info_bytes || !side_in_range(width, picture_max_side) || !side_in_range(rows, picture_max_side) ||
        bit_count < 1 || bit_count > 32)
        return nullptr;
    // Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // units, so 16 bytes.
    const uint64_t row_bytes = (static_cast<uint64_t>(width) * bit_count + 31) / 32 * 4;
    const uint64_t image = image_bytes ? image_bytes : row_bytes * static_cast<uint64_t>(rows);
    // An 8-bit bitmap that gives no used count has 256 entries, or 1024 bytes of table; from 16
    // bits up, no count means no table.
    uint64_t entries = used ? used : bit_count < 16 ? (uint64_t{1} << bit_count) : 0;
    if (compression == bitfields) entries += 3;
    // the colour table and the rows follow the header the bitmap came with
    const uint64_t needed = header_size + 4 * entries + image;
    if (entries > 65536 || needed > bytes) return nullptr;
    // The first 4 is the length prefix and the last the zero bytes at the end. A 5 by 2 bitmap of
    // 24 bits without a table or a stated image size takes 4 + 14 + 40 + 32 + 4 = 94 bytes, with a
    // file size of 90 and a pixel offset of 54.
    const uint64_t length = 4 + bitmap_file_header_bytes + info_bytes + 4 * entries + image + 4;
    if (length > picture_max_block_bytes) return nullptr;
    auto *block = static_cast<unsigned char *>(sized_alloc(static_cast<size_t>(length)));
    if (!block) return nullptr;
    // Clearing the block supplies the closing zeros and the file header fields that are not
    // written below.
    memset(block, 0, static_cast<size_t>(length));
    const uint32_t total = static_cast<uint32_t>(length), file_size = total - 4;
    const uint32_t pixel_offset = bitmap_file_header_bytes + info_bytes + static_cast<uint32_t>(4 * entries);
    memcpy(block, &total, 4);
    memcpy(block + 4, &bitmap_magic, 2);
    memcpy(block + 6, &file_size, 4);
    memcpy(block + 14, &pixel_offset, 4);
    unsigned char *info = block + 4 + bitmap_file_header_bytes;
    memcpy(info, in, info_bytes);
    memcpy(info, &info_bytes, 4);  // a longer header is kept to its first 40 bytes
    // The source is read from behind its full header while the target starts after 40 bytes, so
    // the table and rows close up and agree with pixel_offset.
    memcpy(info + info_bytes, in + header_size, static_cast<size_t>(4 * entries + image));
    return block;
}

void *copy_object_data(const tag_node_object *node)
{
    if (!node || !owns_data(node->kind)) return nullptr;
    const void *data = node_picture_data(node);
    // The caller owns the copy until it stores it in an object; sharing the original instead would
    // have it freed twice, once for each object erased.
    return data ? sized_copy(data) : nullptr;
}

void erase_sketch_object(tag_sketch_view *view, int number)
{
    unsigned char *object = view ? view_object(view, number) : nullptr;
    if (!object) return;
    // The kind decides whether the data bytes hold an owned pointer, so it has to be read before
    // it is cleared. Pointers into the block, such as the data of a tag_picture_bits, end with
    // this call.
    if (owns_data(object[2])) {
        void *data = nullptr;
        memcpy(&data, object + sketch_object_data_byte, sizeof data);
        sized_free(data);
        data = nullptr;
        // The pointer is cleared as well, so no stale address stays in the object. It is copied
        // bytewise because the object is addressed as raw bytes.
        memcpy(object + sketch_object_data_byte, &data, sizeof data);
    }
    object[2] = 0;
}
