/*
 * Builds the page where a player types a reward code, and passes that code to the home village.
 * The factory reads the layout and then adds what it lacks: the button's picture, the text input
 * and four captions. A press on the button checks the text, sends at most kCodeBytes of it and
 * empties the input. The input exists only if the layout supplied its three nodes, so input_ and
 * caption_ may be null.
 */
#include "UI/ActivityCenter/UIInvitationCodeEx.h"

#include <algorithm>

#include "DataManager/Localization.h"
#include "UI/Clan/ClanScreen.h"
#include "UI/FrameSprite.h"
#include "UI/Popup/PopupWindow.h"
#include "Village/Village.h"
#include "Widgets/WindowRegistry.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/touch_dispatcher.h"

namespace {

using engine::Size;
using engine::Vec2;

constexpr engine::Color3B kCaptionColour{110, 63, 16};

// Centre-anchored, which the stacking sums in setStaticTextField rely on.
engine::TextLabel* captionLabel(const char* key, float size, engine::Color3B colour) {
    engine::TextLabel* label = engine::TextLabel::create(Game::uiLabelFind(key), "main.ttf", size);
    label->setColor(colour);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    return label;
}

// A code holding a control character cannot be typed on the keyboard; it is not sent.
bool hasControlCharacter(const std::string& code) {
    // The cast to unsigned comes before the comparison because char may be signed. The UTF-8 byte
    // 0xE4 would then be -28, less than 0x20, and every code with such a letter would be refused.
    return std::any_of(code.begin(), code.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

}  // namespace

bool UIInvitationCodeEx::init() {
    if (!engine::ui::TouchLayerOf<engine::Layer>::init()) return false;
    setTouchMode(engine::ui::TouchMode::OneByOne);
    return true;
}

const engine::layout::Bindings<UIInvitationCodeEx>& UIInvitationCodeEx::bindings() {
    using W = UIInvitationCodeEx;
    // "getaWard" binds the button object and "getaWardButton" its press; both are needed for a
    // working button.
    static const auto table = engine::layout::Bindings<W>()
                                  .member("StringFrame", &W::stringFrame_)
                                  .member("InPutSprite", &W::inputSprite_)
                                  .member("getaWard", &W::getaWard_)
                                  .member("invitationCodeEx_Background", &W::background_)
                                  .member("inputlogo", &W::inputLogo_)
                                  .control("getaWardButton", &W::getaWardButton);
    return table;
}

UIInvitationCodeEx* UIInvitationCodeEx::InitInvitationCodeLayer(float, float) {
    auto* page = dynamic_cast<UIInvitationCodeEx*>(Game::readWindow(kLayout));
    if (!page) {
        engine::log("%s yields no page", kLayout);
        return nullptr;
    }
    page->setTouchEnabled(true);
    page->setStaticLabels();
    page->setStaticButtonPriority();
    page->setStaticTextField();
    return page;
}

void UIInvitationCodeEx::registerWithTouchDispatcher() {
    engine::ui::touches().addTargeted(this, kTouchPriority, true);
}

// This is where the redeem button gets its priority, on each entry and after the base class has
// entered.
void UIInvitationCodeEx::onEnter() {
    engine::ui::TouchLayerOf<engine::Layer>::onEnter();
    if (getaWard_) getaWard_->setTouchPriority(kButtonPriority);
}

// Adds the button's picture, centred above its background; despite the name, no priority is set
// here.
void UIInvitationCodeEx::setStaticButtonPriority() {
    if (!getaWard_) return;
    engine::Sprite* s = Game::frameSprite("getaWard_Button.png");
    const Size b = getaWard_->contentSize();
    s->setAnchorPoint(Vec2(0.5f, 0.5f));
    s->setPosition(Vec2(b.width / 2, b.height / 2));
    getaWard_->addChild(s, 1);
}

// Needs all three nodes, as sizes and positions come from them. If one is missing, neither input
// nor captions are made.
void UIInvitationCodeEx::setStaticTextField() {
    if (!stringFrame_ || !inputSprite_ || !background_) return;
    const Size fs = stringFrame_->contentSize();
    engine::ui::NineSlice* frame =
        engine::ui::NineSlice::createWithFrameName("StringFrame.png", engine::Rect(10, 40, 10, 25));
    // If the picture is not found, a plain slice of the same size takes its place, because the
    // captions below need the frame as their parent.
    if (!frame) frame = engine::ui::NineSlice::createWithSize(fs);
    frame->setPreferredSize(fs);
    frame->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The position is copied unchanged, so it is read in the background's coordinates.
    frame->setPosition(stringFrame_->position());
    background_->addChild(frame, 1);

    const Size is = inputSprite_->contentSize();
    engine::ui::NineSlice* back = engine::ui::NineSlice::createWithFrameName("input_chat.png");
    if (!back) back = engine::ui::NineSlice::createWithSize(is);
    // The input has the size of its sprite and is anchored at the middle of its left edge, so it
    // covers the sprite exactly. Its priority of -140 is lower than the redeem button's -134.
    input_ = engine::ui::EditBox::create(is, back);
    input_->setFont("main.ttf", 38);
    input_->setFontColor(engine::Color3B::BLACK);
    input_->setInputMode(engine::ui::EditBoxInputMode::Any);
    input_->setReturnType(engine::ui::KeyboardReturnType::Done);
    input_->setDelegate(this);
    input_->setAnchorPoint(Vec2(0, 0.5f));
    input_->setPosition(Vec2(0, is.height / 2));
    input_->setTouchPriority(kInputPriority);
    inputSprite_->addChild(input_, 1);

    caption_ = captionLabel("ACTIVITIES_THAT_UP", 24, kCaptionColour);
    // The two lines meet at the frame's mid-height when they are equally high. In a frame 100 high
    // with captions of 24, the middles are at 62 and 38.
    caption_->setPosition(Vec2(fs.width / 2, fs.height / 2 + caption_->contentSize().height / 2));
    frame->addChild(caption_);
    engine::TextLabel* down = captionLabel("ACTIVITIES_THAT_DOWN", 24, kCaptionColour);
    down->setPosition(Vec2(caption_->position().x, caption_->position().y - caption_->contentSize().height));
    frame->addChild(down);

    const Size ps = background_->contentSize();
    engine::TextLabel* up = captionLabel("INDULGING_PROMPT_UP", 18, engine::Color3B::WHITE);
    // Placed below the frame by a share of the frame's height. With the frame's middle at 300, a
    // height of 100 and a caption of 20, this gives 300 - 108.63 + 10 = 201.37, and the next line
    // goes 20 lower, at 181.37.
    up->setPosition(Vec2(ps.width / 2 + ps.width * 0.00624f,
                         frame->position().y - fs.height * 1.0863f + up->contentSize().height / 2));
    background_->addChild(up, 1);
    engine::TextLabel* under = captionLabel("INDULGING_PROMPT_DOWN", 18, engine::Color3B::WHITE);
    under->setPosition(Vec2(up->position().x, up->position().y - up->contentSize().height));
    background_->addChild(under, 1);
}

// Ends in one of three ways: a code with control characters brings a warning, a good one goes to
// the village, and without a village it is dropped. The input is emptied in each case, so a
// refused code has to be typed again.
void UIInvitationCodeEx::getaWardButton(engine::RefCounted*, engine::ui::ControlEvent) {
    Game::PopupWindowBase::playClick();
    const std::string code = input_ ? input_->text() : std::string();
    Game::Village* home = Game::clanHomeVillage();
    if (hasControlCharacter(code)) {
        // The code itself stays out of the log.
        engine::log("UIInvitationCodeEx: a reward code with control characters refused");
        Game::Village::showWarnning("%s", Game::uiLabelFind("WARNNING_USE_REWARD_CODE_ERROR"));
    } else if (home) {
        // Cuts by bytes, so 20 plain letters go out as the first 16. The check above covers the
        // whole text, so a control character beyond the cut still refuses the code. The pointer is
        // valid only during this call, because the cut string is a temporary.
        home->applyRewardCode(code.substr(0, kCodeBytes).c_str());
    }
    if (input_) input_->setText("");
}

// Holds a reference to the page, since leaving the parent may release the last other one while
// this function is still running.
void UIInvitationCodeEx::onClose(engine::RefCounted*, engine::ui::ControlEvent) {
    engine::RefPtr<engine::Node> keep(this);
    removeAllChildrenWithCleanup(true);
    removeFromParentAndCleanup(true);
}

namespace Game {
REGISTER_WINDOW(UIInvitationCodeEx, "UIInvitationCodeEx",
                [] { return UIInvitationCodeEx::InitInvitationCodeLayer(0, 0); })
}  // namespace Game
