// The HUD of a replayed battle (mode 2): the defender and the attacker with their clans, the loot
// still available and the loot taken, the destruction, the stars, the time left and the way home.
// It observes the two villages of the replay, each through its own observer, and opens the
// replay result screen when the battle ends. Read from "Replay.ccbi".
#pragma once

#include <cstdint>

#include "Base/ObserverList.h"
#include "UI/UIBaseLayer.h"
#include "Village/IVillageObserver.h"
#include "engine/label.h"
#include "engine/layout/bindings.h"
#include "engine/layout/layout.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"

namespace Game {

class Village;

class UIReplayLayer : public UIBaseLayer,
                      public engine::layout::BoundByTable<UIReplayLayer>,
                      public engine::layout::LoadListener {
public:
    static constexpr const char* kClassName = "UIReplayLayer";
    static constexpr const char* kLayoutFile = "Replay.ccbi";
    static constexpr int kReturnPriority = -129;
    static constexpr int kResultTag = 1003;
    static constexpr int kResultZ = 1;

    ENGINE_CREATE_FUNC(UIReplayLayer)
    static const engine::layout::Bindings<UIReplayLayer>& bindings();
    // Reads and fills the HUD (the mode HUD switcher adds it); null (logged) without the layout.
    static UIReplayLayer* initUIReplayLayer();

    // Made: observing the challenger and the opponent village.
    bool init() override;
    int getMode() const override { return 2; }
    // A new replay: its villages observed, the texts refilled, the stars cleared.
    void visitInit() override;
    void setStaticText();

    // The villages' events, each from the side that owns it.
    void onBattleChangeAvailableLootGold(int gold);
    void onBattleChangeAvailableLootElixir(int elixir);
    void onChangeGoldCurrent(int gold);
    void onChangeElixirCurrent(int elixir);
    void onBattleChangeProgress(int progress);
    void onBattleCountdown(int seconds);
    void onBattleChangeStar(int stars);
    void onBattleEnd();

    void onReturn(engine::RefCounted* sender, engine::ui::ControlEvent event);

    void onLoaded(engine::Node*, engine::layout::NodeLoader*) override {}  // nothing on purpose
    void onEnter() override;

    // ---- what tests look at ----
    bool observesChallenger() const { return attacker_.registration.active(); }
    bool observesOpponent() const { return defender_.registration.active(); }
    uint32_t keptGold() const { return availableGold_; }
    uint32_t keptElixir() const { return availableElixir_; }
    engine::TextLabel* defenderNameLabel() const { return defenderNameLabel_.get(); }
    engine::TextLabel* defenderClanNameLabel() const { return defenderClanNameLabel_.get(); }
    engine::Sprite* defenderClanLogoSprite() const { return defenderClanLogoSprite_.get(); }
    engine::TextLabel* attackerNameLabel() const { return attackerNameLabel_.get(); }
    engine::TextLabel* attackerClanNameLabel() const { return attackerClanNameLabel_.get(); }
    engine::Sprite* attackerClanLogoSprite() const { return attackerClanLogoSprite_.get(); }
    engine::BitmapLabel* defenderGoldNumLabel() const { return defenderGoldNumLabel_.get(); }
    engine::BitmapLabel* defenderElixirNumLabel() const { return defenderElixirNumLabel_.get(); }
    engine::BitmapLabel* attackerGoldNumLabel() const { return attackerGoldNumLabel_.get(); }
    engine::BitmapLabel* attackerElixirNumLabel() const { return attackerElixirNumLabel_.get(); }
    engine::TextLabel* percentageLabel() const { return percentageLabel_.get(); }
    engine::TextLabel* timeLabel() const { return timeLabel_.get(); }
    engine::TextLabel* countDownLabel() const { return countDownLabel_.get(); }
    engine::ui::Button* returnButton() const { return returnButton_.get(); }

private:
    // One village's events for the HUD: the attacker's loot taken from the challenger, the loot
    // available from the opponent, the battle's course from either.
    struct Side : IVillageObserver {
        Side(UIReplayLayer* hud, bool attacker) : hud(hud), attacker(attacker) {}
        void onBattleChangeAvailableLootGold(int gold, int) override;
        void onBattleChangeAvailableLootElixir(int elixir, int) override;
        void onChangeGoldCurrent(int gold, int) override;
        void onChangeElixirCurrent(int elixir, int) override;
        void onBattleChangeProgress(int progress) override { hud->onBattleChangeProgress(progress); }
        void onBattleCountdown(int seconds) override { hud->onBattleCountdown(seconds); }
        void onBattleChangeStar(int stars) override { hud->onBattleChangeStar(stars); }
        void onBattleEnd() override { hud->onBattleEnd(); }
        void observe(Village* village);
        UIReplayLayer* hud;
        bool attacker;
        Base::ObserverRegistration registration;
    };

    void observeVillages();
    void leaveVillages();
    void runTimeline(const char* name);

    engine::RefPtr<engine::TextLabel> vsLabel_, defenderLabel_, lootedAvailableLabel_, attackerLabel_,
        lootedLabel_, replayLabel_, resultLabel_;
    engine::RefPtr<engine::TextLabel> defenderNameLabel_, defenderClanNameLabel_, attackerNameLabel_,
        attackerClanNameLabel_;
    engine::RefPtr<engine::Sprite> defenderClanLogoSprite_, attackerClanLogoSprite_;
    engine::RefPtr<engine::BitmapLabel> defenderGoldNumLabel_, defenderElixirNumLabel_, attackerGoldNumLabel_,
        attackerElixirNumLabel_;
    engine::RefPtr<engine::TextLabel> percentageLabel_, countDownLabel_, timeLabel_;
    engine::RefPtr<engine::ui::Button> returnButton_;
    Side attacker_{this, true};
    Side defender_{this, false};
    uint32_t availableGold_ = 0, availableElixir_ = 0;
};

}  // namespace Game
