// The 3DES cipher: the block cipher against the published known answer, the string
// cipher's round trip, and its refusals.
#include "engine/runtime/triple_des.h"

#include <gtest/gtest.h>

#include "engine/runtime/gv.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/report.h"
#include "engine/runtime/settings_file.h"
#include "engine/runtime/tests/test_support.h"
#include "engine/runtime/tests/shared/engine_fixture.h"
#include "engine/runtime/message_tally.h"

namespace {

// Reads two hex digits per byte, so "A826" gives 0xA8, 0x26. std::stoi throws when a pair does not
// start with a number.
std::vector<uint8_t> bytes_of(const std::string &hex)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < hex.size(); i += 2) bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// 48 hex digits make 24 bytes, that is three DES keys of 8 bytes each.
const std::string nist_key = "0123456789ABCDEF" "23456789ABCDEF01" "456789ABCDEF0123";

// The three-key example of the triple data encryption standard: each block alone (CBC with
// a zero vector over one block is the plain block cipher), then chained.
TEST(TripleDes, BlockCipherGivesThePublishedKnownAnswers)
{
    std::vector<uint8_t> key = bytes_of(nist_key), zero(8, 0);
    struct {
        int row;
        const char *plain, *cipher;
    } cases[] = {
        {1, "5468652071756663", "A826FD8CE53B855F"},
        {2, "6B2062726F776E20", "CCE21C8112256FE6"},
        {3, "666F78206A756D70", "68D5C05DD9B6B900"},
    };
    for (const auto &c : cases) {
        std::vector<uint8_t> data = bytes_of(c.plain);
        // The cipher works in place: data now holds the cipher block, which the call with false
        // turns back into the plain text.
        ASSERT_TRUE(triple_des_cbc(key.data(), zero.data(), data, true));
        EXPECT_EQ(data, bytes_of(c.cipher)) << "row " << c.row;
        ASSERT_TRUE(triple_des_cbc(key.data(), zero.data(), data, false));
        EXPECT_EQ(data, bytes_of(c.plain)) << "row " << c.row;
    }
    // chained: the second block is the cipher of (plain 2 xor cipher 1)
    std::vector<uint8_t> two = bytes_of("54686520717566636B2062726F776E20");
    ASSERT_TRUE(triple_des_cbc(key.data(), zero.data(), two, true));
    std::vector<uint8_t> second = bytes_of("6B2062726F776E20"), first = bytes_of("A826FD8CE53B855F");
    // In CBC the second plain block is xored with the first cipher block before it is enciphered.
    // Doing that by hand and enciphering with the zero vector must give bytes 8 to 15 of the
    // chained result.
    for (int i = 0; i < 8; i++) second[i] ^= first[i];
    ASSERT_TRUE(triple_des_cbc(key.data(), zero.data(), second, true));
    EXPECT_EQ(std::vector<uint8_t>(two.begin() + 8, two.end()), second);

    // 7 bytes are no whole number of 8-byte blocks, so the call must refuse and leave the data as
    // it was.
    std::vector<uint8_t> ragged(7, 1);
    EXPECT_FALSE(triple_des_cbc(key.data(), zero.data(), ragged, true));
    EXPECT_EQ(ragged, std::vector<uint8_t>(7, 1));
}

TEST(TripleDes, StringsGoRoundAndBadInputGivesEmpty)
{
    const std::string iv = "0011223344556677";
    // Lengths of 0, 3, 8 and 20 bytes cover the empty text, a part block, an exact block and
    // several blocks with multi-byte characters.
    for (std::string text : {std::string(), std::string("abc"), std::string("exactly8"), std::string("Gr\xC3\xBC\xC3\x9F"
                                                                                                      " und mehr Text")}) {
        std::string cipher, back;
        ASSERT_TRUE(triple_des_with(nist_key, iv, text, &cipher, triple_des_encrypt_mode)) << text;
        EXPECT_EQ(cipher.size() % 16, 0u);
        // Each 8-byte block becomes 16 hex digits. "abc" gives 16, but "exactly8" gives 32,
        // because a full block is followed by a block of padding alone; 20 bytes give 48.
        EXPECT_EQ(cipher.size(), 16 * (text.size() / 8 + 1)) << "padding adds at least one byte";
        EXPECT_EQ(cipher.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        ASSERT_TRUE(triple_des_with(nist_key, iv, cipher, &back, triple_des_decrypt_mode));
        EXPECT_EQ(back, text);
    }
    std::string out = "kept";
    // An unknown mode leaves the output alone, whereas a failed decryption, as in the rows below,
    // empties it.
    EXPECT_FALSE(triple_des_with(nist_key, iv, "abc", &out, 3));
    EXPECT_EQ(out, "kept") << "another mode changes nothing";
    // Rows 1 to 4 break the form: a key of 46 digits, a vector of one byte, an odd count of digits
    // and a character that is no hex digit. Row 5 is well formed, but its last byte deciphers to
    // 0x63 xor 0x77 = 0x14, and 20 cannot be a padding length in an 8-byte block.
    struct {
        int row;
        std::string key, iv, text;
    } bad[] = {
        {1, nist_key.substr(2), iv, "A826FD8CE53B855F"},
        {2, nist_key, "00", "A826FD8CE53B855F"},
        {3, nist_key, iv, "A826FD8CE53B855"},
        {4, nist_key, iv, "ZZ26FD8CE53B855F"},
        {5, nist_key, iv, "A826FD8CE53B855F"},  // decrypts, but its padding is wrong
    };
    for (const auto &c : bad) {
        // Refilled for each row, so that an empty result shows this call cleared it.
        out = "x";
        EXPECT_FALSE(triple_des_with(c.key, c.iv, c.text, &out, triple_des_decrypt_mode)) << "row " << c.row;
        EXPECT_TRUE(out.empty()) << "row " << c.row;
    }
}

TEST(TripleDes, WithoutSettingsTheCipherRefusesWithAMessage)
{
    ASSERT_EQ(LoadResourceStrings(0, nullptr), 1);
    test_support::temp_folder home{"triple_des"};
    std::string ini = home.path().string() + "/cipher.ini";
    // The section is there but holds neither key nor vector, which is the state the first
    // encryption must refuse.
    test_support::write_file(ini, "[Pelgor]\n");
    // the settings file named here would outlive the test: it is forgotten again at the end
    struct forget_settings {
        // A destructor runs even when an ASSERT leaves the test early. Because forget is declared
        // after home, it runs while the temporary folder still exists.
        ~forget_settings()
        {
            write_ini_file(0);
            free_ini_path();
        }
    } forget;
    ASSERT_EQ(read_ini_file(ini.c_str(), nullptr, 1), 1);
    // Errors are compared as a difference, as earlier tests may already have raised the count.
    int errors_before = message_count(msg_error);
    std::string out = "x";
    EXPECT_FALSE(triple_des_encrypt_string("abc", &out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(message_count(msg_error), errors_before + 1);

    // The same process must pick up the new values on its next call, without reading the settings
    // file again.
    write_profile_string("TripleDesKey", nist_key.c_str());
    write_profile_string("TripleDesIV", "0011223344556677");
    std::string cipher, back;
    ASSERT_TRUE(triple_des_encrypt_string("secret", &cipher));
    ASSERT_TRUE(triple_des_decrypt_string(cipher, &back));
    EXPECT_EQ(back, "secret");
}

}  // namespace
