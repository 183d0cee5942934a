/*
 * Checks how text turns into sizes and line positions, for labels laid out from font metrics and
 * for labels laid out from a glyph file. The metric tests create a label, read its measurements,
 * then change it through setters and read again. The bitmap tests use a fixture that writes a
 * small font and its image to a temporary folder and clears the texture and font caches, which
 * outlive a single test. A failing create is checked by its null result together with the captured
 * log text.
 */
#include <gtest/gtest.h>

#include "asset_fixtures.h"
#include "engine/files.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/texture.h"

namespace {

using assets_test::TempDir;

TEST(TextLabel, ContentSizeFromTheMetrics) {
    struct Case {
        const char* text;
        float size;
        engine::Size dimensions;
        engine::Size content;
        size_t lines;
    };
    const Case cases[] = {
        {"Loading", 24, {}, {84, 30}, 1},
        {"正在加载", 24, {}, {96, 30}, 1},
        {"Lv 10 等级", 20, {}, {100, 25}, 1},
        {"two\nlines", 20, {}, {50, 50}, 2},
        {"a rather long tip text", 20, {100, 0}, {100, 75}, 3},  // width kept, height measured
        {"short", 20, {300, 60}, {300, 60}, 1},                  // both given: the dimensions
        {"", 20, {}, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        engine::TextLabel* l = engine::TextLabel::create(c.text, "main.ttf", c.size, c.dimensions);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->contentSize(), c.content) << c.text;
        EXPECT_EQ(l->measured().lines.size(), c.lines) << c.text;
        EXPECT_EQ(l->textureRect(), engine::Rect(0, 0, c.content.width, c.content.height)) << c.text;
    }
    // Labels that nothing retained are let go here, after the last use of their pointers.
    engine::FramePool::current().drain();
}

TEST(TextLabel, SettersRelayoutAndAlignmentPlacesLines) {
    engine::TextLabel* l =
        engine::TextLabel::create("abc", "main.ttf", 20, engine::Size(100, 50),
                                  engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->anchorPoint(), engine::Vec2(0.5f, 0.5f));
    auto origins = l->lineOrigins();
    ASSERT_EQ(origins.size(), 1u);
    EXPECT_FLOAT_EQ(origins[0].x, 35);     // (100 - 30) / 2
    EXPECT_FLOAT_EQ(origins[0].y, 12.5f);  // (50 - 25) / 2
    l->setHorizontalAlignment(engine::TextHAlignment::Right);
    l->setVerticalAlignment(engine::TextVAlignment::Top);
    // Origins count from the bottom left: right alignment gives 100 - 30 = 70, and the top line of
    // height 25 in a box of 50 starts at 25.
    EXPECT_FLOAT_EQ(l->lineOrigins()[0].x, 70);
    EXPECT_FLOAT_EQ(l->lineOrigins()[0].y, 25);

    // A zero size drops the fixed box, so the content follows the text again: three letters of 10
    // by one line of 25.
    l->setDimensions(engine::Size());
    EXPECT_EQ(l->contentSize(), engine::Size(30, 25));
    l->setString("abcd");
    EXPECT_EQ(l->contentSize(), engine::Size(40, 25));
    l->setFontSize(10);
    // The line height of 12.5 is rounded up to 13.
    EXPECT_EQ(l->contentSize(), engine::Size(20, 13));
    l->setFontFillColor(engine::Color3B::YELLOW);
    EXPECT_EQ(l->fontFillColor(), engine::Color3B::YELLOW);
    EXPECT_EQ(l->string(), "abcd");
    EXPECT_EQ(l->fontName(), "main.ttf");
    engine::LogCapture log;
    EXPECT_EQ(engine::TextLabel::create("x", "main.ttf", 0), nullptr);
    EXPECT_TRUE(log.contains("font size 0 is not positive"));
    engine::FramePool::current().drain();
}

class BitmapLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::files().setResourceRoot(dir.str());
        engine::textures().reset();
        // Fonts are cached by path and each test writes the same path in its own folder, so a font
        // kept from an earlier test would hide the new file.
        engine::BitmapFont::purgeCache();
        dir.writePng("fonts/Numbers.png", 256, 32);
        dir.write("fonts/Numbers.fnt", R"(<bitmap-font line-height="32" base="26" texture="Numbers.png">
  <glyph code="48" rect="0,0,20,32" advance="20"/>
  <glyph code="49" rect="20,0,12,32" offset="1,0" advance="14"/>
  <glyph code="32" advance="10"/>
  <glyph code="19975" rect="40,0,32,32" advance="32"/>
</bitmap-font>)");
    }
    void TearDown() override {
        engine::BitmapFont::purgeCache();
        engine::textures().reset();
        engine::files().reset();
        engine::FramePool::current().drain();
    }
    TempDir dir;
    engine::LogCapture log;
};

TEST_F(BitmapLabelTest, ContentSizeFromTheGlyphFile) {
    engine::BitmapLabel* l = engine::BitmapLabel::create("1001", "fonts/Numbers.fnt");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->contentSize(), engine::Size(68, 32));  // 14 + 20 + 20 + 14
    EXPECT_EQ(l->font()->lineHeight(), 32);
    EXPECT_EQ(l->font()->base(), 26);
    EXPECT_EQ(l->font()->glyphCount(), 4u);
    EXPECT_EQ(l->font()->glyph(U'1')->offset, engine::Vec2(1, 0));
    // The texture name in the font file is resolved against the font's own folder, hence the
    // "fonts/" in the key.
    EXPECT_EQ(l->font()->texture(), engine::textures().textureForKey("fonts/Numbers.png"));

    l->setString("10\n0 万");
    EXPECT_EQ(l->contentSize(), engine::Size(62, 64));  // max(34, 20 + 10 + 32), two lines
    EXPECT_TRUE(l->missingGlyphs().empty());
    // A missing glyph advances 0.6 x line height (19.2).
    l->setString("0x");
    EXPECT_EQ(l->contentSize(), engine::Size(40, 32));  // 20 + 19.2 rounded up
    EXPECT_EQ(l->missingGlyphs(), (std::vector<char32_t>{U'x'}));
    // Wrapping at a width.
    l->setString("100 100");
    // "100" is 14 + 20 + 20 = 54 wide and the whole string 118, so it breaks at the space, which
    // adds nothing to either line's width.
    l->setWidth(60);
    EXPECT_EQ(l->lines().size(), 2u);
    EXPECT_EQ(l->contentSize(), engine::Size(54, 64));
    // Fonts are read once.
    EXPECT_EQ(engine::BitmapFont::load("fonts/Numbers.fnt"), l->font());
}

TEST_F(BitmapLabelTest, MissingOrMalformedFontsGiveNull) {
    struct Case {
        const char* file;
        const char* text;  // null: the file does not exist
        const char* logged;
    };
    const Case cases[] = {
        {"fonts/none.fnt", nullptr, "cannot read bitmap font fonts/none.fnt"},
        {"fonts/a.fnt", "<bitmap-font", "XML error"},
        {"fonts/b.fnt", "<font/>", "no <bitmap-font> element"},
        {"fonts/c.fnt", R"(<bitmap-font texture="Numbers.png"/>)", "line-height missing"},
        {"fonts/d.fnt", R"(<bitmap-font line-height="10"/>)", "no texture"},
        {"fonts/e.fnt",
         R"(<bitmap-font line-height="10" texture="Numbers.png"><glyph code="x" advance="1"/></bitmap-font>)",
         "bad code"},
        {"fonts/e2.fnt",
         R"(<bitmap-font line-height="10" texture="Numbers.png"><glyph code="" advance="1"/></bitmap-font>)",
         "glyph with a bad code \"\""},
        {"fonts/f.fnt",
         R"(<bitmap-font line-height="10" texture="Numbers.png"><glyph code="48"/></bitmap-font>)",
         "advance missing"},
        {"fonts/g.fnt", R"(<bitmap-font line-height="10" texture="gone.png"/>)", "cannot load its texture"},
        {"fonts/h.fnt",
         R"(<bitmap-font line-height="10" texture="Numbers.png"><glyph code="48" rect="250,0,10,10" advance="1"/></bitmap-font>)",
         "glyph 48 lies outside"},
    };
    for (const Case& c : cases) {
        // Clearing the log first keeps a message from an earlier row from satisfying this one.
        log.clear();
        if (c.text) dir.write(c.file, c.text);
        EXPECT_EQ(engine::BitmapLabel::create("0", c.file), nullptr) << c.file;
        EXPECT_TRUE(log.contains(c.logged)) << c.file << "\n" << log.joined();
    }
}

}  // namespace
