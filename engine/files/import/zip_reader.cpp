// Reading zip containers: the directory from the end of the file, members as checked
// streams.
#include "engine/files/import/zip_reader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/files/import/zip_format.h"
#include "engine/runtime/file_table.h"

namespace {

// For a file of 3000 bytes the windows start at 1976, 956 and 0. A signature cut by the start of
// one window lies whole in the next.
constexpr int64_t search_window = 1024;
constexpr int64_t window_step = search_window - 4;  // windows overlap by the signature

// zlib allocates its inflate state through this pair, so memory from calloc must go back through
// free.
voidpf zip_alloc(voidpf, uInt items, uInt size) { return calloc(items, size); }
void zip_free(voidpf, voidpf p) { free(p); }

// A short read counts as a failure, so on true all n bytes of out are filled. The file position is
// left after them.
bool read_at(int file, uint64_t at, void *out, int64_t n)
{
    return file_seek(file, static_cast<int64_t>(at), 0) == static_cast<int64_t>(at) && file_read(file, out, n) == n;
}

// Measures by seeking to the end and then restores the position. A failed seek shows as a negative
// result.
int64_t file_length(int file)
{
    int64_t here = file_seek(file, 0, 1);
    int64_t end = file_seek(file, 0, 2);
    if (here >= 0) file_seek(file, here, 0);
    return end;
}

// Reads more member bytes into the output buffer; false at the end or after an error.
bool refill(int file, tag_zip_stream *s)
{
    // Clearing the counts first means that a failure leaves an empty buffer, so no stale bytes can
    // be handed out.
    s->out_count = s->out_pos = 0;
    if (s->uncompressed_left == 0) return false;
    if (s->method == zip_method_stored) {
        uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(sizeof s->out, s->uncompressed_left));
        if (!read_at(file, s->data_at, s->out, n)) {
            s->error = 1;
            return false;
        }
        s->data_at += n;
        s->compressed_left -= n;
        s->uncompressed_left -= n;
        s->out_count = n;
    } else {
        s->z.next_out = s->out;
        // The output room never exceeds what the directory still promises, so a stream that would
        // inflate to more than its declared size cannot deliver the excess.
        uint32_t room = static_cast<uint32_t>(std::min<uint64_t>(sizeof s->out, s->uncompressed_left));
        s->z.avail_out = room;
        // One inflate call may consume input without producing output, for instance while reading
        // code tables, so this repeats until at least one byte has come out.
        while (s->z.avail_out == room) {
            if (s->z.avail_in == 0) {
                if (s->compressed_left == 0) {
                    s->error = 1;  // the data end before the member's length
                    return false;
                }
                // New input is read only once zlib has used up the old, because it overwrites the
                // same buffer.
                uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(sizeof s->in, s->compressed_left));
                if (!read_at(file, s->data_at, s->in, n)) {
                    s->error = 1;
                    return false;
                }
                s->data_at += n;
                s->compressed_left -= n;
                s->z.next_in = s->in;
                s->z.avail_in = n;
            }
            int r = inflate(&s->z, Z_NO_FLUSH);
            if (r != Z_OK && r != Z_STREAM_END) {
                s->error = 1;
                return false;
            }
            if (r == Z_STREAM_END && s->z.avail_out == room) {
                s->error = 1;  // the stream ends before the member's length
                return false;
            }
            // The stream ended but gave some bytes, which are delivered first. If the member's
            // length is still not reached, the next call gets no further output and reports the
            // error.
            if (r == Z_STREAM_END) break;
        }
        // With a room of 100 and 40 bytes left unused, 60 bytes were produced, and only those
        // count against the remaining length.
        s->out_count = room - s->z.avail_out;
        s->uncompressed_left -= s->out_count;
    }
    s->crc = static_cast<uint32_t>(crc32(s->crc, s->out, s->out_count));
    // The CRC can be judged only at the last byte. The final chunk is withheld on a mismatch, but
    // earlier chunks have already been handed out, so a caller that streams must check error after
    // the end.
    if (s->uncompressed_left == 0 && s->crc != s->expected_crc) {
        s->error = 1;
        s->out_count = 0;
        return false;
    }
    return s->out_count > 0;
}

}  // namespace

// Returns 1 with one entry per member in directory order, or 0 with code set to a short tag for
// the step that failed. After a failure entries may hold the members read so far and should not be
// used.
int zip_read_directory(int file, std::vector<tag_zip_entry> &entries, const char **code)
{
    entries.clear();
    int64_t length = file_length(file);
    if (length < 0) {
        *code = "fdir1";
        return 0;
    }
    // The last signature in the file wins: a comment of any length is passed over.
    int64_t found = -1;
    int64_t start = std::max<int64_t>(0, length - search_window);
    uint8_t window[search_window];
    for (;;) {
        int64_t n = std::min<int64_t>(search_window, length - start);
        if (file_seek(file, start, 0) != start) {
            *code = "fdir1";
            return 0;
        }
        if (file_read(file, window, n) != n) {
            *code = "fdir2";
            return 0;
        }
        // Scanning backwards makes the first hit the last signature in the window. With fewer than
        // 4 bytes the loop does not run at all.
        for (int64_t i = n - 4; i >= 0 && found < 0; i--)
            if (zip_u32(window + i) == zip_end_signature) found = start + i;
        if (found >= 0 || start == 0) break;
        start = std::max<int64_t>(0, start - window_step);
    }
    // An end record at offset 0 has no room for a directory before it, so an empty archive is
    // refused here too.
    if (found <= 0) {
        *code = "nodir";
        return 0;
    }
    uint8_t end[zip_end_record_bytes];
    if (found + static_cast<int64_t>(zip_end_record_bytes) > length || !read_at(file, static_cast<uint64_t>(found), end, sizeof end)) {
        *code = "bdir1";
        return 0;
    }
    // Archives split over several disks are refused: both disk numbers must be 0, and the two
    // entry counts must agree.
    if (zip_u16(end + zip_end_this_disk) != 0) {
        *code = "dno1";
        return 0;
    }
    if (zip_u16(end + zip_end_directory_disk) != 0) {
        *code = "dno2";
        return 0;
    }
    uint16_t count = zip_u16(end + zip_end_disk_entries);
    if (count != zip_u16(end + zip_end_total_entries)) {
        *code = "de2";
        return 0;
    }
    uint64_t size = zip_u32(end + zip_end_directory_size);
    uint64_t offset = zip_u32(end + zip_end_directory_offset);
    // The sums are done in 64 bits so that two large 32-bit fields cannot wrap around. The
    // directory has to end before the end record, which also bounds the allocation below by the
    // file's length. Three entries need at least 3 * 46 = 138 bytes.
    if (offset + size > static_cast<uint64_t>(found) || uint64_t{count} * zip_central_header_bytes > size) {
        *code = "ds1";
        return 0;
    }
    std::vector<uint8_t> directory(size);
    if (size > 0 && !read_at(file, offset, directory.data(), static_cast<int64_t>(size))) {
        *code = "ds1";
        return 0;
    }
    uint64_t at = 0;
    for (uint16_t i = 0; i < count; i++) {
        // The fixed part of the record must fit before any of its fields is read; the variable
        // part is checked once its lengths are known.
        if (at + zip_central_header_bytes > size || zip_u32(&directory[at]) != zip_central_signature) {
            *code = "fi";
            return 0;
        }
        const uint8_t *h = &directory[at];
        uint64_t name_length = zip_u16(h + zip_central_name_length);
        // Name, extra field and comment follow the fixed 46 bytes. With a 15-byte name and neither
        // of the others, the next record starts 61 bytes on.
        uint64_t skip = name_length + zip_u16(h + zip_central_extra_length) + zip_u16(h + zip_central_comment_length);
        if (at + zip_central_header_bytes + skip > size) {
            *code = "fi";
            return 0;
        }
        tag_zip_entry e;
        e.flags = zip_u16(h + zip_central_flags);
        e.method = zip_u16(h + zip_central_method);
        e.crc = zip_u32(h + zip_central_crc);
        e.compressed = zip_u32(h + zip_central_compressed);
        e.uncompressed = zip_u32(h + zip_central_uncompressed);
        e.local_offset = zip_u32(h + zip_central_local_offset);
        // The name is not null-terminated in the file, so its length has to be passed.
        e.name.assign(reinterpret_cast<const char *>(h + zip_central_header_bytes), name_length);
        entries.push_back(std::move(e));
        at += zip_central_header_bytes + skip;
    }
    return 1;
}

// Prepares s for reading the member from its first byte and returns 1, or 0 when the entry cannot
// be read. Closing first frees the inflate state of an earlier member, so s must have been
// initialised before its first use.
int open_zip_member(int file, tag_zip_stream *s, const tag_zip_entry *e)
{
    close_zip_member(s);
    s->error = 0;
    if (e->method != zip_method_stored && e->method != zip_method_deflate) return 0;
    if (e->method == zip_method_stored && e->compressed != e->uncompressed) return 0;
    // 100 compressed bytes may claim at most 100 * 1032 + 64 = 103264 bytes.
    if (e->method == zip_method_deflate && uint64_t{e->uncompressed} > uint64_t{e->compressed} * zip_max_deflate_ratio + 64)
        return 0;
    int64_t length = file_length(file);
    uint8_t h[zip_local_header_bytes];
    if (uint64_t{e->local_offset} + zip_local_header_bytes > static_cast<uint64_t>(length) ||
        !read_at(file, e->local_offset, h, sizeof h) || zip_u32(h) != zip_local_signature)
        return 0;
    // The name and extra lengths come from the local header because its extra field may differ in
    // length from the directory's. The sizes and the CRC are taken from the directory entry.
    uint64_t data = uint64_t{e->local_offset} + zip_local_header_bytes + zip_u16(h + zip_local_name_length) +
                    zip_u16(h + zip_local_extra_length);
    if (data + e->compressed > static_cast<uint64_t>(length)) return 0;
    s->method = e->method;
    s->data_at = data;
    s->compressed_left = e->compressed;
    s->uncompressed_left = e->uncompressed;
    s->crc = static_cast<uint32_t>(crc32(0, nullptr, 0));
    s->expected_crc = e->crc;
    s->out_count = s->out_pos = 0;
    if (e->method == zip_method_deflate) {
        s->z = z_stream{};
        s->z.zalloc = zip_alloc;
        s->z.zfree = zip_free;
        // Negative window bits select raw deflate: zip members carry no zlib header or trailer.
        if (inflateInit2(&s->z, -MAX_WBITS) != Z_OK) return 0;
        // Set only after a successful init, because close_zip_member calls inflateEnd on the
        // strength of this flag.
        s->inflating = true;
    }
    s->active = true;
    // An empty member has nothing to inflate, but its CRC must still be that of nothing.
    if (e->uncompressed == 0 && s->crc != s->expected_crc) s->error = 1;
    return s->error ? 0 : 1;
}

// Returns the next byte as 0 to 255, or -1 both at the end and after an error; s->error tells the
// two apart.
int zip_member_getc(int file, tag_zip_stream *s)
{
    if (s->out_pos == s->out_count) {
        if (!s->active || s->error || !refill(file, s)) return -1;
    }
    return s->out[s->out_pos++];
}

// Can be called repeatedly, as the inflate state is released only while inflating is set. The
// error flag is kept until the next open.
void close_zip_member(tag_zip_stream *s)
{
    if (s->inflating) inflateEnd(&s->z);
    s->inflating = false;
    s->active = false;
    s->out_count = s->out_pos = 0;
}

// Reads a whole member into out. The declared size is held against limit before anything is opened
// or reserved, and refill never delivers more than that size, so limit bounds the memory used.
// After a failure out may hold part of the data.
int zip_read_member(int file, tag_zip_stream *s, const tag_zip_entry *e, uint64_t limit, std::string &out)
{
    out.clear();
    if (e->uncompressed > limit || !open_zip_member(file, s, e)) return 0;
    out.reserve(e->uncompressed);
    for (int c; (c = zip_member_getc(file, s)) >= 0;) out.push_back(static_cast<char>(c));
    int ok = !s->error && out.size() == e->uncompressed;
    close_zip_member(s);
    return ok;
}
