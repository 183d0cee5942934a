// The validation-code dialog: asks for a code and offers to cancel, which restarts the game. The
// code typed is not checked against anything: confirming does nothing.
#pragma once

#include "UI/Popup/PopupWindow.h"

namespace Base {
class CursorTextField;
}

namespace Game {

class UIValidateLayer : public PopupWindow<UIValidateLayer> {
public:
    static constexpr const char* kClassName = "UIValidateLayer";
    static constexpr const char* kLayoutFile = "ValidateLayer";
    static constexpr int kCodeBytes = 16;
    static constexpr int kInputTouchPriority = -140;
    static constexpr int kButtonTouchPriority = -129;
    static constexpr float kCaptionSize = 20;

    ENGINE_CREATE_FUNC(UIValidateLayer)
    static const engine::layout::Bindings<UIValidateLayer>& bindings();
    static UIValidateLayer* initValidateLayer();

    void onCancel(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onConfirm(engine::RefCounted* sender, engine::ui::ControlEvent event);

    // It has no touch handler of its own: only its buttons and the input take touches.
    void registerWithTouchDispatcher() override {}
    int popupTouchPriority() const override { return kButtonTouchPriority + 1; }

    // ---- for the tests ----
    Base::CursorTextField* codeInput() const { return input_.get(); }
    engine::ui::Button* cancelButton() const { return cancelButton_.get(); }
    engine::ui::Button* confirmButton() const { return confirmButton_.get(); }
    engine::TextLabel* errorLabel() const { return errorLabel_.get(); }

private:
    friend class engine::layout::Bindings<UIValidateLayer>;
    void setTexts();
    void addInput();

    engine::RefPtr<engine::TextLabel> titleLabel_, instructionLabel_, errorLabel_;
    engine::RefPtr<engine::Sprite> inputSprite_;
    engine::RefPtr<engine::ui::Button> cancelButton_, confirmButton_;
    engine::RefPtr<Base::CursorTextField> input_;
};

}  // namespace Game
