/*
 * Fills the building information popups from the building tables and the village's live state. A
 * static opener hands the building to openInfo, and the class's fillIn reads it back through
 * ownerBuilding() and writes captions, bars and slots into the fields bound from the layout. The
 * main captions are set before the building is tested, so a window without one still shows its
 * fixed text. Troops and spells are read from infoVillageOf(). Two windows also act: the wall
 * window starts an upgrade, and the camp window saves the army as the training template and draws
 * that row again.
 */
#include "UI/Info/InfoWindows.h"

#include "Base/FailedCheck.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "DataManager/VIPTable.h"
#include "Village/Building/Building.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "Widgets/ControlButtons.h"
#include "Widgets/StrokeLabel.h"
#include "engine/log.h"

namespace Game {

namespace {

using engine::Vec2;
using W = PopupWindowBase;

// Finds the table row for the building's type at its present level. A null building gives null,
// and the callers test the result before they read it.
const BuildingEntry* rowOf(const Building* b) {
    return b ? findBuilding(static_cast<uint32_t>(b->getBuildingType()), b->getLevel()) : nullptr;
}

// The current army's and the castle's slots: icon at 0.68, the count below it.
constexpr SlotStyle kArmySlots{
    20, "camp_info_occupied_spot.png", "camp_info_blank_spot.png", 0.007f, 0.68f, 0.615f, 14, false, 1, 0};

// Falls back to an empty frame name when the table has no row, so the slot is still listed with
// its count. The level is cut to its low 8 bits for the lookup: 5 stays 5, while 256 would be
// looked up as 0.
const char* troopIcon(uint32_t type, uint32_t level) {
    const CharacterEntry* row = findCharacter(type, static_cast<uint8_t>(level));
    GAME_CHECK_MSG(row != nullptr, "Fail to find character entry");
    return row ? row->IconExportName : "";
}

}  // namespace

// homeVillage is returned as it stands, so the result can be null even for a valid building; the
// windows test it before use.
Village* infoVillageOf(Building* building) {
    return building && building->getVillage() ? building->getVillage() : homeVillage;
}

// ---- the castle and the spell forge ----

uint32_t UICastleInfoLayer::clanTroopsHousing(const Village& village) {
    // A key packs the troop type in its upper 16 bits and the level in the lower 16: 0x00030005 is
    // type 3 at level 5. With 10 of that troop at 5 housing each, the loop adds 50. An entry
    // without a table row adds nothing here, although fillIn still gives it a slot.
    uint32_t total = 0;
    for (const auto& [key, count] : village.clanTroops())
        if (const CharacterEntry* row = findCharacter(key >> 16, static_cast<uint8_t>(key & 0xFFFF)))
            total += count * row->HouseingSpace;
    return total;
}

// The table is a function-local static, built on the first call and shared by later windows of the
// class. The strings have to match the node names in the layout file, so a rename there must be
// made here too.
const engine::layout::Bindings<UICastleInfoLayer>& UICastleInfoLayer::bindings() {
    static const auto table = infoBindings({"titleLabel", "baseSprite", "buildingSprite", "populationLabel",
                                            "populationProgressLabel", "populationProgress", "hitpointLabel",
                                            "hitpointProgressLabel", "hitpointProgress", "troopDonatedLabel",
                                            "troopBackground", "troopScrollView", "instructionLabel"});
    return table;
}

// The figures come from three sources: capacity from the clan castle's table row, hit points from
// this building's row, and the slots from the village's clan troops.
void UICastleInfoLayer::fillIn() {
    Building* building = ownerBuilding();
    Village* village = infoVillageOf(building);
    setHeader();
    setText(slotLabel_.get(), uiLabelFind("TROOP_DONATED"));
    setText(instructionLabel_.get(), uiLabelFind("CASTLE_INSTRUCTION"));
    setText(populationLabel_.get(), uiLabelFind("TROOPCAPACITY"));
    setText(hitpointLabel_.get(), uiLabelFind("HITPOINT"));
    if (!building || !village) return;
    // The village's clan castle decides the capacity where there is one, and the window's own
    // building stands in otherwise. A missing row makes the capacity 0 rather than ending the
    // fill.
    const BuildingEntry* castle = rowOf(village->getClanCastle() ? village->getClanCastle() : building);
    setCount(populationProgressLabel_.get(), populationProgress_.get(), clanTroopsHousing(*village),
             castle ? castle->HouseingSpace : 0);
    const BuildingEntry* row = rowOf(building);
    const uint32_t hp = row ? row->HitPoints : 0;
    // The table's HitPoints serve as both value and maximum, so a row of 1000 reads as 1000 out of
    // 1000 whatever the building's state. The collector, tower and wall windows use the live
    // getCurrentHP() instead.
    setCount(hitpointProgressLabel_.get(), hitpointProgress_.get(), hp, hp);
    // One slot is made per entry, in the order clanTroops() gives them, so a troop present at two
    // levels takes two slots. The middle value is 0 here, where the camp window passes the troop's
    // level.
    std::vector<InfoSlot> slots;
    for (const auto& [key, count] : village->clanTroops())
        slots.push_back({troopIcon(key >> 16, key & 0xFFFF), 0, count});
    fillSlots(slotScrollView_.get(), slotBackground_.get(), slots, kArmySlots);
}

UICastleInfoNode* UICastleInfoLayer::initUICastleInfoLayer(Building* building) {
    return openInfo<UICastleInfoNode>(building);
}

const engine::layout::Bindings<UISpellFactoryInfoLayer>& UISpellFactoryInfoLayer::bindings() {
    // fillIn writes through slotLabel_, slotScrollView_ and slotBackground_ as the castle window
    // does, although this layout names its nodes curSpellNum, curSpellScrollView and
    // spellBackground.
    static const auto table = infoBindings({"titleLabel", "baseSprite", "buildingSprite", "populationLabel",
                                            "populationProgressLabel", "populationProgress", "hitpointLabel",
                                            "hitpointProgressLabel", "hitpointProgress", "curSpellNum",
                                            "spellBackground", "curSpellScrollView", "instructionLabel"});
    return table;
}

void UISpellFactoryInfoLayer::fillIn() {
    Building* building = ownerBuilding();
    Village* village = infoVillageOf(building);
    setHeader();
    // Blanked so that text stored in the layout does not show; the castle and camp windows put a
    // heading in this same field.
    setText(slotLabel_.get(), "");
    setText(instructionLabel_.get(), uiLabelFind("SPELLFACTORY_INSTRUCTION"));
    setText(populationLabel_.get(), uiLabelFind("SPELLCAPACITY"));
    setText(hitpointLabel_.get(), uiLabelFind("HITPOINT"));
    if (!building || !village) return;
    uint32_t total = 0;
    // Adds up spell types 1 to 4: 2 of type 1 and 1 of type 3 give 3. The slots below follow
    // spells() instead, so when a type above 4 is introduced, this bound has to be raised with it.
    for (uint8_t type = 1; type <= 4; ++type) total += village->getSpellNumber(type);
    setCount(populationProgressLabel_.get(), populationProgress_.get(), total,
             village->getSpellHouseingSpace());
    const BuildingEntry* row = rowOf(building);
    const uint32_t hp = row ? row->HitPoints : 0;
    setCount(hitpointProgressLabel_.get(), hitpointProgress_.get(), hp, hp);
    std::vector<InfoSlot> slots;
    for (const auto& [type, count] : village->spells()) {
        // spells() gives a type and a count but no level, so the icon is looked up at the level
        // the village has now. If the lookup fails, the slot keeps its count and gets an empty
        // icon name.
        const SpellEntry* spell = findSpell(type, village->getSpellLevel(type));
        GAME_CHECK_MSG(spell != nullptr, "Fail to find spell entry");
        slots.push_back({spell ? spell->IconName : "", 0, count});
    }
    // A copy is changed because kArmySlots is constexpr and shared with the castle and camp
    // windows. The slot number goes from 20 to this class's 10; the rest stays.
    SlotStyle style = kArmySlots;
    style.slots = kSlots;
    fillSlots(slotScrollView_.get(), slotBackground_.get(), slots, style);
}

UISpellFactoryInfoNode* UISpellFactoryInfoLayer::initUISpellFactoryInfoLayer(Building* building) {
    return openInfo<UISpellFactoryInfoNode>(building);
}

// ---- the collector, tower and wall windows ----

const engine::layout::Bindings<UICollectorInfoLayer>& UICollectorInfoLayer::bindings() {
    static const auto table = infoBindings(
        {"titleLabel", "sun_collect_node", "baseSprite", "firstIconSprite", "firstTagLabelTTF", "firstSprite",
         "firstValueLabelTTF", "secondBgSprite", "secondIconSprite", "secondTagLabelTTF", "secondSprite",
         "secondValueLabelTTF", "thirdBgSprite", "thirdIconSprite", "thirdTagLabelTTF", "thirdSprite",
         "thirdValueLabelTTF", "contentLabelTTF"});
    return table;
}

// Writes the three rows as a collector needs them, then lets the building's type overwrite them.
// The order matters: the storage and town hall branches reuse rows 0 and 1 for other figures, so
// the general values have to be written before those branches run.
void UICollectorInfoLayer::fillIn() {
    Building* building = ownerBuilding();
    const BuildingEntry* row = rowOf(building);
    setHeader();
    setText(rowNodes(0).tag, uiLabelFind("SUN_COLLECTOR_FIRST_TAG"));
    setText(rowNodes(1).tag, uiLabelFind("SUN_COLLECTOR_SECOND_TAG"));
    setText(rowNodes(2).tag, uiLabelFind("SUN_COLLECTOR_THIRD_TAG"));
    if (!building || !row) return;
    setText(contentLabelTTF_.get(), row->getTips());
    const int type = building->getBuildingType();
    // The top row serves as the scale for figures without a maximum of their own. An output of 200
    // per hour, with 1000 in the top row, is passed to infoShare as 200 and 1000; without a top
    // row the second number is 0.
    const BuildingEntry* top = infoTopRow(type, building->getLevel());
    const uint32_t stored = building->getCurrentValue(), hp = building->getCurrentHP();
    // %d reads an int from the variable arguments, so the unsigned values are cast before they are
    // passed.
    setRow(rowNodes(0), formatText("%d/%d", static_cast<int>(stored), static_cast<int>(row->ResourceMax)),
           infoShare(stored, row->ResourceMax));
    setRow(
        rowNodes(1),
        formatText("%s%d", uiLabelFind("SUN_COLLECTOR_EVERY_HOUR"), static_cast<int>(row->ResourcePerHour)),
        infoShare(row->ResourcePerHour, top ? top->ResourcePerHour : 0));
    setRow(rowNodes(2), formatText("%d/%d", static_cast<int>(hp), static_cast<int>(row->HitPoints)),
           infoShare(hp, row->HitPoints));
    // A gold collector matches none of the branches from here on and keeps the icons the layout
    // brings.
    if (type == kBuildingElixirCollector) {
        if (firstIconSprite_) firstIconSprite_->setDisplayFrameWithName("icon_elixir_capacity.png");
        if (secondIconSprite_) secondIconSprite_->setDisplayFrameWithName("icon_elixir_produce_speed.png");
    }
    // Storages show two rows. The first becomes the stored amount against MaxStoredGold or
    // MaxStoredElixir, for example 3000/6000. Hit points move up from the third row to the second,
    // with caption and icon, and the third row is hidden because it would repeat them.
    if (type == kBuildingGoldStorage || type == kBuildingElixirStorage) {
        hideRow(rowNodes(2));
        const uint32_t max = type == kBuildingGoldStorage ? row->MaxStoredGold : row->MaxStoredElixir;
        setRow(rowNodes(0), formatText("%d/%d", static_cast<int>(stored), static_cast<int>(max)),
               infoShare(stored, max));
        setText(rowNodes(1).tag, uiLabelFind("SUN_COLLECTOR_THIRD_TAG"));
        if (secondIconSprite_) secondIconSprite_->setDisplayFrameWithName("camp_info_hitpoint.png");
        setRow(rowNodes(1), formatText("%d/%d", static_cast<int>(hp), static_cast<int>(row->HitPoints)),
               infoShare(hp, row->HitPoints));
    } else if (type == kBuildingTownHall) {
        // For a town hall the first two rows become the gold and elixir it can hold, each scaled
        // against the top row, while the third keeps the hit points written above. The second row
        // borrows the first row's caption because both now state a capacity.
        setText(rowNodes(1).tag, uiLabelFind("SUN_COLLECTOR_FIRST_TAG"));
        if (secondIconSprite_) secondIconSprite_->setDisplayFrameWithName("icon_elixir_capacity.png");
        setRow(rowNodes(0), formatText("%d", static_cast<int>(row->MaxStoredGold)),
               infoShare(row->MaxStoredGold, top ? top->MaxStoredGold : 0));
        setRow(rowNodes(1), formatText("%d", static_cast<int>(row->MaxStoredElixir)),
               infoShare(row->MaxStoredElixir, top ? top->MaxStoredElixir : 0));
    }
}

UIConllectorInfoNode* UICollectorInfoLayer::initUIConllectorInfoLayer(Building* building) {
    return openInfo<UIConllectorInfoNode>(building);
}

const engine::layout::Bindings<UITowerInfoLayer>& UITowerInfoLayer::bindings() {
    static const auto table = infoBindings({"baseSprite",
                                            "titleLabel",
                                            "sun_collect_node",
                                            "firstIconSprite",
                                            "firstTagLabelTTF",
                                            "firstSprite",
                                            "firstValueLabelTTF",
                                            "secondIconSprite",
                                            "secondTagLabelTTF",
                                            "secondSprite",
                                            "secondValueLabelTTF",
                                            "thirdIconSprite",
                                            "thirdTagLabelTTF",
                                            "thirdBackSprite",
                                            "thirdSprite",
                                            "thirdValueLabelTTF",
                                            "contentLabelTTF",
                                            "rangeLabelTTF",
                                            "rangeValueLabelTTF",
                                            "damageLabelTTF",
                                            "damageValueLabelTTF",
                                            "targetLabelTTF",
                                            "targetValueLabelTTF",
                                            "preferenceLabelTTF",
                                            "preferenceValueLabelTTF"});
    return table;
}

// A full bar means something different in each row: damage is scaled against the top row, hit
// points against the present level's row, and bullets against kBulletMaximum. What follows the
// bars is plain text chosen from the table row.
void UITowerInfoLayer::fillIn() {
    Building* building = ownerBuilding();
    const BuildingEntry* row = rowOf(building);
    setHeader(true);
    setText(rowNodes(0).tag, uiLabelFind("TOWER_INFO_HIT_FIRST_TAG"));
    setText(rowNodes(1).tag, uiLabelFind("SUN_COLLECTOR_THIRD_TAG"));
    setText(rowNodes(2).tag, uiLabelFind("BULLETCOUNT"));
    if (!building || !row) return;
    setText(contentLabelTTF_.get(), row->getTips());
    const BuildingEntry* top = infoTopRow(building->getBuildingType(), building->getLevel());
    // getCurrentValue() depends on the kind of building: the collector window shows it as the
    // stored amount, and here it is the number of bullets.
    const uint32_t hp = building->getCurrentHP(), bullets = building->getCurrentValue();
    setRow(rowNodes(0), formatText("%d", static_cast<int>(row->Damage)),
           infoShare(row->Damage, top ? top->Damage : 0));
    setRow(rowNodes(1), formatText("%d/%d", static_cast<int>(hp), static_cast<int>(row->HitPoints)),
           infoShare(hp, row->HitPoints));
    // The bullet row counts against a fixed maximum, not the row's AmmoCount.
    setRow(rowNodes(2), formatText("%d/%d", static_cast<int>(bullets), static_cast<int>(kBulletMaximum)),
           infoShare(bullets, kBulletMaximum));
    setText(rangeLabelTTF_.get(), uiLabelFind("RANGE_TOWER_INFO_TAG"));
    // The table's range is divided by 100 and cut to a whole number: 900 gives 9, and so does 950.
    setText(rangeValueLabelTTF_.get(), formatText("%d%s", static_cast<int>(row->AttackRange / 100),
                                                  uiLabelFind("RANGE_TOWER_INFO_ITEM")));
    setText(damageLabelTTF_.get(), uiLabelFind("DAMAGE_TOWER_INFO_TAG"));
    // A DamageRadius of 0 stands for damage to a single target; another value selects the group
    // text.
    setText(damageValueLabelTTF_.get(),
            uiLabelFind(row->DamageRadius != 0 ? "DAMAGE_TOWER_GROUP" : "DAMAGE_TOWER_SINGLE"));
    setText(targetLabelTTF_.get(), uiLabelFind("TARGET_TOWER_INFO_TAG"));
    // The combined case is tested first, because a tower with both flags would also match the
    // ground test and be shown as ground only. With neither flag set, target stays null and the
    // label keeps the text it had.
    const char* target = row->GroundTargets && row->AirTargets ? "TARGET_TOWER_GROUND_AND_AIR"
                         : row->GroundTargets                  ? "TARGET_TOWER_GROUND"
                         : row->AirTargets                     ? "TARGET_TOWER_AIR"
                                                               : nullptr;
    if (target) setText(targetValueLabelTTF_.get(), uiLabelFind(target));
    setText(preferenceLabelTTF_.get(), uiLabelFind("PREFERECE_TOWER_INFO_TAG"));
    setText(preferenceValueLabelTTF_.get(), uiLabelFind("PREFERECE_TOWER_VALUE"));
    // The bullet row was filled above whatever the type; just the X-Bow keeps it.
    if (building->getBuildingType() != kBuildingXBow) hideRow(rowNodes(2));
}

UITowerInfoLayerNode* UITowerInfoLayer::initUITowerInfoLayer(Building* building) {
    return openInfo<UITowerInfoLayerNode>(building);
}

const engine::layout::Bindings<UIWallInfoLayer>& UIWallInfoLayer::bindings() {
    // The names bind nodes to fields, while control() ties the layout's "onUpdate" action to the
    // member function. The action's string has to match the layout as well.
    static const auto table =
        infoBindings({"baseSprite", "titleLabel", "sun_collect_node", "firstIconSprite", "firstTagLabelTTF",
                      "firstSprite", "firstValueLabelTTF", "detailDesctribe", "updateButton"})
            .control("onUpdate", &UIWallInfoLayer::onUpdate);
    return table;
}

// Besides walls this serves the barrack, laboratory and builder hut, for which hit points and a
// tip text are enough.
void UIWallInfoLayer::fillIn() {
    Building* building = ownerBuilding();
    const BuildingEntry* row = rowOf(building);
    setHeader();
    setText(rowNodes(0).tag, uiLabelFind("SUN_COLLECTOR_THIRD_TAG"));
    if (!building || !row) return;
    if (detailDesctribe_) {
        // The barrack's text is moved down by 30 from where it stands, for example from y 120 to y
        // 90. The shift is relative, so it counts on fillIn running once for a loaded layer.
        if (building->getBuildingType() == kBuildingBarrack)
            detailDesctribe_->setPosition(detailDesctribe_->position() - Vec2(0, kBarrackTextDrop));
        setText(detailDesctribe_.get(), row->getTips());
    }
    const uint32_t hp = building->getCurrentHP();
    setRow(rowNodes(0), formatText("%d/%d", static_cast<int>(hp), static_cast<int>(row->HitPoints)),
           infoShare(hp, row->HitPoints));
}

// Goes through checks that can each end the attempt: a building of another village is refused, a
// village without an idle builder gets the dialog, and a false from upgradeBuilding() leaves the
// window open. On success the showBuildingInfo service is called and this window is removed.
void UIWallInfoLayer::onUpdate(engine::RefCounted* sender, engine::ui::ControlEvent) {
    playClick();
    Building* building = ownerBuilding();
    Village* home = homeVillage;
    if (!building || !home) return;
    // A building whose getVillage() is null passes as the home village's, in line with
    // infoVillageOf().
    if (building->getVillage() && building->getVillage() != home) {
        engine::log("UIWallInfoLayer: building %d is not of the home village, not upgraded",
                    static_cast<int>(building->getId()));
        return;
    }
    if (home->getIdleBuilder() == 0) {
        // sender travels as the dialog's data so that the callback can repeat this call with it.
        // Nothing is upgraded on this path; the method returns, and the callback carries on once a
        // button is pressed.
        Village::showMessageDlg(this, confirmReleaseBuilderCallback, sender,
                                uiLabelFind("CONFIRM_RELEASE_BUILDER"),
                                static_cast<int>(home->getMinCostBuilder()));
        return;
    }
    if (!home->upgradeBuilding(building)) return;
    engine::Node* owner = parent();
    if (!owner) return;
    // Removing the owner can drop the last other reference to it and to this layer, its child,
    // while this method is still running. The two RefPtrs keep both alive until it returns, so
    // they must be taken before the service call and the removal.
    engine::RefPtr<engine::Node> keepOwner(owner);
    engine::RefPtr<engine::Node> keepSelf(this);
    // The service runs while the old window is still attached, and the removal follows. If no
    // service is set, the window just closes.
    if (const auto& show = popupServices().showBuildingInfo) show(0, building);
    owner->removeFromParentAndCleanup(true);
}

void UIWallInfoLayer::confirmReleaseBuilderCallback(engine::RefCounted* target, engine::RefCounted* button,
                                                    void* data) {
    // A target or button of another type turns into null, and the press is ignored. Tag 1 marks
    // the button that goes ahead; other tags leave the builders at work.
    auto* self = dynamic_cast<UIWallInfoLayer*>(target);
    auto* pressed = dynamic_cast<engine::Node*>(button);
    if (!self || !pressed || pressed->tag() != 1 || !homeVillage) return;
    // After a release onUpdate runs again from the top, so its checks are repeated rather than
    // bypassed. data goes back to RefCounted*, the very type that onUpdate handed over, because a
    // void* has to be cast back to the type it came from.
    if (homeVillage->releaseMinCostBuilder())
        self->onUpdate(static_cast<engine::RefCounted*>(data), engine::ui::ControlEvent::TouchUpInside);
}

UIWallInfoLayerNode* UIWallInfoLayer::initUIWallInfoLayer(Building* building) {
    return openInfo<UIWallInfoLayerNode>(building);
}

// ---- the army camp ----

const engine::layout::Bindings<UICampInfoLayer>& UICampInfoLayer::bindings() {
    static const auto table =
        infoBindings({"troopbackground", "titleLabel", "buildingSprite", "populationLabel",
                      "populationProgressLabel", "populationProgress", "hitpointLabel",
                      "hitpointProgressLabel", "hitpointProgress", "instructionLabel", "instructionLabel1",
                      "saveTroopButton", "curTroopLabel", "savedTroopLabel", "curTroopScrollView",
                      "savedTroopScrollView"})
            .control("onSaveTroop", &UICampInfoLayer::onSaveTroop);
    return table;
}

void UICampInfoLayer::onLoaded(engine::Node* node, engine::layout::NodeLoader* loader) {
    // The base runs first, before closeButton_ is used below. The test on node limits the
    // replacement to the notice about this layer itself.
    PopupWindowBase::onLoaded(node, loader);
    if (node == this) replaceCloseButton();
}

void UICampInfoLayer::replaceCloseButton() {
    // An existing ownClose_ ends the call, so the button is replaced once. A close button that is
    // absent or has no parent cannot be replaced, and the layout's stays in use.
    if (ownClose_ || !closeButton_ || !closeButton_->parent()) return;
    // The lambda passes the press on to the inherited onClose(), so closing keeps a single
    // implementation.
    ownClose_ = replaceWithExpandButton(
        closeButton_.get(), "button_close.png", this,
        [this](engine::RefCounted* sender, engine::ui::ControlEvent event) { onClose(sender, event); },
        kOwnClosePriority, kOwnCloseExpand, kOwnCloseZ);
    if (!ownClose_) engine::log("UICampInfoLayer: no close button of its own, the layout's kept");
}

void UICampInfoLayer::lowerControls() {
    InfoWindow<UICampInfoLayer>::lowerControls();
    // The window's own button was made after the layout's controls were bound, so it gets its
    // priority here. It ends one below the popup's, for example -201 for -200, in place of the
    // kOwnClosePriority it was created with.
    if (ownClose_) ownClose_->setTouchPriority(popupTouchPriority() - 1);
}

void UICampInfoLayer::fillIn() {
    Building* building = ownerBuilding();
    Village* village = infoVillageOf(building);
    setHeader(false, 0.5f);
    if (saveTroopButton_)
        if (auto* text = engine::TextLabel::create(uiLabelFind("SAVETROOP"), kFont, 20)) {
            // The caption is a label of its own in the middle of the button: a size of 120 by 40
            // puts it at (60, 20).
            const engine::Size s = saveTroopButton_->contentSize();
            text->setPosition(Vec2(s.width / 2, s.height / 2));
            Base::addStroke(text, engine::Color3B::BLACK);
            saveTroopButton_->addChild(text, 1);
        }
    setText(slotLabel_.get(), uiLabelFind("CURRENTTROOP"));
    setText(savedTroopLabel_.get(), uiLabelFind("SAVEDTROOP"));
    setText(instructionLabel_.get(), uiLabelFind("CAMP_INSTRUCTION"));
    setText(instructionLabel1_.get(), uiLabelFind("CAMP_INSTRUCTION1"));
    setText(populationLabel_.get(), uiLabelFind("TROOPCAPACITY"));
    setText(hitpointLabel_.get(), uiLabelFind("HITPOINT"));
    if (!building || !village) return;
    setCount(populationProgressLabel_.get(), populationProgress_.get(), village->getCurrentHouseingSpace(),
             village->getTotalHouseingSpace());
    // The VIP bonus stands beside the housing count and needs that label's width, so this block
    // must stay after setCount(). A count at x 200 that is 60 wide puts the bonus at x 260, with
    // the same anchor and height. A VIP level without a table entry gets no label.
    if (const VIPEntry* vip = findVIP(village->getVipLevel());
        vip && populationProgressLabel_ && backgroundSprite_) {
        vipLabel_ =
            engine::TextLabel::create(formatText(" (+%d)", static_cast<int>(vip->Population)), kFont, 15);
        if (vipLabel_) {
            vipLabel_->setColor(kVipColour);
            vipLabel_->setAnchorPoint(populationProgressLabel_->anchorPoint());
            vipLabel_->setPosition(populationProgressLabel_->position() +
                                   Vec2(populationProgressLabel_->contentSize().width, 0));
            StrokeLabel::addStrokeLabel(vipLabel_);
            // The background sprite holds the label from here on; vipLabel_ is a plain pointer and
            // is valid while the label stays a child there.
            backgroundSprite_->addChild(vipLabel_, 1);
        }
    }
    const BuildingEntry* row = rowOf(building);
    const uint32_t hp = row ? row->HitPoints : 0;
    setCount(hitpointProgressLabel_.get(), hitpointProgress_.get(), hp, hp);
    std::vector<InfoSlot> army;
    for (const auto& [key, count] : village->troops())
        army.push_back({troopIcon(key >> 16, key & 0xFFFF), static_cast<int>(key & 0xFFFF), count});
    fillSlots(slotScrollView_.get(), slotBackground_.get(), army, kArmySlots);
    updateSavedTroop();
}

// Makes the template's row from the village's present data, on opening and after a save. The
// template stores types and counts without levels, so a troop saved at level 3 is shown at level 4
// once the village has raised it.
void UICampInfoLayer::updateSavedTroop() {
    Village* village = infoVillageOf(ownerBuilding());
    if (!village) return;
    std::vector<InfoSlot> saved;
    for (const auto& [type, count] : village->troopTrainTemplate()) {
        const uint8_t level = village->getTroopLevel(static_cast<uint8_t>(type));
        saved.push_back({troopIcon(type, level), level, count});
    }
    // Occupied and blank slots use the same frame here. The last field is kSavedSlotTag where
    // kArmySlots has 0, while both rows are handed the same slotBackground_.
    constexpr SlotStyle kSaved{kSlots,
                               "camp_info_spot_template.png",
                               "camp_info_spot_template.png",
                               0.005f,
                               0.5f,
                               0.5f,
                               12,
                               true,
                               0.75f,
                               kSavedSlotTag};
    fillSlots(savedTroopScrollView_.get(), slotBackground_.get(), saved, kSaved);
}

void UICampInfoLayer::onSaveTroop(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    Village* village = infoVillageOf(ownerBuilding());
    if (!village) return;
    // The save has to come before the redraw, which reads the template back from the village.
    village->saveTroopTrainTemplate();
    updateSavedTroop();
}

UICampInfoNode* UICampInfoLayer::initUICampInfoLayer(Building* building) {
    return openInfo<UICampInfoNode>(building);
}

// Each window is registered under its layout file's name without the extension. openUnowned is the
// opener, so this route does not go through the init functions that take a building.
REGISTER_WINDOW(UICastleInfoLayer, "CastleInfoLayer", &UICastleInfoLayer::openUnowned)
REGISTER_WINDOW(UISpellFactoryInfoLayer, "SpellFactoryInfoLayer", &UISpellFactoryInfoLayer::openUnowned)
REGISTER_WINDOW(UICollectorInfoLayer, "SunCollectorInfoLayer", &UICollectorInfoLayer::openUnowned)
REGISTER_WINDOW(UITowerInfoLayer, "TowerInfoLayer", &UITowerInfoLayer::openUnowned)
REGISTER_WINDOW(UIWallInfoLayer, "WallInfoLayer", &UIWallInfoLayer::openUnowned)
REGISTER_WINDOW(UICampInfoLayer, "CampInfoLayer", &UICampInfoLayer::openUnowned)

}  // namespace Game
