/*
 * Turns touches into control events for registered callbacks, and builds on that a button whose
 * text, picture and size follow its state. The touch handlers update pushed_ and the highlight,
 * then call sendActions(), which runs the matching targets. The enabled, selected and highlighted
 * setters end in needsLayout(), where Button reads state() and restyles its label and background.
 * A control is registered for touches from onEnter() to onExit(). Button's layingOut_ flag keeps
 * setters from starting another layout while one, or the initial setup, is running.
 */
#include "engine/ui/control.h"

#include <algorithm>

#include "engine/actions.h"
#include "engine/label.h"
#include "engine/log.h"

namespace engine::ui {

Control::Control() = default;

Control* Control::create() {
    auto* c = new Control();
    if (!c->init()) {
        delete c;
        return nullptr;
    }
    return manage(c);
}

bool Control::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

// An empty callback or event mask is dropped silently. Entries are not merged, so adding the same
// target twice makes both callbacks run, in the order added.
void Control::addTarget(RefCounted* target, ControlCallback fn, unsigned events) {
    if (!fn || events == 0) return;
    targets_.push_back({target, std::move(fn), events});
}

// Works on event bits, not whole entries: an entry for 0x21 with 0x01 removed stays for 0x20.
// Entries left with no bits are erased, so a stored entry has at least one event.
void Control::removeTarget(RefCounted* target, unsigned events) {
    for (auto& t : targets_)
        if (t.target == target) t.events &= ~events;
    std::erase_if(targets_, [](const Target& t) { return t.events == 0; });
}

bool Control::hasTargetFor(ControlEvent event) const {
    return std::any_of(targets_.begin(), targets_.end(),
                       [event](const Target& t) { return (t.events & static_cast<unsigned>(event)) != 0; });
}

// Several bits may be combined and are sent from lowest to highest: 0x41 runs the targets for 1,
// then those for 64. The list is copied afresh for each bit, so a target added during the first
// round can hear the second, while one removed mid-round may still be called from that round's
// copy.
void Control::sendActions(unsigned events) {
    RefPtr<Control> hold(this);  // a target may remove this control
    for (unsigned bit = 1; bit <= 128; bit <<= 1) {
        if ((events & bit) == 0) continue;
        // Copy: a callback may add or remove targets.
        std::vector<Target> snapshot = targets_;
        for (auto& t : snapshot)
            if (t.events & bit) t.fn(this, static_cast<ControlEvent>(bit));
    }
}

void Control::setEnabled(bool enabled) {
    enabled_ = enabled;
    needsLayout();
}

void Control::setSelected(bool selected) {
    selected_ = selected;
    needsLayout();
}

void Control::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    needsLayout();
}

// The flags are independent and can be set together, so the order of the tests is the priority: a
// control both disabled and selected reports Disabled.
ControlState Control::state() const {
    if (!enabled_) return ControlState::Disabled;
    if (selected_) return ControlState::Selected;
    if (highlighted_) return ControlState::Highlighted;
    return ControlState::Normal;
}

// The touch is converted to the parent's space because boundingBox() is expressed there. Without a
// parent there is no such space, so nothing hits.
bool Control::isTouchInside(Touch* touch) const {
    if (!touch || !parent()) return false;
    Vec2 p = parent()->convertToNodeSpace(touch->location());
    return boundingBox().containsPoint(p);
}

bool Control::hasVisibleParents() const {
    for (const Node* n = this; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

void Control::setTouchPriority(int priority) {
    touchPriority_ = priority;
    if (registered_) touches().setPriority(this, priority);
}

void Control::onEnter() {
    Node::onEnter();
    registered_ = touches().addTargeted(this, touchPriority_, swallows_);
}

void Control::onExit() {
    touches().remove(this);
    registered_ = false;
    // The touch in progress ends here without an event: its end will not reach this control.
    if (pushed_) {
        pushed_ = false;
        setHighlighted(false);
    }
    Node::onExit();
}

// The pressed state is set before TouchDown goes out, so callbacks already see it. A refused touch
// returns before anything has changed.
bool Control::onTouchBegan(Touch* touch, TouchEvent*) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    pushed_ = true;
    setHighlighted(true);
    sendActions(ControlEvent::TouchDown);
    return true;
}

// The highlight doubles as the memory of whether the finger was inside at the last move. Comparing
// it with the present position picks the event: in after out is DragEnter, out after in is
// DragExit, and no change gives DragInside or DragOutside. Changing the highlight from elsewhere
// during a touch therefore changes which event comes next.
void Control::onTouchMoved(Touch* touch, TouchEvent*) {
    if (!isEnabled() || !isPushed() || isSelected()) {
        if (isHighlighted()) setHighlighted(false);
        return;
    }
    bool inside = isTouchInside(touch);
    if (inside && !isHighlighted()) {
        setHighlighted(true);
        sendActions(ControlEvent::DragEnter);
    } else if (inside && isHighlighted()) {
        sendActions(ControlEvent::DragInside);
    } else if (!inside && isHighlighted()) {
        setHighlighted(false);
        sendActions(ControlEvent::DragExit);
    } else {
        sendActions(ControlEvent::DragOutside);
    }
}

void Control::onTouchEnded(Touch* touch, TouchEvent*) {
    pushed_ = false;
    setHighlighted(false);
    sendActions(isTouchInside(touch) ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

void Control::onTouchCancelled(Touch*, TouchEvent*) {
    pushed_ = false;
    setHighlighted(false);
    sendActions(ControlEvent::TouchCancel);
}

// ---- Button ----

Button* Button::create(const std::string& title, const std::string& font, float fontSize) {
    TextLabel* label = TextLabel::create(title, font, fontSize);
    // The background starts at 0 x 0, so the preferred size taken from it sets no minimum: with
    // adjusting on, title and margins decide the size.
    NineSlice* bg = NineSlice::createWithSize(Size(0, 0));
    return create(label, bg);
}

Button* Button::create(const std::string& title, NineSlice* background) {
    TextLabel* label = TextLabel::create(title, "main.ttf", 30);
    return create(label, background);
}

Button* Button::create(Node* titleLabel, NineSlice* background) {
    auto* b = new Button();
    if (!b->initWithLabelAndBackground(titleLabel, background)) {
        delete b;
        return nullptr;
    }
    return manage(b);
}

Button* Button::create(NineSlice* background) {
    auto* b = new Button();
    if (!b->initWithLabelAndBackground(nullptr, background)) {
        delete b;
        return nullptr;
    }
    b->setAdjustBackgroundImage(false);
    return manage(b);
}

bool Button::initWithLabelAndBackground(Node* titleLabel, NineSlice* background) {
    if (!Control::init()) return false;
    if (!background) {
        log("button: no background");
        return false;
    }
    // Holds back the layouts the setters below would start; the one at the end runs with label,
    // title and background in place.
    layingOut_ = true;
    setTitleLabel(titleLabel);
    if (auto* label = dynamic_cast<TextLabel*>(titleLabel))
        titles_[static_cast<unsigned>(ControlState::Normal)] = label->string();
    setBackgroundForState(background, ControlState::Normal);
    preferredSize_ = background->contentSize();
    layingOut_ = false;
    needsLayout();
    return true;
}

// Titles stored per state win over the text a new TextLabel brings along: the next layout replaces
// it when they differ.
void Button::setTitleLabel(Node* label) {
    if (titleLabel_) titleLabel_->removeFromParent();
    titleLabel_ = label;
    if (label) {
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        addChild(label, 1);
    }
    needsLayout();
}

void Button::setTitleForState(const std::string& title, ControlState state) {
    titles_[static_cast<unsigned>(state)] = title;
    needsLayout();
}

std::string Button::titleForState(ControlState state) const {
    auto it = titles_.find(static_cast<unsigned>(state));
    if (it != titles_.end()) return it->second;
    it = titles_.find(static_cast<unsigned>(ControlState::Normal));
    return it != titles_.end() ? it->second : std::string();
}

std::string Button::currentTitle() const { return titleForState(state()); }

void Button::setTitleColorForState(Color3B color, ControlState state) {
    titleColors_[static_cast<unsigned>(state)] = color;
    needsLayout();
}

void Button::setBackgroundForState(NineSlice* background, ControlState state) {
    unsigned key = static_cast<unsigned>(state);
    auto it = backgrounds_.find(key);
    if (it != backgrounds_.end() && it->second) {
        // Keeps the next layout from touching a picture that has just left the button.
        if (it->second == currentBackground_) currentBackground_.reset();
        it->second->removeFromParent();
    }
    if (!background) {
        backgrounds_.erase(key);
    } else {
        backgrounds_[key] = background;
        background->setAnchorPoint(Vec2(0.5f, 0.5f));
        background->setVisible(false);
        addChild(background, 0);
    }
    needsLayout();
}

NineSlice* Button::backgroundForState(ControlState state) const {
    auto it = backgrounds_.find(static_cast<unsigned>(state));
    if (it != backgrounds_.end()) return it->second.get();
    it = backgrounds_.find(static_cast<unsigned>(ControlState::Normal));
    return it != backgrounds_.end() ? it->second.get() : nullptr;
}

void Button::setPreferredSize(Size size) {
    preferredSize_ = size;
    needsLayout();
}

void Button::setAdjustBackgroundImage(bool adjust) {
    adjustBackground_ = adjust;
    needsLayout();
}

void Button::setMargins(float h, float v) {
    marginH_ = h;
    marginV_ = v;
    needsLayout();
}

// The running zoom is stopped by its tag first, so a quick press and release do not leave two
// scale actions competing. A disabled or selected button goes to scale 1 even when highlighted.
void Button::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
    stopActionByTag(kZoomActionTag);
    if (zoomOnTouchDown_) {
        float target = (isEnabled() && highlighted && !isSelected()) ? kZoomScale : 1.0f;
        Action* zoom = ScaleTo::create(kZoomDuration, target);
        zoom->setTag(kZoomActionTag);
        runAction(zoom);
    }
}

void Button::setEnabled(bool enabled) { Control::setEnabled(enabled); }

void Button::setSelected(bool selected) { Control::setSelected(selected); }

// Brings label, background and size in line with the current state. The flag makes a nested call
// return at once, so setters reached from here cannot recurse.
void Button::needsLayout() {
    if (layingOut_) return;
    layingOut_ = true;
    ControlState s = state();
    if (auto* label = dynamic_cast<TextLabel*>(titleLabel_.get())) {
        std::string title = titleForState(s);
        if (label->string() != title) label->setString(title);
        auto c = titleColors_.find(static_cast<unsigned>(s));
        if (c != titleColors_.end()) label->setColor(c->second);
    }
    NineSlice* bg = backgroundForState(s);
    if (currentBackground_ && currentBackground_.get() != bg) currentBackground_->setVisible(false);
    currentBackground_ = bg;
    Size titleSize = titleLabel_ ? titleLabel_->contentSize() : Size();
    Size size;
    if (adjustBackground_ && titleSize.width > 0) {
        // Each axis takes the larger of the wrapped title and the preferred size. A title of 80 x
        // 20 with margins 10 and 5 and a preferred size of 60 x 50 gives max(100, 60) by max(30,
        // 50), so 100 x 50.
        size = Size(std::max(titleSize.width + 2 * marginH_, preferredSize_.width),
                    std::max(titleSize.height + 2 * marginV_, preferredSize_.height));
    } else {
        // Not adjusted (or nothing to wrap): the preferred size, else the picture's own.
        size = preferredSize_;
        if (size.width <= 0 && size.height <= 0 && bg) size = bg->originalSize();
    }
    if (bg) {
        bg->setPreferredSize(size);
        bg->setPosition(Vec2(size.width / 2, size.height / 2));
        bg->setVisible(true);
    }
    Node::setContentSize(size);
    if (titleLabel_) titleLabel_->setPosition(Vec2(size.width / 2, size.height / 2));
    layingOut_ = false;
}

}  // namespace engine::ui
