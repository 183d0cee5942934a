// Labels drawn to pixels: FreeType text in the label's box, bitmap-font glyphs, fades, uploads.
#include <gtest/gtest.h>

#include <functional>

#include "asset_fixtures.h"

#include "engine/files.h"
#include "engine/fx/draw_context.h"
#include "engine/fx/text_raster.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/test/pixels.h"
#include "engine/texture.h"

namespace fx = engine::fx;

namespace {

// The canvas all the tests here draw on. Anything that differs from the flat grey counts as ink,
// so the background must not be a colour that the labels use.
constexpr int kW = 240, kH = 120;
constexpr fx::Pixel kBackground{40, 40, 40, 255};

using Area = engine::test::PixelArea;

// With inside set to false the pixels outside the area are counted, which is how the tests show
// that no ink leaves a label's box.
int countInk(const fx::Image& img, const Area& a, bool inside, const std::function<bool(fx::Pixel)>& ink) {
    return engine::test::countPixels(img, ink, a, inside);
}

bool changed(fx::Pixel p) { return !(p == kBackground); }
// The limits let in blended edges as well as solid red. A pixel half covered over the grey comes
// to about (147, 20, 20) and counts; one covered by a quarter has a red of about 94 and does not.
bool reddish(fx::Pixel p) { return p.r > 120 && p.g < 60 && p.b < 60; }

// Renders a small node tree to an image in memory. The labels hang below root_, which draws
// nothing itself, so the ink in the image comes from the labels.
class LabelPixels : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pixels_.ok()) << pixels_.error();
        engine::files().setResourceRoot(VILLAGE_RESOURCES_DIR);
        root_ = engine::Sprite::create();  // no picture of its own; carries opacity
        // create leaves the new sprite to the pool, so the fixture takes a reference of its own.
        // TearDown gives it back.
        root_->retain();
    }
    void TearDown() override {
        // root_ is still null if the renderer was not ready, because the assertion in SetUp
        // returns early while TearDown runs all the same.
        if (root_) root_->release();
        engine::FramePool::current().drain();
        engine::resetServices();
    }
    fx::Image render() { return pixels_.render(*root_, kW, kH, kBackground); }
    engine::TextLabel* label(const std::string& text, float size, engine::Vec2 at) {
        engine::TextLabel* l = engine::TextLabel::create(text, "main.ttf", size);
        // With the anchor at the corner, a label's box starts exactly at its position. The tests
        // rely on this when they work out pixel areas from position and content size.
        l->setAnchorPoint({0, 0});
        l->setPosition(at);
        root_->addChild(l);
        return l;
    }

    engine::test::PixelRenderer pixels_;
    engine::Sprite* root_ = nullptr;
};

TEST_F(LabelPixels, RedTextHasRedInkInItsBoxAndNoneOutside) {
    // Checked first, so that a missing font is reported as such and not as a puzzling lack of ink.
    ASSERT_TRUE(fx::hasFontFace("main.ttf"));
    engine::TextLabel* l = label("Gold 42", 30, {20, 30});
    l->setColor(engine::Color3B{255, 0, 0});
    engine::Texture2D::setDefaultPixelFormat(engine::PixelFormat::RGBA4444);  // the picture stays 32-bit
    fx::Image img = render();
    // The default is global. It is put back right after the render so that textures made later do
    // not take on the 16-bit format.
    engine::Texture2D::setDefaultPixelFormat(engine::PixelFormat::RGBA8888);
    const engine::Size s = l->contentSize();
    // The casts cut off fractions, so the box can only come out smaller than the label. That makes
    // the check for ink outside it stricter.
    const Area box{20, 30, 20 + static_cast<int>(s.width), 30 + static_cast<int>(s.height)};
    EXPECT_GT(countInk(img, box, true, reddish), 60);
    EXPECT_EQ(countInk(img, box, false, changed), 0);
    // Exact red needs a pixel that the glyph covers fully, since blended edges keep some of the
    // grey.
    int pureRed = countInk(img, box, true, [](fx::Pixel p) { return p.r == 255 && p.g == 0 && p.b == 0; });
    EXPECT_GT(pureRed, 10);  // solid strokes keep the full colour (no 16-bit banding)
    // The draw item keeps the text as its source.
    fx::DrawList list = fx::buildDrawList(*root_);
    // The root has no picture and adds no item, which leaves the label's alone.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.items()[0].source, "TextLabel:Gold 42");
    EXPECT_NE(list.items()[0].texture.key, 0u);
}

TEST_F(LabelPixels, CentredTextHasItsInkCentred) {
    engine::TextLabel* l =
        engine::TextLabel::create("IIII", "main.ttf", 20, engine::Size(200, 40),
                                  engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    l->setAnchorPoint({0, 0});
    l->setPosition(20, 40);
    root_->addChild(l);
    fx::Image img = render();
    // Start values that any ink pixel replaces. If there is no ink, maxX stays at -1 and the
    // assertion after the loop stops the test.
    int minX = kW, maxX = -1;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (changed(img.at(x, y))) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    ASSERT_GE(maxX, 0);
    // The last column reaches to maxX + 1, hence the added one: ink in the columns 100 to 139 has
    // its centre at (100 + 139 + 1) / 2 = 120.
    const float inkCentre = (minX + maxX + 1) / 2.0f;
    // The box is 200 wide and starts at x = 20, so its middle is at 120. The tolerance leaves room
    // for the blank sides of the glyphs and for rounding.
    EXPECT_NEAR(inkCentre, 20 + 100, 3);
}

TEST_F(LabelPixels, ChineseTextHasInk) {
    // Written as escaped UTF-8 bytes so that the result does not depend on the encoding of this
    // source file.
    label("\xE9\x87\x91\xE5\xB8\x81", 30, {20, 30});  // two ideographs from the fallback face
    fx::Image img = render();
    EXPECT_GT(countInk(img, {20, 30, 80, 68}, true, changed), 60);
}

TEST_F(LabelPixels, FadesAndCascadedOpacityApply) {
    engine::TextLabel* l = label("Fade", 30, {20, 30});
    l->setOpacity(0);
    EXPECT_EQ(countInk(render(), {0, 0, kW, kH}, true, changed), 0);
    l->setOpacity(255);
    // The root shows nothing of its own, so if the ink vanishes now, the parent's opacity must
    // have reached the label.
    root_->setCascadeOpacityEnabled(true);
    root_->setOpacity(0);
    EXPECT_EQ(countInk(render(), {0, 0, kW, kH}, true, changed), 0);
    root_->setOpacity(255);
    EXPECT_GT(countInk(render(), {0, 0, kW, kH}, true, changed), 30);
}

TEST_F(LabelPixels, AnUnchangedLabelIsMadeAndUploadedOnce) {
    engine::TextLabel* l = label("Steady", 24, {10, 10});
    // The counter runs on through the whole process, so the test compares against its value at the
    // start.
    const uint64_t made = fx::textPicturesMade();
    render();
    EXPECT_EQ(pixels_.renderer().stats().texturesUploaded, 1);
    for (int i = 0; i < 10; ++i) {
        render();
        // The statistics describe the latest render alone: the first one uploaded a texture, and
        // the repeats must upload none.
        EXPECT_EQ(pixels_.renderer().stats().texturesUploaded, 0);
    }
    EXPECT_EQ(fx::textPicturesMade(), made + 1);
    // Moving or tinting keeps the picture; new text or a new fill colour makes another.
    l->setPosition(30, 30);
    l->setColor(engine::Color3B{0, 255, 0});
    render();
    EXPECT_EQ(fx::textPicturesMade(), made + 1);
    l->setString("Changed");
    render();
    EXPECT_EQ(pixels_.renderer().stats().texturesUploaded, 1);
    l->setFontFillColor(engine::Color3B{0, 0, 255});
    render();
    // Three in all: the first text, the text "Changed", and that text with a blue fill. The move
    // and the tint added nothing.
    EXPECT_EQ(fx::textPicturesMade(), made + 3);
}

// The copies under a stroked label are drawn alike: one picture serves them, uploaded once.
TEST_F(LabelPixels, LabelsDrawnAlikeShareOnePicture) {
    const uint64_t made = fx::textPicturesMade();
    engine::TextLabel* a = label("12s", 24, {10, 10});
    // Text, size and fill match those of the label above, so the shifted copy uses the same
    // picture. With the one at size 30 that makes two.
    engine::TextLabel* b = label("12s", 24, {11, 10});
    label("12s", 30, {10, 60});  // another size: a picture of its own
    render();
    EXPECT_EQ(fx::textPicturesMade(), made + 2);
    EXPECT_EQ(pixels_.renderer().stats().texturesUploaded, 2);
    a->setString("11s");
    // Both labels change to the same text, so they share one new picture and the count rises to
    // three. The blue fill below then parts them and makes a fourth.
    b->setString("11s");
    render();
    EXPECT_EQ(fx::textPicturesMade(), made + 3);
    b->setFontFillColor(engine::Color3B{0, 0, 255});
    render();
    EXPECT_EQ(fx::textPicturesMade(), made + 4);
}

// A count-down: its pictures are drawn over idle ones, never over one a draw item still holds,
// and every second looks as a label made with that text does.
TEST_F(LabelPixels, ACountDownDrawsLikeFreshLabelsAndSparesHeldPictures) {
    engine::TextLabel* l = label("10s", 24, {10, 10});
    render();
    const fx::TextPicture& first = fx::textPicture(*l);
    // A second owner of the image. While it exists, the buffer counts as in use and may not be
    // drawn over for a later text.
    const std::shared_ptr<const fx::Image> held = first.image;  // as a backend still drawing it
    // A deep copy of the bytes; comparing the held image with itself would show nothing.
    const std::vector<uint8_t> heldPixels = held->rgba;
    // The lengths go up and down so that a short text can follow a longer one. Leftovers from a
    // reused picture would then show up in the comparison.
    for (const char* text : {"9s", "8s", "17s", "1m 5s", "7s"}) {
        l->setString(text);
        const fx::Image counted = render();
        // Hidden so that the second render shows the fresh label alone, at the same place. The two
        // images must match byte for byte.
        l->setVisible(false);
        engine::TextLabel* fresh = label(text, 24, {10, 10});
        EXPECT_EQ(render().rgba, counted.rgba) << text;
        fresh->removeFromParentAndCleanup(true);
        l->setVisible(true);
        EXPECT_EQ(held->rgba, heldPixels) << text;
    }
}

TEST_F(LabelPixels, WideFaceIsNarrowedIntoTheMetricBox) {
    // "W" is wider in the face than the metrics' half of the size: the ink stays in the box.
    engine::TextLabel* l = label("WWWWWW", 30, {10, 20});
    const engine::Size s = l->contentSize();
    fx::Image img = render();
    const Area box{10, 20, 10 + static_cast<int>(s.width), 20 + static_cast<int>(s.height)};
    EXPECT_GT(countInk(img, box, true, changed), 60);
    EXPECT_EQ(countInk(img, box, false, changed), 0);
}

TEST_F(LabelPixels, AMissingFontLeavesUndrawnBoxesWithOneLogLine) {
    assets_test::TempDir dir;
    // The configured family does not exist, so the font name is known but no face can be found for
    // it.
    dir.write("conf/fonts.xml",
              R"(<fonts default="main.ttf"><font name="main.ttf">)"
              R"(<family name="No Such Family Anywhere" package="fonts-nothing"/></font></fonts>)");
    engine::files().setResourceRoot(dir.str());
    engine::LogCapture capture;
    label("Lost", 30, {20, 30});
    // Both labels need the same missing face, yet the log must name it once, not once for each
    // label or render.
    label("Also lost", 30, {20, 70});
    fx::DrawList list = fx::buildDrawList(*root_);
    ASSERT_EQ(list.size(), 2u);
    // The label keeps its item, with its source text but without vertices, so it can still be
    // found in the draw list.
    EXPECT_TRUE(list.items()[0].vertices.empty());
    EXPECT_EQ(list.items()[0].source, "TextLabel:Lost");
    EXPECT_EQ(capture.count("fonts-nothing"), 1u) << capture.joined();
    EXPECT_EQ(countInk(render(), {0, 0, kW, kH}, true, changed), 0);
}

TEST_F(LabelPixels, NumbersFontShowsItsDigits) {
    engine::BitmapLabel* digits = engine::BitmapLabel::create("1234", "Numbers.fnt");
    ASSERT_NE(digits, nullptr);
    EXPECT_TRUE(digits->missingGlyphs().empty());
    digits->setAnchorPoint({0, 0});
    digits->setPosition(20, 20);
    root_->addChild(digits);
    // Never added to the root, so it adds no ink; it serves just to check that the font has these
    // characters.
    engine::BitmapLabel* signs = engine::BitmapLabel::create("+-,.:/% x", "Numbers.fnt");
    ASSERT_NE(signs, nullptr);
    EXPECT_TRUE(signs->missingGlyphs().empty());
    fx::Image img = render();
    const engine::Size s = digits->contentSize();
    const Area box{20, 20, 20 + static_cast<int>(s.width), 20 + static_cast<int>(s.height)};
    // Every digit puts ink into its own quarter of the label.
    for (int i = 0; i < 4; ++i) {
        // Dividing the width by four assumes digits of about equal width. The division drops up to
        // three pixels at the right end.
        const int w = static_cast<int>(s.width) / 4;
        EXPECT_GT(countInk(img, {box.x0 + i * w, box.y0, box.x0 + (i + 1) * w, box.y1}, true, changed), 20)
            << i;
    }
    EXPECT_EQ(countInk(img, box, false, changed), 0);
    digits->setOpacity(0);
    EXPECT_EQ(countInk(render(), {0, 0, kW, kH}, true, changed), 0);
}

}  // namespace
