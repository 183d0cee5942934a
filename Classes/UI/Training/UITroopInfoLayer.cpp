/*
 * Fills the window that describes one troop and returns control to the training window or the
 * village when it closes. initUITroopInfoLayer stores the building, the troop's row and the
 * training window on an owner node, and the fill-ins read them back through the parent. Values are
 * drawn against the troop's top level, with the troop itself as the fallback. The exits differ in
 * what they leave behind: back removes just this window, while the close button and a tap outside
 * also close the training window when there is one to close.
 */
#include "UI/Training/UITroopInfoLayer.h"

#include <cstdlib>

#include "DataManager/CharacterTable.h"
#include "DataManager/CountDownText.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "UI/Training/TrainFrameLayer.h"
#include "engine/director.h"
#include "engine/ui/touch.h"

namespace Game {

namespace {

// Values of CharacterEntry::TrainingResource, used to choose the icon beside the training cost.
constexpr uint8_t kGold = 100;
constexpr uint8_t kElixir = 101;

// Reads the unsigned field as a signed number before dropping the sign. A stored 4294967286 is -10
// and gives 10; without the cast the bar and text would get the huge number.
unsigned magnitude(uint32_t stored) { return static_cast<unsigned>(std::abs(static_cast<int32_t>(stored))); }

}  // namespace

const engine::layout::Bindings<UITroopInfoLayer>& UITroopInfoLayer::bindings() {
    // This window uses six description pairs, the full set the base class offers.
    static const auto table = infoBindings(6);
    return table;
}

UITroopInfoLayerNode* UITroopInfoLayer::initUITroopInfoLayer(Building* building, CharacterEntry* entry,
                                                             TrainFrameLayer* trainFrame) {
    UITroopInfoLayerNode* owner = UITroopInfoLayerNode::create();
    // Set before openIn so that the callback's fill-ins find the row. The training window is
    // needed later, by the exits.
    if (owner) {
        owner->setBuilding(building);
        owner->setEntry(entry);
        owner->setTrainFrameLayer(trainFrame);
    }
    return openIn(owner, kLayoutFile, [](UITroopInfoLayer& w) {
        w.setOpacity(0);  // over the training window, which stays in view
        w.setStaticContent();
        w.setHitpoint();
        w.setDesctribe();
    });
}

void UITroopInfoLayer::setStaticContent() {
    const CharacterEntry* e = owner() ? owner()->getEntry() : nullptr;
    if (!e) return;
    setLabel(titleLabel(), true, "BUILDING_INFO_TITLE", e->getName(), static_cast<int>(e->Level));
    if (pictureNode())
        if (engine::Sprite* picture = engine::Sprite::createWithFrameName(e->BigPicture))
            pictureNode()->addChild(picture);
    setText(otherDesctribe(), e->getTips());
    // The healer gets its own caption for the first row, as it does for the damage type in
    // setDesctribe.
    setText(row(0).tag, uiLabelFind(e->TID == kUnitHealer ? "TOWER_INFO_HIT_FIRST_TAG_SHEEP"
                                                          : "TOWER_INFO_HIT_FIRST_TAG"));
    setText(row(1).tag, uiLabelFind("SUN_COLLECTOR_THIRD_TAG"));
    setText(row(2).tag, uiLabelFind("TRAIN_COST"));
    static const char* const kKeys[6] = {
        "ATTACK_PERFECT", "DAMAGE_TOWER_INFO_TAG", "TARGET_TOWER_INFO_TAG", "NEED_SPACE",
        "TARIN_TIME",     "MOVING_SPEED"};
    // describe() counts from 1 and the key table from 0, hence the shift: description 4 takes
    // kKeys[3], "NEED_SPACE".
    for (int i = 1; i <= 6; ++i) setText(describe(i), uiLabelFind(kKeys[i - 1]));
}

void UITroopInfoLayer::setHitpoint() {
    const CharacterEntry* e = owner() ? owner()->getEntry() : nullptr;
    if (!e) return;
    // Looked up by the troop's TID. If no such row exists, value and top are equal and the bars
    // are full.
    const CharacterEntry* top = findCharacter(e->TID, getCharacterTopLevel(e->TID));
    if (!top) top = e;
    const unsigned damage = magnitude(e->Damage);
    fillRow(0, formatText("%d", static_cast<int>(damage)), damage, magnitude(top->Damage));
    // Hitpoints are signed 16-bit. Clamping first matters because -1 cast straight to unsigned
    // would become 4294967295 and ruin the ratio.
    const auto hp = static_cast<unsigned>(std::max<int16_t>(e->Hitpoints, 0));
    fillRow(1, formatText("%d", static_cast<int>(hp)), hp,
            static_cast<unsigned>(std::max<int16_t>(top->Hitpoints, 0)));
    fillRow(2, formatText("%d", static_cast<int>(e->TrainingCost)), e->TrainingCost, top->TrainingCost);
    // A resource other than these two leaves the icon the layout came with.
    if (engine::Sprite* icon = row(2).icon) {
        if (e->TrainingResource == kElixir)
            icon->setDisplayFrameWithName("icon_elixir_produce_speed.png");
        else if (e->TrainingResource == kGold)
            icon->setDisplayFrameWithName("produce_sunshine_speed.png");
    }
}

void UITroopInfoLayer::setDesctribe() {
    const CharacterEntry* e = owner() ? owner()->getEntry() : nullptr;
    if (!e) return;
    setText(describeValue(1), e->AttackType);
    // The healer is tested first, so its own text wins even when its DamageRadius is not 0. For
    // other troops a nonzero radius means group damage.
    const char* damage = e->TID == kUnitHealer  ? "DAMAGE_TOWER_GROUP_SHEEP"
                         : e->DamageRadius != 0 ? "DAMAGE_TOWER_GROUP"
                                                : "DAMAGE_TOWER_SINGLE";
    setText(describeValue(2), uiLabelFind(damage));
    // With neither flag set the label keeps the layout's text.
    if (e->GroundTargets && e->AirTargets)
        setText(describeValue(3), uiLabelFind("TARGET_TOWER_GROUND_AND_AIR"));
    else if (e->GroundTargets)
        setText(describeValue(3), uiLabelFind("TARGET_TOWER_GROUND"));
    else if (e->AirTargets)
        setText(describeValue(3), uiLabelFind("TARGET_TOWER_AIR"));
    setText(describeValue(4), formatText("%d", static_cast<int>(e->HouseingSpace)));
    char time[256] = {};
    setCDTimeStr(e->TrainingTime, time, sizeof time);
    setText(describeValue(5), time);
    setText(describeValue(6), formatText("%d", static_cast<int>(e->Speed)));
}

void UITroopInfoLayer::showBar() const {
    // Uses the owner without a check, so callers must have made sure it exists and must call this
    // before removing it.
    if (const auto& show = popupServices().showBuildingInfo) show(0, owner()->getBuilding());
}

void UITroopInfoLayer::onBack(engine::RefCounted*, engine::ui::ControlEvent) {
    UITroopInfoLayerNode* o = owner();
    if (!o) return;
    playClick();
    // Restores the training window's next and last buttons; the frame is optional.
    if (TrainFrameLayer* frame = o->getTrainFrameLayer()) frame->setNextLastButtonVisible(true);
    o->removeFromParentAndCleanup(true);
}

void UITroopInfoLayer::onClose(engine::RefCounted*, engine::ui::ControlEvent) {
    UITroopInfoLayerNode* o = owner();
    if (!o) return;
    // Both references are taken while the owner is still attached. One keeps this window alive
    // through the removal, the other keeps the training window usable for the call after it, when
    // the owner may be gone.
    const engine::RefPtr<UITroopInfoLayer> keep(this);
    const engine::RefPtr<TrainFrameLayer> frame(o->getTrainFrameLayer());
    playClick();
    showBar();
    o->removeFromParentAndCleanup(true);
    if (frame) frame->onCloseTrainLayer();
}

void UITroopInfoLayer::onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    UITroopInfoLayerNode* o = owner();
    if (!o) return;
    if (backgroundSprite() && !endedOutside(touch)) return;
    const engine::RefPtr<UITroopInfoLayer> keep(this);
    const engine::RefPtr<TrainFrameLayer> frame(o->getTrainFrameLayer());
    // The training window goes through its own close (back to the same barrack's bar), so it
    // stops observing the village.
    if (frame && o->parent() == frame.get()) {
        // Here the owner is a child of the training window, so its removal is left to that
        // window's own close.
        frame->closeByOutsideTouch();
    } else {
        // Also taken when a training window is known but is not the owner's parent; it is then
        // left open.
        showBar();
        o->removeFromParentAndCleanup(true);
    }
}

// Read alone: the fill-ins need an owner with a troop's row.
REGISTER_WINDOW(UITroopInfoLayer, "TroopInfoLayer",
                []() -> engine::Node* { return UITroopInfoLayer::openAlone(UITroopInfoLayer::kLayoutFile); })

}  // namespace Game
