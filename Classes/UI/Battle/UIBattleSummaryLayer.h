// The result screen of a live battle, added by the battle HUD over the battle scene: the star
// timeline and the character animation of the outcome, the percentage, gold, elixir and trophies
// counting up, the VIP extra loot (credited to the home village when the screen opens), the
// troops and heroes spent, and the way home. Read from "BattleSummaryLayer.ccbi".
#pragma once

#include <cstdint>

#include "engine/animation.h"
#include "engine/label.h"
#include "engine/layout/bindings.h"
#include "engine/layout/layout.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"

namespace Game {

class UIBattleSummaryLayer : public engine::ColorLayer,
                             public engine::layout::BoundByTable<UIBattleSummaryLayer>,
                             public engine::layout::LoadListener {
public:
    static constexpr const char* kClassName = "UIBattleSummaryLayer";
    static constexpr const char* kLayoutFile = "BattleSummaryLayer.ccbi";
    static constexpr uint8_t kBackdropOpacity = 192;
    static constexpr int kReturnPriority = -138;
    static constexpr const char* kCharacterAnimation = "character_animation";
    static constexpr float kCharacterFrameDelay = 0.12f;
    static constexpr const char* kStarTimelines[4] = {"FailStarAnimationChained", "OneStarAnimationChained",
                                                      "TwoStarAnimationChained", "ThreeStarAnimationChained"};

    ENGINE_CREATE_FUNC(UIBattleSummaryLayer)
    static const engine::layout::Bindings<UIBattleSummaryLayer>& bindings();
    // Reads, fills and returns the screen (the caller adds it); null (logged) without the layout.
    static UIBattleSummaryLayer* initUIBattleSummaryLayer();

    void setStaticLabels();
    void playAnimation();
    void playStarAnimation();
    void setCharacterAnimation();
    void playCharacterAnimation();
    void initStatistics();
    void displayTroopExpended();

    void updatePercentageLabel(float dt);
    void updateSunLootedLabel(float dt);
    void updateWaterLootedLabel(float dt);
    void updateCupLootedLabel(float dt);

    void onReturnHome(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onShareWeiChat(engine::RefCounted* sender, engine::ui::ControlEvent event);

    void onLoaded(engine::Node*, engine::layout::NodeLoader*) override {}  // nothing on purpose
    void onEnter() override;
    void onExit() override;

    // ---- what tests look at ----
    engine::Sprite* animationSprite() const { return animationSprite_.get(); }
    engine::BitmapLabel* percentageLabel() const { return percentageLabel_.get(); }
    engine::BitmapLabel* sunLootedLabel() const { return sunLootedLabel_.get(); }
    engine::BitmapLabel* waterLootedLabel() const { return waterLootedLabel_.get(); }
    engine::BitmapLabel* cupLootedLabel() const { return cupLootedLabel_.get(); }
    engine::TextLabel* outcomeLabel() const { return outcomeLabel_.get(); }
    engine::TextLabel* youLootedLabel() const { return youLootedLabel_.get(); }
    engine::TextLabel* troopExpendedLabel() const { return troopExpendedLabel_.get(); }
    engine::TextLabel* shareWeiChatLabel() const { return shareWeiChatLabel_.get(); }
    engine::Node* vipNode() const { return vipNode_.get(); }
    engine::ui::Button* returnHomeButton() const { return returnHomeButton_.get(); }
    engine::ui::Button* shareWeiChatButton() const { return shareWeiChatButton_.get(); }
    uint32_t goldGoal() const { return goldGoal_; }
    uint32_t goldStep() const { return goldStep_; }
    int cupGoal() const { return cupGoal_; }

private:
    engine::RefPtr<engine::Sprite> animationSprite_, upIcon_;
    engine::RefPtr<engine::TextLabel> outcomeLabel_, youLootedLabel_, troopExpendedLabel_, shareWeiChatLabel_;
    engine::RefPtr<engine::BitmapLabel> percentageLabel_, sunLootedLabel_, waterLootedLabel_, cupLootedLabel_;
    engine::RefPtr<engine::Node> vipNode_;
    engine::RefPtr<engine::ui::Button> returnHomeButton_, shareWeiChatButton_;
    // The outcome's own character animation (the cache's entry under the name may be another
    // screen's).
    engine::RefPtr<engine::Animation> character_;
    uint32_t stars_ = 0;
    uint32_t percentageShown_ = 0, percentageGoal_ = 0;
    uint32_t goldShown_ = 0, goldStep_ = 1, goldGoal_ = 0;
    uint32_t elixirShown_ = 0, elixirStep_ = 1, elixirGoal_ = 0;
    int cupShown_ = 0, cupGoal_ = 0;
};

}  // namespace Game
