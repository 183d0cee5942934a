// The side panel at the right edge of the home HUD: a pop button slides a strip with the mail
// box, the ranks and the settings in and out; red badges on the pop and mail buttons count the
// new mails. Read from "RightPopOut.ccbi".
#pragma once

#include "UI/Guide/IGameUIObject.h"
#include "engine/layout/bindings.h"
#include "engine/scene.h"
#include "engine/ui/control.h"
#include "engine/ui/touch_dispatcher.h"

namespace engine {
class Sprite;
class TextLabel;
}  // namespace engine

namespace Game {

class UIRightPopOutLayer : public engine::ColorLayer,
                           public engine::layout::BoundByTable<UIRightPopOutLayer>,
                           public engine::layout::LoadListener,
                           public IGameUIObject,
                           public engine::ui::TargetedTouchHandler {
public:
    static constexpr const char* kClassName = "UIRightPopOutLayer";
    static constexpr int kButtonPriority = -127;
    static constexpr int kStripPriority = -126;
    static constexpr float kSlideSeconds = 0.1f;
    static constexpr float kDesignHeight = 768;
    static constexpr int kWindowZ = 2;
    static constexpr int kMailTag = 4028;
    static constexpr int kGuidePopButton = 20;
    static constexpr int kGuideMailButton = 21;

    ENGINE_CREATE_FUNC(UIRightPopOutLayer)
    ~UIRightPopOutLayer() override;
    static const engine::layout::Bindings<UIRightPopOutLayer>& bindings();
    // Reads the panel and puts it off the right edge, only its pop button showing.
    static UIRightPopOutLayer* initUIRightPopOutLayer();

    void activate();
    void deactivate();
    void popOut();
    void popIn();
    void setButtonTouchTagFalse() { busy_ = false; }
    // The new-mail count on both badges.
    void displayUpdate(unsigned int count);

    void onPop(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onOpenMail(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onOpenLeague(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onOpenSetting(engine::RefCounted* sender, engine::ui::ControlEvent event);

    void showGameGuideWithGuidePositionType(GameGuidePositionType type) override;
    void onLoaded(engine::Node*, engine::layout::NodeLoader*) override {}  // nothing on purpose
    void onEnter() override;
    bool onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) override;

    bool isActive() const { return active_; }
    bool isBusy() const { return busy_; }
    engine::Sprite* backgroundSprite() const { return backgroundSprite_.get(); }
    engine::ui::Button* popButton() const { return popButton_.get(); }
    engine::ui::Button* mailButton() const { return mailButton_.get(); }
    engine::ui::Button* leagueButton() const { return leagueButton_.get(); }
    engine::ui::Button* settingButton() const { return settingButton_.get(); }
    engine::Sprite* arrow() const { return arrow_; }
    engine::Sprite* popBadge() const { return popBadge_; }
    engine::TextLabel* popBadgeLabel() const { return popBadgeLabel_; }
    engine::Sprite* mailBadge() const { return mailBadge_; }
    engine::TextLabel* mailBadgeLabel() const { return mailBadgeLabel_; }
    // Where the panel rests while closed.
    engine::Vec2 closedPosition() const;

private:
    void slideTo(engine::Vec2 to);
    void addToParent(engine::Node* window, int tag);
    static engine::Sprite* makeBadge(engine::ui::Button* button, engine::TextLabel*& label);

    engine::RefPtr<engine::Sprite> backgroundSprite_;
    engine::RefPtr<engine::ui::Button> popButton_, mailButton_, leagueButton_, settingButton_;
    engine::Sprite* arrow_ = nullptr;
    engine::Sprite* popBadge_ = nullptr;
    engine::TextLabel* popBadgeLabel_ = nullptr;
    engine::Sprite* mailBadge_ = nullptr;
    engine::TextLabel* mailBadgeLabel_ = nullptr;
    bool active_ = false;
    bool busy_ = false;
    float widthFactor_ = 1, heightFactor_ = 1;
    bool guideRegistered_ = false;
};

}  // namespace Game
