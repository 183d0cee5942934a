// The battle mode's scene side: the views of the attacker's troops, heroes and projectiles, the
// defender's cannons turning with their models, and what a deployment plays and shows.
#include "AppDelegate/AudioManager.h"
#include "AppDelegate/GameManager.h"
#include "Base/FailedCheck.h"
#include "DataManager/CharacterTable.h"
#include "GameManager/BattleManager.h"
#include "GameObject/Building/DefenceBuildingSprites.h"
#include "GameObject/GameObjectManager.h"
#include "GameObject/Hero/HeroShadowSprite.h"
#include "GameObject/Hero/HeroSprite.h"
#include "GameObject/Misc/UnitRemains.h"
#include "GameObject/Unit/UnitSprite.h"
#include "Misc/Singleton.h"
#include "Projectile/IProjectileObserver.h"
#include "SceneManager/MainScene.h"
#include "SceneManager/VillageLayer.h"
#include "UI/ModeUILayers.h"
#include "UI/VillageModeLayer.h"
#include "Village/Battle/BattleWorld.h"
#include "Village/Building/Building.h"
#include "Village/Village.h"
#include "Village/VillageBattle.h"

namespace Game {

namespace {

VillageLayer* layer() { return GameManager::getInstance()->getVillageLayer(); }

// PENDING: the projectiles' own views come with the view factory's createProjectile; until then
// a shot or spell in flight shows as one small picture that follows its model.
class PendingProjectileSprite : public OnMapSprite, public IProjectileObserver {
public:
    static PendingProjectileSprite* create(ProjectileType type) {
        auto* view = new PendingProjectileSprite();
        view->type_ = type;
        if (!view->initWithStaticSpriteFile("expend_unit_1.png")) {
            delete view;
            return nullptr;
        }
        return engine::manage(view);
    }
    int getType() const override { return type_; }
    void onChangeMapPos(const engine::Vec2& position, float z) override { setMapPosition(position, z); }

private:
    ProjectileType type_{};
};

OnMapSprite* createBattleProjectileView(ProjectileType type, int, const std::string&) {
    return PendingProjectileSprite::create(type);
}

VillageModeLayer* hudRoot() {
    MainScene* main = GameManager::getInstance()->getMainScene();
    return main ? main->getVillageModeLayer() : nullptr;
}

}  // namespace

void BattleManager::onDeployment() {
    // The first placement of a live battle starts its tune; a replay's began with its start.
    if (!musicStarted_ && !getIsPlayback()) {
        musicStarted_ = true;
        AudioManager::audioPlayMusic(kMusicBattle, true);
    }
    VillageModeLayer* hud = hudRoot();
    if (hud && hud->getCurrMode() == GAME_MODE_BATTLE)
        if (auto* pvp = dynamic_cast<PVPUILayer*>(hud->getCurUILayer())) pvp->setSurrenderText();
}

IUnitObserver* BattleManager::loadUnitSprite(UnitType type, int level, const engine::Vec2& mapPos, float z,
                                             bool flying) {
    // PENDING: the mode managers' shared troop view delegate comes with the view factory's
    // completion; until then the battle makes its troops' views here, the same way.
    UnitSprite* view = GameObjectManager::getInstance()->createUnit(type, level);
    if (!GAME_CHECK_MSG(view, "loadUnitSprite")) return nullptr;
    VillageLayer* scene = layer();
    if (!scene) return view;
    scene->AddUnitSprite(view, mapPos, z, flying);
    if (UnitShadowSprite* shadow = GameObjectManager::getInstance()->createUnitShadow()) {
        const CharacterEntry* row = findCharacter(static_cast<uint32_t>(type), static_cast<uint8_t>(level));
        if (row) shadow->setScale(row->ShadowSize);
        scene->AddUnitShadowSprite(shadow, flying, view->getMapPosition());
        view->setShadow(shadow);
    }
    return view;
}

IHeroObserver* BattleManager::loadHeroSprite(HeroType type, int level, const engine::Vec2& mapPos, float z,
                                             bool flying) {
    // PENDING: the mode managers' shared hero view delegate comes with the view factory's
    // completion; until then the battle makes its heroes' views here, the same way.
    HeroSprite* view = GameObjectManager::getInstance()->createHero(type, level);
    if (!GAME_CHECK_MSG(view, "loadHeroSprite")) return nullptr;
    VillageLayer* scene = layer();
    if (!scene) return view;
    scene->AddHeroSprite(view, mapPos, z, flying);
    if (HeroShadowSprite* shadow = GameObjectManager::getInstance()->createHeroShadow()) {
        if (const HeroEntry* row = findHero(static_cast<uint8_t>(type), static_cast<uint8_t>(level)))
            shadow->setScale(row->ShadowSize);
        scene->AddUnitShadowSprite(shadow, flying, view->getMapPosition());
        view->setShadow(shadow);
    }
    return view;
}

IProjectileObserver* BattleManager::loadProjectileSprite(ProjectileType type, int level,
                                                         const std::string& name, engine::Vec2 position,
                                                         float height) {
    OnMapSprite* view = createBattleProjectileView(type, level, name);
    if (!GAME_CHECK_MSG(view, "loadProjectileSprite")) return nullptr;
    if (VillageLayer* scene = layer()) scene->AddProjectileSprite(view, position, height);
    return dynamic_cast<IProjectileObserver*>(view);
}

IProjectileObserver* BattleManager::loadSpellProjectileSprite(ProjectileType type, int level,
                                                              engine::Vec2 position) {
    OnMapSprite* view = createBattleProjectileView(type, level, std::string());
    if (!GAME_CHECK_MSG(view, "loadSpellProjectileSprite")) return nullptr;
    if (VillageLayer* scene = layer()) scene->AddSpellSprite(view, position);
    return dynamic_cast<IProjectileObserver*>(view);
}

void BattleManager::removeProjectileSprite(IProjectileObserver* view) {
    auto* node = dynamic_cast<engine::Node*>(view);
    if (!GAME_CHECK_MSG(node, "cleanUpEndedProjectiles")) return;
    // The view and what it carries leave the layer in this step.
    engine::RefPtr<engine::Node> keep(node);
    node->removeAllChildrenWithCleanup(true);
    node->removeFromParentAndCleanup(true);
}

void BattleManager::stepCannonViews(float dt) {
    if (!battleWorld().getBattleBegan() || battleWorld().getBattleEnd()) return;
    Village* defender = Misc::Singleton<VillageBattle>::Instance()->getDefender();
    if (!defender) return;
    for (const auto& [id, b] : defender->buildings()) {
        if (b->getBuildingType() != kBuildingCannon) continue;
        auto* view = dynamic_cast<CannonSprite*>(b->getBuildingObserver());
        if (view && view->isTurningInAttack()) view->playCannonRotationAnimation(dt);
    }
}

}  // namespace Game
