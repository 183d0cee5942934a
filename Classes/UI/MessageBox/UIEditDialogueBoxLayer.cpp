/*
 * Builds a modal text-entry dialogue from a layout and hands the typed text to a clan service.
 * initUIEditDialogueBoxLayer reads the window, which binds its sprites and buttons and adds the
 * frame, then fills in the captions and the text area. The opener sets the function tag, and for a
 * replay the share kind and record, before the player confirms; onConfirm picks the service from
 * them. Cancel, a touch ending outside the background and a handled confirm all leave through
 * closeDialogue.
 */
#include "UI/MessageBox/UIEditDialogueBoxLayer.h"

#include "Audio/AudioManager.h"
#include "DataManager/Localization.h"
#include "UI/MessageBox/DialogServices.h"
#include "Widgets/CursorTextInput.h"
#include "Widgets/WindowRegistry.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/ui/nine_slice.h"

namespace Game {

using engine::Rect;
using engine::Size;
using engine::Vec2;

// Starts fully transparent black; initUIEditDialogueBoxLayer later raises the opacity to 128 of
// 255, about half, to dim the scene behind.
bool UIEditDialogueBoxLayer::init() { return initWithColor(engine::Color4B(0, 0, 0, 0)); }

UIEditDialogueBoxLayer* UIEditDialogueBoxLayer::initUIEditDialogueBoxLayer(const char* title) {
    // The cast gives null both when nothing was read and when the root is of another class, so one
    // test covers both.
    auto* layer = dynamic_cast<UIEditDialogueBoxLayer*>(readWindow("EditDialogueBoxLayer"));
    if (!layer) {
        engine::log("initUIEditDialogueBoxLayer: EditDialogueBoxLayer yields no dialogue");
        return nullptr;
    }
    layer->setOpacity(128);
    layer->setStaticText(title);
    layer->setEditArea();
    return layer;
}

const engine::layout::Bindings<UIEditDialogueBoxLayer>& UIEditDialogueBoxLayer::bindings() {
    // Built once, on the first call, and shared by all dialogues. The strings must match the names
    // in the layout file, so rename them on both sides together.
    static const auto table = engine::layout::Bindings<UIEditDialogueBoxLayer>()
                                  .member("backgroundSprite", &UIEditDialogueBoxLayer::backgroundSprite_)
                                  .member("titleLabel", &UIEditDialogueBoxLayer::titleLabel_)
                                  .member("editAreaSprite", &UIEditDialogueBoxLayer::editAreaSprite_)
                                  .member("cancelButton", &UIEditDialogueBoxLayer::cancelButton_)
                                  .member("confirmButton", &UIEditDialogueBoxLayer::confirmButton_)
                                  .control("onCancel", &UIEditDialogueBoxLayer::onCancel)
                                  .control("onConfirm", &UIEditDialogueBoxLayer::onConfirm);
    return table;
}

void UIEditDialogueBoxLayer::onLoaded(engine::Node*, engine::layout::NodeLoader*) {
    if (!backgroundSprite_) return;
    auto* frame =
        engine::ui::NineSlice::createWithFrameName("dialogue_frame9sprite.png", Rect(20, 20, 20, 20));
    if (!frame) return;
    Size s = backgroundSprite_->contentSize();
    frame->setPreferredSize(s);
    // Centred on the background, at z -1 so that it stays below the children added at z 1.
    frame->setPosition(Vec2(s.width / 2, s.height / 2));
    backgroundSprite_->addChild(frame, -1);
}

// The title is a label key, not display text; null becomes an empty key. Call this once per
// dialogue, because each call adds another caption label to both buttons.
void UIEditDialogueBoxLayer::setStaticText(const char* title) {
    if (titleLabel_) {
        titleLabel_->setFontName("main.ttf");
        titleLabel_->setString(uiLabelFind(title ? title : ""));
        dialogAddStroke(titleLabel_.get());
    }
    auto caption = [](engine::ui::Button* button, const char* key) {
        if (!button) return;
        auto* label = engine::TextLabel::create(uiLabelFind(key), "main.ttf", 20);
        if (!label) return;
        Size bs = button->contentSize();
        label->setPosition(Vec2(bs.width / 2, bs.height / 2));
        dialogAddStroke(label);
        button->addChild(label, 1);
    };
    caption(cancelButton_.get(), "CANCEL");
    caption(confirmButton_.get(), "CONFIRM");
}

void UIEditDialogueBoxLayer::setEditArea() {
    if (!editAreaSprite_) return;
    Size s = editAreaSprite_->contentSize();
    // The area takes 93% of the sprite and hangs from its top left corner, which leaves 3.5% free
    // on each side. For a 400 by 200 sprite it is 372 by 186 at (14, 193), so its bottom edge lies
    // at 7.
    auto* area = Base::CursorTextArea::textAreaWithPlaceHolder(uiLabelFind("PLACEHOLDER_EDITDIALOGUE"),
                                                               s * 0.93f, "main.ttf", 20);
    if (!area) return;
    editAreaSprite_->addChild(area, 1);
    area->setAnchorPoint(Vec2(0, 1));
    area->setColor(engine::Color3B::BLACK);
    area->setPosition(Vec2(0.035f * s.width, 0.965f * s.height));
    area->setLengthLimit(kLengthLimit);
    area->setAreaVisible(true);
    textArea_ = area;
}

void UIEditDialogueBoxLayer::registerWithTouchDispatcher() {
    engine::ui::touches().addTargeted(this, kTouchPriority, true);
}

void UIEditDialogueBoxLayer::onEnter() {
    setTouchEnabled(true);
    TouchLayerOf::onEnter();
    // The layer claims every touch at -132, so the buttons need a different place in the order,
    // -133, to get theirs.
    if (cancelButton_) cancelButton_->setTouchPriority(kButtonPriority);
    if (confirmButton_) confirmButton_->setTouchPriority(kButtonPriority);
}

void UIEditDialogueBoxLayer::onExit() {
    TouchLayerOf::onExit();
    // The contents go with the exit and onEnter does not rebuild them, so a dialogue that has left
    // the scene cannot be shown again.
    removeAllChildrenWithCleanup(true);
}

bool UIEditDialogueBoxLayer::onTouchBegan(engine::ui::Touch*, engine::ui::TouchEvent*) { return true; }

void UIEditDialogueBoxLayer::onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    if (!backgroundSprite_) return;
    Size s = backgroundSprite_->contentSize();
    Vec2 c = backgroundSprite_->position();
    // Takes the background's position as its centre. At (480, 320) with size 400 by 300 the box
    // spans x 280 to 680 and y 170 to 470, so a touch ending at (700, 320) closes the dialogue.
    // Where the touch began does not matter.
    Rect r(c.x - s.width / 2, c.y - s.height / 2, s.width, s.height);
    if (!r.containsPoint(convertToNodeSpace(touch->location()))) closeDialogue();
}

void UIEditDialogueBoxLayer::closeDialogue() {
    // Removal can drop the last outside reference to the dialogue, so this one keeps it alive
    // until the function returns. The text area is held as well, since its keyboard is closed only
    // after the removal.
    engine::RefPtr<UIEditDialogueBoxLayer> hold(this);
    engine::RefPtr<Base::CursorTextArea> area = textArea_;
    removeFromParentAndCleanup(true);
    if (area) area->closeIME();
}

void UIEditDialogueBoxLayer::onCancel(engine::RefCounted*, engine::ui::ControlEvent) {
    AudioManager::audioPlayEffect(kAudioEffectButtonClick);
    closeDialogue();
}

void UIEditDialogueBoxLayer::onConfirm(engine::RefCounted*, engine::ui::ControlEvent) {
    AudioManager::audioPlayEffect(kAudioEffectButtonClick);
    std::string text = textArea_ ? textArea_->getTextAreaString() : std::string();
    auto& services = dialogServices();
    // The tag starts at 0, which falls to the default. A known tag closes the dialogue even if its
    // service is not set or the share kind is neither 1 nor 2.
    switch (functionTag_) {
        case TAG_EDIT_DIALOGUE_TROOP_REQUEST:
            if (services.clanDonateRequest) services.clanDonateRequest(text);
            break;
        case TAG_EDIT_DIALOGUE_SHARE_REPLAY:
            if (shareKind_ == 1 && services.clanShareDefenseReplay)
                services.clanShareDefenseReplay(sharedLog_, text);
            if (shareKind_ == 2 && services.clanShareAttackReplay)
                services.clanShareAttackReplay(sharedLog_, text);
            break;
        default:
            return;  // stays open
    }
    closeDialogue();
}

// A dialogue opened by its registered name gets the troop request title but no function tag; the
// opener must still set one.
REGISTER_WINDOW(UIEditDialogueBoxLayer, "EditDialogueBoxLayer",
                [] { return UIEditDialogueBoxLayer::initUIEditDialogueBoxLayer("TROOP_REQUEST"); })

}  // namespace Game
