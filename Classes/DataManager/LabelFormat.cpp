/*
 * Formats texts that come from data without trusting their conversions to match the arguments. One
 * walker splits a text into literals and parsed directives, and the callers pass it different
 * actions: collecting kinds, checking arguments or appending output. formatTextArgs walks twice,
 * first to check and then to write. Each directive is rebuilt with a length modifier that suits
 * the stored argument before it reaches snprintf, so the modifier in the text has no effect.
 */
#include "DataManager/LabelFormat.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "Base/TextConvert.h"
#include "engine/log.h"

namespace Game {

namespace {

// Bounds the padding a text can ask for, and so the size of the output buffer.
constexpr unsigned kMaxWidth = 1024;

// A width or precision of -1 means it was not given; a precision of 0 is a real value and is
// written out again.
struct Directive {
    std::string flags;
    int width = -1;
    int precision = -1;
    char conversion = 0;
};

// Reads one conversion after its '%'; false when the formatter does not accept it.
bool parseDirective(const char*& p, Directive& dir) {
    while (*p && std::strchr("-+ #0", *p)) dir.flags += *p++;
    // Refuses more than four digits or a value above the limit, which also keeps v from
    // overflowing: 1024 passes, 1025 does not. With no digits it gives 0, so "%.f" means precision
    // 0.
    auto number = [&p](int& out) {
        unsigned v = 0;
        int digits = 0;
        while (*p >= '0' && *p <= '9') {
            v = v * 10 + static_cast<unsigned>(*p++ - '0');
            if (++digits > 4 || v > kMaxWidth) return false;
        }
        out = static_cast<int>(v);
        return true;
    };
    // Leading zeros were already taken as flags, so "%05d" gives flag 0 and width 5.
    if (*p >= '1' && *p <= '9' && !number(dir.width)) return false;
    // Both forms break the rule of one argument per conversion in order: "$" selects by position
    // and "*" consumes an extra argument.
    if (*p == '$' || *p == '*') return false;
    if (*p == '.') {
        ++p;
        dir.precision = 0;
        if (*p == '*') return false;
        if (!number(dir.precision)) return false;
    }
    while (*p && std::strchr("hlLqjzt", *p)) ++p;
    // The text ended inside a conversion. Letting the zero through would make kindOf call it an
    // integer, as strchr also finds the terminator.
    if (!*p) return false;
    dir.conversion = *p++;
    return true;
}

char kindOf(char conversion) {
    if (std::strchr("diuxXoc", conversion)) return 'i';
    if (std::strchr("fFeEgGaA", conversion)) return 'f';
    if (conversion == 's') return 's';
    return 0;
}

// Walks the text: calls `literal` for text between conversions and `conversion` for each.
template <class Literal, class Conversion>
bool walk(const char* format, Literal&& literal, Conversion&& conversion) {
    // Stops at the first bad conversion, after earlier callbacks have already run; a caller that
    // writes output must check beforehand.
    const char* p = format;
    while (*p) {
        const char* pct = std::strchr(p, '%');
        if (!pct) {
            literal(std::string_view(p));
            break;
        }
        literal(std::string_view(p, static_cast<size_t>(pct - p)));
        p = pct + 1;
        if (*p == '%') {
            literal("%");
            ++p;
            continue;
        }
        Directive dir;
        if (!parseDirective(p, dir) || !kindOf(dir.conversion)) return false;
        if (!conversion(dir)) return false;
    }
    return true;
}

// The length comes from the caller, so "%-5hd" with a signed argument becomes "%-5lld".
std::string directiveText(const Directive& dir, const char* length) {
    std::string s = "%" + dir.flags;
    if (dir.width >= 0) s += std::to_string(dir.width);
    if (dir.precision >= 0) s += "." + std::to_string(dir.precision);
    s += length;
    s += dir.conversion;
    return s;
}

template <class T>
void appendFormatted(std::string& out, const std::string& dir, T value) {
    char small[256];
    // snprintf returns the full length even when it cuts. A result of 256 has lost its last byte
    // to the terminator, hence the strict comparison and the second pass with n + 1 bytes.
    int n = std::snprintf(small, sizeof small, dir.c_str(), value);
    if (n < 0) return;
    if (static_cast<size_t>(n) < sizeof small) {
        out.append(small, static_cast<size_t>(n));
        return;
    }
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::snprintf(big.data(), big.size(), dir.c_str(), value);
    out.append(big.data(), static_cast<size_t>(n));
}

void appendArg(std::string& out, const Directive& dir, const FormatArg& arg) {
    switch (kindOf(dir.conversion)) {
        case 'i': {
            bool isSignedConversion = dir.conversion == 'd' || dir.conversion == 'i';
            if (dir.conversion == 'c') {
                long long v = arg.kind() == FormatArg::Kind::Signed
                                  ? arg.asSigned()
                                  : static_cast<long long>(arg.asUnsigned());
                // %c takes an int, and the value is reduced to one byte first: 321 becomes 65,
                // printed as "A".
                appendFormatted(out, directiveText(dir, ""), static_cast<int>(static_cast<unsigned char>(v)));
            } else if (isSignedConversion && arg.kind() == FormatArg::Kind::Signed) {
                appendFormatted(out, directiveText(dir, "ll"), static_cast<long long>(arg.asSigned()));
            } else if (isSignedConversion) {
                // An unsigned value under %d is printed with %u, so the largest 64-bit value does
                // not show as -1.
                Directive unsignedDir = dir;
                unsignedDir.conversion = 'u';
                appendFormatted(out, directiveText(unsignedDir, "ll"),
                                static_cast<unsigned long long>(arg.asUnsigned()));
            } else {
                uint64_t v = arg.asUnsigned();
                if (arg.kind() == FormatArg::Kind::Signed) {
                    v = static_cast<uint64_t>(arg.asSigned());
                    // Undoes the sign extension to 64 bits: an int of -1 under %x gives ffffffff,
                    // not sixteen f's. The test also avoids a shift by 64, which is undefined.
                    if (arg.bits() < 64) v &= (uint64_t{1} << arg.bits()) - 1;
                }
                appendFormatted(out, directiveText(dir, "ll"), static_cast<unsigned long long>(v));
            }
            break;
        }
        case 'f':
            appendFormatted(out, directiveText(dir, ""), arg.asDouble());
            break;
        case 's': {
            // A string_view need not end in a zero, so %s needs this copy.
            std::string text(arg.text());
            appendFormatted(out, directiveText(dir, ""), text.c_str());
            break;
        }
        default:
            break;
    }
}

// Kinds are not converted into one another: an integer under %f or a double under %d is refused.
bool argMatches(const Directive& dir, const FormatArg& arg) {
    switch (kindOf(dir.conversion)) {
        case 'i':
            return arg.kind() == FormatArg::Kind::Signed || arg.kind() == FormatArg::Kind::Unsigned;
        case 'f':
            return arg.kind() == FormatArg::Kind::Floating;
        case 's':
            return arg.kind() == FormatArg::Kind::Text;
        default:
            return false;
    }
}

}  // namespace

// A null format counts as valid with no conversions. On false, the signature holds the kinds found
// before the bad one.
bool formatSignature(const char* format, std::string& signature) {
    signature.clear();
    if (!format) return true;
    return walk(
        format, [](std::string_view) {},
        [&signature](const Directive& dir) {
            signature += kindOf(dir.conversion);
            return true;
        });
}

std::string formatTextArgs(const char* format, const FormatArg* args, size_t count) {
    if (!format) format = "";
    // Check everything first, so a refused text is never half formatted.
    size_t index = 0;
    bool ok = walk(
        format, [](std::string_view) {},
        [&](const Directive& dir) {
            // The count is tested first, so args is never read past its end.
            if (index >= count || !argMatches(dir, args[index])) return false;
            ++index;
            return true;
        });
    // The walk catches surplus conversions; comparing index with count catches surplus arguments.
    if (!ok || index != count) {
        engine::log("label format does not match its %u arguments:%s\n", static_cast<unsigned>(count),
                    format);
        // The raw text comes back, so even "%%" stays doubled.
        return format;
    }
    std::string out;
    index = 0;
    // The result can be ignored because the same text and arguments passed the first walk.
    walk(
        format, [&out](std::string_view s) { out.append(s); },
        [&](const Directive& dir) {
            appendArg(out, dir, args[index++]);
            return true;
        });
    return out;
}

std::string cutToBuffer(std::string text, size_t bufferSize) {
    Base::cutUtf8ToBuffer(text, bufferSize);
    return text;
}

}  // namespace Game
