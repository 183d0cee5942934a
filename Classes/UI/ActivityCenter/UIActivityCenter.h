// The activity centre: bulletins, login rewards, the invitation code, the hero come-back offer.
#pragma once

#include "Base/ObserverList.h"
#include "UI/VillageObserverAdapters.h"
#include "engine/scene.h"

namespace Game {

// PENDING: its pages come with the activity screens; until then it holds the village-observer
// registration its opener made and drops it when it leaves the scene.
class UIActivityCenter : public engine::Layer, public GiftCodeObH {
public:
    ENGINE_CREATE_FUNC(UIActivityCenter)
    static UIActivityCenter* InitActivityCenterLayer() { return create(); }
    void holdVillageRegistration(Base::ObserverRegistration registration) {
        registration_ = std::move(registration);
    }
    bool observesVillage() const { return registration_.active(); }
    void setCurRightLayer(int page) { page_ = page; }
    int getCurRightLayer() const { return page_; }
    void onExit() override {
        registration_.reset();
        engine::Layer::onExit();
    }

private:
    Base::ObserverRegistration registration_;
    int page_ = 0;
};

}  // namespace Game
