// Deployment by touch in a battle: a tap drops the selected troop or hero, a finger held still
// drops the troop again and again, faster as the hold goes on. Every drop is queued on the
// battle and carried out at its next 1/60 s step, as a replay's tape node is.
#include <algorithm>
#include <array>

#include "Audio/AudioManager.h"
#include "Base/Coordinates.h"
#include "DataManager/Localization.h"
#include "GameManager/BattleManager.h"
#include "Misc/Singleton.h"
#include "SceneManager/MainScene.h"
#include "SceneManager/PromptsLayer.h"
#include "SceneManager/VillageLayer.h"
#include "UI/ModeUILayers.h"
#include "UI/VillageModeLayer.h"
#include "Village/CosmeticRandom.h"
#include "Village/Guide/GameGuideManager.h"
#include "Village/Hero/Hero.h"
#include "Village/Village.h"
#include "Village/VillageBattle.h"
#include "Village/VillageGrid.h"
#include "Village/VillageManager.h"
#include "Widgets/GameServices.h"
#include "engine/log.h"
#include "engine/ui/touch.h"

namespace Game {

namespace {

// One key for starting and stopping, so that unschedule() finds what schedule() set.
constexpr const char* kRepeatKey = "repeatExpendTroop";

// A refused hero lands on the first free tile of these, around the touched one.
constexpr std::array<std::array<int, 2>, 9> kHeroNeighbours = {
    {{1, 0}, {0, -1}, {0, 1}, {-1, 0}, {0, 0}, {1, -1}, {-1, -1}, {-1, 1}, {1, 1}}};

BattleManager* manager() { return BattleManager::getInstance(); }
VillageBattle* rules() { return &manager()->battle().rules(); }
// What can be deployed is counted in the home village; where it may land is asked of opponent(),
// the village in the scene.
Village* home() { return Misc::Singleton<VillageManager>::Instance()->getHomeVillage(); }
Village* opponent() { return serviceVillageInScene(); }

void prompt(const char* key) {
    // Without a main scene the message is dropped.
    if (MainScene* main = serviceMainScene()) main->showPrompt(uiLabelFind(key), PromptType::RedStack);
}

void playDeploySound(AudioEffectIndex sound) {
    // -1 stands for no sound.
    if (sound != -1) AudioManager::audioPlayEffect(sound);
}

bool heroCanStandOn(const SmallTile* cell) {
    // A null cell counts as blocked, so the callers can pass the result of getSmallTile()
    // unchecked.
    return cell && (cell->kind == SmallTile::kFree || cell->kind == SmallTile::kObstacle);
}

}  // namespace

// ---- the battle touch handler ----

namespace {

// Keeps no state of its own: each call goes to the layer it is given, so one handler can serve
// several layers.
class DeploymentByTouch final : public IBattleTouchHandler {
public:
    bool touchesBegan(VillageLayer& layer, const engine::ui::TouchSet& touches,
                      Touch::TouchArray& held) override {
        return layer.touchesBeganForBattleMode(touches, held);
    }
    bool touchesMoved(VillageLayer& layer, const engine::ui::TouchSet& touches,
                      Touch::TouchArray& held) override {
        return layer.touchesMovedForBattleMode(touches, held);
    }
    bool touchesEnd(VillageLayer& layer, const engine::ui::TouchSet& touches,
                    Touch::TouchArray& held) override {
        return layer.touchesEndForBattleMode(touches, held);
    }
    void touchesSingleClicked(VillageLayer& layer, engine::Vec2 location) override {
        layer.onClickAtTouchLocationForBattleMode(location);
    }
    void startRepeatExpendTroop(VillageLayer& layer) override { layer.scheduleRepeatExpendTroop(); }
    void stopRepeatExpendTroop(VillageLayer& layer) override {
        // A mode change calls this whether or not a repeat is running, so it is checked first.
        if (layer.isRepeatingExpendTroop()) layer.unscheduleRepeatExpendTroop();
    }
};

}  // namespace

IBattleTouchHandler& deploymentByTouch() {
    // Made on the first call and kept until the program ends, so the unowned pointer installed by
    // VillageLayer::init() stays valid.
    static DeploymentByTouch handler;
    return handler;
}

// ---- the battle's touches ----

bool VillageLayer::touchesBeganForBattleMode(const engine::ui::TouchSet& touches, Touch::TouchArray& held) {
    if (gameMode_ != GAME_MODE_BATTLE) return false;
    // The first finger starts the hold timer; for a later one held is not empty, so the timer is
    // not restarted. Returning false leaves the touch to pan and zoom as well.
    if (held.empty() && !touches.empty()) scheduleSingleTouchForTroopTime();
    return false;
}

bool VillageLayer::touchesMovedForBattleMode(const engine::ui::TouchSet& touches, Touch::TouchArray&) {
    if (gameMode_ != GAME_MODE_BATTLE) return false;
    // While the repeat runs it takes the move, so sliding the finger shifts the place of the drops
    // and does not pan the map.
    if (repeatOn_) return true;
    float most = 0;
    // Finds the longest move of a finger since its previous event, squared to save the root. A
    // move of (3, 3) gives 18 and is ignored; (3, 4) gives 25 and counts as a pan. Small moves are
    // not added up, so a slow slide can still end as a tap.
    for (const engine::ui::Touch* t : touches) {
        const engine::Vec2 d = t->location() - t->previousLocation();
        most = std::max(most, d.x * d.x + d.y * d.y);
    }
    if (most < kPanDistanceSquared) {
        engine::log("The move distance is too small. Ignore it.");
        return false;
    }
    // A pan, not a tap.
    engine::log("move: maxDistanceSQ: %f", static_cast<double>(most));
    // With the timer off, touchesEndForBattleMode() no longer sees a tap, so lifting the finger
    // after a pan drops nothing.
    unscheduleSingleTouchForTroopTime();
    return false;
}

bool VillageLayer::touchesEndForBattleMode(const engine::ui::TouchSet& touches, Touch::TouchArray& held) {
    if (gameMode_ != GAME_MODE_BATTLE) return false;
    // A timer still on marks a tap, since a pan has switched it off. When several fingers lift
    // together, the front one alone gives the place.
    if (isHoldTimerOn()) {
        if (!touches.empty()) touchesSingleClicked(touches.front()->location());
        unscheduleSingleTouchForTroopTime();
        return true;
    }
    // held still counts the fingers that are lifting: with two down and one lifting, 1 is not 2,
    // and the repeat goes on for the other.
    if (repeatOn_) {
        // The last finger lifts.
        if (touches.size() == held.size()) unscheduleRepeatExpendTroop();
        return true;
    }
    return false;
}

void VillageLayer::onClickAtTouchLocationForBattleMode(engine::Vec2 location) {
    if (!rules()->canExpendUnit()) return;
    // Each of these three returns at once unless something of its own kind is selected.
    expendSelectedUnit(location);
    expendSelectedHero(location);
    expendSelectedSpell(location);
    Village* attacked = opponent();
    // Depends on the place and not on whether anything was dropped, so a tap with no troops left
    // also ends the outline if the spot is allowed.
    if (attacked && attacked->canDeployUnit(touchLocationToMapPos(location))) disappearOutlineBattleBegin();
    // In the guide the tap puts away the pointing hand and the troop hint. The visibility test
    // keeps this from running again until the hand is shown once more.
    if (GameGuideManager::getInstance()->checkIsInGuideState() && guideHand_ && guideHand_->isVisible()) {
        guideHand_->stopAllActions();
        guideHand_->setVisible(false);
        MainScene* main = serviceMainScene();
        VillageModeLayer* hud = main ? main->getVillageModeLayer() : nullptr;
        if (auto* pvp = hud ? dynamic_cast<PVPUILayer*>(hud->getCurUILayer()) : nullptr)
            pvp->removeTroopTipsLabel();
    }
}

// ---- the repeated deployment ----

float VillageLayer::repeatIntervalAfter(float seconds) {
    // The square makes the rate climb faster as the hold goes on: after 1 s n is 1 and the
    // interval 0.09 s, after 2 s n is 4 and it is 0.06 s. From about 2.24 s n is at least 5, and
    // the floor of 0.05 s holds.
    const int n = std::min(static_cast<int>(seconds * seconds), 10);
    return std::max(kRepeatInterval - static_cast<float>(n) / 100, kRepeatIntervalFloor);
}

void VillageLayer::scheduleRepeatExpendTroop() {
    // The speed-up starts afresh with each hold. The first drop comes one interval after this
    // call, not at once.
    repeatTime_ = 0;
    repeatOn_ = true;
    engine::log("scheduleRepeatExpendTroop");
    schedule(
        kRepeatKey, [this](float dt) { repeatExpendTroop(dt); }, kRepeatInterval);
}

void VillageLayer::unscheduleRepeatExpendTroop() {
    engine::log("unscheduleRepeatExpendTroop");
    unschedule(kRepeatKey);
    repeatOn_ = false;
}

void VillageLayer::repeatExpendTroop(float dt) {
    repeatTime_ += dt;
    const float interval = repeatIntervalAfter(repeatTime_);
    // The interval is fixed when scheduling, so a new one needs a new schedule. This comes before
    // the drops below: if one of them ends the repeat, its unschedule() removes the new timer too,
    // whereas scheduling afterwards would bring the repeat back.
    unschedule(kRepeatKey);
    schedule(
        kRepeatKey, [this](float step) { repeatExpendTroop(step); }, interval);
    engine::log("invatal %f ", static_cast<double>(interval));
    engine::log("repeat expend troop");
    const bool guide = GameGuideManager::getInstance()->checkIsInGuideState();
    // A copy: a deployment may change the list (a prompt, a mode change).
    const Touch::TouchArray fingers = gettouches();
    // Each finger on the map gets its own drop, so two fingers use up two troops per tick.
    for (const auto& finger : fingers) {
        // Within a point of the finger, from the cosmetic generator: the battle's draws stay
        // its own, and the point drawn is the one the battle records.
        const float u = static_cast<float>(2 * cosmeticRandom().fraction() - 1);
        const float v = static_cast<float>(2 * cosmeticRandom().fraction() - 1);
        expendSelectedUnit(finger->location() + engine::Vec2(u, v));
        if (!guide) continue;
        // In the guide, a finger that finds the hand already hidden is the last one served in this
        // tick.
        if (!guideHand_ || !guideHand_->isVisible()) break;
        guideHand_->stopAllActions();
        guideHand_->setVisible(false);
        MainScene* main = serviceMainScene();
        VillageModeLayer* hud = main ? main->getVillageModeLayer() : nullptr;
        if (auto* pvp = hud ? dynamic_cast<PVPUILayer*>(hud->getCurUILayer()) : nullptr)
            pvp->removeTroopTipsLabel();
    }
}

// ---- deploying ----

void VillageLayer::expendSelectedUnit(engine::Vec2 location) {
    const UnitType type = manager()->getSelectedUnitType();
    // The zero value means that no troop is selected, which is normal while a hero or spell is, so
    // there is no prompt.
    if (type == UnitType{}) return;
    const int level = manager()->getSelectedUnitLevel();
    Village* army = home();
    // Stays 0 without a home village, which then ends in the same prompt as an empty stock. Clan
    // troops are counted as one list, whatever their level; others by type and level.
    uint32_t available = 0;
    if (army)
        available = type == kUnitClanTroops
                        ? static_cast<uint32_t>(army->clanTroops().size())
                        : army->getTroopNumber(static_cast<uint32_t>(type), static_cast<uint8_t>(level));
    if (available == 0) {
        prompt("WARNNING_SELECT_DIFFERENT_UNIT");
        return;
    }
    expendUnit(type, level, location);
}

void VillageLayer::expendSelectedHero(engine::Vec2 location) {
    const HeroType type = manager()->getSelectedHeroType();
    if (type == HeroType{}) return;
    Village* army = home();
    const Hero* hero = army ? army->getHero(static_cast<uint16_t>(type)) : nullptr;
    // A hero can be sent once, so one already deployed is refused like one that is missing.
    if (!hero || hero->getIsDeployed()) {
        prompt("WARNNING_SELECT_DIFFERENT_UNIT");
        return;
    }
    expendHero(type, manager()->getSelectedHeroLevel(), location);
}

void VillageLayer::expendSelectedSpell(engine::Vec2 location) {
    const ProjectileType type = manager()->getSelectedSpellType();
    if (type == BattleManager::kNoSpellSelected) return;
    Village* army = home();
    if (!army || army->getSpellNumber(static_cast<uint8_t>(type)) == 0) {
        prompt("WARNNING_SELECT_DIFFERENT_UNIT");
        return;
    }
    // A spell skips the canDeployUnit() test that troops and heroes go through, so it can be cast
    // where they may not land.
    manager()->expendSpell(BATTLE_SIDE_ATTACKER, type, manager()->getSelectedSpellLevel(),
                           touchLocationToMapPos(location), 1.0f);
}

void VillageLayer::expendUnit(UnitType type, int level, engine::Vec2 location) {
    const engine::Vec2 mapPos = touchLocationToMapPos(location);
    // Read before deployUnit(), so the outline tests below see the stage as it was before this
    // drop.
    const int stage = rules()->getBattleStage();
    Village* attacked = opponent();
    if (!attacked || !attacked->canDeployUnit(mapPos)) {
        prompt("WARNNING_INVALID_LOCATION");
        // A refused spot brings the outline up to show where troops may go, except in the waiting
        // stage.
        if (stage != VillageBattle::kStageWaiting) showOutline();
        return;
    }
    // A refusal here ends the drop with no effect and no sound.
    if (!manager()->deployUnit(type, level, mapPos)) return;
    if (stage == VillageBattle::kStageWaiting || stage == VillageBattle::kStageBattle) disableOutline();
    // The effect takes a node position, so it is converted from the touched point and not from
    // mapPos.
    playExpendUnitEffect(convertToNodeSpace(location));
    playDeploySound(AudioManager::getUnitDeployAudio(type));
}

void VillageLayer::expendHero(HeroType type, int level, engine::Vec2 location) {
    (void)level;  // the hero goes with the level and training it has when the step places it
    engine::Vec2 mapPos = touchLocationToMapPos(location);
    const int stage = rules()->getBattleStage();
    Village* attacked = opponent();
    if (!attacked) return;
    if (!attacked->canDeployUnit(mapPos)) {
        bool found = false;
        const Base::IntPoint2D cell = transformMapPosToSmallTilePos(mapPos);
        // The search runs only when the touched cell itself could hold a hero; a touch on anything
        // else is refused without trying the neighbours.
        if (heroCanStandOn(attacked->getSmallTile(cell))) {
            const Base::IntPoint2D tile = transformMapPosToTilePos(mapPos);
            for (const auto& [dx, dy] : kHeroNeighbours) {
                // A tile is two small tiles wide, and the odd index picks the second on each axis.
                // With tile (10, 7) touched, the first try (1, 0) gives (23, 15) and the next (0,
                // -1) gives (21, 13). The order of the table decides, as the first fit wins.
                const Base::IntPoint2D next(2 * (tile.x + dx) + 1, 2 * (tile.y + dy) + 1);
                if (!heroCanStandOn(attacked->getSmallTile(next))) continue;
                // The hero is sent to this spot instead of the touched one. It is not put through
                // canDeployUnit() again.
                mapPos = transformSmallTilePosToMapPos(next);
                found = true;
                break;
            }
        }
        if (!found) {
            prompt("WARNNING_INVALID_LOCATION");
            if (stage != VillageBattle::kStageWaiting) showOutline();
            return;
        }
    }
    Village* army = home();
    // A refused hero leaves before the outline, the effect and the sound.
    if (army && army->getHero(static_cast<uint16_t>(type)) && !manager()->deployHero(type, mapPos)) return;
    if (stage == VillageBattle::kStageWaiting) disableOutline();
    // Plays at the touched point, even when the hero was moved to a neighbouring tile.
    playExpendUnitEffect(convertToNodeSpace(location));
    playDeploySound(AudioManager::getHeroDeployAudio(type));
}

}  // namespace Game
