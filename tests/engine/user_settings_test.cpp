/*
 * Checks the key/value settings store behind engine::userSettings(): typed reads with a default
 * per call, the XML file that flush() writes, and what happens with a malformed file, a too deeply
 * nested one or a directory that cannot be written. The store and the file layer are reached
 * through global accessors, so the fixture points them at a temporary directory first and resets
 * both afterwards. Inside a test, reset() stands for a restart: it drops the values in memory, so
 * the next read has to come from the file. One plain test runs the nesting check alone on strings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "asset_fixtures.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/user_settings.h"
#include "engine/xml_text.h"

namespace {

using assets_test::TempDir;

class UserSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The path is set before the reset, so that what the store loads next comes from this
        // test's own directory.
        engine::files().setWritablePath(dir.str());
        engine::userSettings().reset();
    }
    void TearDown() override {
        // The fixture's members outlive TearDown, so the temporary directory still exists while
        // both globals are reset.
        engine::userSettings().reset();
        engine::files().reset();
    }
    TempDir dir;
    engine::LogCapture log;
};

TEST_F(UserSettingsTest, MissingKeysGiveTheDefaultOfEachCall) {
    auto& s = engine::userSettings();
    // The same absent key is asked twice with opposite defaults: a miss must not store the default
    // it returned.
    EXPECT_FALSE(s.getBool("Display_Quality", false));
    EXPECT_TRUE(s.getBool("Display_Quality", true));
    EXPECT_EQ(s.getInt("n", 42), 42);
    EXPECT_FLOAT_EQ(s.getFloat("f", 1.5f), 1.5f);
    EXPECT_EQ(s.getString("s", "dflt"), "dflt");
    EXPECT_FALSE(s.has("Display_Quality"));
    EXPECT_FALSE(std::filesystem::exists(s.filePath()));  // reading creates no file
}

TEST_F(UserSettingsTest, ValuesRoundTripThroughTheFile) {
    auto& s = engine::userSettings();
    s.setBool("Display_Quality", true);
    s.setBool("playCGTag", false);
    s.setInt("level", -17);
    // 0.3 has no exact binary form, so the text in the file must carry enough digits to give the
    // same float back.
    s.setFloat("volume", 0.3f);
    s.setString("name", "a \"quoted\" <name> & 中文");
    // A conforming XML reader turns raw tabs and line breaks inside an attribute into spaces, so
    // these characters come back only if they are written in an escaped form.
    s.setString("lines", "one\ntwo\tthree\r\n");
    EXPECT_TRUE(s.getBool("Display_Quality", false));  // visible before any flush
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(s.filePath(), dir.file("user_settings.xml"));

    s.reset();
    EXPECT_TRUE(s.getBool("Display_Quality", false));
    EXPECT_FALSE(s.getBool("playCGTag", true));
    EXPECT_EQ(s.getInt("level", 0), -17);
    EXPECT_FLOAT_EQ(s.getFloat("volume", 0), 0.3f);
    EXPECT_EQ(s.getString("name"), "a \"quoted\" <name> & 中文");
    EXPECT_EQ(s.getString("lines"), "one\ntwo\tthree\r\n");
    EXPECT_TRUE(s.has("level"));
    // A value of another kind does not read as a number.
    EXPECT_EQ(s.getInt("name", 5), 5);
}

TEST_F(UserSettingsTest, FileFormatIsOneEntryPerKey) {
    auto& s = engine::userSettings();
    s.setBool("Display_Quality", true);
    s.setInt("n", 3);
    ASSERT_TRUE(s.flush());
    // The comparison is byte for byte, indentation included. The two keys stand in this order both
    // by insertion and by name, so the test does not fix which of the two the writer follows.
    EXPECT_EQ(assets_test::readAll(s.filePath()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<user-settings>\n"
              "  <entry key=\"Display_Quality\" type=\"bool\" value=\"true\"/>\n"
              "  <entry key=\"n\" type=\"int\" value=\"3\"/>\n"
              "</user-settings>\n");
}

TEST_F(UserSettingsTest, ABrokenFileReadsAsEmptyAndSurvivesUntilFlush) {
    // The text stops before the entry is closed. Its value 1 is readable by eye, yet the read
    // below gives the default 9: no part of a broken file is used.
    const std::string broken = "<user-settings><entry key=\"a\" type=\"int\" value=\"1\"";
    dir.write("user_settings.xml", broken);
    auto& s = engine::userSettings();
    EXPECT_EQ(s.getInt("a", 9), 9);
    EXPECT_TRUE(s.loadedBrokenFile());
    EXPECT_TRUE(log.contains("is malformed")) << log.joined();
    s.setInt("b", 2);
    // Not touched by reads or writes in memory.
    EXPECT_EQ(assets_test::readAll(dir.file("user_settings.xml")), broken);

    // The flush moves the broken file to the .broken name before the new one takes its place, so
    // the reload after the reset finds a well-formed file and the flag is down again.
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(assets_test::readAll(dir.file("user_settings.xml.broken")), broken);  // kept aside
    s.reset();
    EXPECT_EQ(s.getInt("b", 0), 2);
    EXPECT_FALSE(s.loadedBrokenFile());
}

TEST_F(UserSettingsTest, WrongRootIsBrokenToo) {
    // This is well-formed XML, refused for its root name. It is written after SetUp's reset, so
    // the store has to load at first use and not in reset().
    dir.write("user_settings.xml", "<other/>");
    EXPECT_FALSE(engine::userSettings().has("x"));
    EXPECT_TRUE(engine::userSettings().loadedBrokenFile());
}

// The root counts as a level too: nested(2) is three elements deep.
std::string nested(int depth) {
    std::string text = "<user-settings>";
    for (int i = 0; i < depth; ++i) text += "<a>";
    for (int i = 0; i < depth; ++i) text += "</a>";
    return text + "</user-settings>";
}

// A file nested past the bound is refused before the recursive parse could overflow the stack.
TEST_F(UserSettingsTest, ADeeplyNestedFileReadsAsEmpty) {
    dir.write("user_settings.xml", nested(100000));
    EXPECT_EQ(engine::userSettings().getInt("a", 9), 9);
    EXPECT_TRUE(engine::userSettings().loadedBrokenFile());
    EXPECT_TRUE(log.contains("elements nested too deep")) << log.joined();
}

TEST(XmlDepth, CountsOnlyOpenElements) {
    struct Case {
        std::string text;
        int limit;
        bool within;
    };
    // The limit is inclusive: nested(2) has 3 open elements and passes a limit of 3, nested(3) has
    // 4 and fails. The text with a NUL is built with its length, 10, because a plain literal would
    // end at the NUL. In the last case the "/>" stands inside quotes, so it closes nothing and
    // three elements stay open against a limit of 2.
    const Case cases[] = {
        {nested(2), 3, true},
        {nested(3), 3, false},
        {"<a><b/><b/><b/></a>", 1, true},                              // self-closed
        {"<a><!-- <b><b> --><![CDATA[<b><b>]]></a>", 1, true},         // comment and CDATA
        {"<?xml version=\"1.0\"?><a x=\"<b>\" y='/>'></a>", 1, true},  // declaration, quotes
        {"<a><b></b><b></b></a>", 2, true},
        {"<a><b><c>", 2, false},                    // unclosed counts too
        {std::string("<a>\0<b><c>", 10), 1, true},  // past a NUL nothing is read
        // A quote is a value's only after a name and '=': in a name it hides nothing.
        {"<u<e-'s<a><a><a>", 2, false},
        {"<u='x<a><a><a>", 2, false},
        {"<a x=\"/>\"><a x=\"/>\"><a x=\"/>\">", 2, false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::xmlDepthWithin(c.text, c.limit), c.within) << c.text;
}

TEST_F(UserSettingsTest, AFailedFlushKeepsTheValuesInMemory) {
    // The writable directory lies below a plain file, so nothing can be written there.
    dir.write("plain", "x");
    engine::files().setWritablePath(dir.file("plain/sub"));
    auto& s = engine::userSettings();
    // The path changed after SetUp, so the store is reset again to work with the new one.
    s.reset();
    s.setInt("k", 1);
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(s.getInt("k", 0), 1);
    EXPECT_TRUE(log.contains("settings kept in memory"));
}

}  // namespace
