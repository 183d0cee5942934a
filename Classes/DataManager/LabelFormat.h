// The checked formatter for label texts (and any other text used as a format).
//
//   std::string s = Game::formatLabel("BUILDING_INFO_TITLE", name, level);   // key looked up
//   std::string t = Game::formatText(Game::uiLabelFind("SECOND"), seconds);   // any text
//   std::string u = Game::formatLabelCut(32, "DONATION_TO", name);            // fits char[32]
//
// Conversions accepted: d i u x X o c for integer arguments (any integral type, bool, enum),
// f F e E g G a A for floating arguments, s for text arguments (const char*, std::string,
// std::string_view), with the flags "-+ #0", a width and a precision (each at most 1024; no
// "*"), and any length modifier (ignored: the argument's own type is used); "%%" is a percent
// sign. The text must hold exactly one conversion per argument, each of the argument's kind.
// Otherwise the text comes back without substitution and a line is logged. Results are
// std::string; the "Cut" forms cut the result at a UTF-8 character boundary so that it fits a
// buffer of the given size (NUL included).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "DataManager/Localization.h"

namespace Game {

class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Floating, Text };

    template <class T, std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>, int> = 0>
    FormatArg(T v) {  // NOLINT: implicit on purpose
        using U = std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>;
        using I = typename U::type;
        bits_ = sizeof(I) * 8;
        if constexpr (std::is_signed_v<I>) {
            kind_ = Kind::Signed;
            i_ = static_cast<int64_t>(v);
        } else {
            kind_ = Kind::Unsigned;
            u_ = static_cast<uint64_t>(v);
        }
    }
    FormatArg(float v) : kind_(Kind::Floating), d_(v) {}             // NOLINT
    FormatArg(double v) : kind_(Kind::Floating), d_(v) {}            // NOLINT
    FormatArg(const char* v) : kind_(Kind::Text), s_(v ? v : "") {}  // NOLINT
    FormatArg(char* v) : FormatArg(static_cast<const char*>(v)) {}   // NOLINT
    FormatArg(const std::string& v) : kind_(Kind::Text), s_(v) {}    // NOLINT
    FormatArg(std::string_view v) : kind_(Kind::Text), s_(v) {}      // NOLINT

    Kind kind() const { return kind_; }
    unsigned bits() const { return bits_; }
    int64_t asSigned() const { return i_; }
    uint64_t asUnsigned() const { return u_; }
    double asDouble() const { return d_; }
    std::string_view text() const { return s_; }

private:
    Kind kind_;
    unsigned bits_ = 0;
    int64_t i_ = 0;
    uint64_t u_ = 0;
    double d_ = 0;
    std::string_view s_;
};

// The list form under the templates below.
std::string formatTextArgs(const char* format, const FormatArg* args, size_t count);

// The kinds of a text's conversions in order ('i' integer, 'f' floating, 's' text); false when
// the text holds a conversion the formatter never accepts. For checks of the label file.
bool formatSignature(const char* format, std::string& signature);

template <class... A>
std::string formatText(const char* format, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return formatTextArgs(format, nullptr, 0);
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return formatTextArgs(format, list, sizeof...(A));
    }
}

template <class... A>
std::string formatLabel(const char* key, const A&... args) {
    return formatText(uiLabelFind(key), args...);
}

// Cuts `text` at a UTF-8 boundary to fit a buffer of `bufferSize` bytes.
std::string cutToBuffer(std::string text, size_t bufferSize);

template <class... A>
std::string formatTextCut(size_t bufferSize, const char* format, const A&... args) {
    return cutToBuffer(formatText(format, args...), bufferSize);
}

template <class... A>
std::string formatLabelCut(size_t bufferSize, const char* key, const A&... args) {
    return cutToBuffer(formatLabel(key, args...), bufferSize);
}

}  // namespace Game
