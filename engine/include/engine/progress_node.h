// A progress timer: shows part of a sprite by a percentage, as a bar (growing from the midpoint
// along the axes of the change rate) or as a radial sweep around the midpoint.
#pragma once

#include "engine/actions.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/sprite.h"

namespace engine {

class ProgressNode : public Node, public RgbaNode, public ProgressTarget {
public:
    enum class Type { Radial, Bar };

    // Null (with a log line) without a sprite. Type Radial, midpoint (0.5, 0.5), rate (1, 1),
    // percentage 0, anchor (0.5, 0.5), content size of the sprite.
    static ProgressNode* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    Sprite* sprite() const { return sprite_.get(); }
    void setSprite(Sprite* sprite);
    void setType(Type type) { type_ = type; }
    Type type() const { return type_; }
    // Where the bar grows from, or the centre of the sweep, as a share of the content (0..1).
    void setMidpoint(Vec2 midpoint);
    Vec2 midpoint() const { return midpoint_; }
    // Per axis, how much of the bar's growth goes that way: (1, 0) fills horizontally only.
    void setBarChangeRate(Vec2 rate);
    Vec2 barChangeRate() const { return rate_; }
    // Radial sweeps turn counter-clockwise when reversed.
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }

    // Colour and opacity reach the sprite shown.
    void setOpacity(uint8_t opacity) override;
    void setColor(Color3B color) override;

    // Clamped to 0..100.
    void setPercentage(float percentage) override;
    float percentage() const override { return percentage_; }

    // Bar: the part of the sprite shown, in content points. Radial: the whole content.
    Rect visibleRect() const;
    // Radial: degrees swept from 12 o'clock (clockwise, or counter-clockwise when reversed).
    float sweepDegrees() const { return 3.6f * percentage_; }

    void describe(std::string& out) const override;

    ProgressNode();

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::Radial;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1.0f, 1.0f};
    bool reverse_ = false;
    float percentage_ = 0;
};

}  // namespace engine
