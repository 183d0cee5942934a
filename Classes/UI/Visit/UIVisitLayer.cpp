/*
 * Builds the visit HUD from its layout and fills it from the village that VillageManager hands
 * out. initUIVisitLayer reads the layout, then sets the texts and adds the building bar; when the
 * HUD is kept for a later visit, visitInit empties the bar and sets the texts again. The way home
 * is left to the endVisit hook.
 */
#include "UI/Visit/UIVisitLayer.h"

#include <string>

#include "Audio/AudioManager.h"
#include "Misc/Singleton.h"
#include "UI/HudServices.h"
#include "UI/Replay/ReplaySides.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "Widgets/StrokeLabel.h"
#include "Widgets/WindowRegistry.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"

namespace Game {

namespace {

// The old outline comes off before the text and font change and a new one goes on last, so
// repeated visits do not pile up outlines and each one is made for the current text.
void setBlackOutlined(engine::TextLabel* label, const std::string& text) {
    if (!label) return;
    Base::removeStroke(label);
    label->setString(text);
    label->setFontName("main.ttf");
    Base::addStroke(label, engine::Color3B::BLACK);
}

}  // namespace

// The strings are the names used in the layout, so renaming one there needs the same change here.
const engine::layout::Bindings<UIVisitLayer>& UIVisitLayer::bindings() {
    using W = UIVisitLayer;
    static const auto table = engine::layout::Bindings<W>()
                                  .member("levelLabel", &W::levelLabel_)
                                  .member("genderSprite", &W::genderSprite_)
                                  .member("nameLabel", &W::nameLabel_)
                                  .member("cupNumLabel", &W::cupNumLabel_)
                                  .member("returnButton", &W::returnButton_)
                                  .control("onReturn", &W::onReturn);
    return table;
}

UIVisitLayer* UIVisitLayer::initUIVisitLayer() {
    // The cast gives null both when nothing was read and when the root node is of another class.
    auto* hud = dynamic_cast<UIVisitLayer*>(readWindow(kLayoutFile));
    if (!hud) {
        engine::log("UIVisitLayer: %s yields no HUD", kLayoutFile);
        return nullptr;
    }
    hud->setStaticText();
    hud->addBuildingInfoLayer();
    return hud;
}

void UIVisitLayer::addBuildingInfoLayer() {
    // The child list holds the bar and infoBar_ only points to it. A second call would add a
    // second bar, so this runs once per HUD.
    infoBar_ = BuildingInfoLayer::create();
    if (!infoBar_) return;
    infoBar_->setPosition(engine::Vec2(0, 0));
    addChild(infoBar_, 0, BuildingInfoLayer::kTag);
}

void UIVisitLayer::setStaticText() {
    const Village* village = Misc::Singleton<VillageManager>::Instance()->getPlayerVillage();
    // With no village the labels and picture stay as they are.
    if (!village) return;
    setBlackOutlined(levelLabel_.get(), std::to_string(village->getLevel()));
    // Another value keeps the picture of the last visit.
    if (genderSprite_ && village->getGender() == 1) genderSprite_->setDisplayFrameWithName("boyIcon.png");
    if (genderSprite_ && village->getGender() == 2) genderSprite_->setDisplayFrameWithName("girlIcon.png");
    setBlackOutlined(nameLabel_.get(), playerNameOf(*village));
    setBlackOutlined(cupNumLabel_.get(), std::to_string(village->getPoint()));
}

void UIVisitLayer::visitInit() {
    if (infoBar_) infoBar_->emptyRow();
    setStaticText();
}

void UIVisitLayer::onReturn(engine::RefCounted*, engine::ui::ControlEvent) {
    AudioManager::audioPlayEffect(kAudioEffectButtonClick);
    engine::log("return home");
    // The HUD does not switch modes itself; with no hook the press only plays the sound and logs.
    if (const auto& home = hudServices().endVisit) home();
}

void UIVisitLayer::onEnter() {
    UIBaseLayer::onEnter();
    // Lower numbers are served first. The priority is set again on each entry, after the base
    // class has entered.
    if (returnButton_) returnButton_->setTouchPriority(kReturnPriority);
}

// The opener registered is initUIVisitLayer, so opening by name gives a filled HUD with its bar,
// not a bare create().
REGISTER_WINDOW(UIVisitLayer, "VisitLayer", &UIVisitLayer::initUIVisitLayer)

}  // namespace Game
