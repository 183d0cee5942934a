/*
 * Makes the square buttons of the bar shown for a selected building or obstacle. Each node's
 * create runs an init that stores the target and then calls addIconByType, which looks at the game
 * state, returns false when the button does not apply, and otherwise goes through makeButton,
 * takeButton, addIcon and addLabel. A press reaches the node's handler, which hands the control's
 * tag to the delegate through report and leaves the action to it. A node's choice of button, price
 * and colour is made at creation, so a changed state shows up only when the row is made anew.
 */
#include "UI/BuildingInfo/BarButtonNodes.h"

#include <cstring>

#include "DataManager/BuildingTable.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/MapObjectTable.h"
#include "DataManager/VIPTable.h"
#include "UI/BuildingInfo/BarServices.h"
#include "UI/BuildingInfoLayer.h"
#include "Village/Building/Building.h"
#include "Village/Building/BuildingKinds.h"
#include "Village/Building/DefenceBuildings.h"
#include "Village/Hero/Hero.h"
#include "Village/Obstacle/Obstacle.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "Widgets/StrokeLabel.h"
#include "Widgets/WidgetServices.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/ui/nine_slice.h"

namespace Game {

namespace {

constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kRed{255, 0, 0};

// Lets a node find out that a frame is missing before it makes a button or a sprite for it.
bool hasFrame(const char* frame) { return engine::spriteFrames().frameByName(frame) != nullptr; }

// "VIP_HEAL" with the free heals left and the day's allowance, when the player's VIP level has a
// row and heals are left; empty otherwise.
std::string vipHealText() {
    if (!homeVillage) return {};
    const VIPEntry* vip = findVIP(homeVillage->getVipLevel());
    const uint32_t left = vipFreeHealsLeft(homeVillage->getVipData());
    // An empty result tells the caller to keep its own gem price.
    if (!vip || left == 0) return {};
    return formatLabel("VIP_HEAL", left, vip->HeroTimes);
}

}  // namespace

uint32_t vipFreeHealsLeft(const protocol::vip_record_entry& record) {
    // The seventh word of the record.
    uint32_t left = 0;
    // Copying the bytes puts no demand on the alignment of this place in the record.
    std::memcpy(&left, record.rest + 8, sizeof left);
    return left;
}

int getBuildInfoType(int buildingType) {
    // Indexed by type minus 1: type 1 reads 4, kBuildInfoTownHall, and type 21 reads 6,
    // kBuildInfoBuilderHut. Type 20 is in range but holds 0, so it also gets kBuildInfoNone.
    static constexpr unsigned char kTypes[21] = {4, 10, 2, 3, 2, 3, 9, 5,  1, 1, 11,
                                                 1, 1,  1, 8, 7, 1, 1, 13, 0, 6};
    // Both bounds are needed, since type 0 would read before the table and type 22 past its end.
    return buildingType >= 1 && buildingType <= 21 ? static_cast<int>(kTypes[buildingType - 1])
                                                   : static_cast<int>(kBuildInfoNone);
}

// ---- the shared button ----

engine::ui::Button* BarButtonNode::makeBareButton(int controlTag) {
    // The part of makeButton that does not depend on the node's class. A null result travels up
    // through addIconByType, so create returns null as well.
    engine::ui::NineSlice* background = engine::ui::NineSlice::createWithFrameName(kBackgroundFrame);
    if (!background) return nullptr;
    engine::ui::Button* b = engine::ui::Button::create(background);
    if (!b) return nullptr;
    b->setAdjustBackgroundImage(false);
    b->setTouchPriority(kTouchPriority);
    // This tag sits on the control and is the one report reads. The bar puts a separate tag on the
    // node, and the two can differ: the cancel button's control has tag 3 inside a node with tag
    // 2.
    b->setTag(controlTag);
    return b;
}

bool BarButtonNode::initWithBuilding(Building* building) {
    if (!engine::Node::init() || !building) return false;
    // The building must be stored before addIconByType runs, because the overrides use building_
    // without a null check.
    building_ = building;
    return addIconByType();
}

void BarButtonNode::takeButton(engine::ui::Button* button, bool sizeNode) {
    button_ = button;
    addChild(button, 0);
    // The bar reads a node's content size as the button size for its whole row. With sizeNode
    // false the node keeps the size it had.
    if (sizeNode)
        if (engine::ui::NineSlice* bg = button->currentBackground()) setContentSize(bg->contentSize());
}

bool BarButtonNode::addIcon(const char* frame, bool onBackground, int tag) {
    // Needs takeButton to have run, as the icon is hung on button_ or on its background.
    if (!button_ || !hasFrame(frame)) return false;
    engine::Sprite* icon = engine::Sprite::createWithFrameName(frame);
    if (!icon) return false;
    engine::Node* parent = button_;
    // Without a current background the icon falls back to the button itself, and the centre is
    // computed from whichever parent was chosen.
    if (onBackground && button_->currentBackground()) parent = button_->currentBackground();
    const engine::Size size = parent->contentSize();
    icon->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    parent->addChild(icon, 0, tag);
    return true;
}

engine::TextLabel* BarButtonNode::addLabel(const std::string& text, float size, float xShare, float yShare,
                                           int z) {
    engine::TextLabel* label = engine::TextLabel::create(text, kFont, size);
    // Without a button the label comes back unattached, so addLabel also belongs after takeButton.
    if (!label || !button_) return label;
    const engine::Size s = button_->contentSize();
    label->setPosition(engine::Vec2(s.width * xShare, s.height * yShare));
    button_->addChild(label, z);
    Base::addStroke(label, engine::Color3B{0, 0, 0});
    return label;
}

void BarButtonNode::report(engine::RefCounted* sender) {
    // The sender is the control that was touched, not the node, so this yields the tag given to
    // makeButton.
    auto* control = dynamic_cast<engine::Node*>(sender);
    if (control && delegate_) delegate_->onSelected(control->tag());
}

// ---- information ----

bool InfoNode::addIconByType() {
    engine::ui::Button* b = makeButton(this, &InfoNode::onInfoSelected, kBuildInfoTagInfo);
    if (!b) return false;
    takeButton(b);
    // The result is ignored on purpose of the return below: a missing icon frame still leaves a
    // plain information button.
    addIcon("icon_info.png", true);
    return true;
}

void InfoNode::onInfoSelected(engine::RefCounted* sender, engine::ui::ControlEvent) { report(sender); }

// ---- upgrade or cancel ----

bool UpgradeNode::addIconByType() {
    // One node serves both cases, so a row holds either the upgrade or the cancel button and not
    // both.
    if (building_->getUpgradeCountdown() > 0) {
        engine::ui::Button* b = makeButton(this, &UpgradeNode::onUpgradeSelected, kBuildInfoTagCancelUpgrade);
        if (!b) return false;
        takeButton(b, false);
        addIcon("icon_cancel_upgrade.png", false);
        return true;
    }
    const int kind = getBuildInfoType(building_->getType());
    // The two ranges take kinds 1 to 5 and 7 to 11. That leaves out kBuildInfoNone (0), the
    // builder hut (6) and the hero throne (13).
    const bool upgradable = (kind >= kBuildInfoDefence && kind <= kBuildInfoLaboratory) ||
                            (kind >= kBuildInfoSpellForge && kind <= kBuildInfoArmyCamp);
    if (building_->getUpgradeTag() || building_->getLevel() >= building_->getTopLevel() || !upgradable)
        return false;
    // Checked before the button is made, so a missing icon gives no node at all rather than a
    // blank button.
    if (!hasFrame("icon_upgrade.png")) return false;
    engine::ui::Button* b = makeButton(this, &UpgradeNode::onUpgradeSelected, kBuildInfoTagUpgrade);
    if (!b) return false;
    takeButton(b);
    return addIcon("icon_upgrade.png", true);
}

void UpgradeNode::onUpgradeSelected(engine::RefCounted* sender, engine::ui::ControlEvent) {
    widgetPlayButtonSound();
    report(sender);
}

// ---- gem finish or hero heal ----

bool AccelerationNode::addIconByType() {
    std::string price;
    float priceSize = 20;
    const char* caption = "ACCELERATE";
    // A running countdown means the button finishes the upgrade. Without one, the button can only
    // be a heal, and only for a throne.
    if (const unsigned seconds = building_->getUpgradeCountdown(); seconds > 0) {
        price = formatText("%d", Village::convertTimeToGem(seconds));
        if (building_->getType() == kBuildingHeroThrone)
            if (std::string vip = vipHealText(); !vip.empty()) price = vip;
    } else {
        auto* throne = dynamic_cast<HeroThroneBuilding*>(building_);
        if (!throne || !homeVillage) return false;
        int heroType = -1;
        // Finds the hero whose throne id is this building's id; heroType stays -1 when no hero
        // belongs to it.
        for (const auto& [type, hero] : homeVillage->heroes())
            if (hero && hero->getThroneID() == building_->getId()) {
                heroType = type;
                break;
            }
        // Stored on the throne because the bar asks it for the hero when the button is pressed. A
        // result of -1 is stored too, which clears an earlier hero.
        throne->setHeroID(heroType);
        Hero* hero = heroType >= 0 ? homeVillage->getHero(static_cast<uint16_t>(heroType)) : nullptr;
        if (!hero || hero->getIsFullHP()) return false;
        price = formatText("%d", hero->getResumeNeedGem());
        if (std::string vip = vipHealText(); !vip.empty()) price = vip;
        priceSize = 17;
        caption = "HEAL_NOW";
    }
    engine::ui::Button* b = makeButton(this, &AccelerationNode::onAccelerate, kBuildInfoTagAccelerate);
    if (!b) return false;
    takeButton(b);
    // Positions are shares of the button's size: on a button 100 high the price sits at 80 and the
    // caption at 25.
    price_ = addLabel(price, priceSize, 0.5f, 0.8f, 1);
    if (price_) price_->setColor(kWhite);
    addLabel(uiLabelFind(caption), 20, 0.5f, 0.25f, 2);
    // Hung on the button at z 0, so the price (z 1) and the caption (z 2) are drawn over it.
    addIcon("icon_gem.png", false);
    return true;
}

void AccelerationNode::onAccelerate(engine::RefCounted* sender, engine::ui::ControlEvent) { report(sender); }

// ---- clan troop request ----

bool ClanRequestNode::addIconByType() {
    // The request button needs all three: a building of the clan castle kind, a home village and a
    // clan.
    if (getBuildInfoType(building_->getType()) != kBuildInfoClanCastle || !homeVillage ||
        !homeVillage->hasClan())
        return false;
    if (!hasFrame("icon_request.png")) return false;
    engine::ui::Button* b = makeButton(this, &ClanRequestNode::onRequest, kBuildInfoTagClanRequest);
    if (!b) return false;
    takeButton(b);
    return addIcon("icon_request.png", false);
}

void ClanRequestNode::onRequest(engine::RefCounted* sender, engine::ui::ControlEvent) { report(sender); }

// ---- the building's own function ----

const char* FuncNode::iconOf(int buildInfoType) {
    // A null result is how addIconByType learns that a kind has no function of its own, as with
    // defences, storages or walls.
    switch (buildInfoType) {
        case kBuildInfoLaboratory:
            return "icon_laboratory.png";
        case kBuildInfoSpellForge:
            return "spell_train.png";
        case kBuildInfoClanCastle:
            return "icon_clan.png";
        case kBuildInfoBarrack:
            return "icon_train.png";
        case kBuildInfoArmyCamp:
            return "icon_quick_train.png";
        default:
            return nullptr;
    }
}

bool FuncNode::addIconByType() {
    const char* icon = iconOf(getBuildInfoType(building_->getType()));
    // A building under construction or upgrade cannot perform its function, so the button is left
    // out until the row is made again.
    if (building_->isConstructBuilding() || building_->getUpgradeTag() || !icon || !hasFrame(icon))
        return false;
    engine::ui::Button* b = makeButton(this, &FuncNode::onFuncSelected, kBuildInfoTagFunction);
    if (!b) return false;
    takeButton(b);
    return addIcon(icon, true);
}

void FuncNode::onFuncSelected(engine::RefCounted* sender, engine::ui::ControlEvent) { report(sender); }

// ---- x-bow refill ----

bool XBowLoadNode::addIconByType() {
    auto* xbow = dynamic_cast<XBowBuilding*>(building_);
    // The cast picks out x-bows, and a full one needs no refill button.
    if (!xbow || xbow->isConstructBuilding() || xbow->isXbowBulletFull() || !hasFrame("icon_xbow_upload.png"))
        return false;
    engine::ui::Button* b = makeButton(this, &XBowLoadNode::onXBowSelected, kBuildInfoTagXBowLoad);
    if (!b) return false;
    takeButton(b);
    const unsigned price = xbow->getUploadResourceNumber();
    price_ = addLabel(formatText("%d", price), 13, 0.5f, 0.8f, 1);
    if (price_) {
        // The price is in the resource named by the x-bow's table entry. Red marks a shortfall but
        // does not disable the button; the bar decides on the press how the refill is paid.
        const bool payable =
            homeVillage && homeVillage->judgeResource(xbow->getEntry()->AmmoResource, price, true);
        price_->setColor(payable ? kWhite : kRed);
    }
    return addIcon("icon_xbow_upload.png", false);
}

void XBowLoadNode::onXBowSelected(engine::RefCounted* sender, engine::ui::ControlEvent) { report(sender); }

// ---- the row of walls ----

bool WallSelector::addIconByType() {
    if (!hasFrame("icon_wall_horizontal.png")) return false;
    engine::ui::Button* b = makeButton(this, &WallSelector::onWallSelected, kBuildInfoTagWallRow);
    if (!b) return false;
    takeButton(b);
    return addIcon("icon_wall_horizontal.png", false, kWallIconTag);
}

void WallSelector::onWallSelected(engine::RefCounted* sender, engine::ui::ControlEvent) {
    widgetPlayButtonSound();
    report(sender);
    // Looked up after report, so the icons changed below are those of the row as it stands once
    // the delegate has acted.
    BuildingInfoLayer* bar = barServices().homeBar ? barServices().homeBar() : nullptr;
    engine::Node* icons = bar ? bar->getIconNode() : nullptr;
    if (!icons) return;
    // The nodes are hidden, not removed, so they stay in the bar's list and this node stays in the
    // tree.
    for (int tag : {kBuildInfoTagInfo, kBuildInfoTagWallRow, kBuildInfoTagUpgrade})
        if (engine::Node* n = icons->childByTag(tag)) n->setVisible(false);
    // The turn button calls back into this node, so this node has to outlive it.
    engine::ui::Button* turn = makeButton(this, &WallSelector::onRotateWalls, kBuildInfoTagWallTurn);
    if (!turn) return;
    if (engine::Sprite* icon = hasFrame("icon_wall_turn.png")
                                   ? engine::Sprite::createWithFrameName("icon_wall_turn.png")
                                   : nullptr) {
        icon->setPosition(engine::Vec2(turn->contentSize().width / 2, turn->contentSize().height / 2));
        turn->addChild(icon, 0, kWallIconTag);
    }
    // Centred across the visible width and 10 above one background height: a background 90 high
    // puts the button at y 100.
    const float backgroundHeight =
        turn->currentBackground() ? turn->currentBackground()->contentSize().height : 0;
    turn->setPosition(
        engine::Vec2(engine::Director::instance().visibleSize().width / 2, backgroundHeight + 10));
    // Added to the icon node but not to the bar's button list, so the bar's layout and slide pass
    // it over, yet it goes away with the icon node.
    icons->addChild(turn, 0);
}

void WallSelector::onRotateWalls(engine::RefCounted* sender, engine::ui::ControlEvent) {
    widgetPlayButtonSound();
    report(sender);
}

// ---- clearing an obstacle ----

ClearNode* ClearNode::create(Obstacle* obstacle) {
    // Follows BarNode::create, but for an obstacle: a failed init deletes the node, a good one is
    // handed to the engine's reference counting.
    auto* node = new ClearNode();
    if (!node->initWith(obstacle)) {
        delete node;
        return nullptr;
    }
    return engine::manage(node);
}

bool ClearNode::initWith(Obstacle* obstacle) {
    // The table entry is tested here because addIconByType reads it without a check of its own.
    if (!engine::Node::init() || !obstacle || !obstacle->getEntry()) return false;
    obstacle_ = obstacle;
    return addIconByType();
}

bool ClearNode::addIconByType() {
    const ObstacleEntry* entry = obstacle_->getEntry();
    engine::ui::Button* b = makeButton(this, &ClearNode::onClearSelected, kBuildInfoTagClear);
    if (!b) return false;
    takeButton(b);
    if (entry->ClearResource == kResourceGold) {
        addIcon("icon_gold.png", false);
    } else if (entry->ClearResource == kResourceElixir) {
        addIcon("icon_elixir.png", false);
    } else {
        // Obstacles are expected to cost gold or elixir. Another resource is logged and passed to
        // failedCheck, and no icon is added for it.
        engine::log("Assert failed: %s\n", "invalide resource type when clear obstacle");
        engine::failedCheck("Classes/UI/BuildingInfo/ClearNode", "init", 50);
    }
    price_ = addLabel(formatText("%d", entry->ClearCost), 13, 0.5f, 0.8f, 1);
    // The share 1 / 4.5 is about 0.22, so on a button 90 high the caption sits at 20.
    addLabel(uiLabelFind("CLEAR"), 19, 0.5f, 1 / 4.5f, 2);
    return true;
}

void ClearNode::onClearSelected(engine::RefCounted* sender, engine::ui::ControlEvent) {
    // Stops a second touch from asking for the same obstacle twice while the bar slides away. The
    // flag is not reset, so another clearing needs a new node.
    if (pressed_) return;
    report(sender);
    pressed_ = true;
}

}  // namespace Game
