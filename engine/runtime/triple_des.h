// A 3DES string cipher (three-key triple DES in CBC mode, standard block padding, the
// ciphertext as upper-case hex). Its 48-digit key and 16-digit initialisation vector are
// settings ("TripleDesKey", "TripleDesIV"); without them the cipher refuses. Any thread:
// each call keeps its own state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int triple_des_encrypt_mode = 1;
constexpr int triple_des_decrypt_mode = 2;

// Raw CBC over whole 8-byte blocks with the key (24 bytes) and iv (8 bytes); no padding.
// false when a size is wrong (bytes then unchanged).
bool triple_des_cbc(const uint8_t *key, const uint8_t *iv, std::vector<uint8_t> &bytes, bool encrypt);

// Mode 1: text encrypted (padded to whole blocks) into hex; mode 2: hex ciphertext
// decrypted into the text. key_hex and iv_hex as in the settings. The result is empty when
// a hex text or the padding is bad; any other mode leaves out unchanged. true on success.
bool triple_des_with(const std::string &key_hex, const std::string &iv_hex, const std::string &text,
                     std::string *out, int mode);

// triple_des_with on the settings' key and iv; a missing or malformed setting is reported
// (kind 5) and gives an empty result.
bool triple_des_string(const std::string &text, std::string *out, int mode);
inline bool triple_des_encrypt_string(const std::string &text, std::string *out)
{
    return triple_des_string(text, out, triple_des_encrypt_mode);
}
inline bool triple_des_decrypt_string(const std::string &text, std::string *out)
{
    return triple_des_string(text, out, triple_des_decrypt_mode);
}
