/*
 * Checks SHA-1 hashing against fixed digests, through one-call helpers and through an object fed
 * step by step. Text and streams go in through Update, and Final returns the lower-case hex digest
 * and starts the object afresh, so one object serves several messages in turn. The file test
 * compares with Sha1OfText, which the table of known digests checks separately.
 */
#include "engine/runtime/sha1.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

struct sha1_case {
    int row;
    std::string input;
    const char *digest;
};

std::string temp_path(const char *name)
{
    return (std::filesystem::path(::testing::TempDir()) / name).string();
}

}  // namespace

TEST(Sha1Digest, PublishedVectorsAndBlockBoundaries)
{
    const sha1_case cases[] = {
        {1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {2, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {3, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {4, std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        // 55 bytes pad within one block, 56 need a second, 64 hash one full block first.
        {5, std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
        {6, std::string(56, 'a'), "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
        {7, std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
    };
    for (const sha1_case &c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(Sha1OfText(c.input), c.digest);

        std::istringstream stream(c.input);
        Sha1Digest digest;
        digest.Update(stream);
        EXPECT_EQ(digest.Final(), c.digest);
    }
}

TEST(Sha1Digest, PiecewiseUpdatesEqualOneUpdateAndFinalResets)
{
    Sha1Digest digest;
    // The pieces are 32 and 24 bytes, so neither fills a 64-byte block: the first must be held
    // until the second joins it.
    digest.Update(std::string("abcdbcdecdefdefgefghfghighijhijk"));
    digest.Update(std::string("ijkljklmklmnlmnomnopnopq"));
    EXPECT_EQ(digest.Final(), "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    // With nothing added since the last Final, this is the digest of the empty message.
    EXPECT_EQ(digest.Final(), "da39a3ee5e6b4b0d3255bfef95601890afd80709");

    // A stream read after a text update continues the same message.
    digest.Update(std::string("a"));
    std::istringstream rest("bc");
    digest.Update(rest);
    EXPECT_EQ(digest.Final(), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(Sha1Digest, TextSha1HexIsUpperCaseAndSizesItsBuffer)
{
    char out[41];
    // The fill makes a missing end mark show: 40 digits and the terminator must overwrite all 41
    // bytes.
    memset(out, '#', sizeof out);
    // A null buffer asks for the length, which leaves out the terminator, so the caller allocates
    // one more.
    EXPECT_EQ(TextSha1Hex("", nullptr), 40);
    EXPECT_EQ(TextSha1Hex("", out), 1);
    EXPECT_STREQ(out, "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");

    EXPECT_EQ(TextSha1Hex("abc", out), 1);
    std::string lower = Sha1OfText("abc");
    for (char &ch : lower) ch = (char)toupper((unsigned char)ch);
    EXPECT_EQ(lower, out);
}

TEST(Sha1Digest, FromFileDigestsTheBytesAndFailsCleanlyOnAMissingFile)
{
    std::string bytes;
    // The values wrap past 255, so bytes above 127 and a line feed (38 * 7 = 266, stored as 10)
    // occur.
    for (int i = 0; i < 200; i++) bytes.push_back((char)(i * 7));
    bytes.push_back('\0');
    bytes += "\r\n\x1a tail";
    std::string path = temp_path("sha1_from_file.bin");
    {
        // The inner scope closes the stream, so every byte is written out before FromFile reads.
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    Sha1Digest digest;
    EXPECT_EQ(digest.FromFile(path), Sha1OfText(bytes));
    std::remove(path.c_str());

    EXPECT_EQ(digest.FromFile(temp_path("sha1_no_such_file.bin")), "");
    // The failure leaves the object ready for a new digest.
    digest.Update(std::string("abc"));
    EXPECT_EQ(digest.Final(), "a9993e364706816aba3e25717850c26c9cd0d89d");
}
