/*
 * Checks the MD5 wrapper against known digests, then compares its file digests with its text
 * digests, so the file path rests on the text path being right. The remaining tests cover the
 * self-test, called through the base class, and the two numbered hlException failures. File tests
 * take their paths from one folder per process.
 */
#include "engine/runtime/md5.h"

#include <gtest/gtest.h>

#include "engine/runtime/tests/test_support.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// In a folder of this process's own: test programs run side by side share the temp folder.
std::string temp_path(const char *name)
{
    // Being static, the folder is made on the first call and shared by later ones, so equal names
    // give the same path.
    static const test_support::temp_folder folder{"md5"};
    return folder.file(name);
}

}  // namespace

TEST(Md5Digest, Rfc1321Suite)
{
    // Row 6 has 62 bytes: with MD5's padding byte and 8-byte length it needs 71, so it spills into
    // a second 64-byte block. Row 7 has 80 bytes and fills one block before padding starts.
    struct {
        int row;
        std::string text;
        const char *digest;
    } const cases[] = {
        {1, "", "d41d8cd98f00b204e9800998ecf8427e"},
        {2, "a", "0cc175b9c0f1b6a831c399e269772661"},
        {3, "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {4, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {5, "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {6, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {7, "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    md5wrapper md5;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        // Each call starts afresh, so the previous row leaves nothing behind.
        EXPECT_EQ(md5.digestOfText(c.text), c.digest);
    }
}

TEST(Md5Digest, SelfTestPassesThroughTheInterface)
{
    std::unique_ptr<hashwrapper> hash = std::make_unique<md5wrapper>();
    EXPECT_EQ(hash->digestOfText("The quick brown fox jumps over the lazy dog"), hash->selfTestDigest());
    EXPECT_NO_THROW(hash->selfTest());
}

TEST(Md5Digest, FileDigestsMatchTextDigestsAcrossTheReadSize)
{
    md5wrapper md5;
    for (size_t size : {size_t(0), size_t(1024), size_t(1025), size_t(5000)}) {
        SCOPED_TRACE(size);
        std::string bytes;
        // The cast keeps the low byte: i = 8 gives 255, i = 9 gives 286, stored as 30. Newline and
        // zero bytes occur too, hence the binary mode below.
        for (size_t i = 0; i < size; i++) bytes.push_back((char)(i * 31 + 7));
        std::string path = temp_path("md5_file.bin");
        {
            // The inner scope closes the stream, flushing the bytes before digestOfFile opens the
            // path.
            std::ofstream out(path, std::ios::binary);
            out << bytes;
        }
        EXPECT_EQ(md5.digestOfFile(path), md5.digestOfText(bytes));
        std::remove(path.c_str());
    }
}

TEST(Md5Digest, MissingFileThrowsNumberOneNamingThePath)
{
    md5wrapper md5;
    std::string path = temp_path("md5_no_such_file.bin");
    try {
        md5.digestOfFile(path);
        // FAIL returns from the test, so the reuse check at the end runs only after a caught
        // exception.
        FAIL() << "no exception";
    } catch (const hlException &e) {
        EXPECT_EQ(e.error_number(), 1);
        EXPECT_EQ(e.error_message(), "Cannot read file \"" + path + "\".");
    }
    // The object still works afterwards.
    EXPECT_EQ(md5.digestOfText("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

namespace {

// A hash whose self-test digest is wrong, to see the failure text.
class wrong_md5 : public md5wrapper {
public:
    // Only the expected value is replaced; selfTest still computes the real digest, which the
    // message names first.
    std::string selfTestDigest() override { return "00000000000000000000000000000000"; }
};

}  // namespace

TEST(Md5Digest, FailedSelfTestThrowsNumberTwo)
{
    wrong_md5 md5;
    try {
        md5.selfTest();
        FAIL() << "no exception";
    } catch (const hlException &e) {
        EXPECT_EQ(e.error_number(), 2);
        EXPECT_EQ(e.error_message(),
                  "hashlib test-error: \"9e107d9d372bb6826bd81d3542a419d6\" is not "
                  "\"00000000000000000000000000000000\" as supposed to be.");
    }
}
