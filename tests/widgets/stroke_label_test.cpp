// Outlined labels: the four copies of Base::addStroke and the rendered outline of StrokeLabel.
#include <gtest/gtest.h>

#include "Widgets/StrokeLabel.h"
#include "engine/actions.h"
#include "engine/fx/render_target.h"
#include "engine/test/host.h"
#include "engine/test/pixels.h"

using engine::TextLabel;
using engine::Vec2;

namespace {

// Finds the copies by tag, in the order 0 to 3, and leaves out any that is missing. An index in
// the result therefore matches the copy's number only when all four are there, which is why the
// tests assert a size of 4 before they use one.
std::vector<engine::Node*> strokeCopies(TextLabel* label) {
    std::vector<engine::Node*> out;
    for (int n = 0; n < 4; ++n)
        if (engine::Node* c = label->childByTag(Base::strokeTag(label, n))) out.push_back(c);
    return out;
}

TEST(AddStroke, FourCopiesOffsetByOnePointBehindTheLabel) {
    engine::test::TestHost host;
    TextLabel* label = TextLabel::create("Gold", "main.ttf", 20, engine::Size(41, 20));
    ASSERT_EQ(label->contentSize(), engine::Size(41, 20));
    label->setAnchorPoint({0.5f, 0.5f});
    Base::addStroke(label, engine::Color3B{0, 0, 0});
    Base::addStroke(label, engine::Color3B{10, 20, 30});  // the first set goes
    // Four and not eight: a second call never adds another set on top of the first.
    EXPECT_EQ(label->childCount(), 4u);
    auto copies = strokeCopies(label);
    ASSERT_EQ(copies.size(), 4u);
    // The copies are placed from the label's anchor point within its own box: 0.5 x 41 = 20.5, cut
    // to 20, and 0.5 x 20 = 10. Each copy is then moved by one point, in the order right, left,
    // up, down. The odd width is there to show the cut.
    const Vec2 expected[4] = {{21, 10}, {19, 10}, {20, 11}, {20, 9}};
    for (int n = 0; n < 4; ++n) {
        auto* copy = static_cast<TextLabel*>(copies[n]);
        EXPECT_EQ(copy->position(), expected[n]) << n;
        // A negative order draws the copy before its parent's own text, so the letters cover the
        // middle of the outline.
        EXPECT_EQ(copy->zOrder(), -1);
        // The tag contains the label's object id, so the copies can be found again from the label
        // alone, without a list kept elsewhere.
        EXPECT_EQ(copy->tag(), static_cast<int>(label->objectId()) + 10000000 + n);
        EXPECT_EQ(copy->string(), "Gold");
        EXPECT_EQ(copy->color(), (engine::Color3B{10, 20, 30}));
        EXPECT_EQ(copy->fontFillColor(), (engine::Color3B{10, 20, 30}));
        EXPECT_EQ(copy->anchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_EQ(copy->dimensions(), engine::Size(41, 20));
    }
    Base::removeStroke(label);
    EXPECT_EQ(label->childCount(), 0u);
}

// A count-down outlines every new text: the copies follow it in place, unless one is animated
// on its own (a prompt's fade), which is made anew.
TEST(AddStroke, AgainRestylesTheSameCopies) {
    engine::test::TestHost host;
    TextLabel* label = TextLabel::create("59s", "main.ttf", 20);
    Base::addStroke(label, engine::Color3B{0, 0, 0});
    // The pointers are kept, since the test is about the identity of the copies and not only their
    // look.
    const auto before = strokeCopies(label);
    ASSERT_EQ(before.size(), 4u);
    // A changed opacity alone does not count as an animation: this copy has to be kept and brought
    // back to 255.
    static_cast<TextLabel*>(before[1])->setOpacity(40);
    label->setString("1m 58s");
    label->setFontSize(24);
    Base::addStroke(label, engine::Color3B{1, 2, 3});
    EXPECT_EQ(strokeCopies(label), before);
    for (engine::Node* c : before) {
        auto* copy = static_cast<TextLabel*>(c);
        EXPECT_EQ(copy->string(), "1m 58s");
        EXPECT_EQ(copy->fontSize(), 24);
        // Text and font size have both changed, so the copy must have been measured anew to match
        // the label.
        EXPECT_EQ(copy->contentSize(), label->contentSize());
        EXPECT_EQ(copy->fontFillColor(), (engine::Color3B{1, 2, 3}));
        EXPECT_EQ(copy->opacity(), 255);
    }
    // A running action marks this one copy as animated by itself. Only number 2 is then replaced,
    // its neighbour stays the same object, and the total is still four.
    before[2]->runAction(engine::FadeOut::create(1));
    Base::addStroke(label, engine::Color3B{0, 0, 0});
    const auto after = strokeCopies(label);
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[1], before[1]);
    EXPECT_NE(after[2], before[2]);
    EXPECT_EQ(label->childCount(), 4u);
}

TEST(AddStroke, AnOddAnchorCountsAsZeroAndNullIsIgnored) {
    engine::test::TestHost host;
    TextLabel* label = TextLabel::create("Gold", "main.ttf", 20, engine::Size(41, 20));
    label->setAnchorPoint({0.3f, 0.5f});
    Base::addStroke(label, engine::Color3B{0, 0, 0});
    auto copies = strokeCopies(label);
    ASSERT_EQ(copies.size(), 4u);
    // Each axis is judged separately. An x anchor of 0.3 counts as 0 and gives 0 + 1 = 1 and 0 - 1
    // = -1, where 0.3 x 41 would have led to about 13 and 11; y still uses its 0.5 and stays at
    // 10.
    EXPECT_EQ(copies[0]->position(), Vec2(1, 10));
    EXPECT_EQ(copies[1]->position(), Vec2(-1, 10));
    Base::addStroke(nullptr, engine::Color3B{0, 0, 0});
    Base::removeStroke(nullptr);
    TextLabel* plain = TextLabel::create("x", "main.ttf", 20);
    // Removing is also allowed on a label that never had a stroke, and then changes nothing.
    Base::removeStroke(plain);
    EXPECT_EQ(plain->childCount(), 0u);
}

TEST(StrokeLabelNode, ColourDoesNotRebuildButTextDoes) {
    engine::test::TestHost host;
    StrokeLabel* s = StrokeLabel::create("12", "main.ttf", 20);
    ASSERT_NE(s, nullptr);
    engine::Sprite* outline = s->getOutlineSprite();
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(s->childByTag(StrokeLabel::kLabelTag), s->getLabel());
    // Outline 3 points larger than the text, drawn six times, flipped, under the label.
    engine::Size text = s->getLabel()->contentSize();
    // The node takes the size of the outline, not of the text, so a layout that uses contentSize()
    // has to reckon with 3 points more each way.
    EXPECT_EQ(s->contentSize(), text + engine::Size(3, 3));
    EXPECT_TRUE(outline->isFlipY());
    // The outline sits one point left of the node's centre, not exactly on it.
    EXPECT_EQ(outline->position(), Vec2(s->contentSize().width * 0.5f - 1, s->contentSize().height * 0.5f));
    // The target behind the sprite's texture remembers its draws, which makes the number of
    // outline passes countable without looking at pixels.
    auto* target = engine::fx::RenderTarget::ofTexture(outline->texture());
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->draws().size(), 6u);
    EXPECT_FALSE(outline->texture()->isAntiAliased());
    EXPECT_EQ(s->getLabel()->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(s->getLabel()->blendFunc(), engine::BlendFunc::ALPHA_PREMULTIPLIED);  // restored
    EXPECT_EQ(s->children().back(), s->getLabel());                                 // on top of the outline

    s->setColor(engine::Color3B{255, 0, 0});
    // The same sprite is only tinted, so a change of colour costs no new rendering.
    EXPECT_EQ(s->getOutlineSprite(), outline);
    EXPECT_EQ(outline->color(), (engine::Color3B{255, 0, 0}));
    EXPECT_EQ(s->getLabel()->color(), (engine::Color3B{255, 0, 0}));

    // The reference keeps the replaced sprite alive. Its parent can be read after the rebuild, and
    // its address cannot be given to the new sprite, which would spoil the comparison of pointers
    // below.
    engine::RefPtr<engine::Sprite> old(outline);
    s->setString("12345");
    EXPECT_NE(s->getOutlineSprite(), outline);
    EXPECT_EQ(old->parent(), nullptr);
    EXPECT_STREQ(s->getString(), "12345");
    EXPECT_EQ(s->childByTag(StrokeLabel::kLabelTag), s->getLabel());
    // One label and one outline: the old sprite was taken out before the new one went in or along
    // with it.
    EXPECT_EQ(s->childCount(), 2u);
    // The colour set before the new text has to survive the rebuild.
    EXPECT_EQ(s->getLabel()->color(), (engine::Color3B{255, 0, 0}));
}

TEST(StrokeLabelNode, WithoutARenderTargetTheLabelStaysWithoutOutline) {
    engine::test::TestHost host;
    // The switch is static and so applies to every render target made from here on. It is put back
    // right after the create call and before the first ASSERT, because a failing ASSERT leaves the
    // test at once and would keep it on for later tests.
    engine::fx::RenderTarget::setFailCreation(true);
    StrokeLabel* s = StrokeLabel::create("main.ttf", 24);
    engine::fx::RenderTarget::setFailCreation(false);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getOutlineSprite(), nullptr);
    EXPECT_EQ(s->childByTag(StrokeLabel::kLabelTag), s->getLabel());
    // Only the text label is left as a child; a missing outline is not a reason for create() to
    // fail.
    EXPECT_EQ(s->childCount(), 1u);
}

TEST(StrokeLabelNode, AddStrokeLabelAttachesNinePassesToAnyLabel) {
    engine::test::TestHost host;
    TextLabel* label = TextLabel::create("Hi", "main.ttf", 20);
    label->setPosition(50, 60);
    label->setAnchorPoint({0, 1});
    label->setColor(engine::Color3B{1, 2, 3});
    StrokeLabel::addStrokeLabel(label);
    StrokeLabel::addStrokeLabel(label);  // replaces the first
    ASSERT_EQ(label->childCount(), 1u);
    // On a plain label the tag kLabelTag names the outline sprite, while inside a StrokeLabel node
    // the same tag names the text label. The cast checks that it is the sprite here.
    auto* sprite = dynamic_cast<engine::Sprite*>(label->childByTag(StrokeLabel::kLabelTag));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->zOrder(), -1);
    EXPECT_TRUE(sprite->isFlipY());
    // Nine passes here, against the six of the StrokeLabel node.
    EXPECT_EQ(engine::fx::RenderTarget::ofTexture(sprite->texture())->draws().size(), 9u);
    // Position, anchor and colour of the label must be the same after the call as before, whatever
    // the rendering of the outline needed in between.
    EXPECT_EQ(label->position(), Vec2(50, 60));
    EXPECT_EQ(label->anchorPoint(), Vec2(0, 1));
    EXPECT_EQ(label->color(), (engine::Color3B{1, 2, 3}));
}

}  // namespace

namespace {

// Checks the outline in rendered pixels, where the tests above look only at nodes and their
// properties. The label is drawn on grey before and after addStroke, and the difference in dark
// pixels is what the outline adds.
TEST(AddStroke, TheOutlineShowsDarkPixelsRoundTheLetters) {
    engine::test::TestHost host;
    // The font is loaded from the resource directory, so real letter shapes are drawn.
    host.setResourceRoot(VILLAGE_RESOURCES_DIR);
    engine::test::PixelRenderer pixels;
    ASSERT_TRUE(pixels.ok()) << pixels.error();
    // The mid grey is neither dark by the test below nor equal to the label's gold, so the
    // background counts for neither.
    constexpr engine::fx::Pixel back{128, 128, 128, 255};
    auto render = [&](TextLabel* label) { return pixels.render(*label, 120, 60, back); };
    auto dark = [](const engine::fx::Image& img) {
        return engine::test::countPixels(img, [](engine::fx::Pixel p) { return p.r < 40 && p.g < 40; });
    };
    TextLabel* label = TextLabel::create("Gold", "main.ttf", 30);
    label->setAnchorPoint({0, 0});
    label->setPosition(10, 10);
    label->setColor(engine::Color3B{255, 228, 85});
    // The label alone has no dark pixel, so the dark ones found later can only come from the
    // outline.
    EXPECT_EQ(dark(render(label)), 0);
    Base::addStroke(label, engine::Color3B{0, 0, 0});
    const engine::fx::Image outlined = render(label);
    EXPECT_GT(dark(outlined), 40);
    const int gold = engine::test::countPixels(outlined, [](engine::fx::Pixel p) {
        // An exact match counts only pixels that are fully covered by a letter; blended edge
        // pixels fall out, hence the low limit of 10.
        return p == engine::fx::Pixel{255, 228, 85, 255};
    });
    EXPECT_GT(gold, 10);  // the letters themselves stay gold over their outline
}

}  // namespace
