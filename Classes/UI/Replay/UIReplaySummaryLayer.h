// The result screen of a replayed battle: attacker against defender with their clans, the
// defender's available loot counting down while the attacker's loot counts up, the trophies
// passing from one side to the other, the stars, the percentage and the troops the attacker
// spent as the battle log recorded them, and the way home. Read from "ReplaySummary.ccbi".
#pragma once

#include <cstdint>

#include "engine/label.h"
#include "engine/layout/bindings.h"
#include "engine/layout/layout.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"

namespace protocol {
struct user_battle_log_record_entry;
}

namespace Game {

class UIReplaySummaryLayer : public engine::ColorLayer,
                             public engine::layout::BoundByTable<UIReplaySummaryLayer>,
                             public engine::layout::LoadListener {
public:
    static constexpr const char* kClassName = "UIReplaySummaryLayer";
    static constexpr const char* kLayoutFile = "ReplaySummary.ccbi";
    static constexpr uint8_t kBackdropOpacity = 128;
    static constexpr int kReturnPriority = -129;
    static constexpr float kRowHeight = 0.35f;  // of the visible height
    static constexpr int kDefenceLog = 1;
    static constexpr int kAttackLog = 2;

    ENGINE_CREATE_FUNC(UIReplaySummaryLayer)
    static const engine::layout::Bindings<UIReplaySummaryLayer>& bindings();
    // Reads, fills and returns the screen with the defender's loot available when the replay
    // began; null (logged) without the layout.
    static UIReplaySummaryLayer* initUIReplaySummaryLayer(uint32_t gold, uint32_t elixir);

    virtual int getGoldAvailable() const { return goldAvailable_; }
    virtual void setGoldAvailable(int gold) { goldAvailable_ = gold; }
    virtual int getElixirAvailable() const { return elixirAvailable_; }
    virtual void setElixirAvailable(int elixir) { elixirAvailable_ = elixir; }

    void setStaticText();
    void setTroopExpended();
    // The record of the replayed battle among the home village's logs; null for a replay of
    // another kind or a record no longer there.
    static const protocol::user_battle_log_record_entry* replayedRecord();

    void updateGold(float dt);
    void updateElixir(float dt);
    void updatePoint(float dt);
    void updatePercentage(float dt);

    void onReturn(engine::RefCounted* sender, engine::ui::ControlEvent event);

    void onLoaded(engine::Node*, engine::layout::NodeLoader*) override {}  // nothing on purpose
    void onEnter() override;

    // ---- what tests look at ----
    engine::TextLabel* defenderNameLabel() const { return defenderNameLabel_.get(); }
    engine::TextLabel* attackerNameLabel() const { return attackerNameLabel_.get(); }
    engine::TextLabel* defenderClanNameLabel() const { return defenderClanNameLabel_.get(); }
    engine::TextLabel* attackerClanNameLabel() const { return attackerClanNameLabel_.get(); }
    engine::Sprite* defenderClanLogoSprite() const { return defenderClanLogoSprite_.get(); }
    engine::Sprite* attackerClanLogoSprite() const { return attackerClanLogoSprite_.get(); }
    engine::BitmapLabel* defenderGoldNumLabel() const { return defenderGoldNumLabel_.get(); }
    engine::BitmapLabel* defenderElixirNumLabel() const { return defenderElixirNumLabel_.get(); }
    engine::BitmapLabel* defenderPointLabel() const { return defenderPointLabel_.get(); }
    engine::BitmapLabel* attackerGoldNumLabel() const { return attackerGoldNumLabel_.get(); }
    engine::BitmapLabel* attackerElixirNumLabel() const { return attackerElixirNumLabel_.get(); }
    engine::BitmapLabel* attackerPointLabel() const { return attackerPointLabel_.get(); }
    engine::TextLabel* percentageLabel() const { return percentageLabel_.get(); }
    engine::Sprite* starFrame(int n) const;
    engine::TextLabel* troopExpendedLabel() const { return troopExpendedLabel_.get(); }
    engine::ui::Button* returnButton() const { return returnButton_.get(); }
    bool noStar() const { return noStar_; }

private:
    engine::RefPtr<engine::TextLabel> vsLabel_, defenderLabel_, lootedAvailableLabel_, attackerLabel_,
        lootedLabel_;
    engine::RefPtr<engine::TextLabel> defenderNameLabel_, defenderClanNameLabel_;
    engine::RefPtr<engine::Sprite> defenderClanLogoSprite_;
    engine::RefPtr<engine::BitmapLabel> defenderGoldNumLabel_, defenderElixirNumLabel_, defenderPointLabel_;
    engine::RefPtr<engine::TextLabel> attackerNameLabel_, attackerClanNameLabel_;
    engine::RefPtr<engine::Sprite> attackerClanLogoSprite_;
    engine::RefPtr<engine::BitmapLabel> attackerGoldNumLabel_, attackerElixirNumLabel_, attackerPointLabel_;
    engine::RefPtr<engine::TextLabel> resultLabel_, percentageLabel_, troopExpendedLabel_;
    engine::RefPtr<engine::Sprite> starFrame1_, starFrame2_, starFrame3_;
    engine::RefPtr<engine::ui::Button> returnButton_;

    int goldAvailable_ = 0, elixirAvailable_ = 0;
    int defenderGold_ = 0, defenderElixir_ = 0, attackerGold_ = 0, attackerElixir_ = 0;
    int defenderPoint_ = 0, attackerPoint_ = 0, percentage_ = 0;
    int goldGoal_ = 0, elixirGoal_ = 0, pointGoal_ = 0, percentageGoal_ = 0;
    int goldStep_ = 1, elixirStep_ = 1, pointStep_ = 1, percentageStep_ = 1;
    bool noStar_ = false;
};

}  // namespace Game
