/*
 * Helpers the hero panels call to draw shared numbers, decorate nodes and replace one another.
 * Navigation goes through handOver, which puts the next panel's owner under the same parent and
 * then removes the old one; openInfo and backToThrone build the next panel and pass it on. Sound
 * and guide calls go through replaceable service functions: an unset sound function falls back to
 * the audio manager, while an unset guide function makes the call do nothing.
 */
#include "UI/Hero/HeroPanel.h"

#include "Audio/AudioManager.h"
#include "UI/BuildingInfo/BarServices.h"
#include "UI/Guide/IGameUIObject.h"
#include "UI/Hero/UIHeroInfoLayer.h"
#include "UI/Hero/UIHeroSelectionLayer.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "engine/director.h"
#include "engine/fx/draw_context.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/ui/control.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/touch.h"

namespace Game {

HeroPanelServices& heroPanelServices() {
    static HeroPanelServices services;
    return services;
}

namespace heropanel {

Village* home() { return homeVillage; }

void playClick() {
    if (const auto& play = popupServices().playEffect)
        play(kClickEffect);
    else
        AudioManager::audioPlayEffect(kClickEffect);
}

// The two early returns also guard the division: a limit of 0 is never divided by, since any
// positive value has already reached it. 30 of 120 gives 0.25.
float share(int value, int limit) {
    if (value <= 0) return 0;
    if (value >= limit) return 1;
    return static_cast<float>(value) / static_cast<float>(limit);
}

std::string valueOver(int value, int limit) { return std::to_string(value) + " / " + std::to_string(limit); }

void handOver(PopupWindowBase& from, engine::Node* next, bool barSlot) {
    if (!next) return;
    engine::RefPtr<engine::Node> keepNext(next);
    // The panel may be destroyed along with its owner while one of its own handlers is still
    // running, so it is held until this function returns.
    engine::RefPtr<engine::Node> keepSelf(&from);
    engine::Node* owner = from.parent();
    // With a PopupOwner above it the whole owner is replaced; otherwise the panel itself is what
    // leaves.
    engine::Node* leaving = dynamic_cast<PopupOwner*>(owner) ? owner : &from;
    engine::RefPtr<engine::Node> keepLeaving(leaving);
    engine::Node* parent = leaving->parent();
    if (!parent) {
        engine::log("hero panel: no parent to hand over to");
        return;
    }
    if (barSlot)
        parent->addChild(next, PopupWindowBase::kBarWindowZ, PopupWindowBase::kBarWindowTag);
    else
        parent->addChild(next);
    // Removed only after the new node is in place, and only once a parent was found; without one
    // the old panel stays.
    leaving->removeFromParentAndCleanup(true);
}

bool endedInside(const PopupWindowBase& panel, engine::ui::Touch* touch) {
    // The visible origin is subtracted so that the point is relative to the visible area before it
    // is compared with the panel's box.
    engine::Vec2 p = touch->location() - engine::Director::instance().visibleOrigin();
    return panel.backgroundSprite() && panel.outsideTouchBox().containsPoint(p);
}

// A cost of 0 or less counts as full, which also avoids dividing by zero.
float expShare(int exp, int cost) {
    return cost > 0 ? static_cast<float>(exp) / static_cast<float>(cost) : 1.0f;
}

void dress(engine::Node* node, const char* frame, float x, float y, float w, float h) {
    if (!node) return;
    auto* nine = engine::ui::NineSlice::createWithFrameName(frame, engine::Rect(x, y, w, h));
    if (!nine) return;
    engine::Size s = node->contentSize();
    nine->setPreferredSize(s);
    // Centred at half the node's size, the slice covers the node exactly, given the default middle
    // anchor.
    nine->setPosition(engine::Vec2(s.width / 2, s.height / 2));
    node->addChild(nine, -1);
}

void caption(engine::ui::Button* button, const char* key, float size) {
    if (!button) return;
    auto* label = engine::TextLabel::create("", PopupWindowBase::kFont, size);
    if (!label) return;
    PopupWindowBase::setLabel(label, true, key);
    engine::Size s = button->contentSize();
    label->setPosition(engine::Vec2(s.width / 2, s.height / 2));
    button->addChild(label, 1);
}

void openInfo(PopupWindowBase& from, const HeroEntry* row, int previous) {
    playClick();
    if (!row) return;
    UIHeroPanelNode* next = UIHeroInfoLayer::initUIHeroInfoLayer(from.ownerBuilding(), row);
    // The return target is set before the hand-over, so the panel knows where its back button
    // leads by the time it is shown.
    if (auto* info = windowIn<UIHeroInfoLayer>(next)) info->setPreInterface(previous);
    handOver(from, next, false);
}

void backToThrone(PopupWindowBase& from) {
    // Checked before the click, so a press under the gem dialog is silent too.
    if (Village::getGemDialogShowed()) return;
    playClick();
    handOver(from, UIHeroSelectionLayer::initUIHeroSelectionLayer(from.ownerBuilding()), false);
}

void closeToThroneBar(PopupWindowBase& from) {
    if (Village::getGemDialogShowed()) return;
    playClick();
    if (from.ownerBuilding()) from.closeToBar();
}

void showFrame(engine::Sprite* sprite, const char* frame) {
    if (sprite && frame && *frame) sprite->setDisplayFrameWithName(frame);
}

void grey(engine::Node* node, bool greyed, bool withChildren) {
    if (!node) return;
    if (greyed)
        engine::fx::greyNode(node, withChildren);
    else
        engine::fx::restoreNode(node);
}

void registerGuide(IGameUIObject* object) {
    if (const auto& f = barServices().registerGuideObserver) f(object);
}
void unregisterGuide(IGameUIObject* object) {
    if (const auto& f = barServices().unregisterGuideObserver) f(object);
}
void guideDone(int position) {
    if (const auto& f = barServices().changeGuidePosition) f(position);
}
void pointGuideAt(int position, engine::Node* node) {
    if (!node) return;
    if (const auto& f = barServices().addQuestGuide) f(position, node);
}

}  // namespace heropanel

}  // namespace Game
