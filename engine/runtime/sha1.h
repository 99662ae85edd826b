// SHA-1 digest of bytes from a text, a stream or a file, and the upper-case hex text
// of a string that names sketch objects.
#pragma once

#include <cstdint>
#include <istream>
#include <string>

class Sha1Digest {
public:
    Sha1Digest() { Reset(); }

    void Reset();
    // Feeds the bytes of text (no terminator is added).
    void Update(const std::string &text);
    // Feeds everything the stream yields until it ends; the last partial block stays
    // buffered until Final.
    void Update(std::istream &stream);
    // Pads, hashes and returns the 40 lower-case hex digits, then resets.
    std::string Final();
    // Digest of the whole file read in binary, or an empty string when the file cannot
    // be opened or read (an empty string is never a digest, so callers can tell).
    std::string FromFile(const std::string &path);

private:
    void feed(const uint8_t *bytes, size_t length);
    void hash_block(const uint8_t *block);

    uint32_t state[5];
    uint8_t buffer[64];
    size_t n_buffered;
    uint64_t blocks;
};

std::string Sha1OfText(const std::string &text);

// Upper-case SHA-1 hex text of a NUL-terminated text. With out null: returns 40, the
// length of the digest text (the caller sizes a buffer of 41 bytes). Otherwise copies
// the 40 digits and the terminator into out and returns 1.
int TextSha1Hex(const char *text, char *out);
