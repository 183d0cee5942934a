/*
 * Tests the path of a label from XML to finished text: the file is loaded into texts per language,
 * a key is looked up in the current language, and the text found is used as a format for typed
 * arguments. The loaded labels and currentLanguage are global state, so the fixture resets both
 * after each of its tests. Failures are quiet for the caller: a missing key gives an empty text,
 * and a format that does not fit its arguments comes back unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/StringHash.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "support/fixture.h"
#include "support/temp_roots.h"

namespace {

class Labels : public testsupport::Fixture<testsupport::TempRoots> {
protected:
    // Labels and language are shared by the whole test program. LanguageNames below expects
    // simplified Chinese, so a test that leaves another language behind would make it fail.
    void TearDown() override {
        Game::uiLabelDestroy();
        currentLanguage = Game::LANGUAGE_SIMPLIFIED_CHINESE;
    }
};

// Two keys whose hashString values are equal (found by search over short upper-case keys).
std::pair<std::string, std::string> collidingKeys() {
    // ELF hash: for keys shorter than 7 bytes no bits fold, so h = sum of b_i << 4*(n-1-i);
    // "AQ" and "B" + char(0x41) differ: 'A'<<4 + 'Q' == 'B'<<4 + 'A'  (0x410 + 0x51 = 0x420 + 0x41).
    return {"XAQ", "XBA"};
}

// The language called "Chinese" in the file serves simplified Chinese only, so the traditional
// lookup of OK is empty. There is no fallback between languages: ONLY_EN is empty until English is
// chosen. Elements other than node are passed over, which is why X has no text. A missing or null
// key gives "" and not a null pointer.
TEST_F(Labels, LookupByLanguageAndMissingKeys) {
    writeRes("UI/Labels.xml",
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<labels>\n"
             "<language name=\"English\"><node key=\"OK\" value=\"OK\"/><node key=\"ONLY_EN\" "
             "value=\"English only\"/></language>\n"
             "<language name=\"Chinese\"><node key=\"OK\" value=\"\xE7\xA1\xAE\xE5\xAE\x9A\"/>"
             "<node key=\"AMP\" value=\"a &amp; b\"/><other key=\"X\" value=\"y\"/></language>\n"
             "</labels>\n");
    ASSERT_TRUE(Game::uiLabelInit("UI"));
    EXPECT_STREQ(Game::uiLabelFind("OK"), "\xE7\xA1\xAE\xE5\xAE\x9A");
    EXPECT_STREQ(Game::uiLabelFind("AMP"), "a & b");
    const char* missing = Game::uiLabelFind("NO_SUCH_KEY");
    ASSERT_NE(missing, nullptr);
    EXPECT_STREQ(missing, "");
    EXPECT_STREQ(Game::uiLabelFind("ONLY_EN"), "");
    EXPECT_STREQ(Game::uiLabelFind("X"), "");
    EXPECT_STREQ(Game::uiLabelFind(nullptr), "");
    currentLanguage = Game::LANGUAGE_ENGLISH;
    EXPECT_STREQ(Game::uiLabelFind("ONLY_EN"), "English only");
    currentLanguage = Game::LANGUAGE_TRADITIONAL_CHINESE;
    EXPECT_STREQ(Game::uiLabelFind("OK"), "");
}

// Equal hashes must not merge two keys, so a lookup has to tell the key texts apart. A key that
// really repeats is logged, its first text stays, and the load still succeeds.
TEST_F(Labels, KeysWithTheSameHashKeepTheirOwnTexts) {
    auto [a, b] = collidingKeys();
    ASSERT_EQ(hashString(a.c_str()), hashString(b.c_str()));
    engine::LogCapture log;
    ASSERT_TRUE(Game::uiLabelInitFromText(
        "<r><language name=\"Chinese\"><node key=\"" + a + "\" value=\"first\"/><node key=\"" + b +
        "\" value=\"second\"/><node key=\"" + a + "\" value=\"again\"/></language></r>"));
    EXPECT_STREQ(Game::uiLabelFind(a.c_str()), "first");
    EXPECT_STREQ(Game::uiLabelFind(b.c_str()), "second");
    EXPECT_TRUE(log.contains("duplicate label key:" + a + "\n", false));
    EXPECT_EQ(log.count("duplicate label key:"), 1u);
}

// A load stops at the first error but does not undo what it has read: A stays usable when a later
// language or node is bad. A document that does not parse is reported like one with no root, so
// nothing is kept from it.
TEST_F(Labels, BadFilesStopTheLoad) {
    struct Case {
        const char* name;
        std::string xml;
        const char* message;
        const char* keptKey;  // a key read before the failure, or null
    };
    const std::vector<Case> cases = {
        {"third language",
         "<r><language name=\"Chinese\"><node key=\"A\" value=\"a\"/></language>"
         "<language name=\"Japanese\"><node key=\"B\" value=\"b\"/></language></r>",
         "not support language:Japanese\n", "A"},
        {"no language name", "<r><language><node key=\"A\" value=\"a\"/></language></r>",
         "not found language name\n", nullptr},
        {"node without value",
         "<r><language name=\"Chinese\"><node key=\"A\" value=\"a\"/><node key=\"B\"/></language></r>",
         "illegal `Labels.xml` file\n", "A"},
        {"no root", "", "not found `root` node\n", nullptr},
        {"broken document", "<r><language name=\"Chinese\">", "not found `root` node\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        EXPECT_FALSE(Game::uiLabelInitFromText(c.xml));
        EXPECT_TRUE(log.contains(c.message, false)) << log.joined();
        if (c.keptKey) {
            EXPECT_STRNE(Game::uiLabelFind(c.keptKey), "");
        }
    }
    engine::LogCapture log;
    EXPECT_FALSE(Game::uiLabelInit("UI"));
    EXPECT_TRUE(log.contains("open file error:" + resPath("UI/Labels.xml") + "\n", false)) << log.joined();
    // The kept key from the cases above has gone by now, so texts from a failed load last only
    // until a later one.
    EXPECT_STREQ(Game::uiLabelFind("A"), "");
}

// Names match in any letter case, and an unknown name falls back to 1, English. That includes
// plain "chinese", although the label file uses that word for its language.
TEST(LanguageNames, BothDirections) {
    EXPECT_STREQ(getLanguageByEnum(1), "English");
    EXPECT_STREQ(getLanguageByEnum(2), "Simplified Chinese");
    EXPECT_STREQ(getLanguageByEnum(3), "Traditional Chinese");
    EXPECT_STREQ(getLanguageByEnum(7), "Unknown Language");
    EXPECT_EQ(getLanguageByName("simplified chinese"), 2);
    EXPECT_EQ(getLanguageByName("TRADITIONAL CHINESE"), 3);
    EXPECT_EQ(getLanguageByName("French"), 1);
    EXPECT_EQ(getLanguageByName("chinese"), 1);
    EXPECT_EQ(currentLanguage, Game::LANGUAGE_SIMPLIFIED_CHINESE);
}

// Arguments are matched by kind and not by exact width, so %ld takes an int and %d takes a bool.
// An unsigned 4000000000 keeps its value under %d instead of turning negative, while -1 under %u
// wraps to 32 bits, 4294967295. A null text prints as nothing.
TEST(LabelFormat, FormatsMatchingArguments) {
    struct Case {
        std::string got;
        const char* want;
    };
    const std::string name = "Cannon";
    const std::vector<Case> cases = {
        {Game::formatText("%s level %d", name, 3), "Cannon level 3"},
        {Game::formatText("%d %04d", 5, 6789), "5 6789"},
        {Game::formatText("%u%%", 42u), "42%"},
        {Game::formatText("%u", -1), "4294967295"},
        {Game::formatText("%d", 4000000000u), "4000000000"},
        {Game::formatText("%ld/%lld", 7, int64_t{-8}), "7/-8"},
        {Game::formatText("%x %X %o", 255, 255u, 8), "ff FF 10"},
        {Game::formatText("%.2f", 1.5), "1.50"},
        {Game::formatText("%-5s|", "ab"), "ab   |"},
        {Game::formatText("%c", 'A'), "A"},
        {Game::formatText("%s", static_cast<const char*>(nullptr)), ""},
        {Game::formatText("no conversions"), "no conversions"},
        {Game::formatText("100%% sure"), "100% sure"},
        {Game::formatText("%s", std::string_view("view")), "view"},
        {Game::formatText("%d", true), "1"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// A refused format is returned as it stands, with no part of it filled in. Both the number and the
// kind of the arguments must fit, and conversions such as %n, %p, * widths and positions are
// refused even when an argument is there.
TEST(LabelFormat, RefusesTextsThatDoNotMatch) {
    struct Case {
        const char* name;
        std::string got;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"text for a number", Game::formatText("%s", 5), "%s"},
        {"number for a text", Game::formatText("%d", "five"), "%d"},
        {"float for an integer", Game::formatText("%d", 1.5), "%d"},
        {"integer for a float", Game::formatText("%f", 1), "%f"},
        {"too few arguments", Game::formatText("%d and %d", 1), "%d and %d"},
        {"too many arguments", Game::formatText("%d", 1, 2), "%d"},
        {"no arguments", Game::formatText("%s"), "%s"},
        {"writes memory", Game::formatText("%n", 1), "%n"},
        {"pointer", Game::formatText("%p", 1), "%p"},
        {"star width", Game::formatText("%*d", 1, 2), "%*d"},
        {"positional", Game::formatText("%1$d", 1), "%1$d"},
        {"huge width", Game::formatText("%99999d", 1), "%99999d"},
        {"lone percent", Game::formatText("50%", 1), "50%"},
        {"unknown conversion", Game::formatText("%y", 1), "%y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.text);
    }
    // The console is silenced for the expected message, but LogCapture still receives it. The
    // checks use EXPECT, which does not leave the test, so the line that turns the console on
    // again is reached.
    engine::setStderrLogging(false);
    engine::LogCapture log;
    EXPECT_EQ(Game::formatText("%s", 5), "%s");
    EXPECT_TRUE(log.contains("label format does not match its 1 arguments:%s\n", false)) << log.joined();
    engine::setStderrLogging(true);
}

TEST_F(Labels, FormatsALabelAndCutsAtACharacterBoundary) {
    ASSERT_TRUE(
        Game::uiLabelInitFromText("<r><language name=\"Chinese\"><node key=\"DONATION_TO\" "
                                  "value=\"\xE6\x8D\x90\xE7\x8C\xAE\xE7\xBB\x99%s\"/></language></r>"));
    // The literal is split because B is a hex digit: written in one piece, \x99B would be read as
    // a single escape.
    EXPECT_EQ(Game::formatLabel("DONATION_TO", "Bob"),
              "\xE6\x8D\x90\xE7\x8C\xAE\xE7\xBB\x99"
              "Bob");
    // A buffer of 8 bytes holds 7: two whole characters (6 bytes), not a split third.
    EXPECT_EQ(Game::formatLabelCut(8, "DONATION_TO", "Bob"), "\xE6\x8D\x90\xE7\x8C\xAE");
    // Room for 11 bytes: the three characters take 9, which leaves two for "Bo". The cut comes
    // after the argument is filled in.
    EXPECT_EQ(Game::formatLabelCut(12, "DONATION_TO", "Bob"),
              "\xE6\x8D\x90\xE7\x8C\xAE\xE7\xBB\x99"
              "Bo");
    // One byte holds only the ending zero.
    EXPECT_EQ(Game::formatTextCut(1, "%d", 5), "");
    EXPECT_EQ(Game::formatLabel("MISSING", 1), "");  // an empty text has no conversion for the argument
}

// One letter stands for each argument: s for text, i for an integer, f for a float. %% takes no
// argument and adds none. The string is reused, and "plain" leaves it empty, so results do not
// pile up from call to call.
TEST(LabelFormat, Signatures) {
    std::string sig;
    EXPECT_TRUE(Game::formatSignature("%s level %d, %.1f%%", sig));
    EXPECT_EQ(sig, "sif");
    EXPECT_FALSE(Game::formatSignature("%n", sig));
    EXPECT_TRUE(Game::formatSignature("plain", sig));
    EXPECT_EQ(sig, "");
}

}  // namespace
