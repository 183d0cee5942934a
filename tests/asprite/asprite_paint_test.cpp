// Painting into a sprite batch: one sprite per module (tag = module index), placed, mirrored and
// rotated as the frame, frame-module and call transforms say; reused from frame to frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Asprite/ASprite.h"
#include "asprite/anim_file_writer.h"
#include "engine/fx/draw_context.h"
#include "engine/fx/draw_list.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/test/host.h"
#include "engine/texture.h"

namespace {

using testsupport::AnimFileWriter;
using W = AnimFileWriter;

// Each test writes a small animation file in memory, loads it into the sheet and paints it into a
// batch or builds stand-alone sprites from it. The results are read back as a list of visible
// sprites, as child nodes or as the vertices of the draw list. Sprites stay in the batch between
// paints and keep part of their state, so a test either clears the batch first or checks precisely
// what is left over. Offsets in the file count downwards while the engine's y points up, which is
// why y offsets are subtracted in the plain cases.
constexpr uint32_t kFlags = ASprite::kFlagModuleXY | ASprite::kFlagModuleWH | ASprite::kFlagFModuleOffset16 |
                            ASprite::kFlagFrameRects | ASprite::kFlagAFrameOffset16;

// What a module sprite shows.
struct Shown {
    int tag;
    float x, y;
    bool flipX, flipY;
    float rotation;
    // The placement's position within its frame, so a module can change its z from one frame to
    // the next.
    int z;
    // Floats are compared exactly, which works because the expected positions are whole numbers
    // and the angles are 0 or 90.
    bool operator==(const Shown&) const = default;
};

// Lets a failed comparison print the sprites in readable form instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << "{tag " << s.tag << " at " << s.x << "," << s.y << " flip " << s.flipX << s.flipY << " rot "
               << s.rotation << " z " << s.z << "}";
}

class AspritePaint : public ::testing::Test {
protected:
    void SetUp() override {
        // The sheet is 64 x 64 opaque white; only its size matters, for the texture coordinates
        // checked at the end.
        std::vector<uint8_t> pixels(64 * 64 * 4, 255);
        texture = engine::Texture2D::createWithPixels(64, 64, engine::PixelFormat::RGBA8888, pixels.data(),
                                                      pixels.size());
        batch = engine::SpriteBatch::createWithTexture(texture, 100);
        scene = engine::Scene::create();
        // The draw list is built from the scene, so the batch has to hang in it.
        scene->addChild(batch);
    }

    // A failed assertion returns from this helper only; the test that called it goes on.
    void load(const W& w) { ASSERT_TRUE(sheet.Load(w.bytes())) << host.log().joined(); }

    // The visible module sprites in drawing order.
    std::vector<Shown> shown() const {
        std::vector<Shown> out;
        for (engine::Node* child : batch->children()) {
            auto* s = dynamic_cast<engine::Sprite*>(child);
            // Hidden sprites are left out, so tests that care about reuse count the batch's
            // children separately.
            if (!s || !s->isVisible()) continue;
            out.push_back({s->tag(), s->position().x, s->position().y, s->isFlipX(), s->isFlipY(),
                           s->rotation(), s->zOrder()});
        }
        return out;
    }

    // Declared first, so it is constructed before the sheet and destroyed after it.
    engine::test::TestHost host;
    engine::Texture2D* texture = nullptr;
    engine::SpriteBatch* batch = nullptr;
    engine::Scene* scene = nullptr;
    ASprite sheet;
};

// Module 0: 20 x 8 at (0, 0); module 1: 6 x 4 at (20, 0), the second rotated by its own flags.
W twoModules(uint8_t secondFlags = 0) {
    W w(kFlags);
    w.addModule({0, 0, 20, 8});
    w.addModule({20, 0, 6, 4});
    w.addFrame({{0, 10, 2, 0}, {1, -3, 5, secondFlags}}, {-3, 2, 23, 8});
    // The animation frame carries an offset of its own, (100, 50), so the cases show how a
    // transform of the call acts on it as well.
    w.addAnim({{0, 1, 100, 50, 0}});
    return w;
}

TEST_F(AspritePaint, TransformsOfTheCallAndTheModules) {
    struct Case {
        const char* name;
        uint8_t secondFlags;
        int transform;
        std::vector<Shown> expect;
    };
    // Painted at (1000, 500): frame origin (1000 + 100, 500 - 50) unmirrored.
    const std::vector<Case> cases = {
        {"plain: top-left corners at origin + offset, y up",
         0,
         0,
         {{0, 1110, 448, false, false, 0, 0}, {1, 1097, 445, false, false, 0, 1}}},
        {"mirrored: about the frame origin, x - (ox + w)",
         0,
         1,
         {{0, 900 - 30, 448, true, false, 0, 0}, {1, 900 - 3, 445, true, false, 0, 1}}},
        {"mirrored vertically: y + h + oy, and the animation offset's sign turns",
         0,
         2,
         {{0, 1110, 550 + 8 + 2, false, true, 0, 0}, {1, 1097, 550 + 4 + 5, false, true, 0, 1}}},
        {"rotated by the call: the rotation shifts by the height",
         0,
         4,
         {{0, 1110 + 8, 550 - 2, false, false, 90, 0}, {1, 1097 + 4, 550 - 5, false, false, 90, 1}}},
        {"a module rotated by its own flags",
         ASprite::kTransformRotate90,
         0,
         {{0, 1110, 448, false, false, 0, 0}, {1, 1097 + 4, 445, false, false, 90, 1}}},
        {"a rotated module mirrored: x - (ox + h), mirrored vertically before its rotation",
         ASprite::kTransformRotate90,
         1,
         {{0, 870, 448, true, false, 0, 0}, {1, 900 - (-3 + 4) + 4, 445, false, true, 90, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A sprite left from the case before would bring its mirror and rotation along.
        batch->removeAllChildren();
        load(twoModules(c.secondFlags));
        // Plain, module 0 lands at 1100 + 10 = 1110 and 450 - 2 = 448. Mirrored horizontally, the
        // offset turns too: the origin is 1000 - 100 = 900 and x is 900 - (10 + 20) = 870. With
        // the vertical mirror or the rotation the origin's y is 500 + 50 = 550. In the last case
        // the rotated module 1 spans its height, 4, so x is 900 - (-3 + 4) + 4 = 903.
        sheet.PaintAFrame(nullptr, batch, 0, 0, 1000, 500, c.transform);
        EXPECT_EQ(shown(), c.expect);
    }
}

TEST_F(AspritePaint, AFrameTransformCombinesWithTheCall) {
    W w(kFlags);
    w.addModule({0, 0, 20, 8});
    w.addFrame({{0, 10, 0, 0}});
    w.addAnim({{0, 1, 5, 0, ASprite::kTransformMirrorX}});
    load(w);
    sheet.PaintAFrame(nullptr, batch, 0, 0, 0, 0, 0);
    // The animation frame's own mirror leaves its own offset alone: the origin stays at 5, and the
    // module goes to 5 - (10 + 20) = -25.
    EXPECT_EQ(shown(), (std::vector<Shown>{{0, 5 - 30, 0, true, false, 0, 0}}));
    sheet.PaintAFrame(nullptr, batch, 0, 0, 0, 0, 1);  // mirrored twice: plain, offset mirrored
    // The call's mirror turns the offset to -5 while the two mirrors cancel out for the module,
    // giving -5 + 10 = 5.
    EXPECT_EQ(shown(), (std::vector<Shown>{{0, -5 + 10, 0, false, false, 0, 0}}));
}

TEST_F(AspritePaint, SpritesAreReusedAndSurplusOnesHidden) {
    W w(kFlags);
    w.addModule({0, 0, 4, 4});
    w.addModule({4, 0, 4, 4});
    w.addModule({8, 0, 4, 4});
    w.addModule({12, 0, 0, 4});  // no width: never drawn
    w.addFrame({{0, 0, 0, 0}, {1, 4, 0, 0}, {2, 8, 0, 0}, {3, 12, 0, 0}});
    w.addFrame({{2, 1, 1, 0}});
    w.addFrame({{0, 0, 0, 0}, {0, 30, 0, ASprite::kTransformMirrorY}});  // the same module twice
    w.addAnim({{0, 1, 0, 0, 0}, {1, 1, 0, 0, 0}, {2, 1, 0, 0, 0}});
    load(w);

    sheet.PaintAFrame(nullptr, batch, 0, 0, 0, 0, 0);
    const std::vector<Shown> first = shown();
    // Four placements, three sprites: the module without width gets none.
    ASSERT_EQ(first.size(), 3u);
    sheet.PaintAFrame(nullptr, batch, 0, 0, 0, 0, 0);
    EXPECT_EQ(shown(), first);
    // Painting the same frame again must find the sprites by tag and add no more.
    EXPECT_EQ(batch->children().size(), 3u);

    sheet.PaintAFrame(nullptr, batch, 0, 1, 0, 0, 0);
    // Module 2 is now the first placement, so its z drops from 2 to 0; the y offset of 1 puts it
    // at -1.
    EXPECT_EQ(shown(), (std::vector<Shown>{{2, 1, -1, false, false, 0, 0}}));
    // The sprites of modules 0 and 1 are still in the batch, merely hidden.
    EXPECT_EQ(batch->children().size(), 3u);

    // One sprite per module: the last placement shows; its vertical mirror stays on the sprite
    // when a plain placement reuses it.
    sheet.PaintAFrame(nullptr, batch, 0, 2, 0, 0, 0);
    // Both placements use the sprite with tag 0, so the second one's x of 30 and z of 1 remain. A
    // frame module's own vertical mirror flips it in place: y stays 0, with no height added as
    // there is for the call's mirror.
    EXPECT_EQ(shown(), (std::vector<Shown>{{0, 30, 0, false, true, 0, 1}}));
    sheet.PaintAFrame(nullptr, batch, 0, 0, 0, 0, 0);
    std::vector<Shown> again = first;
    again[0].flipY = true;
    EXPECT_EQ(shown(), again);
}

TEST_F(AspritePaint, AReusedModuleKeepsWhatItsTransformDoesNotSet) {
    // Frame 0 places the module mirrored both ways and rotated; frame 1 + u places it with u.
    W w(kFlags);
    w.addModule({0, 0, 4, 6});
    std::vector<W::AFrame> aframes;
    for (uint8_t u = 0; u <= 8; ++u) {
        // Frame 0 gets all three transform bits (7); frames 1 to 8 get the values 0 to 7.
        w.addFrame({{0, 0, 0, static_cast<uint8_t>(u == 0 ? 7 : u - 1)}});
        aframes.push_back({u, 1, 0, 0, 0});
    }
    w.addAnim(aframes);
    load(w);
    for (int u = 0; u <= 7; ++u) {
        SCOPED_TRACE(u);
        batch->removeAllChildren();
        // Sets both mirrors and the rotation on a new sprite, so that whatever the second paint
        // does not touch is still there to see. For u = 4 the position moves right by the height,
        // 6, and both mirrors stay.
        sheet.PaintAFrame(nullptr, batch, 0, 0, 0, 0, 0);
        sheet.PaintAFrame(nullptr, batch, 0, u + 1, 0, 0, 0);
        // Only the plain placement clears the horizontal mirror; nothing clears the vertical
        // mirror or the rotation.
        EXPECT_EQ(shown(), (std::vector<Shown>{{0, u & 4 ? 6.0f : 0.0f, 0, u != 0, true, 90, 0}}));
    }
    // A new sprite starts unmirrored and unrotated.
    batch->removeAllChildren();
    // Frame 1 + u holds transform u, so this picks the frame with the vertical mirror alone.
    sheet.PaintAFrame(nullptr, batch, 0, 1 + ASprite::kTransformMirrorY, 0, 0, 0);
    EXPECT_EQ(shown(), (std::vector<Shown>{{0, 0, 0, false, true, 0, 0}}));
}

TEST_F(AspritePaint, AStandAloneSpriteOfAFrameHoldsItsModules) {
    W w(kFlags);
    w.addModule({0, 0, 20, 8});
    w.addModule({20, 0, 6, 4});
    w.addFrame({{0, 10, 2, 0}, {1, -3, 5, 0}}, {-3, 2, 23, 10});
    w.addFrame({{1, 0, 0, 0}}, {0, 0, 6, 4});
    w.addAnim({{0, 1, 0, 0, 0}});
    // The load fails for want of the file but still records the image path, which the later load
    // from bytes leaves in place. The sprites below find their texture through that path.
    EXPECT_FALSE(sheet.loadFile("spriteBin/none.bin", "spriteBin/sheet.png"));
    load(w);
    EXPECT_EQ(sheet.getSpriteFromFrame(0), nullptr);  // no sheet image yet
    EXPECT_TRUE(host.log().contains("no sheet image spriteBin/sheet.png")) << host.log().joined();
    engine::textures().addTexture("spriteBin/sheet.png", texture);

    // The origin lies 3 right of the rectangle's left edge and 2 + 10 above its bottom.
    EXPECT_EQ(sheet.GetFramePoint(0), engine::Vec2(3, 12));
    // The same point measured from the rectangle's centre: half of 23 x 10 is taken off, leaving
    // (-8.5, 7).
    EXPECT_EQ(sheet.GetFramePointMiddle(0), engine::Vec2(3 - 11.5f, 12 - 5));
    EXPECT_EQ(sheet.getframeRect(0), engine::Rect(-3, 2, 23, 10));

    engine::Sprite* two = sheet.getSpriteFromFrame(0);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->contentSize(), engine::Size(23, 10));
    ASSERT_EQ(two->children().size(), 1u);
    auto* held = dynamic_cast<engine::SpriteBatch*>(two->children()[0]);
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(held->children().size(), 2u);
    // From the origin at (3, 12): module 0 goes to 3 + 10 and 12 - 2, module 1 to 3 - 3 and 12 -
    // 5. Both are top-left corners, as the anchor (0, 1) says.
    EXPECT_EQ(held->children()[0]->position(), engine::Vec2(13, 10));
    EXPECT_EQ(held->children()[1]->position(), engine::Vec2(0, 7));
    EXPECT_EQ(held->children()[0]->anchorPoint(), engine::Vec2(0, 1));

    engine::Sprite* one = sheet.getSpriteFromFrame(1);  // one module: no batch
    ASSERT_NE(one, nullptr);
    ASSERT_EQ(one->children().size(), 1u);
    EXPECT_NE(dynamic_cast<engine::Sprite*>(one->children()[0]), nullptr);
    EXPECT_EQ(one->children()[0]->position(), engine::Vec2(0, 4));

    // Centred, and at half size on the small screens.
    for (int uiType : {0, 1, 2, 3}) {
        SCOPED_TRACE(uiType);
        // At half size the 6 x 4 frame becomes 3 x 2, with its module centred at (1.5, 1).
        const float k = uiType == 1 || uiType == 2 ? 0.5f : 1.0f;
        engine::Sprite* middle = sheet.getSpriteFromFrame_Middle(1, uiType);
        ASSERT_NE(middle, nullptr);
        EXPECT_EQ(middle->contentSize(), engine::Size(6 * k, 4 * k));
        engine::Node* module = middle->children()[0];
        EXPECT_EQ(module->anchorPoint(), engine::Vec2(0.5f, 0.5f));
        EXPECT_EQ(module->position(), engine::Vec2(3 * k, 2 * k));
        EXPECT_EQ(module->scaleX(), k);
    }
    EXPECT_EQ(sheet.getSpriteFromFrame(2), nullptr);
    // Makes sure that the names are not in the log yet, so the second check can be met only by the
    // three calls in between.
    for (const char* name : {"initSpriteFrame", "setParent", "clearParent"})
        EXPECT_FALSE(host.log().contains(name));
    sheet.initSpriteFrame();
    sheet.setParent(nullptr);
    sheet.clearParent();
    for (const char* name : {"initSpriteFrame", "setParent", "clearParent"})
        EXPECT_TRUE(host.log().contains(name));
    // The texture cache is shared, so the entry is taken out again.
    engine::textures().removeTextureForKey("spriteBin/sheet.png");
}

TEST_F(AspritePaint, OutOfRangeDrawsNothing) {
    load(twoModules());
    // Puts two sprites on show first: the empty result below then means that an invalid index
    // hides them, not just that it adds nothing.
    sheet.PaintAFrame(nullptr, batch, 0, 0, 0, 0, 0);
    for (auto [anim, i] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        sheet.PaintAFrame(nullptr, batch, anim, i, 0, 0, 0);
        EXPECT_TRUE(shown().empty()) << anim << "," << i;
    }
    sheet.PaintFrame(nullptr, batch, 7, 0, 0, 0);
    // Frame 0 holds frame modules 0 and 1 and the file holds modules 0 and 1, so index 2 is the
    // first one past the end in both this call and the next.
    sheet.PaintFModule(nullptr, batch, 0, 2, 0, 0, 0);
    sheet.PaintModule(nullptr, batch, 2, 0, 0, 0, 0);
    EXPECT_TRUE(shown().empty());

    // A null batch is logged as a failed assertion and the call returns, so the test can carry on.
    sheet.PaintAFrame(nullptr, nullptr, 0, 0, 0, 0, 0);
    EXPECT_TRUE(host.log().contains("Assert failed: batch node is null"));
}

// The quads a frame leaves in the batch, in world points and texture pixels.
TEST_F(AspritePaint, PaintedQuadsCoverTheirModules) {
    load(twoModules(ASprite::kTransformRotate90));
    sheet.PaintAFrame(nullptr, batch, 0, 0, 1000, 500, 0);
    engine::fx::DrawList list = engine::fx::buildDrawList(*scene);
    ASSERT_EQ(list.size(), 2u);
    struct Bounds {
        float minX, minY, maxX, maxY, minU, maxU;
    };
    auto bounds = [](const engine::fx::DrawItem& item) {
        // The bounds start inside out, so the first vertex replaces all of them.
        Bounds b{1e9f, 1e9f, -1e9f, -1e9f, 1e9f, -1e9f};
        for (const auto& v : item.vertices) {
            b.minX = std::min(b.minX, v.x), b.maxX = std::max(b.maxX, v.x);
            b.minY = std::min(b.minY, v.y), b.maxY = std::max(b.maxY, v.y);
            b.minU = std::min(b.minU, v.u), b.maxU = std::max(b.maxU, v.u);
        }
        return b;
    };
    Bounds body = bounds(list.items()[0]);
    EXPECT_FLOAT_EQ(body.minX, 1110);
    EXPECT_FLOAT_EQ(body.maxX, 1130);
    // The sprite hangs from its top-left corner at y 448, so its height of 8 reaches down to 440.
    EXPECT_FLOAT_EQ(body.minY, 440);
    EXPECT_FLOAT_EQ(body.maxY, 448);
    EXPECT_FLOAT_EQ(body.minU, 0);
    EXPECT_FLOAT_EQ(body.maxU, 20.0f / 64);
    // Rotated a quarter turn clockwise about its top-left corner, shifted right by its height:
    // 4 wide and 6 high, hanging from the same top edge.
    Bounds marker = bounds(list.items()[1]);
    // A tolerance is needed here because the rotation brings in rounding. The sprite sits at 1097
    // + 4 = 1101 and its 4-high side turns to the left of that point; its 6-wide side runs down
    // from 445 to 439.
    EXPECT_NEAR(marker.minX, 1097, 1e-3);
    EXPECT_NEAR(marker.maxX, 1101, 1e-3);
    EXPECT_NEAR(marker.minY, 439, 1e-3);
    EXPECT_NEAR(marker.maxY, 445, 1e-3);
    // Rotation moves the corners but not the part of the sheet they show: still columns 20 to 26
    // of 64.
    EXPECT_FLOAT_EQ(marker.minU, 20.0f / 64);
    EXPECT_FLOAT_EQ(marker.maxU, 26.0f / 64);
}

}  // namespace
