// The build-confirm bubble over a building being placed: the building view puts its confirm
// (tag 2010) and cancel (tag 2011) buttons into it; in the tutorial it carries the guide's
// arrow over the confirm button.
#pragma once

#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace Game {

class PopYesOrNoLayer : public engine::Layer {
public:
    static constexpr int kConfirmTag = 2010;
    static constexpr int kArrowZ = 6;

    ENGINE_CREATE_FUNC(PopYesOrNoLayer)
    bool init() override;
    // Once: a second call keeps the arrow and its bounce.
    void addGameGuideArrow();
    void removeGameGuideArrow();
    engine::Sprite* guideArrow() const { return arrow_.get(); }

private:
    engine::RefPtr<engine::Sprite> arrow_;
};

}  // namespace Game
