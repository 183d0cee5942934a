/*
 * Fills the window that describes one spell and handles the ways out of it. initUISpellInfoLayer
 * puts the building and the spell's row on an owner node, then gives openIn a callback that runs
 * the fill-ins for titles and icons, values and bars, and descriptions. The window keeps no copy
 * of that data: its methods reach it through the parent node and return early when the parent is
 * not such an owner. Back uncovers the brewing window again, while the close button and a tap
 * outside go through closeBoth.
 */
#include "UI/Training/UISpellInfoLayer.h"

#include <cstdlib>

#include "DataManager/CharacterTable.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "engine/director.h"
#include "engine/ui/touch.h"

namespace Game {

namespace {

// Compared with SpellEntry::SpellType. setDesctribe subtracts kLightning to index its string
// tables, so the values must stay consecutive and in the order of those tables.
enum SpellKind : uint8_t { kLightning = 1, kHealing = 2, kHaste = 3 };

// The sign is dropped before multiplying, so a Damage of -50 over 10 hits counts as 500, the same
// as +50 would.
unsigned totalEffect(const SpellEntry& s) {
    return static_cast<unsigned>(std::abs(s.Damage)) * s.NumberOfHits;
}

}  // namespace

const engine::layout::Bindings<UISpellInfoLayer>& UISpellInfoLayer::bindings() {
    // Built on the first call and shared by later ones. Three description pairs are bound, the
    // ones setDesctribe fills. The third row's background is bound here as well, because spells
    // with two rows have to hide it along with the row.
    static const auto table = infoBindings(3).member("thirdSpriteBg", &UISpellInfoLayer::thirdSpriteBg_);
    return table;
}

UISpellInfoLayerNode* UISpellInfoLayer::initUISpellInfoLayer(Building* building, SpellEntry* entry) {
    UISpellInfoLayerNode* owner = UISpellInfoLayerNode::create();
    // The data goes on the owner before openIn gets the callback, since the fill-ins read it back
    // through owner() and leave the window untouched without it.
    if (owner) {
        owner->setBuilding(building);
        owner->setEntry(entry);
    }
    return openIn(owner, kLayoutFile, [](UISpellInfoLayer& w) {
        w.setStaticContent();
        w.setHitpoint();
        w.setDesctribe();
    });
}

void UISpellInfoLayer::setStaticContent() {
    // Null when the window is opened alone or sits under another kind of parent; the layout's own
    // texts then stay.
    const SpellEntry* e = owner() ? owner()->getEntry() : nullptr;
    if (!e) return;
    setLabel(titleLabel(), true, "BUILDING_INFO_TITLE", e->getName(), static_cast<int>(e->Level));
    // A missing picture frame leaves the node empty. The sprite is added rather than replaced, so
    // a second call would stack another one on top.
    if (pictureNode())
        if (engine::Sprite* picture = engine::Sprite::createWithFrameName(e->IconName))
            pictureNode()->addChild(picture);
    setText(otherDesctribe(), e->getTips());
    // Row numbers count from 0 here, unlike the descriptions, which count from 1. A row without a
    // bound icon is skipped.
    auto icon = [this](int i, const char* frame) {
        if (engine::Sprite* s = row(i).icon) s->setDisplayFrameWithName(frame);
    };
    switch (e->SpellType) {
        case kLightning:
        case kHealing: {
            const Row third = row(2);
            // Lightning and healing have just two values to show, so the third row goes,
            // background included. The casts give the list a single element type, which the loop
            // needs to deduce it.
            for (engine::Node* n :
                 {static_cast<engine::Node*>(third.icon), static_cast<engine::Node*>(third.tag),
                  static_cast<engine::Node*>(third.bar), static_cast<engine::Node*>(third.value),
                  static_cast<engine::Node*>(thirdSpriteBg_.get())})
                if (n) n->setVisible(false);
            const bool lightning = e->SpellType == kLightning;
            setText(row(0).tag, uiLabelFind(lightning ? "TOTAL_DAMAGE" : "TOTAL_RECOVERY"));
            setText(row(1).tag, uiLabelFind("COST_RESOURCES"));
            icon(0, lightning ? "spell_capacity.png" : "icon_hitpoint.png");
            icon(1, "icon_elixir_produce_speed.png");
            break;
        }
        case kHaste:
            setText(row(0).tag, uiLabelFind("ENHANCED_DAMAGE"));
            setText(row(1).tag, uiLabelFind("ENHANCED_SPEED"));
            setText(row(2).tag, uiLabelFind("COST_RESOURCES"));
            icon(0, "spell_capacity.png");
            icon(1, "spell_add_speed.png");
            // Scales this one sprite down after its frame is swapped; the other icons keep the
            // scale from the layout.
            if (engine::Sprite* s = row(1).icon) s->setScale(0.22f);
            icon(2, "icon_elixir_produce_speed.png");
            break;
        default:
            break;
    }
}

void UISpellInfoLayer::setHitpoint() {
    const SpellEntry* e = owner() ? owner()->getEntry() : nullptr;
    if (!e) return;
    // The bars measure this level against the spell's top level. Without a row for the top level
    // the spell is compared with itself, which makes its bars full.
    const SpellEntry* top = findSpell(e->SpellType, getSpellTopLevel(e->SpellType));
    if (!top) top = e;
    switch (e->SpellType) {
        case kLightning:
        case kHealing:
            // Text and bar use the same total over the hits: 30 damage in 6 hits reads "180", and
            // against a top level total of 360 the bar is half full.
            fillRow(0, formatText("%d", static_cast<int>(totalEffect(*e))), totalEffect(*e),
                    totalEffect(*top));
            fillRow(1, formatText("%d", static_cast<int>(e->TrainingCost)), e->TrainingCost,
                    top->TrainingCost);
            if (row(2).value) row(2).value->setVisible(false);
            if (row(2).bar) row(2).bar->setVisible(false);
            break;
        case kHaste:
            // The doubled percent sign prints one, so 40 reads "40%". The bar takes the bare
            // numbers.
            fillRow(0, formatText("%d%%", static_cast<int>(e->DamageBoostPercent)), e->DamageBoostPercent,
                    top->DamageBoostPercent);
            fillRow(1, formatText("%d", static_cast<int>(e->SpeedBoost)), e->SpeedBoost, top->SpeedBoost);
            fillRow(2, formatText("%d", static_cast<int>(e->TrainingCost)), e->TrainingCost,
                    top->TrainingCost);
            break;
        default:
            break;
    }
}

void UISpellInfoLayer::setDesctribe() {
    const SpellEntry* e = owner() ? owner()->getEntry() : nullptr;
    // Keeps the table index below within 0 to 2. A spell of another type gets none of the
    // descriptions, not even the time and target lines that do not depend on the type.
    if (!e || e->SpellType < kLightning || e->SpellType > kHaste) return;
    static const char* const kTag[3] = {"PREFERECE_TOWER_INFO_TAG", "RESTORATION_TYPES", "IMPACT_TYPE"};
    static const char* const kValue[3] = {"MAGIC_THUNDER_SPELL_DAMAGE_TYPE", "HEALING_AREA",
                                          "STRENGTHENING_AREA"};
    // For example kHealing (2) gives index 1, which picks "RESTORATION_TYPES" and "HEALING_AREA".
    const int k = e->SpellType - kLightning;
    setText(describe(1), uiLabelFind(kTag[k]));
    setText(describeValue(1), uiLabelFind(kValue[k]));
    setText(describe(2), uiLabelFind("SPELL_NEED_TIME"));
    // The division drops the remainder: 150 shows as 2 and anything under 60 as 0.
    setText(describeValue(2), formatLabel("MINUTE", static_cast<int>(e->TrainingTime / 60)));
    setText(describe(3), uiLabelFind("TARGET_TOWER_INFO_TAG"));
    setText(describeValue(3), uiLabelFind("TARGET_TOWER_GROUND_AND_AIR"));
}

void UISpellInfoLayer::onBack(engine::RefCounted*, engine::ui::ControlEvent) {
    UISpellInfoLayerNode* o = owner();
    if (!o) return;
    playClick();
    // The brewing window is looked up by tag among the owner's siblings. If it is not there, this
    // window still closes.
    if (engine::Node* holder = o->parent())
        if (engine::Node* brewing = holder->childByTag(kBrewingWindowTag)) {
            brewing->setPosition(engine::Vec2(0, 0));
            brewing->setVisible(true);
        }
    // Must stay last: removing the owner can destroy this window, and unlike closeBoth no
    // reference is held here.
    o->removeFromParentAndCleanup(true);
}

void UISpellInfoLayer::closeBoth() {
    UISpellInfoLayerNode* o = owner();
    if (!o) return;
    // The owner's removal drops its children, this window among them. The extra reference keeps
    // the object alive until the method returns.
    const engine::RefPtr<UISpellInfoLayer> keep(this);
    // Comes before the removal because the building is read from the owner. The callback may be
    // unset, in which case the windows just close.
    if (const auto& show = popupServices().showBuildingInfo) show(0, o->getBuilding());
    // The brewing window's owner holds both windows; anything else keeps its place.
    if (auto* holder = dynamic_cast<PopupOwner*>(o->parent()))
        holder->removeFromParentAndCleanup(true);
    else
        o->removeFromParentAndCleanup(true);
}

void UISpellInfoLayer::onClose(engine::RefCounted*, engine::ui::ControlEvent) {
    if (!owner()) return;
    playClick();
    closeBoth();
}

void UISpellInfoLayer::onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    if (!owner()) return;
    // Without a background sprite there is no area to test against, so a touch ending anywhere
    // closes the windows.
    if (backgroundSprite() && !endedOutside(touch)) return;
    closeBoth();
}

// Read alone: the fill-ins need an owner with a spell's row.
REGISTER_WINDOW(UISpellInfoLayer, "SpellInfoLayer",
                []() -> engine::Node* { return UISpellInfoLayer::openAlone(UISpellInfoLayer::kLayoutFile); })

}  // namespace Game
