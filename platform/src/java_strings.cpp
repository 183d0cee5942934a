// Strings across JNI: real UTF-16 through GetStringRegion/NewString, so text outside the BMP
// is not mangled by JNI's modified UTF-8.
#include "engine/log.h"
#include "platform/java.h"

namespace platform::java {

namespace {

// The Unicode replacement character, written for each input piece that cannot be decoded.
constexpr char32_t kReplacement = 0xFFFD;

// Expects a code point up to 0x10FFFF that is not a surrogate; both are settled by utf16ToUtf8.
// Example: 0x20AC takes the three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view in) {
    std::u16string out;
    // Enough for any input: one byte gives at most one unit, and a four-byte sequence gives two.
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        auto b = static_cast<unsigned char>(in[i]);
        char32_t c = kReplacement;
        size_t len = 1;
        // The smallest code point that needs this many bytes. It exposes overlong forms: C0 80
        // decodes to 0, which is below 0x80.
        char32_t min = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2, c = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3, c = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4, c = b & 0x07, min = 0x10000;
        } else {
            len = 0;  // stray continuation or invalid lead byte
        }
        if (len > 1) {
            // A sequence cut off by the end of the input fails here, before its missing bytes are
            // read.
            bool ok = i + len <= in.size();
            for (size_t k = 1; ok && k < len; ++k) {
                auto cb = static_cast<unsigned char>(in[i + k]);
                ok = (cb & 0xC0) == 0x80;
                c = (c << 6) | (cb & 0x3F);
            }
            // Besides broken sequences, this refuses surrogates and values beyond Unicode. For E2
            // 82 41, the third byte is no continuation, so E2 and then 82 each give a replacement,
            // and 41 survives as the letter A.
            if (!ok || c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
                c = kReplacement;
                len = 1;  // resynchronise on the next byte
            }
        } else if (len == 0) {
            c = kReplacement;
            len = 1;
        }
        i += len;
        if (c >= 0x10000) {
            // Splits into a surrogate pair: 0x1F600 leaves 0xF600, whose upper bits give D83D and
            // lower ten bits DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view in) {
    std::string out;
    // Only a starting size, since one unit can need three bytes; the string grows if necessary.
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        char32_t c = in[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            // Reverses the split: D83D DE00 gives 0x1F600. The low half is then skipped so that it
            // is not taken for an unpaired one.
            c = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;  // unpaired surrogate
        }
        appendUtf8(out, c);
    }
    return out;
}

// Nullopt means that there was no environment or no string. A Java exception while reading gives
// an empty string instead and is cleared.
std::optional<std::string> toUtf8(JNIEnv* env, jstring text) {
    if (!env || !text) return std::nullopt;
    jsize n = env->GetStringLength(text);
    std::u16string units(static_cast<size_t>(n), u'\0');
    if (n > 0) env->GetStringRegion(text, 0, n, reinterpret_cast<jchar*>(units.data()));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return std::string();
    }
    return utf16ToUtf8(units);
}

// The caller owns the returned local reference. Null is the only sign of failure, because a
// pending exception is cleared here.
jstring newString(JNIEnv* env, std::string_view utf8) {
    if (!env) return nullptr;
    std::u16string units = utf8ToUtf16(utf8);
    // The length is passed explicitly, so zero characters inside the text are kept.
    jstring s =
        env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (!s && env->ExceptionCheck()) env->ExceptionClear();
    return s;
}

}  // namespace platform::java
