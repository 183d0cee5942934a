// The view of one building on the village map and the base of the building kinds. The model
// drives it through IBuildingObserver, the scene and the managers through IBuildingView (found
// by building id); the view keeps no pointer back to the model. Grass,
// shadow, barrier, bar and labels live in the village layer's node layers and are attached by
// the mode managers; the view moves, shows and hides them.
#pragma once

#include <string>

#include "Base/GameTypes.h"
#include "GameObject/Building/BuildingView.h"
#include "GameObject/Misc/AmazingCircle.h"
#include "GameObject/OnMapSprite.h"
#include "Village/Building/IBuildingObserver.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"

namespace Game {

struct BuildingEntry;
struct EffectEntry;

class CushionSprite;
class ResourceIconSprite;
class UnitProcessBarLayer;

class BuildingSprite : public OnMapSprite2,
                       public IBuildingObserver,
                       public IBuildingView,
                       public IAmazingCircleObserver {
public:
    static constexpr int kTagHitEffect = 3;
    static constexpr float kHitWatchInterval = 0.1f;
    static constexpr int kHitWatchUnchangedTicks = 49;  // the bar goes on the 50th quiet tick
    static constexpr float kScaleDownDelay = 0.35f;
    static constexpr float kClearDelay = 0.7f;
    static constexpr int kZLifted = 10000;
    static constexpr int kZRangeRing = 5;
    static constexpr int kTagGunSight = 1;
    static constexpr int kTagCollectArrow = 2015;
    static constexpr float kRingFadeTime = 0.2f;
    static constexpr float kRingFromShare = 0.6f;

    // The kind's view of the type; null (with a log line) for a type that has none.
    static BuildingSprite* create(BuildingType type, int level);
    static BuildingSprite* getSpriteFromCCNode(engine::Node* node);
    // Whether the kind shows its attack-range ring while selected.
    static bool hasRangeRing(int type);
    ~BuildingSprite() override;

    bool init() override;
    // The buildings-table row of the view's type and level; null (a failed check) when missing.
    BuildingEntry* getBuildingEntry() const;

    // ---- IBuildingObserver ----
    int getBuildingType() override { return type_; }
    void removeObserverFromParent() override;
    void onChangeMapPosition(const engine::Vec2& mapPos) override;
    void onChangeLevel(int level, int previous) override;
    void onChangeHitPoint(int hp, int maxHp, UnitType attacker) override;
    void onChangeHitPoint(int hp, int maxHp, HeroType attacker) override;
    void onBuildingDestroyed() override;
    void onUnselect() override;
    void onReset(const engine::Vec2& mapPos) override;
    void onLiftChangeMapPosition(const engine::Vec2& mapPos, bool canDrop) override;
    void onChangeWallSelectIndicatorPos() override;
    // does nothing on purpose: the ring needs no step once it has faded in
    void onAmazingCircleFadeInFinish() override {}
    void onAmazingCircleFadeOutFinish() override;
    void onLift(int width) override;
    void onDrop() override;
    bool onCheckUnitCanFireOnTop() override { return false; }
    bool onCheckUnitFireFinishOnTop() override { return false; }
    void onChangGameMode() override;
    // A troop or hero picked the building: the marker, once at a time, only away from home.
    void onTouchFindTarget() override;
    static void setGunSightAnimation();
    void setGunSightUnvisible();
    bool isGunSightShown() const { return gunSightShown_; }
    void onRemove() override;

    // ---- IBuildingView ----
    void onSelect(VillageLayer* layer, int width) override;
    void onWallsSelectIndicatorFadeIn(int width, int height, WallSelectDirection direction,
                                      int rotation) override;
    void onWallsSelectIndicatorFadeOut() override;
    void onBuildingSelectIndicatorFadeIn(int width) override;
    void onBuildingSelectIndicatorFadeOut() override;
    void onSetWallZOrder(float z) override;
    void onChangeBuildingColorToTint(const ShaderColor& colour) override;
    void onChangeBuildingColorToNormal() override;
    // (guide arrows: BuildingSpriteBars.cpp)
    void addGameGuideArrow() override;
    void removeGameGuideArrow() override;
    void setGuideArrowVisible(bool visible) override;
    void changeGameGuideArrowPos(GameGuideArrowPos pos) override;

    // ---- bars, collect icons, resource pops and guide arrows (BuildingSpriteBars.cpp) ----
    static constexpr int kTagCollectFade = 1111;
    static constexpr int kTagCampFull = 2014;
    static constexpr int kTagBarHeroIcon = 2015;
    static constexpr int kZOverlay = 3;
    static constexpr int kZArrow = 6;
    static constexpr float kCollectFadeTime = 0.25f;
    void setVisibleOnUpgrade(int seconds) override;
    void onUpgrade(int seconds, int percent) override;
    void setVisibleOnDonation(int seconds) override;
    void onDonation(int seconds, int percent) override;
    void setVisibleOnHealing(bool show, int heroId) override;
    void onHealing(int hp, int maxHp, int heroId) override;
    void onCurrentStorage(int value, int previous, int capacity) override;
    void onPopResource(int percent) override;
    void onPopCollectIcon(unsigned char resource, bool highlight) override;
    void onChangeOpacityOfResourceCollectIcon(int opacity) override;
    void onBeginFadeInResourceCollectIcon() override;
    void onBeginFadeOutResourceCollectIcon() override;
    void onHideResourceCollectIcon() override;
    void onResourceCollectorSelected(unsigned int amount, int percent) override;
    void onPopCampFullSprite() override;
    void SetFullUnVisible() override;
    void indicatorCollect() override;
    // The fade action's callback.
    void updateOpacityOfResourceCollectIcon(int opacity);
    // The collect icon of collectors, then the guide arrow when the guide's step names the kind.
    virtual void addBuildingRelatedSprites();
    void addBuildingIcon();
    // The collect icon was touched: the home village's building under the view collects.
    virtual void onResourceIconTouched();
    // The collected amount rising over the view; each number leaves at the end of its own run.
    void showResourceNumber(unsigned amount);
    void resetResourceNumberLabel(engine::Node* label);
    // The caption above a showing bar while the view is selected.
    void updateNameAndLevel();
    // The size suffix of the collect particles for a collected share of the capacity.
    static const char* collectParticleSuffix(int percent);
    // The storage look for a fill fraction: 0 empty .. 3 full; -1 leaves the look as it is.
    static int storageAnimationIndex(float fraction);
    // The bounce of the arrows: base point b, height a, for ever.
    static engine::Action* arrowBounce(engine::Vec2 b, float a);
    ResourceIconSprite* getCollectIcon() const { return collectIcon_; }
    engine::Node* getNumberLabel() const { return numberLabel_; }
    engine::Sprite* getGuideArrow() const { return guideArrow_; }
    engine::Sprite* getCollectArrow() const { return collectArrow_; }
    int getHealingHeroId() const { return healingHeroId_; }

    // ---- the purchase buttons in the build pop-up layer (BuildingSpriteShop.cpp) ----
    static constexpr int kTagBuyYes = 2010;
    static constexpr int kTagBuyNo = 2011;
    static constexpr int kBuyButtonPriority = -130;
    virtual void createShopButtons();
    virtual void removeShopButtons();
    virtual void setYesButtonEnabled(bool enabled);
    void onBuyBuildingYes(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onBuyBuildingNo(engine::RefCounted* sender, engine::ui::ControlEvent event);
    // The gem offer for the resource short of the building being bought.
    void offerGemsForPurchase();
    void gemFinishBuildingCallback(engine::Node* node, void* data);

    // The delayed removal of a destroyed or mode-changed view.
    void clearBuildingSprite(float dt);
    void scaleBuildingSprite(float dt);
    void playParticleEffect(const std::string& plist, engine::Vec2 p);

    // Hit points: the bar shows while hits come, and hides 5 s after the last.
    void onChangeHitValue(int hp, int maxHp);
    void setLastAttackHPvalue(int hp);
    void checkHitPointChange(float dt);
    void setHitPointBarUnvisible();
    void playHitAnimation();
    static void setBuildingHitAnimation();
    void reSetHitAnimationTag();

    // While a bought building is placed: no barrier move, the confirm button follows.
    void onLiftChangeMapPositionForBuying(const engine::Vec2& mapPos, bool canDrop);
    // Level and name labels above the view (above the bar when it shows).
    void placeLabels();

    // The range ring: from 0.6 R to R in 0.2 s (R the row's attack range), and back.
    void beginAttackRangeIndicatorFadeIn(engine::Node* parent);
    void beginAttackRangeIndicatorFadeIn(engine::Node* parent, float duration, float fromRadius,
                                         float toRadius, float minRangeRatio);
    void beginAttackRangeIndicatorFadeOut();
    void beginAttackRangeIndicatorFadeOut(float duration, float fromRadius, float toRadius);
    AmazingCircle* getAttackRangeIndicator() const { return ring_; }
    void setAttackRangeIndicator(AmazingCircle* ring) { ring_ = ring; }

    // The placement cushion, a child at z -1 while the building is lifted.
    void createCushion(int width);
    void removeCushion();
    void showCushion(bool canDrop);
    CushionSprite* getCushion() const { return cushion_; }
    void setCushion(CushionSprite* c) { cushion_ = c; }

    // Grass, shadow and barrier leave their layers and are forgotten.
    void removePeripheralSprites();

    engine::Node* getGrass() const { return grass_; }
    void setGrass(engine::Node* n) { grass_ = n; }
    engine::Node* getShadow() const { return shadow_; }
    void setShadow(engine::Node* n) { shadow_ = n; }
    OnMapSprite* getBarrier() const { return barrier_; }
    void setBarrier(OnMapSprite* n) { barrier_ = n; }
    UnitProcessBarLayer* getBuildingBar() const { return bar_; }
    void setBuildingBar(UnitProcessBarLayer* bar) { bar_ = bar; }
    engine::TextLabel* getBuildLevelLabel() const { return levelLabel_; }
    void setBuildLevelLabel(engine::TextLabel* l) { levelLabel_ = l; }
    engine::TextLabel* getBuildNameLabel() const { return nameLabel_; }
    void setBuildNameLabel(engine::TextLabel* l) { nameLabel_ = l; }
    int getBuildingId() const { return id_; }
    // The view enters the registry under its building's id.
    void setBuildingId(int id);
    void setBuildingType(BuildingType type) { type_ = type; }
    int getBuildingLevel() const { return level_; }
    void setBuildingLevel(int level) { level_ = level; }
    bool getIsSelected() const { return selected_; }
    void setIsSelected(bool s) { selected_ = s; }

    bool isHitCheckRunning() const { return hitCheckRunning_; }
    bool isHitEffectPlaying() const { return hitEffectPlaying_; }
    engine::Sprite* getHitEffect() const { return hitEffect_; }
    const EffectEntry* getEffectEntry() const { return effect_; }

private:
    // The bar sits one frame height above the view.
    void placeBar();
    // The ring's radius: the row's attack range on the map (0 without a row).
    float attackRangeRadius() const;

    EffectEntry* effect_ = nullptr;
    engine::Node* grass_ = nullptr;
    CushionSprite* cushion_ = nullptr;
    engine::Node* shadow_ = nullptr;
    OnMapSprite* barrier_ = nullptr;
    AmazingCircle* ring_ = nullptr;
    UnitProcessBarLayer* bar_ = nullptr;
    engine::TextLabel* levelLabel_ = nullptr;
    engine::TextLabel* nameLabel_ = nullptr;
    int id_ = 0;
    BuildingType type_{};
    int level_ = 0;
    bool selected_ = false;
    bool hitCheckRunning_ = false;
    int lastSeenHp_ = 0;
    int currentHp_ = 0;
    int unchangedCount_ = 0;
    bool hitEffectPlaying_ = false;
    bool gunSightShown_ = false;
    engine::Sprite* hitEffect_ = nullptr;
    ResourceIconSprite* collectIcon_ = nullptr;
    engine::Node* numberLabel_ = nullptr;
    engine::Sprite* guideArrow_ = nullptr;  // retained by the view
    engine::Sprite* collectArrow_ = nullptr;
    int healingHeroId_ = 0;
};

}  // namespace Game
