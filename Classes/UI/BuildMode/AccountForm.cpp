/*
 * Styles the widgets of the account forms and handles what is typed into them. The styling helpers
 * and addInput return early on a null node, so a form can pass its layout members unchecked.
 * addInput sets a limit by the kind of input, fitsField measures the typed text against a field
 * size, and leave wipes the inputs and removes the form, opening the settings window first when
 * asked.
 */
#include "UI/BuildMode/AccountForm.h"

#include <algorithm>

#include "DataManager/Localization.h"
#include "UI/BuildMode/UISettingLayer.h"
#include "UI/Popup/PopupWindow.h"
#include "Village/Village.h"
#include "Widgets/CursorTextInput.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/ui/control.h"

namespace Game::accountform {

namespace {

const engine::Color3B kCaptionBrown{118, 49, 19};

}  // namespace

void placePanel(engine::Node* panel) {
    if (!panel) return;
    const engine::Size v = engine::Director::instance().visibleSize();
    panel->setPosition(engine::Vec2(v.width * 0.5f, v.height * 0.2f));
}

void setTitle(engine::TextLabel* title, const char* key) {
    if (!title) return;
    // Adds to the size the title already has, so a second call on the same title would enlarge it
    // again.
    title->setFontSize(title->fontSize() + kTitleGrowth);
    PopupWindowBase::setText(title, uiLabelFind(key), true);
}

void setCaption(engine::TextLabel* label, const char* key, float size) {
    if (!label) return;
    label->setFontSize(size);
    label->setColor(kCaptionBrown);
    PopupWindowBase::setText(label, uiLabelFind(key));
}

void setButtonText(engine::ui::Button* button, const char* key, float size) {
    if (!button) return;
    engine::TextLabel* label = engine::TextLabel::create("", PopupWindowBase::kFont, size);
    if (!label) return;
    PopupWindowBase::setText(label, uiLabelFind(key), true);
    const engine::Size s = button->contentSize();
    label->setPosition(engine::Vec2(s.width / 2, s.height / 2));
    // Adds a new label on each call; calling it twice on one button would stack two texts.
    button->addChild(label, 1);
}

Base::CursorTextField* addInput(engine::Node* holder, float width, float height, const char* placeholderKey,
                                InputKind kind) {
    if (!holder) return nullptr;
    Base::CursorTextField* input = Base::CursorTextField::textFieldWithPlaceHolder(
        uiLabelFind(placeholderKey), engine::Size(width, height), PopupWindowBase::kFont, kInputFontSize);
    if (!input) return nullptr;
    input->setColor(engine::Color3B::BLACK);
    input->setAnchorPoint(engine::Vec2(0, 0.5f));
    const engine::Size s = holder->contentSize();
    // The anchor is the left middle, so this is where the text begins: in a holder 400 wide, at x
    // = 10.
    input->setPosition(engine::Vec2(s.width * 0.025f, s.height * 0.5f));
    input->setTouchPriority(kInputTouchPriority);
    switch (kind) {
        case InputKind::Account:
            input->setLengthLimit(static_cast<int>(kAccountBytes));
            break;
        case InputKind::Password:
            input->setMasked(true);
            input->setLengthLimit(static_cast<int>(kPasswordBytes));
            break;
        case InputKind::Phone:
            input->setDigitsOnly(true);
            input->setLengthLimit(static_cast<int>(kPhoneBytes));
            break;
    }
    input->setFieldVisible(true);
    holder->addChild(input, 1);
    return input;
}

std::string textOf(const Base::CursorTextField* input) { return input ? input->inputText() : std::string(); }

bool fitsField(const std::string& text, size_t fieldBytes) {
    // Counts bytes, not characters. For a 16-byte field, 16 bytes pass and 17 bring up the dialog.
    if (text.size() <= fieldBytes) return true;
    Village::showDialog("%s", uiLabelFind("INPUT_TOO_LONG"));
    return false;
}

void wipe(std::string& text) {
    // clear() by itself only resets the length and would leave the characters in the buffer.
    std::fill(text.begin(), text.end(), '\0');
    text.clear();
}

void leave(engine::Node* form, const std::function<void()>& wipeInputs, bool toSettings) {
    engine::Node* owner = form->parent();
    // Tested before anything is wiped, so a form that can't open the settings stays as it was.
    if (toSettings && !owner) return;
    // Keeps the form alive to the end of this function, even if its parent held the last
    // reference. The parent was read above because removal clears it.
    engine::RefPtr<engine::Node> keep(form);
    wipeInputs();
    constexpr int kSettingZ = 2;
    if (toSettings)
        if (UISettingLayer* settings = UISettingLayer::initUISettingLayer())
            owner->addChild(settings, kSettingZ);
    form->removeFromParentAndCleanup(true);
}

}  // namespace Game::accountform
