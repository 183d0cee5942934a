// Animated sprites of the second format: the ticking rule with end times and the time
// reduction, what each variant draws, the shader pulses, and the sprite manager's checks.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BSprite/AnSprite.h"
#include "BSprite/AnSpriteManager.h"
#include "BSprite/BSpriteDataManager.h"
#include "DataManager/GameTables.h"
#include "Misc/BSprite/BSpriteReader.h"
#include "bsprite/bsprite_file_writer.h"
#include "bsprite/fixture.h"
#include "engine/files.h"
#include "engine/fx/shader_cache.h"
#include "engine/scene.h"

namespace fx = engine::fx;

namespace {

using testsupport::BSpriteFileWriter;
using W = BSpriteFileWriter;

// Turns the writer's bytes into sprite data through the real reader, so a sprite under test gets
// end times already added up. Nothing is opened from disk: the bytes sit in memory, and the name
// only labels the reader's log messages.
std::shared_ptr<const Game::BSpriteData> parse(const W& w) {
    const auto bytes = w.bytes();
    Misc::mem_stream s(bytes);
    return Game::BSpriteReader::readSprite(s, "test.bin");
}

// Three frames of one 8 x 8 module each, side by side; animation 0 shows them for 3, 1 and 2
// time units.
W threeFrames() {
    W w;
    // Module i starts at x = 8 * i and frame i holds that one module, so a test can tell which
    // frame was drawn from the texture rectangle alone: x = 16 means frame 2.
    for (int i = 0; i < 3; ++i) {
        w.addModule({8 * i, 0, 8, 8});
        w.addFrame({{i, 0, 0}});
    }
    w.addAnim({{0, 3, 0, 0}, {1, 1, 0, 0}, {2, 2, 0, 0}});
    return w;
}

// Frame 0 places module 0 (10 x 20) at (3, 4) and module 1 (5 x 6) at (-2, 7); animation 0
// shows it offset by (5, 6). Frame 1 has no modules.
W placed() {
    W w;
    w.addModule({0, 0, 10, 20});
    w.addModule({10, 0, 5, 6});
    // The frame's rectangle is not the bounds of its modules, so a test can tell whether a result
    // came from the stored rectangle or from the module sizes.
    w.addFrame({{0, 3, 4}, {1, -2, 7}}, {-1, -2, 30, 40});
    w.addFrame({});
    w.addAnim({{0, 1, 5, 6}});
    w.addAnim({{1, 1, 0, 0}});
    return w;
}

class AnSprites : public ::testing::Test {
protected:
    // Works for both sprite variants, since each has a static create taking the data and the image
    // name. EXPECT_NE records a failure but does not stop, so null can still be returned; a caller
    // that loops over cases checks again with ASSERT_NE.
    template <class T>
    T* make(const W& w) {
        T* s = T::create(parse(w), "sheet.png");
        EXPECT_NE(s, nullptr);
        return s;
    }

    // Must stay declared before host_, whose initialiser calls files_.options(). Destruction runs
    // the other way round, so the host goes before the directory it reads from is deleted.
    testsupport::BSpriteFiles files_;
    engine::test::TestHost host_{files_.options()};
};

// Each case ticks a new sprite and records frame and tick count after each update, then compares
// the whole sequences. A frame gives way on the tick that reaches its end time: with ends 3, 4 and
// 6, tick 3 shows frame 1, tick 4 shows frame 2, and tick 6 wraps both frame and tick count to 0.
TEST_F(AnSprites, FramesEndAtTheirCumulativeTimes) {
    struct Case {
        const char* name;
        float reduction;
        bool loop;
        std::vector<int> frames;  // after each tick
        std::vector<int> ticks;
        int overAfter;  // ticks until over, 0 when never
    };
    // The reduction is multiplied by the frame's index before it is taken off. With 0.75, frame 1
    // ends at 4 - 0.75 = 3.25 and frame 2 at 6 - 1.5 = 4.5, so tick 4 shows frame 2 and tick 5
    // restarts. With 5, frame 1 would end at 4 - 5 = -1 and frame 2 at 6 - 10 = -4, so the plain
    // ends 4 and 6 apply.
    const Case cases[] = {
        {"times 3, 1, 2 end at 3, 4 and 6; looping restarts at 0",
         0,
         true,
         {0, 0, 1, 2, 2, 0, 0, 0, 1},
         {1, 2, 3, 4, 5, 0, 1, 2, 3},
         0},
        {"a reduction of 1 ends frame n n units earlier",
         1,
         true,
         {0, 0, 1, 2, 0, 0, 0, 1, 2},
         {1, 2, 3, 4, 0, 1, 2, 3, 4},
         0},
        {"a fraction of a unit counts too", 0.75f, true, {0, 0, 1, 2, 0, 0}, {1, 2, 3, 4, 0, 1}, 0},
        {"a negative remainder counts as the end time", 5, true, {0, 0, 1, 2, 2, 0}, {1, 2, 3, 4, 5, 0}, 0},
        {"without loop the last frame stays and the animation is over",
         0,
         false,
         {0, 0, 1, 2, 2, 2, 2},
         {1, 2, 3, 4, 5, 6, 6},
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::AnSprite* s = make<Game::AnSprite>(threeFrames());
        ASSERT_NE(s, nullptr);
        s->setAnim(0);
        s->setIsLoop(c.loop);
        // Has to come after setAnim, which clears the reduction.
        s->setDecreaseFrameTime(c.reduction);
        std::vector<int> frames, ticks;
        int over = 0;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            s->updateState();
            frames.push_back(s->frame());
            ticks.push_back(s->tickCount());
            // Keeps the first tick on which the animation was over, counted from 1. A later tick
            // does not overwrite it, and 0 stays when a looping case never ends.
            if (!over && s->isAnimationOver()) over = static_cast<int>(i) + 1;
            // The frame shown is the frame's module.
            if (s->textureRect().size.width > 0) {
                // Checked only once something has been drawn, because a new sprite has an empty
                // rectangle until its first draw.
                EXPECT_EQ(s->textureRect().origin.x, 8.0f * s->frame()) << i;
            }
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(over, c.overAfter);
    }
}

TEST_F(AnSprites, PausedSelectedAndRefreshed) {
    Game::AnSprite* s = make<Game::AnSprite>(threeFrames());
    EXPECT_TRUE(s->isLoop());
    EXPECT_EQ(s->anchorPoint(), engine::Vec2(0.5f, 0));
    EXPECT_EQ(s->textureRect().size, engine::Size(0, 0));  // nothing drawn at first
    s->pause();
    s->updateState();
    EXPECT_EQ(s->tickCount(), 0);
    s->resume();
    // Four ticks reach frame 2 (ends 3 and 4), which leaves the rectangle at x = 16 for the checks
    // below.
    for (int i = 0; i < 4; ++i) s->updateState();
    EXPECT_EQ(s->frame(), 2);
    s->setDecreaseFrameTime(1);
    s->setAnim(0);  // back to the start, reduction cleared, not drawn
    EXPECT_EQ(s->frame(), 0);
    EXPECT_EQ(s->tickCount(), 0);
    // Selecting an animation resets the counters but leaves the old picture in place: x is still
    // 16, from frame 2, until refresh draws frame 0.
    EXPECT_EQ(s->textureRect().origin.x, 16);
    s->refresh();
    EXPECT_EQ(s->textureRect().origin.x, 0);
    // Emptied so that the message looked for next can come only from the failing setAnim, which
    // must also leave animation 0 selected.
    host_.log().clear();
    s->setAnim(1);  // no such animation
    EXPECT_TRUE(host_.log().contains("function:setAnim")) << host_.log().joined();
    EXPECT_EQ(s->anim(), 0);
    EXPECT_EQ(s->asCCNode(), static_cast<engine::Node*>(s));
}

TEST_F(AnSprites, TheSpriteShowsTheFirstModuleOfAFrame) {
    Game::AnSprite* s = make<Game::AnSprite>(placed());
    s->refresh();
    EXPECT_EQ(s->textureRect(), engine::Rect(0, 0, 10, 20));
    // The module's lower-left corner at (ox + module ox, -oy - module oy - height) from the
    // anchor, half the module's width right of the content's corner.
    EXPECT_EQ(s->offsetPosition(), engine::Vec2(5 + 3 + 5, -6 - 4 - 20));
    s->setFlipXForSprite(true);
    EXPECT_TRUE(s->isFlipX());
    // Mirroring changes the sign of x only: (13, -30) becomes (-13, -30).
    EXPECT_EQ(s->offsetPosition(), engine::Vec2(-13, -30));
    EXPECT_EQ(s->getFirstFrameRect(), engine::Rect(-1, -2, 30, 40));

    host_.log().clear();
    s->setAnim(1);
    s->refresh();  // a frame without modules
    EXPECT_TRUE(host_.log().contains("function:drawFrame")) << host_.log().joined();
    // Drawing the empty frame is logged and leaves the sprite as it was, so the rectangle is still
    // that of module 0 from the earlier refresh.
    EXPECT_EQ(s->textureRect(), engine::Rect(0, 0, 10, 20));

    W noModules;
    // The writer's default rectangle is all zeros, so an empty result alone would not show that
    // the call failed. The log line checked below does.
    noModules.addFrame({});
    noModules.addAnim({{0, 1, 0, 0}});
    Game::AnSprite* empty = make<Game::AnSprite>(noModules);
    host_.log().clear();
    EXPECT_EQ(empty->getFirstFrameRect(), engine::Rect());
    EXPECT_TRUE(host_.log().contains("function:getFirstFrameRect"));
}

// Where the plain sprite shows one module, the batch makes a child sprite for each module of the
// frame. The children are checked in module order for source rectangle, position, anchor and
// mirroring.
TEST_F(AnSprites, TheBatchDrawsEveryModuleAndMirrorsThem) {
    Game::AnBatchSprite* b = make<Game::AnBatchSprite>(placed());
    EXPECT_EQ(b->capacity(), 10u);
    struct Expected {
        engine::Rect rect;
        engine::Vec2 position;
        bool flipped;
    };
    auto check = [&](const std::vector<Expected>& want) {
        // ASSERT in a lambda leaves only the lambda. It guards the indexing below when the number
        // of children is wrong, while the test itself carries on.
        ASSERT_EQ(b->children().size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            auto* s = dynamic_cast<engine::Sprite*>(b->children()[i]);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->textureRect(), want[i].rect) << i;
            EXPECT_EQ(s->position(), want[i].position) << i;
            // With the anchor at the top left, a child's y is just the negated sum of the offsets,
            // without the module height that the single sprite has to subtract.
            EXPECT_EQ(s->anchorPoint(), engine::Vec2(0, 1)) << i;
            EXPECT_EQ(s->isFlipX(), want[i].flipped) << i;
        }
    };
    b->refresh();
    check({{{0, 0, 10, 20}, {5 + 3, -6 - 4}, false}, {{10, 0, 5, 6}, {5 - 2, -6 - 7}, false}});
    // Mirrored: x - ox - width, with x the negated offset.
    b->setFlipXForSprite(true);
    b->refresh();
    // Module 0 spans x 8 to 18 unmirrored, so its mirrored left edge is -5 - 3 - 10 = -18 and it
    // spans -18 to -8. Module 1 goes from 3 to 8 over to -8 to -3. The y values do not change.
    check({{{0, 0, 10, 20}, {-5 - 3 - 10, -10}, true}, {{10, 0, 5, 6}, {-5 + 2 - 5, -13}, true}});
    b->setAnim(1);
    b->refresh();
    // The frame without modules must also remove the two children left by the previous draw.
    check({});
}

class AnSpriteShaders : public AnSprites {
protected:
    // Puts the sprite into a running scene, so that advancing the host's clock also runs the steps
    // the sprite has scheduled.
    Game::AnSprite* sprite() {
        Game::AnSprite* s = make<Game::AnSprite>(threeFrames());
        auto* scene = engine::Scene::create();
        host_.runScene(scene);
        scene->addChild(s);
        return s;
    }
    static float uniform(Game::AnSprite* s, const char* name) {
        // Returns -99, a value no row expects, when the sprite has no shader program, so the
        // comparison fails instead of dereferencing null.
        return s->shaderProgram() ? s->shaderProgram()->uniformValue(name).f[0] : -99;
    }
    static fx::ShaderProgram* normal() {
        return fx::shaders().programForKey(fx::kProgramPositionTextureColor);
    }
};

// The pulse is first stepped by hand to check exact values, then run on the scheduler, and finally
// ended by switching to the gray and normal shaders.
TEST_F(AnSpriteShaders, TheTintPulsesUntilAnotherShader) {
    Game::AnSprite* s = sprite();
    s->useColorShaderToTint(Game::ShaderColor{});
    fx::ShaderProgram* program = s->shaderProgram();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->uniformValue("u_shineTag").i, 1);
    EXPECT_NE(program->fragmentSource().find("u_shine"), std::string::npos);
    struct Row {
        int tick;
        float shine;
        int count;
    };
    // The shine gains 0.016 a tick while the count is at most 4 and loses 0.016 above that. Tick 4
    // gives 0.064 and tick 26 gives 0.064 - 22 * 0.016 = -0.288. On tick 27 the count becomes -19
    // instead of 27, and 23 rising ticks bring it back to 4 at tick 50, so the pulse repeats every
    // 46 ticks.
    const Row rows[] = {
        {1, 0.016f, 1},     {4, 0.064f, 4},  {5, 0.048f, 5},  {26, -0.288f, 26},  {27, -0.304f, -19},
        {28, -0.288f, -18}, {50, 0.064f, 4}, {51, 0.048f, 5}, {73, -0.304f, -19},
    };
    // Carried over from row to row, so the rows must be listed in ascending tick order.
    int tick = 0;
    for (const Row& r : rows) {
        while (tick < r.tick) s->tintStep(1.0f / 24), ++tick;
        EXPECT_NEAR(s->shineValue(), r.shine, 1e-5) << r.tick;
        EXPECT_NEAR(uniform(s, "u_shine"), r.shine, 1e-5) << r.tick;
        EXPECT_EQ(s->shineTickCount(), r.count) << r.tick;
    }
    EXPECT_EQ(s->shaderProgram(), program);
    // On the scheduler, every 1/24 s.
    s->useColorShaderToTint(Game::ShaderColor{});
    // One second holds 24 steps. The count was -19 after the 73 hand-made ticks, so 24 rather than
    // 5 also shows that choosing the tint again restarts the count at 0.
    host_.advance(1.0);
    EXPECT_EQ(s->shineTickCount(), 24);
    s->useGrayShaderToGray();
    // The tint step has to be unscheduled when another shader is chosen, or it would go on
    // changing the shine under the new program.
    EXPECT_FALSE(s->isScheduled("AnSpriteT::tint"));
    EXPECT_NE(s->shaderProgram()->fragmentSource().find("0.299"), std::string::npos);
    s->useNormalShader();
    EXPECT_EQ(s->shaderProgram(), normal());
    EXPECT_FLOAT_EQ(s->shineValue(), 0);
}

// Shine and channel offsets grow for 11 ticks and shrink at the same rate: 11 * 0.033 = 0.363 at
// the peak, then 0.363 - 9 * 0.033 = 0.066 at tick 20. Green moves by -0.023 a tick, red and blue
// by -0.04. Unlike the tint, this pulse ends by itself.
TEST_F(AnSpriteShaders, TheShineRisesElevenTicksAndReturnsWithItsChannels) {
    struct Row {
        int tick;
        float shine, red, green, blue;
    };
    struct Case {
        const char* name;
        int colour;
        std::vector<Row> rows;
        std::vector<const char*> unset;  // channels never written
    };
    const Case cases[] = {
        {"colour 2 lowers green",
         2,
         {{1, 0.033f, 0, -0.023f, 0},
          {11, 0.363f, 0, -0.253f, 0},
          {12, 0.330f, 0, -0.230f, 0},
          {20, 0.066f, 0, -0.046f, 0}},
         {"u_shineRed", "u_shineBlue"}},
        {"colour 3 lowers red and blue",
         3,
         {{1, 0.033f, -0.04f, 0, -0.04f}, {11, 0.363f, -0.44f, 0, -0.44f}, {20, 0.066f, -0.08f, 0, -0.08f}},
         {"u_shineGreen"}},
        {"other colours move only the shine",
         1,
         {{11, 0.363f, 0, 0, 0}},
         {"u_shineRed", "u_shineGreen", "u_shineBlue"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sprite for each case. The check for unwritten channels relies on this: a value
        // written for the previous colour must not show up on this case's program.
        Game::AnSprite* s = sprite();
        Game::ShaderColor colour;
        colour.index = c.colour;
        s->useColorShaderToShine(colour);
        fx::ShaderProgram* program = s->shaderProgram();
        ASSERT_NE(program, nullptr);
        EXPECT_EQ(program->uniformValue("u_shineTag").i, 1);
        int tick = 0;
        for (const Row& r : c.rows) {
            while (tick < r.tick) s->shineStep(1.0f / 24), ++tick;
            EXPECT_NEAR(s->shineValue(), r.shine, 1e-5) << r.tick;
            EXPECT_NEAR(s->redOffset(), r.red, 1e-5) << r.tick;
            EXPECT_NEAR(s->greenOffset(), r.green, 1e-5) << r.tick;
            EXPECT_NEAR(s->blueOffset(), r.blue, 1e-5) << r.tick;
            EXPECT_NEAR(uniform(s, "u_shine"), r.shine, 1e-5) << r.tick;
            if (c.colour == 2) {
                EXPECT_NEAR(uniform(s, "u_shineGreen"), r.green, 1e-5) << r.tick;
            }
            if (c.colour == 3) {
                EXPECT_NEAR(uniform(s, "u_shineRed"), r.red, 1e-5) << r.tick;
                EXPECT_NEAR(uniform(s, "u_shineBlue"), r.blue, 1e-5) << r.tick;
            }
        }
        // A uniform that was never set has type None, which tells an untouched channel from one
        // written as 0.
        for (const char* name : c.unset)
            EXPECT_EQ(program->uniformValue(name).type, fx::UniformValue::Type::None) << name;
        // The 21st tick takes the shine to 0.033 and the normal shader back.
        while (tick < 20) s->shineStep(1.0f / 24), ++tick;
        // The pulse must still be running after tick 20, so that the single step below is the one
        // that ends it. The loop above also covers the last case, whose rows stop at tick 11.
        EXPECT_EQ(s->shaderProgram(), program);
        s->shineStep(1.0f / 24);
        EXPECT_EQ(s->shaderProgram(), normal());
        // Read through the saved pointer because the sprite has already let go of this program. It
        // still holds the last value written, while the sprite's own offsets are back at 0.
        EXPECT_NEAR(program->uniformValue("u_shine").f[0], 0.033f, 1e-5);
        // The offsets checked above are never positive, so they cannot cancel each other out and a
        // sum of 0 means that each one is 0.
        EXPECT_FLOAT_EQ(s->redOffset() + s->greenOffset() + s->blueOffset(), 0);
        EXPECT_FALSE(s->isScheduled("AnSpriteT::shine"));
    }
    // On the scheduler: 21 ticks of 1/24 s.
    Game::AnSprite* s = sprite();
    s->useColorShaderToShine(Game::ShaderColor{});
    // 0.85 s is 20.4 steps, so 20 have run and the shine is still on. Another 0.05 s makes 21.6
    // steps, which includes the 21st.
    host_.advance(0.85);
    EXPECT_NE(s->shaderProgram(), normal());
    host_.advance(0.05);
    EXPECT_EQ(s->shaderProgram(), normal());
}

TEST(AnSpriteShaderFiles, MissingShaderFilesAreFailedChecks) {
    // Built without the fixture's options, so the copied shader files are not in its resource
    // root. The sheet is registered as a texture under its name instead, which lets the sprite be
    // created without an image file.
    engine::test::TestHost host;
    W w = threeFrames();
    engine::fx::Image img(8, 8);
    auto* texture = engine::Texture2D::createWithPixels(8, 8, engine::PixelFormat::RGBA8888, img.rgba.data(),
                                                        img.rgba.size());
    engine::textures().addTexture("sheet.png", texture);
    Game::AnBatchSprite* b = Game::AnBatchSprite::create(parse(w), "sheet.png");
    ASSERT_NE(b, nullptr);
    b->useNormalShader();
    // Kept for comparison: each failed shader change below must leave the sprite on the program it
    // already had, with no step scheduled.
    fx::ShaderProgram* shared = b->shaderProgram();
    b->useGrayShaderToGray();
    b->useColorShaderToShine(Game::ShaderColor{});
    b->useColorShaderToTint(Game::ShaderColor{});
    EXPECT_EQ(b->shaderProgram(), shared);
    EXPECT_FALSE(b->isScheduled("AnSpriteT::shine"));
    EXPECT_FALSE(b->isScheduled("AnSpriteT::tint"));
    EXPECT_EQ(host.log().count("function:useGrayShaderToGray"), 1u);
    // Shine and tint both link through the same function, so the two calls leave two messages
    // under its name.
    EXPECT_EQ(host.log().count("function:linkShineProgram"), 2u);
    EXPECT_EQ(Game::AnSprite::create(nullptr, "sheet.png"), nullptr);
    EXPECT_EQ(Game::AnSprite::create(parse(w), "missing.png"), nullptr);
}

// Adds the game's tables to the sprite fixture, because making a unit sprite goes through them to
// find its animation file. The tables and the sprite cache are global, so both are released after
// each test to keep entries from leaking into the next one.
class AnSpriteMaking : public AnSprites {
protected:
    void SetUp() override {
        engine::files().addSearchPath(VILLAGE_RESOURCES_DIR);
        ASSERT_GT(Game::loadGameTables("CSV"), 0) << host_.log().joined();
    }
    void TearDown() override {
        Game::BSpriteDataManager::releaseInstance();
        Game::purgeGameTables();
    }
};

TEST_F(AnSpriteMaking, TypesAndEntriesAreChecked) {
    auto* cache = Game::BSpriteDataManager::getInstance();
    // Stored under the name that the tables give for a level 1 barbarian. The archer gets no
    // entry, so its type passes the check and only the lookup fails.
    cache->addSpriteEntry("Barbarian_01.bin", {parse(threeFrames()), "sheet.png"});
    cache->addSpriteEntry("arrow.bin", {parse(placed()), "sheet.png"});
    using Make = std::function<Game::IAnSprite*()>;
    struct Case {
        const char* name;
        Make make;
        bool made;
        const char* logged;
    };
    // The logged text tells the two kinds of failure apart: a type outside the accepted range, or
    // a valid type whose animation is not in the cache. Projectile type 23 is given the name of a
    // held entry, so only its type can be the cause. The messages must match the logged spelling
    // exactly.
    const Case cases[] = {
        {"a barbarian",
         [] { return Game::AnSpriteManager::createUnitAnimSpriteForInit(Game::kUnitBarbarian, 1); }, true,
         nullptr},
        {"an archer without its entry",
         [] { return Game::AnSpriteManager::createUnitAnimSpriteForInit(Game::kUnitArcher, 1); }, false,
         "Fail to find animation"},
        {"troop type 13",
         [] { return Game::AnSpriteManager::createUnitAnimSpriteForInit(Game::kUnitClanTroops, 1); }, false,
         "invalide unit type"},
        {"a projectile by name",
         [] {
             return Game::AnSpriteManager::createProjectileAnimSpriteForInit(Game::kProjectileArcherArrow,
                                                                             "arrow.bin");
         },
         true, nullptr},
        {"a projectile name not held",
         [] {
             return Game::AnSpriteManager::createProjectileAnimSpriteForInit(Game::kProjectileArcherArrow,
                                                                             "bolt.bin");
         },
         false, "Fail to find animation"},
        {"projectile type 23",
         [] {
             return Game::AnSpriteManager::createProjectileAnimSpriteForInit(
                 static_cast<Game::ProjectileType>(23), "arrow.bin");
         },
         false, "invalide projectile type"},
        {"a building always fails",
         [] { return Game::AnSpriteManager::createBuildingAnimSpriteForInit(Game::kBuildingCannon); }, false,
         "function:createBuildingAnimSpriteForInit"},
        {"building type 22",
         [] {
             return Game::AnSpriteManager::createBuildingAnimSpriteForInit(
                 static_cast<Game::BuildingType>(22));
         },
         false, "invalide building type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_.log().clear();
        Game::IAnSprite* s = c.make();
        EXPECT_EQ(s != nullptr, c.made);
        if (s) {
            EXPECT_NE(s->asCCNode(), nullptr);
            // Draws once, so a sprite that was made but cannot show its first frame is noticed
            // here.
            s->refresh();
        }
        if (c.logged) {
            EXPECT_TRUE(host_.log().contains(c.logged)) << host_.log().joined();
        }
    }
}

}  // namespace
