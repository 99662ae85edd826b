// MD5 digest (RFC 1321) of a text or a file behind a small hash interface with a self test;
// used to check the resource archive against the digest the program carries.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

// Error thrown by the hash operations: 1 a file that cannot be read, 2 a failed self test.
class hlException {
public:
    hlException(int32_t number, std::string message) : number(number), message(std::move(message)) {}
    int32_t error_number() const { return number; }
    const std::string &error_message() const { return message; }

private:
    int32_t number;
    std::string message;
};

class hashwrapper {
public:
    hashwrapper() : self_test_text("The quick brown fox jumps over the lazy dog") {}
    virtual std::string finish() = 0;
    virtual std::string toHexText(const uint8_t *bytes) = 0;
    virtual void feed(const uint8_t *bytes, size_t length) = 0;
    virtual void restart() = 0;
    virtual std::string selfTestDigest() = 0;
    virtual ~hashwrapper() = default;

    // Throws hlException 2 when the self-test text does not give selfTestDigest.
    virtual void selfTest();
    // Each call starts a new digest.
    virtual std::string digestOfText(const std::string &text);
    // Throws hlException 1 when the file cannot be opened. A read error after opening
    // ends the input like the end of the file.
    virtual std::string digestOfFile(const std::string &path);

protected:
    std::string self_test_text;
};

struct md5_worker;

class md5wrapper : public hashwrapper {
public:
    md5wrapper();
    ~md5wrapper() override;
    md5wrapper(const md5wrapper &) = delete;
    md5wrapper &operator=(const md5wrapper &) = delete;

    std::string finish() override;
    // The 16 digest bytes as 32 lower-case hex digits.
    std::string toHexText(const uint8_t *bytes) override;
    void feed(const uint8_t *bytes, size_t length) override;
    void restart() override;
    std::string selfTestDigest() override { return "9e107d9d372bb6826bd81d3542a419d6"; }

private:
    std::unique_ptr<md5_worker> worker;
};
