// The quest-guide arrow: one bouncing arrow that points at the button a quest wants pressed
// next, the queue of the quest's places and the UI objects that can show a place (a registered
// manager, released at every relogin).
#pragma once

#include <cstdint>
#include <vector>

#include "Base/Common/SingletonManager.h"
#include "Base/ObserverList.h"
#include "UI/Guide/IGameUIObject.h"
#include "engine/ref.h"
#include "engine/sprite.h"

namespace Game {

class GuideManager : public Base::Singleton<GuideManager> {
public:
    static constexpr const char* kArrowFile = "arrows.png";
    static constexpr int kArrowZ = 10;

    bool init() override;

    // Appends the object / removes its first occurrence.
    void registerGuideObserver(IGameUIObject* object);
    void unregisterGuideObserver(IGameUIObject* object);
    // A quest's places: the queue becomes a copy, the first one is shown. An empty list changes
    // nothing.
    void fullGuidePositionArray(const std::vector<uint32_t>& places);
    // Tells every registered object to show the place. An object unregistered during the walk
    // (itself or by another) is not called afterwards; the others still are.
    void notifyShowQuestGuideWithPosType(GameGuidePositionType type);
    // The pointed-at button was pressed: only the current place advances the queue.
    void changeGuidePosition(GameGuidePositionType type);
    // Empties the queue; the current place is kept.
    void clearGuidePositionArray();
    // Puts the arrow on the node, placed by its anchor and the place's type, and bounces it.
    void addQuestGuideWithGuidePosType(GameGuidePositionType type, engine::Node* node);
    // Takes the arrow off its node (making it first when it does not exist yet).
    void removeQuestGuideFromParent();

    engine::Sprite* arrow() const { return arrow_.get(); }
    const std::vector<uint32_t>& guidePositions() const { return queue_; }
    GameGuidePositionType currentGuidePosition() const { return current_; }
    size_t observerCount() const { return observers_.size(); }

private:
    bool makeArrow();

    engine::RefPtr<engine::Sprite> arrow_;
    Base::ObserverList<IGameUIObject> observers_;
    std::vector<uint32_t> queue_;
    GameGuidePositionType current_ = kNoGuidePosition;
};

}  // namespace Game
