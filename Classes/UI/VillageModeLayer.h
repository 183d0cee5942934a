// The HUD root: one HUD per game mode (0 home, 1 battle, 2 replay, 3 visit), each made the first
// time it is needed and kept, only the current one shown; the home village's events go to the HUD
// of the mode that shows them.
#pragma once

#include <array>

#include "UI/UIBaseLayer.h"
#include "UI/VillageObserverAdapters.h"
#include "engine/scene.h"

namespace Game {

class VillageModeLayer : public engine::Layer, public HomeUIDataObserver {
public:
    static constexpr int kSlots = 5;
    static constexpr int kHudZ = 1;

    static VillageModeLayer* create(int mode);
    bool init(int mode);

    // Makes the HUD of the mode (logged and null for a mode outside 0..3).
    UIBaseLayer* addUIByMode(int mode);
    // The mode's HUD, made first when there is none yet.
    UIBaseLayer* getModeUI(int mode);
    UIBaseLayer* getCurUILayer() { return getModeUI(curMode_); }
    int getCurrMode() const { return curMode_; }
    void setCurMode(int mode) { curMode_ = mode; }
    // Hides the current HUD and shows the mode's, refreshed when it was kept (a new one fills
    // itself).
    void changeMode(int mode);
    // The building bar of the mode's HUD (0 home, 3 visit) while that mode is current; null
    // otherwise or when the HUD has none. Makes no HUD.
    BuildingInfoLayer* getModeInfoBar(int mode) const;

    // Tests replace the HUDs the root makes (null: the game's own).
    using HudMaker = UIBaseLayer* (*)(int mode);
    static void setHudMaker(HudMaker maker);

    // ---- the home village's events ----
    void onChangeName(const char* name) override;
    void onChangeNotice(const char* text, float length) override;
    void onChangeGender(int gender, int previous) override;
    void onChangeLevel(int level, int previous) override;
    void onChangeExp(int exp, int previous) override;
    void onChangePoint(int points, int previous) override;
    void onChangeTotalBuilder(int total, int previous) override;
    void onChangeIdleBuilder(int idle, int previous) override;
    void onChangeShieldTime(int seconds, int previous) override;
    void onChangeGoldCapacity(int capacity, int previous) override;
    void onChangeGoldCurrent(int gold, int previous) override;
    void onChangeElixirCapacity(int capacity, int previous) override;
    void onChangeElixirCurrent(int elixir, int previous) override;
    void onChangeGem(int gems, int previous) override;
    void onBattleWaitingCountdown(int secondsLeft) override;
    void onBattleCountdown(int secondsLeft) override;
    void onBattleChangeProgress(int progress) override;
    void onBattleChangeStar(int stars) override;
    void onBattleChangeTroopCamp(int type, int level, int count) override;
    void onBattleExpendHero(int heroType) override;
    void onBattleExpendTroopClan() override;
    void onBattleBegin() override;
    void onBattleEnd() override;
    void onClanEvent(protocol::clan_history_record_entry* event) override;
    void onClanEventHistory(protocol::clan_history_record_entry* events, uint32_t count) override;
    void onClanEventHistoryUpdate(protocol::clan_history_record_entry* event) override;
    void onQuestUpdate(uint32_t value) override;
    void onShopUpdate(uint32_t value) override;
    void onMailUpdate(uint32_t value) override;
    void onClanRecommendMemberResponse(protocol::clan_member_record_entry*, unsigned int) override {}

private:
    // The HUD in the mode's slot (null outside the slots or when not made yet).
    UIBaseLayer* slot(int mode) const;
    class BuildUILayer* home() const;
    class PVPUILayer* battle() const;

    std::array<UIBaseLayer*, kSlots> ui_{};  // children of this layer, held by the child list
    int curMode_ = 0;
};

}  // namespace Game
