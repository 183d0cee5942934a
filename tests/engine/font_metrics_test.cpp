#include <gtest/gtest.h>

#include "engine/font_metrics.h"

namespace {

struct MetricsCase {
    const char* text;
    float size;
    float maxWidth;
    float width;
    float height;
    std::vector<std::string> lines;
};

class FontMetricsCases : public ::testing::TestWithParam<MetricsCase> {};

TEST_P(FontMetricsCases, SizesAndLines) {
    const MetricsCase& c = GetParam();
    engine::TextMeasure m = engine::fontMetrics().measure(c.text, "main.ttf", c.size, c.maxWidth);
    EXPECT_FLOAT_EQ(m.width, c.width);
    EXPECT_FLOAT_EQ(m.height, c.height);
    std::vector<std::string> lines;
    for (const auto& l : m.lines) lines.push_back(l.text);
    EXPECT_EQ(lines, c.lines);
    // Measured into the storage a longer text left: the same answer.
    engine::TextMeasure reused =
        engine::fontMetrics().measure("one\ntwo\nthree\nfour five six", "main.ttf", 10, 30);
    engine::fontMetrics().measureInto(reused, c.text, "main.ttf", c.size, c.maxWidth);
    EXPECT_FLOAT_EQ(reused.width, m.width);
    EXPECT_FLOAT_EQ(reused.height, m.height);
    EXPECT_FLOAT_EQ(reused.lineHeight, m.lineHeight);
    ASSERT_EQ(reused.lines.size(), m.lines.size());
    for (size_t i = 0; i < m.lines.size(); ++i) {
        EXPECT_EQ(reused.lines[i].text, m.lines[i].text);
        EXPECT_FLOAT_EQ(reused.lines[i].width, m.lines[i].width);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FontMetricsCases,
                         ::testing::Values(
                             // Latin: 0.5 x size per code point, line height 1.25 x size.
                             MetricsCase{"Hello", 20, 0, 50, 25, {"Hello"}},
                             MetricsCase{"abc", 13, 0, 20, 17, {"abc"}},  // 19.5 and 16.25 rounded up
                             // Chinese: a full size per character.
                             MetricsCase{"村庄", 20, 0, 40, 25, {"村庄"}},
                             // Mixed: 3 narrow + 2 wide + full-width punctuation.
                             MetricsCase{"Lv.等级！", 10, 0, 45, 13, {"Lv.等级！"}},
                             // Explicit breaks; the widest line counts.
                             MetricsCase{"ab\nabcd", 10, 0, 20, 25, {"ab", "abcd"}},
                             MetricsCase{"a\r\nb", 10, 0, 5, 25, {"a", "b"}},
                             MetricsCase{"", 10, 0, 0, 0, {}},
                             // Wrapping at spaces (the space at a break is dropped).
                             MetricsCase{"one two three", 10, 40, 35, 25, {"one two", "three"}},
                             MetricsCase{"one two three", 10, 35, 35, 25, {"one two", "three"}},
                             MetricsCase{"one two three", 10, 34, 25, 38, {"one", "two", "three"}},
                             // Wrapping between wide characters, and from Latin into Chinese.
                             MetricsCase{"一二三四五", 10, 25, 20, 38, {"一二", "三四", "五"}},
                             MetricsCase{"ab一二三", 10, 25, 20, 25, {"ab一", "二三"}},
                             // A word longer than the line is cut between characters.
                             MetricsCase{"abcdefgh", 10, 20, 20, 25, {"abcd", "efgh"}},
                             // A width that fits keeps one line.
                             MetricsCase{"fits", 10, 100, 20, 13, {"fits"}}));

TEST(FontMetrics, WideRangesAndUtf8Decoding) {
    EXPECT_TRUE(engine::isWideCodePoint(U'中'));
    EXPECT_TRUE(engine::isWideCodePoint(U'가'));
    EXPECT_TRUE(engine::isWideCodePoint(0xFF01));
    EXPECT_FALSE(engine::isWideCodePoint(U'a'));
    EXPECT_FALSE(engine::isWideCodePoint(0x00E9));
    // Invalid and truncated sequences read as one replacement character per byte.
    auto cps = engine::decodeUtf8("a\xff\xe4\xb8");
    EXPECT_EQ(cps, (std::vector<char32_t>{U'a', 0xFFFD, 0xFFFD, 0xFFFD}));
    std::string round;
    for (char32_t cp : engine::decodeUtf8("é中😀")) engine::appendUtf8(round, cp);
    EXPECT_EQ(round, "é中😀");
}

}  // namespace
