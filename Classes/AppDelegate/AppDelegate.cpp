/*
 * Runs the application's life cycle and connects the service tables of the platform, the dialogues
 * and the UI to the game's managers. The first rendererStart() creates and runs the delegate;
 * later calls just restore graphics. Going to the background stamps a pause time, and coming back
 * compares it with the current time to choose between playing on and logging in again.
 * installPlatformHooks() fills the platform table, rendererStart() included, and then calls the
 * other installers. The callbacks look up their manager, scene or village when they are called, so
 * they can be installed before any scene or home village exists, and many handle a missing one
 * themselves.
 */
#include "AppDelegate/AppDelegate.h"

#include <memory>
#include <string>

#include "AppDelegate/AnalyticsEvents.h"
#include "AppDelegate/GameManager.h"
#include "AppDelegate/JFunction.h"
#include "AppDelegate/PlatformHooks.h"
#include "AppDelegate/UILoadingLayer.h"
#include "Audio/AudioManager.h"
#include "Base/Random.h"
#include "Base/TimeUtil.h"
#include "DataManager/Localization.h"
#include "GameManager/BattleManager.h"
#include "GameManager/BuildManager.h"
#include "GameManager/GuideManager.h"
#include "GameManager/VisitManager.h"
#include "Misc/Singleton.h"
#include "NetManager/NetManager.h"
#include "SceneManager/MainScene.h"
#include "SceneManager/VillageLayer.h"
#include "UI/Battle/BattleHudServices.h"
#include "UI/BuildMode/UISettingLayer.h"
#include "UI/BuildingInfo/BarServices.h"
#include "UI/BuildingInfoLayer.h"
#include "UI/Clan/ClanScreen.h"
#include "UI/Guide/GuideServices.h"
#include "UI/Hero/HeroPanel.h"
#include "UI/HudServices.h"
#include "UI/MessageBox/DialogServices.h"
#include "UI/Popup/PopupWindow.h"
#include "UI/Shop/ShopStore.h"
#include "UI/VillageModeLayer.h"
#include "Village/Guide/GameGuideManager.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "Widgets/UiResolutionSetup.h"
#include "Widgets/WidgetServices.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/layout/layout.h"
#include "engine/log.h"
#include "engine/notifications.h"
#include "engine/user_settings.h"

// pause() sets this and resume() clears it. willEnterForeground() tests it to tell a real absence
// from a return after a video.
bool appPause = false;
// Meaningful once pause() has run; until then it is 0, and a difference taken from it would look
// like a very long absence.
uint32_t appPauseTime = 0;
uint32_t appResumeTime = 0;
bool appFinish = false;
uint32_t appFinishTime = 0;

namespace Game {

namespace {

// Sole owner of the delegate. Being non-null also serves as the "already started" mark in
// rendererStart(), so after destroy() the next renderer start launches the application again.
std::unique_ptr<AppDelegate> s_delegate;

engine::Director& director() { return engine::Director::instance(); }
engine::Size frameSize() { return director().surface().frameSize(); }
NetManager* net() { return Misc::Singleton<NetManager>::Instance(); }

}  // namespace

float availableMemory() { return 0.0f; }

AppDelegate::AppDelegate() = default;

// Runs through destroy(), or at normal process exit when the static owner goes away.
AppDelegate::~AppDelegate() {
    engine::audio().shutdown();
    appFinish = true;
}

AppDelegate* AppDelegate::sharedDelegate() { return s_delegate.get(); }

void AppDelegate::destroy() { s_delegate.reset(); }

bool AppDelegate::didFinishLaunching() {
    engine::log("availableMemory:%f on launch", availableMemory());
    // Once per launch: without it every run would draw the same numbers.
    initRandomSeed();
    // The search order and the director settings are in place before beginLoading(), so whatever
    // loading opens or shows already uses them.
    engine::files().setSearchResolutionsOrder({"resources-ipad"});
    director().setAnimationInterval(1.0 / 60);
    director().setDisplayStats(false);
    // Without a depth test, overlap is decided by drawing order alone: what is drawn later covers
    // what was drawn before.
    director().setDepthTest(false);
    director().setProjection(engine::Projection::TwoD);
    GameManager::getInstance()->beginLoading();
    engine::log("play video!");
    return true;
}

// Sound is paused in either case, but while a video plays pause() is skipped. appPause then stays
// false, so willEnterForeground() does not call resume() and a long video cannot lead to a new
// login.
void AppDelegate::didEnterBackground() {
    engine::audio().pauseMusic();
    engine::audio().pauseAllEffects();
    engine::log("applicationDidEnterBackground");
    // While a video plays the game is not marked paused: its return is no absence.
    if (!GameManager::getInstance()->getisVideoPlayeing()) pause();
}

void AppDelegate::willEnterForeground() {
    engine::log("applicationWillEnterForeground");
    // The background handler does not stop the frame loop, so it is stopped here first and then
    // started afresh.
    director().stopAnimation();
    director().startAnimation();
    // Sound is resumed before resume() runs, so that applyAudioSettings() there has the last word
    // on it.
    engine::audio().resumeMusic();
    engine::audio().resumeAllEffects();
    if (appPause) resume();
}

bool AppDelegate::isPhoneDevice() { return isPhoneScreen(); }

// Exact comparison of floats is fine here: rendererStart() sets the frame size from whole numbers,
// which a float holds exactly at this size. A portrait 768x1024 frame does not match.
bool AppDelegate::isIpadDevice() {
    const engine::Size f = frameSize();
    return f.width == 1024 && f.height == 768;
}

// Smaller than 1024x768 in at least one direction, yet larger than 960x640 in at least one. So
// 1136x640 passes by its width and 1280x720 passes too, while 960x640 itself fails because neither
// side exceeds the limit.
bool AppDelegate::isRetinaPhoneDevice() {
    const engine::Size f = frameSize();
    return (f.width < 1024 || f.height < 768) && (f.width > 960 || f.height > 640);
}

// Both sides must be strictly larger: 2048x1536 passes, while 1280x768 fails on its height and
// meets neither of the two tests above.
bool AppDelegate::isRetinaPadDevice() {
    const engine::Size f = frameSize();
    return f.width > 1024 && f.height > 768;
}

void AppDelegate::setApplicationResolution(engine::Size design) {
    const engine::Size f = frameSize();
    if (f.width < 900) {
        // Makes sure the render-quality key exists on small screens.
        engine::UserSettings& settings = engine::userSettings();
        // Reading with a default and writing the result back keeps a choice already stored and
        // creates the key as false when it is absent.
        const bool quality = settings.getBool("Display_Quality", false);
        settings.setBool("Display_Quality", quality);
        settings.flush();
    }
    engine::layout::LayoutReader::setResolutionScale(2.0f);
    // Both sides must exceed the design size. The argument decides just the branch; the size set
    // is the fixed 1136x640. NoBorder scales by the larger ratio and crops the other direction: at
    // 2048x1536 the ratios are about 1.8 and 2.4, so 2.4 is used and about 853 of the 1136 units
    // of width stay visible. Nothing important should therefore sit at the outer edges.
    if (f.height > design.height && f.width > design.width) {
        director().surface().setDesignResolution(kDesignWidth, kDesignHeight,
                                                 engine::ResolutionPolicy::NoBorder);
    } else {
        // The frame itself becomes the design size, so one unit is one pixel and nothing is
        // cropped. A 1024x768 frame comes here when the design is 1136x640, because its width is
        // too small.
        director().surface().setDesignResolution(f.width, f.height, engine::ResolutionPolicy::NoBorder);
    }
}

bool AppDelegate::getApplicationPause() { return appPause; }

uint32_t AppDelegate::getApplicationPauseTime() { return appPauseTime; }

// The flag and the time are set before the village manager is told, so code run from onGamePause()
// already sees the new values.
void AppDelegate::pause() {
    appPause = true;
    appPauseTime = nowtime();
    Misc::Singleton<VillageManager>::Instance()->onGamePause();
}

// The touch time, the village and the audio settings are brought up to date on every return, even
// when a new login follows.
void AppDelegate::resume() {
    appPause = false;
    appResumeTime = nowtime();
    GameManager* gm = GameManager::getInstance();
    gm->resetToucheTime();
    Misc::Singleton<VillageManager>::Instance()->onGameResume();
    gm->applyAudioSettings();
    // The subtraction is unsigned, so a clock that was set back wraps to a huge value and counts
    // as a long absence: paused at 1000 and resumed at 990 gives 4294967286.
    const uint32_t away = appResumeTime - appPauseTime;
    // Both conditions are needed to play on. Paused at 1000 and resumed at 1060 is 60 seconds and
    // continues if the connection is up; 1061 logs in again, and so does a lost connection after
    // one second.
    if (away <= kResumeSeconds && net()->active()) return;
    engine::log("time %d %d %d", static_cast<int>(appResumeTime), static_cast<int>(appPauseTime),
                static_cast<int>(away));
    gm->relogin();
}

void AppDelegate::terminate() { GameManager::getInstance()->relogin(); }

void rendererStart(int width, int height) {
    // On this path the new width and height are ignored and the frame size of the first start
    // stays in force.
    if (s_delegate) {
        // The GL context was lost and made again: the game keeps running.
        engine::Application::reloadGraphicsState();
        // Posted after the graphics state is reloaded, so listeners that draw or rebuild textures
        // find it restored.
        engine::notifications().post("event_come_to_foreground");
        return;
    }
    // The frame size must be known before run(), because the device tests and the design
    // resolution are worked out from it.
    director().surface().setFrameSize(static_cast<float>(width), static_cast<float>(height));
    // The owner is assigned before run() is called, so sharedDelegate() already returns the
    // delegate while the application launches.
    s_delegate = std::make_unique<AppDelegate>();
    s_delegate->run();
}

// Each hook is a plain assignment into a shared table, so a hook set earlier by other code is
// replaced.
void installPlatformHooks() {
    PlatformHooks& h = platformHooks();
    h.rendererInit = rendererStart;
    h.getisLogin = [] { return GameManager::getInstance()->getisLogin(); };
    h.setisLogin = [](bool on) { GameManager::getInstance()->setisLogin(on); };
    h.relogin = [] { GameManager::getInstance()->relogin(); };
    h.resumeMusic = [] { GameManager::getInstance()->resumeMusic(); };
    h.setisVideoPlayeing = [](bool on) { GameManager::getInstance()->setisVideoPlayeing(on); };
    // The analytics events read their temple level through this hook. The 0 without a home village
    // lets them be sent before one is loaded.
    h.homeTownHallLevel = [] {
        const Village* home = Misc::Singleton<VillageManager>::Instance()->getHomeVillage();
        return home ? home->getTownHallLevel() : 0;
    };
    // A purchase needs the home village that is to receive it; without one the request is logged
    // and no payment is started.
    h.buyProductForAndroidQuorbel = [](unsigned id) {
        if (Village* home = Misc::Singleton<VillageManager>::Instance()->getHomeVillage()) {
            ShopStore::sharedShopStore()->buyForMoney(*home, id);
        } else {
            engine::log("buyProduct %u: no home village\n", id);
        }
    };
    h.payResult = [](int code, bool ok) { ShopStore::sharedShopStore()->payResult(code, ok); };
    // Returns true when a loading layer was found and unpaused, false when there is no scene or no
    // such layer, so the caller can tell whether anything was resumed. The cast guards against
    // another kind of node under the same tag.
    h.resumeLoadingLayer = [] {
        MainScene* scene = GameManager::getInstance()->getMainScene();
        auto* loading =
            scene ? dynamic_cast<UILoadingLayer*>(scene->childByTag(MainScene::kLoadingTag)) : nullptr;
        if (!loading) return false;
        loading->setPaused(false);
        return true;
    };
    installNetManagerHooks(*net());
    installVillagePorts();

    DialogServices& d = dialogServices();
    d.setGemDialogShowed = [](bool shown) { Village::setGemDialogShowed(shown); };
    d.showDialog = [](const std::string& text) { Village::showDialogText(text); };
    // Takes a label key and looks up its text, unlike showDialog above, which is given the
    // finished text.
    d.showWarnning = [](const std::string& key) { Village::showWarnningText(uiLabelFind(key.c_str())); };
    // Without a home village this reports false, as a refused name does, so the caller needs no
    // separate case.
    d.changeName = [](const std::string& name) {
        Village* home = Misc::Singleton<VillageManager>::Instance()->getHomeVillage();
        if (!home) engine::log("changeName: no home village\n");
        return home && home->changeName(name.c_str());
    };
    d.changeGender = [](int gender) {
        if (Village* home = Misc::Singleton<VillageManager>::Instance()->getHomeVillage())
            home->changeGender(static_cast<uint32_t>(gender));
    };
    d.clanDonateRequest = [](const std::string& text) {
        if (Village* home = Misc::Singleton<VillageManager>::Instance()->getHomeVillage())
            home->clanDonateRequest(text.c_str());
    };
    // The share dialogue hands over the record it was opened with; the village sends it by id.
    d.clanShareDefenseReplay = [](const void* log, const std::string& text) {
        // The record arrives as an untyped pointer, so the compiler cannot check it: the dialogue
        // must have been opened with a user_battle_log_record_entry, or the id read here is
        // garbage. A null record or a missing village sends nothing.
        Village* home = Misc::Singleton<VillageManager>::Instance()->getHomeVillage();
        if (home && log)
            home->clanShareDefenseReplay(static_cast<const protocol::user_battle_log_record_entry*>(log)->id,
                                         text.c_str());
    };
    d.clanShareAttackReplay = [](const void* log, const std::string& text) {
        Village* home = Misc::Singleton<VillageManager>::Instance()->getHomeVillage();
        if (home && log)
            home->clanShareAttackReplay(static_cast<const protocol::user_battle_log_record_entry*>(log)->id,
                                        text.c_str());
    };
    d.notifyFinishGuide = [](unsigned step) { GameGuideManager::getInstance()->notifyFinishGuide(step); };
    d.randomBetween = [](int low, int high) { return Game::randomBetween(low, high); };
    installWidgetServices();
    installBarServices();
    installPopupServices();
    installHudServices();
    installBattleHudServices();
    installHeroPanelServices();
    installSettingServices();
    installClanScreenServices();
    installGuideServices();
}

void installWidgetServices() {
    WidgetServices& w = widgetServices();
    w.playButtonSound = [] { AudioManager::audioPlayEffect(kAudioEffectButtonClick); };
    w.showWarnning = [](const std::string& key) { dialogShowWarnning(key); };
}

void installBarServices() {
    BarServices& b = barServices();
    b.selectWallsInARow = [] { BuildManager::getInstance()->selectWallsInARow(); };
    b.rotateWallsInARow = [] { BuildManager::getInstance()->rotateWallsInARow(); };
    b.showBuildingInfo = [](Building* building) { BuildManager::getInstance()->showBuildingInfo(building); };
    b.registerGuideObserver = [](IGameUIObject* o) { GuideManager::getInstance()->registerGuideObserver(o); };
    b.unregisterGuideObserver = [](IGameUIObject* o) {
        // The guide is gone at the end of a session; a bar released later has nothing to leave.
        if (GuideManager::hasInstance()) GuideManager::getInstance()->unregisterGuideObserver(o);
    };
    b.changeGuidePosition = [](int position) { GuideManager::getInstance()->changeGuidePosition(position); };
    b.addQuestGuide = [](int position, engine::Node* node) {
        GuideManager::getInstance()->addQuestGuideWithGuidePosType(position, node);
    };
    // Each step from scene to HUD to mode UI may be missing, for example while the game is still
    // loading, and then the bar is null. Callers must test for it.
    b.homeBar = []() -> BuildingInfoLayer* {
        MainScene* scene = GameManager::getInstance()->getMainScene();
        VillageModeLayer* hud = scene ? scene->getVillageModeLayer() : nullptr;
        UIBaseLayer* home = hud ? hud->getModeUI(0) : nullptr;
        return home ? home->getBuildingInfoLayer() : nullptr;
    };
    // Ties the free heal in the bar to its analytics event, so the bar itself needs no analytics
    // code.
    b.freeHealEvent = [] { flurry_free_consume_heal(); };
}

void installPopupServices() {
    PopupServices& p = popupServices();
    // Mode 0 goes to the build manager and mode 3 to the visit manager. In other modes the call
    // does nothing, so closing a pop-up there brings back no bar.
    p.showBuildingInfo = [](int mode, Building* building) {
        if (mode == 0)
            BuildManager::getInstance()->showBuildingInfo(building);
        else if (mode == 3)
            VisitManager::getInstance()->showBuildingInfo(building);
    };
    p.setShowBuildingInfoNode = [](bool shown) {
        BuildManager::getInstance()->setShowBuildingInfoNode(shown);
    };
}

void installHudServices() {
    HudServices& h = hudServices();
    h.showNotice = [](const char* text, float seconds) {
        if (MainScene* scene = GameManager::getInstance()->getMainScene()) scene->updateNotice(text, seconds);
    };
    // Without a scene this gives 0, which is also what a scene in mode 0 gives, so the result does
    // not prove that a scene exists.
    h.sceneGameMode = [] {
        MainScene* scene = GameManager::getInstance()->getMainScene();
        return scene ? scene->getGameMode() : 0;
    };
    h.removeQuestGuide = [] { GuideManager::getInstance()->removeQuestGuideFromParent(); };
    // The HUD chooses whether to pay; the battle HUD's hook of the same name passes false in every
    // case.
    h.matchCost = [](bool pay) { return GameManager::getInstance()->matchCost(pay); };
    h.matchOpponentBegin = [] { GameManager::getInstance()->matchOpponentBegin(); };
    h.endVisit = [] { GameManager::getInstance()->onEndVisit(); };
    h.endBuyBuilding = [](bool confirmed) { BuildManager::getInstance()->endBuyBuilding(confirmed); };
    h.checkGameInBuildAddState = [] { return BuildManager::getInstance()->checkGameInBuildAddState(); };
    h.unselectBuilding = [] { BuildManager::getInstance()->unselectBuilding(); };
    h.unselectObstacle = [] { BuildManager::getInstance()->unselectObstale(); };
    // The return type is spelled out so that the manager is converted to its delegate interface,
    // as in the other hooks that hand out a base class.
    h.shopDelegate = []() -> IShopDelegate* { return BuildManager::getInstance(); };
    h.homeHud = []() -> UIBaseLayer* {
        MainScene* scene = GameManager::getInstance()->getMainScene();
        VillageModeLayer* hud = scene ? scene->getVillageModeLayer() : nullptr;
        return hud ? hud->getModeUI(0) : nullptr;
    };
}

void installGuideServices() {
    GuideServices& g = guideServices();
    // The old selection is dropped first, so the guide's building does not become selected while
    // another still is.
    g.selectBuilding = [](Building* building) {
        BuildManager::getInstance()->unselectBuilding();
        BuildManager::getInstance()->selectBuilding(building);
    };
    g.selectObstacle = [](Obstacle* obstacle) { BuildManager::getInstance()->selectObstale(obstacle); };
    g.hideBuildingInfo = [] {
        BuildManager::getInstance()->hideBuildingInfo();
        BuildManager::getInstance()->unselectBuilding();
    };
    g.fullGuidePositionArray = [](const std::vector<uint32_t>& places) {
        GuideManager::getInstance()->fullGuidePositionArray(places);
    };
}

void installBattleHudServices() {
    BattleHudServices& b = battleHudServices();
    // Hands out the address of the current battle's rules, as battleWorld does for its world. Ask
    // again for each use instead of keeping the pointer, since it is good just as long as that
    // battle.
    b.battleRules = [] { return &BattleManager::getInstance()->battle().rules(); };
    b.matchCost = [] { return GameManager::getInstance()->matchCost(false); };
    b.matchOpponentBegin = [] { GameManager::getInstance()->matchOpponentBegin(); };
    b.goHome = [] { GameManager::getInstance()->onEndBattle(); };
    // The HUD passes plain integers, and the casts here and in the next two hooks check nothing:
    // the number must already be a valid value of the enum. Spells are identified by their
    // ProjectileType.
    b.selectTroop = [](int type, int level) {
        BattleManager::getInstance()->SelectTroop(static_cast<UnitType>(type), level);
    };
    b.selectSpell = [](int type, int level) {
        BattleManager::getInstance()->SelectSpell(static_cast<ProjectileType>(type), level);
    };
    b.selectHero = [](int type, int level) {
        BattleManager::getInstance()->SelectHero(static_cast<HeroType>(type), level);
    };
    b.resetRepeatTime = [] {
        if (VillageLayer* layer = GameManager::getInstance()->getVillageLayer()) layer->setrepeatTime(0);
    };
    b.battleWorld = [] { return &BattleManager::getInstance()->battle().world(); };
    b.replayLogType = [] { return BattleManager::getInstance()->getReplayLogType(); };
    b.replayLogId = [] { return BattleManager::getInstance()->getReplayLogID(); };
    b.endPlayback = [] { GameManager::getInstance()->onEndPlayback(); };
}

void installHeroPanelServices() {
    // The kind must be a valid PromptType value. Without a main scene the prompt is dropped, not
    // kept for later.
    heroPanelServices().scenePrompt = [](const std::string& text, int kind) {
        if (MainScene* scene = GameManager::getInstance()->getMainScene())
            scene->showPrompt(text.c_str(), static_cast<PromptType>(kind));
    };
}

void installSettingServices() {
    SettingServices& s = settingServices();
    s.relogin = [] { GameManager::getInstance()->relogin(); };
    s.resetDeviceId = [] { GameManager::setUUID(nullptr); };
    s.callJava = [](const char* name, const char* signature) { JFunction::getJFunc(name, signature); };
}

void installClanScreenServices() {
    ClanScreenServices& c = clanScreenServices();
    c.visitBegin = [](uint32_t userId) { GameManager::getInstance()->visitBegin(userId); };
    // The parameter c hides the table reference of the same name. That is harmless because the
    // lambda captures nothing, but the table cannot be reached from inside it.
    c.playbackBegin = [](uint32_t a, uint32_t b, uint32_t c) {
        GameManager::getInstance()->playbackBegin(a, b, c);
    };
    // Stores which log a replay belongs to. The battle HUD reads the pair back through
    // replayLogType and replayLogId, so both must be set together.
    c.setReplayLog = [](int type, uint32_t logId) {
        BattleManager::getInstance()->setReplayLogType(type);
        BattleManager::getInstance()->setReplayLogID(logId);
    };
    // Gives the layer of whichever mode is current, unlike homeHud, which asks for mode 0.
    c.modeUILayer = []() -> engine::Node* {
        MainScene* scene = GameManager::getInstance()->getMainScene();
        VillageModeLayer* hud = scene ? scene->getVillageModeLayer() : nullptr;
        return hud ? hud->getCurUILayer() : nullptr;
    };
}

}  // namespace Game
