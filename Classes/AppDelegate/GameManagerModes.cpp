// The switches between the game modes, each behind the cloud transition (the main scene's child
// with tag 1 at z 65535, replaced at every cloud step).
#include "AppDelegate/GameManager.h"

#include "Base/Random.h"
#include "DataManager/Localization.h"
#include "GameManager/BattleManager.h"
#include "GameManager/BuildManager.h"
#include "GameManager/VisitManager.h"
#include "Misc/Singleton.h"
#include "NetManager/NetManager.h"
#include "SceneManager/MainScene.h"
#include "SceneManager/VillageLayer.h"
#include "UI/Transition/UITransitionLayer.h"
#include "Village/Battle/BattleStart.h"
#include "Village/Guide/GameGuideManager.h"
#include "Village/Village.h"
#include "Village/VillageBattle.h"
#include "Village/VillageManager.h"
#include "engine/director.h"
#include "engine/log.h"

namespace Game {

namespace {

VillageManager* villages() { return Misc::Singleton<VillageManager>::Instance(); }
VillageBattle* battle() { return Misc::Singleton<VillageBattle>::Instance(); }

}  // namespace

void GameManager::scheduleStep(Step callback, const char* name, float delay) {
    // Runs the step once after the delay, under a name by which it can be cancelled. The owner is
    // this object, so the unscheduleAll in relogin drops a step still waiting.
    engine::Director::instance().scheduler().scheduleOnce(
        this, name, [this, callback](float dt) { (this->*callback)(dt); }, delay);
}

void GameManager::replaceClouds(bool opening) {
    if (!mainScene) return;
    // The old layer goes first, so that at most one child carries the tag. If no new layer can be
    // made the switch continues without clouds, since the callers schedule their step regardless.
    mainScene->removeChildByTag(MainScene::kTransitionTag, true);
    if (UITransitionLayer* clouds = UITransitionLayer::create()) {
        mainScene->addChild(clouds, MainScene::kTopZ, MainScene::kTransitionTag);
        if (opening)
            clouds->openCloud();
        else
            clouds->closeCloud();
    }
}

void GameManager::cloudClose(Step callback, const char* name, float delay) {
    // Without a main scene the step is not scheduled either. Otherwise the delay gives the clouds
    // time to cover the screen before the step changes what lies behind them.
    if (!mainScene) return;
    replaceClouds(false);
    scheduleStep(callback, name, delay);
}

void GameManager::cloudOpen(Step callback, const char* name, float delay) {
    if (!mainScene) return;
    replaceClouds(true);
    scheduleStep(callback, name, delay);
    // The zoom onto the village starts together with the opening, so the scene behind must be
    // complete before this is called.
    enterEffect();
}

void GameManager::playSearchAnimation(Step callback, const char* name, float delay) {
    if (mainScene) {
        // Plays on the layer that cloudClose left in place instead of replacing it, so the clouds
        // stay shut. Unlike the two cloud steps, the next step is scheduled even without a scene.
        if (auto* clouds =
                dynamic_cast<UITransitionLayer*>(mainScene->childByTag(MainScene::kTransitionTag))) {
            clouds->playSearchAnimation();
        }
    }
    scheduleStep(callback, name, delay);
}

void GameManager::enterEffect() {
    if (mainScene && villageLayer) runVillageZoomIn(mainScene, villageLayer);
}

void GameManager::putInScene(GameModeSpecificManager* manager, Village* village) {
    // The old manager leaves before the new one enters, and modeManager still names the old one
    // while onEnterMode runs. When the manager is already current neither hook is called and only
    // the village changes.
    if (modeManager && modeManager != manager) modeManager->onExitMode();
    if (modeManager != manager) manager->onEnterMode();
    modeManager = manager;
    manager->setVillageInScene(village);
    villageInScene = village;
}

void GameManager::finishModeChange(GameMode mode) {
    if (mainScene) mainScene->changeUI(mode);
    if (villageLayer) {
        // The layer ends its change before it is given the mode it will work in.
        villageLayer->onGameModeChangeEnd();
        villageLayer->setGameMode(mode);
    }
    playMusic(mode);
}

void GameManager::deleteReplayVillages() {
    VillageManager* vm = villages();
    // Each pointer is cleared right after its delete, so a second call finds null and does
    // nothing. The views must be detached from these villages first.
    delete vm->getOpponentVillage();
    vm->setOpponentVillage(nullptr);
    delete vm->getChallengerVillage();
    vm->setChallengerVillage(nullptr);
}

void GameManager::showHome() {
    BuildManager* build = BuildManager::getInstance();
    Village* home = villages()->getHomeVillage();
    // The manager knows its village before the views are loaded with that manager as their
    // factory.
    putInScene(build, home);
    loadVillageViews(home, build, true, true, true);
}

void GameManager::onEnterBuildCallback(float) {
    if (Village* home = villages()->getHomeVillage()) home->showQuestDialog(true);
}

// ---- battle by search ----

void GameManager::matchOpponentBegin() {
    // Done before the guard, so a purchase being placed is ended even when the search is then
    // refused.
    BuildManager::getInstance()->endBuyBuilding(false);
    // One switch at a time. matchInProgress covers search, revenge and replay alike, and
    // visitInProgress the visit.
    if (matchInProgress || visitInProgress) return;
    matchInProgress = true;
    // The first of three steps: one second for the clouds to close, one of search animation, then
    // the request. It goes out about two seconds after this call.
    cloudClose(&GameManager::matchOpponentBeginWaiting, "matchOpponentBeginWaiting", 1.0f);
}

void GameManager::matchOpponentBeginWaiting(float) {
    playSearchAnimation(&GameManager::matchOpponentBeginCallback, "matchOpponentBeginCallback", 1.0f);
}

void GameManager::matchOpponentBeginCallback(float) {
    // Runs behind closed clouds. The home views are taken away before the request, so a search
    // that fails has to load them again, as replyDeadline does.
    clearGameObjects();
    if (villageLayer) villageLayer->onGameModeChangeBegin();
    if (Village* home = villages()->getHomeVillage()) home->matchOpponent();
    battle()->matchBegin();
    if (mainScene) mainScene->setVillageLayerInitialization(villageLayer);
    // Armed after the request, so the wait does not include the two seconds of animation.
    armReplyDeadline(true);
}

void GameManager::armReplyDeadline(bool search) {
    // Uses the login's deadline, turned from milliseconds into seconds. Search and replay share
    // one timer name, which works because matchInProgress lets only one of them be under way.
    const float seconds =
        static_cast<float>(Misc::Singleton<NetManager>::Instance()->getLoginDeadlineMillis()) / 1000.0f;
    replyWait = true;
    engine::Director::instance().scheduler().scheduleOnce(
        this, "replyDeadline", [this, search](float) { replyDeadline(search); }, seconds);
}

void GameManager::replyDeadline(bool search) {
    replyWait = false;
    // The switch has already ended in another way, so there is nothing to bring back.
    if (!matchInProgress) return;
    engine::log(search ? "battle search timeout\n" : "replay request timeout\n");
    // A replay request leaves the home views in place until its answer arrives, so its error path
    // needs no reload. The search below does.
    if (!search) {
        playbackResponseError();
        return;
    }
    // The search had put the home village's views away; its villages go, so a late reply
    // finds none to fill.
    matchInProgress = false;
    deleteReplayVillages();
    if (villageLayer) villageLayer->onGameModeChangeEnd();
    // The villages are deleted above and the home village is put in the scene here, before the
    // clouds open on it.
    showHome();
    cloudOpen(&GameManager::onEnterBuildCallback, "onEnterBuildCallback", 2.0f);
    Village::showPrompt(uiLabelFind("HINT_PLAYBACK_NOT_FOUND"));
}

void GameManager::revengeBegin() {
    // The same guard as the other switches. Here the views are cleared at once, before the clouds
    // close, and the step after closing does nothing. No reply deadline is armed.
    if (matchInProgress || visitInProgress) return;
    matchInProgress = true;
    clearGameObjects();
    if (villageLayer) villageLayer->onGameModeChangeBegin();
    battle()->matchBegin();
    cloudClose(&GameManager::revengeBeginCallback, "revengeBeginCallback", 2.0f);
}

void GameManager::matchResponseEnd() {
    // The answer is here: the deadline must not fire later and throw away the battle's villages.
    engine::Director::instance().scheduler().unschedule(this, "replyDeadline");
    replyWait = false;
    Village* opponent = villages()->getOpponentVillage();
    BattleManager* manager = BattleManager::getInstance();
    if (mainScene) mainScene->startBattleSchedule();
    putInScene(manager, opponent);
    Village* home = villages()->getHomeVillage();
    // The fields stand in the same order as in playbackResponseEnd: home attacks, the opponent
    // defends, and it is no replay, so seed and battle time are 0. The function captures locals by
    // reference and must be run before startBattle returns.
    startBattle({home, opponent, home, manager, false, 0, 0, manager}, [&] {
        if (villageLayer) villageLayer->setGameMode(GAME_MODE_BATTLE);
        if (mainScene) mainScene->changeUI(GAME_MODE_BATTLE);
        // With all three flags false the opponent shows buildings, obstacles and heroes, but no
        // waiting units, builders or farmers.
        loadVillageViews(opponent, manager, false, false, false);
    });
    if (villageLayer) {
        villageLayer->setOutlindDisappear(false);
        villageLayer->onGameModeChangeEnd();
        villageLayer->showOutlineBattleBegin();
        villageLayer->cacheExplosionFrameAnimation();
    }
    GameGuideManager* guide = GameGuideManager::getInstance();
    // The same step 5 that onEndBattleCallback reports as finished, when it also removes the hands
    // shown here.
    if (guide->checkIsInGuideState() && guide->getNowGuideStep() == 5 && villageLayer) {
        villageLayer->showGuideHandsOnScreen();
    }
    playMusic(GAME_MODE_BATTLE);
    // Cleared before the clouds open, so the guard no longer holds during the two seconds of
    // opening.
    matchInProgress = false;
    cloudOpen(&GameManager::matchResponseEndCallback, "matchResponseEndCallback", 2.0f);
}

void GameManager::onEndBattle() {
    // Two seconds for the clouds to close; the teardown is in the callback, out of sight.
    cloudClose(&GameManager::onEndBattleCallback, "onEndBattleCallback", 2.0f);
}

void GameManager::onEndBattleCallback(float) {
    // The battle's schedule ends before its objects are cleared, so it does not run on emptied
    // lists.
    if (mainScene) mainScene->finishBattleSchedule();
    if (villageLayer) villageLayer->setGameMode(GAME_MODE_BUILD);
    clearGameObjects();
    BuildManager* build = BuildManager::getInstance();
    Village* home = villages()->getHomeVillage();
    // Moves both the current manager and villageInScene away from the opponent, which is deleted
    // further down.
    putInScene(build, home);
    if (mainScene) {
        mainScene->setVillageLayerInitialization(villageLayer);
        mainScene->changeUI(GAME_MODE_BUILD);
    }
    if (villageLayer) {
        villageLayer->onGameModeChangeEnd();
        villageLayer->setGameMode(GAME_MODE_BUILD);
    }
    loadVillageViews(home, build, true, true, true);
    playMusic(GAME_MODE_BUILD);
    GameGuideManager* guide = GameGuideManager::getInstance();
    if (guide->checkIsInGuideState()) {
        if (villageLayer) villageLayer->removeGuideHandsOnScreen();
        guide->notifyFinishGuide(5);
    }
    // Last, when its observers are gone and the home village is in the scene. The challenger is
    // left alone here, because in a live battle the attacker is the home village itself.
    delete villages()->getOpponentVillage();
    villages()->setOpponentVillage(nullptr);
    cloudOpen(&GameManager::onEnterBuildCallback, "onEnterBuildCallback", 2.0f);
}

// ---- replay ----

void GameManager::playbackBegin(uint32_t a, uint32_t b, uint32_t c) {
    if (matchInProgress || visitInProgress) return;
    matchInProgress = true;
    // Kept in members because a scheduled step is given nothing but the elapsed time.
    playbackArg1 = a;
    playbackArg2 = b;
    playbackArg3 = c;
    cloudClose(&GameManager::playbackBeginCallback, "playbackBeginCallback", 2.0f);
}

void GameManager::playbackBeginCallback(float) {
    if (Village* home = villages()->getHomeVillage())
        home->playbackBattle(playbackArg1, playbackArg2, playbackArg3);
    // Armed even without a home village, when no request went out. The deadline then ends the
    // switch with the error prompt instead of leaving the clouds closed.
    armReplyDeadline(false);
}

void GameManager::playbackResponseEnd() {
    engine::Director::instance().scheduler().unschedule(this, "replyDeadline");
    replyWait = false;
    // The replay must not change the home village's heroes for good, so their hit points are saved
    // here and put back by onEndPlaybackCallback.
    if (Village* home = villages()->getHomeVillage()) home->saveHeroHitPointBefortPlayBack();
    Village* attacker = villages()->getChallengerVillage();
    Village* defender = villages()->getOpponentVillage();
    // Until now the home views were still there behind the clouds. They go once the replay's
    // villages have arrived.
    clearGameObjects();
    BattleManager* manager = BattleManager::getInstance();
    battle()->matchBegin();
    // The replay restores the recorded seed where a live battle reports it, before the
    // defender's views: it draws the same numbers as the recorded battle.
    const BattleStart start{attacker,
                            defender,
                            villages()->getHomeVillage(),
                            manager,
                            true,
                            static_cast<uint32_t>(getBattleSeed()),
                            attacker ? attacker->getPlaybackBattleTime() : 0,
                            manager};
    // Unlike in a live battle, the schedule and the mode change run inside the function given to
    // startBattle, so they come after the seed is restored and before the defender's views are
    // made.
    startBattle(start, [&] {
        if (mainScene) mainScene->startBattleSchedule();
        putInScene(manager, defender);
        loadVillageViews(defender, manager, false, false, false);
    });
    finishModeChange(GAME_MODE_PLAYBACK);
    matchInProgress = false;
    cloudOpen(&GameManager::onPlaybackResponseEndCallback, "onPlaybackResponseEndCallback", 2.0f);
}

void GameManager::playbackResponseError() {
    // Reached from the deadline as well as from elsewhere; cancelling a timer that has already
    // fired does no harm.
    engine::Director::instance().scheduler().unschedule(this, "replyDeadline");
    replyWait = false;
    matchInProgress = false;
    deleteReplayVillages();
    // The home village was never taken off the screen, so opening the clouds is enough to return
    // to it.
    cloudOpen(&GameManager::onEnterBuildCallback, "onEnterBuildCallback", 2.0f);
    Village::showPrompt(uiLabelFind("HINT_PLAYBACK_NOT_FOUND"));
}

void GameManager::onEndPlayback() {
    cloudClose(&GameManager::onEndPlaybackCallback, "onEndPlaybackCallback", 2.0f);
}

void GameManager::onEndPlaybackCallback(float) {
    if (villageLayer) villageLayer->setGameMode(GAME_MODE_BUILD);
    clearGameObjects();
    // Gives back the hit points saved before the replay, ahead of showHome, so the hero views are
    // loaded with the right values.
    if (Village* home = villages()->getHomeVillage()) home->resetHeroHitPointAfterPlayBack();
    if (mainScene) mainScene->finishBattleSchedule();
    showHome();
    finishModeChange(GAME_MODE_BUILD);
    // Both villages belong to the replay and go after the scene has let go of them.
    deleteReplayVillages();
    cloudOpen(&GameManager::onEnterBuildCallback, "onEnterBuildCallback", 2.0f);
}

// ---- visit ----

void GameManager::visitBegin(uint32_t userId) {
    if (matchInProgress || visitInProgress) return;
    visitInProgress = true;
    // Kept for the callback, which sends the request two seconds later behind the clouds.
    visitUserId = userId;
    cloudClose(&GameManager::visitBeginCallback, "visitBeginCallback", 2.0f);
}

void GameManager::visitBeginCallback(float) {
    if (Village* home = villages()->getHomeVillage()) home->visitUser(visitUserId);
}

void GameManager::visitResponseEnd() {
    Village* visited = villages()->getPlayerVillage();
    // The home views stay until the visited village has arrived, and are cleared before its own
    // are loaded.
    clearGameObjects();
    VisitManager* manager = VisitManager::getInstance();
    putInScene(manager, visited);
    if (visited) {
        // The farmer has to exist before loadFarmerUnitSprite can give it a view. A visited
        // village also shows its units, but its builders are not loaded.
        visited->createFarmerUnit();
        visited->loadBuildingSprites(manager);
        visited->loadObstacleSprites(manager);
        visited->loadUnitSprites(manager);
        visited->loadHeroSprites(manager);
        visited->loadFarmerUnitSprite(manager);
    }
    finishModeChange(GAME_MODE_VISIT);
    visitInProgress = false;
    cloudOpen(&GameManager::onVisitResponseEndCallback, "onVisitResponseEndCallback", 2.0f);
}

void GameManager::onEndVisit() { cloudClose(&GameManager::onEndVisitCallback, "onEndVisitCallback", 2.0f); }

void GameManager::onEndVisitCallback(float) {
    // The layer is back in build mode before the visited village's objects are cleared;
    // finishModeChange sets the mode once more after the home views are loaded.
    if (villageLayer) villageLayer->setGameMode(GAME_MODE_BUILD);
    clearGameObjects();
    showHome();
    finishModeChange(GAME_MODE_BUILD);
    // Deleted after showHome has replaced it as the village in the scene, then set to null so that
    // relogin and the next visit do not meet a dead pointer.
    delete villages()->getPlayerVillage();
    villages()->setPlayerVillage(nullptr);
    cloudOpen(&GameManager::onEnterBuildCallback, "onEnterBuildCallback", 2.0f);
}

}  // namespace Game
