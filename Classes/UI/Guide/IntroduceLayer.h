// The guide narrator: the character that walks the new player through the first steps. It slides
// onto the screen with a speech bubble, shows one text per guide step, hides or highlights the
// home HUD's buttons, and reacts to the player's touches where a step waits for one.
#pragma once

#include <cstdint>

#include "Village/Guide/GameGuideManager.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/ui/touch_layer.h"

namespace Game {

class BuildUILayer;
class IntroduceStoryLayer;
class UISetNameLayer;

class IntroduceLayer : public engine::ui::TouchLayerOf<engine::ColorLayer>, public IGuideObserver {
public:
    static constexpr int kTouchPriority = -128;
    static constexpr int kNameWindowZ = 4;
    static constexpr float kWordsFontSize = 27;
    static constexpr float kSlideSeconds = 1.0f;
    static constexpr float kShortDelay = 1.0f;  // step 3's highlight
    static constexpr float kLongDelay = 1.6f;   // steps 5, 7, 8 and 9

    ENGINE_CREATE_FUNC(IntroduceLayer)
    bool init() override;

    virtual void moveOutScreen() override;
    virtual void moveBackScreen() override;
    virtual void showGuideWithStep(uint32_t step) override;
    virtual void onAttackButtonSelected() override;
    virtual void onShopButtonSelected() override;
    // The bubble has popped: the HUD opens the shop or attacks during a step only then.
    virtual bool onCheckIsMovingEnd() override { return bubbleShown_; }

    // Lets touches pass through to the layers below.
    void unlockSwallowTouch();
    void setWords(const char* text);
    void showBuildingInfoLayer(int button);
    void showBuildingInfoLayerBuild() { showBuildingInfoLayer(1); }
    void showBuildingInfoLayerAttack() { showBuildingInfoLayer(2); }
    void showUpgradeTownHallArrow();
    void resetIntroduceNodePos();

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;
    void onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;

    // ---- state, for the tests ----
    bool swallowsTouches() const { return swallow_; }
    uint32_t shownStep() const { return step_; }
    bool bubbleShown() const { return bubbleShown_; }
    bool busy() const { return busy_; }
    bool onScreen() const { return onScreen_; }
    engine::Sprite* character() const { return character_; }
    engine::Sprite* bubble() const { return bubble_; }
    engine::TextLabel* words() const { return words_; }
    // The set-name window and the prologue while they are the narrator's children.
    UISetNameLayer* nameWindow() const;
    IntroduceStoryLayer* prologue() const;

private:
    BuildUILayer* hud() const { return hud_; }
    void slideInFromLeft();
    void slideInFromRight();
    void slideOutToLeft();
    void popBubble();
    void shrinkBubble();
    void later(const char* key, float seconds, void (IntroduceLayer::*fn)());
    void endFirstStep();
    void showSetNickNameLayer();
    void onNewPlayerGuideFinished();

    engine::Sprite* character_ = nullptr;
    engine::Sprite* bubble_ = nullptr;
    engine::TextLabel* words_ = nullptr;
    engine::Node* actionNode_ = nullptr;
    BuildUILayer* hud_ = nullptr;
    bool nameWindowMade_ = false;
    engine::Size window_;
    bool bubbleShown_ = false;
    bool busy_ = false;
    bool onScreen_ = false;
    bool swallow_ = true;
    uint32_t step_ = 2;
};

}  // namespace Game
