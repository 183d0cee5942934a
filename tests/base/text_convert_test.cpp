/*
 * Checks conversion between GB2312 and UTF-8, along with digit grouping, character counting and
 * length-limited copies. Conversion comes in two forms: functions that return the text itself and
 * hand back the input on failure, and Base functions that fill a string and report success. Two
 * constants holding the same two characters in both encodings serve as input and expected output.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "Base/TextConvert.h"
#include "engine/log.h"

namespace {

const char kGb[] = "\xD6\xD0\xCE\xC4";            // "中文" in GB2312
const char kUtf8[] = "\xE4\xB8\xAD\xE6\x96\x87";  // "中文" in UTF-8

TEST(TextConvert, Gb2312AndUtf8BothWays) {
    EXPECT_STREQ(gb2312toutf8(kGb), kUtf8);
    EXPECT_STREQ(utf8togb2312(kUtf8), kGb);
    EXPECT_STREQ(gb2312toutf8("plain ASCII"), "plain ASCII");
    EXPECT_STREQ(gb2312toutf8(""), "");
    std::string out;
    EXPECT_TRUE(Base::gb2312ToUtf8(kGb, out));
    EXPECT_EQ(out, kUtf8);
    // Source and target are the same string, so the function has to cope with an output that
    // aliases its input.
    EXPECT_TRUE(Base::utf8ToGb2312(out, out));
    EXPECT_EQ(out, kGb);
    char buffer[16];
    EXPECT_TRUE(code_convert("gb2312", "utf-8", kGb, 4, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, kUtf8);
    // The text takes 6 bytes in UTF-8, which leaves no room for the terminator; the buffer then
    // holds an empty string.
    EXPECT_FALSE(code_convert("gb2312", "utf-8", kGb, 4, buffer, 6));  // does not fit
    EXPECT_STREQ(buffer, "");
    EXPECT_FALSE(code_convert("no-such-charset", "utf-8", kGb, 4, buffer, sizeof buffer));
}

TEST(TextConvert, FailedConversionNeverShowsAnEarlierText) {
    // The failures below are intended, so their messages are kept off stderr while the capture
    // still counts them; the last line turns the output back on.
    engine::setStderrLogging(false);
    engine::LogCapture log;
    // A success comes first, so that there is an earlier result which a failing call could wrongly
    // show.
    EXPECT_STREQ(gb2312toutf8(kGb), kUtf8);
    EXPECT_STREQ(gb2312toutf8("\xFF\xFE bad"), "\xFF\xFE bad");  // the input, not "中文"
    EXPECT_STREQ(utf8togb2312(kUtf8), kGb);
    // C3 opens a two-byte character, but a space follows where its second byte belongs.
    EXPECT_STREQ(utf8togb2312("\xC3 cut"), "\xC3 cut");
    EXPECT_EQ(log.count("failed"), 2u);
    std::string out = "stale";
    EXPECT_FALSE(Base::gb2312ToUtf8("\xFF", out));
    EXPECT_EQ(out, "");
    // The converter a failure stopped in the middle of a text converts the next one whole.
    EXPECT_TRUE(Base::gb2312ToUtf8(kGb, out));
    EXPECT_EQ(out, kUtf8);
    engine::setStderrLogging(true);
}

TEST(TextConvert, ThreadsConvertAtTheSameTime) {
    // Each way 200 times; how many came out right.
    auto convertMany = [](bool toUtf8) {
        int right = 0;
        std::string out;
        for (int i = 0; i < 200; ++i) {
            const bool ok = toUtf8 ? Base::gb2312ToUtf8(kGb, out) : Base::utf8ToGb2312(kUtf8, out);
            right += ok && out == (toUtf8 ? kUtf8 : kGb);
        }
        return right;
    };
    int other = 0;
    // The thread converts in the opposite direction to this one. It writes other, which is read
    // only after join.
    std::thread thread([&] { other = convertMany(true); });
    const int here = convertMany(false);
    thread.join();
    EXPECT_EQ(other, 200);
    EXPECT_EQ(here, 200);
}

TEST(TextConvert, LongTextsAreCutToTheBuffer) {
    std::string many;
    for (int i = 0; i < 20000; ++i) many += kGb;  // 80000 bytes, 120000 in UTF-8
    const char* out = gb2312toutf8(many.c_str());
    size_t n = std::strlen(out);
    // 40959 bytes hold exactly 13653 three-byte characters.
    EXPECT_LE(n, 40959u);
    EXPECT_EQ(n % 3, 0u);  // whole characters only
}

TEST(TextConvert, DigitGrouping) {
    struct Case {
        int n;
        const char* want;
    };
    // Groups of four digits are counted from the right: 9999 stays whole, 10000 splits into 1 and
    // 0000, and zeros inside a group are kept.
    for (const Case& c : {Case{0, "0"}, Case{9999, "9999"}, Case{10000, "1 0000"}, Case{56789, "5 6789"},
                          Case{100000000, "1 0000 0000"}, Case{1234567890, "12 3456 7890"}})
        EXPECT_STREQ(convertDigital(c.n), c.want) << c.n;
}

TEST(TextConvert, Utf8Length) {
    EXPECT_EQ(getUTF8Length("\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97"), 3);
    EXPECT_EQ(getUTF8Length("hello"), 5);
    EXPECT_EQ(getUTF8Length(""), 0);
    EXPECT_EQ(getUTF8Length(nullptr), 0);
    EXPECT_EQ(getUTF8Length("a\xE4\xB8"), 2);  // cut short by the end: one character
    // FC announces more bytes than the string has; the count stops at the terminator and takes the
    // fragment as one character.
    EXPECT_EQ(getUTF8Length("\xFC\x80"), 1);
    EXPECT_EQ(getUTF8Length("\xF0\x9F\x98\x80!"), 2);
}

TEST(TextConvert, BoundedCopy) {
    struct Case {
        const char* text;
        size_t capacity;
        const char* expected;
    };
    for (const Case& c :
         {Case{"abcdef", 4, "abc"}, Case{"abc", 4, "abc"}, Case{"", 4, ""}, Case{"abc", 1, ""}}) {
        char buffer[8];
        // The filler makes a write past the capacity visible: for capacity 4, buffer[4] must still
        // be x.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(Base::copyBounded(buffer, c.capacity, c.text), std::strlen(c.expected)) << c.text;
        EXPECT_STREQ(buffer, c.expected) << c.text;
        EXPECT_EQ(buffer[c.capacity], 'x') << "wrote past the capacity";
    }
    char untouched = 'x';
    // With capacity 0 there is no room even for a terminator, so nothing is written.
    EXPECT_EQ(Base::copyBounded(&untouched, 0, "abc"), 0u);
    EXPECT_EQ(untouched, 'x');
}

TEST(TextConvert, CutAtCharacterBoundary) {
    std::string s = kUtf8;
    // Each character takes 3 bytes, so a limit of 5 falls inside the second one and drops back to
    // 3, and a limit of 2 keeps nothing.
    EXPECT_EQ(Base::utf8CutLength(s, 5), 3u);
    EXPECT_EQ(Base::utf8CutLength(s, 6), 6u);
    EXPECT_EQ(Base::utf8CutLength(s, 2), 0u);
    Base::cutUtf8ToBuffer(s, 4);
    EXPECT_EQ(s, "\xE4\xB8\xAD");
}

}  // namespace
