// The zip container of an export workbook, written from parts that are deflated while
// their text is produced, so that no part is ever held whole in uncompressed form.
//
// A member may be made of several parts: each part but the last ends on a sync flush (a
// byte boundary, no final block) and the parts share no history, so their compressed
// bytes joined are one valid deflate stream. A worksheet uses this to put its header,
// known only at the end, before rows compressed long before.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include <zlib.h>

// Text deflated as it is appended. Level 1 keeps a large sheet fast; the file is only a
// little larger than at the default level.
class deflate_part {
public:
    explicit deflate_part(int level = 1);
    ~deflate_part();
    deflate_part(const deflate_part &) = delete;
    deflate_part &operator=(const deflate_part &) = delete;

    void append(const char *text, size_t n);
    void append(const std::string &text) { append(text.data(), text.size()); }
    // Ends the part: with last, the deflate stream's final block; without, a sync flush
    // so that another part can follow. False when compression failed at any point.
    bool finish(bool last);

    // The compressed bytes in order, in chunks of a fixed size, so that growing never
    // copies them and never holds twice their size.
    const std::vector<std::string> &packed() const { return packed_; }
    uint64_t packed_size() const { return packed_size_; }
    uint32_t crc() const { return crc_; }
    uint64_t size() const { return size_; }
    // Frees the compressed bytes once they are written.
    void release() { std::vector<std::string>().swap(packed_); }

private:
    void feed(int flush);
    z_stream z_{};
    bool ok_ = false;
    std::string pending_;  // text not yet handed to deflate
    std::vector<std::string> packed_;
    uint64_t packed_size_ = 0;
    uint32_t crc_ = 0;
    uint64_t size_ = 0;
};

// One member of the container: its name and the finished parts its data is made of, in
// order. The parts are not owned.
struct zip_member_parts {
    std::string name;
    std::vector<deflate_part *> parts;
};

// Writes the members as one zip container to fd, releasing each part's bytes once they
// are written. 1, or 0 with errno set: a write failed, or a member or the container is
// beyond the 4 GiB the container's fields can describe (errno EFBIG).
int zip_write_container(int fd, const std::vector<zip_member_parts> &members);
