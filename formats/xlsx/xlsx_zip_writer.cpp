// Deflating parts as their text comes, and writing them out as one zip container.
#include "formats/xlsx/xlsx_zip_writer.h"

#include <cerrno>
#include <ctime>
#include <unistd.h>

#include "engine/files/import/zip_format.h"

namespace {

// Text gathered before it goes to deflate: large enough that the calls cost nothing,
// small next to any sheet worth the name.
constexpr size_t pending_limit = size_t{1} << 16;
constexpr size_t chunk_bytes = size_t{1} << 16;

// Writes all of n bytes to fd. 1, or 0 with errno set.
int write_all(int fd, const void *data, size_t n)
{
    const char *p = static_cast<const char *>(data);
    size_t done = 0;
    while (done < n) {
        // write may take fewer bytes than asked, so the loop goes on from what is done; a call
        // interrupted by a signal is repeated.
        ssize_t w = ::write(fd, p + done, n - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            // A write of 0 bytes sets no errno, so one is supplied to keep the promise to the
            // caller.
            if (w == 0) errno = EIO;
            return 0;
        }
        done += size_t(w);
    }
    return 1;
}

}  // namespace

deflate_part::deflate_part(int level)
{
    // Negative window bits give raw deflate without zlib's header and checksum, which is what a
    // zip member holds. A failure here only clears ok_ and shows up in finish.
    ok_ = deflateInit2(&z_, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    crc_ = uint32_t(crc32(0, nullptr, 0));
}

deflate_part::~deflate_part()
{
    deflateEnd(&z_);
}

void deflate_part::append(const char *text, size_t n)
{
    pending_.append(text, n);
    if (pending_.size() >= pending_limit) feed(Z_NO_FLUSH);
}

void deflate_part::feed(int flush)
{
    // CRC and size describe the uncompressed text, so they are taken before deflate sees it.
    crc_ = uint32_t(crc32_z(crc_, reinterpret_cast<const Bytef *>(pending_.data()), pending_.size()));
    size_ += pending_.size();
    // After a failure the text is dropped, so that a large sheet does not pile up in memory.
    if (!ok_) {
        pending_.clear();
        return;
    }
    z_.next_in = reinterpret_cast<Bytef *>(pending_.data());
    z_.avail_in = uInt(pending_.size());
    for (;;) {
        if (packed_.empty() || packed_.back().size() == chunk_bytes) {
            packed_.emplace_back();
            packed_.back().reserve(chunk_bytes);
        }
        std::string &chunk = packed_.back();
        size_t used = chunk.size(), room = chunk_bytes - used;
        // Opened to full length so deflate can write into it, then cut back to what was used. With
        // 65000 bytes used there is room for 536; if deflate writes 100, avail_out is 436 and the
        // chunk ends at 65100.
        chunk.resize(chunk_bytes);
        z_.next_out = reinterpret_cast<Bytef *>(chunk.data() + used);
        z_.avail_out = uInt(room);
        int rc = deflate(&z_, flush);
        chunk.resize(chunk_bytes - z_.avail_out);
        packed_size_ += room - z_.avail_out;
        if (rc == Z_STREAM_END) break;
        // Z_BUF_ERROR only means there was nothing left to do, as when the previous call exactly
        // filled its chunk.
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            ok_ = false;
            break;
        }
        // done once deflate has taken everything and had room to spare for its flush
        if (z_.avail_in == 0 && z_.avail_out != 0) break;
    }
    pending_.clear();
}

bool deflate_part::finish(bool last)
{
    // Needed even with no text pending, since the flush itself writes the bytes that end the part.
    feed(last ? Z_FINISH : Z_SYNC_FLUSH);
    std::string().swap(pending_);
    return ok_;
}

int zip_write_container(int fd, const std::vector<zip_member_parts> &members)
{
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    // Packs 5 bits of hour, 6 of minute and 5 of seconds halved: 13:45:30 gives 26624 + 1440 + 15
    // = 28079.
    uint16_t dos_time = uint16_t(t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec / 2);
    // Years count from 1980 while tm_year counts from 1900; an earlier clock is held at 1980.
    uint16_t dos_date = uint16_t((t.tm_year < 80 ? 0 : t.tm_year - 80) << 9 | (t.tm_mon + 1) << 5 | t.tm_mday);
    // The largest 32-bit value is refused as well, because zip reserves it to point to zip64
    // fields.
    const uint64_t field_limit = 0xFFFFFFFFu;

    std::string directory;
    uint64_t offset = 0;
    for (const zip_member_parts &m : members) {
        uint32_t crc = uint32_t(crc32(0, nullptr, 0));
        uint64_t size = 0, packed = 0;
        for (const deflate_part *p : m.parts) {
            // Joins the parts' checksums without reading their text again; this needs the length
            // of the part being added, and the parts in order.
            crc = uint32_t(crc32_combine64(crc, p->crc(), z_off64_t(p->size())));
            size += p->size();
            packed += p->packed_size();
        }
        // Earlier members may already be in the file by now, so after a 0 the caller has to
        // discard the output.
        if (size >= field_limit || packed >= field_limit || offset >= field_limit) {
            errno = EFBIG;
            return 0;
        }
        // Sizes and CRC are known before the data is written, so the header is complete at once
        // and fd need not seek back.
        uint8_t local[zip_local_header_bytes] = {};
        zip_put32(local, zip_local_signature);
        zip_put16(local + 4, 20);
        zip_put16(local + 8, zip_method_deflate);
        zip_put16(local + 10, dos_time);
        zip_put16(local + 12, dos_date);
        zip_put32(local + 14, crc);
        zip_put32(local + 18, uint32_t(packed));
        zip_put32(local + 22, uint32_t(size));
        zip_put16(local + zip_local_name_length, uint16_t(m.name.size()));

        uint8_t central[zip_central_header_bytes] = {};
        zip_put32(central, zip_central_signature);
        zip_put16(central + 4, 20);
        zip_put16(central + 6, 20);
        zip_put16(central + zip_central_method, zip_method_deflate);
        zip_put16(central + 12, dos_time);
        zip_put16(central + 14, dos_date);
        zip_put32(central + zip_central_crc, crc);
        zip_put32(central + zip_central_compressed, uint32_t(packed));
        zip_put32(central + zip_central_uncompressed, uint32_t(size));
        zip_put16(central + zip_central_name_length, uint16_t(m.name.size()));
        zip_put32(central + zip_central_local_offset, uint32_t(offset));
        // Collected here because the central directory follows the last member.
        directory.append(reinterpret_cast<char *>(central), sizeof central);
        directory += m.name;

        if (!write_all(fd, local, sizeof local) || !write_all(fd, m.name.data(), m.name.size())) return 0;
        for (deflate_part *p : m.parts) {
            for (const std::string &chunk : p->packed())
                if (!write_all(fd, chunk.data(), chunk.size())) return 0;
            // Memory shrinks as the file grows, but the same parts cannot be written a second
            // time.
            p->release();
        }
        // Where the next local header will start. Counting began at 0, so fd must stand at the
        // start of the file.
        offset += sizeof local + m.name.size() + packed;
    }
    // The directory's own start must fit its field too, and the entry count has only 16 bits.
    if (offset >= field_limit || members.size() > 0xFFFF) {
        errno = EFBIG;
        return 0;
    }
    uint8_t end[zip_end_record_bytes] = {};
    zip_put32(end, zip_end_signature);
    zip_put16(end + zip_end_disk_entries, uint16_t(members.size()));
    zip_put16(end + zip_end_total_entries, uint16_t(members.size()));
    zip_put32(end + zip_end_directory_size, uint32_t(directory.size()));
    zip_put32(end + zip_end_directory_offset, uint32_t(offset));
    // The directory comes first, at the offset just recorded; readers find it through the end
    // record that closes the file.
    return write_all(fd, directory.data(), directory.size()) && write_all(fd, end, sizeof end);
}
