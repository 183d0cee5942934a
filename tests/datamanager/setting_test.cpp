/*
 * Checks that Setting loads setting.xml when constructed and writes the file itself when it cannot
 * read it whole. Each setter saves at once, so the tests compare the file's exact text as well as
 * the getters. A file must therefore be in place before the object is constructed.
 */
#include <gtest/gtest.h>

#include <string>

#include "DataManager/Setting.h"
#include "support/fixture.h"
#include "support/temp_roots.h"

namespace {

class SettingFile : public testsupport::Fixture<testsupport::TempRoots> {
protected:
    std::string file() const { return writablePath("setting.xml"); }
};

// The keys stand in alphabetical order. A display key, once set, goes ahead of language and is
// absent until then.
const std::string kDefaults =
    "<?xml version=\"1.0\"?>\n<root>\n"
    "\t<setting language=\"chinese\"/>\t<setting music=\"on\"/>\t<setting sound=\"on\"/>"
    "</root>\n";

TEST_F(SettingFile, FirstUseWritesTheDefaults) {
    engine::LogCapture log;
    Game::Setting setting;
    EXPECT_TRUE(log.contains("cannot open sandbox config file:" + file() + "\n", false)) << log.joined();
    EXPECT_EQ(readFile(file()), kDefaults);
    EXPECT_TRUE(setting.getMusicSetting());
    EXPECT_TRUE(setting.getSoundSetting());
    EXPECT_EQ(setting.getLanguageSetting(), Game::LANGUAGE_ENGLISH);  // "chinese" is none of the names
    // No display value is among the defaults; a missing one counts as high quality.
    EXPECT_TRUE(setting.getDisplaySetting());
}

TEST_F(SettingFile, ChangesRewriteTheFileAndReadBack) {
    {
        Game::Setting setting;
        ASSERT_TRUE(setting.setMusicSetting(false));
        // The object is still alive here, so the setter itself has written the file, not a
        // destructor.
        EXPECT_EQ(readFile(file()),
                  "<?xml version=\"1.0\"?>\n<root>\n"
                  "\t<setting language=\"chinese\"/>\t<setting music=\"off\"/>\t<setting sound=\"on\"/>"
                  "</root>\n");
        ASSERT_TRUE(setting.setLanguageSetting(Game::LANGUAGE_TRADITIONAL_CHINESE));
        ASSERT_TRUE(setting.setDisplaySetting(false));
        ASSERT_TRUE(setting.setSoundSetting(false));
    }
    EXPECT_EQ(readFile(file()),
              "<?xml version=\"1.0\"?>\n<root>\n"
              "\t<setting display=\"low\"/>\t<setting language=\"Traditional Chinese\"/>"
              "\t<setting music=\"off\"/>\t<setting sound=\"off\"/></root>\n");
    Game::Setting again;
    EXPECT_FALSE(again.getMusicSetting());
    EXPECT_FALSE(again.getSoundSetting());
    EXPECT_FALSE(again.getDisplaySetting());
    EXPECT_EQ(again.getLanguageSetting(), Game::LANGUAGE_TRADITIONAL_CHINESE);
}

TEST_F(SettingFile, OnIsReadWithoutRegardToCase) {
    struct Case {
        const char* value;
        bool on;
    };
    // Only the word on, in any mix of cases, turns a setting on; another word such as yes reads as
    // off.
    for (const Case& c :
         {Case{"on", true}, Case{"ON", true}, Case{"On", true}, Case{"off", false}, Case{"yes", false}}) {
        writeWritable("setting.xml", std::string("<root><setting music=\"") + c.value + "\" sound=\"" +
                                         c.value + "\"/></root>");
        Game::Setting setting;
        EXPECT_EQ(setting.getMusicSetting(), c.on) << c.value;
        EXPECT_EQ(setting.getSoundSetting(), c.on) << c.value;
    }
}

TEST_F(SettingFile, DuplicateKeyStopsTheReading) {
    writeWritable(
        "setting.xml",
        "<?xml version=\"1.0\"?>\n<root>\n\t<setting music=\"off\"/>\t<setting music=\"on\" sound=\"off\"/>"
        "\t<setting language=\"English\"/></root>\n");
    engine::LogCapture log;
    Game::Setting setting;
    EXPECT_TRUE(log.contains("duplicate `key`:music\n", false)) << log.joined();
    EXPECT_FALSE(setting.getMusicSetting());
    // The second element stops the reading at its repeated music, before its own sound="off" is
    // taken, so sound comes from the defaults while music keeps the off read first.
    EXPECT_TRUE(setting.getSoundSetting());
    EXPECT_EQ(setting.getLanguageSetting(), Game::LANGUAGE_ENGLISH);
    // The getter returns English for the default chinese as well, so only the raw value shows that
    // the file's later language element was not read.
    EXPECT_EQ(setting.values().at("language"), "chinese");
    EXPECT_EQ(readFile(file()),
              "<?xml version=\"1.0\"?>\n<root>\n"
              "\t<setting language=\"chinese\"/>\t<setting music=\"off\"/>\t<setting sound=\"on\"/>"
              "</root>\n");
}

TEST_F(SettingFile, BrokenFileFallsBackToDefaults) {
    writeWritable("setting.xml", "<root><setting music=");
    engine::LogCapture log;
    Game::Setting setting;
    EXPECT_TRUE(log.contains("not found `root` node\n", false)) << log.joined();
    EXPECT_EQ(readFile(file()), kDefaults);
}

TEST_F(SettingFile, ValuesAreEscapedWhenWritten) {
    writeWritable("setting.xml", "<root><setting language=\"a&quot;b&lt;\"/></root>");
    Game::Setting setting;
    // The values are held decoded, with a real quote and less-than sign. Written back raw, the
    // quote would end the attribute early and the second object could not read the same text.
    EXPECT_EQ(setting.values().at("language"), "a\"b<");
    Game::Setting again;
    EXPECT_EQ(again.values().at("language"), "a\"b<");
}

}  // namespace
