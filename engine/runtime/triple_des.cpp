// The 3DES string cipher over nettle's block cipher and CBC mode.
#include "engine/runtime/triple_des.h"

#include <nettle/cbc.h>
#include <nettle/des.h>

#include "engine/runtime/gv.h"
#include "engine/runtime/text_path.h"
#include "engine/runtime/message_ids.h"
#include "engine/runtime/language_file.h"
#include "engine/runtime/report.h"
#include "engine/runtime/settings_file.h"

// Encrypts text to hex and decrypts hex back to text with triple DES in CBC mode. The settings
// entry point fetches key and iv as hex and passes them to the hex-level function, which decodes
// them, handles padding and calls the raw block routine. Encryption pads before the cipher runs,
// and decryption checks and strips the padding afterwards. The functions here keep no state
// between calls, but reading the settings goes through the calling thread's line buffer.
constexpr size_t block = DES3_BLOCK_SIZE;

bool triple_des_cbc(const uint8_t *key, const uint8_t *iv, std::vector<uint8_t> &bytes, bool encrypt)
{
    if (bytes.size() % block != 0) return false;
    des3_ctx ctx;
    // nettle refuses weak keys; the cipher still works with them, and the setting is the user's
    des3_set_key(&ctx, key);
    uint8_t chain[block];
    // CBC overwrites its chaining block as it goes, so it works on a copy and the caller's iv
    // stays as it was.
    std::copy(iv, iv + block, chain);
    std::vector<uint8_t> result(bytes.size());
    if (encrypt)
        cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func *>(des3_encrypt), block, chain, bytes.size(),
                    result.data(), bytes.data());
    else
        cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func *>(des3_decrypt), block, chain, bytes.size(),
                    result.data(), bytes.data());
    bytes.swap(result);
    return true;
}

static int hex_digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts either case and stops at the first bad digit, leaving the bytes decoded so far; "3A"
// gives 3 * 16 + 10 = 58.
static bool from_hex(const std::string &hex, std::vector<uint8_t> *bytes)
{
    if (hex.size() % 2 != 0) return false;
    bytes->clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        int high = hex_digit(hex[i]), low = hex_digit(hex[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes->push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return true;
}

static std::string to_hex(const std::vector<uint8_t> &bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (uint8_t b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

bool triple_des_with(const std::string &key_hex, const std::string &iv_hex, const std::string &text,
                     std::string *out, int mode)
{
    if (mode != triple_des_encrypt_mode && mode != triple_des_decrypt_mode) return false;
    // out is emptied before text is read, so the two must be different strings.
    out->clear();
    std::vector<uint8_t> key, iv, bytes;
    if (!from_hex(key_hex, &key) || key.size() != DES3_KEY_SIZE) return false;
    if (!from_hex(iv_hex, &iv) || iv.size() != block) return false;
    if (mode == triple_des_encrypt_mode) {
        // padding of n bytes each worth n, always at least one, so decryption can take it off
        bytes.assign(text.begin(), text.end());
        // Five bytes get 3 more; eight bytes get a whole extra block of 8.
        size_t pad = block - bytes.size() % block;
        bytes.insert(bytes.end(), pad, static_cast<uint8_t>(pad));
        triple_des_cbc(key.data(), iv.data(), bytes, true);
        *out = to_hex(bytes);
        return true;
    }
    // Empty input is refused here because the padding length is read from the last byte.
    if (!from_hex(text, &bytes) || bytes.empty() || !triple_des_cbc(key.data(), iv.data(), bytes, false))
        return false;
    size_t pad = bytes.back();
    // At least one whole block is present, so a pad within this range cannot make the subtraction
    // below wrap.
    if (pad == 0 || pad > block) return false;
    for (size_t i = bytes.size() - pad; i < bytes.size(); i++)
        if (bytes[i] != pad) return false;
    out->assign(bytes.begin(), bytes.end() - static_cast<long>(pad));
    return true;
}

bool triple_des_string(const std::string &text, std::string *out, int mode)
{
    if (mode != triple_des_encrypt_mode && mode != triple_des_decrypt_mode) return false;
    // The value arrives in the thread's line buffer and is copied out before the next lookup
    // reuses it.
    std::string key = get_profile_string("TripleDesKey", "") ? text_path.line_buffer : "";
    std::string iv = get_profile_string("TripleDesIV", "") ? text_path.line_buffer : "";
    if (key.size() != 2 * DES3_KEY_SIZE || iv.size() != 2 * block) {
        out->clear();
        report(0, msg_error, "%s", GetResourceString(msg_cipher_settings_missing));
        return false;
    }
    return triple_des_with(key, iv, text, out, mode);
}
