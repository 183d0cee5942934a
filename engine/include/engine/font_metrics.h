// Text measuring for labels. The default metrics are deterministic (no font file needed), so
// layouts and tests give the same sizes everywhere:
//   advance 0.5 x size per code point, 1.0 x size for a wide East Asian code point,
//   line height 1.25 x size, width and height rounded up to whole points;
//   explicit "\n" breaks lines; with a maximum width, lines wrap at spaces or between wide
//   characters (a word wider than the line is cut between characters).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextLine {
    std::string text;  // UTF-8, without the break that ended it
    float width = 0;   // unrounded
};

struct TextMeasure {
    std::vector<TextLine> lines;
    float lineHeight = 0;
    float width = 0;   // widest line, rounded up
    float height = 0;  // lines x line height, rounded up
};

// Code points of UTF-8 text; an invalid byte reads as U+FFFD and counts as one character.
std::vector<char32_t> decodeUtf8(std::string_view text);
// The code point at byte i of non-empty text (i < size), i moved past it; decodes as decodeUtf8.
char32_t nextUtf8(std::string_view text, size_t& i);
void appendUtf8(std::string& out, char32_t cp);
// Wide East Asian code points (Hangul Jamo, CJK, Hangul syllables, compatibility ideographs,
// vertical and full-width forms, the supplementary ideographic planes).
bool isWideCodePoint(char32_t cp);

class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // `maxWidth` <= 0: no wrapping.
    TextMeasure measure(std::string_view text, const std::string& fontName, float fontSize,
                        float maxWidth = 0) const;
    // The same into `out`, whose lines keep their storage: a label whose text changes every
    // second measures it without allocating.
    void measureInto(TextMeasure& out, std::string_view text, const std::string& fontName, float fontSize,
                     float maxWidth = 0) const;
    virtual float advance(char32_t cp, const std::string& fontName, float fontSize) const;
    virtual float lineHeight(const std::string& fontName, float fontSize) const { return fontSize * 1.25f; }
};

// The metrics labels use (the deterministic ones unless replaced).
const FontMetrics& fontMetrics();
// Installs other metrics (not owned; null restores the default).
void setFontMetrics(const FontMetrics* metrics);

// Rounds a measured extent up to whole points, ignoring float noise below 1/1000 point.
float roundUpPoints(float v);

}  // namespace engine
