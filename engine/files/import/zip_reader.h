// Reading a zip container through the file table: the central directory found from the
// end of the file, and members read as streams (stored or deflated), every size, offset
// and count checked against the file before use, and each member's length and CRC-32
// checked when it ends.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

// One member as the central directory describes it.
struct tag_zip_entry {
    std::string name;
    uint16_t flags = 0;
    uint16_t method = 0;
    uint32_t crc = 0;
    uint32_t compressed = 0;
    uint32_t uncompressed = 0;
    uint32_t local_offset = 0;
    int32_t order = -1;  // workbook readers: the relationship number less one, -1 none
};

// The reading state of one member; reused for every member of a container.
struct tag_zip_stream {
    z_stream z{};
    bool inflating = false;     // z holds an initialised inflate state
    bool active = false;        // a member is open
    int error = 0;              // 1: broken data (short read, bad deflate data, length or CRC)
    uint16_t method = 0;
    uint64_t data_at = 0;       // file position of the member's data not yet read
    uint64_t compressed_left = 0;
    uint64_t uncompressed_left = 0;
    uint32_t crc = 0;
    uint32_t expected_crc = 0;
    uint32_t out_count = 0;
    uint32_t out_pos = 0;
    uint8_t in[2048];
    uint8_t out[4096];
};

// The central directory of the open file. 1 with the entries; 0 with *code naming the
// first check that failed ("fdir1", "nodir", "dno1", "de2", "fi" and the rest; the
// workbook's report says them in words).
int zip_read_directory(int file, std::vector<tag_zip_entry> &entries, const char **code);

// Positions the stream at the member's data. 0 when its local header is missing or wrong,
// its data lie outside the file, its method is neither stored nor deflate, or its sizes
// are impossible for its method.
int open_zip_member(int file, tag_zip_stream *s, const tag_zip_entry *e);
// The next byte of the member, or -1 at its end or after an error (then s->error is 1).
int zip_member_getc(int file, tag_zip_stream *s);
// Ends the member; nothing happens when none is open.
void close_zip_member(tag_zip_stream *s);
// The member whole into out when its size is at most limit: 1, else 0.
int zip_read_member(int file, tag_zip_stream *s, const tag_zip_entry *e, uint64_t limit, std::string &out);
