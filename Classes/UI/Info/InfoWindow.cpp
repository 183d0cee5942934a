/*
 * Fills the parts that building information windows have in common, working on whichever nodes a
 * window's layout supplied. Lookups by name go through a single table, so several layout names can
 * lead to one member. The header draws on the window's owner building and its table row, and
 * changes nothing when either is missing. The count, row and slot fillers are static: they keep no
 * state and write only to the nodes handed to them, skipping null ones, so a layout may leave
 * pieces out.
 */
#include "UI/Info/InfoWindow.h"

#include <cmath>
#include <utility>

#include "Base/FailedCheck.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "GameObject/Building/BuildingSprite.h"
#include "Village/Building/Building.h"
#include "Widgets/StrokeLabel.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace Game {

namespace {

using engine::RefPtr;
using engine::Vec2;
using C = InfoWindowCore;

// The name picks a table entry and T must then match the type that entry holds, or the result is
// null just as for an unknown name. For example, sprite("buildingSprite") is null because that
// member is held as a plain Node.
template <class T>
T* fieldOf(const C& self, std::string_view name) {
    const C::Field* f = C::fieldNamed(name);
    if (!f) return nullptr;
    // `p` points to a pointer to member, hence the two stars: one yields the member pointer, and
    // `.*` applies it to `self`.
    if (auto* p = std::get_if<RefPtr<T> C::*>(f)) return (self.**p).get();
    return nullptr;
}

}  // namespace

float infoShare(uint32_t a, uint32_t b) {
    if (b == 0) return 1;
    // Both sides are converted before dividing; integer division would turn 3 of 4 into 0 instead
    // of 0.75.
    return static_cast<float>(a) / static_cast<float>(b);
}

float infoShareClamped(uint32_t a, uint32_t b) {
    const float r = infoShare(a, b);
    // A share outside the range becomes a full bar, not the nearest bound: 30 of 20 gives 1.5 and
    // so 1.
    return std::isnan(r) || r < 0 || r > 1 ? 1 : r;
}

const BuildingEntry* infoTopRow(int type, int level) {
    const BuildingEntry* top = findBuilding(static_cast<uint32_t>(type), static_cast<uint8_t>(level));
    // The counter is an int on purpose: a uint8_t would wrap from 255 to 0 and the loop could run
    // forever.
    for (int l = level + 1; l <= 255; ++l) {
        const BuildingEntry* row = findBuilding(static_cast<uint32_t>(type), static_cast<uint8_t>(l));
        // The first gap ends the search: with rows 1, 2, 3 and 5, starting from 1 gives row 3. The
        // result is null only when neither `level` nor the level after it has a row.
        if (!row) break;
        top = row;
    }
    return top;
}

const C::Field* C::fieldNamed(std::string_view name) {
    // Built once, on the first call, and never changed afterwards, so the pointers returned into
    // it stay valid. Names that share a member, such as the three for slotLabel_, suit different
    // windows; one layout using two of them would have both write to the same field.
    static const std::vector<std::pair<const char*, Field>> fields = {
        {"buildingSprite", &C::buildingSprite_},
        {"sun_collect_node", &C::sun_collect_node_},
        {"baseSprite", &C::baseSprite_},
        {"titleLabel", &C::titleLabel_},
        {"populationLabel", &C::populationLabel_},
        {"populationProgressLabel", &C::populationProgressLabel_},
        {"populationProgress", &C::populationProgress_},
        {"hitpointLabel", &C::hitpointLabel_},
        {"hitpointProgressLabel", &C::hitpointProgressLabel_},
        {"hitpointProgress", &C::hitpointProgress_},
        // The slot row's caption, background and scroll view, by each window's names.
        {"troopDonatedLabel", &C::slotLabel_},
        {"curSpellNum", &C::slotLabel_},
        {"curTroopLabel", &C::slotLabel_},
        {"troopBackground", &C::slotBackground_},
        {"spellBackground", &C::slotBackground_},
        {"troopbackground", &C::slotBackground_},
        {"troopScrollView", &C::slotScrollView_},
        {"curSpellScrollView", &C::slotScrollView_},
        {"curTroopScrollView", &C::slotScrollView_},
        {"savedTroopLabel", &C::savedTroopLabel_},
        {"savedTroopScrollView", &C::savedTroopScrollView_},
        {"instructionLabel", &C::instructionLabel_},
        {"instructionLabel1", &C::instructionLabel1_},
        {"saveTroopButton", &C::saveTroopButton_},
        {"updateButton", &C::updateButton_},
        {"firstBgSprite", &C::firstBgSprite_},
        {"firstIconSprite", &C::firstIconSprite_},
        {"firstTagLabelTTF", &C::firstTagLabelTTF_},
        {"firstSprite", &C::firstSprite_},
        {"firstValueLabelTTF", &C::firstValueLabelTTF_},
        {"secondBgSprite", &C::secondBgSprite_},
        {"secondIconSprite", &C::secondIconSprite_},
        {"secondTagLabelTTF", &C::secondTagLabelTTF_},
        {"secondSprite", &C::secondSprite_},
        {"secondValueLabelTTF", &C::secondValueLabelTTF_},
        {"thirdBgSprite", &C::thirdBgSprite_},
        {"thirdBackSprite", &C::thirdBgSprite_},  // the tower window's name for it
        {"thirdIconSprite", &C::thirdIconSprite_},
        {"thirdTagLabelTTF", &C::thirdTagLabelTTF_},
        {"thirdSprite", &C::thirdSprite_},
        {"thirdValueLabelTTF", &C::thirdValueLabelTTF_},
        {"contentLabelTTF", &C::contentLabelTTF_},
        {"detailDesctribe", &C::detailDesctribe_},
        {"rangeLabelTTF", &C::rangeLabelTTF_},
        {"rangeValueLabelTTF", &C::rangeValueLabelTTF_},
        {"damageLabelTTF", &C::damageLabelTTF_},
        {"damageValueLabelTTF", &C::damageValueLabelTTF_},
        {"targetLabelTTF", &C::targetLabelTTF_},
        {"targetValueLabelTTF", &C::targetValueLabelTTF_},
        {"preferenceLabelTTF", &C::preferenceLabelTTF_},
        {"preferenceValueLabelTTF", &C::preferenceValueLabelTTF_},
    };
    // Must stay a reference: with a copy, `&f` would point at a loop variable that is gone after
    // the return.
    for (const auto& [n, f] : fields)
        if (name == n) return &f;
    return nullptr;
}

engine::TextLabel* C::label(std::string_view member) const {
    return fieldOf<engine::TextLabel>(*this, member);
}
engine::Sprite* C::sprite(std::string_view member) const { return fieldOf<engine::Sprite>(*this, member); }
engine::ui::ScrollView* C::scrollView(std::string_view member) const {
    return fieldOf<engine::ui::ScrollView>(*this, member);
}
engine::ui::Button* C::button(std::string_view member) const {
    return fieldOf<engine::ui::Button>(*this, member);
}

C::RowNodes C::rowNodes(int row) const {
    switch (row) {
        case 0:
            return {firstBgSprite_.get(), firstIconSprite_.get(), firstTagLabelTTF_.get(), firstSprite_.get(),
                    firstValueLabelTTF_.get()};
        case 1:
            return {secondBgSprite_.get(), secondIconSprite_.get(), secondTagLabelTTF_.get(),
                    secondSprite_.get(), secondValueLabelTTF_.get()};
        // Any index other than 0 and 1 gives the third row, negative ones included. The pointers
        // are borrowed from the window's members.
        default:
            return {thirdBgSprite_.get(), thirdIconSprite_.get(), thirdTagLabelTTF_.get(), thirdSprite_.get(),
                    thirdValueLabelTTF_.get()};
    }
}

void C::setHeader(bool hideUnitOnTop, float batchScale) {
    Building* building = window().ownerBuilding();
    if (!building) return;
    const int type = building->getBuildingType();
    const BuildingEntry* row = findBuilding(static_cast<uint32_t>(type), building->getLevel());
    // This check comes before the first change to a node, so a level without a row leaves the
    // whole header as the layout made it.
    if (!row) {
        engine::log("%s: building type %d has no row for level %d", window().name().c_str(), type,
                    building->getLevel());
        return;
    }
    PopupWindowBase::setText(titleLabel_.get(),
                             formatLabelCut(PopupWindowBase::kTextBuffer, "BUILDING_INFO_TITLE",
                                            building->getName(), static_cast<int>(row->Level)),
                             true);
    engine::Node* holder = pictureNode();
    BuildingSprite* view = BuildingSprite::create(static_cast<BuildingType>(type), building->getLevel());
    if (view && holder) {
        if (type == kBuildingGoldStorage || type == kBuildingElixirStorage)
            view->changeBuildingAnimationWithIndex(3, false);
        if (hideUnitOnTop) view->onSetUnitVisibleOnTop(false);
        // A positive `batchScale` wins; otherwise the row decides, for example 0.6 / 1.2 = 0.5. A
        // BaseScale of 0 gives 1 and avoids the division.
        const float scale =
            batchScale > 0 ? batchScale : (row->BaseScale != 0 ? row->BuildingScale / row->BaseScale : 1);
        if (view->getBatchNode()) view->setBatchNodeScale(scale);
        holder->addChild(view);
    }
    if (baseSprite_) baseSprite_->setScale(row->BaseScale);
}

void C::setCount(engine::TextLabel* text, engine::Sprite* bar, uint32_t value, uint32_t total) {
    if (text) {
        PopupWindowBase::setText(
            text, formatText("%d / %d", static_cast<int>(value), static_cast<int>(total)), true);
        text->setZOrder(1);
    }
    // Only the bar is limited, the text keeps the real numbers: 30 of 20 reads "30 / 20" beside a
    // full bar, and a total of 0 also shows a full bar.
    if (bar) bar->setScaleX(infoShareClamped(value, total));
}

void C::setRow(const RowNodes& row, const std::string& text, float share) {
    if (row.value) {
        row.value->setZOrder(1);
        PopupWindowBase::setText(row.value, text, true);
    }
    // The share is used as given, so a caller that wants the bar kept within its length has to
    // pass a clamped one.
    if (row.bar) row.bar->setScaleX(share);
}

void C::hideRow(const RowNodes& row) {
    // The casts give the braced list one element type, which the loop needs to deduce it. The
    // nodes are hidden, not removed, so pointers to them stay usable.
    for (engine::Node* node : {static_cast<engine::Node*>(row.background),
                               static_cast<engine::Node*>(row.icon), static_cast<engine::Node*>(row.tag),
                               static_cast<engine::Node*>(row.bar), static_cast<engine::Node*>(row.value)})
        if (node) node->setVisible(false);
}

engine::Node* C::fillSlots(engine::ui::ScrollView* scroll, engine::Node* background,
                           const std::vector<InfoSlot>& slots, const SlotStyle& style) {
    if (!scroll) return nullptr;
    // Made only to measure the blank frame; it is never added to a node. Its size sets the spacing
    // of all slots, filled ones too, and is zero when the frame is missing.
    engine::Sprite* probe = engine::Sprite::createWithFrameName(style.blank);
    const engine::Size s = probe ? probe->contentSize() : engine::Size();
    const float g = style.gapShare * (background ? background->contentSize().width : 0);
    const float n = static_cast<float>(style.slots);
    auto* container = engine::Layer::create();
    // There is one gap fewer than slots: five slots 80 wide with gaps of 10 need 5 * 80 + 4 * 10 =
    // 440.
    container->setContentSize(engine::Size(n * s.width + (n - 1) * g, s.height));
    container->setPosition(Vec2(0, 0));
    scroll->setTouchPriority(kFillScrollPriority);
    scroll->setContainer(container);
    for (int i = 0; i < style.slots; ++i) {
        // The style sets how many slots are drawn, so with five slots and eight entries the last
        // three entries do not appear.
        const bool taken = static_cast<size_t>(i) < slots.size();
        engine::Sprite* slot = engine::Sprite::createWithFrameName(taken ? style.filled : style.blank);
        if (!slot) continue;
        // With slots 80 wide and gaps of 10, slot 2 sits at 40 + 90 * 2 = 220. The place follows
        // from `i`, so a slot skipped for a missing frame leaves a hole and the others do not
        // shift.
        slot->setPosition(Vec2(0.5f * s.width + (s.width + g) * static_cast<float>(i), 0.5f * s.height));
        // With a first tag of 100 the third slot gets 102; blank slots stay untagged.
        if (taken && style.firstTag != 0) slot->setTag(style.firstTag + i);
        container->addChild(slot, 1);
        if (!taken) continue;
        const InfoSlot& e = slots[static_cast<size_t>(i)];
        // From here places are shares of this slot's own size, as the filled frame may differ from
        // the blank one measured above.
        const engine::Size own = slot->contentSize();
        if (!e.icon.empty())
            if (engine::Sprite* icon = engine::Sprite::createWithFrameName(e.icon)) {
                icon->setScale(style.iconScale);
                icon->setPosition(Vec2(0.5f * own.width, style.iconY * own.height));
                slot->addChild(icon, 1);
            }
        for (int k = 0; k < e.stars; ++k)
            if (engine::Sprite* star = engine::Sprite::createWithFrameName("star_bs.png")) {
                star->setScale(style.starScale);
                // Stars run rightwards from 0.16 of the width: three stand at 0.16, 0.30 and 0.44.
                // Nothing caps the number, and a seventh would be centred on the slot's right edge
                // at 1.00.
                star->setPosition(
                    Vec2((0.16f + 0.14f * static_cast<float>(k)) * own.width, 0.85f * own.height));
                slot->addChild(star, kStarZ);
            }
        auto* count = engine::TextLabel::create(formatText("X %d", static_cast<int>(e.count)),
                                                PopupWindowBase::kFont, static_cast<float>(style.countSize));
        if (!count) continue;
        if (style.countAtRight) {
            // Anchored at its right end, the text grows to the left, so a longer count such as "X
            // 120" still ends at 0.95 of the width.
            count->setAnchorPoint(Vec2(1, 0.5f));
            count->setPosition(Vec2(0.95f * own.width, 0.161f * own.height));
        } else {
            count->setPosition(Vec2(0.5f * own.width, 0.14f * own.height));
        }
        Base::addStroke(count, engine::Color3B::BLACK);
        slot->addChild(count, style.countAtRight ? 2 : 1);
    }
    return container;
}

}  // namespace Game
