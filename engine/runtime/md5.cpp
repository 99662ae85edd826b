// MD5 message digest (RFC 1321): the four-round block step, padding and length, and the
// text and file drivers of the hash interface.
#include "engine/runtime/md5.h"

#include <cstdio>
#include <cstring>

// The RFC 1321 context: state words, bit count, and the bytes of the unfinished block.
struct md5_worker {
    uint32_t state[4];
    // Also tells how full buffer is, as (bit_count >> 3) & 63, so no separate fill count is kept.
    uint64_t bit_count;
    uint8_t buffer[64];

    void init();
    void update(const uint8_t *bytes, size_t length);
    void final(uint8_t digest[16]);
    void transform(const uint8_t block[64]);
};

static const uint32_t sine_table[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Every amount lies between 4 and 23, so neither shift of the rotation in transform reaches 0 or
// 32 bits; a shift by 32 would be undefined.
static const int shift_table[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};

void md5_worker::init()
{
    state[0] = 0x67452301;
    state[1] = 0xefcdab89;
    state[2] = 0x98badcfe;
    state[3] = 0x10325476;
    bit_count = 0;
}

void md5_worker::transform(const uint8_t block[64])
{
    uint32_t x[16];
    // Builds each word low byte first whatever the host's byte order: 01 02 03 04 gives
    // 0x04030201. The casts come before the shifts so that a high byte is not shifted into the
    // sign of an int.
    for (int i = 0; i < 16; i++)
        x[i] = (uint32_t)block[4 * i] | (uint32_t)block[4 * i + 1] << 8 | (uint32_t)block[4 * i + 2] << 16 |
               (uint32_t)block[4 * i + 3] << 24;

    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; i++) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (b & d) | (c & ~d);
            // The factors 5, 3 and 7 are odd, so each round still reads all sixteen words once, in
            // another order: here i = 16, 17, 18 give 1, 6, 11.
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // Taken before the words move along, since a is overwritten next; the sum wraps modulo
        // 2^32.
        uint32_t sum = a + f + sine_table[i] + x[g];
        a = d;
        d = c;
        c = b;
        b += (sum << shift_table[i]) | (sum >> (32 - shift_table[i]));
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void md5_worker::update(const uint8_t *bytes, size_t length)
{
    // Must be read before bit_count grows: after 70 bytes the count is 560, which gives 6 bytes
    // waiting.
    size_t used = (size_t)((bit_count >> 3) & 63);
    bit_count += (uint64_t)length << 3;
    while (length > 0) {
        size_t take = 64 - used;
        if (take > length) take = length;
        memcpy(buffer + used, bytes, take);
        used += take;
        bytes += take;
        length -= take;
        // A full block is consumed at once, so between calls the buffer holds at most 63 bytes.
        if (used == 64) {
            transform(buffer);
            used = 0;
        }
    }
}

void md5_worker::final(uint8_t digest[16])
{
    // Saved first, because the padding goes through update and is counted there too.
    uint64_t length_bits = bit_count;
    size_t used = (size_t)((bit_count >> 3) & 63);
    // 0x80 then zeros up to 56 bytes modulo 64, then the length low byte first.
    static const uint8_t padding[64] = {0x80};
    // With 3 bytes waiting 53 are added; with 60 waiting there is no room for the length, so 60
    // are added and spill into another block. The range is 1 to 64, never more than the table
    // holds.
    update(padding, used < 56 ? 56 - used : 120 - used);
    uint8_t length_bytes[8];
    for (int i = 0; i < 8; i++) length_bytes[i] = (uint8_t)(length_bits >> (8 * i));
    // These 8 bytes complete the block, so the last transform has run before state is read.
    update(length_bytes, 8);
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) digest[4 * i + j] = (uint8_t)(state[i] >> (8 * j));
}

md5wrapper::md5wrapper() : worker(std::make_unique<md5_worker>())
{
    worker->init();
}

// Defined here because unique_ptr needs the complete md5_worker to delete it, and the header only
// declares that type.
md5wrapper::~md5wrapper() = default;

std::string md5wrapper::finish()
{
    uint8_t digest[16];
    // Padding has now gone into the state, so restart must come before the next digest.
    worker->final(digest);
    return toHexText(digest);
}

std::string md5wrapper::toHexText(const uint8_t *bytes)
{
    char text[33];
    // Each call writes two digits and a terminator that the next one overwrites; the last lands in
    // text[32].
    for (int i = 0; i < 16; i++) snprintf(text + 2 * i, 3, "%02x", bytes[i]);
    return std::string(text, 32);
}

void md5wrapper::feed(const uint8_t *bytes, size_t length)
{
    worker->update(bytes, length);
}

void md5wrapper::restart()
{
    worker->init();
}

void hashwrapper::selfTest()
{
    // Runs through the object's own worker, so a digest in progress is lost.
    std::string computed = digestOfText(self_test_text);
    std::string expected = selfTestDigest();
    if (computed != expected)
        throw hlException(2, "hashlib test-error: \"" + computed + "\" is not \"" + expected +
                                 "\" as supposed to be.");
}

std::string hashwrapper::digestOfText(const std::string &text)
{
    restart();
    feed(reinterpret_cast<const uint8_t *>(text.data()), text.size());
    return finish();
}

std::string hashwrapper::digestOfFile(const std::string &path)
{
    FILE *file = fopen(path.c_str(), "rb");
    if (!file) throw hlException(1, "Cannot read file \"" + path + "\".");
    // Comes after the open, so a file that cannot be opened leaves the digest in progress as it
    // was.
    restart();
    uint8_t piece[1024];
    size_t got;
    while ((got = fread(piece, 1, sizeof piece, file)) > 0) feed(piece, got);
    fclose(file);
    return finish();
}
