/*
 * Shows part of a sprite by percentage: visibleRect turns the percentage, midpoint and change rate
 * into the rectangle that shows. The setters clamp their input, so that calculation works with
 * shares between 0 and 1. Colour and opacity are passed on to the sprite, and the node takes its
 * size from the sprite when it is set.
 */
#include "engine/progress_node.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/log.h"

namespace engine {

ProgressNode::ProgressNode() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

ProgressNode* ProgressNode::create(Sprite* sprite) {
    auto* p = new ProgressNode();
    if (!p->initWithSprite(sprite)) {
        delete p;
        return nullptr;
    }
    return manage(p);
}

bool ProgressNode::initWithSprite(Sprite* sprite) {
    if (!sprite) {
        logTagged(LogLevel::Error, "progress", "ProgressNode::create: no sprite");
        return false;
    }
    setSprite(sprite);
    return true;
}

void ProgressNode::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    setContentSize(sprite ? sprite->contentSize() : Size());
}

void ProgressNode::setOpacity(uint8_t opacity) {
    RgbaNode::setOpacity(opacity);
    if (sprite_) sprite_->setOpacity(opacity);
}

void ProgressNode::setColor(Color3B color) {
    RgbaNode::setColor(color);
    if (sprite_) sprite_->setColor(color);
}

void ProgressNode::setMidpoint(Vec2 midpoint) {
    midpoint_ = Vec2(std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f));
}

void ProgressNode::setBarChangeRate(Vec2 rate) {
    rate_ = Vec2(std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f));
}

void ProgressNode::setPercentage(float percentage) {
    // Clamping would let NaN through to visibleRect, so the last valid percentage is kept instead.
    if (std::isnan(percentage)) return;
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

Rect ProgressNode::visibleRect() const {
    Size size = contentSize();
    if (type_ == Type::Radial) return Rect(Vec2(), size);
    float alpha = percentage_ / 100.0f;
    // Per axis the shown share is 1 - rate x (1 - alpha), placed so that the midpoint stays put.
    float sx = 1.0f - rate_.x * (1.0f - alpha);
    float sy = 1.0f - rate_.y * (1.0f - alpha);
    // At 25 percent with rate (1, 0), midpoint (0.5, 0.5) and size 200 by 50, sx is 0.25 and sy is
    // 1, so x0 is 0.375 and the rectangle starts at x 75, 50 wide and full height.
    float x0 = midpoint_.x * (1.0f - sx);
    float y0 = midpoint_.y * (1.0f - sy);
    return Rect(x0 * size.width, y0 * size.height, sx * size.width, sy * size.height);
}

void ProgressNode::describe(std::string& out) const {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, " progress=%.2f type=%s", static_cast<double>(percentage_),
                  type_ == Type::Bar ? "bar" : "radial");
    out += buffer;
}

}  // namespace engine
