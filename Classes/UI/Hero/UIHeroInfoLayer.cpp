/*
 * Shows one hero row's figures: damage and hit points as bars, up to three extra damage rows, and
 * the attack traits. The opener stores the row first, then fills the fixed captions and the
 * values, both of which do nothing without a row. Base figures come from the row, while bonuses
 * come from the player's own hero with the same id, if there is one. The back button rebuilds the
 * panel named by previous_ and hands over to it; closing returns to the throne's bar.
 */
#include "UI/Hero/UIHeroInfoLayer.h"

#include "DataManager/CharacterTable.h"
#include "DataManager/LabelFormat.h"
#include "UI/Hero/UIHeroSelectionLayer.h"
#include "UI/Hero/UIHeroTrainLayer.h"
#include "UI/Hero/UIHeroUpgradeLayer.h"
#include "Village/Hero/Hero.h"
#include "Village/Village.h"

namespace Game {

const engine::layout::Bindings<UIHeroInfoLayer>& UIHeroInfoLayer::bindings() {
    using W = UIHeroInfoLayer;
    // Starts from the table shared by popups and adds this panel's own members and button
    // handlers. Being static, it is built on the first call and reused by every later one.
    static const auto table = popupBindings()
                                  .member("titleLabel", &W::titleLabel_)
                                  .member("backButton", &W::backButton_)
                                  .member("avatarSprite", &W::avatarSprite_)
                                  .member("dpsLabel", &W::dpsLabel_)
                                  .member("dpsProgress", &W::dpsProgress_)
                                  .member("dpsValueLabel", &W::dpsValueLabel_)
                                  .member("hpLabel", &W::hpLabel_)
                                  .member("hpProgress", &W::hpProgress_)
                                  .member("hpValueLabel", &W::hpValueLabel_)
                                  .member("defensiveDamageSprite", &W::defensiveDamageSprite_)
                                  .member("defensiveDamageLabel", &W::defensiveDamageLabel_)
                                  .member("defensiveDamageBar", &W::defensiveDamageBar_)
                                  .member("defensiveDamageProgress", &W::defensiveDamageProgress_)
                                  .member("defensiveDamageValueLabel", &W::defensiveDamageValueLabel_)
                                  .member("heroDamageSprite", &W::heroDamageSprite_)
                                  .member("heroDamageLabel", &W::heroDamageLabel_)
                                  .member("heroDamageBar", &W::heroDamageBar_)
                                  .member("heroDamageProgress", &W::heroDamageProgress_)
                                  .member("heroDamageValueLabel", &W::heroDamageValueLabel_)
                                  .member("resourceDamageSprite", &W::resourceDamageSprite_)
                                  .member("resourceDamageLabel", &W::resourceDamageLabel_)
                                  .member("resourceDamageBar", &W::resourceDamageBar_)
                                  .member("resourceDamageProgress", &W::resourceDamageProgress_)
                                  .member("resourceDamageValueLabel", &W::resourceDamageValueLabel_)
                                  .member("attackTypeLabel", &W::attackTypeLabel_)
                                  .member("attackType", &W::attackType_)
                                  .member("damageTypeLabel", &W::damageTypeLabel_)
                                  .member("damageType", &W::damageType_)
                                  .member("favoriteTargetLabel", &W::favoriteTargetLabel_)
                                  .member("favoriteTarget", &W::favoriteTarget_)
                                  .member("noticeLabel", &W::noticeLabel_)
                                  .control("onClose", &W::onClose)
                                  .control("onBack", &W::onBack);
    return table;
}

UIHeroPanelNode* UIHeroInfoLayer::initUIHeroInfoLayer(Building* throne, const HeroEntry* row) {
    UIHeroPanelNode* owner = UIHeroPanelNode::create();
    // The throne is put on the owner before the panel is opened in it, so it is already there when
    // the panel's content is set up.
    if (owner) owner->setBuilding(throne);
    return openIn(owner, kLayoutFile, [row](UIHeroInfoLayer& w) {
        // Must come first: the two calls after it read row_ and return early while it is null.
        w.setHeroEntry(row);
        w.setStaticLabels();
        w.setContent();
    });
}

void UIHeroInfoLayer::setBuilding(Building* throne) {
    // The throne is kept by the owner node, not by the panel, so without a PopupOwner as parent
    // the call has no effect.
    if (auto* owner = dynamic_cast<PopupOwner*>(parent())) owner->setBuilding(throne);
}

// Finds a label by its layout name. The table holds the addresses of the fields rather than the
// labels, so the result is whatever the field holds now: null if the layout bound nothing to it,
// and null as well for an unknown name.
engine::TextLabel* UIHeroInfoLayer::label(const char* member) const {
    const std::string_view m = member;
    const std::pair<std::string_view, const engine::RefPtr<engine::TextLabel>*> labels[] = {
        {"titleLabel", &titleLabel_},
        {"dpsLabel", &dpsLabel_},
        {"dpsValueLabel", &dpsValueLabel_},
        {"hpLabel", &hpLabel_},
        {"hpValueLabel", &hpValueLabel_},
        {"defensiveDamageLabel", &defensiveDamageLabel_},
        {"defensiveDamageValueLabel", &defensiveDamageValueLabel_},
        {"heroDamageLabel", &heroDamageLabel_},
        {"heroDamageValueLabel", &heroDamageValueLabel_},
        {"resourceDamageLabel", &resourceDamageLabel_},
        {"resourceDamageValueLabel", &resourceDamageValueLabel_},
        {"attackTypeLabel", &attackTypeLabel_},
        {"attackType", &attackType_},
        {"damageTypeLabel", &damageTypeLabel_},
        {"damageType", &damageType_},
        {"favoriteTargetLabel", &favoriteTargetLabel_},
        {"favoriteTarget", &favoriteTarget_},
        {"noticeLabel", &noticeLabel_},
    };
    for (const auto& [name, field] : labels)
        if (name == m) return field->get();
    return nullptr;
}

// The sprite counterpart of label(), with the same null results.
engine::Sprite* UIHeroInfoLayer::sprite(const char* member) const {
    const std::string_view m = member;
    const std::pair<std::string_view, const engine::RefPtr<engine::Sprite>*> sprites[] = {
        {"avatarSprite", &avatarSprite_},
        {"dpsProgress", &dpsProgress_},
        {"hpProgress", &hpProgress_},
        {"defensiveDamageSprite", &defensiveDamageSprite_},
        {"defensiveDamageBar", &defensiveDamageBar_},
        {"defensiveDamageProgress", &defensiveDamageProgress_},
        {"heroDamageSprite", &heroDamageSprite_},
        {"heroDamageBar", &heroDamageBar_},
        {"heroDamageProgress", &heroDamageProgress_},
        {"resourceDamageSprite", &resourceDamageSprite_},
        {"resourceDamageBar", &resourceDamageBar_},
        {"resourceDamageProgress", &resourceDamageProgress_},
    };
    for (const auto& [name, field] : sprites)
        if (name == m) return field->get();
    return nullptr;
}

// Looks the hero up anew on each call instead of storing it. Callers must expect null, which here
// means no home village, no row, or no hero found for the row's id.
Hero* UIHeroInfoLayer::ownedHero() const {
    Village* home = heropanel::home();
    return home && row_ ? home->getHero(row_->Id) : nullptr;
}

void UIHeroInfoLayer::setStaticLabels() {
    if (!row_) return;
    // The same flag makes setContent flip the sign of the damage shown beside this caption.
    setLabel(dpsLabel_.get(), false,
             row_->IsFlying ? "TOWER_INFO_HIT_FIRST_TAG_SHEEP" : "TOWER_INFO_HIT_FIRST_TAG");
    setLabel(hpLabel_.get(), false, "SUN_COLLECTOR_THIRD_TAG");
    struct Row {
        unsigned limit;
        engine::TextLabel* label;
        engine::Sprite* icon;
        const char* key;
    };
    // A limit of 0 means the hero has no such bonus. The caption and icon of that row are hidden
    // here, its bar in fillExtraRow, so both setup methods have to run for a row to disappear
    // properly.
    for (const Row& r :
         {Row{row_->ExtraDamageDefenseLimit, defensiveDamageLabel_.get(), defensiveDamageSprite_.get(),
              "DAMAGE_TO_DEFENSIVE"},
          Row{row_->ExtraDamageHeroLimit, heroDamageLabel_.get(), heroDamageSprite_.get(), "DAMAGE_TO_HERO"},
          Row{row_->ExtraDamageResourceLimit, resourceDamageLabel_.get(), resourceDamageSprite_.get(),
              "DAMAGE_TO_RESOURCE"}}) {
        if (r.limit != 0) {
            setLabel(r.label, false, r.key);
            continue;
        }
        if (r.label) r.label->setVisible(false);
        if (r.icon) r.icon->setVisible(false);
    }
    setLabel(attackTypeLabel_.get(), false, "ATTACK_PERFECT");
    setLabel(damageTypeLabel_.get(), false, "DAMAGE_TOWER_INFO_TAG");
    setLabel(favoriteTargetLabel_.get(), false, "TARGET_TOWER_INFO_TAG");
    setLabel(noticeLabel_.get(), false, "HERO_NOTICE");
}

// Fills one extra damage row as value over limit. The bar is scaled by the clamped share, so a
// value above the limit never stretches it past full length: 15 of 60 scales it to 0.25, and 70 of
// 60 to 1.
void UIHeroInfoLayer::fillExtraRow(unsigned limit, int value, engine::Sprite* bar, engine::Sprite* progress,
                                   engine::TextLabel* valueLabel) {
    if (limit == 0) {
        if (bar) bar->setVisible(false);
        return;
    }
    // The shared helpers take int, while the limit is stored unsigned.
    const int l = static_cast<int>(limit);
    setText(valueLabel, heropanel::valueOver(value, l));
    if (progress) progress->setScaleX(heropanel::share(value, l));
}

void UIHeroInfoLayer::setContent() {
    if (!row_) return;
    const std::string title =
        formatLabelCut(kTitleBuffer, "BUILDING_INFO_TITLE", row_->getName(), static_cast<int>(row_->Level));
    setText(titleLabel_.get(), title, true);
    heropanel::showFrame(avatarSprite_.get(), row_->BigPicture);
    Hero* hero = ownedHero();

    // A flyer's damage is stored negative.
    int damage = row_->IsFlying ? -row_->Damage : row_->Damage;
    // The limit is the base damage plus the largest bonus, in positive terms. A flyer with Damage
    // -30 and ExtraDamageLimit 20 gets 20 - (-30) = 50, the same as a ground hero with Damage 30.
    const int damageLimit =
        row_->IsFlying ? row_->ExtraDamageLimit - row_->Damage : row_->Damage + row_->ExtraDamageLimit;
    // Added after the sign was turned, so a bonus raises the figure for flyers as well: 30 with a
    // bonus of 10 shows "40 / 50" and a bar at 0.8.
    if (hero) damage += static_cast<int>(hero->getExtraDamage());
    setText(dpsValueLabel_.get(), heropanel::valueOver(damage, damageLimit));
    if (dpsProgress_) dpsProgress_->setScaleX(heropanel::share(damage, damageLimit));

    // Without an owned hero only the base value counts. With Maxhp 500, a bonus of 50 and a bonus
    // limit of 200 the text is "550 / 700".
    const int hp = row_->Maxhp + (hero ? static_cast<int>(hero->getExtraHP()) : 0);
    const int hpLimit = row_->Maxhp + row_->ExtraHitPointLimit;
    setText(hpValueLabel_.get(), heropanel::valueOver(hp, hpLimit));
    if (hpProgress_) hpProgress_->setScaleX(heropanel::share(hp, hpLimit));

    // A hero the player does not own shows 0 against the limit, so the row still tells what could
    // be gained.
    fillExtraRow(row_->ExtraDamageDefenseLimit, hero ? static_cast<int>(hero->getExtraDamageDefense()) : 0,
                 defensiveDamageBar_.get(), defensiveDamageProgress_.get(), defensiveDamageValueLabel_.get());
    fillExtraRow(row_->ExtraDamageHeroLimit, hero ? static_cast<int>(hero->getExtraDamageHero()) : 0,
                 heroDamageBar_.get(), heroDamageProgress_.get(), heroDamageValueLabel_.get());
    fillExtraRow(row_->ExtraDamageResourceLimit, hero ? static_cast<int>(hero->getExtraDamageResource()) : 0,
                 resourceDamageBar_.get(), resourceDamageProgress_.get(), resourceDamageValueLabel_.get());
    // The resource row moves up only into the empty place of a missing defence row.
    if (row_->ExtraDamageResourceLimit != 0 && row_->ExtraDamageDefenseLimit == 0) {
        // Each resource node is paired with the defence node whose place it takes. Hidden nodes
        // keep their position, so the empty row can still supply the coordinates. A missing hero
        // row alone moves nothing.
        const std::pair<engine::Node*, engine::Node*> moves[] = {
            {resourceDamageBar_.get(), defensiveDamageBar_.get()},
            {resourceDamageValueLabel_.get(), defensiveDamageValueLabel_.get()},
            {resourceDamageSprite_.get(), defensiveDamageSprite_.get()},
            {resourceDamageLabel_.get(), defensiveDamageLabel_.get()},
        };
        // A pair is skipped when the layout lacks either node, leaving the other pairs to move.
        for (const auto& [from, to] : moves)
            if (from && to) from->setPosition(to->position());
    }

    setText(attackType_.get(), row_->AttackType);
    // Any radius other than 0 counts as area damage; the size itself is not shown.
    setLabel(damageType_.get(), false,
             row_->DamageRadius != 0 ? "HERO_DAMAGE_TYPE_RADIUS" : "HERO_DAMAGE_TYPE_SINGLE");
    setLabel(favoriteTarget_.get(), false,
             row_->AttackAirTargets ? "HERO_FAVORITE_TARGET_AIR" : "HERO_FAVORITE_TARGET_GROUND");
}

// Rebuilds the previous panel from the throne and, for upgrade and training, from the owned hero.
// When previous_ is PreviousNone or that hero is not found, next stays null and handOver leaves
// this panel open, though the click has sounded.
void UIHeroInfoLayer::onBack(engine::RefCounted*, engine::ui::ControlEvent) {
    heropanel::playClick();
    Building* throne = getBuilding();
    engine::Node* next = nullptr;
    switch (previous_) {
        case PreviousUpgrade:
            if (Hero* hero = ownedHero()) next = UIHeroUpgradeLayer::initUIHeroUpgradeLayer(throne, hero);
            break;
        case PreviousTrain:
            if (Hero* hero = ownedHero()) next = UIHeroTrainLayer::initUIHeroTrainLayer(throne, hero);
            break;
        case PreviousSelection:
            next = UIHeroSelectionLayer::initUIHeroSelectionLayer(throne);
            break;
        default:
            break;
    }
    // Kept last, since it takes this panel off the screen.
    heropanel::handOver(*this, next, false);
}

void UIHeroInfoLayer::onClose(engine::RefCounted*, engine::ui::ControlEvent) {
    heropanel::playClick();
    // Without a throne there is no bar to return to, so the panel stays.
    if (getBuilding()) closeToBar();
}

// A touch that ends outside the box closes the panel like the close button, but without the click
// sound. A panel without a background counts every touch as outside.
void UIHeroInfoLayer::onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    if (!heropanel::endedInside(*this, touch) && getBuilding()) closeToBar();
}

// Registers the panel under its window name with a way to open it on its own. It uses the first
// non-null row that the hero enumeration yields, and fills the content in the same order as the
// normal opener. No throne is set here, and if no row is found the setup calls leave the layout as
// it was read.
REGISTER_WINDOW(UIHeroInfoLayer, "HeroInfoLayer", [] {
    const HeroEntry* row = nullptr;
    for (const auto& [type, first] : enumEveryHero()) row = row ? row : first;
    return UIHeroInfoLayer::openAlone(UIHeroInfoLayer::kLayoutFile, [row](UIHeroInfoLayer& w) {
        w.setHeroEntry(row);
        w.setStaticLabels();
        w.setContent();
    });
})

}  // namespace Game
