// SHA-1 (FIPS 180-1) over 64-byte blocks read as sixteen big-endian words.
#include "engine/runtime/sha1.h"

#include <cctype>
#include <cstdio>
#include <cstring>

// Input from strings, streams and files passes through one feed routine that gathers bytes into a
// 64-byte buffer and hashes it whenever it fills. The chaining state, buffer fill and block count
// carry over between calls, so data split over several updates gives the same digest as one piece.
// Final pads the remainder, emits hex and resets, leaving the object ready for another message.
// The free functions wrap a temporary digest.
static uint32_t rotate_left(uint32_t value, int bits)
{
    return (value << bits) | (value >> (32 - bits));
}

void Sha1Digest::Reset()
{
    state[0] = 0x67452301;
    state[1] = 0xEFCDAB89;
    state[2] = 0x98BADCFE;
    state[3] = 0x10325476;
    state[4] = 0xC3D2E1F0;
    n_buffered = 0;
    blocks = 0;
}

void Sha1Digest::hash_block(const uint8_t *block)
{
    uint32_t w[80];
    for (int i = 0; i < 16; i++)
        w[i] = (uint32_t)block[4 * i] << 24 | (uint32_t)block[4 * i + 1] << 16 |
               (uint32_t)block[4 * i + 2] << 8 | (uint32_t)block[4 * i + 3];
    // Each later word depends on words up to 16 places back, so the schedule must be filled in
    // ascending order.
    for (int i = 16; i < 80; i++) w[i] = rotate_left(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);

    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (int i = 0; i < 80; i++) {
        uint32_t f, k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        uint32_t t = rotate_left(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = rotate_left(b, 30);
        b = a;
        a = t;
    }
    // Adding to the old state, not replacing it, chains this block to all earlier ones.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    blocks++;
}

// On return n_buffered is below 64, which Final needs to have room for its 0x80 byte.
void Sha1Digest::feed(const uint8_t *bytes, size_t length)
{
    while (length > 0) {
        size_t take = 64 - n_buffered;
        if (take > length) take = length;
        memcpy(buffer + n_buffered, bytes, take);
        n_buffered += take;
        bytes += take;
        length -= take;
        if (n_buffered == 64) {
            hash_block(buffer);
            n_buffered = 0;
        }
    }
}

void Sha1Digest::Update(const std::string &text)
{
    feed(reinterpret_cast<const uint8_t *>(text.data()), text.size());
}

void Sha1Digest::Update(std::istream &stream)
{
    char chunk[64];
    while (stream) {
        // Fill the buffer up to a whole block first, then read whole blocks.
        stream.read(chunk, (std::streamsize)(64 - n_buffered));
        // A short last read sets the stream's fail state but still delivers bytes, so the count
        // decides, not the state.
        std::streamsize got = stream.gcount();
        if (got <= 0) break;
        feed(reinterpret_cast<const uint8_t *>(chunk), (size_t)got);
    }
}

std::string Sha1Digest::Final()
{
    // Taken before padding, since the 0x80 byte and the extra hash_block below would change both
    // counters.
    uint64_t bit_length = (blocks * 64 + n_buffered) * 8;
    buffer[n_buffered++] = 0x80;
    // The length needs the last 8 bytes. With 55 bytes buffered the marker makes 56 and all fits;
    // with 56 it makes 57, so a second block is needed.
    if (n_buffered > 56) {
        memset(buffer + n_buffered, 0, 64 - n_buffered);
        hash_block(buffer);
        n_buffered = 0;
    }
    memset(buffer + n_buffered, 0, 56 - n_buffered);
    for (int i = 0; i < 8; i++) buffer[56 + i] = (uint8_t)(bit_length >> (56 - 8 * i));
    hash_block(buffer);

    char text[41];
    for (int i = 0; i < 5; i++) snprintf(text + 8 * i, 9, "%08x", state[i]);
    Reset();
    return std::string(text, 40);
}

std::string Sha1Digest::FromFile(const std::string &path)
{
    // Drops anything fed earlier, so the digest covers the file alone.
    Reset();
    FILE *file = fopen(path.c_str(), "rb");
    if (!file) return std::string();
    uint8_t chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0) feed(chunk, got);
    bool failed = ferror(file) != 0;
    fclose(file);
    // A read error also ends the loop, so the partial state is discarded.
    if (failed) {
        Reset();
        return std::string();
    }
    return Final();
}

std::string Sha1OfText(const std::string &text)
{
    Sha1Digest digest;
    digest.Update(text);
    return digest.Final();
}

int TextSha1Hex(const char *text, char *out)
{
    std::string digest = Sha1OfText(text ? text : "");
    if (!out) return (int)digest.size();
    for (size_t i = 0; i < digest.size(); i++) out[i] = (char)toupper((unsigned char)digest[i]);
    out[digest.size()] = '\0';
    return 1;
}
