/*
 * Builds a code dialog from its layout, centres the panel on the visible screen, writes the texts,
 * adds captions to the two buttons and places the text input. The error line gets its text but
 * starts hidden. Cancelling clears the input and then calls the relogin service held by the
 * settings, so leaving the dialog depends on what that service does.
 */
#include "UI/UIValidateLayer.h"

#include "DataManager/Localization.h"
#include "UI/BuildMode/UISettingLayer.h"
#include "UI/CodeInput.h"
#include "Widgets/CursorTextInput.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/ui/control.h"

namespace Game {

namespace {

using W = UIValidateLayer;

// The caption is a child of the button, placed at half the button's size, so the button must
// already have its size from the layout. A missing button is skipped.
void caption(engine::ui::Button* button, const char* key) {
    if (!button) return;
    engine::TextLabel* label = engine::TextLabel::create("", PopupWindowBase::kFont, W::kCaptionSize);
    if (!label) return;
    PopupWindowBase::setText(label, uiLabelFind(key), true);
    const engine::Size s = button->contentSize();
    label->setPosition(engine::Vec2(s.width / 2, s.height / 2));
    button->addChild(label, 1);
}

}  // namespace

const engine::layout::Bindings<UIValidateLayer>& UIValidateLayer::bindings() {
    static const auto table = [] {
        engine::layout::Bindings<UIValidateLayer> t;
        // The panel is inherited and needs the cast to become a member pointer of this class; the
        // members below are declared here and need none.
        t.member("backgroundSprite", static_cast<engine::RefPtr<engine::Node> W::*>(&W::backgroundSprite_));
        t.member("titleLabel", &W::titleLabel_);
        t.member("instructionLabel", &W::instructionLabel_);
        t.member("errorLabel", &W::errorLabel_);
        t.member("InputSprite", &W::inputSprite_);
        t.member("cancelButton", &W::cancelButton_);
        t.member("confirmButton", &W::confirmButton_);
        t.control("onCancel", &W::onCancel);
        t.control("onConfirm", &W::onConfirm);
        return t;
    }();
    return table;
}

UIValidateLayer* UIValidateLayer::initValidateLayer() {
    UIValidateLayer* w = read(kLayoutFile, nullptr);
    if (!w) {
        engine::log("%s: %s yields no window", kClassName, kLayoutFile);
        return nullptr;
    }
    w->setOpacity(0);  // nothing dimmed
    if (engine::Node* panel = w->backgroundSprite()) {
        const engine::Director& d = engine::Director::instance();
        // The visible area may not start at zero, so its origin is added: an origin of (0, 40) and
        // a size of 960 x 560 give (480, 320).
        panel->setPosition(d.visibleOrigin() +
                           engine::Vec2(d.visibleSize().width / 2, d.visibleSize().height / 2));
    }
    w->setTexts();
    w->addInput();
    return w;
}

void UIValidateLayer::setTexts() {
    setText(titleLabel_.get(), uiLabelFind("VALIDATION_CODE_TITLE"));
    setText(instructionLabel_.get(), uiLabelFind("VALIDATION_CODE_INSTRUCTION"), true);
    setText(errorLabel_.get(), uiLabelFind("VALIDATION_CODE_ERROR"));
    if (errorLabel_) errorLabel_->setVisible(false);
    caption(cancelButton_.get(), "CANCEL");
    caption(confirmButton_.get(), "CONFIRM");
}

void UIValidateLayer::addInput() {
    // The result may be null, which onCancel() allows for.
    input_ = addCodeInput(inputSprite_.get(), "ENTER_VALIDATION_CODE", kCodeBytes, kInputTouchPriority);
}

void UIValidateLayer::onCancel(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    if (input_) input_->wipeText();
    // The input is cleared before this call, so the typed code is gone whatever relogin does. The
    // service can be unset; cancelling then only clears the input and the dialog stays where it
    // is.
    if (const auto& relogin = settingServices().relogin) relogin();
}

// The code is compared with nothing; the error text is never shown.
void UIValidateLayer::onConfirm(engine::RefCounted*, engine::ui::ControlEvent) {}

REGISTER_WINDOW(UIValidateLayer, "ValidateLayer",
                []() -> engine::Node* { return UIValidateLayer::initValidateLayer(); })

}  // namespace Game
