/*
 * Converts text between charsets with iconv and measures or cuts UTF-8 by its lead and
 * continuation bytes. The conversions meet in convertAll, which borrows a cached converter from
 * the calling thread and hands over its output only if the whole input converted. On top of it,
 * code_convert refuses output that does not fit, convertIntoBuffer cuts it and falls back to the
 * input text, and the Base functions return an owned string. The static result buffers are shared
 * by the whole process, unlike the converters.
 */
#include "Base/TextConvert.h"

#include <iconv.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/log.h"

namespace {

constexpr size_t kConvertBufferSize = 40960;
constexpr size_t kDigitBufferSize = 512;

char s_toUtf8[kConvertBufferSize];
char s_toGb2312[kConvertBufferSize];
char s_digits[kDigitBufferSize];

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// Opening a converter loads its tables anew: each thread keeps the ones it opened (a table load
// converts every text field of every row).
class Converters {
public:
    Converters() = default;
    // A copy would hold the same iconv descriptors, and both destructors would close them.
    Converters(const Converters&) = delete;
    Converters& operator=(const Converters&) = delete;
    ~Converters() {
        for (const Entry& e : entries_) iconv_close(e.cd);
    }

    // In its initial state; kNoConverter (logged) when iconv has no such pair.
    iconv_t get(const char* from, const char* to) {
        for (const Entry& e : entries_) {
            // Charset names are compared as exact text, so "utf-8" and "UTF-8" would each open
            // their own converter.
            if (e.from == from && e.to == to) {
                // A call without input or output returns the descriptor to its initial state, so
                // shift state or a failed earlier conversion cannot affect the next text.
                iconv(e.cd, nullptr, nullptr, nullptr, nullptr);
                return e.cd;
            }
        }
        iconv_t cd = iconv_open(to, from);
        if (cd == kNoConverter) {
            engine::log("iconv_open %s to %s error:%d,%s\n", from, to, errno, std::strerror(errno));
            return cd;
        }
        entries_.push_back({from, to, cd});
        return cd;
    }

private:
    struct Entry {
        std::string from;
        std::string to;
        iconv_t cd;
    };
    std::vector<Entry> entries_;
};

thread_local Converters t_converters;

// Converts the whole input; the output grows as needed. `in` may view `out`.
bool convertAll(const char* from, const char* to, std::string_view in, std::string& out) {
    // The result is built apart from `out` because `in` may point into it; writing to `out` early
    // would destroy input still to be read.
    std::string result;
    iconv_t cd = t_converters.get(from, to);
    if (cd == kNoConverter) {
        out.clear();
        return false;
    }
    // Three output bytes per input byte usually lets one pass suffice, and the extra 2 keep the
    // buffer non-empty for an empty input.
    std::vector<char> buffer(in.size() * 3 + 2);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    bool ok = true;
    while (srcLeft > 0) {
        char* dst = buffer.data();
        size_t dstLeft = buffer.size();
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        result.append(buffer.data(), buffer.size() - dstLeft);
        if (r != static_cast<size_t>(-1)) break;
        // E2BIG only means the buffer is full: iconv has advanced `src` and `srcLeft`, so the loop
        // continues from there with an empty buffer. Other errors, such as an invalid or
        // incomplete sequence, reject the whole text.
        if (errno != E2BIG) {
            ok = false;
            break;
        }
    }
    if (ok) {
        // Flush any shift state.
        char* dst = buffer.data();
        size_t dstLeft = buffer.size();
        if (iconv(cd, nullptr, nullptr, &dst, &dstLeft) == static_cast<size_t>(-1)) ok = false;
        result.append(buffer.data(), buffer.size() - dstLeft);
    }
    if (ok) {
        out = std::move(result);
    } else {
        out.clear();
    }
    return ok;
}

const char* convertIntoBuffer(const char* from, const char* to, const char* text, char* buffer,
                              bool utf8Out) {
    // Null is converted as an empty text. `text` may even be `buffer` itself, since the buffer is
    // written only after the result is complete in `out`.
    if (!text) text = "";
    std::string out;
    if (!convertAll(from, to, text, out)) {
        engine::log("convert text from %s to %s failed, text kept as it is\n", from, to);
        out = text;
        // The kept text is still in the source charset, so it is cut at a byte instead of by the
        // UTF-8 rule.
        utf8Out = false;
    }
    size_t n = out.size();
    if (n > kConvertBufferSize - 1)
        n = utf8Out ? Base::utf8CutLength(out, kConvertBufferSize - 1) : kConvertBufferSize - 1;
    std::memcpy(buffer, out.data(), n);
    buffer[n] = '\0';
    return buffer;
}

}  // namespace

bool code_convert(const char* from, const char* to, const char* in, size_t inLen, char* out, size_t outSize) {
    if (!out || outSize == 0) return false;
    out[0] = '\0';
    if (!from || !to || (!in && inLen)) return false;
    std::string result;
    if (!convertAll(from, to, std::string_view(in ? in : "", inLen), result)) return false;
    // One byte is reserved for the NUL: a 6-byte result needs an outSize of at least 7. Nothing is
    // cut here, and `out` stays the empty string set above.
    if (result.size() > outSize - 1) return false;
    std::memcpy(out, result.data(), result.size());
    out[result.size()] = '\0';
    return true;
}

const char* gb2312toutf8(const char* text) {
    return convertIntoBuffer("gb2312", "utf-8", text, s_toUtf8, true);
}

const char* utf8togb2312(const char* text) {
    return convertIntoBuffer("utf-8", "gb2312", text, s_toGb2312, false);
}

const char* convertDigital(int n) {
    // Splits off the blocks above 10^8 and 10^4. 123456789 gives 1, 2345 and 6789, printed as "1
    // 2345 6789"; the %04d keeps inner zeros, so 100000000 becomes "1 0000 0000".
    int a = n / 100000000;
    int b = (n % 100000000) / 10000;
    int c = n % 10000;
    if (a != 0) {
        std::snprintf(s_digits, sizeof s_digits, "%d %04d %04d", a, b, c);
    } else if (b != 0) {
        std::snprintf(s_digits, sizeof s_digits, "%d %04d", b, c);
    } else {
        std::snprintf(s_digits, sizeof s_digits, "%d", c);
    }
    return s_digits;
}

int getUTF8Length(const char* text) {
    if (!text) return 0;
    int count = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        unsigned char lead = *p;
        int step = 1;
        // Only the lead byte decides the step; the bytes after it are not checked. A stray
        // continuation byte (0x80 to 0xBF) keeps step 1 and counts as a character.
        if (lead >= 0xC0 && lead <= 0xDF)
            step = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
            step = 3;
        else if (lead >= 0xF0 && lead <= 0xF7)
            step = 4;
        else if (lead >= 0xF8 && lead <= 0xFB)
            step = 5;
        else if (lead >= 0xFC && lead <= 0xFD)
            step = 6;
        ++count;
        // Never step past the terminating NUL.
        for (int i = 0; i < step && *p; ++i) ++p;
    }
    return count;
}

namespace Base {

bool gb2312ToUtf8(std::string_view in, std::string& out) { return convertAll("gb2312", "utf-8", in, out); }

bool utf8ToGb2312(std::string_view in, std::string& out) { return convertAll("utf-8", "gb2312", in, out); }

size_t utf8CutLength(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text.size();
    // text[n] is the first byte left out, and it exists because the text is longer than maxBytes.
    // For "a" plus a three-byte character and maxBytes 3, n backs up from 3 to 1, keeping just
    // "a".
    size_t n = maxBytes;
    // Back up over continuation bytes to the start of the character that does not fit.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return n;
}

size_t copyBounded(char* dst, size_t capacity, std::string_view text) {
    if (!dst || capacity == 0) return 0;
    size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
    if (n) std::memcpy(dst, text.data(), n);
    dst[n] = '\0';
    return n;
}

void cutUtf8ToBuffer(std::string& text, size_t bufferSize) {
    if (bufferSize == 0) {
        text.clear();
        return;
    }
    text.resize(utf8CutLength(text, bufferSize - 1));
}

}  // namespace Base
