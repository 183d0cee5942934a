// The activity centre's invitation-code page: a text input and a redeem button that hands the
// code to the home village. The server's answer is the village's (rewards or a warning).
#pragma once

#include <string>

#include "engine/layout/bindings.h"
#include "engine/layout/layout.h"
#include "engine/scene.h"
#include "engine/ui/control.h"
#include "engine/ui/text_input.h"
#include "engine/ui/touch_layer.h"

namespace engine {
class Sprite;
class TextLabel;
}  // namespace engine

class UIInvitationCodeEx : public engine::ui::TouchLayerOf<engine::Layer>,
                           public engine::layout::BoundByTable<UIInvitationCodeEx>,
                           public engine::ui::EditBoxDelegate {
public:
    static constexpr const char* kClassName = "UIInvitationCodeEx";
    static constexpr const char* kLayout = "UIInvitationCodeEx";
    static constexpr int kTouchPriority = -133;
    static constexpr int kButtonPriority = -134;
    static constexpr int kInputPriority = -140;
    // What of a code goes on the wire.
    static constexpr size_t kCodeBytes = 16;

    ENGINE_CREATE_FUNC(UIInvitationCodeEx)
    bool init() override;
    static const engine::layout::Bindings<UIInvitationCodeEx>& bindings();
    // The page, touch on, captions and input made; the two numbers are not used.
    static UIInvitationCodeEx* InitInvitationCodeLayer(float, float);

    void getaWardButton(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void onClose(engine::RefCounted* sender, engine::ui::ControlEvent event);
    void editBoxReturn(engine::ui::EditBox*) override {}

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::ui::Touch*, engine::ui::TouchEvent*) override { return true; }
    void onEnter() override;

    engine::ui::EditBox* input() const { return input_; }
    engine::ui::Button* redeemButton() const { return getaWard_.get(); }
    engine::TextLabel* caption() const { return caption_; }

private:
    friend class engine::layout::Bindings<UIInvitationCodeEx>;
    void setStaticLabels() {}  // the captions come with the text field
    void setStaticButtonPriority();
    void setStaticTextField();

    engine::RefPtr<engine::Node> stringFrame_, inputSprite_, background_;
    engine::RefPtr<engine::ui::Button> getaWard_;
    engine::RefPtr<engine::Sprite> inputLogo_;
    engine::TextLabel* caption_ = nullptr;
    engine::ui::EditBox* input_ = nullptr;
};
