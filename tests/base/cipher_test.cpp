/*
 * Checks the XTEA buffer cipher, its raw block function and the Base64 coder against fixed sizes,
 * known answers and damaged input. The cipher tests go from plain text through Encrypt to Decrypt
 * and read a result of 0 as refusal, while the Base64 tests read refusal as an empty string. The
 * buffer tests share one key, and output buffers are sized by the cipher's own length helpers or
 * made generously large.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Cipher.h"

namespace {

// Sixteen key bytes plus the terminator that the string literal adds.
const char kKey[17] = "0123456789abcdef";

TEST(Xtea, KnownSizes) {
    std::vector<char> out(64);
    const char data[32] = "123456789012345678901234567890";
    EXPECT_EQ(CXTEA::Encrypt(data, 1, out.data(), out.size(), kKey), 16u);
    EXPECT_EQ(CXTEA::Encrypt(data, 8, out.data(), out.size(), kKey), 16u);
    // The sizes fit the text rounded up to 8-byte blocks plus one block more: 9 bytes give 16 + 8
    // = 24, while 1 and 8 bytes both give 8 + 8 = 16.
    EXPECT_EQ(CXTEA::Encrypt(data, 9, out.data(), out.size(), kKey), 24u);
    // One byte short of the 24 needed gives 0, not a partial result.
    EXPECT_EQ(CXTEA::Encrypt(data, 9, out.data(), 23, kKey), 0u);
    EXPECT_EQ(CXTEA::Encrypt(data, 0, out.data(), out.size(), kKey), 0u);
    EXPECT_EQ(CXTEA::Encrypt(nullptr, 4, out.data(), out.size(), kKey), 0u);
    EXPECT_EQ(CXTEA::GetSafeEncryptOutBufferLength(9), 25u);
    EXPECT_EQ(CXTEA::GetSafeDecryptOutBufferLength(24), 32u);
}

TEST(Xtea, RoundTripsAndRejectsAChangedTail) {
    // The lengths sit on and beside the 8-byte block edges, and 100 adds a long text that ends
    // inside a block.
    for (unsigned len : {1u, 2u, 7u, 8u, 9u, 15u, 16u, 100u}) {
        std::string data;
        for (unsigned i = 0; i < len; ++i) data += static_cast<char>('a' + i % 26);
        std::vector<char> cipher(CXTEA::GetSafeEncryptOutBufferLength(len));
        unsigned n = CXTEA::Encrypt(data.data(), len, cipher.data(), cipher.size(), kKey);
        ASSERT_EQ(n % 8, 0u);
        std::vector<char> plain(CXTEA::GetSafeDecryptOutBufferLength(n));
        // This must stop the test on a mismatch, because the next check reads len bytes from
        // plain.
        ASSERT_EQ(CXTEA::Decrypt(cipher.data(), n, plain.data(), plain.size(), kKey), len) << len;
        EXPECT_EQ(std::string(plain.data(), len), data);
        // Another key or a changed last block fails the zero tail.
        EXPECT_EQ(CXTEA::Decrypt(cipher.data(), n, plain.data(), plain.size(), "fedcba9876543210"), 0u);
        // Flips one bit in place, so it has to follow the checks that need the intact cipher text.
        cipher[n - 1] ^= 0x40;
        EXPECT_EQ(CXTEA::Decrypt(cipher.data(), n, plain.data(), plain.size(), kKey), 0u);
    }
    std::vector<char> out(64);
    // The shortest text already encrypts to 16 bytes, so 8 is too short for a message, and 9 is
    // not a whole number of blocks.
    EXPECT_EQ(CXTEA::Decrypt("12345678", 8, out.data(), out.size(), kKey), 0u);
    EXPECT_EQ(CXTEA::Decrypt("123456789", 9, out.data(), out.size(), kKey), 0u);
}

TEST(Xtea, BlockCipherInvertsAndMatchesTheReferenceVector) {
    const uint32_t key[4] = {0x00010203, 0x04050607, 0x08090a0b, 0x0c0d0e0f};
    const uint32_t plain[2] = {0x41424344, 0x45464748};
    uint32_t cipher[2], back[2];
    xtea(plain, cipher, key, 32);
    // Published XTEA test vector (32 cycles) for this key and block, word form.
    EXPECT_EQ(cipher[0], 0x497df3d0u);
    EXPECT_EQ(cipher[1], 0x72612cb5u);
    // The sign of the cycle count picks the direction: 32 encrypts and -32 decrypts.
    xtea(cipher, back, key, -32);
    EXPECT_EQ(back[0], plain[0]);
    EXPECT_EQ(back[1], plain[1]);
}

TEST(Base64, EncodeLinesAndPadding) {
    std::vector<unsigned char> bytes(58);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7);
    std::string e57 = ZBase64::Encode(bytes.data(), 57);
    // 57 bytes are 19 groups of three, so 76 characters, and the full line gets its CRLF even with
    // nothing after it: 78.
    ASSERT_EQ(e57.size(), 78u);
    EXPECT_EQ(e57.substr(76), "\r\n");
    std::string e58 = ZBase64::Encode(bytes.data(), 58);
    // The 58th byte starts a new group of four characters, two of them padding: 78 + 4 = 82.
    ASSERT_EQ(e58.size(), 82u);
    EXPECT_EQ(e58.substr(0, 78), e57);
    EXPECT_EQ(e58.substr(80), "==");
    EXPECT_EQ(ZBase64::Encode(reinterpret_cast<const unsigned char*>("Man"), 3), "TWFu");
    EXPECT_EQ(ZBase64::Encode(reinterpret_cast<const unsigned char*>("Ma"), 2), "TWE=");
    EXPECT_EQ(ZBase64::Encode(reinterpret_cast<const unsigned char*>("M"), 1), "TQ==");
    EXPECT_EQ(ZBase64::Encode(nullptr, 3), "");
}

TEST(Base64, DecodeRoundTripsAndSkipsLineBreaks) {
    std::vector<unsigned char> bytes(200);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(255 - i);
    std::string text = ZBase64::Encode(bytes.data(), static_cast<int>(bytes.size()));
    int outLen = 0;
    std::string back = ZBase64::Decode(text.data(), static_cast<int>(text.size()), outLen);
    EXPECT_EQ(outLen, 200);
    EXPECT_EQ(back, std::string(bytes.begin(), bytes.end()));
    outLen = 5;  // the count is added
    // The line break splits a group of four, and decoding carries on across it; the two decoded
    // bytes raise outLen from 5 to 7.
    EXPECT_EQ(ZBase64::Decode("TW\r\nE=", 6, outLen), "Ma");
    EXPECT_EQ(outLen, 7);
    outLen = 0;
    EXPECT_EQ(ZBase64::Decode("TQ==", 4, outLen), "M");
    EXPECT_EQ(outLen, 1);
}

TEST(Base64, RejectsBytesOutsideTheAlphabet) {
    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"code above 122", "TW{u"},       {"high byte", "TW\xE9u"},  {"space", "TW u"},
        {"NUL", std::string("TW\0u", 4)}, {"padding first", "=TWu"}, {"padding then data", "TW=u"},
        {"one character left", "TWFuT"},
    };
    // The text is passed with its explicit size, so the case with an embedded NUL reaches the
    // decoder whole.
    for (const Case& c : cases) {
        int outLen = 0;
        EXPECT_EQ(ZBase64::Decode(c.text.data(), static_cast<int>(c.text.size()), outLen), "") << c.name;
        EXPECT_EQ(outLen, 0) << c.name;
    }
    int outLen = 0;
    // A short final group reads only what is there.
    std::string shortTail = "TWFuTW";
    // The last two characters carry 12 bits: one whole byte, M, and four bits that are dropped.
    EXPECT_EQ(ZBase64::Decode(shortTail.data(), 6, outLen), "ManM");
}

}  // namespace
