/*
 * Runs the strip of buttons at the right edge of the HUD, which slides in and out and opens the
 * mail, rank and settings windows. The pop button flips active_ and starts a slide; busy_ is set
 * before it, and taps are turned down as long as it holds. Only while open is the strip registered
 * for touches, so activate and deactivate have to stay a pair. Windows are added to the strip's
 * parent, so the strip must already be in the HUD when a button opens one.
 */
#include "UI/BuildMode/UIRightPopOutLayer.h"

#include <string>

#include "Audio/AudioManager.h"
#include "Misc/Singleton.h"
#include "UI/BuildMode/UISettingLayer.h"
#include "UI/BuildingInfo/BarServices.h"
#include "UI/HudServices.h"
#include "UI/Mail/UIMailLayer.h"
#include "UI/Rank/UIRankLayer.h"
#include "Village/VillageManager.h"
#include "Widgets/GameServices.h"
#include "Widgets/WindowRegistry.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"

namespace Game {

namespace {

constexpr const char* kArrowClosed = "icon_triangle_right.png";
constexpr const char* kArrowOpen = "icon_triangle_left.png";

void click() { AudioManager::audioPlayEffect(kAudioEffectButtonClick); }

}  // namespace

// These members are filled while the layout is read; initUIRightPopOutLayer then checks the ones
// it cannot do without.
const engine::layout::Bindings<UIRightPopOutLayer>& UIRightPopOutLayer::bindings() {
    static const auto table = engine::layout::Bindings<UIRightPopOutLayer>()
                                  .member("backgroundSprite", &UIRightPopOutLayer::backgroundSprite_)
                                  .member("popButton", &UIRightPopOutLayer::popButton_)
                                  .member("mailButton", &UIRightPopOutLayer::mailButton_)
                                  .member("leagueButton", &UIRightPopOutLayer::leagueButton_)
                                  .member("settingButton", &UIRightPopOutLayer::settingButton_)
                                  .control("onPop", &UIRightPopOutLayer::onPop)
                                  .control("onOpenMail", &UIRightPopOutLayer::onOpenMail)
                                  .control("onOpenLeague", &UIRightPopOutLayer::onOpenLeague)
                                  .control("onOpenSetting", &UIRightPopOutLayer::onOpenSetting);
    return table;
}

UIRightPopOutLayer::~UIRightPopOutLayer() {
    // Leaves the guide observers only if the panel joined them, so the service does not keep a
    // pointer to a destroyed panel. The service entry may be unset, hence the test.
    if (guideRegistered_)
        if (const auto& leave = barServices().unregisterGuideObserver) leave(this);
}

// Returns the badge and hands its label back through the reference. Both become children in the
// button's tree, which keeps them alive for the panel's plain pointers. The badge starts hidden.
engine::Sprite* UIRightPopOutLayer::makeBadge(engine::ui::Button* button, engine::TextLabel*& label) {
    engine::Sprite* badge = engine::Sprite::createWithFrameName("icon_hint_red.png");
    // An empty sprite stands in for a missing frame, so the lines below and the label have a node
    // to work on.
    if (!badge) badge = engine::Sprite::create();
    const engine::Size b = button->contentSize();
    badge->setScale(0.65f);
    // A quarter across and three quarters up: on a button of 80 by 80 the badge sits at (20, 60).
    badge->setPosition(engine::Vec2(b.width * 0.25f, b.height * 0.75f));
    badge->setVisible(false);
    button->addChild(badge, 1);
    label = engine::TextLabel::create("", "main.ttf", 20);
    const engine::Size s = badge->contentSize();
    // Centred in the badge's own unscaled size. As a child the label shrinks with the badge, so
    // font size 20 shows at about 13.
    label->setPosition(engine::Vec2(s.width / 2, s.height / 2));
    badge->addChild(label, 1);
    return badge;
}

UIRightPopOutLayer* UIRightPopOutLayer::initUIRightPopOutLayer() {
    auto* panel = dynamic_cast<UIRightPopOutLayer*>(readWindow("RightPopOut.ccbi"));
    // The cast gives null when the layout yields another class. The league and settings buttons
    // are not required here, which is why onEnter tests each button.
    if (!panel || !panel->backgroundSprite_ || !panel->popButton_ || !panel->mailButton_) {
        engine::log("initUIRightPopOutLayer: RightPopOut yields no panel");
        return nullptr;
    }
    // The height alone sets the scale, and one factor for both directions keeps the strip's
    // proportions.
    const float f = engine::Director::instance().visibleSize().height / kDesignHeight;
    panel->backgroundSprite_->setScale(f);
    // Must be set before closedPosition is asked below, which multiplies by widthFactor_; the
    // touch test uses both factors too.
    panel->widthFactor_ = panel->heightFactor_ = f;
    panel->setOpacity(0);
    panel->setPosition(panel->closedPosition());
    panel->arrow_ = engine::Sprite::createWithFrameName(kArrowClosed);
    if (!panel->arrow_) panel->arrow_ = engine::Sprite::create();
    const engine::Size pop = panel->popButton_->contentSize();
    panel->arrow_->setPosition(engine::Vec2(pop.width / 2, pop.height / 2));
    panel->popButton_->addChild(panel->arrow_, 1);
    panel->active_ = false;
    panel->popBadge_ = makeBadge(panel->popButton_.get(), panel->popBadgeLabel_);
    panel->mailBadge_ = makeBadge(panel->mailButton_.get(), panel->mailBadgeLabel_);
    if (const auto& join = barServices().registerGuideObserver) {
        join(panel);
        panel->guideRegistered_ = true;
    }
    return panel;
}

// Open is the origin, closed is shifted right by the strip's scaled width: a strip 200 wide at
// factor 0.5 is closed at x = 100.
engine::Vec2 UIRightPopOutLayer::closedPosition() const {
    const float strip = backgroundSprite_ ? backgroundSprite_->contentSize().width : 0;
    return engine::Vec2(strip * widthFactor_, 0);
}

void UIRightPopOutLayer::onEnter() {
    engine::ColorLayer::onEnter();
    for (engine::ui::Button* b :
         {popButton_.get(), mailButton_.get(), leagueButton_.get(), settingButton_.get()})
        if (b) b->setTouchPriority(kButtonPriority);
}

void UIRightPopOutLayer::onPop(engine::RefCounted*, engine::ui::ControlEvent) {
    click();
    // The click sounds even for a tap that is turned down, be it during building placement or
    // while busy_ is set.
    if (hudPlacingBuilding() || busy_) return;
    busy_ = true;
    if (active_)
        deactivate();
    else
        activate();
}

void UIRightPopOutLayer::activate() {
    active_ = true;
    engine::ui::touches().addTargeted(this, kStripPriority, true);
    if (arrow_) arrow_->setDisplayFrameWithName(kArrowOpen);
    // Opening the strip clears the pop button's badge only; the mail badge stays until the mail
    // window is opened.
    if (popBadgeLabel_) popBadgeLabel_->setString("");
    if (popBadge_) popBadge_->setVisible(false);
    popOut();
}

void UIRightPopOutLayer::deactivate() {
    active_ = false;
    engine::ui::touches().remove(static_cast<engine::ui::TargetedTouchHandler*>(this));
    if (arrow_) arrow_->setDisplayFrameWithName(kArrowClosed);
    popIn();
}

void UIRightPopOutLayer::slideTo(engine::Vec2 to) {
    // The callback comes after the move in the sequence, so setButtonTouchTagFalse runs only once
    // the panel has arrived.
    runAction(engine::Sequence::create({engine::MoveTo::create(kSlideSeconds, to),
                                        engine::CallFunc::create([this] { setButtonTouchTagFalse(); })}));
}

void UIRightPopOutLayer::popOut() { slideTo(engine::Vec2(0, 0)); }

void UIRightPopOutLayer::popIn() { slideTo(closedPosition()); }

bool UIRightPopOutLayer::onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    // The strip belongs to the home village's screen: a battle or a visit keeps its touches.
    Village* home = Misc::Singleton<VillageManager>::Instance()->getHomeVillage();
    if (!active_ || !backgroundSprite_ || !home || serviceVillageInScene() != home) return false;
    const engine::Director& director = engine::Director::instance();
    // Takes off the visible origin, so the touch is measured from the same corner as the rectangle
    // below.
    const engine::Vec2 at = touch->location() - director.visibleOrigin();
    const engine::Size visible = director.visibleSize();
    const engine::Size strip = backgroundSprite_->contentSize();
    const float w = strip.width * widthFactor_, h = strip.height * heightFactor_;
    // The strip's drawn area, at the right edge and centred in height. With 1000 by 600 visible
    // and a scaled strip of 100 by 400 it covers x 900 to 1000 and y 100 to 500.
    return engine::Rect(visible.width - w, visible.height * 0.5f - h * 0.5f, w, h).containsPoint(at);
}

// The window goes into the HUD beside the strip and not into the strip, so it does not slide along
// with it. A null window or a strip without a parent adds nothing.
void UIRightPopOutLayer::addToParent(engine::Node* window, int tag) {
    engine::Node* hud = parent();
    if (!window || !hud) return;
    hud->addChild(window, kWindowZ, tag);
}

void UIRightPopOutLayer::onOpenMail(engine::RefCounted*, engine::ui::ControlEvent) {
    click();
    // Tested before the mail window is made, so without a parent none is built and the mail badge
    // keeps its number.
    if (!parent()) return;
    addToParent(UIMailLayer::initUIMailLayer(), kMailTag);
    if (mailBadgeLabel_) mailBadgeLabel_->setString("");
    if (mailBadge_) mailBadge_->setVisible(false);
}

void UIRightPopOutLayer::onOpenLeague(engine::RefCounted*, engine::ui::ControlEvent) {
    click();
    addToParent(UIRankLayer::initUIRankLayer(), engine::kInvalidTag);
}

void UIRightPopOutLayer::onOpenSetting(engine::RefCounted*, engine::ui::ControlEvent) {
    click();
    addToParent(UISettingLayer::initUISettingLayer(), engine::kInvalidTag);
}

// Both badges get the same number, 3 showing as "3" on each, but they are cleared apart: one by
// activate, the other by onOpenMail.
void UIRightPopOutLayer::displayUpdate(unsigned int count) {
    const std::string text = std::to_string(count);
    for (auto [badge, label] :
         {std::pair{popBadge_, popBadgeLabel_}, std::pair{mailBadge_, mailBadgeLabel_}}) {
        if (label) label->setString(text);
        if (badge) badge->setVisible(true);
    }
}

void UIRightPopOutLayer::showGameGuideWithGuidePositionType(GameGuidePositionType type) {
    // Only the pop and mail buttons have a guide; other types give null and are ignored.
    engine::Node* node = type == kGuidePopButton    ? popButton_.get()
                         : type == kGuideMailButton ? mailButton_.get()
                                                    : nullptr;
    if (!node) return;
    if (const auto& add = barServices().addQuestGuide) add(type, node);
}

REGISTER_WINDOW(UIRightPopOutLayer, "RightPopOut", &UIRightPopOutLayer::initUIRightPopOutLayer)

}  // namespace Game
