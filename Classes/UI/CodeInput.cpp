/*
 * Builds a code dialog's secret text field inside a holder node: a background stretched to the
 * holder and, above it, the field, sized and placed as fractions of the holder.
 */
#include "UI/CodeInput.h"

#include "DataManager/Localization.h"
#include "UI/Popup/PopupWindow.h"
#include "Widgets/CursorTextInput.h"
#include "engine/ui/nine_slice.h"

namespace Game {

Base::CursorTextField* addCodeInput(engine::Node* holder, const char* placeholderKey, size_t bytes,
                                    int priority) {
    constexpr float kInputFontSize = 20;
    if (!holder) return nullptr;
    const engine::Size s = holder->contentSize();
    // A missing frame costs only the background; the field is still made.
    if (auto* back = engine::ui::NineSlice::createWithFrameName("input_chat.png")) {
        back->setPreferredSize(s);
        back->setPosition(engine::Vec2(s.width / 2, s.height / 2));
        holder->addChild(back, 0);
    }
    // At 95 % of the width, starting 2.5 % in, equal margins remain: in a 200-wide holder the
    // field runs from 5 to 195.
    Base::CursorTextField* input = Base::CursorTextField::textFieldWithPlaceHolder(
        uiLabelFind(placeholderKey), engine::Size(s.width * 0.95f, s.height), PopupWindowBase::kFont,
        kInputFontSize);
    // So callers must expect null even with a holder.
    if (!input) return nullptr;
    input->setColor(engine::Color3B::BLACK);
    input->setAnchorPoint(engine::Vec2(0, 0.5f));
    input->setPosition(engine::Vec2(s.width * 0.025f, s.height * 0.5f));
    input->setTouchPriority(priority);
    input->setSecret(true);
    input->setLengthLimit(static_cast<int>(bytes));
    input->setFieldVisible(true);
    holder->addChild(input, 1);
    return input;
}

}  // namespace Game
