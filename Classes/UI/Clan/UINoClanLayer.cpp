/*
 * Runs the window of a player without a clan, with one tab to join a suggested clan, one to create
 * a clan and one to search. Requests go to the home village; the replies come back through the
 * observer callbacks, which store the records and reload a table. tab_ names the open tab,
 * listMode_ the list the tables read, and the chosen flags tell for each list whether its clans or
 * the members of one picked clan are on screen. Code that switches lists sets listMode_, the flags
 * and cellCount_ before reloadData, because the table asks back through tableCellAtIndex.
 */
#include "UI/Clan/UINoClanLayer.h"

#include <utility>

#include "Base/TextConvert.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "UI/Clan/ClanScreen.h"
#include "UI/Clan/UIClanInfoLayer.h"
#include "UI/Clan/UIClanMemberLayer.h"
#include "UI/Clan/UIOptionPopOutLayer.h"
#include "Village/Village.h"
#include "Widgets/StrokeLabel.h"
#include "engine/director.h"

namespace Game {

namespace {

constexpr float kTabCaptionSize = 23, kCaptionSize = 20, kApplyCaptionSize = 18;

// Layout nodes may be null, so both helpers accept that and the callers need no checks of their
// own.
void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

void enable(engine::ui::MenuItem* item, bool enabled) {
    if (item) item->setEnabled(enabled);
}

}  // namespace

// Subscribing here puts the observer in place before loadContent sends its first request. Without
// a home village there is no subscription.
UINoClanLayer::UINoClanLayer() {
    if (Village* home = clanHomeVillage()) holdVillageRegistration(home->subscribeVillageObserver(this));
}

// Built on the first call and shared by later windows. The strings are the names the layout uses
// for its nodes and control handlers, so a renamed string leaves its member unbound.
const engine::layout::Bindings<UINoClanLayer>& UINoClanLayer::bindings() {
    using W = UINoClanLayer;
    static const auto table = popupBindings()
                                  .member("backButton", &W::backButton_)
                                  .member("tabMenu", &W::tabMenu_)
                                  .member("tabJoin", &W::tabJoin_)
                                  .member("tabCreate", &W::tabCreate_)
                                  .member("tabSearch", &W::tabSearch_)
                                  .member("tableViewNode", &W::tableViewNode_)
                                  .member("createClanLayer", &W::createClanLayer_)
                                  .member("creationLayer", &W::creationLayer_)
                                  .member("clanNameLabel", &W::clanNameLabel_)
                                  .member("clanNameEditSprite", &W::clanNameEditSprite_)
                                  .member("logoLabel", &W::logoLabel_)
                                  .member("clanLogoSprite", &W::clanLogoSprite_)
                                  .member("browseClanLogosButton", &W::browseClanLogosButton_)
                                  .member("descriptionLabel", &W::descriptionLabel_)
                                  .member("clanDescripEditSprite", &W::clanDescripEditSprite_)
                                  .member("requirementLabel", &W::requirementLabel_)
                                  .member("requirement", &W::requirement_)
                                  .member("leftRequirementButton", &W::leftRequirementButton_)
                                  .member("rightRequirementButton", &W::rightRequirementButton_)
                                  .member("pointRequiredLabel", &W::pointRequiredLabel_)
                                  .member("pointRequirement", &W::pointRequirement_)
                                  .member("leftPointRequirementButton", &W::leftPointRequirementButton_)
                                  .member("rightPointRequirementButton", &W::rightPointRequirementButton_)
                                  .member("createClanButton", &W::createClanButton_)
                                  .member("logoSelectionLayer", &W::logoSelectionLayer_)
                                  .member("logoSelectionLabel", &W::logoSelectionLabel_)
                                  .member("searchClanLayer", &W::searchClanLayer_)
                                  .member("searchLabel", &W::searchLabel_)
                                  .member("searchEditSprite", &W::searchEditSprite_)
                                  .member("searchButton", &W::searchButton_)
                                  .member("clanDetailLayer", &W::clanDetailLayer_)
                                  .member("myClanBackgroundSprite", &W::myClanBackgroundSprite_)
                                  .member("detail_clanLogoSprite", &W::detail_clanLogoSprite_)
                                  .member("detail_clanNameLabel", &W::detail_clanNameLabel_)
                                  .member("pointLabel", &W::pointLabel_)
                                  .member("point", &W::point_)
                                  .member("memberLabel", &W::memberLabel_)
                                  .member("member", &W::member_)
                                  .member("typeLabel", &W::typeLabel_)
                                  .member("type", &W::type_)
                                  .member("detail_requirementLabel", &W::detail_requirementLabel_)
                                  .member("detail_requirement", &W::detail_requirement_)
                                  .member("detail_descriptionLabel", &W::detail_descriptionLabel_)
                                  .member("joinButton", &W::joinButton_)
                                  .control("onSearch", &W::onSearch)
                                  .control("onBrowseClanLogos", &W::onBrowseClanLogos)
                                  .control("onLeftRequirement", &W::onLeftRequirement)
                                  .control("onRightRequirement", &W::onRightRequirement)
                                  .control("onLeftPointRequirement", &W::onLeftPointRequirement)
                                  .control("onRightPointRequirement", &W::onRightPointRequirement)
                                  .control("onCreateClan", &W::onCreateClan)
                                  .control("onSelectLogo", &W::onSelectLogo)
                                  .control("onJoinClan", &W::onJoinClan);
    return table;
}

// The tabs are menu items and are resolved here by name, apart from the control handlers in the
// table above. Another target or an unknown name gives an empty callback. The lambdas hold a plain
// pointer to the window, so they are valid only as long as it lives.
engine::layout::MenuCallback UINoClanLayer::resolveMenu(engine::RefCounted* target, std::string_view name) {
    if (target != static_cast<engine::RefCounted*>(this)) return {};
    if (name == "onTabJoin") return [this](engine::RefCounted* sender) { onTabJoin(sender); };
    if (name == "onTabCreate") return [this](engine::RefCounted* sender) { onTabCreate(sender); };
    if (name == "onTabSearch") return [this](engine::RefCounted* sender) { onTabSearch(sender); };
    return {};
}

// The castle is stored in the holder first, since close() reads it from there. The order inside
// the lambda matters: setStaticLabels resets the chosen flags and setEditBox creates the fields,
// and loadContent then hides or shows those fields; run earlier, it would miss them.
UINoClanNode* UINoClanLayer::initUINoClanLayer(Building* castle) {
    UINoClanNode* owner = UINoClanNode::create();
    if (!owner) return nullptr;
    owner->setBuilding(castle);
    return openIn(owner, kLayout, [](UINoClanLayer& w) {
        w.tweakForAndroid();
        w.setStaticLabels();
        w.setEditBox();
        w.loadContent(TabType_NOCLAN_Join);
    });
}

void UINoClanLayer::onLoaded(engine::Node* node, engine::layout::NodeLoader* loader) {
    PopupWindowBase::onLoaded(node, loader);
    // Only the load of the window itself replaces the buttons, not that of other nodes, and the
    // null checks below keep a repeated call from replacing them twice.
    if (node != this) return;
    // Close and back of the window's own, with a larger touch area.
    if (!ownClose_)
        ownClose_ = replaceWithExpandButton(
            closeButton_.get(), "button_close.png", this,
            [this](engine::RefCounted* sender, engine::ui::ControlEvent event) { onClose(sender, event); },
            kWindowTouchPriority, kExpand, 1);
    if (!ownBack_)
        ownBack_ = replaceWithExpandButton(
            backButton_.get(), "back_button.png", this,
            [this](engine::RefCounted* sender, engine::ui::ControlEvent event) { onBack(sender, event); },
            kWindowTouchPriority, kExpand, 1);
}

// Gives the tabs, the two own buttons and the inputs their place relative to the window. The value
// one below kWindowTouchPriority is also what the tables and the badge browser are created with,
// so a change here has to be made there too.
void UINoClanLayer::lowerControls() {
    PopupWindow::lowerControls();
    const int priority = kWindowTouchPriority - 1;
    if (tabMenu_) tabMenu_->setTouchPriority(priority);
    for (ExpandControlButton* b : {ownClose_.get(), ownBack_.get()})
        if (b) b->setTouchPriority(priority);
    clanwindow::raiseInput(nameField_.get());
    clanwindow::raiseInput(descriptionArea_.get());
    clanwindow::raiseInput(searchField_.get());
}

void UINoClanLayer::tweakForAndroid() {
    // A result of 0 leaves both scale factors as they were; otherwise the same factor serves both
    // axes and is used later to place bubbles and to report the window's corner.
    if (const float s = clanwindow::fitToScreenHeight(backgroundSprite_.get())) scaleX_ = scaleY_ = s;
}

// Badges count from 1 and the vector from 0: badge 1 is badgeButtons_[0]. Zero, negative numbers
// and numbers past the end give null.
engine::ui::Button* UINoClanLayer::badgeButton(int n) const {
    if (n < 1 || n > static_cast<int>(badgeButtons_.size())) return nullptr;
    return badgeButtons_[n - 1].get();
}

void UINoClanLayer::setBack(bool visible) {
    // Before onLoaded has made the enlarged button, or if that failed, the layout's own back
    // button is switched instead.
    show(ownBack_ ? static_cast<engine::Node*>(ownBack_.get()) : backButton_.get(), visible);
}

// Besides the texts this resets the state of the creation form: join type, required trophies and
// badge, together with both chosen flags. It is meant to run once for a window, because the
// captions, the price and the coin are added as new children and a second call would stack them.
void UINoClanLayer::setStaticLabels() {
    setBack(false);
    chosenRecommended_ = chosenSearched_ = false;
    clanwindow::addCaption(tabJoin_.get(), uiLabelFind("JOIN_CLAN"), kTabCaptionSize, 0);
    clanwindow::addCaption(tabCreate_.get(), uiLabelFind("CREATE_CLAN"), kTabCaptionSize, 0);
    clanwindow::addCaption(tabSearch_.get(), uiLabelFind("SEARCH_CLAN"), kTabCaptionSize, 0);

    const std::pair<engine::TextLabel*, const char*> plain[] = {
        {clanNameLabel_.get(), "CLAN_NAME"},           {logoLabel_.get(), "CLAN_MARK"},
        {descriptionLabel_.get(), "CLAN_DESCRIPTION"}, {requirementLabel_.get(), "JOIN_CONDITION"},
        {pointRequiredLabel_.get(), "JOIN_POINT"},     {logoSelectionLabel_.get(), "LOGO_INSTRUCTION"},
        {searchLabel_.get(), "SEARCH_CLANS"}};
    for (const auto& [l, key] : plain) setLabel(l, false, key);
    joinType_ = ClanJoinType_Free;
    setText(requirement_.get(), clanJoinTypeText(joinType_));
    trophies_ = 0;
    setText(pointRequirement_.get(), formatTextCut(kTextBuffer, "%d", trophies_));

    clanwindow::addCaption(browseClanLogosButton_.get(), uiLabelFind("BROWSE"), kCaptionSize, 1);
    if (createClanButton_) {
        const engine::Size s = createClanButton_->contentSize();
        if (engine::TextLabel* price = engine::TextLabel::create(
                formatTextCut(kTextBuffer, "%d", getEstablishClanCostGold()), kFont, kCaptionSize)) {
            price->setColor(engine::Color3B{255, 255, 255});
            Base::addStroke(price, engine::Color3B{0, 0, 0});
            // Price and coin share the button as fractions of its size: on a button 200 wide the
            // price sits at 70 and the coin at 160.
            price->setPosition(engine::Vec2(0.35f * s.width, 0.5f * s.height));
            createClanButton_->addChild(price, 1);
        }
        if (engine::Sprite* gold = engine::Sprite::createWithFrameName("icon_gold.png")) {
            gold->setPosition(engine::Vec2(0.8f * s.width, 0.5f * s.height));
            createClanButton_->addChild(gold, 1);
        }
    }
    badge_ = kStartBadge;
    if (clanLogoSprite_) clanLogoSprite_->setDisplayFrameWithName(getLogoFile(badge_));
    clanwindow::addCaption(searchButton_.get(), uiLabelFind("SEARCH_BUTTON"), kCaptionSize, 1);

    const std::pair<engine::TextLabel*, const char*> outlined[] = {
        {pointLabel_.get(), "TOTAL_POINT"},
        {memberLabel_.get(), "MEMBER_COUNT"},
        {typeLabel_.get(), "TYPE"},
        {detail_requirementLabel_.get(), "CUP_NEED"}};
    for (const auto& [l, key] : outlined) setLabel(l, true, key);
    // Created empty because its text depends on the join type of the picked clan; showChosen fills
    // it and clearClanDetailDisplayed empties it.
    joinCaption_ = clanwindow::addCaption(joinButton_.get(), "", kCaptionSize, 1);

    // One handler serves all badge buttons; onSelectLogo tells them apart by their tags.
    badgeButtons_ = clanwindow::buildBadgeBrowser(
        logoSelectionLayer_.get(), kWindowTouchPriority - 1, this,
        [this](engine::RefCounted* sender, engine::ui::ControlEvent e) { onSelectLogo(sender, e); });
}

void UINoClanLayer::setEditBox() {
    nameField_ =
        clanwindow::addLineField(clanNameEditSprite_.get(), "PLACEHOLDER_CLANNAME", clanwindow::kNameBytes);
    descriptionArea_ = clanwindow::addDescriptionArea(clanDescripEditSprite_.get());
    searchField_ = clanwindow::addLineField(searchEditSprite_.get(), "PLACEHOLDER_SEARCHCLAN", 0);
}

// Sets all three inputs on each call, so a caller states the whole picture and no field is left
// over from the previous tab.
void UINoClanLayer::showInputs(bool name, bool description, bool search) {
    clanwindow::showInput(nameField_.get(), name);
    clanwindow::showInput(descriptionArea_.get(), description);
    clanwindow::showInput(searchField_.get(), search);
}

// clanTable_ carries the recommended clans. The old table leaves the tree and the pointer is
// cleared before the check for tableViewNode_, so an early return leaves no stale table behind.
// Its height comes from the detail layer when there is one.
void UINoClanLayer::renewClanTable() {
    if (clanTable_) clanTable_->removeFromParentAndCleanup(true);
    clanTable_ = nullptr;
    if (!tableViewNode_) return;
    const engine::Size size(tableViewNode_->contentSize().width, clanDetailLayer_
                                                                     ? clanDetailLayer_->contentSize().height
                                                                     : tableViewNode_->contentSize().height);
    clanTable_ = clanwindow::addTable(tableViewNode_.get(), size, this, this, kWindowTouchPriority - 1);
}

// listTable_ carries the searched clans and also the members of the picked clan, for either list.
// It has the same parent as clanTable_ and so can cover the same area, which is why the tab
// handlers show one and hide the other.
void UINoClanLayer::renewListTable() {
    if (listTable_) listTable_->removeFromParentAndCleanup(true);
    listTable_ = nullptr;
    if (!tableViewNode_) return;
    listTable_ = clanwindow::addTable(tableViewNode_.get(), tableViewNode_->contentSize(), this, this,
                                      kWindowTouchPriority - 1);
}

// First fill of a fresh window; any value other than the create and search tabs opens the join
// tab. It only disables the opened tab's item and hides what does not belong to it. It does not
// enable the other items or show hidden layers again, so later switches go through the onTab
// handlers.
void UINoClanLayer::loadContent(int tab) {
    renewClanTable();
    renewListTable();
    show(listTable_.get(), false);
    showInputs(false, false, false);
    if (tab == TabType_NOCLAN_Create) {
        enable(tabCreate_.get(), false);
        tab_ = TabType_NOCLAN_Create;
        show(clanDetailLayer_.get(), false);
        show(searchClanLayer_.get(), false);
        showInputs(true, true, false);
    } else if (tab == TabType_NOCLAN_Search) {
        enable(tabSearch_.get(), false);
        tab_ = TabType_NOCLAN_Search;
        listMode_ = kListSearched;
        show(createClanLayer_.get(), false);
        show(clanDetailLayer_.get(), false);
        showInputs(false, false, true);
    } else {
        enable(tabJoin_.get(), false);
        // A null text asks for the recommended clans. The code sent along comes back with the
        // reply, and onClanGoogleResponse uses it to choose the list.
        if (Village* home = clanHomeVillage()) home->googleClan(nullptr, kListRecommended);
        tab_ = TabType_NOCLAN_Join;
        listMode_ = kListRecommended;
        show(createClanLayer_.get(), false);
        show(searchClanLayer_.get(), false);
        show(clanDetailLayer_.get(), false);
    }
    if (clanTable_) clanTable_->reloadData();
}

engine::Size UINoClanLayer::cellSizeForTable(engine::ui::TableView*) {
    return clanwindow::rowSize(tableViewNode_.get());
}

// Builds or refills one row for both tables. The row kind follows from showsMembers(), and an
// index outside the current list gives a cell without a row instead of reading past the vector.
// rebuild_ forces a new cell for one call and is then cleared; it is set when the row kind
// changes, since a reused cell can hold the other kind of row.
engine::ui::TableViewCell* UINoClanLayer::tableCellAtIndex(engine::ui::TableView* table, long idx) {
    if (listMode_ != kListRecommended && listMode_ != kListSearched)
        return engine::ui::TableViewCell::create();
    const auto& clans = this->clans(listMode_);
    const auto& members = this->members(listMode_);
    const bool memberRow = showsMembers() && idx >= 0 && idx < static_cast<long>(members.size());
    const bool clanRow = !showsMembers() && idx >= 0 && idx < static_cast<long>(clans.size());
    // Places run against the index: with 30 members, row 0 shows place 30 and row 29 shows place
    // 1.
    const int n = static_cast<int>(members.size());
    engine::ui::TableViewCell* cell = rebuild_ ? nullptr : table->dequeueCell();
    if (cell) {
        // memberRow and clanRow exclude each other, so at most one of the two refills takes place.
        if (auto* m = dynamic_cast<UIClanMemberNode*>(cell->childByTag(kMemberRowTag)); m && memberRow)
            m->setData(members[idx], n - static_cast<int>(idx));
        if (auto* c = dynamic_cast<UIClanInfoNode*>(cell->childByTag(kCellLayerTag)); c && clanRow)
            c->setData(clans[idx]);
        return cell;
    }
    rebuild_ = false;
    cell = engine::ui::TableViewCell::create();
    if (!cell) return nullptr;
    if (memberRow) {
        if (UIClanMemberNode* row = UIClanMemberLayer::initUIClanMemberLayer(
                members[idx], n - static_cast<int>(idx), this, MemberListScrollView_None))
            cell->addChild(row, 0, kMemberRowTag);
    } else if (clanRow) {
        if (UIClanInfoNode* row = UIClanInfoLayer::initUIClanInfoLayer(
                clans[idx], this, static_cast<ClanListScrollView>(listMode_)))
            cell->addChild(row, 0, kCellLayerTag);
    }
    return cell;
}

// While clans are listed, a touch picks one and switches to its details and members. While members
// are listed, it toggles the option bubble of the touched member.
void UINoClanLayer::tableCellTouched(engine::ui::TableView*, engine::ui::TableViewCell* cell) {
    if (!cell || (listMode_ != kListRecommended && listMode_ != kListSearched)) return;
    const long i = cell->idx();
    if (!showsMembers()) {
        auto* row = dynamic_cast<UIClanInfoNode*>(cell->childByTag(kCellLayerTag));
        const auto& clans = this->clans(listMode_);
        if (!row || i < 0 || i >= static_cast<long>(clans.size())) return;
        rebuild_ = true;
        clearClanDetailDisplayed();
        // A copy, because displayClanDetailSelected takes a changeable reference and the entry in
        // the stored list must stay as received.
        protocol::clan_summary_record_entry chosen = clans[i];
        displayClanDetailSelected(chosen, row->getClanListSV());
        return;
    }
    // Touching row 3 opens its bubble and touching it again closes it. Touching row 5 instead
    // removes the old bubble here, clears the flag and goes on to open a new one.
    if (i != lastTouched_) {
        destroyOption();
        bubbleShown_ = false;
    }
    if (bubbleShown_) {
        engine::log("DESTROY OPTION!!!");
        destroyOption();
        bubbleShown_ = false;
        return;
    }
    lastTouched_ = i;
    const auto& members = this->members(listMode_);
    if (i < 0 || i >= static_cast<long>(members.size()) || !clanDetailLayer_) return;
    const protocol::clan_member_record_entry m = members[i];
    const std::string name = recordText(m.name);
    if (UIOptionPopOutLayer* bubble =
            UIOptionPopOutLayer::initUIOptionPopOutLayer(m.uid, name.c_str(), parent())) {
        // The touched point was converted by onTouchBegan for this window's scale; the table
        // itself reports only the cell.
        bubble->setPosition(lastTouchPoint_);
        clanDetailLayer_->addChild(bubble, kBubbleZ, kOptionBubbleTag);
    }
    bubbleShown_ = true;
}

// The bubble is a child of the detail layer, not of the table, so it would stay in place while its
// row moves away. Scrolling removes it instead.
void UINoClanLayer::scrollViewDidScroll(engine::ui::ScrollView*) {
    destroyOption();
    bubbleShown_ = false;
}

bool UINoClanLayer::onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) {
    // Stored before the base class decides about the touch, so tableCellTouched finds the point
    // whatever that answer is.
    if (touch)
        lastTouchPoint_ = clanwindow::bubblePoint(clanDetailLayer_.get(), backgroundSprite_.get(), scaleY_,
                                                  touch->location());
    return PopupWindow::onTouchBegan(touch, event);
}

clanwindow::DetailPanel UINoClanLayer::detailPanel() const {
    // The pointers are matched by position, so their order has to follow DetailPanel. Some may be
    // null if the layout lacks the node.
    return {
        detail_clanLogoSprite_.get(), detail_clanNameLabel_.get(),   point_.get(), member_.get(), type_.get(),
        detail_requirement_.get(),    detail_descriptionLabel_.get()};
}

// Switches a list from its clans to one picked clan. The list table is dropped here and comes back
// in onClanMemberResponse, once the members arrive. The chosen flag has to be set before
// listClanMember is called, because the reply is shown only while the list is in its member view.
void UINoClanLayer::displayClanDetailSelected(protocol::clan_summary_record_entry& clan,
                                              ClanListScrollView list) {
    setBack(true);
    if (listTable_) listTable_->removeFromParentAndCleanup(true);
    listTable_ = nullptr;
    if (list == kListRecommended) {
        chosenRecommended_ = true;
        show(searchClanLayer_.get(), false);
        if (!chosenSearched_) rebuild_ = true;
    } else if (list == kListSearched) {
        chosenSearched_ = true;
        show(searchClanLayer_.get(), false);
        rebuild_ = true;
    }
    // The slot is the list code minus 1. onTabJoin reads slot 0 and onTabSearch slot 1, so this
    // relies on the two codes being 1 and 2.
    if (list == kListRecommended || list == kListSearched) chosenClans_[list - 1] = clan;
    showChosen(clan);
    show(clanTable_.get(), false);
    showInputs(false, false, false);
    if (list == kListRecommended || list == kListSearched)
        if (Village* home = clanHomeVillage()) home->listClanMember(clan.id, list);
}

// Fills the detail panel and caches what onJoinClan needs. The tab handlers call it again when the
// player returns to a tab with a picked clan; that makes the join button act on the clan now on
// display and not on the one picked in the other tab.
void UINoClanLayer::showChosen(const protocol::clan_summary_record_entry& clan) {
    show(clanDetailLayer_.get(), true);
    clanwindow::showDetail(detailPanel(), clan);
    const uint8_t joinType = clan.joinType;
    if (joinCaption_) {
        const bool apply = joinType == ClanJoinType_OnlyInvite;
        joinCaption_->setString(uiLabelFind(apply ? "APPLY_FOR_JOIN" : "JOIN"));
        joinCaption_->setFontSize(apply ? kApplyCaptionSize : kCaptionSize);
    }
    chosenId_ = clan.id;
    chosenJoinType_ = joinType;
    chosenRequired_ = clan.requiredPoint;
    // Taken as int so that the result can go below zero: 50 places with 47 members leave 3, with
    // 51 members -1, and onJoinClan treats 0 and less as full.
    chosenFree_ = int{clan.memberCapacity} - int{clan.memberCurrent};
}

void UINoClanLayer::clearClanDetailDisplayed() {
    clanwindow::clearDetail(detailPanel());
    if (joinCaption_) joinCaption_->setString("");
}

// Stores the members under the list they were requested for. A null pointer counts as an empty
// reply and clears the stored list. Only a reply for the list on screen touches the table, and
// cellCount_ is set before the reload that depends on it.
void UINoClanLayer::onClanMemberResponse(uint32_t code, protocol::clan_member_record_entry* members,
                                         uint32_t count) {
    if (code != kListRecommended && code != kListSearched) return;
    if (!members) count = 0;
    auto& list = code == kListRecommended ? recommendedMembers_ : searchedMembers_;
    list.assign(members, members + count);
    // A reply for the list on screen fills a new table; the other waits for its tab.
    if (static_cast<int>(code) != listMode_ || !showsMembers()) return;
    cellCount_ = count;
    renewListTable();
    if (listTable_) listTable_->reloadData();
}

void UINoClanLayer::onClanGoogleResponse(uint32_t code, protocol::clan_summary_record_entry* clans,
                                         uint32_t count) {
    if (code != kListRecommended && code != kListSearched) return;  // another screen's look-up
    // An empty result only prompts; the clans found earlier stay in their list.
    if (!clans || count == 0) {
        Village::showPrompt("%s", uiLabelFind("NO_CLAN_SEARCHED"));
        return;
    }
    auto& list = code == kListRecommended ? recommended_ : searched_;
    list.assign(clans, clans + count);
    // Shown at once when its tab shows its clan list.
    const int tab = code == kListRecommended ? TabType_NOCLAN_Join : TabType_NOCLAN_Search;
    // While a picked clan covers the list, the new clans are just stored; onBack counts and loads
    // them when the player returns.
    if (tab_ != tab || chosen(static_cast<int>(code))) return;
    listMode_ = static_cast<int>(code);
    cellCount_ = count;
    rebuild_ = true;
    // Each clan list has its own table: recommended clans go to clanTable_, searched ones to
    // listTable_.
    engine::ui::TableView* table = code == kListRecommended ? clanTable_.get() : listTable_.get();
    if (table) table->reloadData();
}

// An empty field sends nothing. The text is copied before the request, and the field is cleared
// afterwards for the next search.
void UINoClanLayer::onSearch(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    if (!searchField_ || searchField_->inputText().empty()) return;
    const std::string text = searchField_->inputText();
    if (Village* home = clanHomeVillage()) home->googleClan(text.c_str(), kListSearched);
    searchField_->setString("");
}

// Run by the tab handlers and onBack before they change anything. The -1 matches no row, so the
// first touch in the next list counts as a new row.
void UINoClanLayer::leaveTab() {
    destroyOption();
    bubbleShown_ = false;
    lastTouched_ = -1;
}

// Restores the tab as it was left: the clan list, or the picked clan with its members. It works
// from the stored lists and sends no request. The member view uses listTable_, the clan view
// clanTable_, and the other one is hidden.
void UINoClanLayer::onTabJoin(engine::RefCounted*) {
    engine::log("join clan");
    playClick();
    leaveTab();
    showInputs(false, false, false);
    listMode_ = kListRecommended;
    if (!chosenRecommended_) {
        setBack(false);
        show(clanDetailLayer_.get(), false);
        cellCount_ = static_cast<long>(recommended_.size());
        show(listTable_.get(), false);
        renewClanTable();
        rebuild_ = true;
        if (clanTable_) clanTable_->reloadData();
    } else {
        setBack(true);
        showChosen(chosenClans_[0]);
        cellCount_ = static_cast<long>(recommendedMembers_.size());
        show(clanTable_.get(), false);
        renewListTable();
        rebuild_ = true;
        if (listTable_) listTable_->reloadData();
    }
    // tab_ still names the tab being left, which tells which item to enable and which layer to
    // hide. It may therefore change only at the end; the other two tab handlers follow the same
    // order.
    if (tab_ == TabType_NOCLAN_Create) {
        enable(tabJoin_.get(), false);
        enable(tabCreate_.get(), true);
        show(createClanLayer_.get(), false);
    } else if (tab_ == TabType_NOCLAN_Search) {
        enable(tabJoin_.get(), false);
        enable(tabSearch_.get(), true);
        // With a searched clan picked, the search layer was already hidden when its details
        // opened.
        if (!chosenSearched_) show(searchClanLayer_.get(), false);
    }
    tab_ = TabType_NOCLAN_Join;
}

// Opens on the form itself, not on the badge browser, even if the browser was open when the tab
// was left. Join type, trophies and badge keep the values set before. Both tables are only hidden;
// the other tab handlers create new ones as they need them.
void UINoClanLayer::onTabCreate(engine::RefCounted*) {
    engine::log("create clan");
    playClick();
    leaveTab();
    showInputs(true, true, false);
    setBack(false);
    if (tab_ == TabType_NOCLAN_Join) {
        enable(tabCreate_.get(), false);
        enable(tabJoin_.get(), true);
    } else if (tab_ == TabType_NOCLAN_Search) {
        enable(tabCreate_.get(), false);
        enable(tabSearch_.get(), true);
        show(searchClanLayer_.get(), false);
    }
    tab_ = TabType_NOCLAN_Create;
    show(logoSelectionLayer_.get(), false);
    show(clanDetailLayer_.get(), false);
    show(createClanLayer_.get(), true);
    show(creationLayer_.get(), true);
    show(clanTable_.get(), false);
    show(listTable_.get(), false);
}

// Both states of this tab use listTable_, so it is renewed in either case and only the count
// differs: searched_ for the clan list, searchedMembers_ for a picked clan.
void UINoClanLayer::onTabSearch(engine::RefCounted*) {
    engine::log("search clan");
    playClick();
    leaveTab();
    listMode_ = kListSearched;
    if (!chosenSearched_) {
        showInputs(false, false, true);
        setBack(false);
        show(clanDetailLayer_.get(), false);
        show(searchClanLayer_.get(), true);
        cellCount_ = static_cast<long>(searched_.size());
    } else {
        showInputs(false, false, false);
        setBack(true);
        show(searchClanLayer_.get(), false);
        showChosen(chosenClans_[1]);
        cellCount_ = static_cast<long>(searchedMembers_.size());
    }
    renewListTable();
    rebuild_ = true;
    if (listTable_) listTable_->reloadData();
    show(clanTable_.get(), false);
    if (tab_ == TabType_NOCLAN_Join) {
        enable(tabSearch_.get(), false);
        enable(tabJoin_.get(), true);
    } else if (tab_ == TabType_NOCLAN_Create) {
        enable(tabSearch_.get(), false);
        enable(tabCreate_.get(), true);
        show(createClanLayer_.get(), false);
    }
    tab_ = TabType_NOCLAN_Search;
}

// Leaves the picked clan and shows the clan list of the current tab again. Only this tab's chosen
// flag is cleared, so a clan picked in the other tab stays open there. The create tab hides the
// back button and has no branch here.
void UINoClanLayer::onBack(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    leaveTab();
    if (tab_ == TabType_NOCLAN_Join) {
        setBack(false);
        chosenRecommended_ = false;
        show(clanDetailLayer_.get(), false);
        show(listTable_.get(), false);
        cellCount_ = static_cast<long>(recommended_.size());
        renewClanTable();
        rebuild_ = true;
        if (clanTable_) clanTable_->reloadData();
    } else if (tab_ == TabType_NOCLAN_Search) {
        rebuild_ = true;
        setBack(false);
        chosenSearched_ = false;
        show(clanDetailLayer_.get(), false);
        show(searchClanLayer_.get(), true);
        showInputs(false, false, true);
        // The flag was cleared above, so the rows are clans again and the count has to come from
        // searched_, not from the member list.
        cellCount_ = static_cast<long>(searched_.size());
        renewListTable();
        if (listTable_) listTable_->reloadData();
    }
}

void UINoClanLayer::onBrowseClanLogos(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    show(creationLayer_.get(), false);
    show(logoSelectionLayer_.get(), true);
    // The inputs are switched apart from the creation layer, so they have to be hidden along with
    // it.
    showInputs(false, false, false);
}

void UINoClanLayer::onSelectLogo(engine::RefCounted* sender, engine::ui::ControlEvent) {
    playClick();
    // The form comes back before the sender is checked, so a sender without a valid badge tag
    // still closes the browser and the earlier badge stays.
    show(logoSelectionLayer_.get(), false);
    show(creationLayer_.get(), true);
    showInputs(true, true, false);
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || button->tag() < 1 || button->tag() > clanwindow::kBadgeCount) return;
    badge_ = button->tag();
    if (clanLogoSprite_) clanLogoSprite_->setDisplayFrameWithName(getLogoFile(badge_));
}

// Only the right join-type stepper clicks.
void UINoClanLayer::onLeftRequirement(engine::RefCounted*, engine::ui::ControlEvent) {
    // joinType_ is the value onCreateClan sends; the label is rewritten from it on each step so
    // that both agree.
    joinType_ = clanwindow::stepJoinType(joinType_, -1);
    setText(requirement_.get(), clanJoinTypeText(joinType_));
}

void UINoClanLayer::onRightRequirement(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    joinType_ = clanwindow::stepJoinType(joinType_, 1);
    setText(requirement_.get(), clanJoinTypeText(joinType_));
}

void UINoClanLayer::onLeftPointRequirement(engine::RefCounted*, engine::ui::ControlEvent) {
    // Steps by kTrophyStep in either direction; as with the join type, the number shown is the one
    // sent.
    trophies_ = clanwindow::stepTrophies(trophies_, -clanwindow::kTrophyStep);
    setText(pointRequirement_.get(), formatTextCut(kTextBuffer, "%d", trophies_));
}

void UINoClanLayer::onRightPointRequirement(engine::RefCounted*, engine::ui::ControlEvent) {
    trophies_ = clanwindow::stepTrophies(trophies_, clanwindow::kTrophyStep);
    setText(pointRequirement_.get(), formatTextCut(kTextBuffer, "%d", trophies_));
}

// Returns the label key of the refusal, or null for an acceptable name. The comparisons are
// strict, so both bounds are themselves allowed lengths, and a null name counts as empty.
const char* UINoClanLayer::nameRefusal(const char* name) {
    const int length = getUTF8Length(name ? name : "");
    if (length < kMinNameLength) return "CLANNAME_TOO_SHORT";
    if (length > kMaxNameLength) return "CLANNAME_TOO_LONG";
    return nullptr;
}

void UINoClanLayer::onCreateClan(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    if (!nameField_ || nameField_->inputText().empty()) return;
    const std::string name = nameField_->inputText();
    const std::string description = descriptionArea_ ? descriptionArea_->getTextAreaString() : std::string();
    engine::log("clan name: %s", name.c_str());
    engine::log("clan description: %s", description.c_str());
    Village* home = clanHomeVillage();
    if (!home) return;
    // Checked at the press, because the player may have got a clan while the window was open.
    if (home->getClanId() != 0) {
        Village::showDialog("%s", uiLabelFind("HINT_ALREADY_IN_CLAN"));
        return;
    }
    if (const char* refusal = nameRefusal(name.c_str())) {
        // The message names the limit that was broken. Comparing with a string_view compares the
        // text, not the pointers.
        const int bound = refusal == std::string_view("CLANNAME_TOO_SHORT") ? kMinNameLength : kMaxNameLength;
        Village::showDialog("%s", formatLabelCut(clanwindow::kPromptBuffer, refusal, bound));
        return;
    }
    // The village checks the words and the gold; the window stays until the new record arrives.
    home->establishClan(name.c_str(), static_cast<uint8_t>(badge_), description.c_str(),
                        static_cast<uint8_t>(joinType_), static_cast<uint32_t>(trophies_));
}

// Works on the values showChosen cached for the clan on display; an id of 0 means none has been
// picked. Trophies are checked before free places, so a player who fails both sees only the trophy
// prompt.
void UINoClanLayer::onJoinClan(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    engine::log("cid to join: %d", chosenId_);
    engine::log("join type: %d", chosenJoinType_);
    Village* home = clanHomeVillage();
    if (!home || chosenId_ == 0) return;
    const int points = home->getPoint();
    // With 800 required, 799 is refused and 800 goes on. A negative count skips the refusal and is
    // not turned into a huge unsigned number.
    if (points >= 0 && static_cast<uint32_t>(points) < chosenRequired_) {
        Village::showPrompt(
            "%s", formatLabelCut(clanwindow::kPromptBuffer, "HINT_POINT_NOT_ENOUGH", chosenRequired_));
        return;
    }
    // The count dates from the summary on display, so it can lag behind the clan's real state.
    if (chosenFree_ <= 0) {
        Village::showPrompt("%s", formatLabelCut(clanwindow::kPromptBuffer, "HINT_CLAN_FULL"));
        return;
    }
    // This prompt does not end the method: the application is sent by the same joinClan call as a
    // direct join.
    if (chosenJoinType_ == ClanJoinType_OnlyInvite)
        Village::showPrompt("%s", formatLabelCut(clanwindow::kPromptBuffer, "HINT_CLAN_JOIN_APPLICATION"));
    // A closed clan gets the request too: the server answers it.
    home->joinClan(chosenId_);
}

// Closes on any clan record, without reading it. establishClan and joinClan leave the window open,
// so this is how a successful request ends it.
void UINoClanLayer::onClanUpdate(protocol::clan_record_entry*) { close(); }

// Removes the holder and the window with it. Without a holder, as when the window is opened alone,
// nothing happens.
void UINoClanLayer::close() {
    UINoClanNode* owner = holder();
    if (!owner) return;
    // Removing the holder could release the last references to it and to this window while the
    // method is still running; the two local references keep both alive until it returns.
    engine::RefPtr<engine::Node> keepOwner(owner);
    engine::RefPtr<engine::Node> keepSelf(this);
    if (Building* castle = owner->getBuilding()) {
        const int mode = popupHudMode();
        if ((mode == 0 || mode == 3) && popupServices().showBuildingInfo)
            popupServices().showBuildingInfo(mode, castle);
    }
    owner->removeFromParentAndCleanup(true);
}

// Opens a bubble at a point given by the caller, where tableCellTouched uses the last touch. The
// earlier bubble goes first, so the tag stays unique in the detail layer.
void UINoClanLayer::popoutOption(uint32_t userId, const char* name, uint8_t, float x, float y) {
    engine::log("clan member user ID %d", userId);
    engine::log("clan member user Name %s", name ? name : "");
    engine::log("clan member position x %f", x);
    engine::log("clan member position y %f", y);
    destroyOption();
    if (!clanDetailLayer_) return;
    if (UIOptionPopOutLayer* bubble = UIOptionPopOutLayer::initUIOptionPopOutLayer(userId, name, parent())) {
        bubble->setPosition(engine::Vec2(x, y));
        clanDetailLayer_->addChild(bubble, 1, kOptionBubbleTag);
    }
}

// Finds the bubble by its tag, so no pointer to it has to be kept, and does nothing when there is
// none. bubbleShown_ is left to the callers.
void UINoClanLayer::destroyOption() {
    if (clanDetailLayer_ && clanDetailLayer_->childByTag(kOptionBubbleTag))
        clanDetailLayer_->removeChildByTag(kOptionBubbleTag, true);
}

// Reports the scale and the lower left corner of the background, taking its position as its
// centre: centre 512, width 800 and scale 1.2 give 512 - 480 = 32. Without a background, x and y
// keep the caller's values.
void UINoClanLayer::setScaleFactorAndScrollViewPosition(float& scaleX, float& scaleY, float& x, float& y) {
    scaleX = scaleX_;
    scaleY = scaleY_;
    if (!backgroundSprite_) return;
    const engine::Size s = backgroundSprite_->contentSize();
    const engine::Vec2 c = backgroundSprite_->position();
    x = c.x - s.width * scaleX_ / 2;
    y = c.y - s.height * scaleY_ / 2;
}

// Read alone, as the window test opens it: no holder (and there no home village to ask).
REGISTER_WINDOW(UINoClanLayer, "NoClanLayer", [] {
    // The same steps in the same order as in initUINoClanLayer; a step added there belongs here
    // too.
    return UINoClanLayer::openAlone(UINoClanLayer::kLayout, [](UINoClanLayer& w) {
        w.tweakForAndroid();
        w.setStaticLabels();
        w.setEditBox();
        w.loadContent(TabType_NOCLAN_Join);
    });
})

}  // namespace Game
