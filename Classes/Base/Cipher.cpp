/*
 * Holds two independent codecs: a chained block cipher over byte buffers, and Base64 text.
 * Encryption puts a header byte, a random pad and seven closing zeros around the data, then sends
 * each 8-byte block through xtea, mixed with its neighbour. Decryption undoes the chain from the
 * first block on, takes the pad length from the header and tests the zeros before it releases
 * data. Both directions need the same key and cycle count, with opposite signs.
 */
#include "Base/Cipher.h"

#include <cstdlib>
#include <cstring>
#include <vector>

// Both words are read before either is written, so in and out may be the same array. With n of 0
// the words are copied unchanged.
void xtea(const uint32_t in[2], uint32_t out[2], const uint32_t key[4], int32_t n) {
    constexpr uint32_t kDelta = 0x9E3779B9u;
    uint32_t y = in[0], z = in[1];
    if (n > 0) {
        uint32_t sum = 0;
        for (int32_t i = 0; i < n; ++i) {
            // The first half takes its key word from sum before the step and the second half from
            // sum after it; decryption depends on exactly this order.
            y += (((z << 4) ^ (z >> 5)) + z) ^ (sum + key[sum & 3]);
            sum += kDelta;
            z += (((y << 4) ^ (y >> 5)) + y) ^ (sum + key[(sum >> 11) & 3]);
        }
    } else if (n < 0) {
        // Widened before negating, because the lowest int32_t has no positive counterpart.
        uint32_t cycles = static_cast<uint32_t>(-static_cast<int64_t>(n));
        // Wraps modulo 2^32 to the value sum had when encryption ended; the loop then undoes the
        // steps from last to first.
        uint32_t sum = kDelta * cycles;
        for (uint32_t i = 0; i < cycles; ++i) {
            z -= (((y << 4) ^ (y >> 5)) + y) ^ (sum + key[(sum >> 11) & 3]);
            sum -= kDelta;
            y -= (((z << 4) ^ (z >> 5)) + z) ^ (sum + key[sum & 3]);
        }
    }
    out[0] = y;
    out[1] = z;
}

namespace {

struct Block {
    uint8_t b[8];
};

// Copying through local words avoids alignment trouble and lets in and out be the same block. The
// words take the machine's byte order, so the encrypted bytes depend on it.
void cipherBlock(const uint8_t* in, uint8_t* out, const uint32_t key[4], int rounds) {
    uint32_t v[2], w[2];
    std::memcpy(v, in, 8);
    xtea(v, w, key, rounds);
    std::memcpy(out, w, 8);
}

void xorInto(uint8_t* dst, const uint8_t* a, const uint8_t* b) {
    for (int i = 0; i < 8; ++i) dst[i] = a[i] ^ b[i];
}

// Reads exactly 16 bytes and does not stop at a zero byte, so a shorter key would be read past its
// end.
void loadKey(const char* key, uint32_t k[4]) { std::memcpy(k, key, 16); }

}  // namespace

unsigned CXTEA::EncryptRoundN(const char* in, unsigned inLen, char* out, unsigned outLen, const char* key,
                              int rounds) {
    if (!in || inLen == 0 || !out || !key) return 0;
    // Pads so that header, pad, data and seven zeros fill whole blocks: 5 data bytes get a pad of
    // 3 and a total of 16, while 8 data bytes get a pad of 0 and also 16.
    const unsigned pad = (8 - inLen % 8) % 8;
    const unsigned total = pad + inLen + 8;
    // A sum that wrapped around would come out smaller than inLen.
    if (total < inLen || outLen < total) return 0;
    // Clears the whole of out before the input is read, so the two buffers must not overlap.
    std::memset(out, 0, outLen);
    uint32_t k[4];
    loadKey(key, k);

    std::vector<uint8_t> plain(total, 0);
    // The low three bits carry the pad length, 0 to 7; the upper five are random.
    plain[0] = static_cast<uint8_t>((lrand48() & 0xF8) | pad);
    for (unsigned i = 1; i <= pad; ++i) plain[i] = static_cast<uint8_t>(lrand48() & 0xFF);
    std::memcpy(plain.data() + pad + 1, in, inLen);  // seven zero bytes stay at the end

    auto* dst = reinterpret_cast<uint8_t*>(out);
    cipherBlock(plain.data(), dst, k, rounds);
    // Each block is mixed with the previous encrypted block before the cipher and with the
    // previous plain block after it.
    for (unsigned off = 8; off < total; off += 8) {
        uint8_t mixed[8];
        xorInto(mixed, plain.data() + off, dst + off - 8);
        cipherBlock(mixed, dst + off, k, rounds);
        xorInto(dst + off, dst + off, plain.data() + off - 8);
    }
    return total;
}

unsigned CXTEA::Encrypt(const char* in, unsigned inLen, char* out, unsigned outLen, const char* key) {
    return EncryptRoundN(in, inLen, out, outLen, key, 32);
}

unsigned CXTEA::DecryptRoundN(const char* in, unsigned inLen, char* out, unsigned outLen, const char* key,
                              int rounds) {
    // The smallest valid input is 16 bytes, two whole blocks.
    if (!in || inLen == 0 || inLen % 8 != 0 || inLen <= 8 || !key) return 0;
    uint32_t k[4];
    loadKey(key, k);
    const auto* src = reinterpret_cast<const uint8_t*>(in);
    std::vector<uint8_t> plain(inLen);
    cipherBlock(src, plain.data(), k, rounds);
    // The first block is not chained, so the pad length is known before the rest is decrypted.
    const unsigned pad = plain[0] & 7;
    if (inLen == pad + 8 || !out || outLen < inLen - pad - 8) return 0;
    for (unsigned off = 8; off < inLen; off += 8) {
        uint8_t mixed[8];
        // The chain in reverse: the previous plain block comes off first, then the cipher, then
        // the previous encrypted block.
        xorInto(mixed, src + off, plain.data() + off - 8);
        cipherBlock(mixed, plain.data() + off, k, rounds);
        xorInto(plain.data() + off, plain.data() + off, src + off - 8);
    }
    // A wrong key or damaged data normally shows up here, before out is touched.
    for (unsigned i = inLen - 7; i < inLen; ++i)
        if (plain[i] != 0) return 0;
    const unsigned dataLen = inLen - pad - 8;
    std::memcpy(out, plain.data() + pad + 1, dataLen);
    return dataLen;
}

unsigned CXTEA::Decrypt(const char* in, unsigned inLen, char* out, unsigned outLen, const char* key) {
    return DecryptRoundN(in, inLen, out, outLen, key, -32);
}

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// 0..63 for alphabet characters, -1 for any other byte.
int decodeValue(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string ZBase64::Encode(const unsigned char* data, int len) {
    std::string out;
    if (!data || len <= 0) return out;
    // Four characters for each full group, two for each line break and four for a padded last
    // group.
    out.reserve(static_cast<size_t>(len) / 3 * 4 + static_cast<size_t>(len) / 57 * 2 + 4);
    int groups = 0;
    int i = 0;
    for (; i + 3 <= len; i += 3) {
        // Three bytes make 24 bits, cut into four 6-bit indexes: 77, 97, 110 becomes "TWFu".
        uint32_t v = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
        // The break follows every 19th group even when no data is left, so 57 bytes give 76
        // characters and a closing "\r\n".
        if (++groups % 19 == 0) out += "\r\n";
    }
    int rest = len - i;
    // One byte fills two characters, its last four bits zero: 77 becomes "TQ==".
    if (rest == 1) {
        uint32_t v = uint32_t{data[i]} << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        uint32_t v = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::string ZBase64::Decode(const char* text, int len, int& outLen) {
    std::string out;
    if (!text || len <= 0) return out;
    char group[4];
    int filled = 0;
    auto flush = [&out](const char* g, int count) {
        // g holds `count` characters (2 to 4); '=' only in the last two places.
        int v0 = decodeValue(static_cast<unsigned char>(g[0]));
        int v1 = decodeValue(static_cast<unsigned char>(g[1]));
        if (v0 < 0 || v1 < 0) return false;
        out += static_cast<char>((v0 << 2) | (v1 >> 4));
        // Once the third place is padding, a fourth must be padding too.
        if (count < 3 || g[2] == '=') return count < 4 || g[3] == '=';
        int v2 = decodeValue(static_cast<unsigned char>(g[2]));
        if (v2 < 0) return false;
        out += static_cast<char>(((v1 & 15) << 4) | (v2 >> 2));
        if (count < 4 || g[3] == '=') return true;
        int v3 = decodeValue(static_cast<unsigned char>(g[3]));
        if (v3 < 0) return false;
        out += static_cast<char>(((v2 & 3) << 6) | v3);
        return true;
    };
    for (int i = 0; i < len; ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') continue;
        group[filled++] = c;
        if (filled == 4) {
            if (!flush(group, 4)) return {};
            filled = 0;
        }
    }
    // A single character holds six bits, too few for a byte.
    if (filled == 1) return {};
    if (filled > 1) {
        for (int j = 0; j < filled; ++j)
            if (group[j] == '=' && j < 2) return {};
        if (!flush(group, filled)) return {};
    }
    // Added to, not set, so the caller must give outLen a starting value.
    outLen += static_cast<int>(out.size());
    return out;
}
