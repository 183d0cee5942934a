// The village view: the node layers of the map inside a shake node, the game mode of the view
// and the hooks of a mode change.
#pragma once

#include "Widgets/PanZoomLayer.h"

namespace Game {

class VillageLayer : public PanZoomLayer {
public:
    ENGINE_CREATE_FUNC(VillageLayer)
    bool init() override;

    // Depths of the node layers inside the shake node.
    enum NodeLayer { Background = 0, Ground, Shadow, Spell, OverGround, Sky, SurfaceEffect, Bounce, Hud, kNodeLayerCount };
    engine::Node* nodeLayer(NodeLayer which) const { return layers_[which]; }

    void setGameMode(int mode) { gameMode_ = mode; }
    int getGameMode() const { return gameMode_; }
    void onGameModeChangeBegin() { changing_ = true; }
    void onGameModeChangeEnd() { changing_ = false; }
    bool isChangingMode() const { return changing_; }

    void setOutlindDisappear(bool disappear) { outlineDisappear_ = disappear; }
    bool getOutlindDisappear() const { return outlineDisappear_; }
    void showOutlineBattleBegin() { outlineShown_ = true; }
    bool isOutlineShown() const { return outlineShown_; }
    void cacheExplosionFrameAnimation() {}
    void showGuideHandsOnScreen() { guideHands_ = true; }
    void removeGuideHandsOnScreen() { guideHands_ = false; }
    bool hasGuideHands() const { return guideHands_; }

    // Removes, with clean-up, every child of the ground, shadow, over-ground, surface-effect,
    // sky, bounce, HUD and spell layers.
    void clearGameObjects();

    // The scale the view settles to (0: none) and the point it centres on.
    void setTargetScale(float s) { targetScale_ = s; }
    float getTargetScale() const { return targetScale_; }
    void setPositionInCenter(engine::Vec2 p) { centre_ = p; }
    engine::Vec2 getPositionInCenter() const { return centre_; }

private:
    engine::Node* shake_ = nullptr;
    engine::Node* layers_[kNodeLayerCount] = {};
    int gameMode_ = 0;
    bool changing_ = false;
    bool outlineDisappear_ = true;
    bool outlineShown_ = false;
    bool guideHands_ = false;
    float targetScale_ = 0;
    engine::Vec2 centre_;
};

}  // namespace Game
