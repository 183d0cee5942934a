// Outlined labels.
#include "Widgets/StrokeLabel.h"

#include <cmath>

#include "engine/fx/gl_context.h"
#include "engine/fx/render_target.h"
#include "engine/log.h"

namespace {

constexpr int kStrokeTagBase = 10000000;
constexpr float kPi = 3.14159265358979f;

// Only anchors of exactly 0.5 and 1 are told apart; others count as 0. Cutting to whole points
// keeps the copies off half positions: a width of 101 at anchor 0.5 gives 50.
float basePoint(float anchor, float size) {
    float v = 0;
    if (anchor == 0.5f)
        v = size * 0.5f;
    else if (anchor == 1.0f)
        v = size;
    return std::trunc(v);
}

// Draws the label `passes` times around the centre of a texture 3 points larger than it, in a
// dark colour with additive alpha; the label keeps anchor (0.5, 0.5) and the last position.
// Null when no render target can be made.
engine::Sprite* renderOutline(engine::TextLabel* label, int passes, engine::Color3B restoreColour) {
    // Leaves 1.5 points on each side, the radius of the circle the passes are drawn on.
    engine::Size size = label->contentSize() + engine::Size(3, 3);
    engine::fx::clearGlErrors();
    engine::fx::RenderTarget* target = engine::fx::RenderTarget::create(
        static_cast<int>(std::ceil(size.width)), static_cast<int>(std::ceil(size.height)));
    if (!target) return nullptr;
    engine::BlendFunc oldBlend = label->blendFunc();
    label->setColor(engine::Color3B{20, 20, 20});
    label->setBlendFunc(engine::BlendFunc{engine::gl::SRC_ALPHA, engine::gl::ONE});
    label->setAnchorPoint({0.5f, 0.5f});
    target->begin();
    for (int i = 0; i < passes; ++i) {
        // Spreads the passes evenly, starting straight up. With 6 passes they are 60 degrees
        // apart, so the first is shifted by (0, 1.5) and the second by about (1.3, 0.75).
        float angle = static_cast<float>(i) * (360.0f / static_cast<float>(passes)) * kPi / 180.0f;
        label->setPosition(size.width * 0.5f + 1.5f * std::sin(angle),
                           size.height * 0.5f + 1.5f * std::cos(angle));
        target->drawNode(*label);
    }
    label->setColor(restoreColour);
    label->setBlendFunc(oldBlend);
    target->end();
    target->texture()->setAliasTexParameters();
    engine::Sprite* sprite = engine::Sprite::createWithTexture(target->texture());
    if (sprite) sprite->setUserObject(target);  // the picture lives as long as its sprite
    return sprite;
}

// An idle copy of an earlier outline, restyled as a new copy would be: a count-down's outline
// follows its text every second without making labels. Null when there is none to take.
engine::TextLabel* reusedCopy(engine::TextLabel* label, int tag) {
    auto* copy = dynamic_cast<engine::TextLabel*>(label->childByTag(tag));
    if (!copy) return nullptr;
    if (copy->runningActionCount() > 0) {  // animated on its own (a prompt's fade): made anew
        label->removeChildByTag(tag, true);
        return nullptr;
    }
    copy->setString(label->string());
    if (copy->fontName() != label->fontName()) copy->setFontName(label->fontName());
    if (copy->fontSize() != label->fontSize()) copy->setFontSize(label->fontSize());
    if (copy->dimensions() != label->dimensions()) copy->setDimensions(label->dimensions());
    copy->setHorizontalAlignment(label->horizontalAlignment());
    // A fade or a hide applied to the copy earlier would otherwise carry over to the new text.
    copy->setOpacity(255);
    copy->setVisible(true);
    return copy;
}

}  // namespace

namespace Base {

// Tags of different labels can coincide, such as id 5 with n 1 and id 6 with n 0. That does no
// harm, because they are looked up only among the label's own children.
int strokeTag(const engine::TextLabel* label, int n) {
    return static_cast<int>(label->objectId() + kStrokeTagBase + static_cast<uint32_t>(n));
}

void addStroke(engine::TextLabel* label, const engine::Color3B& colour) {
    if (!label) return;
    // The loop below makes numbers 0 to 3; a child under number 4 is dropped, here and in
    // removeStroke.
    if (label->childByTag(strokeTag(label, 4))) label->removeChildByTag(strokeTag(label, 4), true);
    engine::Size dims = label->dimensions();
    engine::TextHAlignment h = label->horizontalAlignment();
    engine::TextVAlignment v = label->verticalAlignment();
    engine::Vec2 anchor = label->anchorPoint();
    engine::Size content = label->contentSize();
    // The label's anchor point in its own space, so that a copy with the same anchor lies exactly
    // behind the text before it is shifted. A label of 101 by 20 anchored at its centre gives (50,
    // 10), and its copies go to x 51 and 49 and to y 11 and 9.
    engine::Vec2 base(basePoint(anchor.x, content.width), basePoint(anchor.y, content.height));
    const engine::Vec2 offsets[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int n = 0; n < 4; ++n) {
        engine::TextLabel* copy = reusedCopy(label, strokeTag(label, n));
        if (!copy) {
            copy = engine::TextLabel::create(label->string(), label->fontName(), label->fontSize(), dims, h);
            if (!copy) continue;
            label->addChild(copy, -1, strokeTag(label, n));
        }
        copy->setVerticalAlignment(v);
        copy->setAnchorPoint(anchor);
        copy->setPosition(base + offsets[n]);
        copy->setColor(colour);
        copy->setFontFillColor(colour);
    }
}

void removeStroke(engine::TextLabel* label) {
    if (!label) return;
    for (int n = 0; n <= 4; ++n) {
        int tag = strokeTag(label, n);
        if (label->childByTag(tag)) label->removeChildByTag(tag, true);
    }
}

}  // namespace Base

StrokeLabel* StrokeLabel::create(const char* text, const char* font, float size, engine::Size dimensions,
                                 engine::TextHAlignment alignment) {
    auto* s = new StrokeLabel();
    if (!s->initWithString(text, font, size, dimensions, alignment)) {
        delete s;
        return nullptr;
    }
    return engine::manage(s);
}

StrokeLabel* StrokeLabel::create(const char* text, const char* font, float size) {
    return create(text, font, size, engine::Size(), engine::TextHAlignment::Left);
}

StrokeLabel* StrokeLabel::create(const char* font, int size) {
    return create("", font, static_cast<float>(size), engine::Size(), engine::TextHAlignment::Left);
}

StrokeLabel::~StrokeLabel() {
    if (label_) label_->release();
}

bool StrokeLabel::init() {
    return initWithString("", "main.ttf", 20, engine::Size(), engine::TextHAlignment::Left);
}

bool StrokeLabel::initWithString(const char* text, const char* font, float size, engine::Size dimensions,
                                 engine::TextHAlignment alignment) {
    if (!engine::Node::init()) return false;
    engine::TextLabel* label = engine::TextLabel::create(text ? text : "", font ? font : "", size);
    if (!label) return false;
    label->setDimensions(dimensions);
    label->setHorizontalAlignment(alignment);
    setPosition(label->position());
    engine::Vec2 anchor = label->anchorPoint();
    label_ = label;
    // This reference is needed beyond the parent's: each rebuild takes the label out of the node
    // and puts it back, and without it the removal could destroy the label. The destructor
    // releases it.
    label_->retain();
    addStroke(label_);
    // Uses the anchor read before addStroke, because renderOutline changes the label's own anchor
    // to (0.5, 0.5).
    setAnchorPoint(anchor);
    return true;
}

// The outline is a fixed picture of the text, so whatever changes the label's text, font or layout
// has to come through here. The old picture goes first, since addStroke only adds.
void StrokeLabel::rebuild() {
    if (outline_) {
        outline_->removeFromParentAndCleanup(true);
        outline_ = nullptr;
    }
    addStroke(label_);
}

void StrokeLabel::setString(const char* text) {
    label_->setString(text ? text : "");
    rebuild();
}

void StrokeLabel::setFontSize(int size) {
    label_->setFontSize(static_cast<float>(size));
    rebuild();
}

void StrokeLabel::setFontName(const char* font) {
    label_->setFontName(font ? font : "");
    rebuild();
}

void StrokeLabel::setHorizontalAlignment(engine::TextHAlignment alignment) {
    label_->setHorizontalAlignment(alignment);
    rebuild();
}

void StrokeLabel::setDimensions(const engine::Size& dimensions) {
    label_->setDimensions(dimensions);
    rebuild();
}

void StrokeLabel::setColor(const engine::Color3B& colour) {
    // Kept because renderOutline paints the label dark and then gives it this colour back; with an
    // old value, the next change of text would undo the new colour.
    colour_ = colour;
    label_->setColor(colour);
    if (outline_) outline_->setColor(colour);
}

const char* StrokeLabel::getString() const { return label_->string().c_str(); }

engine::Size StrokeLabel::getDimensions() const { return label_->dimensions(); }

void StrokeLabel::addStroke(engine::TextLabel* label) {
    if (!label) return;
    engine::Sprite* sprite = renderOutline(label, 6, colour_);
    if (sprite) {
        outline_ = sprite;
        engine::Size size = sprite->contentSize();
        setContentSize(size);
        // The label stays where the last of the six passes left it, about 1.3 points left of the
        // centre and 0.75 above; the sprite is likewise moved 1 point left.
        sprite->setPosition(size.width * 0.5f - 1, size.height * 0.5f);
        // OpenGL render targets store their rows bottom up, so the picture has to be turned over.
        sprite->setFlipY(true);
        addChild(sprite);
    } else {
        engine::log("StrokeLabel: no render target, the text stays without an outline\n");
    }
    // On a rebuild the child found here is the label itself. Taking it out and adding it after the
    // new sprite keeps the text drawn above its outline, as both have the same z order.
    if (childByTag(kLabelTag)) removeChildByTag(kLabelTag, true);
    label->setTag(kLabelTag);
    addChild(label);
}

void StrokeLabel::addStrokeLabel(engine::TextLabel* label) {
    if (!label) return;
    // Here the tag marks the outline, not the text. An earlier outline has to go before rendering,
    // or it would be drawn into the new picture as a child of the label.
    if (label->childByTag(kLabelTag)) label->removeChildByTag(kLabelTag, true);
    engine::Color3B colour = label->color();
    engine::Vec2 position = label->position();
    engine::Vec2 anchor = label->anchorPoint();
    engine::Sprite* sprite = renderOutline(label, 9, colour);
    if (sprite) {
        engine::Size size = label->contentSize();
        sprite->setPosition(size.width * 0.5f, size.height * 0.5f);
        sprite->setFlipY(true);
        label->addChild(sprite, -1, kLabelTag);
    }
    // renderOutline leaves the label at texture coordinates with a centred anchor, so both are put
    // back, whether or not a sprite was made.
    label->setPosition(position);
    label->setAnchorPoint(anchor);
}
