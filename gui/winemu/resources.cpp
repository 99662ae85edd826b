// Finding resource records in the language file and making bitmap, icon, cursor and menu
// handles from them.
#include "gui/winemu/resources.h"

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/runtime/file_table.h"
#include "engine/runtime/language_file.h"
#include "gui/winemu/cursors.h"
#include "gui/winemu/dib.h"
#include "gui/winemu/gdi_objects.h"
#include "gui/winemu/menus.h"
#include "gui/winemu/request_slots.h"

namespace winemu {

namespace {

// Serialises the seek-and-read pairs on the shared open language file.
std::timed_mutex resource_file_lock;
// The struct is copied, so the caller's own may go away, but the image and context it points to
// must stay valid while this source is in use.
PelgorResourceSource custom_source{};
bool use_custom = false;

// The file index comes from the loaded block's header. Seek and read are two steps on one shared
// file position, so the caller must hold resource_file_lock, as PelgorFindResource does. A short
// read counts as failure, never as a partial success.
bool read_language_file(void *, uint64_t offset, void *buffer, size_t n)
{
    const unsigned char *block = language_file_block();
    if (!block) return false;
    auto *header = reinterpret_cast<const tag_language_file_header *>(block);
    int file = static_cast<int>(header->file_index);
    if (file_seek(file, static_cast<int64_t>(offset), SEEK_SET) != static_cast<int64_t>(offset)) return false;
    return file_read(file, buffer, static_cast<int64_t>(n)) == static_cast<int64_t>(n);
}

// Built anew at each call, so the language block present at that moment is the one used. With no
// block loaded the image is null and its size 0, which PelgorFindResource refuses.
PelgorResourceSource current_source()
{
    if (use_custom) return custom_source;
    const unsigned char *block = language_file_block();
    PelgorResourceSource s{block, 0, read_language_file, nullptr};
    if (block) {
        // After the header come two tables of 4-byte offsets, strings first. With 100 strings and
        // 20 resources the image is the header plus 480 bytes.
        auto *h = reinterpret_cast<const tag_language_file_header *>(block);
        // The loader checked these counts when it read the block.
        s.image_bytes = language_header_bytes + 4 * (static_cast<size_t>(h->string_count) + static_cast<size_t>(h->resource_count));
    }
    return s;
}

// Put together byte by byte, so p needs no alignment and the result doesn't depend on the
// machine's byte order: 0A 00 00 00 gives 10.
uint32_t le32(const uint8_t *p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

const uint8_t *data_of(const uint8_t *block) { return block + resource_header_bytes; }

// The wxImage only borrows the pixels in rgb, hence the copy that is painted and returned. A mask
// holds one byte per pixel, nonzero where the picture is to be transparent, and must not have more
// entries than the picture has pixels.
wxBitmap bitmap_of_rgb(std::vector<uint8_t> &rgb, uint32_t width, uint32_t height, const std::vector<uint8_t> *mask)
{
    wxImage image(static_cast<int>(width), static_cast<int>(height), rgb.data(), true);
    wxImage copy = image.Copy();  // the image must own its pixels beyond this call
    if (mask) {
        constexpr unsigned char see_through_r = 255, see_through_g = 0, see_through_b = 255;
        unsigned char *p = copy.GetData();
        // Mask entry i belongs to the three colour bytes at 3 * i. Masked pixels are overwritten
        // with the key colour, which is then declared as the image's mask colour.
        for (size_t i = 0; i < mask->size(); ++i) {
            if ((*mask)[i]) {
                p[3 * i] = see_through_r;
                p[3 * i + 1] = see_through_g;
                p[3 * i + 2] = see_through_b;
            }
        }
        copy.SetMaskColour(see_through_r, see_through_g, see_through_b);
    }
    return wxBitmap(copy);
}

}  // namespace

void PelgorSetResourceSource(const PelgorResourceSource *source)
{
    use_custom = source != nullptr;
    if (source) custom_source = *source;
}

// Checks the number against the tables in memory, then reads the record's header from the file,
// and only when that is in order allocates the block and reads the data.
uint8_t *PelgorFindResource(int32_t number, uint32_t type)
{
    PelgorResourceSource source = current_source();
    if (!source.image || !source.read || number < 0 || source.image_bytes < language_header_bytes) return nullptr;
    auto *h = reinterpret_cast<const tag_language_file_header *>(source.image);
    if (h->string_count < 0 || h->resource_count < 0 || number >= h->resource_count) return nullptr;
    // With 100 strings, resource 5 has its offset at the header size + 400 + 20. The sum is done
    // in 64 bits so that large counts can't wrap past the bounds check below.
    uint64_t slot = language_header_bytes + 4ull * static_cast<uint64_t>(h->string_count) + 4ull * static_cast<uint64_t>(number);
    if (slot + 4 > source.image_bytes) return nullptr;
    uint32_t offset = le32(source.image + slot);
    // A zero in the table marks a number without a record.
    if (offset == 0) return nullptr;
    // Held until return, so the header and data reads can't be mixed with another thread's seeks.
    // A thread that waits 250 ms in vain gets null, which its caller can't tell from a missing
    // resource.
    std::unique_lock<std::timed_mutex> lock(resource_file_lock, std::chrono::milliseconds(250));
    if (!lock.owns_lock()) return nullptr;
    uint8_t header[resource_header_bytes];
    if (!source.read(source.context, offset, header, sizeof header)) return nullptr;
    uint32_t size = le32(header + 4);
    // The size is tested before it is used for the allocation, so a damaged header can't ask for a
    // huge block.
    if (le32(header) != type || le32(header + 8) != resource_check_word || size > resource_max_bytes) return nullptr;
    auto *block = static_cast<uint8_t *>(malloc(resource_header_bytes + size));
    if (!block) return nullptr;
    memcpy(block, header, sizeof header);
    // A record of size 0 is valid: nothing more is read and the block is the header alone.
    if (size && !source.read(source.context, offset + resource_header_bytes, block + resource_header_bytes, size)) {
        free(block);
        return nullptr;
    }
    return block;
}

uint32_t PelgorResourceSize(const uint8_t *block) { return block ? le32(block + 4) : 0; }

// The picture is decoded before the handle is allocated, so bad data returns null with nothing to
// release.
PelgorHandle PelgorBitmapFromData(const uint8_t *data, size_t size)
{
    PelgorDibDescriptor d{};
    std::vector<uint8_t> rgb;
    if (!PelgorReadDib(&d, data, size, false) || !dib_to_rgb(d, &rgb)) return nullptr;
    PelgorHandle handle = PelgorAllocHandle(sizeof(PelgorBitmapRecord), kind_bitmap);
    if (!handle) return nullptr;
    auto *r = PelgorRecordAs<PelgorBitmapRecord>(handle, kind_bitmap);
    r->descriptor.width = static_cast<int32_t>(d.width);
    r->descriptor.height = static_cast<int32_t>(d.height);
    r->description.width = d.width;
    r->description.height = d.height;
    r->description.bytes_per_row = static_cast<int64_t>(dib_row_bytes(d.width, d.bits_per_pixel));
    r->description.planes = 1;
    wxBitmap bitmap = bitmap_of_rgb(rgb, d.width, d.height, nullptr);
    // A picture of one bit per pixel stays a depth 1 bitmap; the others take the depth the toolkit
    // gives them.
    r->bitmap = new wxBitmap(d.bits_per_pixel == 1 ? wxBitmap(bitmap.ConvertToImage(), 1) : bitmap);
    return handle;
}

// An image that can't be decoded is passed over instead of failing the group, and so are one-bit
// images. From images of 1, 4 and 8 bits in that order the 8-bit one is kept, as each good image
// replaces the one before.
PelgorHandle PelgorIconFromGroup(const uint8_t *data, size_t size)
{
    std::vector<PelgorGroupEntry> entries;
    if (!PelgorReadGroup(data, size, 1, &entries)) return nullptr;
    wxIcon icon;
    bool made = false;
    for (const PelgorGroupEntry &e : entries) {
        PelgorDibDescriptor d{};
        std::vector<uint8_t> rgb, mask;
        if (!PelgorReadDib(&d, e.image, e.image_bytes, true) || d.bits_per_pixel <= 1) continue;
        if (!dib_to_rgb(d, &rgb) || !dib_icon_mask(d, &mask)) continue;
        icon.CopyFromBitmap(bitmap_of_rgb(rgb, d.width, d.height, &mask));
        made = true;  // the last colour image is the icon's picture
    }
    if (!made) return nullptr;
    PelgorHandle handle = PelgorAllocHandle(sizeof(PelgorIconRecord), kind_icon);
    if (!handle) return nullptr;
    PelgorRecordAs<PelgorIconRecord>(handle, kind_icon)->icon = new wxIcon(icon);
    return handle;
}

// The first 32 by 32 entry decides: if its planes can't be read the result is null and later
// entries aren't tried.
PelgorHandle PelgorCursorFromGroup(const uint8_t *data, size_t size)
{
    std::vector<PelgorGroupEntry> entries;
    if (!PelgorReadGroup(data, size, 2, &entries)) return nullptr;
    for (const PelgorGroupEntry &e : entries) {
        if (e.width != 32 || e.height != 32) continue;
        // 32 * 32 pixels at one bit each make 128 bytes per plane.
        uint8_t mask[128], image[128];
        if (!PelgorReadCursorPlanes(e, mask, image)) return nullptr;
        return PelgorCreateCursor(nullptr, e.hot_x, e.hot_y, 32, 32, mask, image);
    }
    return nullptr;
}

PelgorHandle PelgorLoadBitmap(int32_t id)
{
    uint8_t *block = PelgorFindResource(id, resource_bitmap);
    if (!block) return nullptr;
    PelgorHandle h = PelgorBitmapFromData(data_of(block), PelgorResourceSize(block));
    // The pixels were converted into the handle's own bitmap, so the block can go whether or not a
    // handle was made.
    free(block);
    return h;
}

PelgorHandle PelgorLoadBitmapChecked(int32_t id) { return PelgorLoadBitmap(id); }

// With base 200, size 16 loads 200, size 24 loads 201, and 32 or 48 loads 202.
PelgorHandle PelgorLoadSizedBitmap(int32_t base_id, int32_t icon_size)
{
    return PelgorLoadBitmap(base_id + (icon_size == 16 ? 0 : icon_size == 24 ? 1 : 2));
}

PelgorHandle PelgorLoadIcon(int32_t id)
{
    uint8_t *block = PelgorFindResource(id, resource_icon);
    if (!block) return nullptr;
    PelgorHandle h = PelgorIconFromGroup(data_of(block), PelgorResourceSize(block));
    free(block);
    return h;
}

PelgorHandle PelgorStandardCursorResource(int32_t id)
{
    // The ranges map by a fixed step: 101 becomes 5004, 116 becomes 5019, 118 becomes 5021 and 148
    // becomes 5051. Id 117 is left out and, like other ids not listed, returns null, so
    // PelgorSafeLoadCursor goes on to the language file.
    int32_t program = 0;
    if (id == cursor_arrow) program = 5002;
    else if (id == cursor_wait) program = 5003;
    else if ((id >= 101 && id <= 116) || (id >= 118 && id <= 148)) program = id + 4903;
    else if (id == 1149) program = 5052;
    else if (id == 280) program = 5053;
    if (!program) return nullptr;
    PelgorHandle cursor = wxLoadCursor(nullptr, program);
    // Without the archive's file the standard ids keep their stock cursors.
    if (!cursor && (id == cursor_arrow || id == cursor_wait)) cursor = PelgorLoadStockCursor(nullptr, id);
    return cursor;
}

PelgorHandle PelgorSafeLoadCursor(int32_t id)
{
    if (!on_gui_thread()) {
        PelgorGuiRequest request;
        request.kind = request_load_cursor;
        // Widened with its sign, so a negative id comes back unchanged when the request casts it
        // to 32 bits and calls this function again on the main thread.
        request.args[0] = static_cast<uint64_t>(static_cast<int64_t>(id));
        request.call = [](PelgorGuiRequest *r) {
            return reinterpret_cast<int64_t>(PelgorSafeLoadCursor(static_cast<int32_t>(r->args[0])));
        };
        return reinterpret_cast<PelgorHandle>(MarshalGuiCall(&request));
    }
    // The standard ids come first, so a language file record of the same number is used only when
    // the standard cursor can't be had.
    if (PelgorHandle standard = PelgorStandardCursorResource(id)) return standard;
    if (id < 0) return PelgorLoadStockCursor(nullptr, cursor_arrow);
    uint8_t *block = PelgorFindResource(id, resource_cursor);
    if (!block) return nullptr;
    PelgorHandle h = PelgorCursorFromGroup(data_of(block), PelgorResourceSize(block));
    free(block);
    return h;
}

// --- menus from resources ---

namespace {
constexpr size_t menu_skip_bytes = 20;
// An entry is three 32-bit words: text number, id and flags. In the entry that heads a level the
// second word is the number of entries in that level.
constexpr size_t menu_entry_bytes = 12;
constexpr uint32_t menu_skip_flags = 0x04000000 | 0x10000000;
// Includes both skip flags, but entries with those never reach the clearing; the bits it really
// removes are 0x08000000 and 0x20000000.
constexpr uint32_t menu_cleared_flags = 0x3C000000;

// Menus of the classic interface nest two or three deep; a deeper resource is broken.
constexpr int menu_max_depth = 8;

// Builds one level and calls itself for popups, all sharing one cursor, which starts at the
// level's head and ends just past its last entry. Take a head with n = 2, an item, a popup with n
// = 1 and its item: the cursor goes 0, 1, 2, then 3 and 4 inside the popup, and both levels are
// done at 4.
PelgorHandle load_menu_level(const uint8_t *entries, uint32_t count, uint32_t *cursor, int bar, int depth)
{
    if (*cursor >= count || depth > menu_max_depth) return nullptr;
    const uint8_t *head = entries + menu_entry_bytes * *cursor;
    uint32_t n = le32(head + 4);
    ++*cursor;
    PelgorHandle menu = PelgorCreateMenu(bar);
    if (!menu) return nullptr;
    for (uint32_t i = 0; i < n; ++i) {
        // A level that claims more entries than the table holds gives up the menu instead of
        // returning part of it; the null passes up through the outer levels, each destroying its
        // own.
        if (*cursor >= count) {
            PelgorDestroyMenu(menu);
            return nullptr;
        }
        const uint8_t *e = entries + menu_entry_bytes * *cursor;
        uint32_t text_number = le32(e), id = le32(e + 4), flags = le32(e + 8);
        // A skipped entry still counts towards n.
        if (flags & menu_skip_flags) {
            ++*cursor;
            continue;
        }
        flags &= ~menu_cleared_flags;
        const char *text = text_number ? GetResourceString(static_cast<int32_t>(text_number)) : "";
        if (flags & menu_popup) {
            // The cursor isn't advanced first: the popup's entry is also the head of its level, so
            // the nested call reads its count there and steps past it.
            PelgorHandle sub = load_menu_level(entries, count, cursor, 0, depth + 1);
            if (!sub) {
                PelgorDestroyMenu(menu);
                return nullptr;
            }
            PelgorAppendMenu(menu, flags, reinterpret_cast<uint64_t>(sub), text);
        } else {
            PelgorAppendMenu(menu, flags, id, text);
            ++*cursor;
        }
    }
    return menu;
}

}  // namespace

// The entries and cursor cross threads as plain addresses, so both must stay valid until the
// request is done.
PelgorHandle PelgorLoadMenuEntries(const uint8_t *entries, uint32_t count, uint32_t *cursor, int bar)
{
    if (!on_gui_thread()) {
        PelgorGuiRequest request;
        request.kind = request_load_menu;
        request.args[0] = reinterpret_cast<uint64_t>(entries);
        request.args[1] = count;
        request.args[2] = reinterpret_cast<uint64_t>(cursor);
        request.args[3] = static_cast<uint64_t>(static_cast<int64_t>(bar));
        request.call = [](PelgorGuiRequest *r) {
            return reinterpret_cast<int64_t>(PelgorLoadMenuEntries(reinterpret_cast<const uint8_t *>(r->args[0]),
                                                                   static_cast<uint32_t>(r->args[1]),
                                                                   reinterpret_cast<uint32_t *>(r->args[2]),
                                                                   static_cast<int>(r->args[3])));
        };
        return reinterpret_cast<PelgorHandle>(MarshalGuiCall(&request));
    }
    if (!entries || !cursor) return nullptr;
    return load_menu_level(entries, count, cursor, bar, 0);
}

PelgorHandle PelgorLoadMenuResource(int32_t menu_id, int bar)
{
    if (!on_gui_thread()) {
        // menus are toolkit objects: a worker's menu is built on the main thread
        PelgorGuiRequest request;
        request.kind = request_load_menu;
        request.args[0] = static_cast<uint64_t>(static_cast<int64_t>(menu_id));
        request.args[1] = static_cast<uint64_t>(static_cast<int64_t>(bar));
        request.call = [](PelgorGuiRequest *r) {
            return reinterpret_cast<int64_t>(
                PelgorLoadMenuResource(static_cast<int32_t>(r->args[0]), static_cast<int>(r->args[1])));
        };
        return reinterpret_cast<PelgorHandle>(MarshalGuiCall(&request));
    }
    uint8_t *block = PelgorFindResource(menu_id, resource_menu);
    if (!block) return nullptr;
    uint32_t size = PelgorResourceSize(block);
    PelgorHandle menu = nullptr;
    // Data of 68 bytes holds (68 - 20) / 12 = 4 entries; a remainder too short for an entry is
    // ignored. Less than 20 bytes gives no menu.
    if (size >= menu_skip_bytes) {
        uint32_t cursor = 0;
        auto count = static_cast<uint32_t>((size - menu_skip_bytes) / menu_entry_bytes);
        menu = PelgorLoadMenuEntries(data_of(block) + menu_skip_bytes, count, &cursor, bar);
    }
    free(block);
    return menu;
}

}  // namespace winemu
