// Expanded-area and hold-to-repeat buttons, and the shop menu item.
#include "Widgets/ControlButtons.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Widgets/WidgetServices.h"
#include "engine/actions.h"

namespace {
// Starting, stopping and testing the repeat must all use this one key, or a running timer could
// not be found again.
const char* const kRepeatKey = "StopMoveControlButton::longBtnTouch";

// Shared by both button classes: a button without a label, deleted if its init fails and otherwise
// handed to the engine's memory management.
template <class T>
T* createButton(T* b, engine::ui::NineSlice* background) {
    if (!b->initWithLabelAndBackground(nullptr, background)) {
        delete b;
        return nullptr;
    }
    b->setAdjustBackgroundImage(false);
    return engine::manage(b);
}
}  // namespace

// ---- ExpandControlButton ----

ExpandControlButton* ExpandControlButton::create(engine::ui::NineSlice* background) {
    return createButton<ExpandControlButton>(new ExpandControlButton(), background);
}

// Widens the touch area by a quarter of expandScale_ on each side. A 100 wide button with scale 1
// reaches 25 further left and right, 150 in all; scale 0 leaves the plain box.
bool ExpandControlButton::isTouchExpandButtonInSide(engine::ui::Touch* touch) const {
    if (!touch) return false;
    // boundingBox() is in the parent's space, so the touch has to be brought there before the two
    // are compared.
    engine::Vec2 p = parent() ? parent()->convertToNodeSpace(touch->location()) : touch->location();
    engine::Rect b = boundingBox();
    float f = expandScale_ * 0.25f;
    float x = b.minX(), y = b.minY(), w = b.size.width, h = b.size.height;
    return x - w * f <= p.x && p.x <= x + w * (1 + f) && y - h * f <= p.y && p.y <= y + h * (1 + f);
}

bool ExpandControlButton::onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    if (!isTouchExpandButtonInSide(touch) || !isEnabled() || !isVisible() || !hasVisibleParents())
        return false;
    setPushed(true);
    setHighlighted(true);
    sendActions(engine::ui::ControlEvent::TouchDown);
    return true;
}

// The pushed look is cleared before the event goes out, so a handler sees the button already
// released.
void ExpandControlButton::onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    setPushed(false);
    setHighlighted(false);
    sendActions(isTouchExpandButtonInSide(touch) ? engine::ui::ControlEvent::TouchUpInside
                                                 : engine::ui::ControlEvent::TouchUpOutside);
}

// Puts an expanded button where the original stands. The original stays in the tree, hidden and
// disabled, so pointers to it remain usable. On failure null is returned and the original is
// untouched.
ExpandControlButton* replaceWithExpandButton(engine::ui::Button* original, const char* frame,
                                             engine::RefCounted* target,
                                             engine::ui::ControlCallback onTouchUpInside, int priority,
                                             float expandScale, int z) {
    if (!original || !original->parent()) return nullptr;
    auto* background = engine::ui::NineSlice::createWithFrameName(frame);
    ExpandControlButton* own = background ? ExpandControlButton::create(background) : nullptr;
    if (!own) return nullptr;
    own->setAdjustBackgroundImage(false);
    own->addTarget(target, std::move(onTouchUpInside), engine::ui::ControlEvent::TouchUpInside);
    own->setPosition(original->position());
    own->setTouchPriority(priority);
    own->setExpandScale(expandScale);
    original->parent()->addChild(own, z);
    original->setVisible(false);
    original->setEnabled(false);
    return own;
}

// ---- StopMoveControlButton ----

StopMoveControlButton* StopMoveControlButton::create(engine::ui::NineSlice* background) {
    return createButton<StopMoveControlButton>(new StopMoveControlButton(), background);
}

// Clicks come faster the longer the finger stays, by the whole part of the squared seconds: 0.1 at
// the start, 0.09 after 1 second, 0.06 after 2, and 0.05 from about 2.24 on, where the lower bound
// takes over.
float StopMoveControlButton::repeatInterval(float heldTime) {
    float squared = std::floor(heldTime * heldTime);
    return std::max(0.05f, 0.1f - std::min(squared, 10.0f) / 100.0f);
}

bool StopMoveControlButton::isRepeating() const { return isScheduled(kRepeatKey); }

void StopMoveControlButton::startRepeat(float interval) {
    schedule(
        kRepeatKey, [this](float dt) { longBtnTouch(dt); }, interval);
}

void StopMoveControlButton::stopRepeat() { unschedule(kRepeatKey); }

// Every way a hold can end comes through here. The touch and event are dropped because they are
// not valid after the touch. blink_ goes back to true, so the first repeat of the next hold
// switches the highlight off and the blink is seen.
void StopMoveControlButton::endHold() {
    stopRepeat();
    blink_ = true;
    touch_ = nullptr;
    event_ = nullptr;
}

bool StopMoveControlButton::onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    startPoint_ = touch->location();
    setPushed(true);
    setHighlighted(true);
    sendActions(engine::ui::ControlEvent::TouchDown);
    touch_ = touch;
    event_ = event;
    // Each hold starts from zero, so the speed reached in an earlier one does not carry over.
    heldTime_ = 0;
    startRepeat(kFirstInterval);
    return true;
}

// One repeat: flips the highlight, sends a click and sets the timer for the next. It sends the
// same event as a real release, so a handler written for single clicks works for repeats too.
void StopMoveControlButton::longBtnTouch(float dt) {
    heldTime_ += dt;
    blink_ = !blink_;
    setHighlighted(blink_);
    // The touch is tested again at each repeat, so a finger that has slid off the button sends the
    // outside event instead.
    sendActions(touch_ && isTouchInside(touch_) ? engine::ui::ControlEvent::TouchUpInside
                                                : engine::ui::ControlEvent::TouchUpOutside);
    Game::widgetPlayButtonSound();
    // A new interval needs a new timer: the scheduler keeps a running one as it is.
    if (!isRepeating()) return;  // a handler stopped the repeat (released, removed ...)
    stopRepeat();
    startRepeat(repeatInterval(heldTime_));
}

void StopMoveControlButton::onTouchMoved(engine::ui::Touch* touch, engine::ui::TouchEvent* event) {
    double dx = std::fabs(std::fabs(static_cast<double>(touch->location().x)) -
                          std::fabs(static_cast<double>(startPoint_.x)));
    // Only sideways movement counts, and a vertical drag keeps repeating. Once stopped, the repeat
    // does not start again before the next touch begins.
    if (dx >= 20) stopRepeat();
    engine::ui::Button::onTouchMoved(touch, event);
}

void StopMoveControlButton::onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    // The repeat ends before the last event is sent, so a handler finds no timer running.
    endHold();
    endPoint_ = touch->location();
    double dx = std::fabs(std::fabs(static_cast<double>(endPoint_.x)) -
                          std::fabs(static_cast<double>(startPoint_.x)));
    // A short tap gets its only click here, and a long hold gets one more after its repeats.
    // Beyond 10 points sideways no final event is sent.
    if (dx <= 10) {
        setPushed(false);
        setHighlighted(false);
        sendActions(isTouchInside(touch) ? engine::ui::ControlEvent::TouchUpInside
                                         : engine::ui::ControlEvent::TouchUpOutside);
    }
}

void StopMoveControlButton::onTouchCancelled(engine::ui::Touch* touch, engine::ui::TouchEvent* event) {
    // A cancelled touch (stolen by a scroll view, a closing window) must not keep repeating.
    endHold();
    engine::ui::Button::onTouchCancelled(touch, event);
}

void StopMoveControlButton::onExit() {
    // Off the stage the release is never heard; a repeat resumed on re-entry would fire clicks
    // with no finger down and read a touch that has ended.
    endHold();
    engine::ui::Button::onExit();
}

void StopMoveControlButton::setHighlighted(bool highlighted) {
    // Calls Control directly and passes over Button's own version, with the zoom below in its
    // place.
    engine::ui::Control::setHighlighted(highlighted);
    // The highlight can flip every 0.05 seconds while repeating, so the old zoom is stopped first;
    // otherwise two would pull the scale in different directions.
    stopActionByTag(kZoomTag);
    needsLayout();
    if (zoomOnTouchDown()) {
        float target = (highlighted && isEnabled() && !isSelected()) ? 1.03f : 1.0f;
        engine::Action* zoom = engine::ScaleTo::create(0.05f, target);
        zoom->setTag(kZoomTag);
        runAction(zoom);
    }
}

// ---- MenuShopItemSprite ----

MenuShopItemSprite* MenuShopItemSprite::create(engine::Node* normal, engine::Node* selected,
                                               engine::RefCounted*, engine::ui::MenuCallback selector) {
    // The third parameter of create has no name and is not used, so the callback must carry
    // whatever it needs.
    auto* item = new MenuShopItemSprite();
    if (!item->initWithNodes(normal, selected, nullptr, std::move(selector))) {
        delete item;
        return nullptr;
    }
    return engine::manage(item);
}

// With a selected image the two pictures are swapped; without one, the normal image stays and the
// item shrinks to 95 percent to show the press.
void MenuShopItemSprite::selected() {
    engine::ui::MenuItem::selected();
    if (!normalImage()) return;
    if (disabledImage()) disabledImage()->setVisible(false);
    if (selectedImage()) {
        normalImage()->setVisible(false);
        selectedImage()->setVisible(true);
    } else {
        normalImage()->setVisible(true);
        runAction(engine::ScaleTo::create(1.0f / 12, 0.95f));
    }
}

// Grows to 1.1 and settles at 1.0, a sixth of a second in all. The scales are absolute, so the
// item ends at 1.0 whether or not it had shrunk.
void MenuShopItemSprite::unselected() {
    engine::ui::MenuItem::unselected();
    if (normalImage()) normalImage()->setVisible(true);
    if (selectedImage()) selectedImage()->setVisible(false);
    if (disabledImage()) disabledImage()->setVisible(false);
    runAction(engine::Sequence::create(
        {engine::ScaleTo::create(1.0f / 12, 1.1f), engine::ScaleTo::create(1.0f / 12, 1.0f)}));
}

void MenuShopItemSprite::setEnabled(bool enabled) {
    // Setting the same state again changes nothing, so the images of an item being pressed are not
    // reset.
    if (isEnabled() == enabled) return;
    engine::ui::MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}
