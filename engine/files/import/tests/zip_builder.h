// Builds zip containers byte by byte for the workbook tests: members stored or deflated,
// the central directory and its end record with an optional comment.
#pragma once

#include <zlib.h>

#include <string>
#include <vector>

#include "engine/files/import/zip_format.h"

namespace zip_test {

// One file of the container. The data are given uncompressed; build() does the compression and
// derives sizes and checksum, so a test can replace data without touching anything else.
struct member {
    std::string name;
    std::string data;
    bool deflate = true;
};

inline std::string raw_deflate(const std::string &data)
{
    z_stream z{};
    // Negative window bits give a bare deflate stream. Zip members carry no zlib header or
    // trailer, so the default setting would produce bodies a zip reader rejects.
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound covers the worst case, so a single deflate call with Z_FINISH can complete the
    // stream.
    std::string out(deflateBound(&z, data.size()) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Appends the bytes as they lie in memory. Zip fields are little-endian, so these helpers count on
// a little-endian machine.
inline void put16(std::string &s, uint16_t v) { s.append(reinterpret_cast<const char *>(&v), 2); }
inline void put32(std::string &s, uint32_t v) { s.append(reinterpret_cast<const char *>(&v), 4); }

// The container; crc_fault adds 1 to every member's CRC in the central directory.
inline std::string build(const std::vector<member> &members, const std::string &comment = "", bool crc_fault = false)
{
    // Both parts grow in one pass: each member adds its header and body to file and its record to
    // directory, which is appended at the end.
    std::string file, directory;
    for (const member &m : members) {
        std::string body = m.deflate ? raw_deflate(m.data) : m.data;
        // The checksum covers the uncompressed data, whichever method stores the member.
        uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef *>(m.data.data()), static_cast<uInt>(m.data.size())));
        if (crc_fault) crc += 1;
        // Taken before the local header is written. The header has 30 bytes, so after a first
        // member with a 24-byte name the second starts at 54 plus the first body's length.
        uint32_t offset = static_cast<uint32_t>(file.size());
        uint16_t method = m.deflate ? zip_method_deflate : zip_method_stored;
        put32(file, zip_local_signature);
        put16(file, 20); put16(file, 0); put16(file, method); put16(file, 0); put16(file, 0);
        put32(file, crc); put32(file, static_cast<uint32_t>(body.size())); put32(file, static_cast<uint32_t>(m.data.size()));
        put16(file, static_cast<uint16_t>(m.name.size())); put16(file, 0);
        file += m.name + body;
        put32(directory, zip_central_signature);
        put16(directory, 20); put16(directory, 20); put16(directory, 0); put16(directory, method);
        put16(directory, 0); put16(directory, 0);
        put32(directory, crc); put32(directory, static_cast<uint32_t>(body.size()));
        put32(directory, static_cast<uint32_t>(m.data.size()));
        put16(directory, static_cast<uint16_t>(m.name.size())); put16(directory, 0); put16(directory, 0);
        put16(directory, 0); put16(directory, 0); put32(directory, 0); put32(directory, offset);
        directory += m.name;
    }
    // Must be taken before the directory is appended, because the end record has to give the
    // directory's start.
    uint32_t directory_at = static_cast<uint32_t>(file.size());
    file += directory;
    put32(file, zip_end_signature);
    put16(file, 0); put16(file, 0);
    put16(file, static_cast<uint16_t>(members.size())); put16(file, static_cast<uint16_t>(members.size()));
    put32(file, static_cast<uint32_t>(directory.size())); put32(file, directory_at);
    // The length field has 16 bits, so a comment can have at most 65535 bytes.
    put16(file, static_cast<uint16_t>(comment.size()));
    return file + comment;
}

}  // namespace zip_test
