// The village view: the node layers of the map inside a shake node, the adders that put every
// kind of map view on its layer, the map effects (explosions, particles, effect layouts,
// shake), the tutorial hand, the deploy-area outline's wrappers and the hooks of a mode change.
#pragma once

#include <string>
#include <vector>

#include "Base/GameTypes.h"
#include "Base/IntPoint2D.h"
#include "GameObject/MapPorts.h"
#include "Widgets/PanZoomLayer.h"
#include "engine/sprite.h"

namespace engine {
class FiniteTimeAction;
}

namespace Base {
class ShakeNode;
}

namespace Game {

class Building;
class BuildingBarrierSprite;
class BuildingSprite;
class Obstacle;
class OnMapSprite;
class OnMapSprite2;
class OutlineNode;
class Village;

class VillageLayer;

// The battle's touches (deployment), handled apart from building and visiting: the village layer
// hands battle-mode touches, taps and the end of a long hold to the installed handler.
class IBattleTouchHandler {
public:
    virtual ~IBattleTouchHandler() = default;
    virtual bool touchesBegan(VillageLayer& layer, const engine::ui::TouchSet& touches,
                              Touch::TouchArray& held) = 0;
    virtual bool touchesMoved(VillageLayer& layer, const engine::ui::TouchSet& touches,
                              Touch::TouchArray& held) = 0;
    virtual bool touchesEnd(VillageLayer& layer, const engine::ui::TouchSet& touches,
                            Touch::TouchArray& held) = 0;
    virtual void touchesSingleClicked(VillageLayer& layer, engine::Vec2 location) = 0;
    // The finger has been held long enough for the repeated deployment.
    virtual void startRepeatExpendTroop(VillageLayer& layer) = 0;
    // A mode change stops the repeated deployment.
    virtual void stopRepeatExpendTroop(VillageLayer& layer) { (void)layer; }
};

// Deployment by touch: the handler of a battle's touches (VillageLayerBattleTouch.cpp).
IBattleTouchHandler& deploymentByTouch();

// The ground picture's batch: grass, remains, barriers and the outline share its texture.
class GroundNode : public engine::SpriteBatch {
public:
    static constexpr unsigned kCapacity = 29;
    static GroundNode* create();
    bool init() override;
};

class VillageLayer : public PanZoomLayer, public Touch::ITouchUserDelegate, public IMapLayer {
public:
    // Map tags and depths the views and managers rely on.
    static constexpr int kTagBuildingToBuy = 2001;
    static constexpr int kTagOutline = 2002;
    static constexpr int kTagTombStone = 2003;
    static constexpr int kTagExplosion = 2005;
    static constexpr int kTagProjectileExplosion = 2006;
    static constexpr int kZBuildingToBuy = 10000;
    static constexpr int kZSkyLabels = -10000;
    static constexpr int kZExplosion = 9;
    static constexpr float kBackgroundScale = 4.3333f;
    static constexpr int kProjectileCannonBall = 11;
    static constexpr int kProjectileDragonBreath = 20;
    static constexpr int kSpellThunder = 1;

    ENGINE_CREATE_FUNC(VillageLayer)
    bool init() override;

    // Depths of the node layers inside the shake node (the background sprite is at 0).
    enum NodeLayer {
        Background = 0,
        Ground,
        Shadow,
        Spell,
        OverGround,
        Sky,
        SurfaceEffect,
        Bounce,
        Hud,
        kNodeLayerCount
    };
    engine::Node* nodeLayer(NodeLayer which) const { return layers_[which]; }

    virtual int getGameMode() const { return gameMode_; }
    virtual void setGameMode(int mode) { gameMode_ = mode; }
    virtual Base::ShakeNode* getShakeNode() const { return shake_; }
    virtual void setShakeNode(Base::ShakeNode* n) { shake_ = n; }
    virtual engine::Node* getSpellNode() const { return layers_[Spell]; }
    virtual void setSpellNode(engine::Node* n) { layers_[Spell] = n; }
    GroundNode* getGroundNode() const override { return ground_; }
    virtual void setGroundNode(GroundNode* n) {
        ground_ = n;
        layers_[Ground] = n;
    }
    virtual engine::Node* getShadowNode() const { return layers_[Shadow]; }
    virtual void setShadowNode(engine::Node* n) { layers_[Shadow] = n; }
    engine::Node* getOverGroundNode() const override { return layers_[OverGround]; }
    virtual void setOverGroundNode(engine::Node* n) { layers_[OverGround] = n; }
    virtual engine::Node* getSurfaceFxNode() const { return layers_[SurfaceEffect]; }
    virtual void setSurfaceFxNode(engine::Node* n) { layers_[SurfaceEffect] = n; }
    virtual engine::Node* getSkyNode() const { return layers_[Sky]; }
    virtual void setSkyNode(engine::Node* n) { layers_[Sky] = n; }
    virtual engine::Node* getBounceNode() const { return layers_[Bounce]; }
    virtual void setBounceNode(engine::Node* n) { layers_[Bounce] = n; }
    virtual engine::Node* getHUDNode() const { return layers_[Hud]; }
    virtual void setHUDNode(engine::Node* n) { layers_[Hud] = n; }
    virtual engine::Vec2 getPositionInCenter() const { return centre_; }
    virtual void setPositionInCenter(engine::Vec2 p) { centre_ = p; }
    engine::Sprite* getBackground() const { return background_; }

    // Touch handling stops for a mode switch (with the shake) and starts again after it.
    virtual void onGameModeChangeBegin();
    virtual void onGameModeChangeEnd();
    bool isChangingMode() const { return changing_; }

    // ---- touch (VillageLayerTouch.cpp) ----
    // The pan/zoom layer's user delegate, by game mode: true takes the event (no pan, no zoom).
    bool touchesBegan(const engine::ui::TouchSet& touches, Touch::TouchArray& held) override;
    bool touchesMoved(const engine::ui::TouchSet& touches, Touch::TouchArray& held) override;
    bool touchesEnd(const engine::ui::TouchSet& touches, Touch::TouchArray& held) override;
    // A tap at a window (world) location, by game mode.
    void touchesSingleClicked(engine::Vec2 location);
    void onClickAtTouchLocationForBuildMode(engine::Vec2 location);
    void onClickAtTouchLocationForVisitMode(engine::Vec2 location);
    void onLongTouchSelectBuilding(Building* building, engine::Vec2 location);
    // Battle touches go to this handler (not owned; null: they only pan and zoom).
    static void setBattleTouchHandler(IBattleTouchHandler* handler);
    static IBattleTouchHandler* battleTouchHandler();

    // The hold timer, every frame while on; stopping it zeroes the hold time.
    void scheduleSingleTouchForTroopTime();
    void unscheduleSingleTouchForTroopTime();
    void updateSingleTouchForTroopTime(float dt);
    bool isHoldTimerOn() const { return holdTimerOn_; }
    float getHoldTime() const { return holdTime_; }
    static constexpr float kLongTouchSeconds = 1.2f;
    static constexpr float kRepeatTroopSeconds = 0.2f;

    // Drag states.
    enum DragState { kDragNone = -1, kDragBegan = 0, kDragMoved = 1, kDragDangling = 2 };
    int getDragState() const { return dragState_; }
    void setDragStateNone() { dragState_ = kDragNone; }
    void setDragStateBegan() { dragState_ = kDragBegan; }
    void setDragStateMoved() { dragState_ = kDragMoved; }
    void setDragStateDangling() { dragState_ = kDragDangling; }
    bool getWallInRowSelected() const { return wallInRowSelected_; }
    void setWallInRowSelected(bool selected) { wallInRowSelected_ = selected; }
    bool isTapPending() const { return tapPending_; }
    void setTapPending(bool pending) { tapPending_ = pending; }
    engine::Vec2 getTouchBeginLocation() const { return touchBegin_; }
    void setTouchBeginLocation(engine::Vec2 location) { touchBegin_ = location; }
    Building* getCandidateBuilding() const { return candidate_; }
    Base::IntPoint2D getDragTile() const { return dragTile_; }
    Base::IntPoint2D getDragOffset() const { return dragOffset_; }
    // The tile under the building being bought (or dragged): drag tile + drag offset.
    Base::IntPoint2D getDropTile() const { return dragTile_ + dragOffset_; }

    // ---- coordinates (window locations are world points) ----
    engine::Vec2 touchLocationToMapPos(engine::Vec2 location) const;
    Base::IntPoint2D touchLocationToTilePos(engine::Vec2 location) const;
    static Base::IntPoint2D getMapPosOffsetInTilePos(engine::Vec2 a, engine::Vec2 b);
    Base::IntPoint2D getTouchLocationOffsetInTilePos(engine::Vec2 a, engine::Vec2 b) const;
    Base::IntPoint2D getTouchLocationOffsetInTilePos(engine::Vec2 location) const;
    void prepareForDragBegan(const Base::IntPoint2D& tile, engine::Vec2 location);

    // ---- hit tests ----
    Building* getBuildingAtTouchLocation(engine::Vec2 location) const;
    Obstacle* getObstaleBuildingAtTouchLocation(engine::Vec2 location) const;
    Building* getWallBuildingAtTouchLocation(engine::Vec2 location) const;
    bool isTouchLocationInBuilding(engine::Vec2 location, Building* building,
                                   const Base::IntPoint2D& tile) const;
    bool isTouchLocationInSingleWall(engine::Vec2 location, Building* building,
                                     const Base::IntPoint2D& tile) const;
    bool isTouchLocationInWalls(engine::Vec2 location, const std::vector<Building*>& walls) const;

    // ---- buying (VillageLayerBuying.cpp; the build manager drives it) ----
    void beginBuyBuilding(BuildingSprite* view);
    void beginBuyBuilding(BuildingSprite* view, const Base::IntPoint2D& tile);
    void endBuyBuilding(Building* building);
    void removeBuildingSpriteToBuy();
    void attachBuildingSpriteToBuy(Building* building);
    void createAndAttachFalseworkSpriteToBuy(Building* building);
    static constexpr int kEmptyFinderLimit = 15;

    // ---- battle: deployment by touch (VillageLayerBattleTouch.cpp, the battle touch handler
    // the layer installs) ----
    static constexpr float kHoldToRepeat = kRepeatTroopSeconds;
    static constexpr float kPanDistanceSquared = 25;
    static constexpr float kRepeatInterval = 0.1f;
    static constexpr float kRepeatIntervalFloor = 0.05f;
    // In a battle a tap deploys, a finger held still deploys its troop again and again.
    bool touchesBeganForBattleMode(const engine::ui::TouchSet& touches, Touch::TouchArray& held);
    bool touchesMovedForBattleMode(const engine::ui::TouchSet& touches, Touch::TouchArray& held);
    bool touchesEndForBattleMode(const engine::ui::TouchSet& touches, Touch::TouchArray& held);
    void onClickAtTouchLocationForBattleMode(engine::Vec2 location);
    // The repeated deployment: from every 0.1 s, faster as the hold goes on, down to 0.05 s.
    void scheduleRepeatExpendTroop();
    void unscheduleRepeatExpendTroop();
    void repeatExpendTroop(float dt);
    bool isRepeatingExpendTroop() const { return repeatOn_; }
    static float repeatIntervalAfter(float seconds);
    // The selected troop, hero or spell at a world location, with the checks and prompts.
    void expendSelectedUnit(engine::Vec2 location);
    void expendSelectedHero(engine::Vec2 location);
    void expendSelectedSpell(engine::Vec2 location);
    void expendUnit(UnitType type, int level, engine::Vec2 location);
    void expendHero(HeroType type, int level, engine::Vec2 location);

    virtual bool getOutlindDisappear() const { return outlineDisappear_; }
    virtual void setOutlindDisappear(bool disappear) { outlineDisappear_ = disappear; }
    virtual float getrepeatTime() const { return repeatTime_; }
    virtual void setrepeatTime(float t) { repeatTime_ = t; }

    // Removes, with clean-up, every child of the ground, shadow, over-ground, surface-effect,
    // sky, bounce, HUD and spell layers, and forgets the effect batch.
    void clearGameObjects();

    // The zoom a running zoom animation ends at; the current scale while none is set (0).
    void setTargetScale(float s) { targetScale_ = s; }
    float getTargetScale() const { return targetScale_ != 0 ? targetScale_ : scale(); }
    float storedTargetScale() const { return targetScale_; }

    // ---- adders (map positions unless the name says node position) ----
    void AddBuildingSprite(OnMapSprite2* view, engine::Vec2 mapPos);
    void AddObstacleSprite(OnMapSprite2* view, engine::Vec2 mapPos);
    void AddUnitSprite(OnMapSprite* view, engine::Vec2 mapPos, float z, bool flying);
    void AddHeroSprite(OnMapSprite* view, engine::Vec2 mapPos, float z, bool flying);
    void AddUnitShadowSprite(OnMapSprite* shadow, bool flying, engine::Vec2 mapPos);
    void AddProjectileSprite(OnMapSprite* view, engine::Vec2 mapPos);
    void AddProjectileSprite(OnMapSprite* view, engine::Vec2 mapPos, float z);
    void AddSpellSprite(OnMapSprite* view, engine::Vec2 mapPos);
    void AddGrassSprite(engine::Node* sprite, engine::Vec2 nodePos);
    void AddBuildingShadowSprite(engine::Node* sprite, engine::Vec2 nodePos);
    void AddBuildingRelicSprite(engine::Node* sprite, engine::Vec2 nodePos);
    // The barrier places itself: lowered below the building by its size class.
    void AddBarrierSprite(BuildingBarrierSprite* barrier, engine::Vec2 nodePos);
    void AddBuildingBarSprite(engine::Node* node, engine::Vec2 nodePos);
    void AddBuildingLevelLabel(engine::Node* node, engine::Vec2 nodePos);
    void AddBuildingNameLabel(engine::Node* node, engine::Vec2 nodePos);
    void AddDeathSprite(engine::Node* node, engine::Vec2 nodePos, int z);
    void AddUnitGhostSprite(engine::Node* sprite, engine::Vec2 nodePos, int z);
    void AddUnitTombStoneSprite(OnMapSprite* sprite, engine::Vec2 mapPos);
    // does nothing on purpose: no clan-tower animation on the map
    void AddClanTowerAnim(engine::Vec2) {}
    // Hides (keeps) every tombstone.
    void RemoveUnitTombStoneSprites();

    // ---- effects (node positions) ----
    void cacheExplosionFrameAnimation();
    void playRocketEffect(engine::Vec2 p) override;
    void playMortarEffect(engine::Vec2 p) override;
    void playNeskAndPavoEffect(engine::Vec2 p);
    void playExpendUnitEffect(engine::Vec2 p);
    void playWizardEffect(engine::Vec2 p) override;
    void playExplosionEffect(engine::Vec2 p) override;
    void clearExplosionSprite(engine::Node* sprite);
    void playEffectWithCCB(engine::Vec2 p, const std::string& layoutFile) override;
    void playParticleEffectOnSurface(const std::string& plist, engine::Vec2 p, int z) override;
    void playParticleEffectOnSurfaceWithScale(const std::string& plist, engine::Vec2 p, int z,
                                              float scale) override;
    void playParticleEffectOnBottom(const std::string& plist, engine::Vec2 p);
    void playEffectHealing(engine::Vec2 p);
    // Shows nothing: only a name is picked.
    void playDragonEffect(engine::Vec2 p, int type);
    void startShake();
    void stopShake();
    engine::SpriteBatch* getEffectBatch() const { return effectBatch_; }

    // ---- the tutorial hand ----
    void showGuideHandsOnScreen();
    void removeGuideHandsOnScreen();
    void showGuideRingOnScreen();
    void hideGuideRingOnScreen();
    bool hasGuideHands() const { return guideHand_ != nullptr; }
    engine::Sprite* getGuideHand() const { return guideHand_; }
    engine::Sprite* getGuideRing() const { return guideRing_; }

    // ---- the deploy-area outline (the ground node's child with tag 2002, made on demand) ----
    OutlineNode* getOutline() const;
    void showOutline();
    void showOutlineBattleBegin();
    void disappearOutlineBattleBegin();
    void disableOutline();
    void switchOutlineMode();
    bool isOutlineShown() const { return outlineShown_; }

private:
    OutlineNode* createOutline();
    // The outline (made when missing) and the village in the scene; false (logged) without either.
    bool outlineAndVillage(OutlineNode*& outline, Village*& village);
    // Troops and heroes: the sky raised by z when flying, else the over-ground.
    void addFlyingOrGround(OnMapSprite* view, engine::Vec2 mapPos, float z, bool flying);
    engine::SpriteBatch* effectBatch();
    engine::Sprite* addExplosionSprite(const char* firstFrame, float scale, engine::Vec2 p, float dy,
                                       int tag);
    void runExplosion(engine::Sprite* sprite, engine::FiniteTimeAction* animation);
    void addParticles(const std::string& plist, engine::Vec2 p, engine::Node* layer, int z, float scale);

    Base::ShakeNode* shake_ = nullptr;
    engine::Sprite* background_ = nullptr;
    GroundNode* ground_ = nullptr;
    engine::Node* layers_[kNodeLayerCount] = {};
    engine::SpriteBatch* effectBatch_ = nullptr;
    engine::Sprite* guideHand_ = nullptr;
    engine::Sprite* guideRing_ = nullptr;
    int gameMode_ = 0;
    bool changing_ = false;
    bool outlineDisappear_ = false;
    bool outlineShown_ = false;
    float targetScale_ = 0;
    float repeatTime_ = 0;
    bool repeatOn_ = false;

    // ---- touch state ----
    bool buildTouchesBegan(engine::Vec2 location);
    bool buildTouchesMoved(engine::Vec2 location);
    bool buildTouchesEnd(engine::Vec2 location);
    bool buyTouchesBegan(engine::Vec2 location);
    bool buyTouchesMoved(engine::Vec2 location);
    // The candidate under the finger (a selected row's wall first).
    Building* candidateAt(engine::Vec2 location) const;
    // The finger may end as a tap; with a candidate the hold timer starts.
    void armTap(engine::Vec2 location, Building* candidate);
    // Lifting or moving the selected building (or its row) by the offset.
    void dragSelectedTo(const Base::IntPoint2D& offset, bool lifting);
    bool dropSelected();
    bool abortDrag();
    // Whether every wall of the selected row fits at the tile under its sprite moved by delta.
    bool wallRowFits(engine::Vec2 delta) const;
    // The row's walls dropped (each moved first when `move`), shown normal unless `keepTint`
    // says otherwise, the row ended and `select` (when given) selected.
    void releaseWallRow(bool move, Building* select, Building* keepTintA, Building* keepTintB);
    // Puts the selected row down where its walls stand; then selects the wall at the selected
    // index (or drops the selection).
    void putWallRowDown(bool selectWall);
    engine::Node* spriteToBuy() const;

    int dragState_ = kDragNone;
    bool wallInRowSelected_ = false;
    bool tapPending_ = false;
    engine::Vec2 touchBegin_;
    Building* candidate_ = nullptr;
    engine::Vec2 dragStart_;
    Base::IntPoint2D dragTile_;
    Base::IntPoint2D dragOffset_;
    bool holdTimerOn_ = false;
    float holdTime_ = 0;
    engine::Vec2 centre_;
};

}  // namespace Game
