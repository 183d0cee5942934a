/*
 * Holds the common behaviour of popup windows: background, touch handling, sound, text and
 * closing. A loaded window dresses its background; entering the scene registers it for touches and
 * sets the priorities of its controls. The close button and a touch ending outside both lead to
 * closeToBar, which may bring back the building info and then removes the window with its owner.
 * PopupServices holds replaceable hooks, with built-in fallbacks for the HUD mode and the sound
 * effects.
 */
#include "UI/Popup/PopupWindow.h"

#include <utility>

#include "Audio/AudioManager.h"
#include "UI/MessageBox/DialogServices.h"
#include "Widgets/GameServices.h"
#include "Widgets/StrokeLabel.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/ui/control.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/touch.h"

namespace Game {

PopupServices& popupServices() {
    // One instance for the whole program, created on first use. It is returned by reference, so a
    // hook set by one caller is seen by all.
    static PopupServices services;
    return services;
}

int popupHudMode() {
    const auto& f = popupServices().hudMode;
    return f ? f() : serviceHudMode();
}

bool PopupWindowBase::init() {
    return engine::ui::TouchLayerOf<engine::ColorLayer>::initWithColor(engine::Color4B(0, 0, 0, 0));
}

// Null when the window has no parent or its parent is not a PopupOwner, so callers must allow for
// a missing building.
Building* PopupWindowBase::ownerBuilding() const {
    auto* owner = dynamic_cast<PopupOwner*>(parent());
    return owner ? owner->getBuilding() : nullptr;
}

// The scale comes from the caller; the sprite's own scale is not read. An 800 by 600 background at
// (480, 320) with both scales 0.5 gives x 280 to 680 and y 170 to 470.
engine::Rect PopupWindowBase::outsideTouchBox(float scaleX, float scaleY) const {
    if (!backgroundSprite_) return engine::Rect();
    const engine::Size s = backgroundSprite_->contentSize();
    const float w = s.width * scaleX, h = s.height * scaleY;
    const engine::Vec2 p = backgroundSprite_->position();
    return engine::Rect(p.x - w / 2, p.y - h / 2, w, h);
}

bool PopupWindowBase::endedOutside(engine::ui::Touch* touch, float scaleX, float scaleY) const {
    if (!backgroundSprite_) return false;
    // Shifts the touch by the visible origin before comparing: with an origin of (0, 40), a touch
    // at (300, 200) is tested as (300, 160).
    const engine::Vec2 p = touch->location() - engine::Director::instance().visibleOrigin();
    return !outsideTouchBox(scaleX, scaleY).containsPoint(p);
}

void PopupWindowBase::holdVillageRegistration(Base::ObserverRegistration registration) {
    // The window takes over the registration and ends it in closeToBar or onExit, whichever comes
    // first.
    villageRegistration_ = std::move(registration);
}

void PopupWindowBase::onLoaded(engine::Node* node, engine::layout::NodeLoader*) {
    // Notices about other nodes are ignored, so the background is not dressed once for every node.
    if (node == this) dressBackground();
}

void PopupWindowBase::dressBackground() {
    if (!backgroundSprite_) {
        engine::log("%s: no backgroundSprite to dress", name().c_str());
        return;
    }
    backgroundSprite_->setScale(dialogWindowScale());
    auto* nine = engine::ui::NineSlice::createWithFrameName(kPanelFrame, engine::Rect(25, 80, 25, 55));
    if (!nine) return;
    // The unscaled size is right here, because the panel is a child of the background and inherits
    // the scale set above.
    engine::Size s = backgroundSprite_->contentSize();
    nine->setPreferredSize(s);
    nine->setPosition(engine::Vec2(s.width / 2, s.height / 2));
    backgroundSprite_->addChild(nine, -1);
    panel_ = nine;
}

void PopupWindowBase::registerWithTouchDispatcher() {
    engine::ui::touches().addTargeted(this, popupTouchPriority(), true);
}

void PopupWindowBase::onEnter() {
    // Calls ColorLayer directly, past TouchLayerOf, so touch registration is done by hand here and
    // undone in onExit.
    engine::ColorLayer::onEnter();
    registerWithTouchDispatcher();
    lowerControls();
}

void PopupWindowBase::onExit() {
    unregisterFromTouchDispatcher();
    // The village registration ends before the children are removed, so no notice can reach a
    // window whose labels are gone.
    villageRegistration_.reset();
    panel_ = nullptr;
    removeAllChildrenWithCleanup(true);
    engine::ColorLayer::onExit();
}

// A node that is null or of neither type is left alone.
void PopupWindowBase::lowerControl(engine::Node* node, int priority) {
    if (auto* control = dynamic_cast<engine::ui::Control*>(node))
        control->setTouchPriority(priority);
    else if (auto* scroll = dynamic_cast<engine::ui::ScrollView*>(node))
        scroll->setTouchPriority(priority);
}

bool PopupWindowBase::onTouchBegan(engine::ui::Touch*, engine::ui::TouchEvent*) {
    // The mode is read afresh for each touch, so a change while the window is open takes effect at
    // once.
    return claimsTouchInMode(popupHudMode());
}

void PopupWindowBase::onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    // endedOutside returns false without a background, hence the separate test: such a window
    // closes on any claimed touch.
    if (backgroundSprite_ && !endedOutside(touch)) return;
    closeToBar();
}

void PopupWindowBase::playEffect(int effect) {
    if (const auto& play = popupServices().playEffect)
        play(effect);
    else
        AudioManager::audioPlayEffect(static_cast<AudioEffectIndex>(effect));
}

void PopupWindowBase::onClose(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    closeToBar();
}

void PopupWindowBase::closeToBar() {
    engine::Node* owner = parent();
    if (!owner) return;
    // Both are held because the removal below may free the owner and this window while the
    // function is still running.
    engine::RefPtr<engine::Node> keepOwner(owner);
    engine::RefPtr<engine::Node> keepSelf(this);
    Building* building = ownerBuilding();
    villageRegistration_.reset();
    int mode = popupHudMode();
    // Only modes 0 and 3 bring up the building info, and the building may be null there. In other
    // modes the window just closes.
    if ((mode == 0 || mode == 3) && popupServices().showBuildingInfo)
        popupServices().showBuildingInfo(mode, building);
    // A window read without an owner was added by itself: it goes, not the node holding it.
    if (dynamic_cast<PopupOwner*>(owner))
        owner->removeFromParentAndCleanup(true);
    else
        removeFromParentAndCleanup(true);
}

void PopupWindowBase::setText(engine::TextLabel* label, const std::string& text, bool outline) {
    if (!label) return;
    // The text is cut to the buffer size first, so long strings are shortened.
    label->setString(cutToBuffer(text, kTextBuffer));
    label->setFontName(kFont);
    // The outline's copies are restyled for the new text, not made anew (a window refills its
    // labels often: a row of the mail box on every log).
    if (outline) Base::addStroke(label, engine::Color3B::BLACK);
}

// Passes the layout's root on, or null after logging both names, so the caller must test the
// result.
engine::Node* readPopupLayout(const char* layoutFile, const char* className,
                              engine::layout::NodeLoader* loader, engine::RefCounted* owner) {
    engine::Node* root = readLayoutWith(layoutFile, className, loader, owner);
    if (!root) engine::log("%s: %s yields nothing", className, layoutFile);
    return root;
}

}  // namespace Game
