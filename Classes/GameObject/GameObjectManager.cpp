/*
 * Makes views on request, in many cases by passing the arguments to the view class's own create,
 * so that its result goes straight to the caller. Troops take a longer path: createUnit looks
 * first in the stock that prepareUnits filled for that exact type and level, and falls back to
 * makeUnit when nothing is waiting. Shadows come from a second stock that is not split by kind,
 * and dropPreparedUnits empties both. The other choices made here are a relic's picture by a
 * random draw, a building's bar by the village in the scene, and the caption texts.
 */
#include "GameObject/GameObjectManager.h"

#include "DataManager/BuildingTable.h"
#include "DataManager/LabelFormat.h"
#include "GameObject/Building/BuildingSprite.h"
#include "GameObject/Hero/HeroShadowSprite.h"
#include "GameObject/Hero/HeroSprite.h"
#include "GameObject/Misc/AmazingCircle.h"
#include "GameObject/Misc/BuildingDecorations.h"
#include "GameObject/Misc/DeathSprite.h"
#include "GameObject/Misc/UnitProcessBarLayer.h"
#include "GameObject/Misc/UnitRemains.h"
#include "GameObject/Obstacle/ObstacleSprite.h"
#include "GameObject/Projectile/ProjectileSprite.h"
#include "GameObject/Unit/UnitKinds.h"
#include "Misc/Singleton.h"
#include "Village/CosmeticRandom.h"
#include "Village/VillageManager.h"
#include "Widgets/GameServices.h"
#include "Widgets/UiResolutionSetup.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"

namespace Game {

AmazingCircle* GameObjectManager::createAmazingCircle(float ratio) { return AmazingCircle::create(ratio); }

const char* GameObjectManager::relicFrameOf(int draw) {
    // Both limits are inclusive, so of the draws 0 to 99, 31 give the first picture, 30 the second
    // and 39 the last; a draw of 60 still gives "Relic_1.png".
    if (draw <= 30) return "Relic_2.png";
    if (draw <= 60) return "Relic_1.png";
    return "Relic_0.png";
}

engine::Sprite* GameObjectManager::createBuildingRelic(BuildingType, int) {
    // The cast cuts the fraction off: 0.309 becomes 30 and gives "Relic_2.png", while 0.31 becomes
    // 31 and gives "Relic_1.png".
    const int draw = static_cast<int>(cosmeticRandom().fraction() * 100);
    return engine::Sprite::createWithFrameName(relicFrameOf(draw));
}

namespace {
// The drawing scale of each kind's sheet; 0 keeps the view's own.
float unitAnimScale(UnitType type) {
    switch (type) {
        case kUnitArcher:
        case kUnitWizard:
            return 2.2f;
        case kUnitGoblin:
        case kUnitHealer:
            return 3.0f;
        case kUnitGiant:
            return 2.5f;
        case kUnitBalloonGoblin:
            return 2.1f;
        case kUnitDragon:
        case kUnitFarmer:
            // makeUnit calls setUnitAnimScale for scales above 0 only, so these two kinds skip the
            // call.
            return 0;
        default:
            return 2.0f;
    }
}
}  // namespace

namespace {
// A view made ahead, handed over as a fresh one is: one release at the end of the frame.
template <class View>
View* takePrepared(std::vector<engine::RefPtr<engine::RefCounted>>& prepared) {
    if (prepared.empty()) return nullptr;
    // The cast is unchecked, so a list must hold views of the one class it is asked for.
    auto* view = static_cast<View*>(prepared.back().get());
    // The list may hold the last reference, so the view is retained before pop_back gives that one
    // up; in the other order it could be destroyed here. manage then takes over the added
    // reference.
    view->retain();
    prepared.pop_back();
    return engine::manage(view);
}
}  // namespace

UnitSprite* GameObjectManager::createUnit(UnitType type, int level) {
    // The key is the exact pair, so a view made ahead for level 3 is not handed out for level 4.
    // find is used because operator[] would add an empty list for each kind asked for.
    if (auto it = preparedUnits_.find({type, level}); it != preparedUnits_.end())
        if (auto* view = takePrepared<UnitSprite>(it->second)) return view;
    return makeUnit(type, level);
}

void GameObjectManager::prepareUnits(UnitType type, int level, size_t count) {
    // Counts what is already waiting: with 3 views in the list and a count of 5, two views and up
    // to two shadows are added. A list that is already longer than count is not shortened.
    Prepared& views = preparedUnits_[{type, level}];
    while (views.size() < count) {
        UnitSprite* view = makeUnit(type, level);
        // A failure ends the whole call. A null put in the list would count as a waiting view and
        // be dereferenced by takePrepared.
        if (!view) return;
        views.emplace_back(static_cast<engine::RefCounted*>(view));
        // A shadow that cannot be made is left out, and the view stays in stock; createUnitShadow
        // makes one on demand once its stock is empty.
        if (UnitShadowSprite* shadow = UnitShadowSprite::create())
            preparedShadows_.emplace_back(static_cast<engine::RefCounted*>(shadow));
    }
}

size_t GameObjectManager::preparedUnits(UnitType type, int level) const {
    auto it = preparedUnits_.find({type, level});
    return it == preparedUnits_.end() ? 0 : it->second.size();
}

void GameObjectManager::dropPreparedUnits() {
    // Releases just the stock's own references; views already handed out are no longer in these
    // lists.
    preparedUnits_.clear();
    preparedShadows_.clear();
}

UnitSprite* GameObjectManager::makeUnit(UnitType type, int level) {
    // A range test, so it relies on the unit types lying without foreign values between these two.
    if (type < kUnitBarbarian || type > kUnitFarmer) {
        engine::log("createUnit: unknown building type\n");
        return nullptr;
    }
    UnitSprite* view = createUnitSprite(type, level);
    if (!view) return nullptr;
    // Scale, bar and level are set here once, so a view from the stock and a fresh one reach the
    // caller in the same condition.
    if (const float scale = unitAnimScale(type); scale > 0) view->setUnitAnimScale(scale);
    view->addHitPointBar();
    view->setUnitLevel(level);
    return view;
}

UnitShadowSprite* GameObjectManager::createUnitShadow() {
    if (auto* shadow = takePrepared<UnitShadowSprite>(preparedShadows_)) return shadow;
    return UnitShadowSprite::create();
}
HeroSprite* GameObjectManager::createHero(HeroType type, int level) {
    return HeroSprite::create(type, level);
}
HeroShadowSprite* GameObjectManager::createHeroShadow() { return HeroShadowSprite::create(); }
UnitTombStoneSprite* GameObjectManager::createUnitTombStone() { return UnitTombStoneSprite::create(); }
UnitGhostSprite* GameObjectManager::createUnitGhost() { return UnitGhostSprite::create(); }
DeathSprite* GameObjectManager::createDeathSprite() { return DeathSprite::create(); }
ClanTowerSprite* GameObjectManager::createClanTower() { return ClanTowerSprite::create(); }

BuildingSprite* GameObjectManager::createBuilding(BuildingType type, int level) {
    return BuildingSprite::create(type, level);
}

ObstacleSprite* GameObjectManager::createObstacle(ObstacleTypes type) {
    return ObstacleSprite::createObstacle(type);
}

ProjectileSprite* GameObjectManager::createProjectile(ProjectileType type, int level,
                                                      std::string effectName) {
    return ProjectileSprite::create(type, level, std::move(effectName));
}

engine::Sprite* GameObjectManager::createGrassSprite(int size) { return GrassSprite::create(size); }

BuildingShadowSprite* GameObjectManager::createBuildingShadow(int buildingW) {
    return BuildingShadowSprite::create(buildingW);
}

BuildingBarrierSprite* GameObjectManager::createUpgradeSprite(int size) {
    return BuildingBarrierSprite::create(size);
}

int GameObjectManager::buildingBarTypeFor(bool homeInScene) {
    return homeInScene ? kBarTypeBuildingCountDown : kBarTypeBuildingHitPoint;
}

UnitProcessBarLayer* GameObjectManager::createBuildingBar(engine::Size) {
    Village* home = Misc::Singleton<VillageManager>::Instance()->getHomeVillage();
    // The test for null comes first because two null pointers compare equal: with no home village
    // and none in the scene, the count-down bar would be chosen.
    const bool homeInScene = home && serviceVillageInScene() == home;
    return UnitProcessBarLayer::create(static_cast<BarType>(buildingBarTypeFor(homeInScene)));
}

namespace {
// The limit given to both caption cuts, so a long translation or building name is shortened
// instead of growing over the map.
constexpr size_t kCaptionBuffer = 64;
constexpr const char* kCaptionFont = "main.ttf";
}  // namespace

engine::TextLabel* GameObjectManager::createBuildingLevel(int level) {
    const std::string text = formatLabelCut(kCaptionBuffer, "BUILDING_LEVEL", level);
    return engine::TextLabel::create(text, kCaptionFont, isPhoneScreen() ? 18 : 22);
}

engine::TextLabel* GameObjectManager::createBuildingName(BuildingType type, int level) {
    // The table is searched with an 8-bit level, so levels must stay within 0 to 255. Without a
    // row the caption is empty text, and a label is still asked for.
    const BuildingEntry* row = findBuilding(type, static_cast<uint8_t>(level));
    const std::string name = cutToBuffer(row ? row->getName() : "", kCaptionBuffer);
    return engine::TextLabel::create(name, kCaptionFont, isPhoneScreen() ? 16 : 21);
}

}  // namespace Game
