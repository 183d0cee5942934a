// Text conversions: GB2312 <-> UTF-8 through iconv, UTF-8 helpers, digit grouping.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The iconv step: converts `inLen` bytes from one charset to another into `out` (NUL-terminated,
// at most outSize - 1 bytes). False when the converter cannot be opened, the input is not valid
// in the source charset or the output does not fit; `out` then holds the empty string.
bool code_convert(const char* from, const char* to, const char* in, size_t inLen, char* out, size_t outSize);

// The UTF-8 form of a GB2312 text in a process-wide 40960-byte buffer that the next call
// overwrites (copy the text before calling again). When the text is not valid GB2312 the
// buffer holds the input unchanged (never an earlier call's text) and a line is logged.
const char* gb2312toutf8(const char* text);
// The reverse, with its own buffer and the same failure rule.
const char* utf8togb2312(const char* text);

// n with its decimal digits grouped in blocks of four separated by a blank ("1 0000"), in a
// process-wide 512-byte buffer.
const char* convertDigital(int n);

// The number of UTF-8 characters in a NUL-terminated text; a sequence cut short by the end of
// the text counts as one character.
int getUTF8Length(const char* text);

namespace Base {

// Owning forms of the conversions: false (out cleared) when the input is not valid.
bool gb2312ToUtf8(std::string_view in, std::string& out);
bool utf8ToGb2312(std::string_view in, std::string& out);

// The longest prefix of `text` of at most maxBytes bytes that ends on a UTF-8 character boundary.
size_t utf8CutLength(std::string_view text, size_t maxBytes);
// Cuts `text` in place to fit a buffer of `bufferSize` bytes (its NUL included).
void cutUtf8ToBuffer(std::string& text, size_t bufferSize);

// Copies `text` into a char array of `capacity` bytes, cut to capacity - 1 bytes (at a byte, not
// a character) and NUL-terminated; nothing for a capacity of 0. Returns the bytes copied.
size_t copyBounded(char* dst, size_t capacity, std::string_view text);

}  // namespace Base
