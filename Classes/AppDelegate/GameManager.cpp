/*
 * Takes the application from loading and login into the running game, and back again through a
 * full restart. Login and loading each set their own flag, and waitForStartGame polls both and
 * calls startGame once they are set and no video plays. From then on updateState does the frame's
 * work in a fixed order: idle checks, connection checks, the current mode manager, the home
 * village's elapsed seconds, and last the network. relogin tears the session down, calls init for
 * the starting state and begins loading anew. The scene, village layer and mode manager pointers
 * are null between init and the phase that sets them, so code here tests them first.
 */
#include "AppDelegate/GameManager.h"

#include <algorithm>
#include <cstring>

#include "AppDelegate/AppDelegate.h"
#include "AppDelegate/JFunction.h"
#include "AppDelegate/ProductManager.h"
#include "AppDelegate/UILoadingLayer.h"
#include "Asprite/AspriteManager.h"
#include "Asprite/GameEnginePlayerManager.h"
#include "Audio/AudioManager.h"
#include "Base/TimeUtil.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/Localization.h"
#include "DataManager/Setting.h"
#include "GameManager/BattleManager.h"
#include "GameManager/BuildManager.h"
#include "GameManager/GameResourceManager.h"
#include "GameManager/GuideManager.h"
#include "GameManager/VisitManager.h"
#include "GameObject/Building/BuildingView.h"
#include "GameObject/GameObjectManager.h"
#include "Misc/Singleton.h"
#include "NetManager/NetManager.h"
#include "Protocol/Login.h"
#include "SceneManager/MainScene.h"
#include "SceneManager/SceneServices.h"
#include "SceneManager/VillageLayer.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/Shop/ShopStore.h"
#include "UI/VillageModeLayer.h"
#include "Village/Building/Building.h"
#include "Village/Guide/GameGuideManager.h"
#include "Village/UnitEntries.h"
#include "Village/Village.h"
#include "Village/VillageBattle.h"
#include "Village/VillageManager.h"
#include "Widgets/GameServices.h"
#include "Widgets/PopYesOrNoLayer.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/user_settings.h"

namespace Game {

namespace {

engine::Director& director() { return engine::Director::instance(); }
NetManager* net() { return Misc::Singleton<NetManager>::Instance(); }
VillageManager* villages() { return Misc::Singleton<VillageManager>::Instance(); }
// Looked up at each call: relogin releases the battle manager, so a pointer kept from before would
// dangle.
VillageBattle* battle() { return &BattleManager::getInstance()->battle().rules(); }

constexpr int kTopZ = MainScene::kTopZ;

}  // namespace

// The flags set here rather than in init survive a relogin. That is how the logo plays once per
// run: isLogoPlay stays true when init runs again.
GameManager::GameManager() {
    isVideoPlayeing = false;
    isLogin = false;
    isLogoPlay = false;
    lostRearmEnabled = false;
    init();
    installGameServices();
    engine::log("GameManager init");
}

// The scheduled lambdas capture this, so none may outlive the object.
GameManager::~GameManager() { director().scheduler().unscheduleAll(this); }

// Runs from the constructor and again from relogin, which must have cancelled the old timers and
// cleared the views before: this drops the pointers to the scene and layer and schedules the start
// poll anew.
bool GameManager::init() {
    modeManager = nullptr;
    mainScene = nullptr;
    villageLayer = nullptr;
    villageInScene = nullptr;
    loginDone = false;
    loadingDone = false;
    matchInProgress = false;
    visitInProgress = false;
    visitUserId = 0;
    playbackArg1 = playbackArg2 = playbackArg3 = 0;
    leisureTime = 0;
    isLeisure = false;
    lastHomeUpdate = lastBattleUpdate = nowtime();
    lostNotified = false;
    enterGameWait = false;
    replyWait = false;
    lastTouchTime = nowtime();
    lostRearmTime = 0;
    // Interval 0 with endless repeats: the poll goes on until waitForStartGame removes it by this
    // name.
    director().scheduler().schedule(
        this, "waitForStartGame", [this](float dt) { waitForStartGame(dt); }, 0, engine::kRepeatForever, 0,
        false);
    return true;
}

// ---- loading and login ----

void GameManager::beginLoading() {
    MainScene* scene = MainScene::create();
    if (!scene) {
        engine::log("create main scene failure");
        return;
    }
    // Stored before the branches below, because both the logo and the loading layer are added to
    // mainScene.
    mainScene = scene;
    if (isLogoPlay) {
        addLoadingLayer();
    } else {
        // Set before playing, so a later loading goes straight to the loading layer.
        isLogoPlay = true;
        playLogo();
    }
    // At the first start no scene runs yet; after a relogin the old one is still running and is
    // replaced.
    if (director().runningScene()) {
        director().replaceScene(scene);
    } else {
        director().runWithScene(scene);
    }
}

void GameManager::playLogo() {
    auto* black = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 255));
    if (!black) return;
    mainScene->addChild(black, kTopZ, kTopZ);
    const engine::Size visible = director().visibleSize();
    engine::log("screensize: %f %f", visible.width, visible.height);
    engine::Sprite* logo = engine::Sprite::create("tovel_logo.png");
    if (!logo) {
        // Without the picture the loading screen follows at once.
        logoPlayCallBack(black);
        return;
    }
    logo->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    // The smaller of the two ratios keeps the whole picture on the screen. A visible size of 1024
    // by 768 gives min(0.90, 1.2), so the logo is drawn at 0.90 of its size.
    logo->setScale(std::min(visible.width / 1136.0f, visible.height / 640.0f));
    black->addChild(logo);
    // Starts invisible, or the picture would flash at full strength before the fade-in.
    logo->setOpacity(0);
    // One second in, two seconds held, one second out: the loading layer comes after four seconds.
    // The node passed to the callback is the logo, so its parent is the black layer, and removing
    // that takes the logo with it.
    logo->runAction(engine::Sequence::create(
        {engine::FadeIn::create(1), engine::DelayTime::create(2), engine::FadeOut::create(1),
         engine::CallFunc::createWithNode([this](engine::Node* n) { logoPlayCallBack(n->parent()); })}));
}

void GameManager::logoPlayCallBack(engine::Node* black) {
    if (black) black->removeFromParentAndCleanup(true);
    addLoadingLayer();
}

void GameManager::addLoadingLayer() {
    if (!mainScene) return;
    // The tag matters: startGame finds the layer by kLoadingTag to remove it.
    if (UILoadingLayer* loading = UILoadingLayer::create()) {
        mainScene->addChild(loading, 1, MainScene::kLoadingTag);
    } else {
        engine::log("create loading layer failure, missing:%s\n", UILoadingLayer::missingFile().c_str());
    }
}

void GameManager::beginLogin() {
    VillageManager* vm = villages();
    // The home village is replaced by an empty one before the request goes out, so the answer
    // never lands in data of an earlier login. On the first login there is nothing to delete, and
    // deleting null does nothing.
    delete vm->getHomeVillage();
    vm->setHomeVillage(new Village());
    NetManager* n = net();
    engine::log("login uid:%d", static_cast<int>(n->getUserId()));
    auto msg = protocol::headed<protocol::enter_game_request>(protocol::MSG_ENTER_GAME);
    msg.uid = n->getUserId();
    const std::string uuid = n->getUUID();
    // Copies at most the 64 bytes of the field. A longer id is cut, and one of exactly 64 bytes
    // leaves no terminating zero, so the field must be read by its size.
    std::memcpy(msg.uuid, uuid.data(), std::min(uuid.size(), sizeof msg.uuid));
    msg.zero = 0;
    msg.version = protocol::kEnterGameVersion;
    n->send(msg);
    // A stream that never ends, stalls or is cut must not leave the loading at 100 % for ever.
    enterGameWait = true;
    // The deadline is kept in milliseconds and the scheduler takes seconds: 15000 becomes 15.0.
    // endLogin cancels the timer by this same name.
    director().scheduler().scheduleOnce(
        this, "enterGameDeadline", [this](float) { enterGameDeadline(); },
        static_cast<float>(n->getLoginDeadlineMillis()) / 1000.0f);
    JFunction::setJPushAlias(n->getUserId());
}

// Records the end of the stream and starts nothing itself. The game starts from the poll in
// waitForStartGame, which may still have to wait for the loading.
void GameManager::endLogin(unsigned) {
    loginDone = true;
    enterGameWait = false;
    director().scheduler().unschedule(this, "enterGameDeadline");
}

void GameManager::enterGameDeadline() {
    // Nothing to do once the stream has ended or updateState has already reported the lost
    // connection, which clears the same flag.
    if (!enterGameWait || loginDone) return;
    enterGameWait = false;
    engine::log("enter game timeout\n");
    if (lostNotified) return;
    // Shared with the checks in updateState, so one lost login does not bring up two dialogs.
    lostNotified = true;
    showFatalDialog("WARNNING_UNREACHABLE_SERVER");
}

void GameManager::waitForStartGame(float) {
    // Login and loading may finish in either order. A playing video holds the start back as well.
    if (loadingDone && loginDone && !isVideoPlayeing) {
        // Unscheduled first: a relogin from inside startGame schedules it again.
        director().scheduler().unschedule(this, "waitForStartGame");
        startGame();
    }
}

namespace {
// The views and unit entries of the troops waiting in the barracks that the camps still have
// room for, made while the village loads: the frame a trained troop appears in makes none.
void prepareTrainedTroops(const Village& village) {
    // Sums the troops by type over all the barracks. The map is ordered, so the room is handed out
    // by ascending type number, not by the order of training.
    std::map<uint32_t, uint32_t> queued;
    for (const auto& [id, b] : village.buildings()) {
        if (b->getBuildingType() != kBuildingBarrack) continue;
        // Troops still in training count as well as finished ones, since both can walk out while
        // the village is on screen.
        for (const TrainGroup& g : b->troopTrainQueue()) queued[g.type] += g.count;
        for (const TrainGroup& g : b->finishedTroopQueue()) queued[g.type] += g.count;
    }
    uint32_t room = village.getFreeHouseingSpace();
    size_t troops = 0;
    for (const auto& [type, count] : queued) {
        const uint8_t level = village.getTroopLevel(static_cast<uint8_t>(type));
        const CharacterEntry* row = findCharacter(type, level);
        // A type without a table row is passed over, and a space of 0 would divide by zero below.
        if (!row || row->HouseingSpace == 0) continue;
        // Whole troops only. With room 20, three troops of space 5 give min(3, 4) = 3 and leave 5;
        // four of space 2 then give min(4, 2) = 2 and leave 1. The unsigned room cannot go below
        // zero, as fits is capped by the division.
        const uint32_t fits = std::min(count, room / row->HouseingSpace);
        room -= fits * row->HouseingSpace;
        troops += fits;
        GameObjectManager::getInstance()->prepareUnits(static_cast<UnitType>(type), level, fits);
    }
    // The total over all types, reserved in one call.
    reserveUnitEntries(troops);
}
}  // namespace

void GameManager::loadVillageViews(Village* village, GameModeSpecificManager* factory, bool units,
                                   bool builders, bool farmers) {
    if (!village) return;
    // Buildings, obstacles and heroes are loaded for every village passed in; the three flags
    // choose the rest. The battle and replay callers pass false for all three, the home village
    // true.
    village->loadBuildingSprites(factory);
    if (units) village->loadUnitSprites(factory);
    if (builders) village->loadBuilderUnitSprite(factory);
    village->loadObstacleSprites(factory);
    village->loadHeroSprites(factory);
    if (farmers) village->loadFarmerUnitSprite(factory);
    if (units) prepareTrainedTroops(*village);  // after every unit's view took its shadow
}

void GameManager::startGame() {
    // Normal speed, whatever the time scale was before.
    director().scheduler().setTimeScale(1.0f);
    AppDelegate::setApplicationResolution(engine::Size(1024, 768));
    if (!mainScene) return;
    // The loading layer goes before the village layer is made in the same scene.
    mainScene->removeChildByTag(MainScene::kLoadingTag, true);
    if (!mainScene->createVillageLayer()) {
        engine::log("create village layer failure");
        return;
    }
    villageLayer = mainScene->getVillageLayer();
    GameModeSpecificManager* managers[] = {BattleManager::getInstance(), BuildManager::getInstance(),
                                           VisitManager::getInstance()};
    // All three managers get the scene and the layer here, before a mode switch can make one of
    // them current. After a relogin they are new instances and know neither.
    for (GameModeSpecificManager* m : managers) {
        m->setMainScene(mainScene);
        m->setVillageLayer(villageLayer);
    }
    ProductManager::sharedManager()->registerObserver(ShopStore::sharedShopStore());
    ProductManager::sharedManager()->handleUncompleteTransaction();
    villageLayer->setGameMode(GAME_MODE_BUILD);
    Village* home = villages()->getHomeVillage();
    BuildManager* build = BuildManager::getInstance();
    // From here on updateState runs the mode manager; until now its null value marked the loading
    // phase.
    modeManager = build;
    build->setVillageInScene(home);
    villageInScene = home;
    if (home) home->endLogin();
    mainScene->addUILayer();
    mainScene->createPromptsLayer();
    if (home) {
        // The HUD is made an observer first, so it is registered by the time the pending
        // notifications are flushed.
        if (VillageModeLayer* hud = mainScene->getVillageModeLayer()) home->registerVillageObserver(hud);
        home->flushNotification();
        loadVillageViews(home, build, true, true, true);
        engine::log("village:%d,%s end login\n", static_cast<int>(home->getUID()), home->getName());
    }
    // Loading can take many seconds. Restarting both clocks keeps that time out of the first home
    // update and out of the idle check.
    resetUpdateTime();
    resetToucheTime();
    playMusic(GAME_MODE_BUILD);

    // The opening video is guarded twice: by the village's own flag and by a setting kept on the
    // device. The village flag is set even when the setting then stops the video.
    if (!home || home->getFinishPlayCG()) return;
    home->setFinishPlayCG();
    engine::UserSettings& settings = engine::userSettings();
    if (settings.getBool("playCGTag", false)) return;
    // Black for one second, then faded out over another and removed by destroyVideoShader.
    if (auto* black = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 255))) {
        mainScene->addChild(black, kTopZ);
        black->runAction(engine::Sequence::create(
            {engine::DelayTime::create(1), engine::FadeOut::create(1),
             engine::CallFunc::createWithNode([this](engine::Node* n) { destroyVideoShader(n); })}));
    }
    // While this is set relogin returns at once and waitForStartGame does not start the game.
    isVideoPlayeing = true;
    // The signature names a Java method without arguments that returns nothing.
    JFunction::getJFunc("playVideoCG", "()V");
    settings.setBool("playCGTag", true);
    // Flushed now rather than left for a later save, so the video is not played again if the
    // application ends early.
    settings.flush();
}

void GameManager::destroyVideoShader(engine::Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

// ---- the frame ----

void GameManager::showFatalDialog(const char* key) {
    // The dialog's handler is the main scene's terminate callback, so this is for states the
    // session cannot go on from.
    Village::showMessageDlg(mainScene, &MainScene::onApplicationTerminateCallback, nullptr, uiLabelFind(key));
}

void GameManager::updateState(float dt) {
    MainScene* scene = mainScene;
    const int mode = scene ? scene->getGameMode() : GAME_MODE_NONE;
    // Idle time adds up in build mode only, outside the guide, and not while idle mode is on or
    // being entered.
    if (mode == GAME_MODE_BUILD && !GameGuideManager::getInstance()->checkIsInGuideState() && !isLeisure &&
        !isintoLeisure) {
        leisureTime += dt;
        if (leisureTime > kLeisureSeconds) {
            isLeisure = true;
            VillageModeLayer* hud = scene->getVillageModeLayer();
            // The cast gives null when another layer is open. Idle mode is then on without its
            // display, and the selection is cleared all the same.
            if (auto* build = hud ? dynamic_cast<BuildUILayer*>(hud->getCurUILayer()) : nullptr)
                build->intoLeisureMode();
            BuildManager::getInstance()->unselectBuilding();
        }
    }

    const uint32_t now = nowtime();
    // A paused application stops here, before the network and the home village. lastHomeUpdate
    // stays where it was, so the seconds of the pause reach the village in one step afterwards.
    if (AppDelegate::getApplicationPause()) return;

    NetManager* n = net();
    // A server clock behind the local one sets `now` back past the last touch: no idle time then
    // (the unsigned difference would wrap and kick at once).
    if (now > lastTouchTime && now - lastTouchTime > kNoTouchSeconds && n->active() && loginDone) {
        showFatalDialog("WARNNING_ANYONE_HERE");
        n->shutdown();
        // The connection just closed here would otherwise look lost to the checks below, which
        // would open a second dialog.
        lostNotified = true;
    }

    AudioManager::getInstance()->update(dt);

    // Lost while the enter-game stream runs: no mode manager yet, the same dialog.
    if (!modeManager && enterGameWait && mainScene && !n->active() && !lostNotified) {
        enterGameWait = false;
        lostNotified = true;
        showFatalDialog("WARNNING_LOST_SERVER");
    }
    if (modeManager) {
        if (mainScene && !n->active() && !lostNotified) {
            lostNotified = true;
            showFatalDialog("WARNNING_LOST_SERVER");
        }
        // The reminder, once setEnableLostConnectionNotify has armed it. Armed at 1000, it shows
        // its dialog at 1016, the first second more than 15 later, and disarms itself.
        if (mainScene && !n->active() && lostRearmEnabled && now - lostRearmTime > kLostRearmSeconds) {
            // A time of 0 means that init has cleared the clock while the armed flag survived.
            // This pass then only starts the clock, and the dialog comes after a full interval.
            if (lostRearmTime != 0) {
                lostRearmEnabled = false;
                showFatalDialog("WARNNING_LOST_SERVER");
            }
            lostRearmTime = nowtime();
        }
        modeManager->updateState(dt);
    }

    // Read again instead of using the value from the top, since the mode manager has run in
    // between and may have changed it.
    switch (mainScene ? mainScene->getGameMode() : GAME_MODE_NONE) {
        case GAME_MODE_BATTLE:
        case GAME_MODE_PLAYBACK:
            // The battle counts its seconds on the battle clock, not on the wall clock.
            break;
        case GAME_MODE_BUILD:
            // The clock counts whole seconds, so the frames within one second skip this. A clock
            // set back skips it too, where the unsigned difference would wrap to a huge number.
            if (now > lastHomeUpdate) {
                if (Village* home = villages()->getHomeVillage()) {
                    const uint32_t elapsed = now - lastHomeUpdate;
                    // Moves only when there is a village to update. From 1000 to 1003 the village
                    // is given 3 seconds, once.
                    lastHomeUpdate = lastBattleUpdate = now;
                    home->update(elapsed);
                }
            }
            break;
        default:
            break;
    }

    // Reached without a mode manager too: the enter-game stream has to be handled before startGame
    // has run.
    n->update();
}

void GameManager::relogin() {
    // No restart under a playing video.
    if (isVideoPlayeing) return;
    engine::log("************************************* RELOGIN ************************************");
    net()->shutdown();
    // A battle or replay under way stops: its clock goes with the battle manager, and the
    // animation players go back to their own timer.
    if (mainScene) mainScene->finishBattleSchedule();
    // Must come before the managers are released and the villages deleted, because it works on
    // both and detaches the views from them.
    clearGameObjects();
    GuideManager::releaseInstance();
    BuildManager::releaseInstance();
    BattleManager::releaseInstance();
    VisitManager::releaseInstance();
    GameGuideManager::releaseInstance();
    GameResourceManager::releaseInstance();
    // The troop views made ahead hold sheets of this session: they go before the sheets do.
    GameObjectManager::getInstance()->dropPreparedUnits();
    AspriteManager::purgeInstance();
    GameEnginePlayerManager::getInstance()->removeAll();
    // A switch under way is abandoned: its cloud steps must not run on the new session.
    director().scheduler().unscheduleAll(this);
    // A purchase of the old session can no longer end here.
    ShopStore::sharedShopStore()->setPurchaseInProgress(false);
    // After unscheduleAll, which would also remove the start poll that init schedules; before
    // beginLoading, which sets the new scene that init would clear.
    init();
    // Every village goes, not only the home one: a surviving visited or replay village would
    // block the next visit or replay, and the battle must not point at a deleted village.
    VillageManager* vm = villages();
    delete vm->getHomeVillage();
    vm->setHomeVillage(nullptr);
    deleteReplayVillages();
    delete vm->getPlayerVillage();
    vm->setPlayerVillage(nullptr);
    battle()->matchBegin();
    beginLoading();
}

void GameManager::clearGameObjects() {
    GameEnginePlayerManager* players = GameEnginePlayerManager::getInstance();
    // The players are stopped before their objects are taken apart and removed from the list
    // further down.
    players->stopAll();
    VillageManager* vm = villages();
    // Any of the four may be missing. Those that exist may outlive their views, as the home
    // village does after a battle, so their observers are detached before the layer clears its
    // objects. A village left attached could notify a deleted view.
    for (Village* v : {vm->getHomeVillage(), vm->getOpponentVillage(), vm->getPlayerVillage(),
                       vm->getChallengerVillage()}) {
        if (!v) continue;
        v->removeAllBuildingObservers();
        v->removeAllUnitObservers();
        v->removeAllObstacleObservers();
        v->removeAllHeroObservers();
    }
    players->removeAll();
    if (villageLayer) villageLayer->clearGameObjects();
    BuildManager::getInstance()->reset();
    VisitManager::getInstance()->reset();
    BattleManager::getInstance()->clear();
}

void GameManager::resetToucheTime() {
    engine::log("################### RESET TOUCH TIME #####################");
    lastTouchTime = nowtime();
}

// Both clocks move together, as they do after a home update in updateState.
void GameManager::resetUpdateTime() { lastHomeUpdate = lastBattleUpdate = nowtime(); }

void GameManager::setEnableLostConnectionNotify() {
    // The interval counts from this call, so the reminder does not appear at once.
    lostRearmTime = nowtime();
    lostRearmEnabled = true;
}

void GameManager::playMusic(int mode) {
    musicMode_ = mode;
    AudioManager::audioPlayMusic(AudioManager::getMusicOfGameMode(mode), true);
    // Applied after the start, so that music switched off in the settings does not keep playing
    // after a mode change.
    applyAudioSettings();
}

void GameManager::applyAudioSettings() { AudioManager::applySettings(*Misc::Singleton<Setting>::Instance()); }

void GameManager::pauseMusic() { AudioManager::pausePlayMusic(); }

void GameManager::resumeMusic() { AudioManager::resumePlayMusic(); }

const char* GameManager::getUUID() { return createUUID(); }

// Stores nothing: it hands back the id it was given, or a created one for null.
const char* GameManager::setUUID(const char* id) { return id ? id : createUUID(); }

bool GameManager::matchCost(bool) {
    Village* home = villages()->getHomeVillage();
    // Troops are checked before the price, so a search that cannot be fought costs nothing. The
    // bool argument is not used.
    if (home && !home->troops().empty()) {
        const HallLevelEntry* row = findHallLevel(static_cast<uint32_t>(home->getTownHallLevel()));
        if (!row) {
            // The table is missing or broken: no search, nothing spent.
            engine::log("matchCost: no town-hall row for level %d", home->getTownHallLevel());
            return false;
        }
        // The price comes from the row of the current town-hall level, and the result of the
        // payment is the answer to the caller.
        return home->spendResource(100, row->MatchCost, true);
    }
    // Without troops the guide points at the first barrack of the village on screen.
    if (Building* barrack = villageInScene ? villageInScene->getBuilding(kBuildingBarrack) : nullptr)
        if (IBuildingView* view = BuildingViews::of(barrack)) {
            view->addGameGuideArrow();
            view->changeGameGuideArrowPos(GAME_GUIDE_ARROW_TOP);
        }
    // Also the answer when there is no home village, as both cases fail the same test above.
    Village::showPrompt(uiLabelFind("HINT_NEED_TROOP"));
    return false;
}

void installGameServices() {
    // Every function stored here looks its object up when called instead of capturing it.
    // Installing therefore creates no manager, and the functions stay valid when relogin replaces
    // the scene or releases a manager.
    GameServices& s = gameServices();
    s.hudMode = [] {
        MainScene* main = GameManager::getInstance()->getMainScene();
        VillageModeLayer* hud = main ? main->getVillageModeLayer() : nullptr;
        // -1 stands for no HUD, as during loading.
        return hud ? hud->getCurrMode() : -1;
    };
    s.villageInScene = [] { return GameManager::getInstance()->getVillageInScene(); };
    s.villageLayer = [] { return GameManager::getInstance()->getVillageLayer(); };
    s.mainScene = [] { return GameManager::getInstance()->getMainScene(); };
    s.buildPopLayer = []() -> PopYesOrNoLayer* {
        MainScene* scene = GameManager::getInstance()->getMainScene();
        return scene ? scene->getBuildPopLayer() : nullptr;
    };
    s.setIntoLeisure = [](bool on) { GameManager::getInstance()->setisintoLeisure(on); };
    s.deviceId = [] { return GameManager::getUUID(); };
    // The conversion to the interface needs the full class, which is known here and need not be
    // known to the callers.
    s.mapLayerOf = [](VillageLayer* layer) -> IMapLayer* { return layer; };
    s.battleRemains = []() -> IBattleRemains* { return BattleManager::getInstance(); };
    s.buildMode = []() -> IBuildMode* { return BuildManager::getInstance(); };

    SceneServices& scene = sceneServices();
    scene.updateState = [](float dt) { GameManager::getInstance()->updateState(dt); };
    scene.resetTouchTime = [] { GameManager::getInstance()->resetToucheTime(); };
    scene.resetLeisureTime = [] { GameManager::getInstance()->setLeisureTime(0); };
    // True only when this call ended idle mode. It is refused while idle mode is still being
    // entered, so a touch in that moment does not break it off.
    scene.leaveLeisure = [] {
        GameManager* gm = GameManager::getInstance();
        if (!gm->getisLeisure() || gm->getisintoLeisure()) return false;
        gm->setisLeisure(false);
        return true;
    };
    scene.terminate = [] { AppDelegate::terminate(); };
    scene.enableLostConnectionNotify = [] { GameManager::getInstance()->setEnableLostConnectionNotify(); };
    scene.openDownloadPage = [](const char* url) {
        // The signature names a Java method that takes one string and returns nothing.
        JFunction::toDownLoadPage("toDownLoadPage", "(Ljava/lang/String;)V", url);
    };
}

namespace {
// The comma expression runs the installer while the program's static objects are set up; the value
// itself is not needed.
[[maybe_unused]] const bool s_gameServicesInstalled = (installGameServices(), true);
}  // namespace

}  // namespace Game
