/*
 * Lets the player spend books on a hero's abilities, first on trial and then for good. A press on
 * an ability runs train, which only changes this window's pending_, spent_ and books_ and redraws
 * the diagram. onConfirm turns the spent books into requests to the village, while onReset drops
 * them and goes back to committedBooks_. The hero must be set before setContent, which works out
 * value_ and limit_ by ability and radii_ by diagram corner; diagramIndex translates between the
 * two orders, and drawDiagram draws from the radii alone.
 */
#include "UI/Hero/UIHeroTrainLayer.h"

#include "DataManager/CharacterTable.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "DataManager/ShopTable.h"
#include "Village/Hero/Hero.h"
#include "Village/Village.h"
#include "engine/actions.h"
#include "engine/fx/shape_node.h"
#include "engine/layout/layout.h"
#include "engine/ui/touch.h"

namespace Game {

namespace {

using W = UIHeroTrainLayer;

// What each ability is called and drawn with, in the order of its values.
struct AbilityInfo {
    uint32_t kind;  // the strengthen request's kind
    int diagram;    // its corner of the diagram
    const char* icon;
    const char* bubbleKey;
    const char* completeKey;
};
// The rows are indexed by Ability, so they must stay in the same order as the item, button and
// label lists further down. The kinds and corners run in their own orders, and the corners 2, 1,
// 0, 3, 4 use each position once.
constexpr AbilityInfo kAbilityInfo[W::kAbilities] = {
    {1, 2, "train_to_damage.png", "TOWER_INFO_HIT_FIRST_TAG_NO_COLON", "HERO_TRAIN_DPS_COMPLETE"},
    {2, 1, "icon_user.png", "SUN_COLLECTOR_THIRD_TAG_NO_COLON", "HERO_TRAIN_HP_COMPLETE"},
    {5, 0, "train_to_hero.png", "DAMAGE_TO_HERO_NO_COLON", "HERO_TRAIN_HERO_COMPLETE"},
    {3, 3, "train_to_resource.png", "DAMAGE_TO_RESOURCE_NO_COLON", "HERO_TRAIN_RESOURCE_COMPLETE"},
    {4, 4, "train_to_defensive.png", "DAMAGE_TO_DEFENSIVE_NO_COLON", "HERO_TRAIN_DEFENSIVE_COMPLETE"},
};
// The abilities in the order of the diagram's corners.
constexpr W::Ability kDiagramOrder[W::kAbilities] = {W::VsHeroes, W::HitPoints, W::Damage, W::VsResources,
                                                     W::VsDefences};
// The hero id for which setContent subtracts the row's damage instead of adding it.
constexpr int kHeroWithNegativeDamage = 3;

const engine::Color4F kDiagramFill(0.314f, 0.784f, 1.0f, 0.7f);
const engine::Color4F kDiagramBorder(0.0f, 0.157f, 0.549f, 0.7f);
constexpr float kDiagramBorderWidth = 0.5f;

}  // namespace

const engine::layout::Bindings<UIHeroTrainLayer>& UIHeroTrainLayer::bindings() {
    // Built once and shared, like the other windows' tables. The five train handlers are missing
    // from it because they take a menu callback and are found through resolveMenu.
    static const auto table = popupBindings()
                                  .member("titleLabel", &W::titleLabel_)
                                  .member("backButton", &W::backButton_)
                                  .member("avatarBackground", &W::avatarBackground_)
                                  .member("infoButton", &W::infoButton_)
                                  .member("avatarSprite", &W::avatarSprite_)
                                  .member("levelLabel", &W::levelLabel_)
                                  .member("currentProgress", &W::currentProgress_)
                                  .member("expLabel", &W::expLabel_)
                                  .member("trainBackground", &W::trainBackground_)
                                  .member("pentagonSprite", &W::pentagonSprite_)
                                  .member("abilityMenu", &W::abilityMenu_)
                                  .member("dpsMenuItem", &W::dpsMenuItem_)
                                  .member("hpMenuItem", &W::hpMenuItem_)
                                  .member("heroMenuItem", &W::heroMenuItem_)
                                  .member("resourceMenuItem", &W::resourceMenuItem_)
                                  .member("defensiveMenuItem", &W::defensiveMenuItem_)
                                  .member("dpsInfoButton", &W::dpsInfoButton_)
                                  .member("hpInfoButton", &W::hpInfoButton_)
                                  .member("heroInfoButton", &W::heroInfoButton_)
                                  .member("resourceInfoButton", &W::resourceInfoButton_)
                                  .member("defensiveInfoButton", &W::defensiveInfoButton_)
                                  .member("dpsLabel", &W::dpsLabel_)
                                  .member("hpLabel", &W::hpLabel_)
                                  .member("heroLabel", &W::heroLabel_)
                                  .member("resourceLabel", &W::resourceLabel_)
                                  .member("defensiveLabel", &W::defensiveLabel_)
                                  .member("dpsPlusLabel", &W::dpsPlusLabel_)
                                  .member("hpPlusLabel", &W::hpPlusLabel_)
                                  .member("heroPlusLabel", &W::heroPlusLabel_)
                                  .member("resourcePlusLabel", &W::resourcePlusLabel_)
                                  .member("defensivePlusLabel", &W::defensivePlusLabel_)
                                  .member("instructLabel", &W::instructLabel_)
                                  .member("resetButton", &W::resetButton_)
                                  .member("confirmButton", &W::confirmButton_)
                                  .member("bookNumLabel", &W::bookNumLabel_)
                                  .member("gemButton", &W::gemButton_)
                                  .member("animationNode", &W::animationNode_)
                                  .control("onClose", &W::onClose)
                                  .control("onBack", &W::onBack)
                                  .control("onInfo", &W::onInfo)
                                  .control("onDPSInfo", &W::onDPSInfo)
                                  .control("onHPInfo", &W::onHPInfo)
                                  .control("onHeroInfo", &W::onHeroInfo)
                                  .control("onResourceInfo", &W::onResourceInfo)
                                  .control("onDefensiveInfo", &W::onDefensiveInfo)
                                  .control("onConfirm", &W::onConfirm)
                                  .control("onReset", &W::onReset)
                                  .control("onBookPurchase", &W::onBookPurchase);
    return table;
}

engine::layout::MenuCallback UIHeroTrainLayer::resolveMenu(engine::RefCounted* target,
                                                           std::string_view name) {
    // Another target, or a name not in the list, gives an empty callback. The cast brings this to
    // the same base type as target before the pointers are compared.
    if (target != static_cast<engine::RefCounted*>(this)) return {};
    using Fn = void (W::*)(engine::RefCounted*);
    const std::pair<std::string_view, Fn> items[] = {
        {"onDPSTrain", &W::onDPSTrain},
        {"onHPTrain", &W::onHPTrain},
        {"onHeroTrain", &W::onHeroTrain},
        {"onResourceTrain", &W::onResourceTrain},
        {"onDefensiveTrain", &W::onDefensiveTrain},
    };
    for (const auto& [n, fn] : items)
        if (n == name) return [this, fn = fn](engine::RefCounted* sender) { (this->*fn)(sender); };
    return {};
}

bool UIHeroTrainLayer::init() {
    if (!PopupWindow::init()) return false;
    // Registered here rather than in the factory, so a window opened alone takes part in the guide
    // too.
    heropanel::registerGuide(this);
    guideRegistered_ = true;
    if (Village* home = heropanel::home())
        if (const auto* record = home->getCard(kBookCard))
            books_ = committedBooks_ = static_cast<int>(record->value1);
    for (const auto& [id, card] : getCardTable())
        if (card && card->Type == 1) bookPrice_ = static_cast<int>(card->Price);
    // A radius of -1 marks a corner without an ability. The list has its full length from the
    // start, so code may index it by corner before setContent has run.
    radii_.assign(kAbilities, -1.0f);
    calculateDirections();
    return true;
}

UIHeroTrainLayer::~UIHeroTrainLayer() {
    if (guideRegistered_) heropanel::unregisterGuide(this);
}

// Unit vectors 72 degrees apart, beginning at the top: cos 18 = 0.951 and sin 18 = 0.309 for the
// upper pair, cos 54 = 0.588 and sin 54 = 0.809 for the lower one. The indices run top, upper
// right, upper left, lower right, lower left, so they do not go round the centre.
void UIHeroTrainLayer::calculateDirections() {
    directions_ = {{0, 1},
                   {0.95105654f, 0.309017f},
                   {-0.95105654f, 0.309017f},
                   {0.58778524f, -0.80901694f},
                   {-0.58778524f, -0.80901694f}};
}

UIHeroPanelNode* UIHeroTrainLayer::initUIHeroTrainLayer(Building* throne, Hero* hero) {
    UIHeroPanelNode* owner = UIHeroPanelNode::create();
    if (owner) owner->setBuilding(throne);
    // The hero is set first because setContent reads hero_ and leaves out the level, the abilities
    // and the radii without it.
    return openIn(owner, kLayoutFile, [hero](UIHeroTrainLayer& w) {
        w.setHero(hero);
        w.setContent();
    });
}

void UIHeroTrainLayer::setBuilding(Building* throne) {
    // The owner node keeps the throne. Without a PopupOwner as parent nothing is stored.
    if (auto* owner = dynamic_cast<PopupOwner*>(parent())) owner->setBuilding(throne);
}

void UIHeroTrainLayer::showGameGuideWithGuidePositionType(GameGuidePositionType type) {
    // The first guide step points at the damage ability, the second at the confirm button.
    if (type == kGuideAbility)
        heropanel::pointGuideAt(type, dpsMenuItem_.get());
    else if (type == kGuideTrain)
        heropanel::pointGuideAt(type, confirmButton_.get());
}

void UIHeroTrainLayer::lowerControls() {
    // The window's own buttons and the ability menu are placed relative to the popup's priority,
    // so they follow when that changes. The remaining buttons get a fixed one.
    const int p = popupTouchPriority();
    for (engine::ui::Button* b : {closeButton(), backButton_.get(), infoButton_.get()})
        lowerControl(b, p - 1);
    if (abilityMenu_) abilityMenu_->setTouchPriority(p - 1);
    for (engine::ui::Button* b :
         {dpsInfoButton_.get(), hpInfoButton_.get(), heroInfoButton_.get(), resourceInfoButton_.get(),
          defensiveInfoButton_.get(), resetButton_.get(), confirmButton_.get(), gemButton_.get()})
        lowerControl(b, kButtonPriority);
}

// Needed wherever radii_ or directions_ is used, since value_, limit_, pending_ and spent_ go by
// ability. VsHeroes, for one, sits at corner 0.
int UIHeroTrainLayer::diagramIndex(Ability a) { return kAbilityInfo[a].diagram; }

engine::ui::MenuItem* UIHeroTrainLayer::menuItem(Ability a) const {
    // The list order must match Ability. There is no range check here or in the three lookups
    // below, so the argument must be a real ability and not kAbilities.
    const engine::RefPtr<engine::ui::MenuItem>* items[] = {&dpsMenuItem_, &hpMenuItem_, &heroMenuItem_,
                                                           &resourceMenuItem_, &defensiveMenuItem_};
    return items[a]->get();
}

engine::ui::Button* UIHeroTrainLayer::infoButton(Ability a) const {
    const engine::RefPtr<engine::ui::Button>* buttons[] = {&dpsInfoButton_, &hpInfoButton_, &heroInfoButton_,
                                                           &resourceInfoButton_, &defensiveInfoButton_};
    return buttons[a]->get();
}

engine::TextLabel* UIHeroTrainLayer::valueLabel(Ability a) const {
    const engine::RefPtr<engine::TextLabel>* labels[] = {&dpsLabel_, &hpLabel_, &heroLabel_, &resourceLabel_,
                                                         &defensiveLabel_};
    return labels[a]->get();
}

engine::TextLabel* UIHeroTrainLayer::pendingLabel(Ability a) const {
    const engine::RefPtr<engine::TextLabel>* labels[] = {&dpsPlusLabel_, &hpPlusLabel_, &heroPlusLabel_,
                                                         &resourcePlusLabel_, &defensivePlusLabel_};
    return labels[a]->get();
}

engine::ui::Button* UIHeroTrainLayer::button(const char* member) const {
    // Compared by content, with null for a name that is not listed.
    const std::string_view m = member;
    if (m == "backButton") return backButton_.get();
    if (m == "infoButton") return infoButton_.get();
    if (m == "resetButton") return resetButton_.get();
    if (m == "confirmButton") return confirmButton_.get();
    if (m == "gemButton") return gemButton_.get();
    if (m == "closeButton") return closeButton();
    return nullptr;
}

engine::TextLabel* UIHeroTrainLayer::text(const char* member) const {
    const std::string_view m = member;
    if (m == "titleLabel") return titleLabel_.get();
    if (m == "levelLabel") return levelLabel_.get();
    if (m == "expLabel") return expLabel_.get();
    if (m == "instructLabel") return instructLabel_.get();
    return nullptr;
}

const CardEntry* UIHeroTrainLayer::book() const {
    const CardTable& cards = getCardTable();
    auto it = cards.find(kBookCard);
    // The table keeps ownership, and null means it has no such card.
    return it != cards.end() ? it->second.get() : nullptr;
}

// How much a single book adds to the given ability, read from the card's column for it. It is 0 if
// the card is missing.
int UIHeroTrainLayer::bookColumn(Ability a) const {
    const CardEntry* card = book();
    if (!card) return 0;
    switch (a) {
        case Damage:
            return static_cast<int>(card->ExtraDamage);
        case HitPoints:
            return static_cast<int>(card->ExtraHitPoint);
        case VsHeroes:
            return static_cast<int>(card->ExtraDamageHero);
        case VsResources:
            return static_cast<int>(card->ExtraDamageResource);
        case VsDefences:
            return static_cast<int>(card->ExtraDamageDefense);
        default:
            return 0;
    }
}

namespace {
// The share of the limit as a length: 30 of 120 gives a quarter of kFullRadius. A limit of zero or
// less cannot be divided by, so any positive value then counts as full and the rest as nothing.
float radiusOf(int value, int limit) {
    if (limit > 0)
        return static_cast<float>(value) * UIHeroTrainLayer::kFullRadius / static_cast<float>(limit);
    return value > 0 ? UIHeroTrainLayer::kFullRadius : 0.0f;
}
}  // namespace

// Meant to run once for a window: abilityCount_ is added to, and the icons and the price label are
// attached as new children.
void UIHeroTrainLayer::setContent() {
    heropanel::dress(avatarBackground_.get(), "hero_avatar_bg.png", 20, 20, 20, 20);
    heropanel::dress(trainBackground_.get(), "hero_upgrade_bg.png", 25, 80, 15, 45);
    setLabel(titleLabel_.get(), true, "HERO_TRAIN_TITLE");
    setLabel(instructLabel_.get(), true, "TRAIN_NOTICE");
    for (int a = 0; a < kAbilities; ++a)
        if (engine::TextLabel* l = pendingLabel(static_cast<Ability>(a))) l->setVisible(false);
    const HeroEntry* row = hero_ ? hero_->getEntry() : nullptr;
    if (hero_ && row) {
        setText(levelLabel_.get(), std::to_string(hero_->getLevel()));
        const HeroEntry* next = findHero(row->Id, static_cast<uint8_t>(hero_->getLevel() + 1));
        // The picture and the experience cost come from the next level's row. At the top level
        // there is none, and the current row is used.
        const HeroEntry* shown = next ? next : row;
        heropanel::showFrame(avatarSprite_.get(), shown->BigPicture);
        const int exp = static_cast<int>(hero_->getExp());
        // A row without a cost is shown as a full bar.
        if (currentProgress_) currentProgress_->setScaleX(heropanel::expShare(exp, shown->UpgradeCost));
        setText(expLabel_.get(), heropanel::valueOver(exp, shown->UpgradeCost), true);

        // For this hero the row's damage is subtracted from both value and limit. With -40 in the
        // row, 10 trained and a limit of 25 extra, it shows 50 of 65, where adding would give -30.
        const bool negativeDamage = row->Id == kHeroWithNegativeDamage;
        const int extraDamage = static_cast<int>(hero_->getExtraDamage());
        // One entry per ability in enum order. Damage and hit points are always there and include
        // the row's base value, while the three extra damages count the trained part alone and
        // exist only if the row gives them a limit.
        const struct {
            int value, limit;
            bool present;
        } abilities[kAbilities] = {
            {negativeDamage ? extraDamage - row->Damage : row->Damage + extraDamage,
             negativeDamage ? row->ExtraDamageLimit - row->Damage : row->ExtraDamageLimit + row->Damage,
             true},
            {row->Maxhp + static_cast<int>(hero_->getExtraHP()), row->Maxhp + row->ExtraHitPointLimit, true},
            {static_cast<int>(hero_->getExtraDamageHero()), static_cast<int>(row->ExtraDamageHeroLimit),
             row->ExtraDamageHeroLimit != 0},
            {static_cast<int>(hero_->getExtraDamageResource()),
             static_cast<int>(row->ExtraDamageResourceLimit), row->ExtraDamageResourceLimit != 0},
            {static_cast<int>(hero_->getExtraDamageDefense()), static_cast<int>(row->ExtraDamageDefenseLimit),
             row->ExtraDamageDefenseLimit != 0},
        };
        for (Ability a : kDiagramOrder) {
            const int d = diagramIndex(a);
            // An ability without a limit is hidden with its item, info button and label, and the
            // -1 in radii_ makes drawDiagram and rebuildRadii pass over its corner.
            if (!abilities[a].present) {
                value_[a] = -1;
                radii_[d] = -1;
                if (auto* item = menuItem(a)) item->setVisible(false);
                if (auto* info = infoButton(a)) info->setVisible(false);
                if (auto* label = valueLabel(a)) label->setVisible(false);
                continue;
            }
            // drawDiagram decides by this count whether there are enough corners for a shape.
            ++abilityCount_;
            if (engine::ui::MenuItem* item = menuItem(a)) {
                if (auto* icon = engine::Sprite::createWithFrameName(kAbilityInfo[a].icon)) {
                    engine::Size s = item->contentSize();
                    // The icon is placed from the item's own size, centred and a little above the
                    // middle.
                    icon->setPosition(engine::Vec2(s.width * 0.5f, s.height * 0.6f));
                    item->addChild(icon);
                }
            }
            value_[a] = abilities[a].value;
            limit_[a] = abilities[a].limit;
            setText(valueLabel(a), heropanel::valueOver(value_[a], limit_[a]), true);
            radii_[d] = radiusOf(value_[a], limit_[a]);
        }
    }
    heropanel::caption(confirmButton_.get(), "CONFIRM", 20);
    heropanel::caption(resetButton_.get(), "RESET", 20);
    setText(bookNumLabel_.get(), "x" + std::to_string(books_), true);
    if (gemButton_) {
        engine::Size s = gemButton_->contentSize();
        priceLabel_ = engine::TextLabel::create("", kFont, 20);
        if (priceLabel_) {
            setText(priceLabel_, std::to_string(bookPrice_), true);
            priceLabel_->setPosition(engine::Vec2(s.width * 0.3f, s.height * 0.5f));
            gemButton_->addChild(priceLabel_, 1);
        }
        if (auto* gem = engine::Sprite::createWithFrameName("icon_gem.png")) {
            gem->setScale(0.5f);
            gem->setPosition(engine::Vec2(s.width * 0.7f, s.height * 0.5f));
            gemButton_->addChild(gem, 1);
        }
    }
    // Comes last because it reads the radii and the ability count worked out above.
    drawDiagram();
}

std::vector<engine::Vec2> UIHeroTrainLayer::diagramPoints() const {
    if (!pentagonSprite_) return {};
    auto* shape = dynamic_cast<engine::fx::ShapeNode*>(pentagonSprite_->childByTag(kDiagramTag));
    if (!shape || shape->shapes().empty()) return {};
    // The border is drawn after the fan triangles, so the last shape holds the whole outline and
    // not a single triangle.
    return shape->shapes().back().points;
}

void UIHeroTrainLayer::drawDiagram() {
    if (!pentagonSprite_) return;
    // The old shape goes before any of the early returns below, so a diagram that can no longer be
    // drawn does not stay on screen.
    if (engine::Node* old = pentagonSprite_->childByTag(kDiagramTag)) old->removeFromParentAndCleanup(true);
    engine::Size s = pentagonSprite_->contentSize();
    const engine::Vec2 centre(s.width / 2, s.height / 2);
    // The corners go round the centre (top, upper right, lower right, lower left, upper left):
    // taken in the order of their indices they would cross into a star.
    std::vector<engine::Vec2> corners;
    for (size_t d : {0u, 1u, 3u, 4u, 2u})
        if (d < radii_.size() && d < directions_.size() && radii_[d] != -1)
            corners.push_back(centre + directions_[d] * radii_[d]);
    // Two corners alone make a line, so the centre is added as a third point to give a triangle.
    if (abilityCount_ == 2) corners.push_back(centre);
    if (abilityCount_ < 2 || abilityCount_ > 5) return;
    auto* shape = engine::fx::ShapeNode::create();
    if (!shape) return;
    // Filled as a fan from the centre, which holds for any radii; the border over it.
    for (size_t i = 0; i < corners.size(); ++i)
        shape->drawPolygon({centre, corners[i], corners[(i + 1) % corners.size()]}, kDiagramFill, 0, {});
    shape->drawPolyline(corners, true, kDiagramBorderWidth, kDiagramBorder);
    // The tag is how the next drawDiagram and diagramPoints find this shape again.
    pentagonSprite_->addChild(shape, 1, kDiagramTag);
}

// Spends one book on trial. Nothing is sent to the village and committedBooks_ stays, so onReset
// can take it back.
void UIHeroTrainLayer::train(Ability a) {
    heropanel::playClick();
    if (books_ < 1) {
        // The text is passed as an argument to "%s", so a percent sign in a translation is not
        // read as a format.
        Village::showPrompt("%s", uiLabelFind("TRAIN_WARNING_LACK"));
        return;
    }
    // The whole pending amount including this press, not the step alone. With value 100, limit 120
    // and books of 10, the second press gives 20 and is allowed, as 120 just reaches the limit,
    // and the third gives 30 and is refused with no book spent.
    const int increment = pending_[a] + bookColumn(a);
    if (value_[a] + increment > limit_[a]) {
        Village::showPrompt("%s", uiLabelFind("TRAIN_WARNING_FULL"));
    } else {
        pending_[a] = increment;
        // Presses are counted apart from the amount, because onConfirm sends one request for each
        // book.
        ++spent_[a];
        if (engine::TextLabel* l = pendingLabel(a)) {
            setText(l, "+" + std::to_string(increment), true);
            l->setVisible(true);
        }
        // The diagram already shows the value as it would be after confirming.
        radii_[diagramIndex(a)] = radiusOf(value_[a] + pending_[a], limit_[a]);
        drawDiagram();
        --books_;
        setText(bookNumLabel_.get(), "x" + std::to_string(books_), true);
    }
    // Reached when the limit refused the press as well, but not when there were no books.
    if (a == Damage) heropanel::guideDone(kGuideAbility);
}

// Makes the trial presses final. Two books of 10 on damage raise the shown value by 20, send two
// requests of kind 1 and start one label with 20.
void UIHeroTrainLayer::onConfirm(engine::RefCounted*, engine::ui::ControlEvent) {
    heropanel::playClick();
    std::array<int, kAbilities> trained{};
    bool any = false;
    for (int i = 0; i < kAbilities; ++i) {
        const auto a = static_cast<Ability>(i);
        if (pending_[a] < 1) continue;
        // The shown value is raised here and not read back from the hero, so it counts as the new
        // base for later presses and for rebuildRadii.
        value_[a] += pending_[a];
        setText(valueLabel(a), heropanel::valueOver(value_[a], limit_[a]), true);
        // Kept in a copy because pending_ is cleared before the animation reads the amounts.
        trained[a] = pending_[a];
        any = true;
    }
    // One request per book spent, whatever the book adds.
    Village* home = heropanel::home();
    for (int i = 0; i < kAbilities; ++i) {
        if (home && hero_)
            for (int n = 0; n < spent_[i]; ++n) home->strengthenHero(hero_->getType(), kAbilityInfo[i].kind);
        // Cleared even when there is no village or hero to send to, so a second press on confirm
        // cannot send the same books again.
        spent_[i] = 0;
        pending_[i] = 0;
    }
    // From now on a reset returns to this count, which leaves the confirmed books spent.
    committedBooks_ = books_;
    for (int a = 0; a < kAbilities; ++a)
        if (engine::TextLabel* l = pendingLabel(static_cast<Ability>(a))) l->setVisible(false);
    // A confirm with nothing pending ends without the animation.
    if (!any) return;
    if (auto* player = engine::layout::timelines(this)) player->run(kCompleteTimeline);
    playLabelAnimation(trained);
}

// Floats one line of text up for each ability that gained something. The labels belong to
// animationNode_ and remove themselves at the end.
void UIHeroTrainLayer::playLabelAnimation(const std::array<int, kAbilities>& increments) {
    if (!animationNode_) return;
    const engine::Size s = animationNode_->contentSize();
    // Counts the labels really started, so skipped abilities leave no gap: the delays are 0, 0.15
    // and 0.3 seconds for the first three.
    int started = 0;
    for (int i = 0; i < kAbilities; ++i) {
        if (increments[i] == 0) continue;
        auto* label =
            engine::TextLabel::create(formatLabel(kAbilityInfo[i].completeKey, increments[i]), kFont, 28);
        if (!label) continue;
        label->setColor(engine::Color3B{254, 249, 133});
        label->setPosition(engine::Vec2(s.width * 0.5f, s.height * 0.175f));
        // Invisible while it waits for its turn. The fade in of zero length shows it at once when
        // the delay is over.
        label->setOpacity(0);
        animationNode_->addChild(label, 20);
        label->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.15f * static_cast<float>(started)),
             engine::Spawn::create(
                 {engine::MoveTo::create(1.2f, engine::Vec2(s.width * 0.5f, s.height * 0.929f)),
                  engine::Sequence::create({engine::FadeIn::create(0), engine::DelayTime::create(1),
                                            engine::FadeOut::create(0.2f)})}),
             engine::RemoveSelf::create()}));
        ++started;
    }
}

// Sets the corners back to the confirmed values, leaving pending_ out. Corners marked -1 stay
// marked, or a missing ability would appear in the diagram.
void UIHeroTrainLayer::rebuildRadii() {
    for (int i = 0; i < kAbilities; ++i) {
        const auto a = static_cast<Ability>(i);
        float& r = radii_[diagramIndex(a)];
        if (r != -1) r = radiusOf(value_[a], limit_[a]);
    }
}

void UIHeroTrainLayer::onReset(engine::RefCounted*, engine::ui::ControlEvent) {
    heropanel::playClick();
    books_ = committedBooks_;
    // With a committed count of 0 no book could have been spent, so the label needs no new text.
    if (books_ > 0) setText(bookNumLabel_.get(), "x" + std::to_string(books_), true);
    for (int a = 0; a < kAbilities; ++a)
        if (engine::TextLabel* l = pendingLabel(static_cast<Ability>(a))) l->setVisible(false);
    pending_.fill(0);
    spent_.fill(0);
    // The radii must be restored before drawing, as drawDiagram looks at nothing else for the
    // lengths.
    rebuildRadii();
    drawDiagram();
}

void UIHeroTrainLayer::showBubble(Ability a, engine::RefCounted* sender) {
    heropanel::playClick();
    if (!trainBackground_) return;
    // The earlier bubble goes first, so there is at most one under the tag. If the new one cannot
    // be made, the shown flag is already false.
    hideBubble();
    auto* bubble = engine::Sprite::createWithFrameName("bubble_hero_train.png");
    auto* pressed = dynamic_cast<engine::Node*>(sender);
    if (!bubble || !pressed) return;
    // The anchor is the middle of the top edge, so that point of the bubble lies at the button's
    // position.
    bubble->setAnchorPoint(engine::Vec2(0.5f, 1));
    // The position is taken over unchanged into trainBackground_, so the pressed button must be
    // placed in the same coordinates.
    bubble->setPosition(pressed->position());
    trainBackground_->addChild(bubble, 1, kBubbleTag);
    if (auto* text = engine::TextLabel::create("", kFont, 22)) {
        setLabel(text, true, kAbilityInfo[a].bubbleKey);
        engine::Size s = bubble->contentSize();
        text->setPosition(engine::Vec2(s.width * 0.5f, s.height * 0.45f));
        bubble->addChild(text);
    }
    bubbleShown_ = true;
}

void UIHeroTrainLayer::hideBubble() {
    if (trainBackground_)
        if (engine::Node* old = trainBackground_->childByTag(kBubbleTag))
            old->removeFromParentAndCleanup(true);
    // Cleared even if no bubble was found, so the flag cannot stay set without one.
    bubbleShown_ = false;
}

void UIHeroTrainLayer::onBookPurchase(engine::RefCounted*, engine::ui::ControlEvent) {
    heropanel::playClick();
    // The purchase itself happens in the callback, which gets this window back as its target.
    // Nothing is bought or counted here.
    Village::showNeedGemDialog(this, &W::purchase, nullptr, static_cast<uint32_t>(bookPrice_),
                               uiLabelFind("HERO_PROP_PURCHASE_TITLE"), "%s",
                               uiLabelFind("HERO_PROP_PURCHASE_BOXMESSAGE"));
}

// Static, as the dialog calls it with the window as a plain target, so the window's type is
// checked before use.
void UIHeroTrainLayer::purchase(engine::RefCounted* target, engine::RefCounted* button, void*) {
    auto* self = dynamic_cast<UIHeroTrainLayer*>(target);
    auto* pressed = dynamic_cast<engine::Node*>(button);
    Village* home = heropanel::home();
    // Only the dialog button tagged 1 goes on to buy, and any other answer leaves everything as it
    // is.
    if (!self || !pressed || pressed->tag() != 1 || !home) return;
    // A failed purchase returns before the counters change.
    if (!home->buyCard(kBookCard)) return;
    // Both counts go up, so a bought book survives a reset and trial presses stay open: 3 of 5
    // becomes 4 of 6, with two books still on trial.
    ++self->books_;
    ++self->committedBooks_;
    setText(self->bookNumLabel_.get(), "x" + std::to_string(self->books_), true);
    setText(self->priceLabel_, std::to_string(self->bookPrice_), true);
}

void UIHeroTrainLayer::onInfo(engine::RefCounted*, engine::ui::ControlEvent) {
    // Passes the way back along with the row, which is null when no hero is set.
    heropanel::openInfo(*this, hero_ ? hero_->getEntry() : nullptr, PreviousTrain);
}

void UIHeroTrainLayer::onBack(engine::RefCounted*, engine::ui::ControlEvent) {
    heropanel::backToThrone(*this);
}

void UIHeroTrainLayer::onClose(engine::RefCounted*, engine::ui::ControlEvent) {
    heropanel::closeToThroneBar(*this);
}

void UIHeroTrainLayer::onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    // Touches made while the gem dialog is open are left alone, since one ending outside this
    // window would otherwise close it.
    if (Village::getGemDialogShowed()) return;
    if (heropanel::endedInside(*this, touch)) {
        // A touch that ends inside never closes the window. It takes away an open bubble instead.
        if (bubbleShown_) hideBubble();
        return;
    }
    // A touch outside closes to the bar, which needs a throne, so a window opened alone stays
    // open.
    if (getBuilding()) closeToBar();
}

namespace {
// As the window test opens it: no throne and no hero.
engine::Node* openUnowned() {
    return UIHeroTrainLayer::openAlone(UIHeroTrainLayer::kLayoutFile,
                                       [](UIHeroTrainLayer& w) { w.setContent(); });
}
}  // namespace

VILLAGE_WINDOW_REGISTRATION(UIHeroTrainLayer, "HeroTrainLayer1", WindowKind::Window, openUnowned,
                            UIHeroTrainLayer::kCompleteTimeline)

}  // namespace Game
