// The bounce of a guide arrow: a short lift, a squashed dip, a stretched rise and the settle,
// repeated forever along a direction (its length is the arrow's own size).
#pragma once

#include "engine/actions.h"

namespace Game {

inline engine::Action* guideArrowBounce(engine::Vec2 at, engine::Vec2 along) {
    using namespace engine;
    const Vec2 up(at.x + along.x * 0.05f, at.y + along.y * 0.05f);
    const Vec2 down(at.x - along.x * 0.1f, at.y - along.y * 0.1f);
    return RepeatForever::create(Sequence::create(
        {MoveTo::create(0.1f, up),
         Spawn::create({MoveTo::create(0.1f, down), ScaleTo::create(0.1f, 1, 0.9f)}),
         DelayTime::create(0.15f), Spawn::create({MoveTo::create(0.3f, up), ScaleTo::create(0.3f, 1, 1.1f)}),
         ScaleTo::create(0.1f, 1, 1)}));
}

}  // namespace Game
