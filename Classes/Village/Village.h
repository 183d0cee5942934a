// One village of the model: the player record, the troops, the observers of the user interface
// and the requests that start the other game modes. The home village, an opponent, the two
// villages of a replay and a visited village are all of this class (Game::VillageManager names
// their roles).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Base/ObserverList.h"
#include "DataManager/LabelFormat.h"
#include "Village/IVillageObserver.h"
#include "Protocol/Home.h"
#include "Village/Ports/VillageUIPort.h"

namespace Game {

class GameModeSpecificManager;
class Building;

class Village {
public:
    Village();
    ~Village();
    Village(const Village&) = delete;
    Village& operator=(const Village&) = delete;

    // ---- player record ----
    const char* getUUID() const { return record_.uuid; }
    uint32_t getUID() const { return record_.uid; }
    const char* getName() const { return record_.name; }
    protocol::user_record_entry& record() { return record_; }
    const protocol::user_record_entry& record() const { return record_; }
    bool getFinishPlayCG() const { return (record_.flags & kFlagFinishPlayCG) != 0; }
    // Sets the opening cut-scene flag once and tells the server (0x012A).
    void setFinishPlayCG();

    // ---- troops ----
    // Trained troops by (type x 65536 + level).
    std::map<uint32_t, uint32_t>& troops() { return troops_; }
    const std::map<uint32_t, uint32_t>& troops() const { return troops_; }

    // ---- life cycle ----
    // The end of the login stream.
    void endLogin();
    bool loginEnded() const { return loginEnded_; }
    // Whole seconds elapsed since the last update.
    void update(unsigned seconds);
    unsigned secondsUpdated() const { return secondsUpdated_; }
    // The app goes to the background or comes back.
    void onGamePause();
    void onGameResume();

    // ---- observers ----
    void registerVillageObserver(IVillageObserver* observer);
    void unregisterVillageObserver(IVillageObserver* observer);
    // The registered observers in order of registration.
    std::vector<IVillageObserver*> observers() const { return observers_.observers(); }
    // The first notifications after login, once the HUD observes the village.
    void flushNotification();
    void notifyChangeGem();

    // ---- views ----
    // The views of the model objects, made by the mode manager acting as view factory.
    void loadBuildingSprites(GameModeSpecificManager* factory);
    void loadUnitSprites(GameModeSpecificManager* factory);
    void loadBuilderUnitSprite(GameModeSpecificManager* factory);
    void loadObstacleSprites(GameModeSpecificManager* factory);
    void loadHeroSprites(GameModeSpecificManager* factory);
    void loadFarmerUnitSprite(GameModeSpecificManager* factory);
    void removeAllBuildingObservers();
    void removeAllUnitObservers();
    void removeAllObstacleObservers();
    void removeAllHeroObservers();
    void createFarmerUnit();

    // ---- other modes (called on the home village) ----
    void matchOpponent();
    void playbackBattle(uint32_t a, uint32_t b, uint32_t c);
    void visitUser(uint32_t uid);
    void saveHeroHitPointBefortPlayBack();
    void resetHeroHitPointAfterPlayBack();
    void showQuestDialog(bool show);
    // The length of the recorded battle of a replay (held by the attacker village).
    uint32_t getPlaybackBattleTime() const { return playbackBattleTime_; }
    void setPlaybackBattleTime(uint32_t seconds) { playbackBattleTime_ = seconds; }

    // ---- resources ----
    // Spends an amount of a resource (100 gold, 101 elixir, 102 gems); false when short.
    bool spendResource(int type, uint32_t amount, bool notify);
    uint32_t getGoldCurrent() const { return goldCurrent_; }
    void changeGoldCurrent(uint32_t v) { goldCurrent_ = v; }
    uint32_t getElixirCurrent() const { return elixirCurrent_; }
    void changeElixirCurrent(uint32_t v) { elixirCurrent_ = v; }
    int getTownHallLevel() const { return townHallLevel_; }
    void setTownHallLevel(int level) { townHallLevel_ = level; }
    // The first building of a type, or null.
    Building* getBuilding(int type) const;

    // ---- dialogs (format a localised text and show it through the installed UI port) ----
    static void showMessageDlgText(engine::RefCounted* target, DialogCallback callback, void* data,
                                   const std::string& text);
    static void showDialogText(const std::string& text);
    static void showWarnningText(const std::string& text);
    static void showPromptText(const std::string& text);
    static void showPromptActionText(const std::string& text);

    template <class... A>
    static void showMessageDlg(engine::RefCounted* target, DialogCallback callback, void* data, const char* format,
                               const A&... args) {
        showMessageDlgText(target, callback, data, formatTextCut(kDialogBuffer, format, args...));
    }
    template <class... A>
    static void showDialog(const char* format, const A&... args) {
        showDialogText(formatTextCut(kDialogBuffer, format, args...));
    }
    template <class... A>
    static void showWarnning(const char* format, const A&... args) {
        showWarnningText(formatTextCut(kDialogBuffer, format, args...));
    }
    template <class... A>
    static void showPrompt(const char* format, const A&... args) {
        showPromptText(formatTextCut(kDialogBuffer, format, args...));
    }
    template <class... A>
    static void showPromptAction(const char* format, const A&... args) {
        showPromptActionText(formatTextCut(kDialogBuffer, format, args...));
    }

    static constexpr size_t kDialogBuffer = 2048;
    static constexpr uint32_t kFlagFinishPlayCG = 1u << 4;

private:
    protocol::user_record_entry record_{};
    std::map<uint32_t, uint32_t> troops_;
    Base::ObserverList<IVillageObserver> observers_;
    uint32_t goldCurrent_ = 0;
    uint32_t elixirCurrent_ = 0;
    int townHallLevel_ = 0;
    uint32_t playbackBattleTime_ = 0;
    unsigned secondsUpdated_ = 0;
    bool loginEnded_ = false;
};

}  // namespace Game
