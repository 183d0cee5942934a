/*
 * Builds the settings window and carries out its buttons. Opening runs setTitle and setStaticText
 * on the new window, which enlarge the layout's labels, add captions to the buttons and remember
 * the display quality as it stands. The press handlers then change the audio and quality settings
 * at once and rewrite the caption of the button concerned. Closing compares the stored quality
 * with the remembered one and asks for a restart when they differ. Restart, device id reset and
 * logout go through the callbacks in settingServices(), each tested before it is called.
 */
#include "UI/BuildMode/UISettingLayer.h"

#include <string_view>

#include "Audio/AudioManager.h"
#include "DataManager/Localization.h"
#include "DataManager/Setting.h"
#include "Misc/Singleton.h"
#include "NetManager/NetManager.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/Village.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/ui/control.h"
#include "engine/ui/touch.h"
#include "engine/user_settings.h"

namespace Game {

namespace {

using W = UISettingLayer;

const engine::Color3B kDisabledCaption{166, 166, 166};

Setting& settings() { return *Misc::Singleton<Setting>::Instance(); }

// The fallback is returned while the key has never been written. An unset key reads as high both
// at opening and at closing, so it causes no restart by itself.
bool storedQuality(bool fallback) { return engine::userSettings().getBool(W::kQualityKey, fallback); }

// A text of the key centred in the button (z 1), outlined; null without a button.
engine::TextLabel* centredCaption(engine::ui::Button* button, const char* key, float size) {
    if (!button) return nullptr;
    engine::TextLabel* label = engine::TextLabel::create("", PopupWindowBase::kFont, size);
    if (!label) return nullptr;
    PopupWindowBase::setText(label, uiLabelFind(key), true);
    // Half the button's size is its centre in the button's own coordinates: a 200 by 80 button
    // gets its caption at (100, 40).
    const engine::Size s = button->contentSize();
    label->setPosition(engine::Vec2(s.width / 2, s.height / 2));
    button->addChild(label, 1);
    return label;
}

}  // namespace

// One instance for the whole program, made at the first call and returned by reference, so what
// the application assigns here is what the handlers see later. They test each function first,
// because calling an empty std::function throws.
SettingServices& settingServices() {
    static SettingServices services;
    return services;
}

// Ties the names used in the layout to fields and handlers; the table is built once, on top of the
// entries of popupBindings(). A name changed here must change in the layout too.
const engine::layout::Bindings<UISettingLayer>& UISettingLayer::bindings() {
    static const auto table = popupBindings()
                                  .member("titleLabel", &W::titleLabel_)
                                  .member("musicLabel", &W::musicLabel_)
                                  .member("effectLabel", &W::effectLabel_)
                                  .member("languageLabel", &W::languageLabel_)
                                  .member("qualityLabel", &W::qualityLabel_)
                                  .member("musicButton", &W::musicButton_)
                                  .member("effectButton", &W::effectButton_)
                                  .member("languageButton", &W::languageButton_)
                                  .member("bindButton", &W::bindButton_)
                                  .member("registerButton", &W::registerButton_)
                                  .member("switchButton", &W::switchButton_)
                                  .member("qualityButton", &W::qualityButton_)
                                  .control("onClose", &W::onClose)
                                  .control("onMusic", &W::onMusic)
                                  .control("onEffect", &W::onEffect)
                                  .control("onLanguage", &W::onLanguage)
                                  .control("onBind", &W::onBind)
                                  .control("onRegister", &W::onRegister)
                                  .control("onSwitch", &W::onSwitch)
                                  .control("onQuality", &W::onQuality);
    return table;
}

UISettingLayer* UISettingLayer::initUISettingLayer() {
    return openAlone(kLayoutFile, [](UISettingLayer& w) {
        w.setTitle();
        w.setStaticText();
    });
}

// The string_view makes == compare characters instead of pointers. The name must not be null; an
// unknown one gives null.
engine::TextLabel* UISettingLayer::text(const char* member) const {
    const std::string_view m = member;
    if (m == "titleLabel") return titleLabel_.get();
    if (m == "musicLabel") return musicLabel_.get();
    if (m == "effectLabel") return effectLabel_.get();
    if (m == "languageLabel") return languageLabel_.get();
    if (m == "qualityLabel") return qualityLabel_.get();
    return nullptr;
}

engine::ui::Button* UISettingLayer::button(const char* member) const {
    const std::string_view m = member;
    if (m == "closeButton") return closeButton();
    if (m == "musicButton") return musicButton_.get();
    if (m == "effectButton") return effectButton_.get();
    if (m == "languageButton") return languageButton_.get();
    if (m == "bindButton") return bindButton_.get();
    if (m == "registerButton") return registerButton_.get();
    if (m == "switchButton") return switchButton_.get();
    if (m == "qualityButton") return qualityButton_.get();
    return nullptr;
}

// Grows the font from its current size, so each call adds another 5: a title of 30 becomes 35, and
// a second call would make it 40. Run it once per window.
void UISettingLayer::setTitle() {
    if (!titleLabel_) return;
    titleLabel_->setFontSize(titleLabel_->fontSize() + kCaptionGrowth);
    setText(titleLabel_.get(), uiLabelFind("SETTING"), true);
}

// Meant for one run per window, since it adds new child labels each time. The size is taken from
// the music label before that label is enlarged, so every caption here shares one value: 20 gives
// 25, which is also the result when the label is missing.
void UISettingLayer::setStaticText() {
    const float size = (musicLabel_ ? musicLabel_->fontSize() : 20.0f) + kCaptionGrowth;
    auto caption = [size](engine::TextLabel* label, const std::string& text) {
        if (!label) return;
        label->setFontSize(size);
        setText(label, text);
    };
    caption(musicLabel_.get(), uiLabelFind("MUSIC"));
    caption(effectLabel_.get(), uiLabelFind("EFFECT"));
    caption(languageLabel_.get(), "ID:");
    caption(qualityLabel_.get(), uiLabelFind("DISPLAY_QUALITY"));

    // The id in the hidden reset button's place; unsigned, as the id is on the wire.
    if (languageButton_) {
        // Hidden but kept in the tree, because its parent, position and z order place the id text
        // below.
        languageButton_->setVisible(false);
        if (engine::Node* parent = languageButton_->parent()) {
            // As a signed int, an id above 2147483647 would print as a negative number.
            const unsigned id = Misc::Singleton<NetManager>::Instance()->getUserId();
            userIdText_ = engine::TextLabel::create(std::to_string(id), kFont, size);
            if (userIdText_) {
                userIdText_->setColor(engine::Color3B::BLACK);
                userIdText_->setPosition(languageButton_->position());
                parent->addChild(userIdText_.get(), languageButton_->zOrder());
            }
        }
    }

    // The switches name what a press does; the quality names the current one.
    musicText_ = centredCaption(musicButton_.get(), settings().getMusicSetting() ? "OFF" : "ON", size);
    effectText_ = centredCaption(effectButton_.get(), settings().getSoundSetting() ? "OFF" : "ON", size);
    // The reference value for closeWindow. It must be read before the player can press the quality
    // button.
    qualityAtOpening_ = storedQuality(true);
    qualityText_ = centredCaption(qualityButton_.get(), qualityAtOpening_ ? "HIGH" : "LOW", size);

    // Both buttons get a grey caption and are disabled. The disabling doesn't depend on the
    // caption, so it holds even when no label could be made.
    for (auto [button, key] : {std::pair{bindButton_.get(), "INDULGING_QUERY"},
                               std::pair{registerButton_.get(), "REALNAME_REG"}}) {
        if (!button) continue;
        if (engine::TextLabel* grey = centredCaption(button, key, size)) grey->setColor(kDisabledCaption);
        button->setEnabled(false);
    }
    centredCaption(switchButton_.get(), "SWITCH", size);
}

void UISettingLayer::setState(engine::TextLabel* label, const char* key) {
    setText(label, uiLabelFind(key), true);
}

// The branch follows what the audio manager reports, not the stored setting. While music plays the
// caption reads OFF; a press pauses it, stores false and turns the caption to ON, the action of
// the next press.
void UISettingLayer::onMusic(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    if (AudioManager::isPlayMusic()) {
        setState(musicText_.get(), "ON");
        AudioManager::pausePlayMusic();
        settings().setMusicSetting(false);
    } else {
        setState(musicText_.get(), "OFF");
        AudioManager::resumePlayMusic();
        settings().setMusicSetting(true);
    }
}

// Works like onMusic, for the sound effects. The click is requested before the state changes, so
// the press that turns effects off still asks for it while they are on.
void UISettingLayer::onEffect(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    if (AudioManager::isPlayEffect()) {
        setState(effectText_.get(), "ON");
        AudioManager::pausePlayEffect();
        settings().setSoundSetting(false);
    } else {
        setState(effectText_.get(), "OFF");
        AudioManager::resumePlayEffect();
        settings().setSoundSetting(true);
    }
}

// Reads the stored value afresh at each press, so presses alternate: high becomes low, then high
// again. Nothing is applied here; after an even number of presses closeWindow finds the opening
// value and skips the restart.
void UISettingLayer::onQuality(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    const bool high = storedQuality(qualityAtOpening_);
    setState(qualityText_.get(), high ? "LOW" : "HIGH");
    villagePlatform().storeUserSetting(kQualityKey, !high);
}

// "()V" is the JNI signature of a method that takes no arguments and returns nothing.
void UISettingLayer::onSwitch(engine::RefCounted*, engine::ui::ControlEvent) {
    if (const auto& call = settingServices().callJava) call("userLogout", "()V");
}

// The device id is reset before the relogin is requested, so the restart is asked for only once
// the reset has been called.
void UISettingLayer::onLanguage(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    if (const auto& reset = settingServices().resetDeviceId) reset();
    // The text goes in as an argument of "%s", so a percent sign in it would not be read as a
    // format.
    Village::showDialog("%s", kResetText);
    if (const auto& relogin = settingServices().relogin) relogin();
}

void UISettingLayer::onBind(engine::RefCounted*, engine::ui::ControlEvent) {}

void UISettingLayer::onRegister(engine::RefCounted*, engine::ui::ControlEvent) {}

void UISettingLayer::onClose(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    closeWindow();
}

// With a background, only a touch that ends outside it closes the window. Without one there is no
// inside to test, so the end of any touch closes it.
void UISettingLayer::onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    if (backgroundSprite() && !endedOutside(touch)) return;
    closeWindow();
}

// Removal may drop the last reference to the window, and qualityAtOpening_ is still read
// afterwards; keep holds the object until the function returns. The restart is requested last,
// with the window already out of the tree.
void UISettingLayer::closeWindow() {
    engine::RefPtr<engine::Node> keep(this);
    removeFromParentAndCleanup(true);
    if (storedQuality(true) == qualityAtOpening_) return;
    if (const auto& relogin = settingServices().relogin) relogin();
}

REGISTER_WINDOW(UISettingLayer, "UISettingLayer",
                []() -> engine::Node* { return UISettingLayer::initUISettingLayer(); })

}  // namespace Game
