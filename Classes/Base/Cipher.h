// Byte utilities: chained XTEA encryption with a random-pad header, and Base64.
// The chaining has no authentication and unseeded pads: obfuscation, not protection of secrets.
// The caller supplies the 16-byte key; none is stored here.
#pragma once

#include <cstdint>
#include <string>

// The XTEA block cipher: n > 0 encrypts `in` into `out` with n cycles, n < 0 decrypts with -n.
void xtea(const uint32_t in[2], uint32_t out[2], const uint32_t key[4], int32_t n);

class CXTEA {
public:
    // Returns the bytes written (pad + inLen + 8) or 0 (empty input, null buffers, short output).
    static unsigned EncryptRoundN(const char* in, unsigned inLen, char* out, unsigned outLen, const char* key,
                                  int rounds);
    static unsigned Encrypt(const char* in, unsigned inLen, char* out, unsigned outLen, const char* key);
    // Returns the data bytes (inLen - pad - 8) or 0 (bad length, no data, short output, a last
    // block that does not end in seven zero bytes); `rounds` is negative. Nothing is written to
    // `out` unless the result is non-zero.
    static unsigned DecryptRoundN(const char* in, unsigned inLen, char* out, unsigned outLen, const char* key,
                                  int rounds);
    static unsigned Decrypt(const char* in, unsigned inLen, char* out, unsigned outLen, const char* key);
    static unsigned GetSafeEncryptOutBufferLength(unsigned len) { return len + 16; }
    static unsigned GetSafeDecryptOutBufferLength(unsigned len) { return (len + 8) / 8 * 8; }
};

class ZBase64 {
public:
    // Standard alphabet; "\r\n" after every 76 characters (19 groups); "=" padding.
    static std::string Encode(const unsigned char* data, int len);
    // Skips carriage returns and line feeds; adds the decoded byte count to outLen. A character
    // outside the alphabet, misplaced padding or a final group of one character rejects the
    // whole text: the result is empty and outLen unchanged. A final group of two or three
    // characters without padding decodes as if padded.
    static std::string Decode(const char* text, int len, int& outLen);
};
