// The application's state machine: loading (with the logo on the first start), login, the start
// of the game, the per-frame update, the full restart (relogin) and the switches between the
// game modes behind the cloud transition.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "Base/Common/SingletonManager.h"
#include "Base/GameTypes.h"
#include "engine/scheduler.h"

namespace engine {
class Node;
}

namespace Game {

class GameModeSpecificManager;
class MainScene;
class VillageLayer;
class Village;

class GameManager : public Base::Singleton<GameManager> {
public:
    GameManager();
    ~GameManager() override;

    bool init() override;

    virtual bool getisVideoPlayeing() const { return isVideoPlayeing; }
    virtual void setisVideoPlayeing(bool v) { isVideoPlayeing = v; }
    virtual bool getisLogin() const { return isLogin; }
    virtual void setisLogin(bool v) { isLogin = v; }
    // The trevix channel's account text of its login reply, which its product requests carry.
    const std::string& getChannelAccount() const { return channelAccount_; }
    void setChannelAccount(std::string account) { channelAccount_ = std::move(account); }
    virtual bool getisLogoPlay() const { return isLogoPlay; }
    virtual void setisLogoPlay(bool v) { isLogoPlay = v; }
    virtual GameModeSpecificManager* getGameModeSpecificManager() const { return modeManager; }
    virtual void setGameModeSpecificManager(GameModeSpecificManager* m) { modeManager = m; }
    virtual MainScene* getMainScene() const { return mainScene; }
    virtual void setMainScene(MainScene* s) { mainScene = s; }
    virtual VillageLayer* getVillageLayer() const { return villageLayer; }
    virtual void setVillageLayer(VillageLayer* l) { villageLayer = l; }
    virtual Village* getVillageInScene() const { return villageInScene; }
    virtual void setVillageInScene(Village* v) { villageInScene = v; }
    virtual bool getisLeisure() const { return isLeisure; }
    virtual void setisLeisure(bool v) { isLeisure = v; }
    virtual bool getisintoLeisure() const { return isintoLeisure; }
    virtual void setisintoLeisure(bool v) { isintoLeisure = v; }
    virtual float getLeisureTime() const { return leisureTime; }
    virtual void setLeisureTime(float v) { leisureTime = v; }

    // ---- phases ----
    void beginLoading();
    void playLogo();
    void logoPlayCallBack(engine::Node* node);
    void endLoading() { loadingDone = true; }
    void beginLogin();
    void endLogin(unsigned);
    void waitForStartGame(float dt);
    void startGame();
    void updateState(float dt);
    void relogin();
    void clearGameObjects();
    void resetToucheTime();
    void resetUpdateTime();
    void setLostConnectionNotify() { lostNotified = true; }
    void setEnableLostConnectionNotify();
    void playMusic(int mode);
    void pauseMusic();
    void resumeMusic();
    // Music and effects on or paused as the settings say.
    void applyAudioSettings();
    static const char* getUUID();
    static const char* setUUID(const char* id);
    // Pays for a search; false (with the prompt "HINT_NEED_TROOP") when the village has no troops.
    bool matchCost(bool);
    void endFightWaiting() { beginLoading(); }
    // does nothing: the tag is not kept
    void setADShowTag(unsigned) {}
    void destroyVideoShader(engine::Node* node);

    // ---- mode switches ----
    void matchOpponentBegin();
    void matchOpponentBeginWaiting(float dt);
    void matchOpponentBeginCallback(float dt);
    void revengeBegin();
    void revengeBeginCallback(float) {}  // does nothing: only ends the transition
    void matchResponseEnd();
    void matchResponseEndCallback(float) {}  // does nothing: only ends the transition
    void onEndBattle();
    void onEndBattleCallback(float dt);
    void playbackBegin(uint32_t a, uint32_t b, uint32_t c);
    void playbackBeginCallback(float dt);
    void playbackResponseEnd();
    void onPlaybackResponseEndCallback(float) {}  // does nothing: only ends the transition
    void playbackResponseError();
    void onEndPlayback();
    void onEndPlaybackCallback(float dt);
    void visitBegin(uint32_t userId);
    void visitBeginCallback(float dt);
    void visitResponseEnd();
    void onVisitResponseEndCallback(float) {}  // does nothing: only ends the transition
    void onEndVisit();
    void onEndVisitCallback(float dt);
    void onEnterBuildCallback(float dt);

    using Step = void (GameManager::*)(float);
    void cloudClose(Step callback, const char* name, float delay);
    void cloudOpen(Step callback, const char* name, float delay);
    void playSearchAnimation(Step callback, const char* name, float delay);
    void enterEffect();

    // ---- state for the other parts ----
    bool getLoginDone() const { return loginDone; }
    bool getLoadingDone() const { return loadingDone; }
    bool getMatchInProgress() const { return matchInProgress; }
    // A request is out whose reply the game waits for: the enter-game stream, a search, a replay.
    bool isAwaitingReply() const { return enterGameWait || replyWait; }
    bool getVisitInProgress() const { return visitInProgress; }
    uint32_t getVisitUserId() const { return visitUserId; }
    uint32_t getPlaybackArg(int i) const {
        return i == 1 ? playbackArg1 : i == 2 ? playbackArg2 : playbackArg3;
    }
    uint32_t getLastHomeUpdate() const { return lastHomeUpdate; }
    uint32_t getLastBattleUpdate() const { return lastBattleUpdate; }
    bool getLostNotified() const { return lostNotified; }
    uint32_t getLastTouchTime() const { return lastTouchTime; }
    uint32_t getLostRearmTime() const { return lostRearmTime; }
    bool getLostRearmEnabled() const { return lostRearmEnabled; }
    // The game mode whose music played last (-1 none).
    int getMusicMode() const { return musicMode_; }

    // More than this many seconds without a touch closes the connection.
    static constexpr uint32_t kNoTouchSeconds = 599;
    // Idle mode after more than this many seconds without a touch in build mode.
    static constexpr float kLeisureSeconds = 100.0f;
    // The lost-connection reminder comes back after more than this many seconds.
    static constexpr uint32_t kLostRearmSeconds = 15;

private:
    // The loading layer at tag 10 of the main scene; a layer that cannot be made is logged.
    void addLoadingLayer();
    void showFatalDialog(const char* key);
    // The enter-game stream that has not ended by the login's deadline.
    void enterGameDeadline();
    void showHome();
    // A battle search or a replay request whose reply has not come by the login's deadline:
    // the replay's error prompt, and the player is home again.
    void armReplyDeadline(bool search);
    void replyDeadline(bool search);
    void loadVillageViews(Village* village, GameModeSpecificManager* factory, bool units, bool builders,
                          bool farmers);
    void scheduleStep(Step callback, const char* name, float delay);
    // Puts a new cloud layer (tag 1, z 65535) on the main scene in place of the old one.
    void replaceClouds(bool opening);
    // Makes `manager` current with `village` as the village in the scene.
    void putInScene(GameModeSpecificManager* manager, Village* village);
    // The HUD, the village layer's mode and the music of the mode just entered.
    void finishModeChange(GameMode mode);
    void deleteReplayVillages();

    bool isVideoPlayeing = false;
    bool isLogin = false;
    std::string channelAccount_;
    bool isLogoPlay = false;
    GameModeSpecificManager* modeManager = nullptr;
    MainScene* mainScene = nullptr;
    VillageLayer* villageLayer = nullptr;
    Village* villageInScene = nullptr;
    bool isLeisure = false;
    bool isintoLeisure = false;
    float leisureTime = 0;
    bool loginDone = false;
    bool loadingDone = false;
    bool matchInProgress = false;
    bool visitInProgress = false;
    uint32_t visitUserId = 0;
    uint32_t playbackArg1 = 0;
    uint32_t playbackArg2 = 0;
    uint32_t playbackArg3 = 0;
    uint32_t lastHomeUpdate = 0;
    uint32_t lastBattleUpdate = 0;
    bool lostNotified = false;
    bool enterGameWait = false;  // the enter-game request is out, its stream has not ended
    bool replyWait = false;      // a search or a replay request is out, unanswered
    uint32_t lastTouchTime = 0;
    uint32_t lostRearmTime = 0;
    bool lostRearmEnabled = false;
    int musicMode_ = -1;
};

// Gives the windows and views the game manager's questions, the main scene and the map views'
// ports (GameServices), and the scene its calls of the application (SceneServices).
// They are installed at start wherever the game manager is linked (its questions were always
// there to ask) and again by every game manager made, so a test that cleared them gets them back.
void installGameServices();

}  // namespace Game
