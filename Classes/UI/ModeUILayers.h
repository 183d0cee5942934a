// The HUDs of battle, replay and visit mode.
// PENDING: their panels come with the battle, replay and visit HUDs; until then they are bare
// layers (the visit HUD with its building bar) and the battle HUD's operations only log.
#pragma once

#include "UI/BuildingInfoLayer.h"
#include "UI/UIBaseLayer.h"

namespace Game {

class PVPUILayer : public UIBaseLayer {
public:
    ENGINE_CREATE_FUNC(PVPUILayer)
    int getMode() const override { return 1; }
    void setSurrenderText();
    void removeTroopTipsLabel();

    // What the HUD root passes on in a battle.
    virtual void onBattleWaitingCountdown(int /*seconds*/) {}
    virtual void onBattleCountdown(int /*seconds*/) {}
    virtual void setGoalPercentage(int /*percent*/) {}
    virtual void updateUnitCountInTroopBoard(int /*type*/, int /*level*/, int /*count*/) {}
    virtual void updateHeroCountInTroopBoard(int /*heroType*/) {}
    virtual void updateClanCountInTroopBoard() {}
    virtual void updateBattleBegin() {}
    virtual void updateBattleEnd() {}
};

class UIReplayLayer : public UIBaseLayer {
public:
    ENGINE_CREATE_FUNC(UIReplayLayer)
    static UIReplayLayer* initUIReplayLayer() { return create(); }
    int getMode() const override { return 2; }
};

class UIVisitLayer : public UIBaseLayer {
public:
    ENGINE_CREATE_FUNC(UIVisitLayer)
    static UIVisitLayer* initUIVisitLayer() { return create(); }
    bool init() override {
        if (!UIBaseLayer::init()) return false;
        infoBar_ = BuildingInfoLayer::create();
        if (infoBar_) addChild(infoBar_, 0, BuildingInfoLayer::kTag);
        return true;
    }
    int getMode() const override { return 3; }
    // The visit HUD's own bar, always present.
    BuildingInfoLayer* getBuildingInfoLayer() const override { return infoBar_; }

private:
    BuildingInfoLayer* infoBar_ = nullptr;
};

}  // namespace Game
