// The view of a projectile, as the projectile model drives it. Every operation has an empty body;
// the projectile views override what they show. The fire-end tag is a plain flag of the
// interface itself.
#pragma once

#include <string>

#include "engine/geometry.h"

namespace Game {

class VillageLayer;

class IProjectileObserver {
public:
    virtual ~IProjectileObserver() = default;

    virtual void onChangeMapPos(const engine::Vec2& from, const engine::Vec2& to) {}  // view side
    virtual void onChangeMapPos(const engine::Vec2& position, float z) {}
    virtual void onChangeRotation(float a, float b) {}  // view side
    // Radians, except the tesla bolt's degrees.
    virtual void onChangeRotation(float angle) {}
    virtual void onHit() {}
    virtual void onEnd() {}
    virtual void onCreate(VillageLayer* layer) {}  // view side
    virtual void onChangeScale(float scale) {}
    virtual void onChangeOpacity(float opacity) {}
    virtual void setEffectEntryWithName(const std::string& name) {}
    virtual bool getFireEndTag() const { return fireEndTag_; }
    virtual void setFireEndTag(bool tag) { fireEndTag_ = tag; }

private:
    bool fireEndTag_ = false;
};

}  // namespace Game
