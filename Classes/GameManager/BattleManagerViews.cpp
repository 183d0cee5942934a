// The battle mode's scene side: the views of the projectiles, the defender's cannons turning with
// their models, and what a deployment plays and shows.
#include "Audio/AudioManager.h"
#include "Base/FailedCheck.h"
#include "GameManager/BattleManager.h"
#include "GameObject/Building/DefenceBuildingSprites.h"
#include "GameObject/GameObjectManager.h"
#include "GameObject/Projectile/ProjectileSprite.h"
#include "Misc/Singleton.h"
#include "Projectile/IProjectileObserver.h"
#include "SceneManager/MainScene.h"
#include "SceneManager/VillageLayer.h"
#include "UI/ModeUILayers.h"
#include "UI/VillageModeLayer.h"
#include "Village/Battle/Battle.h"
#include "Village/Battle/BattleWorld.h"
#include "Village/Building/Building.h"
#include "Village/Village.h"
#include "Village/VillageBattle.h"
#include "Widgets/GameServices.h"

namespace Game {

namespace {

// Asked for anew at each use instead of being stored; it can be null, so callers test it.
VillageLayer* layer() { return serviceVillageLayer(); }

// Null when there is no main scene, so callers have a single pointer to test for the whole chain.
VillageModeLayer* hudRoot() {
    MainScene* main = serviceMainScene();
    return main ? main->getVillageModeLayer() : nullptr;
}

}  // namespace

// With three placements in a live battle, the first sets musicStarted_ and starts the looping
// tune, and the other two skip it. The flag stays set until clear() or init(). In a replay it is
// left false.
void BattleManager::onDeployment() {
    // The first placement of a live battle starts its tune; a replay's began with its start.
    if (!musicStarted_ && !getIsPlayback()) {
        musicStarted_ = true;
        AudioManager::audioPlayMusic(kMusicBattle, true);
    }
    // Runs at every deployment, not just the first. The HUD must be in battle mode and its current
    // layer must be a PVPUILayer; otherwise the cast gives null and nothing changes.
    VillageModeLayer* hud = hudRoot();
    if (hud && hud->getCurrMode() == GAME_MODE_BATTLE)
        if (auto* pvp = dynamic_cast<PVPUILayer*>(hud->getCurUILayer())) pvp->setSurrenderText();
}

// Null comes back only when the view could not be created. Without a village layer the view is
// still returned, just not attached to anything.
IProjectileObserver* BattleManager::loadProjectileSprite(ProjectileType type, int level,
                                                         const std::string& name, engine::Vec2 position,
                                                         float height) {
    ProjectileSprite* view = GameObjectManager::getInstance()->createProjectile(type, level, name);
    if (!GAME_CHECK_MSG(view, "loadProjectileSprite")) return nullptr;
    if (VillageLayer* scene = layer()) scene->AddProjectileSprite(view, position, height);
    return view;
}

// Same path as loadProjectileSprite, but with an empty name and no height, as the layer places
// spells by position alone.
IProjectileObserver* BattleManager::loadSpellProjectileSprite(ProjectileType type, int level,
                                                              engine::Vec2 position) {
    ProjectileSprite* view = GameObjectManager::getInstance()->createProjectile(type, level, std::string());
    if (!GAME_CHECK_MSG(view, "loadSpellProjectileSprite")) return nullptr;
    if (VillageLayer* scene = layer()) scene->AddSpellSprite(view, position);
    return view;
}

// The observer interface is not itself a node, so the cast crosses to the node side of the same
// object. A null view, or one that is no node, fails the check and nothing is removed.
void BattleManager::removeProjectileSprite(IProjectileObserver* view) {
    auto* node = dynamic_cast<engine::Node*>(view);
    if (!GAME_CHECK_MSG(node, "cleanUpEndedProjectiles")) return;
    // The view and what it carries leave the layer in this step.
    engine::RefPtr<engine::Node> keep(node);
    // The reference in keep holds the node alive through both calls, since leaving the parent may
    // release the last other reference. Children are detached first, while the node is still in
    // the layer.
    node->removeAllChildrenWithCleanup(true);
    node->removeFromParentAndCleanup(true);
}

void BattleManager::stepCannonViews(float dt) {
    // Called on every projectile step, so it must cost nothing outside the running battle: the
    // views turn only between the began and the ended flag.
    if (!battle_.world().getBattleBegan() || battle_.world().getBattleEnd()) return;
    Village* defender = battle_.rules().getDefender();
    if (!defender) return;
    for (const auto& [id, b] : defender->buildings()) {
        // The cheap type test comes first, so the cast is tried on cannons only.
        if (b->getBuildingType() != kBuildingCannon) continue;
        auto* view = dynamic_cast<CannonSprite*>(b->getBuildingObserver());
        // A cannon without a view, or with a view of another class, gives null and is skipped; one
        // not turning in an attack is left as it stands.
        if (view && view->isTurningInAttack()) view->playCannonRotationAnimation(dt);
    }
}

}  // namespace Game
