/*
 * Runs the clan window of a player who has a clan: one tab for the own clan with its member list
 * and edit panel, one tab for searching clans. Two tables lie over each other in one area and
 * share this window as their data source, so what a cell shows depends on the shared state
 * (tableMode_, rowsAreMembers_, cellCount_ and the three lists), not on which table asks. That
 * state is set before a reload. Requests go to the home village, and the observer methods store
 * the answers and reload. The labels must be filled before the inputs are made, as the description
 * input starts from its label.
 */
#include "UI/Clan/UIClanLayer.h"

#include <algorithm>
#include <utility>

#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/BuildMode/UILeftPopOutLayer.h"
#include "UI/Clan/ClanScreen.h"
#include "UI/Clan/ClanWindowParts.h"
#include "UI/Clan/UIClanInfoLayer.h"
#include "UI/Clan/UIClanMemberLayer.h"
#include "UI/Clan/UIOptionPopOutLayer.h"
#include "UI/MessageBox/MessageBoxLayer.h"
#include "Village/Village.h"
#include "Widgets/StrokeLabel.h"
#include "Widgets/UiResolutionSetup.h"
#include "engine/director.h"
#include "engine/ui/nine_slice.h"

namespace Game {

namespace {

constexpr float kCaptionSize = 20;
constexpr int kQuitBoxZ = 3;

// A caption in the window's font, outlined black, centred on `node`.
void addCaption(engine::Node* node, const char* key, int z) {
    // A button that the layout leaves out is simply skipped, so the callers pass their pointers
    // unchecked.
    if (!node) return;
    engine::TextLabel* caption =
        engine::TextLabel::create(uiLabelFind(key), PopupWindowBase::kFont, kCaptionSize);
    if (!caption) return;
    Base::addStroke(caption, engine::Color3B{0, 0, 0});
    const engine::Size s = node->contentSize();
    caption->setPosition(engine::Vec2(s.width / 2, s.height / 2));
    node->addChild(caption, z);
}

// Takes a pointer to the base Node, so a button's or sprite's RefPtr is converted on the way in. A
// null one is skipped.
void show(const engine::RefPtr<engine::Node>& node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

UIClanLayer::UIClanLayer() {
    // The window registers as an observer at construction, before loadContent sends its member
    // request, so it is already listening when the answer comes. Without a home village there is
    // nothing to register with.
    if (Village* home = clanHomeVillage()) holdVillageRegistration(home->subscribeVillageObserver(this));
}

const engine::layout::Bindings<UIClanLayer>& UIClanLayer::bindings() {
    using W = UIClanLayer;
    // Built on the first call and then shared. It starts from the popup's own bindings and adds
    // this window's; each string must match the name used in the layout.
    static const auto table = popupBindings()
                                  .member("backButton", &W::backButton_)
                                  .member("tabMenu", &W::tabMenu_)
                                  .member("tabMyClan", &W::tabMyClan_)
                                  .member("tabSearch", &W::tabSearch_)
                                  .member("tableViewNode", &W::tableViewNode_)
                                  .member("myClanLayer", &W::myClanLayer_)
                                  .member("clanDetailLayer", &W::clanDetailLayer_)
                                  .member("myClanBackgroundSprite", &W::myClanBackgroundSprite_)
                                  .member("myClanLogoSprite", &W::myClanLogoSprite_)
                                  .member("clanNameLabel", &W::clanNameLabel_)
                                  .member("pointLabel", &W::pointLabel_)
                                  .member("point", &W::point_)
                                  .member("memberLabel", &W::memberLabel_)
                                  .member("member", &W::member_)
                                  .member("typeLabel", &W::typeLabel_)
                                  .member("type", &W::type_)
                                  .member("requirementLabel", &W::requirementLabel_)
                                  .member("requirement", &W::requirement_)
                                  .member("descriptionLabel", &W::descriptionLabel_)
                                  .member("quitButton", &W::quitButton_)
                                  .member("editButton", &W::editButton_)
                                  .member("editClanLayer", &W::editClanLayer_)
                                  .member("edit_clanNameLabel", &W::edit_clanNameLabel_)
                                  .member("edit_clanName", &W::edit_clanName_)
                                  .member("edit_logoLabel", &W::edit_logoLabel_)
                                  .member("clanLogoSprite", &W::clanLogoSprite_)
                                  .member("browseClanLogosButton", &W::browseClanLogosButton_)
                                  .member("edit_descriptionLabel", &W::edit_descriptionLabel_)
                                  .member("textAreaSprite", &W::textAreaSprite_)
                                  .member("edit_requirementLabel", &W::edit_requirementLabel_)
                                  .member("edit_requirement", &W::edit_requirement_)
                                  .member("leftRequirementButton", &W::leftRequirementButton_)
                                  .member("rightRequirementButton", &W::rightRequirementButton_)
                                  .member("edit_pointRequiredLabel", &W::edit_pointRequiredLabel_)
                                  .member("pointRequirement", &W::pointRequirement_)
                                  .member("leftPointRequirementButton", &W::leftPointRequirementButton_)
                                  .member("rightPointRequirementButton", &W::rightPointRequirementButton_)
                                  .member("confirmButton", &W::confirmButton_)
                                  .member("logoSelectionLayer", &W::logoSelectionLayer_)
                                  .member("logoSelectionLabel", &W::logoSelectionLabel_)
                                  .member("searchLayer", &W::searchLayer_)
                                  .member("searchClanLayer", &W::searchClanLayer_)
                                  .member("searchLabel", &W::searchLabel_)
                                  .member("searchEditSprite", &W::searchEditSprite_)
                                  .member("searchButton", &W::searchButton_)
                                  .member("search_clanDetailLayer", &W::search_clanDetailLayer_)
                                  .member("search_clanLogoSprite", &W::search_clanLogoSprite_)
                                  .member("search_clanNameLabel", &W::search_clanNameLabel_)
                                  .member("search_pointLabel", &W::search_pointLabel_)
                                  .member("search_point", &W::search_point_)
                                  .member("search_memberLabel", &W::search_memberLabel_)
                                  .member("search_member", &W::search_member_)
                                  .member("search_typeLabel", &W::search_typeLabel_)
                                  .member("search_type", &W::search_type_)
                                  .member("search_requirementLabel", &W::search_requirementLabel_)
                                  .member("search_requirement", &W::search_requirement_)
                                  .member("search_descriptionLabel", &W::search_descriptionLabel_)
                                  .member("joinButton", &W::joinButton_)
                                  .control("onBack", &W::onBack)
                                  .control("onQuitClan", &W::onQuit)
                                  .control("onEditClan", &W::onEdit)
                                  .control("onLeftRequirement", &W::onLeftRequirement)
                                  .control("onRightRequirement", &W::onRightRequirement)
                                  .control("onLeftPointRequirement", &W::onLeftPointRequirement)
                                  .control("onRightPointRequirement", &W::onRightPointRequirement)
                                  .control("onConfirm", &W::onConfirm)
                                  .control("onBrowseClanLogos", &W::onBrowseClanLogos)
                                  .control("onSelectLogo", &W::onSelectLogo)
                                  .control("onSearch", &W::onSearch)
                                  .control("onJoinClan", &W::onJoinClan);
    return table;
}

engine::layout::MenuCallback UIClanLayer::resolveMenu(engine::RefCounted* target, std::string_view name) {
    // Both sides are compared as RefCounted pointers, because the layout hands over its target as
    // that base. Another target or an unknown name gets an empty callback.
    if (target != static_cast<engine::RefCounted*>(this)) return {};
    if (name == "onTabMyClan") return [this](engine::RefCounted* sender) { onTabMyClan(sender); };
    if (name == "onTabSearch") return [this](engine::RefCounted* sender) { onTabSearch(sender); };
    return {};
}

UIClanNode* UIClanLayer::initUIClanLayer(Building* castle) {
    // The holder is given the castle and the clan record before the window is opened in it,
    // because the setup steps read the clan through holder().
    UIClanNode* owner = UIClanNode::create();
    if (!owner) return nullptr;
    owner->setBuilding(castle);
    Village* home = clanHomeVillage();
    owner->setClanSummary(home ? &home->clanRecord() : nullptr);
    // The order of the steps matters: setStaticLabels fills the description label through
    // fillClan, and setEditBox then copies that label's text into the input.
    return openIn(owner, kLayout, [](UIClanLayer& w) {
        w.tweakForAndroid();
        w.setStaticLabels();
        w.setEditBox();
        w.loadContent(TabType_CLAN_MyClan);
    });
}

void UIClanLayer::lowerControls() {
    PopupWindow::lowerControls();
    // The tab menu gets the same priority as the tables and the badge buttons, one below the
    // window's. The two text inputs are raised after that, so that they come before the window's
    // controls.
    if (tabMenu_) tabMenu_->setTouchPriority(kWindowTouchPriority - 1);
    clanwindow::raiseInput(descriptionArea_.get());
    clanwindow::raiseInput(searchField_.get());
}

// Null when the window was read alone or its parent is of another class, so each caller checks the
// result.
UIClanNode* UIClanLayer::holder() const { return dynamic_cast<UIClanNode*>(parent()); }

void UIClanLayer::tweakForAndroid() {
    // A missing or flat background returns 0, which leaves the scale factors as they were.
    // Otherwise both axes take the same factor, so the window keeps its proportions.
    if (const float s = clanwindow::fitToScreenHeight(backgroundSprite_.get())) scaleX_ = scaleY_ = s;
}

engine::ui::Button* UIClanLayer::badgeButton(int n) const {
    // Badges count from 1 and the vector from 0: badge 1 is at index 0 and badge 40 at index 39.
    // Before setStaticLabels has built the browser the vector is empty and any number gives null.
    if (n < 1 || n > static_cast<int>(badgeButtons_.size())) return nullptr;
    return badgeButtons_[n - 1].get();
}

void UIClanLayer::setStaticLabels() {
    // The back button starts hidden. Its visibility is also state: tableCellTouched reads it to
    // tell a row of search results from a member row of the clan that was opened.
    show(backButton_, false);
    showingSearched_ = editing_ = false;
    addCaption(tabMyClan_.get(), "MY_CLAN", 0);
    addCaption(tabSearch_.get(), "SEARCH_CLAN", 0);
    addCaption(quitButton_.get(), "QUIT", 1);
    addCaption(joinButton_.get(), "JOIN", 1);
    addCaption(browseClanLogosButton_.get(), "BROWSE", 1);
    addCaption(confirmButton_.get(), "CONFIRM", 1);
    addCaption(searchButton_.get(), "SEARCH_BUTTON", 1);
    if (joinButton_) joinButton_->setEnabled(false);

    // The own clan's panel and the searched clan's panel carry the same captions, so each key
    // stands here twice. A change to one of a pair belongs in the other too.
    const std::pair<engine::TextLabel*, const char*> outlined[] = {
        {pointLabel_.get(), "TOTAL_POINT"},
        {search_pointLabel_.get(), "TOTAL_POINT"},
        {memberLabel_.get(), "MEMBER_COUNT"},
        {search_memberLabel_.get(), "MEMBER_COUNT"},
        {typeLabel_.get(), "TYPE"},
        {search_typeLabel_.get(), "TYPE"},
        {requirementLabel_.get(), "CUP_NEED"},
        {search_requirementLabel_.get(), "CUP_NEED"}};
    for (const auto& [l, key] : outlined) setLabel(l, true, key);
    const std::pair<engine::TextLabel*, const char*> plain[] = {
        {edit_clanNameLabel_.get(), "CLAN_NAME"},
        {edit_logoLabel_.get(), "CLAN_MARK"},
        {edit_descriptionLabel_.get(), "CLAN_DESCRIPTION"},
        {edit_requirementLabel_.get(), "JOIN_CONDITION"},
        {edit_pointRequiredLabel_.get(), "JOIN_POINT"},
        {logoSelectionLabel_.get(), "LOGO_INSTRUCTION"},
        {searchLabel_.get(), "SEARCH_CLANS"}};
    for (const auto& [l, key] : plain) setLabel(l, false, key);

    const UIClanNode* owner = holder();
    const protocol::clan_record_entry* clan = owner ? owner->getClanSummary() : nullptr;
    Village* home = clanHomeVillage();
    // Editing is for the leader, so for others the edit button is hidden. A leader may quit only
    // as the last member: with memberCurrent 1 the quit button stays, with 2 it is hidden. Members
    // who are not the leader keep it in either case.
    if (home && home->getClanTitle() == ClanTitle_Leader) {
        addCaption(editButton_.get(), "EDIT", 1);
        if (clan && clan->memberCurrent > 1) show(engine::RefPtr<engine::Node>(quitButton_.get()), false);
    } else {
        show(engine::RefPtr<engine::Node>(editButton_.get()), false);
    }
    if (clan) fillClan(*clan);

    // Each button is tagged with its badge number, which onSelectLogo reads back from the sender.
    badgeButtons_ = clanwindow::buildBadgeBrowser(
        logoSelectionLayer_.get(), kWindowTouchPriority - 1, this,
        [this](engine::RefCounted* sender, engine::ui::ControlEvent e) { onSelectLogo(sender, e); });
}

void UIClanLayer::fillClan(const protocol::clan_record_entry& clan) {
    // badge_, joinType_ and trophies_ start from the record here, and the edit panel then changes
    // them in place. They are the values onConfirm sends, not just what is on screen.
    badge_ = clan.symbol;
    for (engine::Sprite* s : {clanLogoSprite_.get(), myClanLogoSprite_.get()})
        if (s) s->setDisplayFrameWithName(getLogoFile(badge_));
    setText(clanNameLabel_.get(), recordText(clan.name), true);
    setText(edit_clanName_.get(), recordText(clan.name));
    setText(point_.get(), formatTextCut(kTextBuffer, "%d", int{clan.totalPoint}), true);
    setText(member_.get(),
            formatTextCut(kTextBuffer, "%d / %d", int{clan.memberCurrent}, int{clan.memberCapacity}), true);
    joinType_ = clan.joinType;
    setText(type_.get(), clanJoinTypeText(joinType_), true);
    setText(edit_requirement_.get(), clanJoinTypeText(joinType_));
    const uint32_t required = clan.requiredPoint;  // a packed field: copied, not bound
    // The cap is applied while the value is still unsigned, so a very large number cannot turn
    // negative in the cast. A requirement of 1500 becomes 1000, and both the summary and the edit
    // panel show the capped value.
    trophies_ = static_cast<int>(std::min<uint32_t>(required, kMaxTrophies));
    setText(requirement_.get(), formatTextCut(kTextBuffer, "%d", trophies_), true);
    setText(pointRequirement_.get(), formatTextCut(kTextBuffer, "%d", trophies_));
    setText(descriptionLabel_.get(), recordText(clan.desc), true);
}

void UIClanLayer::setEditBox() {
    descriptionArea_ = clanwindow::addDescriptionArea(textAreaSprite_.get());
    // The input starts with the text the label already shows, so an edit that leaves the
    // description alone sends the same text back.
    if (descriptionArea_ && descriptionLabel_)
        descriptionArea_->setTextAreaString(descriptionLabel_->string().c_str());
    // A limit of 0 means the search text has no byte limit, unlike the description with its 64
    // bytes.
    searchField_ = clanwindow::addLineField(searchEditSprite_.get(), "PLACEHOLDER_SEARCHCLAN", 0);
    // The edit panel and the search tab show them when they open.
    clanwindow::showInput(descriptionArea_.get(), false);
    clanwindow::showInput(searchField_.get(), false);
}

engine::ui::TableView* UIClanLayer::makeTable() {
    // Both tables are made here with the same area and size, so they cover each other and the
    // callers keep only one visible. Without the area node the result is null, which is why each
    // use of a table is checked.
    return clanwindow::addTable(tableViewNode_.get(),
                                tableViewNode_ ? tableViewNode_->contentSize() : engine::Size(), this, this,
                                kWindowTouchPriority - 1);
}

// Starts the window on one tab with empty lists and two new tables. Later switches go through
// onTabMyClan and onTabSearch, which keep the lists and tables.
void UIClanLayer::loadContent(int tab) {
    ownMembers_.clear();
    searchedMembers_.clear();
    clans_.clear();
    memberTable_ = makeTable();
    clanTable_ = makeTable();
    if (clanTable_) clanTable_->setVisible(false);
    if (tab == TabType_CLAN_MyClan) {
        // The item of the open tab is disabled, so it cannot be tapped again. The tab handlers
        // swap the two items in the same way.
        if (tabMyClan_) tabMyClan_->setEnabled(false);
        const UIClanNode* owner = holder();
        Village* home = clanHomeVillage();
        // The request carries MemberListScrollView_MyClan, the constant that onClanMemberResponse
        // compares its code with to choose the list. A window without a holder or a clan record
        // sends nothing.
        if (home && owner && owner->getClanSummary())
            home->listClanMember(owner->getClanSummary()->id, MemberListScrollView_MyClan);
        tab_ = TabType_CLAN_MyClan;
        show(searchLayer_, false);
    } else {
        if (tabSearch_) tabSearch_->setEnabled(false);
        tab_ = TabType_CLAN_Search;
        show(myClanLayer_, false);
    }
    show(searchLayer_, false);
    show(editClanLayer_, false);
    show(logoSelectionLayer_, false);
    // Rows count as members until a search result, the way back or the search tab switches them to
    // clans.
    rowsAreMembers_ = true;
    if (memberTable_) memberTable_->reloadData();
}

engine::Size UIClanLayer::cellSizeForTable(engine::ui::TableView*) {
    // Member rows and clan rows have the same height, so the size does not depend on which table
    // asks.
    return clanwindow::rowSize(tableViewNode_.get());
}

engine::ui::TableViewCell* UIClanLayer::tableCellAtIndex(engine::ui::TableView* table, long idx) {
    // The mode picks the member list. In any other mode, such as kTableClans, the pointer is null
    // and no member row is made.
    const std::vector<protocol::clan_member_record_entry>* members =
        tableMode_ == MemberListScrollView_MyClan ? &ownMembers_
        : tableMode_ == kTableSearchedMembers     ? &searchedMembers_
                                                  : nullptr;
    // cellCount_ is stored apart from the lists, so the index is checked against the list itself
    // before it is used.
    const bool member = rowsAreMembers_ && members && idx >= 0 && idx < static_cast<long>(members->size());
    const bool clan = !rowsAreMembers_ && idx >= 0 && idx < static_cast<long>(clans_.size());
    // rebuild_ passes over the reuse queue for one cell and is cleared below, so the cells after
    // that one may be reused again.
    engine::ui::TableViewCell* cell = rebuild_ ? nullptr : table->dequeueCell();
    if (cell) {
        engine::Node* row = cell->childByTag(kCellLayerTag);
        // A reused row is refilled only if its kind matches what the index asks for. The number
        // passed along counts down the list: of 10 members, index 0 gets 10 and index 9 gets 1.
        // The creation branch below uses the same formula, and the two must stay alike.
        if (auto* m = dynamic_cast<UIClanMemberNode*>(row); m && member)
            m->setData((*members)[idx], static_cast<int>(members->size() - idx));
        else if (auto* c = dynamic_cast<UIClanInfoNode*>(row); c && clan)
            c->setData(clans_[idx]);
        return cell;
    }
    rebuild_ = false;
    cell = engine::ui::TableViewCell::create();
    if (!cell) return nullptr;
    engine::Node* row = nullptr;
    if (clan) {
        // Clan rows get this window as their root, while member rows get its parent, the holder.
        row = UIClanInfoLayer::initUIClanInfoLayer(clans_[idx], this, ClanListScrollView_None);
    } else if (member) {
        const MemberListScrollView list = tableMode_ == MemberListScrollView_MyClan
                                              ? MemberListScrollView_MyClan
                                              : MemberListScrollView_SearchedClan;
        row = UIClanMemberLayer::initUIClanMemberLayer(
            (*members)[idx], static_cast<int>(members->size() - idx), parent(), list);
    }
    // The tag is how the refill above and tableCellTouched find the row again. If no row could be
    // made, the cell is returned empty.
    if (row) cell->addChild(row, 0, kCellLayerTag);
    return cell;
}

void UIClanLayer::tableCellTouched(engine::ui::TableView*, engine::ui::TableViewCell* cell) {
    if (!cell) return;
    const long i = cell->idx();
    // A tap on another row closes the open bubble and goes on to handle the new row. A second tap
    // on the same row only closes it. Tapping row 3, row 3 and row 5 therefore opens, closes and
    // opens again.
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
    Village* home = clanHomeVillage();
    engine::Node* row = cell->childByTag(kCellLayerTag);
    // Three cases follow: a member of the own clan, a clan among the search results, and a member
    // of the searched clan. The last two are told apart by whether the back button is visible.
    if (tableMode_ == MemberListScrollView_MyClan && rowsAreMembers_) {
        auto* m = dynamic_cast<UIClanMemberNode*>(row);
        // The player's own row opens no bubble. Returning here also leaves bubbleShown_ false, so
        // the next tap is not taken for a closing one.
        if (m && home && m->getUserID() == home->getUID()) return;
        if (m && home) {
            // The player's own title is passed with the member's, since what can be offered
            // depends on both. A null result means there is nothing to show.
            if (OptionBubble* bubble = UIOptionPopOutLayer::openForMember(
                    home->getClanTitle(), m->getUserID(), m->name(), m->getTitle(), parent()))
                addBubble(bubble, clanDetailLayer_.get(), lastTouchPoint_, kBubbleZ);
        }
    } else if (!backButton_ || !backButton_->isVisible()) {
        auto* c = dynamic_cast<UIClanInfoNode*>(row);
        if (c && i >= 0 && i < static_cast<long>(clans_.size())) {
            // Set before the call below, because that call reloads the member table and the reload
            // reads both flags.
            rowsAreMembers_ = rebuild_ = true;
            clearClanDetailDisplayed();
            // A copy is handed over, as the callee takes a non-const reference and the list entry
            // should stay as it came.
            protocol::clan_summary_record_entry chosen = clans_[i];
            displayClanDetailSelected(chosen, c->getClanListSV());
        }
    } else {
        auto* m = dynamic_cast<UIClanMemberNode*>(row);
        if (m && home && m->getUserID() == home->getUID()) return;
        if (m)
            addBubble(UIOptionPopOutLayer::initUIOptionPopOutLayer(m->getUserID(), m->name(), parent()),
                      search_clanDetailLayer_.get(), lastTouchPoint_, kBubbleZ);
    }
    bubbleShown_ = true;
}

void UIClanLayer::addBubble(engine::Node* bubble, engine::Node* layer, engine::Vec2 at, int z) {
    // `at` is in the space of `layer`. The tag is what destroyOption and popoutOption look for
    // when they remove the bubble.
    if (!bubble) return;
    if (!layer) {
        engine::log("UIClanLayer: no layer for the bubble");
        return;
    }
    bubble->setPosition(at);
    layer->addChild(bubble, z, kOptionBubbleTag);
}

bool UIClanLayer::onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent* event) {
    // The table reports only the touched cell and not the place, so the point is stored here for
    // the bubble that tableCellTouched may open. It is recorded even for a touch the base class
    // then turns down.
    if (touch)
        lastTouchPoint_ = clanwindow::bubblePoint(clanDetailLayer_.get(), backgroundSprite_.get(), scaleY_,
                                                  touch->location());
    return PopupWindow::onTouchBegan(touch, event);
}

void UIClanLayer::popoutOption(uint32_t userId, const char* name, uint8_t title, float x, float y) {
    engine::log("clan member user ID %d", userId);
    engine::log("clan member user Name %s", name ? name : "");
    engine::log("clan member position x %f", x);
    engine::log("clan member position y %f", y);
    Village* home = clanHomeVillage();
    // A bubble already on the tab's layer is removed first, so two never lie on top of each other.
    // In the own clan the options follow the titles of both players; in a searched clan they do
    // not, and the player's own entry gets no bubble.
    if (tab_ == TabType_CLAN_MyClan) {
        if (clanDetailLayer_ && clanDetailLayer_->childByTag(kOptionBubbleTag))
            clanDetailLayer_->removeChildByTag(kOptionBubbleTag, true);
        if (!home) return;
        addBubble(UIOptionPopOutLayer::openForMember(home->getClanTitle(), userId, name, title, parent()),
                  clanDetailLayer_.get(), engine::Vec2(x, y), 1);
    } else if (tab_ == TabType_CLAN_Search) {
        if (search_clanDetailLayer_ && search_clanDetailLayer_->childByTag(kOptionBubbleTag))
            search_clanDetailLayer_->removeChildByTag(kOptionBubbleTag, true);
        if (home && home->getUID() == userId) return;
        addBubble(UIOptionPopOutLayer::initUIOptionPopOutLayer(userId, name, parent()),
                  search_clanDetailLayer_.get(), engine::Vec2(x, y), 1);
    }
}

// The whole member list is requested again instead of one row being cut out, so the position
// arguments are not needed.
void UIClanLayer::removeMember(engine::Node*, float, float) { refetchOwnClanMembers(); }

void UIClanLayer::scrollViewDidScroll(engine::ui::ScrollView*) {
    // The bubble hangs on the detail layer and not on a cell, so it would stay where it is while
    // the rows move away under it.
    destroyOption();
    bubbleShown_ = false;
}

void UIClanLayer::destroyOption() {
    // Only the layer of the current tab is searched, so this must run while tab_ still names the
    // tab where the bubble was opened. bubbleShown_ is left to the caller.
    engine::Node* layer = tab_ == TabType_CLAN_MyClan   ? clanDetailLayer_.get()
                          : tab_ == TabType_CLAN_Search ? search_clanDetailLayer_.get()
                                                        : nullptr;
    if (layer && layer->childByTag(kOptionBubbleTag)) layer->removeChildByTag(kOptionBubbleTag, true);
}

void UIClanLayer::onClanMemberResponse(uint32_t code, protocol::clan_member_record_entry* members,
                                       uint32_t count) {
    // A null array counts as empty whatever `count` says, so the assign below gets an empty range
    // and clears the list.
    if (!members) count = 0;
    tableMode_ = static_cast<int>(code);
    cellCount_ = count;
    rowsAreMembers_ = true;
    // Any code other than the own clan's fills the list of the searched clan. assign copies the
    // records, so the array is not needed after the call. The reload comes last because it reads
    // the mode, the flag and the list set here.
    auto& list = code == MemberListScrollView_MyClan ? ownMembers_ : searchedMembers_;
    list.assign(members, members + count);
    if (memberTable_) memberTable_->reloadData();
}

void UIClanLayer::onClanGoogleResponse(uint32_t code, protocol::clan_summary_record_entry* clans,
                                       uint32_t count) {
    if (code != kTableClans) return;  // another screen's look-up
    // An empty answer shows a prompt and leaves the earlier results in place, so the list on
    // screen still matches clans_.
    if (!clans || count == 0) {
        Village::showPrompt("%s", uiLabelFind("NO_CLAN_SEARCHED"));
        return;
    }
    rowsAreMembers_ = false;
    clans_.assign(clans, clans + count);
    tableMode_ = static_cast<int>(code);
    cellCount_ = count;
    if (clanTable_) clanTable_->reloadData();
}

clanwindow::DetailPanel UIClanLayer::searchedPanel() const {
    // The values must follow the field order of DetailPanel: logo, name, point, member, type,
    // requirement, description. The last six have the same type, so the compiler would not notice
    // two of them swapped.
    return {search_clanLogoSprite_.get(),  search_clanNameLabel_.get(), search_point_.get(),
            search_member_.get(),          search_type_.get(),          search_requirement_.get(),
            search_descriptionLabel_.get()};
}

void UIClanLayer::displayClanDetailSelected(protocol::clan_summary_record_entry& clan, ClanListScrollView) {
    show(engine::RefPtr<engine::Node>(backButton_.get()), true);
    // Remembers that a clan is open, so that onTabSearch can return to it after a visit to the
    // other tab.
    showingSearched_ = true;
    show(searchLayer_, true);
    show(searchClanLayer_, false);
    show(search_clanDetailLayer_, true);
    clanwindow::showDetail(searchedPanel(), clan);
    // The member table is emptied before it is shown, so the members of an earlier clan do not
    // appear under the new one while the request is under way. onClanMemberResponse sets the count
    // again.
    cellCount_ = 0;
    if (memberTable_) {
        memberTable_->reloadData();
        memberTable_->setVisible(true);
    }
    if (clanTable_) clanTable_->setVisible(false);
    clanwindow::showInput(searchField_.get(), false);
    if (Village* home = clanHomeVillage()) home->listClanMember(clan.id, kTableSearchedMembers);
}

void UIClanLayer::clearClanDetailDisplayed() { clanwindow::clearDetail(searchedPanel()); }

void UIClanLayer::onClanUpdate(protocol::clan_record_entry* clan) {
    // editing_ stays set from onEdit until an update arrives, so this update is taken as the
    // answer to the edit. Badge, join type and trophies are drawn from the values chosen in the
    // panel, and only the description is read from the returned record.
    if (editing_) {
        editing_ = false;
        if (myClanLogoSprite_) myClanLogoSprite_->setDisplayFrameWithName(getLogoFile(badge_));
        setText(type_.get(), clanJoinTypeText(joinType_), true);
        setText(requirement_.get(), formatTextCut(16, "%d", trophies_), true);
        if (clan) setText(descriptionLabel_.get(), recordText(clan->desc), true);
        return;
    }
    // With no edit open, an update of the clan closes the window. The left panel belongs to the
    // HUD and not to this window, so it is cleared separately; a HUD of another class is skipped.
    close();
    if (auto* hud = dynamic_cast<BuildUILayer*>(clanModeUILayer()))
        if (UILeftPopOutLayer* chat = hud->leftPanel()) chat->removeContent();
}

void UIClanLayer::close() {
    UIClanNode* owner = holder();
    // A window read alone has no holder, so closing it does nothing.
    if (!owner) return;
    // Removing the holder may drop the last reference to it and, through it, to this window. These
    // two references keep both alive until the method returns.
    engine::RefPtr<engine::Node> keepOwner(owner);
    engine::RefPtr<engine::Node> keepSelf(this);
    if (Building* castle = owner->getBuilding()) {
        const int mode = popupHudMode();
        // The castle's building info comes back only in HUD modes 0 and 3, and only if the service
        // has been set. The window goes with its holder in any case.
        if ((mode == 0 || mode == 3) && popupServices().showBuildingInfo)
            popupServices().showBuildingInfo(mode, castle);
    }
    owner->removeFromParentAndCleanup(true);
}

// Goes from an opened clan back to the search results. clans_ is kept, so the results reappear
// without another request, while the opened clan's members are dropped.
void UIClanLayer::onBack(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    // The bubble goes first, since its layer is hidden a few lines below.
    destroyOption();
    bubbleShown_ = false;
    show(engine::RefPtr<engine::Node>(backButton_.get()), false);
    showingSearched_ = false;
    show(search_clanDetailLayer_, false);
    show(searchClanLayer_, true);
    clanwindow::showInput(searchField_.get(), tab_ == TabType_CLAN_Search);
    rebuild_ = true;
    rowsAreMembers_ = false;
    searchedMembers_.clear();
    // Mode, flag and count describe clans again before the new table reloads; otherwise its cells
    // would be built as member rows.
    tableMode_ = kTableClans;
    cellCount_ = static_cast<long>(clans_.size());
    // A new table starts at its top.
    if (clanTable_) clanTable_->removeFromParentAndCleanup(true);
    clanTable_ = makeTable();
    if (clanTable_) clanTable_->setVisible(true);
    if (memberTable_) memberTable_->setVisible(false);
    if (clanTable_) clanTable_->reloadData();
}

void UIClanLayer::onQuit(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    engine::Node* hud = clanModeUILayer();
    // The question box is placed on the HUD and not in this window, so without a HUD the player
    // cannot be asked and nothing happens.
    if (!hud) {
        engine::log("UIClanLayer: no mode HUD for the quit box");
        return;
    }
    // The text is cut to the prompt buffer of 64, whatever the length of the translation.
    const std::string text = formatTextCut(clanwindow::kPromptBuffer, "%s", uiLabelFind("CONFIRM_QUITCLAN"));
    MessageBoxLayer* box = MessageBoxLayer::create(text.c_str(), MESSAGE_TYPE_CANCEL_CONFIRM);
    if (!box) return;
    // The box keeps the window alive until it closes; the answer needs nothing else of it.
    engine::RefPtr<UIClanLayer> self(this);
    box->setCallbackFunc(this, MessageBoxLayer::Callback([self](engine::Node* pressed, void* data) {
                             quitClan(pressed, data);
                         }),
                         nullptr);
    hud->addChild(box, kQuitBoxZ);
}

void UIClanLayer::quitClan(engine::Node* pressed, void*) {
    // Only the confirm button carries this tag. Cancelling, or a null node, leaves the clan alone.
    // The window is not closed here.
    if (!pressed || pressed->tag() != kMessageBoxConfirmTag) return;
    if (Village* home = clanHomeVillage()) home->exitClan();
}

void UIClanLayer::onEdit(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    // Inputs are switched separately from their panels throughout this window, because showInput
    // turns their touches on or off along with their visibility.
    clanwindow::showInput(descriptionArea_.get(), true);
    clanwindow::showInput(searchField_.get(), false);
    editing_ = true;
    show(clanDetailLayer_, false);
    show(editClanLayer_, true);
    show(logoSelectionLayer_, false);
    // The member table lies in its own area and is not covered by hiding the detail layer, so it
    // is hidden by itself and shown again in onConfirm.
    if (memberTable_) memberTable_->setVisible(false);
}

void UIClanLayer::showJoinType(bool) { setText(edit_requirement_.get(), clanJoinTypeText(joinType_)); }

void UIClanLayer::showTrophies() { setText(pointRequirement_.get(), formatTextCut(32, "%d", trophies_)); }

void UIClanLayer::onLeftRequirement(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    // The type wraps within 1 to 3: a step down from 1 gives 3. Only the edit panel's text
    // changes; the summary waits for onClanUpdate.
    joinType_ = clanwindow::stepJoinType(joinType_, -1);
    showJoinType(false);
}

void UIClanLayer::onRightRequirement(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    // A step up from 3 wraps to 1.
    joinType_ = clanwindow::stepJoinType(joinType_, 1);
    showJoinType(false);
}

void UIClanLayer::onLeftPointRequirement(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    // Moves by 100 and stops at the end instead of wrapping: 300 becomes 200, and 0 stays 0.
    trophies_ = clanwindow::stepTrophies(trophies_, -kTrophyStep);
    showTrophies();
}

void UIClanLayer::onRightPointRequirement(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    // The same at the upper end: 900 becomes 1000, and 1000 stays there.
    trophies_ = clanwindow::stepTrophies(trophies_, kTrophyStep);
    showTrophies();
}

void UIClanLayer::onConfirm(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    // The edit stays open until the record comes back.
    if (descriptionArea_)
        if (Village* home = clanHomeVillage())
            home->editClan(static_cast<uint8_t>(badge_), descriptionArea_->getTextAreaString().c_str(),
                           static_cast<uint8_t>(joinType_), static_cast<uint32_t>(trophies_));
    // The summary returns at once and still shows the old badge, type and trophies, as the
    // steppers and the badge browser changed only the edit panel. onClanUpdate writes the new
    // values.
    show(clanDetailLayer_, true);
    show(editClanLayer_, false);
    show(logoSelectionLayer_, false);
    if (memberTable_) memberTable_->setVisible(true);
    clanwindow::showInput(descriptionArea_.get(), false);
    clanwindow::showInput(searchField_.get(), false);
}

void UIClanLayer::onBrowseClanLogos(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    show(logoSelectionLayer_, true);
    show(editClanLayer_, false);
    // The description input is hidden with the edit panel and comes back in onSelectLogo.
    clanwindow::showInput(descriptionArea_.get(), false);
    clanwindow::showInput(searchField_.get(), false);
}

void UIClanLayer::onSelectLogo(engine::RefCounted* sender, engine::ui::ControlEvent) {
    playClick();
    // The edit panel is restored before the sender is checked, so the browser closes even when the
    // sender names no badge.
    show(editClanLayer_, true);
    show(logoSelectionLayer_, false);
    clanwindow::showInput(descriptionArea_.get(), true);
    clanwindow::showInput(searchField_.get(), false);
    auto* button = dynamic_cast<engine::Node*>(sender);
    // A badge button's tag is its badge, 1 to 40. Any other tag keeps the badge chosen before.
    if (!button || button->tag() < 1 || button->tag() > kBadgeCount) return;
    badge_ = button->tag();
    if (clanLogoSprite_) clanLogoSprite_->setDisplayFrameWithName(getLogoFile(badge_));
}

void UIClanLayer::onSearch(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    // An empty search sends nothing and leaves the present results alone.
    if (!searchField_ || searchField_->inputText().empty()) return;
    // The text is copied because the field is cleared below. The request carries kTableClans, the
    // one code onClanGoogleResponse accepts.
    const std::string text = searchField_->inputText();
    if (Village* home = clanHomeVillage()) home->googleClan(text.c_str(), kTableClans);
    searchField_->setString("");
}

void UIClanLayer::onJoinClan(engine::RefCounted*, engine::ui::ControlEvent) {}

void UIClanLayer::onTabMyClan(engine::RefCounted*) {
    engine::log("my clan");
    playClick();
    clanwindow::showInput(descriptionArea_.get(), false);
    clanwindow::showInput(searchField_.get(), false);
    if (tab_ == TabType_CLAN_Search) {
        if (tabMyClan_) tabMyClan_->setEnabled(false);
        if (tabSearch_) tabSearch_->setEnabled(true);
        show(searchLayer_, false);
        // Only the button is hidden. showingSearched_ stays true, so onTabSearch can open the same
        // clan again.
        if (showingSearched_) show(engine::RefPtr<engine::Node>(backButton_.get()), false);
    }
    tab_ = TabType_CLAN_MyClan;
    // The member table serves both the own and the searched clan, so it is pointed back to
    // ownMembers_ and reloaded even though it may already hold rows. No new request is sent.
    tableMode_ = MemberListScrollView_MyClan;
    show(myClanLayer_, true);
    show(clanDetailLayer_, true);
    show(editClanLayer_, false);
    show(logoSelectionLayer_, false);
    rowsAreMembers_ = rebuild_ = true;
    if (memberTable_) memberTable_->setVisible(true);
    if (clanTable_) clanTable_->setVisible(false);
    // The count must match the list named by the mode before the reload, as the list last shown
    // may have had another length.
    cellCount_ = static_cast<long>(ownMembers_.size());
    if (memberTable_) memberTable_->reloadData();
}

void UIClanLayer::onTabSearch(engine::RefCounted*) {
    engine::log("search");
    playClick();
    clanwindow::showInput(descriptionArea_.get(), false);
    if (tab_ == TabType_CLAN_MyClan) {
        if (tabSearch_) tabSearch_->setEnabled(false);
        if (tabMyClan_) tabMyClan_->setEnabled(true);
        show(myClanLayer_, false);
    }
    tab_ = TabType_CLAN_Search;
    show(searchLayer_, true);
    // The search tab opens in one of two states: the search field with its results, or the clan
    // that was open when the player left. Both are drawn from the stored lists without a request.
    if (!showingSearched_) {
        clanwindow::showInput(searchField_.get(), true);
        show(search_clanDetailLayer_, false);
        tableMode_ = kTableClans;
        if (memberTable_) memberTable_->setVisible(false);
        if (clanTable_) clanTable_->setVisible(true);
        rowsAreMembers_ = false;
        rebuild_ = true;
        cellCount_ = static_cast<long>(clans_.size());
        if (clanTable_) clanTable_->reloadData();
    } else {
        // onTabMyClan hid the back button. It has to be visible again before a row is tapped,
        // because tableCellTouched takes rows for clans while it is hidden.
        show(engine::RefPtr<engine::Node>(backButton_.get()), true);
        tableMode_ = kTableSearchedMembers;
        if (memberTable_) memberTable_->setVisible(true);
        if (clanTable_) clanTable_->setVisible(false);
        rowsAreMembers_ = true;
        rebuild_ = true;
        cellCount_ = static_cast<long>(searchedMembers_.size());
        if (memberTable_) memberTable_->reloadData();
    }
}

void UIClanLayer::setScaleFactorAndScrollViewPosition(float& scaleX, float& scaleY, float& x, float& y) {
    scaleX = scaleX_;
    scaleY = scaleY_;
    // Without a background only the scales are set, and `x` and `y` keep what the caller put in
    // them.
    if (!backgroundSprite_) return;
    const engine::Size s = backgroundSprite_->contentSize();
    const engine::Vec2 c = backgroundSprite_->position();
    // The position is taken as the background's centre, so half the scaled size leads to its lower
    // left corner. A background of 800 by 600 at (512, 384) with scale 1.28 gives x = 512 - 512 =
    // 0 and y = 384 - 384 = 0.
    x = c.x - s.width * scaleX_ / 2;
    y = c.y - s.height * scaleY_ / 2;
}

// Read alone, as the window test opens it: no holder, so no clan and no member request.
REGISTER_WINDOW(UIClanLayer, "ClanLayer", [] {
    // The steps and their order are those of initUIClanLayer, and a step added there belongs here
    // too.
    return UIClanLayer::openAlone(UIClanLayer::kLayout, [](UIClanLayer& w) {
        w.tweakForAndroid();
        w.setStaticLabels();
        w.setEditBox();
        w.loadContent(TabType_CLAN_MyClan);
    });
})

}  // namespace Game
