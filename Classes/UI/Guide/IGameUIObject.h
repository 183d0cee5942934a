// A UI object that can show a quest's place: when it owns the place's node it hands it to the
// quest guide (GuideManager::addQuestGuideWithGuidePosType).
#pragma once

namespace Game {

// The places a quest can point at, 1 to 30 in the order of quest_step_array; -1 is none.
using GameGuidePositionType = int;
constexpr GameGuidePositionType kNoGuidePosition = -1;

class IGameUIObject {
public:
    virtual ~IGameUIObject() = default;
    virtual void showGameGuideWithGuidePositionType(GameGuidePositionType type) = 0;
};

}  // namespace Game
