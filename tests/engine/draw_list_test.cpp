// Draw lists filled by visiting the node tree.
#include <gtest/gtest.h>

#include "engine/fx/draw_context.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/shader_cache.h"
#include "engine/label.h"
#include "engine/progress_node.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/test/assets.h"
#include "engine/test/host.h"
#include "engine/texture.h"
#include "engine/ui/scroll_view.h"

namespace fx = engine::fx;

namespace {

// Builds an opaque white texture, so a vertex colour or a program is the only thing that can tint
// it. Casting w before the multiplications does the whole byte count, w x h x 4, in size_t rather
// than int.
engine::Texture2D* whiteTexture(int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 255);
    return engine::Texture2D::createWithPixels(w, h, engine::PixelFormat::RGBA8888, px.data(), px.size());
}

// Joins a batch node with a program holder in one object, so a test can set a shader program on
// the batch itself and see whether its children are drawn with it.
struct Holder : engine::SpriteBatch, fx::ShaderProgramHolder {};

// The four nodes get the z orders -1, 0 (the default), 2 and 3, so the list must hold layer,
// sprite, label, bar in that order, and the fixed indices below rely on it.
TEST(DrawList, VisitOrderKindsAndCoordinates) {
    engine::test::TestHost host;
    auto* scene = engine::Scene::create();
    auto* layer = engine::ColorLayer::create(engine::Color4B(10, 20, 30, 128), 100, 50);
    scene->addChild(layer, -1);
    engine::Texture2D* tex = whiteTexture(20, 10);
    // The rectangle is the right half of a 20 wide texture, so u runs from 10/20 = 0.5 to 20/20 =
    // 1.0. The flip below swaps the two ends, while the positions stay as they are.
    auto* sprite = engine::Sprite::createWithTexture(tex, engine::Rect(10, 0, 10, 10));
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(5, 5);
    sprite->setFlipX(true);
    scene->addChild(sprite);
    auto* label = engine::TextLabel::create("Hi", "main.ttf", 20);
    scene->addChild(label, 2);
    auto* bar = engine::ProgressNode::create(engine::Sprite::createWithTexture(tex));
    bar->setType(engine::ProgressNode::Type::Bar);
    // With the midpoint at the left edge and change only along x, the bar is cut from the right:
    // 50 percent of 20 leaves a width of 10 and ends at u = 0.5.
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(50);
    bar->setAnchorPoint({0, 0});
    bar->setPosition(0, 100);
    scene->addChild(bar, 3);

    fx::DrawList list = fx::buildDrawList(*scene);
    // A fatal check, because the references taken below index up to item 3 and would read past the
    // end of a shorter list.
    ASSERT_EQ(list.size(), 4u);
    const fx::DrawItem& l = list.items()[0];
    EXPECT_EQ(l.program.get(), fx::shaders().programForKey(fx::kProgramPositionColor));
    EXPECT_EQ(l.vertices[0].a, 128);
    EXPECT_FLOAT_EQ(l.vertices[5].x, 100.0f);  // top-right corner
    EXPECT_FLOAT_EQ(l.vertices[5].y, 50.0f);
    const fx::DrawItem& s = list.items()[1];
    EXPECT_EQ(s.texture.key, fx::textureKeyOf(tex));
    EXPECT_FLOAT_EQ(s.vertices[0].x, 5.0f);
    EXPECT_FLOAT_EQ(s.vertices[0].u, 1.0f);  // flipped: the right edge of the rectangle on the left
    EXPECT_FLOAT_EQ(s.vertices[1].u, 0.5f);
    EXPECT_EQ(list.items()[2].source, "TextLabel:Hi");
    const fx::DrawItem& b = list.items()[3];
    EXPECT_FLOAT_EQ(b.vertices[1].x - b.vertices[0].x, 10.0f);  // half of 20
    EXPECT_FLOAT_EQ(b.vertices[1].u, 0.5f);
    EXPECT_FLOAT_EQ(b.vertices[0].y, 100.0f);
    // One picture per texture, shared by its draws, by later lists and by particles.
    ASSERT_NE(s.texture.image, nullptr);
    EXPECT_EQ(b.texture.key, s.texture.key);
    EXPECT_EQ(b.texture.image, s.texture.image);
    // The second list goes into a variable of its own, since s and b still refer to items inside
    // the first one.
    fx::DrawList again = fx::buildDrawList(*scene);
    ASSERT_EQ(again.size(), 4u);
    EXPECT_EQ(again.items()[1].texture.image, s.texture.image);
    fx::TextureRef particles = fx::textureRefFromTexture(tex);
    EXPECT_EQ(particles.key, s.texture.key);
    EXPECT_EQ(particles.image, s.texture.image);
}

TEST(DrawList, ABatchProgramAppliesToItsSprites) {
    engine::test::TestHost host;
    engine::Texture2D* tex = whiteTexture(4, 4);
    // Made with new rather than a create call, because the object has to be a Holder and not a
    // plain SpriteBatch. It must be initialised with the texture before sprites are added.
    auto* batch = new Holder();
    engine::manage(batch);
    batch->initWithTexture(tex, 10);
    batch->setShaderProgram(fx::shaders().programForKey(fx::kProgramGrey));
    batch->addChild(engine::Sprite::createWithTexture(tex));
    auto* scene = engine::Scene::create();
    scene->addChild(batch);
    fx::DrawList list = fx::buildDrawList(*scene);
    ASSERT_EQ(list.size(), 1u);
    // The sprite was given no program itself, so Grey can only have come from the batch above it.
    EXPECT_EQ(list.items()[0].program->kind(), fx::ProgramKind::Grey);
}

}  // namespace

namespace {

TEST(DrawList, GreyTintingOfANodeAloneOrWithItsChildren) {
    engine::test::TestHost host;
    engine::Texture2D* tex = whiteTexture(4, 4);
    auto* scene = engine::Scene::create();
    auto* parent = engine::Sprite::createWithTexture(tex);
    auto* child = engine::Sprite::createWithTexture(tex);
    parent->addChild(child);
    scene->addChild(parent);
    // Builds a new list on each call, so the result shows the grey state at that moment. The
    // parent is drawn before its child, which makes index 0 the parent and index 1 the child.
    auto kinds = [&] {
        std::vector<fx::ProgramKind> out;
        fx::DrawList list = fx::buildDrawList(*scene);
        for (const auto& item : list.items()) out.push_back(item.program->kind());
        return out;
    };
    using K = fx::ProgramKind;
    EXPECT_EQ(kinds(), (std::vector<K>{K::Standard, K::Standard}));
    // The flag decides whether the children are included: false tints the parent alone, true tints
    // the child as well. Restoring takes the parent only, yet must also clear the child that was
    // tinted through it.
    fx::greyNode(parent, false);
    EXPECT_EQ(kinds(), (std::vector<K>{K::Grey, K::Standard}));
    fx::greyNode(parent, true);
    EXPECT_EQ(kinds(), (std::vector<K>{K::Grey, K::Grey}));
    fx::restoreNode(parent);
    EXPECT_EQ(kinds(), (std::vector<K>{K::Standard, K::Standard}));
}

TEST(DrawList, AGreyedNodeLeavesNoEntryBehindWhenItIsDestroyed) {
    engine::test::TestHost host;
    // The count is shared by the whole process, so the test compares against its starting value
    // instead of assuming zero.
    const size_t before = fx::greyedNodeCount();
    auto* kept = engine::Node::create();
    // The extra reference keeps the node alive past the frame step below. After that step it is
    // the last one, so release() destroys the node at a known point.
    kept->retain();
    auto* gone = engine::Node::create();
    gone->retain();
    fx::greyNode(kept, false);
    fx::greyNode(gone, true);
    EXPECT_EQ(fx::greyedNodeCount(), before + 2);
    host.step();  // the frame pool lets go of the creators' references
    gone->release();
    // No restoreNode was called for the destroyed node: its destruction alone has to drop the
    // entry, and the entry of the other node must stay.
    EXPECT_EQ(fx::greyedNodeCount(), before + 1);
    EXPECT_TRUE(fx::isGreyed(*kept));
    kept->release();
    EXPECT_EQ(fx::greyedNodeCount(), before);
}

}  // namespace

// An image file read into a 16-bit format is drawn at that format's depth per channel.
TEST(DrawList, SixteenBitTexturesKeepTheirDepth) {
    engine::test::TestHost host;
    const std::string file = host.writableDir() + "depth.png";
    ASSERT_TRUE(engine::test::writePngPixels(file, 1, 1, {200, 100, 50, 255}));
    struct Case {
        engine::PixelFormat format;
        engine::fx::Pixel shown;
    };
    // Each channel is rounded to the nearest level of the format and scaled back to 0..255. For
    // 200 in four bits: 200 x 15 / 255 = 11.8, level 12, shown as 204. In five bits: 200 x 31 /
    // 255 = 24.3, level 24, shown as 197. Green has six bits in RGB565, so 100 becomes level 25
    // and shows as 101.
    const Case cases[] = {
        {engine::PixelFormat::RGBA8888, {200, 100, 50, 255}},
        {engine::PixelFormat::RGBA4444, {204, 102, 51, 255}},
        {engine::PixelFormat::RGB565, {197, 101, 49, 255}},
    };
    for (const Case& c : cases) {
        // All cases load the same path, so the cache is emptied first; otherwise addImage could
        // return the texture made in the previous format. The default format must also be set
        // before the load, as it is applied there.
        engine::textures().removeAllTextures();
        engine::Texture2D::setDefaultPixelFormat(c.format);
        engine::Texture2D* t = engine::textures().addImage(file);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(engine::fx::imageOfTexture(*t)->at(0, 0), c.shown) << engine::pixelFormatName(c.format);
    }
    // The default format is a static setting that outlives this test, so it is put back for the
    // tests that follow.
    engine::Texture2D::setDefaultPixelFormat(engine::PixelFormat::RGBA8888);
}

namespace {

// Everything a backend reads of an item.
void expectSameItems(const fx::DrawList& got, const fx::DrawList& fresh) {
    // The sizes must match before the loop, which uses one index for both lists. A fatal check
    // here leaves only this helper; the calling test goes on.
    ASSERT_EQ(got.size(), fresh.size());
    for (size_t i = 0; i < got.size(); ++i) {
        const fx::DrawItem& a = got.items()[i];
        const fx::DrawItem& b = fresh.items()[i];
        SCOPED_TRACE(b.source);
        EXPECT_EQ(a.kind, b.kind);
        ASSERT_EQ(a.vertices.size(), b.vertices.size());
        for (size_t v = 0; v < a.vertices.size(); ++v) {
            EXPECT_EQ(a.vertices[v].x, b.vertices[v].x);
            EXPECT_EQ(a.vertices[v].u, b.vertices[v].u);
            EXPECT_EQ(a.vertices[v].a, b.vertices[v].a);
        }
        EXPECT_EQ(a.texture.key, b.texture.key);
        // Compares pointers, not pixels: both lists must share the very same picture object.
        EXPECT_EQ(a.texture.image, b.texture.image);
        EXPECT_EQ(a.texture.smooth, b.texture.smooth);
        EXPECT_EQ(a.program, b.program);
        EXPECT_EQ(a.uniforms, b.uniforms);
        EXPECT_EQ(a.blend, b.blend);
        EXPECT_EQ(a.lineWidth, b.lineWidth);
        EXPECT_EQ(a.rect, b.rect);
        EXPECT_EQ(a.source, b.source);
        EXPECT_EQ(a.node, b.node);
    }
}

// A context kept between frames hands each item the storage of the last frame's item in its
// place; a frame of other kinds in those places must still read like a fresh list.
TEST(DrawList, AKeptContextRefillsLikeAFreshList) {
    engine::test::TestHost host;
    engine::Texture2D* tex = whiteTexture(8, 8);
    auto* scene = engine::Scene::create();
    auto* sprite = engine::Sprite::createWithTexture(tex);
    sprite->setPosition(20, 20);
    scene->addChild(sprite);
    auto* label = engine::TextLabel::create("Gold", "main.ttf", 20);
    scene->addChild(label, 1);
    auto* grey = engine::Sprite::createWithTexture(tex);
    fx::greyNode(grey, false);
    scene->addChild(grey, 2);

    fx::DrawListContext kept;
    kept.fill(*scene);
    expectSameItems(kept.list(), fx::buildDrawList(*scene));
    // Kept only to compare addresses after the next fill. It is never read through, since a fill
    // may move the storage.
    const fx::Vertex* spriteVertices = kept.list().items()[0].vertices.data();
    kept.fill(*scene);
    expectSameItems(kept.list(), fx::buildDrawList(*scene));
    EXPECT_EQ(kept.list().items()[0].vertices.data(), spriteVertices);  // the storage was reused

    // Every place now holds another kind than before: a plain layer where the sprite was, the
    // grey sprite where the label was, the label last.
    sprite->removeFromParent();
    scene->addChild(engine::ColorLayer::create(engine::Color4B(1, 2, 3, 4), 10, 10), -1);
    // The order is now layer (-1), grey sprite (2), label (3). The longer text also changes the
    // label's vertex count, so leftovers of the old text would show up in the comparison.
    scene->reorderChild(label, 3);
    label->setString("Elixir");
    kept.fill(*scene);
    expectSameItems(kept.list(), fx::buildDrawList(*scene));
    ASSERT_EQ(kept.list().size(), 3u);
    // The layer has no texture, so the picture the sprite left in this place must have been
    // cleared.
    EXPECT_EQ(kept.list().items()[0].texture.image, nullptr);
    fx::restoreNode(grey);
}

// Items that trade places keep the storage of their kind: a label's glyph room stays with the
// labels when quads join before it, and quads beyond the last fill's find room made ahead.
TEST(DrawList, ItemsKeepTheStorageOfTheirKindWhenTheyShift) {
    fx::DrawList list;
    const fx::Vertex corners[4]{};
    list.addQuad(corners, nullptr, fx::Blend{}, "Sprite", nullptr);
    fx::DrawItem& label = list.next(fx::ItemStorage::Glyphs);
    // Gives the glyph item a large block of its own, whose address can be recognised after the
    // items shift.
    label.vertices.resize(96);
    const fx::Vertex* room = label.vertices.data();
    // Ends the first fill. The items' storage has to survive this call, or the address check below
    // could not hold.
    list.clear();
    // Forty characters exceed the in-place buffer of the usual std::string implementations, so the
    // source names need allocated room too, unlike the short "Sprite" of the first fill.
    const std::string longName(40, 'n');
    for (int i = 0; i < 3; ++i) list.addQuad(corners, nullptr, fx::Blend{}, longName, nullptr);
    fx::DrawItem& again = list.next(fx::ItemStorage::Glyphs);
    // The label moved from index 1 to index 3, yet gets the block it had before. It comes back
    // empty, with the old room but none of the old 96 vertices.
    EXPECT_EQ(again.vertices.data(), room);
    EXPECT_TRUE(again.vertices.empty());
    ASSERT_EQ(list.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        // Four corners turn into two triangles of three vertices each.
        EXPECT_EQ(list.items()[i].vertices.size(), 6u);
        EXPECT_EQ(list.items()[i].source, longName);
        EXPECT_EQ(list.items()[i].kind, fx::DrawKind::Triangles);
    }
}

// A clipping scroll view draws its container between a scissor over its view box; one that does
// not clip draws it plain.
TEST(DrawList, AClippingScrollViewDrawsItsContainerInsideItsBox) {
    engine::test::TestHost host;
    auto* scene = engine::Scene::create();
    auto* content = engine::Layer::create();
    content->addChild(engine::Sprite::createWithTexture(whiteTexture(400, 10)));
    auto* view = engine::ui::ScrollView::create(engine::Size(100, 40), content);
    view->setPosition(30, 20);
    scene->addChild(view);
    fx::DrawList list = fx::buildDrawList(*scene);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.items()[0].kind, fx::DrawKind::ScissorPush);
    // The scissor box is the view's position plus its size. The content is 400 wide, far beyond
    // the box, but it is the push and pop around it that limit the drawing.
    EXPECT_EQ(list.items()[0].rect, (fx::Box{30, 20, 100, 40}));
    EXPECT_EQ(list.items()[1].kind, fx::DrawKind::Triangles);
    EXPECT_EQ(list.items()[2].kind, fx::DrawKind::ScissorPop);
    view->setClippingToBounds(false);
    list = fx::buildDrawList(*scene);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.items()[0].kind, fx::DrawKind::Triangles);
}

}  // namespace
