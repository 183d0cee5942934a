/*
 * These tests write sprite sheets and PNG files into a temporary directory and load them through
 * the engine's global file, texture and sprite frame services. A sheet goes in through addSheet,
 * which finds its texture, checks its frames and makes them available by name; sprites and batches
 * are then built from those frames. Because the services are shared by the whole process, the
 * fixture resets them before and after each test. Failures are judged by a null or false result
 * and by the text caught in the log, together with checks that the caches did not change.
 */
#include <gtest/gtest.h>

#include "asset_fixtures.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"

namespace {

using assets_test::TempDir;

// The two frames differ on purpose. The button leaves out offset and original, so the defaults are
// tested, while the icon gives every key and has spaces after the commas of its rect. The texture
// is named without a folder and is looked up beside the sheet: UI.png in UI/UI.plist becomes
// UI/UI.png. Both rects fit a 128x64 picture; the icon reaches x = 90 as written, or x = 100 if
// its sides are swapped by the rotation.
const char* kGoodSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>texture</key><string>UI.png</string>
  <key>frames</key>
  <dict>
    <key>button.png</key>
    <dict>
      <key>rect</key><string>0,0,60,20</string>
      <key>rotated</key><false/>
    </dict>
    <key>icon.png</key>
    <dict>
      <key>rect</key><string>60, 0, 30, 40</string>
      <key>rotated</key><true/>
      <key>offset</key><string>1,-2</string>
      <key>original</key><string>34,46</string>
    </dict>
  </dict>
</dict>
</plist>
)";

// Gives each test a temporary resource root of its own and a capture of the log. Tests write their
// sheets through dir and then name them relative to that root.
class SpriteSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Names such as UI/UI.plist are resolved against this root, so it has to be in place
        // before a test adds a sheet.
        engine::files().setResourceRoot(dir.str());
        engine::textures().reset();
        engine::spriteFrames().reset();
        // The size matters to the checks on frame rects: a frame must lie within 128x64. Writing
        // the file does not load it, so the texture cache is still empty when a test begins.
        dir.writePng("UI/UI.png", 128, 64);
    }
    void TearDown() override {
        // The caches outlive the fixture. A sheet left in them would count as already added in the
        // next test, and addSheet would then return true without reading the new file.
        engine::spriteFrames().reset();
        engine::textures().reset();
        engine::files().reset();
        // Objects the tests get from create calls and do not release themselves are still
        // referenced by the pool. Draining it here keeps them from living on into the next test.
        engine::FramePool::current().drain();
    }
    TempDir dir;
    engine::LogCapture log;
};

TEST_F(SpriteSheetTest, AGoodSheetAddsItsFramesOverItsTexture) {
    dir.write("UI/UI.plist", kGoodSheet);
    // The default format is recorded by a texture when it is loaded, so it must be set before
    // addSheet loads UI.png. The check on the button's texture below depends on this order.
    engine::Texture2D::setDefaultPixelFormat(engine::PixelFormat::RGBA4444);
    ASSERT_TRUE(engine::spriteFrames().addSheet("UI/UI.plist"));
    EXPECT_TRUE(engine::spriteFrames().hasSheet("UI/UI.plist"));
    // The comparison depends on order. For this sheet the order in the file and the alphabetical
    // order are the same, so the test does not tell which of them the names follow.
    EXPECT_EQ(engine::spriteFrames().frameNamesOfSheet("UI/UI.plist"),
              (std::vector<std::string>{"button.png", "icon.png"}));

    engine::SpriteFrame* button = engine::spriteFrames().frameByName("button.png");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->rect(), engine::Rect(0, 0, 60, 20));
    EXPECT_FALSE(button->isRotated());
    // The sheet gives no offset or original for the button: the offset falls back to zero and the
    // original size to the size of the rect, 60x20.
    EXPECT_EQ(button->offset(), engine::Vec2(0, 0));
    EXPECT_EQ(button->originalSize(), engine::Size(60, 20));
    EXPECT_EQ(button->name(), "button.png");
    ASSERT_NE(button->texture(), nullptr);
    // The frame shares the texture object of the cache, and its key carries the folder of the
    // sheet, not the bare name written in the file.
    EXPECT_EQ(button->texture(), engine::textures().textureForKey("UI/UI.png"));
    EXPECT_EQ(button->texture()->pixelFormat(), engine::PixelFormat::RGBA4444);

    engine::SpriteFrame* icon = engine::spriteFrames().frameByName("icon.png");
    ASSERT_NE(icon, nullptr);
    // The spaces in "60, 0, 30, 40" are accepted, and width and height stay as written although
    // the frame is rotated.
    EXPECT_EQ(icon->rect(), engine::Rect(60, 0, 30, 40));
    EXPECT_TRUE(icon->isRotated());
    EXPECT_EQ(icon->offset(), engine::Vec2(1, -2));
    EXPECT_EQ(icon->originalSize(), engine::Size(34, 46));

    EXPECT_EQ(engine::spriteFrames().frameByName("nothing.png"), nullptr);
    EXPECT_TRUE(engine::spriteFrames().addSheet("UI/UI.plist"));  // already there: not read again
    // The second add must neither double the frames nor drop them.
    EXPECT_EQ(engine::spriteFrames().frameCount(), 2u);
}

TEST_F(SpriteSheetTest, TheAttributeFormReadsTheSame) {
    // The short form carries the same data as attributes of one frame element instead of nested
    // key and value pairs. Its texture is again found beside the sheet, which is the UI/UI.png
    // written by SetUp.
    dir.write(
        "UI/atlas.plist",
        R"(<atlas texture="UI.png"><frame name="a.png" rect="1,2,3,4" rotated="true" offset="0.5,0" original="5,6"/></atlas>)");
    ASSERT_TRUE(engine::spriteFrames().addSheet("UI/atlas.plist"));
    engine::SpriteFrame* a = engine::spriteFrames().frameByName("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->rect(), engine::Rect(1, 2, 3, 4));
    EXPECT_TRUE(a->isRotated());
    // 0.5 has an exact float value, so comparing for equality is sound here.
    EXPECT_EQ(a->offset(), engine::Vec2(0.5f, 0));
    EXPECT_EQ(a->originalSize(), engine::Size(5, 6));
}

// A good sheet is loaded first, and then broken ones are tried against it. Many of them define
// button.png again, so a loader that stored frames before it had checked the whole sheet would
// replace the good frame and be noticed.
TEST_F(SpriteSheetTest, MissingOrMalformedSheetsChangeNothing) {
    dir.write("UI/UI.plist", kGoodSheet);
    ASSERT_TRUE(engine::spriteFrames().addSheet("UI/UI.plist"));
    // Kept to compare identity: the name must still lead to this very object, not to an equal
    // frame made anew.
    engine::SpriteFrame* before = engine::spriteFrames().frameByName("button.png");

    // Closes what head opens: the frames dict, the outer dict and the plist. A case built from the
    // two is well-formed XML, so what gets it rejected is the entry placed between them.
    const std::string frameTail = "</dict></dict></plist>";
    // The first field names the case in failure messages, the second is the whole sheet, and the
    // last is a piece of the log line that must appear.
    struct Case {
        const char* what;
        std::string text;
        const char* logged;
    };
    const std::string head =
        R"(<plist><dict><key>texture</key><string>UI.png</string><key>frames</key><dict>)";
    // Each sheet has one defect, so that the expected log line points to one check. For the frame
    // outside the texture, the right edge is 100 + 60 = 160, beyond the width of 128. The sheet
    // with the missing texture has an empty frames dict, so no frame error can hide the texture
    // error.
    std::vector<Case> cases = {
        {"not XML", "<plist><dict>", "malformed sprite sheet"},
        {"not a plist", "<something/>", "no <plist> element"},
        {"no texture", "<plist><dict><key>frames</key><dict/></dict></plist>", "no texture"},
        {"no frames", "<plist><dict><key>texture</key><string>UI.png</string></dict></plist>",
         "no frames dict"},
        {"bad rect",
         head + "<key>button.png</key><dict><key>rect</key><string>0,0,x,4</string></dict>" + frameTail,
         "bad rect"},
        {"rect missing", head + "<key>button.png</key><dict><key>rotated</key><true/></dict>" + frameTail,
         "has no rect"},
        {"rotated as text",
         head +
             "<key>button.png</key><dict><key>rect</key><string>0,0,1,1</string><key>rotated</"
             "key><string>yes</string></dict>" +
             frameTail,
         "rotated is not"},
        {"outside the texture",
         head + "<key>button.png</key><dict><key>rect</key><string>100,0,60,20</string></dict>" + frameTail,
         "lies outside"},
        {"texture missing",
         R"(<plist><dict><key>texture</key><string>gone.png</string><key>frames</key><dict/></dict></plist>)",
         "cannot load its texture"},
        {"key without value", head + "<key>button.png</key>" + frameTail, "without a value"},
    };
    for (const Case& c : cases) {
        // Without this, a line logged by an earlier case could satisfy the check of a later one.
        log.clear();
        // The same file name serves all the cases. That works because a rejected sheet is not
        // remembered, so the next addSheet reads the file again.
        dir.write("UI/bad.plist", c.text);
        EXPECT_FALSE(engine::spriteFrames().addSheet("UI/bad.plist")) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what << "\n" << log.joined();
        EXPECT_FALSE(engine::spriteFrames().hasSheet("UI/bad.plist")) << c.what;
        EXPECT_EQ(engine::spriteFrames().frameByName("button.png"), before) << c.what;
        EXPECT_EQ(engine::spriteFrames().frameCount(), 2u) << c.what;
    }
    log.clear();
    // A file that does not exist takes another path than a malformed one, and its log line names
    // the sheet as the caller gave it.
    EXPECT_FALSE(engine::spriteFrames().addSheet("UI/none.plist"));
    EXPECT_TRUE(log.contains("cannot read sprite sheet UI/none.plist"));
}

TEST_F(SpriteSheetTest, ARejectedSheetLeavesTheTextureCacheAsItWas) {
    dir.writePng("Other/small.png", 8, 8);
    // The frame asks for 16x16 from an 8x8 picture. The loader needs the size of the texture to
    // notice this, so the texture is involved before the sheet is turned down.
    dir.write("Other/big.plist",
              R"(<atlas texture="small.png"><frame name="x.png" rect="0,0,16,16"/></atlas>)");
    EXPECT_FALSE(engine::spriteFrames().addSheet("Other/big.plist"));
    // A texture brought in just for the rejected sheet must not stay behind. Nothing else was
    // loaded in this test, so the cache has to be empty.
    EXPECT_EQ(engine::textures().textureForKey("Other/small.png"), nullptr);
    EXPECT_EQ(engine::textures().size(), 0u);
}

// Frame names are shared by all sheets, and the sheet added last owns a disputed name. Removing
// the earlier sheet may then take only the frames that still belong to it.
TEST_F(SpriteSheetTest, ALaterSheetTakesOverAFrameName) {
    dir.write("UI/UI.plist", kGoodSheet);
    dir.write("UI/second.plist",
              R"(<atlas texture="UI.png"><frame name="button.png" rect="0,20,10,10"/></atlas>)");
    ASSERT_TRUE(engine::spriteFrames().addSheet("UI/UI.plist"));
    // From here button.png stands for the 10x10 rect at (0, 20) instead of the 60x20 one at the
    // origin; icon.png is untouched.
    ASSERT_TRUE(engine::spriteFrames().addSheet("UI/second.plist"));
    EXPECT_EQ(engine::spriteFrames().frameByName("button.png")->rect(), engine::Rect(0, 20, 10, 10));
    engine::spriteFrames().removeSheet("UI/UI.plist");  // the newer button stays
    EXPECT_EQ(engine::spriteFrames().frameByName("icon.png"), nullptr);
    // An assertion instead of an expectation, because the next line dereferences the result.
    ASSERT_NE(engine::spriteFrames().frameByName("button.png"), nullptr);
    EXPECT_EQ(engine::spriteFrames().frameByName("button.png")->rect(), engine::Rect(0, 20, 10, 10));
}

TEST_F(SpriteSheetTest, RemovingSheetsAndUnusedFrames) {
    dir.write("UI/UI.plist", kGoodSheet);
    ASSERT_TRUE(engine::spriteFrames().addSheet("UI/UI.plist"));
    // This extra reference is what makes icon.png count as used. button.png gets none and is the
    // frame expected to go.
    engine::RefPtr<engine::SpriteFrame> held(engine::spriteFrames().frameByName("icon.png"));
    // Until the pool is drained it may still hold references to new frames, and these would make
    // button.png look used to removeUnusedFrames.
    engine::FramePool::current().drain();  // the end of the frame
    engine::spriteFrames().removeUnusedFrames();
    EXPECT_EQ(engine::spriteFrames().frameByName("button.png"), nullptr);
    EXPECT_EQ(engine::spriteFrames().frameByName("icon.png"), held.get());
    // A sheet that has lost one of its frames is no longer listed as loaded. If it were, the next
    // addSheet would return early and button.png would stay missing.
    EXPECT_FALSE(engine::spriteFrames().hasSheet("UI/UI.plist"));  // a later add reads it again
    ASSERT_TRUE(engine::spriteFrames().addSheet("UI/UI.plist"));
    EXPECT_NE(engine::spriteFrames().frameByName("button.png"), nullptr);
    engine::spriteFrames().removeSheet("UI/UI.plist");
    EXPECT_EQ(engine::spriteFrames().frameCount(), 0u);
    // The cache has let go of everything, yet the frame lives as long as the RefPtr does.
    EXPECT_EQ(held->rect(), engine::Rect(60, 0, 30, 40));  // alive with its holder
}

TEST_F(SpriteSheetTest, AddingASheetAgainRestoresAFrameRemovedByName) {
    dir.write("UI/UI.plist", kGoodSheet);
    ASSERT_TRUE(engine::spriteFrames().addSheet("UI/UI.plist"));
    // Taking out a single frame by name has the same effect on the sheet as removing unused
    // frames: the sheet is forgotten, so adding it again reads the file and brings the frame back.
    engine::spriteFrames().removeFrame("button.png");
    EXPECT_FALSE(engine::spriteFrames().hasSheet("UI/UI.plist"));
    ASSERT_TRUE(engine::spriteFrames().addSheet("UI/UI.plist"));
    EXPECT_NE(engine::spriteFrames().frameByName("button.png"), nullptr);
}

TEST_F(SpriteSheetTest, SpritesFromFramesFilesAndTextures) {
    dir.write("UI/UI.plist", kGoodSheet);
    dir.writePng("tovel_logo.png", 200, 100);
    ASSERT_TRUE(engine::spriteFrames().addSheet("UI/UI.plist"));

    engine::Sprite* fromFrame = engine::Sprite::createWithFrameName("icon.png");
    ASSERT_NE(fromFrame, nullptr);
    // The content size comes from the original 34x46, not from the 30x40 left after trimming, so
    // layout does not depend on how the picture was packed.
    EXPECT_EQ(fromFrame->contentSize(), engine::Size(34, 46));  // the untrimmed size
    EXPECT_EQ(fromFrame->textureRect(), engine::Rect(60, 0, 30, 40));
    EXPECT_TRUE(fromFrame->isTextureRectRotated());
    EXPECT_EQ(fromFrame->anchorPoint(), engine::Vec2(0.5f, 0.5f));
    // The trimmed rect is centred in the original size and then shifted by the frame's offset. The
    // margins are (34 - 30) / 2 = 2 and (46 - 40) / 2 = 3, which with the offset (1, -2) gives (3,
    // 1).
    EXPECT_EQ(fromFrame->offsetPosition(), engine::Vec2(1 + 2, -2 + 3));
    fromFrame->setFlipX(true);
    // Flipping negates the x part of the offset but not the margin: -1 + 2 = 1. The y part stays
    // at 1.
    EXPECT_EQ(fromFrame->offsetPosition(), engine::Vec2(-1 + 2, -2 + 3));
    EXPECT_TRUE(fromFrame->isFrameDisplayed(engine::spriteFrames().frameByName("icon.png")));
    EXPECT_EQ(fromFrame->displayName(), "icon.png");

    // Changing the frame replaces size, rect and rotation together; nothing of the rotated icon
    // may remain.
    fromFrame->setDisplayFrame(engine::spriteFrames().frameByName("button.png"));
    EXPECT_EQ(fromFrame->contentSize(), engine::Size(60, 20));
    EXPECT_FALSE(fromFrame->isTextureRectRotated());
    EXPECT_EQ(fromFrame->displayFrame(), engine::spriteFrames().frameByName("button.png"));
    // A name that is not found is reported by false, and the sprite goes on showing its former
    // frame.
    EXPECT_FALSE(fromFrame->setDisplayFrameWithName("nothing.png"));
    EXPECT_EQ(fromFrame->displayName(), "button.png");  // unchanged

    engine::Sprite* fromFile = engine::Sprite::create("tovel_logo.png");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->contentSize(), engine::Size(200, 100));
    EXPECT_EQ(fromFile->textureRect(), engine::Rect(0, 0, 200, 100));
    EXPECT_EQ(fromFile->texture(), engine::textures().textureForKey("tovel_logo.png"));
    EXPECT_EQ(fromFile->displayName(), "tovel_logo.png");
    // No sheet holds a frame for this file, so the sprite makes one that covers its whole texture.
    engine::SpriteFrame* made = fromFile->displayFrame();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->rect(), engine::Rect(0, 0, 200, 100));

    engine::Sprite* part =
        engine::Sprite::createWithTexture(fromFile->texture(), engine::Rect(10, 10, 20, 30), true);
    ASSERT_NE(part, nullptr);
    // The rotated flag does not swap the sides: the content size is the 20x30 of the rect as
    // given.
    EXPECT_EQ(part->contentSize(), engine::Size(20, 30));
    EXPECT_TRUE(part->isTextureRectRotated());
    // Called with a rect alone, this also sets the content size to that of the rect.
    part->setTextureRect(engine::Rect(0, 0, 5, 5));
    EXPECT_EQ(part->contentSize(), engine::Size(5, 5));

    part->setBlendFunc(engine::BlendFunc::ADDITIVE);
    EXPECT_EQ(part->blendFunc(), engine::BlendFunc::ADDITIVE);
    part->setOpacity(128);
    part->setColor(engine::Color3B::RED);
    EXPECT_EQ(part->opacity(), 128);
    EXPECT_EQ(part->color(), engine::Color3B::RED);
}

TEST_F(SpriteSheetTest, MissingFilesAndFramesGiveNullWithALogLine) {
    EXPECT_EQ(engine::Sprite::create("nothing.png"), nullptr);
    EXPECT_TRUE(log.contains("Sprite::create: cannot load nothing.png"));
    EXPECT_EQ(engine::Sprite::createWithFrameName("nothing.png"), nullptr);
    EXPECT_TRUE(log.contains("no sprite frame named nothing.png"));
    // Null arguments are passed on as a null result, so a failed lookup can be handed straight to
    // a create call.
    EXPECT_EQ(engine::Sprite::createWithFrame(nullptr), nullptr);
    EXPECT_EQ(engine::Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(engine::SpriteBatch::create("nothing.png"), nullptr);
    EXPECT_EQ(engine::SpriteFrame::create(nullptr, engine::Rect(0, 0, 1, 1)), nullptr);
}

TEST_F(SpriteSheetTest, ABatchTakesOnlySpritesOfItsTexture) {
    dir.write("UI/UI.plist", kGoodSheet);
    dir.writePng("other.png", 4, 4);
    ASSERT_TRUE(engine::spriteFrames().addSheet("UI/UI.plist"));
    // The capacity of 2 is smaller than the three children added below, which forces the batch to
    // grow.
    engine::SpriteBatch* batch = engine::SpriteBatch::create("UI/UI.png", 2);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->capacity(), 2u);
    engine::Sprite* a = engine::Sprite::createWithFrameName("button.png");
    engine::Sprite* b = engine::Sprite::createWithFrameName("icon.png");
    engine::Sprite* c = engine::Sprite::createWithFrameName("icon.png");
    // The second argument is the draw order and the third the tag, by which the child is found
    // again below.
    batch->addChild(a, 0, 7);
    batch->addChild(b, 1);
    batch->addChild(c);
    EXPECT_EQ(batch->childCount(), 3u);
    EXPECT_GE(batch->capacity(), 3u);  // grew
    EXPECT_EQ(a->batch(), batch);
    EXPECT_EQ(batch->childByTag(7), a);

    // This sprite uses other.png, while the batch draws from UI/UI.png. It is refused with a log
    // line and keeps no parent, so the child count stays at 3.
    engine::Sprite* foreign = engine::Sprite::create("other.png");
    batch->addChild(foreign);
    EXPECT_EQ(batch->childCount(), 3u);
    EXPECT_EQ(foreign->parent(), nullptr);
    EXPECT_TRUE(log.contains("must use the batch's texture"));
    engine::Node* plain = engine::Node::create();
    // A plain node has no texture at all and is turned away as well.
    batch->addChild(plain);
    EXPECT_EQ(batch->childCount(), 3u);
}

}  // namespace
