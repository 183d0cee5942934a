/*
 * Turns UTF-8 text into measured, wrapped lines. Text is decoded one code point at a time,
 * gathered into a paragraph up to a line feed, then wrapped or emitted whole through Builder,
 * which writes into the caller's TextMeasure and reuses the line storage already there. Character
 * widths come from the virtual advance(), so a subclass changes the widths while the wrapping
 * rules stay the same. A process-wide pointer picks the metrics object that fontMetrics() returns,
 * with a built-in default when none is installed.
 */
#include "engine/font_metrics.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Decodes the code point at text[i] and moves i past it; i must be below text.size(), since the
// lead byte is read unchecked. The lead byte gives the sequence length and its low bits, and each
// continuation byte adds six more: E2 82 AC gives 2, then 0x82, then 0x20AC, and i moves by 3.
// Malformed input gives U+FFFD and moves i by exactly one byte, so a caller's loop always ends and
// picks up again at the next valid lead byte.
char32_t nextUtf8(std::string_view text, size_t& i) {
    const auto b = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = 0;
    if (b < 0x80) {
        cp = b;
    } else if ((b & 0xE0) == 0xC0) {
        cp = b & 0x1F;
        extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
        cp = b & 0x0F;
        extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
        cp = b & 0x07;
        extra = 3;
    } else {
        // A stray continuation byte (0x80 to 0xBF) or a byte from 0xF8 up cannot start a sequence.
        ++i;
        return 0xFFFD;
    }
    if (i + static_cast<size_t>(extra) >= text.size()) {  // truncated sequence
        ++i;
        return 0xFFFD;
    }
    bool ok = true;
    for (int k = 1; ok && k <= extra; ++k) {
        auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
        if ((c & 0xC0) != 0x80)
            ok = false;
        else
            cp = (cp << 6) | (c & 0x3F);
    }
    // Smallest code point allowed for each count of extra bytes. Longer encodings than needed are
    // refused: C0 80 decodes to 0, which is below 0x80. Surrogates and values above 0x10FFFF are
    // refused too.
    static const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    if (!ok || cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

std::vector<char32_t> decodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    // A code point takes at least one byte, so the byte count is an upper bound and the vector
    // never grows in the loop.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) out.push_back(nextUtf8(text, i));
    return out;
}

// Encodes without checking: a surrogate would come out as three bytes that nextUtf8 refuses. Code
// points from nextUtf8 are always valid here, though a malformed input byte, read as U+FFFD, is
// written back as the three bytes of that character.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Ranges of characters taken as a full em wide, mainly CJK, Hangul and fullwidth forms. The answer
// sets the default advance and also where wrapParagraph may break without a space, so a change
// here moves line breaks even for metrics with their own advances.
bool isWideCodePoint(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

float roundUpPoints(float v) {
    if (v <= 0) return 0;
    // The small allowance keeps float noise from adding a whole point: 12.0005 gives 12, while
    // 12.01 gives 13.
    return std::ceil(v - 0.001f);
}

// Default widths with no font data: at size 20 a wide character takes 20 and any other takes 10.
// The font name is ignored.
float FontMetrics::advance(char32_t cp, const std::string&, float fontSize) const {
    return isWideCodePoint(cp) ? fontSize : fontSize * 0.5f;
}

namespace {

// Writes finished lines into storage that may hold an earlier result. It borrows all four
// references, so it must not outlive the measureInto call that made it.
struct Builder {
    const FontMetrics& metrics;
    const std::string& font;
    float size;
    std::vector<TextLine>& lines;
    size_t used = 0;  // lines of `lines` written; the rest are storage from an earlier measure

    float widthOf(const std::vector<char32_t>& cps, size_t from, size_t to) const {
        float w = 0;
        for (size_t i = from; i < to; ++i) w += metrics.advance(cps[i], font, size);
        return w;
    }
    void emit(const std::vector<char32_t>& cps, size_t from, size_t to) {
        // Grows only when the old lines are used up; otherwise the old entry is overwritten and
        // its string buffer can be reused.
        if (used == lines.size()) lines.emplace_back();
        TextLine& line = lines[used++];
        line.text.clear();
        for (size_t i = from; i < to; ++i) appendUtf8(line.text, cps[i]);
        line.width = widthOf(cps, from, to);
    }
};

// Wraps one paragraph (no line feeds) greedily. A break may fall at a space (the spaces there are
// dropped), before or after a wide character, or, for a word too long for a line, between any two
// characters.
void wrapParagraph(Builder& b, const std::vector<char32_t>& cps, float maxWidth) {
    // Each pass of the outer loop emits one line. With advances of 10 and a width of 30, "ab cd"
    // notes a break at the space, overflows at "c" (40 over 30), emits "ab" and resumes at "c".
    size_t start = 0;
    const size_t n = cps.size();
    // Tolerance for summed float advances, so text that exactly fills the width does not wrap.
    const float limit = maxWidth + 0.001f;
    while (start < n) {
        float w = 0;
        size_t i = start;
        size_t lastBreak = std::string::npos;  // end of the line if we break at the last opportunity
        size_t resume = std::string::npos;     // where the next line starts then
        while (i < n) {
            float a = b.metrics.advance(cps[i], b.font, b.size);
            if (cps[i] == U' ') {
                // In a run of spaces this moves on to the last one that was reached, so earlier
                // spaces of the run can end up before the break and are trimmed below.
                lastBreak = i;
                size_t j = i;
                while (j < n && cps[j] == U' ') ++j;
                // Resuming after the whole run keeps the next line from starting with a space.
                resume = j;
            } else if (i > start && (isWideCodePoint(cps[i]) || isWideCodePoint(cps[i - 1]))) {
                // Noted before the overflow test, so a wide character that does not fit can itself
                // start the next line: three of width 20 in a width of 45 split after the second.
                lastBreak = i;
                resume = i;
            }
            // Spaces never overflow a line. The i > start condition lets the first character
            // through even when it alone is wider than the limit; without it a line could be empty
            // and the loop would not advance.
            if (w + a > limit && cps[i] != U' ' && i > start) break;
            w += a;
            ++i;
        }
        if (i >= n) {
            // The last line is emitted as it stands, so trailing spaces are kept and count towards
            // its width.
            b.emit(cps, start, n);
            return;
        }
        if (lastBreak == std::string::npos || lastBreak <= start) {
            // No opportunity on this line: cut the word where it overflows.
            b.emit(cps, start, i);
            start = i;
            continue;
        }
        size_t end = lastBreak;
        while (end > start && cps[end - 1] == U' ') --end;  // trailing spaces before the break
        b.emit(cps, start, end);
        start = resume;
    }
}

}  // namespace

TextMeasure FontMetrics::measure(std::string_view text, const std::string& fontName, float fontSize,
                                 float maxWidth) const {
    TextMeasure m;
    measureInto(m, text, fontName, fontSize, maxWidth);
    return m;
}

// Fills m, reusing its lines. The text must not point into m.lines, because those strings are
// overwritten while the text is still being read.
void FontMetrics::measureInto(TextMeasure& m, std::string_view text, const std::string& fontName,
                              float fontSize, float maxWidth) const {
    m.lineHeight = lineHeight(fontName, fontSize);
    Builder b{*this, fontName, fontSize, m.lines};
    // Empty text gives no lines and a height of 0, whereas a lone line feed gives two empty lines.
    if (!text.empty()) {
        // Scratch kept between calls (measuring does not nest).
        static thread_local std::vector<char32_t> paragraph;
        paragraph.clear();
        // Ends a paragraph. An empty one still emits an empty line, which keeps blank lines in the
        // height; a maxWidth of 0 or less turns wrapping off.
        auto finish = [&]() {
            if (maxWidth > 0 && !paragraph.empty()) {
                wrapParagraph(b, paragraph, maxWidth);
            } else {
                b.emit(paragraph, 0, paragraph.size());
            }
            paragraph.clear();
        };
        for (size_t i = 0; i < text.size();) {
            const char32_t cp = nextUtf8(text, i);
            // i already points past the carriage return, so text[i] is the next byte. CR LF thus
            // counts as one line end, while a lone CR stays in the paragraph as an ordinary
            // character.
            if (cp == U'\r' && i < text.size() && text[i] == '\n') continue;
            if (cp == U'\n') {
                finish();
                continue;
            }
            paragraph.push_back(cp);
        }
        // The text after the last line feed is a paragraph too, so "a\n" measures as two lines.
        finish();
    }
    // Drops lines left over from a longer earlier result; they must not count in the width and
    // height below.
    m.lines.resize(b.used);
    float widest = 0;
    for (const auto& line : m.lines) widest = std::max(widest, line.width);
    m.width = roundUpPoints(widest);
    m.height = roundUpPoints(m.lineHeight * static_cast<float>(m.lines.size()));
}

namespace {
const FontMetrics& defaultMetrics() {
    static const FontMetrics instance;
    return instance;
}
// Borrowed, not owned: an installed object must stay alive until it is replaced. Null brings back
// the default metrics.
const FontMetrics* installed = nullptr;
}  // namespace

const FontMetrics& fontMetrics() { return installed ? *installed : defaultMetrics(); }

void setFontMetrics(const FontMetrics* metrics) { installed = metrics; }

}  // namespace engine
