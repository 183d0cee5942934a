/*
 * Fills an upgrade window from the building table and carries out the upgrade when its button is
 * pressed. fillIn fetches the current, next and top rows once, picks the content entry for the
 * building type and passes both through the steps that set the texts, picture, bars, cost button
 * and extra section. A press goes through onUpdate, which either starts the upgrade, asks to free
 * a builder or offers to buy the missing resource with gems. The two dialog callbacks then resume
 * the work on the same window. Layout nodes are optional, since each window binds its own subset.
 */
#include "UI/Upgrade/UpgradeWindow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "Audio/AudioManager.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "GameObject/Building/BuildingSprite.h"
#include "Village/Building/Building.h"
#include "Village/BuildingExhibit.h"
#include "Village/Guide/GameGuideManager.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "Widgets/StrokeLabel.h"
#include "engine/actions.h"
#include "engine/fx/draw_context.h"
#include "engine/log.h"
#include "engine/sprite_frame.h"

namespace Game {

namespace {

using engine::RefPtr;
using engine::Vec2;
using C = UpgradeWindowCore;

void setOutlined(engine::TextLabel* label, const std::string& text) {
    PopupWindowBase::setText(label, text, true);
}

}  // namespace

// Turns a layout name into a pointer to the member that holds the node, by a linear search of a
// static table. The result points into that table, so it stays valid, and an unknown name gives
// null. A new bound node needs an entry here to be found by name.
const C::Field* C::fieldNamed(std::string_view name) {
    static const std::vector<std::pair<const char*, Field>> fields = {
        {"sun_collect_node", &C::sun_collect_node_},
        {"baseSprite", &C::baseSprite_},
        {"titleLabel", &C::titleLabel_},
        {"firstBgSprite", &C::firstBgSprite_},
        {"firstIconSprite", &C::firstIconSprite_},
        {"firstTagLabelTTF", &C::firstTagLabelTTF_},
        {"firstUpdateSprite", &C::firstUpdateSprite_},
        {"firstSprite", &C::firstSprite_},
        {"firstValueLabelTTF", &C::firstValueLabelTTF_},
        {"secondBgSprite", &C::secondBgSprite_},
        {"secondIconSprite", &C::secondIconSprite_},
        {"secondTagLabelTTF", &C::secondTagLabelTTF_},
        {"secondUpdateSprite", &C::secondUpdateSprite_},
        {"secondSprite", &C::secondSprite_},
        {"secondValueLabelTTF", &C::secondValueLabelTTF_},
        {"thirdBgSprite", &C::thirdBgSprite_},
        {"thirdBackSprite", &C::thirdBgSprite_},  // the defence window's name for it
        {"thirdIconSprite", &C::thirdIconSprite_},
        {"thirdTagLabelTTF", &C::thirdTagLabelTTF_},
        {"thirdUpdateSprite", &C::thirdUpdateSprite_},
        {"thirdSprite", &C::thirdSprite_},
        {"thirdValueLabelTTF", &C::thirdValueLabelTTF_},
        {"updateTimeSignLabelTTF", &C::updateTimeSignLabelTTF_},
        {"updateTimeLabelTTF", &C::updateTimeLabelTTF_},
        {"updateControlButton", &C::updateControlButton_},
        {"updateBtnBg", &C::updateBtnBg_},
        {"disableUpdateNotice", &C::disableUpdateNotice_},
        {"disableUpdateContent", &C::disableUpdateContent_},
        {"rangeLabelTTF", &C::rangeLabelTTF_},
        {"rangeValueLabelTTF", &C::rangeValueLabelTTF_},
        {"damageLabelTTF", &C::damageLabelTTF_},
        {"damageValueLabelTTF", &C::damageValueLabelTTF_},
        {"targetLabelTTF", &C::targetLabelTTF_},
        {"targetValueLabelTTF", &C::targetValueLabelTTF_},
        {"preferenceLabelTTF", &C::preferenceLabelTTF_},
        {"preferenceValueLabelTTF", &C::preferenceValueLabelTTF_},
        {"unlockBarrackLabelTTF", &C::unlockBarrackLabelTTF_},
        {"unlockBarrackSprite", &C::unlockBarrackSprite_},
        {"contentTitle", &C::contentTitle_},
        {"scrollView", &C::scrollView_},
    };
    for (const auto& [n, f] : fields)
        if (name == n) return &f;
    return nullptr;
}

engine::TextLabel* C::label(std::string_view member) const {
    const Field* f = fieldNamed(member);
    if (!f) return nullptr;
    // The variant holds a pointer to member, so the first star reads it out of the variant and the
    // second applies it to this object. A name that belongs to another node type, such as
    // firstIconSprite, ends in null.
    if (auto* p = std::get_if<RefPtr<engine::TextLabel> C::*>(f)) return (this->**p).get();
    return nullptr;
}

// ---- tables ----

std::optional<UpgradeRows> upgradeRowsOf(const Building* building) {
    if (!building) {
        engine::log("upgrade window: no building");
        return std::nullopt;
    }
    // All three rows must exist or the caller gets nothing, which lets later code dereference them
    // unchecked. A building at level 3 needs rows 3, 4 and its top level; one whose table has no
    // row after its present level therefore cannot fill the window. The lookup takes levels as
    // eight-bit values.
    const int type = building->getBuildingType();
    const int level = building->getLevel();
    UpgradeRows rows{findBuilding(type, static_cast<uint8_t>(level)),
                     findBuilding(type, static_cast<uint8_t>(level + 1)),
                     findBuilding(type, building->getTopLevel())};
    if (!rows.current || !rows.next || !rows.top) {
        engine::log("upgrade window: building type %d has no row for level %d, %d or top %d", type, level,
                    level + 1, building->getTopLevel());
        return std::nullopt;
    }
    return rows;
}

// Gives the share of a bar to draw, from 0 to 1: 300 of 1200 gives 0.25. A zero maximum makes the
// division NaN or infinite, and a value above the maximum gives more than 1; both end as a full
// bar.
float changeScaleProgress(unsigned a, unsigned b) {
    float r = static_cast<float>(a) / static_cast<float>(b);
    if (std::isnan(r) || r < 0 || r > 1) return 1;
    return r;
}

// Joins the non-zero parts from days down to seconds, so 1 day, 0 hours and 30 minutes shows just
// the day and minute parts. When all four are zero the text says that no time is needed. The
// joined text is cut to the popup's buffer limit, not each part.
std::string upgradeTimeText(const BuildingEntry& next) {
    const std::array<std::pair<unsigned, const char*>, 4> parts = {{{next.BuildTimeD, "UPDATE_DAY"},
                                                                    {next.BuildTimeH, "UPDATE_HOUR"},
                                                                    {next.BuildTimeM, "UPDATE_MINUTE"},
                                                                    {next.BuildTimeS, "UPDATE_SECOND"}}};
    std::string text;
    for (const auto& [value, key] : parts)
        if (value != 0) text += formatLabel(key, static_cast<int>(value));
    if (text.empty()) return uiLabelFind("UPDATE_NO_TIME");
    return cutToBuffer(text, PopupWindowBase::kTextBuffer);
}

// Maps a row description's column to the table field, so the window descriptions can stay plain
// data. None gives 0; the Fixed and Hidden styles return from fillRow before they would ask for a
// column.
uint32_t upgradeColumnValue(const BuildingEntry& row, UpgradeColumn column) {
    switch (column) {
        case UpgradeColumn::HitPoints:
            return row.HitPoints;
        case UpgradeColumn::HousingSpace:
            return row.HouseingSpace;
        case UpgradeColumn::ResourceMax:
            return row.ResourceMax;
        case UpgradeColumn::ResourcePerHour:
            return row.ResourcePerHour;
        case UpgradeColumn::MaxStoredGold:
            return row.MaxStoredGold;
        case UpgradeColumn::MaxStoredElixir:
            return row.MaxStoredElixir;
        case UpgradeColumn::Damage:
            return row.Damage;
        case UpgradeColumn::None:
            break;
    }
    return 0;
}

// Returns the first entry that lists the type or lists no types at all, so specific entries must
// stand before a catch-all. The pointer refers into contents and lives as long as this object.
const UpgradeContent* UpgradeWindowKind::contentFor(BuildingType type) const {
    for (const UpgradeContent& c : contents)
        if (c.types.empty() || std::find(c.types.begin(), c.types.end(), type) != c.types.end()) return &c;
    return nullptr;
}

// ---- fill-ins ----

C::RowNodes C::rowNodes(int row) const {
    // The values are positional and must follow the member order of RowNodes. Any index other than
    // 0 or 1 gives the third row, and a node that the layout did not bind comes back as null.
    switch (row) {
        case 0:
            return {firstBgSprite_.get(), firstIconSprite_.get(),   firstTagLabelTTF_.get(),
                    firstSprite_.get(),   firstUpdateSprite_.get(), firstValueLabelTTF_.get()};
        case 1:
            return {secondBgSprite_.get(), secondIconSprite_.get(),   secondTagLabelTTF_.get(),
                    secondSprite_.get(),   secondUpdateSprite_.get(), secondValueLabelTTF_.get()};
        default:
            return {thirdBgSprite_.get(), thirdIconSprite_.get(),   thirdTagLabelTTF_.get(),
                    thirdSprite_.get(),   thirdUpdateSprite_.get(), thirdValueLabelTTF_.get()};
    }
}

// Leaves the window as the layout made it when the rows or the content entry cannot be found. The
// rows are read once and shared by the steps below, so the texts, bars and cost all describe the
// same level change.
void C::fillIn() {
    Building* building = window().ownerBuilding();
    std::optional<UpgradeRows> rows = upgradeRowsOf(building);
    if (!rows) return;
    // The building cannot be null from here on, because upgradeRowsOf returns nothing for a null
    // one.
    const UpgradeContent* content = kind().contentFor(building->getBuildingType());
    if (!content) {
        engine::log("%s: no content for building type %d", window().name().c_str(),
                    building->getBuildingType());
        return;
    }
    setStaticContent(*rows, *content);
    setChangedContent(*rows, *content);
    switch (content->extra) {
        case UpgradeExtra::Description:
            setDestribe(*rows->next);
            break;
        case UpgradeExtra::UnlockArms:
            setUnlockArmsDisplay();
            break;
        case UpgradeExtra::UnlockSpells:
            setUnlockSpellsDisplay();
            break;
        case UpgradeExtra::UnlockBuildings:
            setUnlockBuilding();
            break;
        case UpgradeExtra::None:
            break;
    }
    // The arrow is due only when the guide is running and its target is this very building,
    // matched by id; another building of the same type does not get it.
    if (content->extra == UpgradeExtra::UnlockBuildings) {
        GameGuideManager* guide = GameGuideManager::getInstance();
        if (guide->checkIsInGuideState() && guide->getBuildingId() == building->getId()) {
            setGameGuideArrow();
            setGameGuideArrowPosWithNode(updateControlButton_.get());
        }
    }
}

// Sets what depends on the target level's title, the picture and the row captions. The title names
// the level to be reached, so a level 3 building shows 4.
void C::setStaticContent(const UpgradeRows& rows, const UpgradeContent& content) {
    Building* building = window().ownerBuilding();
    if (building) {
        setOutlined(titleLabel_.get(),
                    formatLabelCut(PopupWindowBase::kTextBuffer, "GOLD_COLLECTOR_UPDATE_TITLE",
                                   static_cast<int>(rows.current->Level) + 1));
        dressPicture(rows, content.picture);
    }
    for (const UpgradeRow& r : content.rows)
        if (r.caption) PopupWindowBase::setText(rowNodes(r.row).caption, uiLabelFind(r.caption));
    PopupWindowBase::setText(updateTimeSignLabelTTF_.get(), uiLabelFind("GOLD_COLLECTOR_UPDATE_TIME_SIGN"));
}

// Shows the building as it will look one level up, but sized with the current row's scales. The
// picture's scale is BuildingScale divided by BaseScale, so 0.6 and 0.8 give 0.75, and a zero
// BaseScale falls back to 1. The caller has already checked that the building exists.
void C::dressPicture(const UpgradeRows& rows, PictureDress dress) {
    Building* building = window().ownerBuilding();
    const BuildingType type = building->getBuildingType();
    BuildingSprite* view = BuildingSprite::create(type, building->getLevel() + 1);
    if (!view || !sun_collect_node_) return;
    const float base = rows.current->BaseScale;
    const float scale = base != 0 ? rows.current->BuildingScale / base : 1;
    switch (dress) {
        case PictureDress::StorageIdle:
            // The animation change is limited to the two storage types; any other type with this
            // dressing gets only the scale.
            if (type == kBuildingGoldStorage || type == kBuildingElixirStorage)
                view->changeBuildingAnimationWithIndex(3, false);
            view->setBatchNodeScale(scale);
            break;
        case PictureDress::NoUnitOnTop:
            view->onSetUnitVisibleOnTop(false);
            view->setBatchNodeScale(scale);
            break;
        case PictureDress::WholeView:
            view->removeGameGuideArrow();
            view->setScale(scale);
            break;
        case PictureDress::HalfBatch:
            view->setBatchNodeScale(0.5f);
            break;
        case PictureDress::Plain:
            view->setBatchNodeScale(scale);
            break;
    }
    sun_collect_node_->addChild(view);
    // The half-size dressing uses a fixed scale instead of the table's, so the base keeps the
    // scale set in the layout.
    if (baseSprite_ && dress != PictureDress::HalfBatch) baseSprite_->setScale(base);
}

// Fills one row by its style. Hidden and Fixed return early because they need no table values; the
// rest compare the column across the three rows. For example, 400 now, 450 next and 800 at the top
// gives the text "400+50" with bars at 0.5 and 0.5625.
void C::fillRow(const UpgradeRow& r, const UpgradeRows& rows) {
    RowNodes n = rowNodes(r.row);
    if (r.style == RowStyle::Hidden) {
        for (engine::Node* node :
             {static_cast<engine::Node*>(n.background), static_cast<engine::Node*>(n.icon),
              static_cast<engine::Node*>(n.caption), static_cast<engine::Node*>(n.bar),
              static_cast<engine::Node*>(n.nextBar), static_cast<engine::Node*>(n.value)})
            if (node) node->setVisible(false);
        return;
    }
    // A null icon name in the description keeps the picture that the layout already has.
    if (r.icon && n.icon) n.icon->setDisplayFrameWithName(r.icon);
    if (r.caption) PopupWindowBase::setText(n.caption, uiLabelFind(r.caption));
    if (n.value) n.value->setZOrder(1);
    if (r.style == RowStyle::Fixed) {
        setOutlined(n.value, formatText("%d", static_cast<int>(r.fixed)));
        return;
    }
    const uint32_t cur = upgradeColumnValue(*rows.current, r.column);
    const uint32_t next = upgradeColumnValue(*rows.next, r.column);
    const uint32_t top = upgradeColumnValue(*rows.top, r.column);
    // Both values are converted before the subtraction, so a column that drops at the next level
    // gives a negative step instead of a huge unsigned number.
    const int step = static_cast<int>(next) - static_cast<int>(cur);
    switch (r.style) {
        // Shows the value to be reached with no gain beside it: 1000 now, 2000 next and 4000 at
        // the top reads "2000" with bars at 0.25 and 0.5.
        case RowStyle::NextOnly: {
            setOutlined(n.value, formatText("%d", static_cast<int>(next)));
            // As the table has it: a top row below the current one draws past the bar's end.
            if (n.bar) n.bar->setScaleX(static_cast<float>(cur) / static_cast<float>(top));
            if (n.nextBar) n.nextBar->setScaleX(static_cast<float>(next) / static_cast<float>(top));
            return;
        }
        case RowStyle::PerHour:
            setOutlined(n.value, formatText("%s%d+%d", uiLabelFind("SUN_COLLECTOR_EVERY_HOUR"),
                                            static_cast<int>(cur), step));
            break;
        default:
            setOutlined(n.value, formatText("%d+%d", static_cast<int>(cur), step));
            break;
    }
    if (n.bar) n.bar->setScaleX(changeScaleProgress(cur, top));
    if (n.nextBar) n.nextBar->setScaleX(changeScaleProgress(next, top));
}

// Build time and cost are read from the next row, because the table keeps them with the level
// being built, not the one being left.
void C::setChangedContent(const UpgradeRows& rows, const UpgradeContent& content) {
    for (const UpgradeRow& r : content.rows) fillRow(r, rows);
    setOutlined(updateTimeLabelTTF_.get(), upgradeTimeText(*rows.next));
    if (updateControlButton_) setIconAndWordOfUpdateButton(updateControlButton_.get(), *rows.next);
}

// Puts the cost and its resource icon on the button, then applies the town hall limit. Both are
// added as new children on each call, so a second call on the same button would stack another
// pair.
void C::setIconAndWordOfUpdateButton(engine::ui::Button* button, const BuildingEntry& next) {
    const engine::Size size = button->contentSize();
    const bool elixir = next.BuildResource == kElixir;
    // Elixir has its own icon; every other resource gets the sunshine one.
    engine::Sprite* icon =
        engine::Sprite::createWithFrameName(elixir ? "icon_elixir.png" : "sunshine_icon.png");
    float iconWidth = 0;
    if (icon) {
        icon->setScale(0.8f);
        iconWidth = icon->contentSize().width;
        // The icon sits 6 units in from the right edge and the cost ends to its left. On a button
        // 200 wide with an icon 40 wide, the icon's centre is at 174 and the text's right edge at
        // 148. Without an icon the width stays 0 and the text ends 12 units from the edge.
        icon->setPosition(Vec2(size.width - iconWidth * 0.5f - 6, size.height * 0.5f));
        button->addChild(icon);
    }
    auto* cost = engine::TextLabel::create(formatText("%d", static_cast<int>(next.get_Build_Cost())),
                                           PopupWindowBase::kFont, 18);
    if (cost) {
        cost->setAnchorPoint(Vec2(1, 0.5f));
        cost->setHorizontalAlignment(engine::TextHAlignment::Right);
        cost->setPosition(Vec2(size.width - (iconWidth + 12), size.height * 0.5f));
        // The cost turns red only when it exceeds the stock, so having the exact amount keeps it
        // white. The spell forge window skips the test, as does a missing home village.
        bool shortOf = false;
        if (!kind().spellForge && homeVillage) {
            if (next.BuildResource == kGold) shortOf = next.get_Build_Cost() > homeVillage->getGoldCurrent();
            if (next.BuildResource == kElixir)
                shortOf = next.get_Build_Cost() > homeVillage->getElixirCurrent();
        }
        cost->setColor(shortOf ? engine::Color3B{255, 0, 0} : engine::Color3B{255, 255, 255});
        Base::addStroke(cost, engine::Color3B::BLACK);
        button->addChild(cost);
    }
    costIcon_ = icon;
    costLabel_ = cost;
    Building* building = window().ownerBuilding();
    // Windows without the limit notice stop here, which leaves their button enabled and their
    // background untouched.
    if (!kind().limitNotice || !building || !homeVillage) return;
    // When the hall level is too low, the button is disabled and greyed and the notice names the
    // hall level that the next row requires. Otherwise the button's background node is hidden; in
    // the blocked case it stays visible.
    if (!homeVillage->isCanUpdateBuildingAboutHallLevel(building)) {
        button->setEnabled(false);
        if (icon) engine::fx::greyNode(icon, false);
        setOutlined(disableUpdateNotice_.get(), uiLabelFind("UPDATE_NOTICE"));
        const std::string content = formatLabelCut(PopupWindowBase::kTextBuffer, "UPDATE_CONTENT",
                                                   static_cast<int>(next.TownHallLevel));
        if (kind().limitContentFont)
            setOutlined(disableUpdateContent_.get(), content);
        else if (disableUpdateContent_) {
            disableUpdateContent_->setString(content);
            Base::addStroke(disableUpdateContent_.get(), engine::Color3B::BLACK);
        }
    } else if (updateBtnBg_) {
        updateBtnBg_->setVisible(false);
    }
}

// Describes the defence at the level to be reached, so each figure comes from the next row. A
// non-zero damage radius counts as group damage, and zero as single.
void C::setDestribe(const BuildingEntry& next) {
    using W = PopupWindowBase;
    W::setText(rangeLabelTTF_.get(), uiLabelFind("RANGE_TOWER_INFO_TAG"));
    W::setText(rangeValueLabelTTF_.get(), formatText("%d", static_cast<int>(next.AttackRange)));
    W::setText(damageLabelTTF_.get(), uiLabelFind("DAMAGE_TOWER_INFO_TAG"));
    W::setText(damageValueLabelTTF_.get(),
               uiLabelFind(next.DamageRadius != 0 ? "DAMAGE_TOWER_GROUP" : "DAMAGE_TOWER_SINGLE"));
    W::setText(targetLabelTTF_.get(), uiLabelFind("TARGET_TOWER_INFO_TAG"));
    // With neither ground nor air targets set, the key stays null and the label keeps its layout
    // text.
    const char* target = nullptr;
    if (next.GroundTargets && next.AirTargets)
        target = "TARGET_TOWER_GROUND_AND_AIR";
    else if (next.GroundTargets)
        target = "TARGET_TOWER_GROUND";
    else if (next.AirTargets)
        target = "TARGET_TOWER_AIR";
    if (target) W::setText(targetValueLabelTTF_.get(), uiLabelFind(target));
    // The preference text is the same for every building and does not come from the table row.
    W::setText(preferenceLabelTTF_.get(), uiLabelFind("PREFERECE_TOWER_INFO_TAG"));
    W::setText(preferenceValueLabelTTF_.get(), uiLabelFind("PREFERECE_TOWER_VALUE"));
}

// The caption is set inside the loop, so with no frames it is never written and the layout's text
// stays. An icon whose frame cannot be made is skipped without stopping the others.
void C::setUnlockIcons(const char* key, const std::vector<std::string>& frames) {
    for (const std::string& frame : frames) {
        PopupWindowBase::setText(unlockBarrackLabelTTF_.get(), uiLabelFind(key));
        if (!unlockBarrackSprite_) continue;
        engine::Sprite* icon = engine::Sprite::createWithFrameName(frame);
        if (!icon) continue;
        icon->setScale(kUnlockIconScale);
        const engine::Size s = unlockBarrackSprite_->contentSize();
        icon->setPosition(Vec2(s.width / 2, s.height / 2));
        unlockBarrackSprite_->addChild(icon);
    }
}

// Collects the icons of the units that the next level unlocks. The icon name is taken from each
// unit's level 1 row, and a type without such a row is left out.
void C::setUnlockArmsDisplay() {
    Building* building = window().ownerBuilding();
    if (!building) return;
    std::vector<unsigned> types;
    building->getNextLevelUnlockUnit(types);
    std::vector<std::string> frames;
    for (unsigned t : types)
        if (const CharacterEntry* row = findCharacter(t, 1)) frames.emplace_back(row->IconExportName);
    setUnlockIcons("UNLOCK_ARM", frames);
}

// Works like setUnlockArmsDisplay, but asks for spells and reads the spell table's level 1 rows.
void C::setUnlockSpellsDisplay() {
    Building* building = window().ownerBuilding();
    if (!building) return;
    std::vector<unsigned> types;
    building->getNextLevelUnlockSpell(types);
    std::vector<std::string> frames;
    for (unsigned t : types)
        if (const SpellEntry* row = findSpell(t, 1)) frames.emplace_back(row->IconName);
    setUnlockIcons("UNLOCK_SPELL", frames);
}

// Builds a horizontal strip with one cell for each building the next hall level adds and hands it
// to the scroll view.
void C::setUnlockBuilding() {
    if (!window().ownerBuilding() || !homeVillage) return;
    PopupWindowBase::setText(contentTitle_.get(), uiLabelFind("UNLOCK_BUILDING"));
    BuildingExhibitList& list = homeVillage->getNextLevelBuildingExhibit();
    // This sprite is made only to measure a cell, since the container's width is needed before any
    // cell exists. The gap between cells is a fifth of a cell's width.
    engine::Sprite* probe = engine::Sprite::createWithFrameName("unlock_bg.png");
    const engine::Size cellSize = probe ? probe->contentSize() : engine::Size();
    const float w = cellSize.width, h = cellSize.height, d = 0.2f * w;
    // Three records with cells 100 wide and gaps of 20 give a width of 340. An empty list is
    // handled apart, because the formula would give minus one gap.
    const float n = static_cast<float>(list.size());
    auto* container = engine::Layer::create();
    // Every record counts, the skipped ones too: the drawn cells leave room after the last one.
    container->setContentSize(engine::Size(list.empty() ? 0 : n * w + (n - 1) * d, h));
    container->setPosition(Vec2(0, 0));
    if (scrollView_) {
        scrollView_->setTouchPriority(kScrollPriority);
        scrollView_->setContainer(container);
    }
    // Counts slots separately from the list position, so records skipped for a zero quota or a
    // missing entry leave no hole between the cells.
    int k = 0;
    for (const BuildingExhibit& e : list) {
        if (e.quota == 0 || !e.entry) continue;
        engine::Sprite* cell = engine::Sprite::createWithFrameName("unlock_bg.png");
        if (!cell) continue;
        // Positions are cell centres: with a width of 100 and a gap of 20 they fall at 50, 170 and
        // 290.
        cell->setPosition(Vec2(0.5f * w + (w + d) * static_cast<float>(k), 0.5f * h));
        BuildingSprite* picture =
            BuildingSprite::create(static_cast<BuildingType>(e.entry->TID), e.entry->Level);
        // A non-zero count reads as "X 3", while zero shows the label for a new building.
        auto* badgeText =
            engine::TextLabel::create(e.count != 0 ? formatText("X %d", static_cast<int>(e.count))
                                                   : std::string(uiLabelFind("NEW_TEIM_LABEL")),
                                      PopupWindowBase::kFont, 12);
        // The cell joins the container only once both the picture and the badge text have been
        // made.
        if (picture && badgeText) {
            container->addChild(cell, 1);
            const engine::Rect frame = picture->getFrameRect();
            // The smaller ratio is used so that the picture fits 70 percent of the cell both ways.
            // In a 100 by 100 cell, a frame of 140 by 70 gives 0.5 and 1, so the scale is 0.5. An
            // empty frame counts as 1 to avoid dividing by zero.
            const float sx = frame.size.width > 0 ? 0.7f * w / frame.size.width : 1;
            const float sy = frame.size.height > 0 ? 0.7f * h / frame.size.height : 1;
            picture->setScale(std::min(sx, sy));
            picture->setAnchorPoint(Vec2(0.5f, 0.5f));
            picture->setPosition(Vec2(0.5f * w, 0.25f * h));
            picture->setGuideArrowVisible(false);
            cell->addChild(picture, 1);
        }
        if (engine::Sprite* badge = engine::Sprite::createWithFrameName("number_bg.png")) {
            const engine::Size b = badge->contentSize();
            // Keeps the badge 5 units from the cell's left and top edges: a 20 by 20 badge in a
            // cell 100 high is centred at 15, 85.
            badge->setPosition(Vec2(0.5f * b.width + 5, h - 0.5f * b.height - 5));
            cell->addChild(badge, 2);
            if (badgeText) {
                badgeText->setAnchorPoint(Vec2(0.5f, 0.5f));
                badgeText->setPosition(badge->anchorPointInPoints());
                badge->addChild(badgeText);
                Base::addStroke(badgeText, engine::Color3B::BLACK);
            }
        }
        ++k;
    }
}

// Only creates and sizes the arrow; it is attached to the window by setGameGuideArrowPosWithNode,
// which has to be called afterwards. The anchor is at the bottom middle, so later positions refer
// to that point.
void C::setGameGuideArrow() {
    guideArrow_ = engine::Sprite::createWithFrameName("arrows.png");
    if (!guideArrow_) return;
    guideArrow_->setScale(0.8f);
    guideArrow_->setAnchorPoint(Vec2(0.5f, 0));
    guideArrow_->setPosition(Vec2(0, 0));
}

// The button argument is not used: the place comes from the screen size, halfway across and a
// quarter of the way up.
void C::setGameGuideArrowPosWithNode(engine::ui::Button*) {
    if (!guideArrow_) return;
    guideArrow_->stopAllActions();
    const engine::Size screen = engine::Director::instance().winSize();
    const Vec2 p(0.5f * screen.width, 0.25f * screen.height);
    guideArrow_->setPosition(p);
    window().addChild(guideArrow_, kArrowZ, kArrowTag);
    // The arrow bobs by a fifth of its scaled height, so one 100 high at scale 0.8 rises 16 units.
    // Each direction takes half a second, and the motion repeats for as long as the action runs.
    const float rise = 0.2f * guideArrow_->contentSize().height * guideArrow_->scaleY();
    guideArrow_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveTo::create(0.5f, Vec2(p.x, p.y + rise)), engine::MoveTo::create(0.5f, p)})));
}

// ---- the upgrade ----

void C::playClick() {
    // A sound hook set in the popup services takes the place of the audio manager; when none is
    // set the click plays directly.
    if (const auto& play = popupServices().playEffect)
        play(kClickEffect);
    else
        AudioManager::audioPlayEffect(kClickEffect);
}

// Reports a block while the gem dialog is open, so that the window it will call back to is not
// closed beneath it. The spell forge window is exempt.
bool C::closeBlocked() const { return !kind().spellForge && Village::getGemDialogShowed(); }

// Closes the window and brings back the building's info bar. A window without a parent is already
// detached, so nothing happens, not even the bar.
void C::closeToHomeBar() {
    PopupWindowBase& w = window();
    engine::Node* owner = w.parent();
    if (!owner) return;
    // Removing the owner can drop the last reference to it and to this window while the method is
    // still running. These two references keep both alive until it returns.
    RefPtr<engine::Node> keepOwner(owner);
    RefPtr<engine::Node> keepSelf(&w);
    if (const auto& show = popupServices().showBuildingInfo) show(0, w.ownerBuilding());
    owner->removeFromParentAndCleanup(true);
}

// Tries the upgrade and sorts out why it cannot start. The free builder is checked first, because
// without one neither the upgrade nor a purchase would help.
void C::onUpdate(engine::RefCounted* sender, engine::ui::ControlEvent) {
    playClick();
    Building* building = window().ownerBuilding();
    Village* home = homeVillage;
    if (!building || !home) return;
    if (home->getIdleBuilder() == 0) {
        // The sender travels as the dialog's data, so that confirmReleaseBuilderCallback can
        // repeat this call with it once a builder is free.
        Village::showMessageDlg(&window(), confirmReleaseBuilderCallback, sender,
                                uiLabelFind("CONFIRM_RELEASE_BUILDER"),
                                static_cast<int>(home->getMinCostBuilder()));
        return;
    }
    if (home->upgradeBuilding(building)) {
        closeToHomeBar();
        return;
    }
    // Reached only after the village has refused the upgrade. A positive number means that
    // resources are short and can be bought; zero or less means another cause, and the window
    // closes without a purchase offer.
    const int64_t missing = home->getUpdateNeedResNumber(building);
    if (missing <= 0) {
        // The village has prompted why; the bar stays closed.
        RefPtr<engine::Node> keepSelf(&window());
        if (engine::Node* owner = window().parent()) owner->removeFromParentAndCleanup(true);
        return;
    }
    std::optional<UpgradeRows> rows = upgradeRowsOf(building);
    const uint8_t resource = rows ? rows->current->BuildResource : 0;
    // Resources other than gold and elixir have no name key, so the dialog then gets an empty
    // title and name.
    const char* key = resource == kGold ? "GOLD" : resource == kElixir ? "ELIXIR" : nullptr;
    const std::string name = key ? formatTextCut(20, "%s", uiLabelFind(key)) : std::string();
    const std::string title =
        key ? formatLabelCut(PopupWindowBase::kTextBuffer, "TITLE_GEM_UPGRADE", name) : std::string();
    // The window stays open behind the dialog, since gemFinishUpgradeBuildingCallback needs it as
    // its target. The cast is within range at the low end because the amount is above zero here.
    Village::showNeedGemDialog(&window(), gemFinishUpgradeBuildingCallback, nullptr,
                               Village::convertResToGem(static_cast<uint32_t>(missing)), title.c_str(),
                               uiLabelFind("CONTENT_GEM_UPGRADE"), static_cast<int>(missing), name);
}

// Handles the answer to the gem dialog. The target arrives as a general object, so the cast finds
// the window core in it and gives null for anything else. Tag 1 means buy and upgrade; a button
// with another tag changes nothing and leaves the window open.
void C::gemFinishUpgradeBuildingCallback(engine::RefCounted* target, engine::RefCounted* button, void* data) {
    auto* self = dynamic_cast<UpgradeWindowCore*>(target);
    if (!self) return;
    if (self->kind().spellForge) self->playClick();
    Building* building = self->window().ownerBuilding();
    auto* pressed = dynamic_cast<engine::Node*>(button);
    if (pressed && pressed->tag() == 1) {
        Village* home = homeVillage;
        // This also covers a missing building, for which no rows are returned.
        std::optional<UpgradeRows> rows = upgradeRowsOf(building);
        if (!home || !rows) return;
        // The shortage is worked out again, because the stock may have changed while the dialog
        // was up. If it has gone, nothing is bought and the upgrade is tried at once.
        const int64_t missing = home->getUpdateNeedResNumber(building);
        if (missing > 0)
            home->buyTreasureNumbers(rows->current->BuildResource, static_cast<uint32_t>(missing));
        if (home->upgradeBuilding(building)) self->closeToHomeBar();
        return;
    }
    // With neither a button nor data, the call is taken as a request to close the window and
    // return to the info bar.
    if (!pressed && !data) self->closeToHomeBar();
}

// Acts only on the button with tag 1. Once a builder has been released, onUpdate runs again from
// the start with the original sender, so the builder and resource checks are repeated. If the
// release fails, the window stays as it is.
void C::confirmReleaseBuilderCallback(engine::RefCounted* target, engine::RefCounted* button, void* data) {
    auto* self = dynamic_cast<UpgradeWindowCore*>(target);
    auto* pressed = dynamic_cast<engine::Node*>(button);
    if (!self || !pressed || pressed->tag() != 1 || !homeVillage) return;
    if (homeVillage->releaseMinCostBuilder())
        self->onUpdate(static_cast<engine::RefCounted*>(data), engine::ui::ControlEvent::TouchUpInside);
}

}  // namespace Game
