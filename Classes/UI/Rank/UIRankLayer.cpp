/*
 * Shows the player and clan rankings in one table and a tapped clan's members in a second one laid
 * over the same spot. loadRank requests both rankings; the replies are added to players_ and
 * clans_, and tab_ picks which of them feeds the table. Tapping a player or member opens an option
 * bubble, while tapping a clan requests its members and summary, whose replies bring up the member
 * table and the detail panel and enable joining. memberList_ remembers that a clan is open, so it
 * survives a visit to the other tab. Cell indexes point straight into these lists, so a changed
 * list needs a reload.
 */
#include "UI/Rank/UIRankLayer.h"

#include <iterator>
#include <utility>

#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "UI/Clan/ClanScreen.h"
#include "UI/Clan/UIClanMemberLayer.h"
#include "UI/Clan/UIOptionPopOutLayer.h"
#include "UI/Rank/UIRankItemLayer.h"
#include "Village/Village.h"
#include "Widgets/UiResolutionSetup.h"
#include "Widgets/WindowRegistry.h"
#include "engine/director.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/touch.h"

namespace Game {

namespace {
void showNode(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

void setOutlined(engine::TextLabel* label, const std::string& text) {
    PopupWindowBase::setText(label, text, true);
}
}  // namespace

UIRankLayer::UIRankLayer() {
    // Subscribing in the constructor puts the window in place as an observer before loadRank sends
    // its requests. Without a home village there is neither a subscription nor a request.
    if (Village* home = clanHomeVillage()) holdVillageRegistration(home->subscribeVillageObserver(this));
}

const engine::layout::Bindings<UIRankLayer>& UIRankLayer::bindings() {
    using W = UIRankLayer;
    static const auto table = popupBindings()
                                  .member("backButton", &W::backButton_)
                                  .member("tabMenu", &W::tabMenu_)
                                  .member("tabUserRank", &W::tabUserRank_)
                                  .member("tabClanRank", &W::tabClanRank_)
                                  .member("userRankPic", &W::userRankPic_)
                                  .member("clanRankPic", &W::clanRankPic_)
                                  .member("tableViewNode", &W::tableViewNode_)
                                  .member("rankLayer", &W::rankLayer_)
                                  .member("rankSpriteBackground", &W::rankSpriteBackground_)
                                  .member("ClanBackgroundSprite", &W::ClanBackgroundSprite_)
                                  .member("detail_clanLogoSprite", &W::detail_clanLogoSprite_)
                                  .member("detail_clanNameLabel", &W::detail_clanNameLabel_)
                                  .member("pointLabel", &W::pointLabel_)
                                  .member("memberLabel", &W::memberLabel_)
                                  .member("typeLabel", &W::typeLabel_)
                                  .member("detail_requirementLabel", &W::detail_requirementLabel_)
                                  .member("point", &W::point_)
                                  .member("member", &W::member_)
                                  .member("type", &W::type_)
                                  .member("detail_requirement", &W::detail_requirement_)
                                  .member("detail_descriptionLabel", &W::detail_descriptionLabel_)
                                  .member("joinButton", &W::joinButton_)
                                  .control("onBack", &W::onBack)
                                  .control("onJoinClan", &W::onJoinClan);
    return table;
}

// The tabs are menu items, so their handlers are found by name here and not in the binding table.
// A foreign target or an unknown name gets an empty callback.
engine::layout::MenuCallback UIRankLayer::resolveMenu(engine::RefCounted* target, std::string_view name) {
    if (target != static_cast<engine::RefCounted*>(this)) return {};
    if (name == "onTabUserRank") return [this](engine::RefCounted* s) { onTabUserRank(s); };
    if (name == "onTabClanRank") return [this](engine::RefCounted* s) { onTabClanRank(s); };
    return {};
}

UIRankLayer* UIRankLayer::initUIRankLayer() {
    return openAlone(kLayout, [](UIRankLayer& w) {
        // The scaling comes first because it sets the factors that onTouchEnded needs; loadRank
        // comes last because it sends the requests and fills the table.
        w.tweakForAndroid();
        w.setStaticLabels();
        w.loadRank(TabType_Rank_User);
    });
}

void UIRankLayer::lowerControls() {
    PopupWindow::lowerControls();
    if (tabMenu_) tabMenu_->setTouchPriority(kTableTouchPriority);
}

void UIRankLayer::tweakForAndroid() {
    // Reset first, so the touch test has usable factors even if the method returns early.
    scaleX_ = scaleY_ = 1;
    if (!backgroundSprite_) return;
    // The window's own frame in place of the shared panel.
    if (panel()) panel()->setVisible(false);
    const engine::Size s = backgroundSprite_->contentSize();
    // The rect marks the part of the frame that may stretch, so the borders keep their shape. As a
    // child at depth -1 the frame lies behind the window's contents and is scaled along with them.
    if (auto* nine = engine::ui::NineSlice::createWithFrameName(kFrame, engine::Rect(25, 90, 25, 55))) {
        nine->setPreferredSize(s);
        nine->setPosition(engine::Vec2(s.width / 2, s.height / 2));
        backgroundSprite_->addChild(nine, -1);
    }
    // The window is fitted to the visible height with one factor for both axes, which keeps its
    // proportions: 768 visible over a height of 1024 gives 0.75. The check avoids dividing by
    // zero.
    if (s.height > 0) scaleX_ = scaleY_ = engine::Director::instance().visibleSize().height / s.height;
    backgroundSprite_->setScale(scaleX_);
}

void UIRankLayer::setStaticLabels() {
    const std::pair<engine::ui::MenuItem*, const char*> captions[] = {{tabUserRank_.get(), "USER_RANK"},
                                                                      {tabClanRank_.get(), "CLAN_RANK"}};
    for (const auto& [item, key] : captions) {
        if (!item) continue;
        // The captions are created here and centred on their tabs. A tab or caption that is
        // missing is skipped without affecting the other.
        engine::TextLabel* caption = engine::TextLabel::create("", kFont, kCaptionSize);
        if (!caption) continue;
        setOutlined(caption, uiLabelFind(key));
        const engine::Size s = item->contentSize();
        caption->setPosition(engine::Vec2(s.width / 2, s.height / 2));
        item->addChild(caption, 1);
    }
}

// Makes a table that fills tableViewNode_, with this window as its data source and delegate. Both
// tables come from here, so the callbacks tell them apart by comparing the pointer with
// memberTable_.
engine::ui::TableView* UIRankLayer::makeTable() {
    if (!tableViewNode_) return nullptr;
    engine::ui::TableView* t = engine::ui::TableView::create(this, tableViewNode_->contentSize());
    if (!t) return nullptr;
    t->setTableDelegate(this);
    t->setDirection(engine::ui::ScrollDirection::Vertical);
    // Index 0 goes to the top, so first place leads the list.
    t->setVerticalFillOrder(engine::ui::VerticalFillOrder::TopDown);
    t->setTouchPriority(kTableTouchPriority);
    t->setAnchorPoint(engine::Vec2(0, 0));
    tableViewNode_->addChild(t);
    return t;
}

// Prepares the window for its first tab. Meant to run once per window: the tables are kept on a
// repeat, but the join caption would be added again.
void UIRankLayer::loadRank(TabType_Rank tab) {
    showNode(backButton_.get(), false);
    if (!rankTable_) rankTable_ = makeTable();
    if (!memberTable_) memberTable_ = makeTable();
    showNode(memberTable_.get(), false);
    showNode(ClanBackgroundSprite_.get(), false);
    setLabel(pointLabel_.get(), true, "TOTAL_POINT");
    setLabel(memberLabel_.get(), true, "MEMBER_COUNT");
    setLabel(typeLabel_.get(), true, "TYPE");
    setLabel(detail_requirementLabel_.get(), true, "CUP_NEED");
    Village* home = clanHomeVillage();
    if (joinButton_) {
        if (engine::TextLabel* caption = engine::TextLabel::create("", kFont, kCaptionSize)) {
            setOutlined(caption, uiLabelFind("JOIN"));
            const engine::Size s = joinButton_->contentSize();
            caption->setPosition(engine::Vec2(s.width / 2, s.height / 2));
            joinButton_->addChild(caption, 1);
        }
        joinButton_->setEnabled(false);  // until the tapped clan's summary arrives
        // A player who already has a clan does not see the join button, even after a summary
        // enables it.
        if (home && home->hasClan()) joinButton_->setVisible(false);
    }
    // Both rankings are requested up front, so changing tabs later sends nothing and just switches
    // lists.
    if (home) {
        home->requestUserRank();
        home->requestClanRank();
    }
    // Sets tab_ before the reload below, which asks numberOfCellsInTableView and so depends on it.
    showTab(tab);
    if (rankTable_) rankTable_->reloadData();
}

// The chosen tab is disabled and the other enabled, so the current one cannot be pressed again.
// playerTab_ mirrors tab_ and must change with it.
void UIRankLayer::showTab(TabType_Rank tab) {
    const bool users = tab == TabType_Rank_User;
    if (tabUserRank_) tabUserRank_->setEnabled(!users);
    if (tabClanRank_) tabClanRank_->setEnabled(users);
    showNode(userRankPic_.get(), users);
    showNode(clanRankPic_.get(), !users);
    playerTab_ = users;
    tab_ = tab;
}

engine::ui::MenuItem* UIRankLayer::tabItem(TabType_Rank tab) const {
    return tab == TabType_Rank_User ? tabUserRank_.get() : tabClanRank_.get();
}

void UIRankLayer::onRankUserResponse(protocol::user_rank_record_entry* ranks, uint32_t count) {
    // Holds the size of the latest reply, while the list keeps growing: replies of 50 and 20 leave
    // 20 here and 70 entries in players_.
    playerCount_ = count;
    if (ranks) players_.insert(players_.end(), ranks, ranks + count);
    // Each reply shows at once: an empty ranking of the other tab keeps none from showing.
    if (rankTable_) rankTable_->reloadData();
}

void UIRankLayer::onRankClanResponse(protocol::clan_rank_record_entry* ranks, uint32_t count) {
    clanCount_ = count;
    if (ranks) clans_.insert(clans_.end(), ranks, ranks + count);
    if (rankTable_) rankTable_->reloadData();
}

long UIRankLayer::numberOfCellsInTableView(engine::ui::TableView* table) {
    // The null test matters when memberTable_ is null too: without it a null table would pass for
    // the member table.
    if (table && table == memberTable_.get()) return static_cast<long>(members_.size());
    return static_cast<long>(tab_ == TabType_Rank_Clan ? clans_.size() : players_.size());
}

engine::Size UIRankLayer::cellSizeForTable(engine::ui::TableView*) {
    // Rows are as wide as the holder node, or 0 without one; the height depends on the screen
    // kind.
    const float w = tableViewNode_ ? tableViewNode_->contentSize().width : 0;
    return engine::Size(w, isPhoneScreen() ? kPhoneRowHeight : kRowHeight);
}

// Supplies the cell for one index, reusing a recycled one where possible. At most one of the three
// record pointers is set, chosen by the table and the tab; an index out of range leaves them null.
engine::ui::TableViewCell* UIRankLayer::tableCellAtIndex(engine::ui::TableView* table, long idx) {
    if (!table) return nullptr;
    const bool memberRows = table == memberTable_.get();
    const size_t i = static_cast<size_t>(idx);
    const protocol::user_rank_record_entry* user =
        !memberRows && tab_ != TabType_Rank_Clan && idx >= 0 && i < players_.size() ? &players_[i] : nullptr;
    const protocol::clan_rank_record_entry* clan =
        !memberRows && tab_ == TabType_Rank_Clan && idx >= 0 && i < clans_.size() ? &clans_[i] : nullptr;
    const protocol::clan_member_record_entry* member =
        memberRows && idx >= 0 && i < members_.size() ? &members_[i] : nullptr;
    // Places count from 1: cell 0 shows place 1.
    const int index = static_cast<int>(idx) + 1;

    engine::ui::TableViewCell* cell = table->dequeueCell();
    if (cell) {
        engine::Node* row = cell->childByTag(kCellLayerTag);
        // A ranking row serves players and clans alike, so it is refreshed in place even after a
        // tab change.
        if (auto* rank = dynamic_cast<UIRankItemLayer*>(row); rank && !memberRows) {
            rank->setSprites(user, clan, index);
            rank->setStaticText(user, clan, index);
            return cell;
        }
        if (auto* holder = dynamic_cast<UIClanMemberNode*>(row); holder && memberRows && member) {
            holder->setData(*member, index);
            return cell;
        }
        // The cell had no row, or not one that could be refreshed, so its contents go and a new
        // row is built below.
        cell->removeChildByTag(kCellLayerTag, true);
    } else {
        cell = engine::ui::TableViewCell::create();
        if (!cell) return nullptr;
    }
    if (memberRows) {
        // Without a record the table still gets a cell, just an empty one.
        if (!member) return cell;
        if (UIClanMemberNode* row = UIClanMemberLayer::initUIClanMemberLayer(*member, index, parent(),
                                                                             MemberListScrollView_MyClan))
            cell->addChild(row, 0, kCellLayerTag);
        return cell;
    }
    if (!user && !clan) return cell;
    if (UIRankItemLayer* row = UIRankItemLayer::initUIRankItemLayer(user, clan, index)) {
        const engine::Size s = cellSizeForTable(table);
        // A layer ignores its anchor point by default; with that off, the half anchor centres the
        // row, at (400, 50) in an 800 by 100 cell.
        row->ignoreAnchorPointForPosition(false);
        row->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        row->setPosition(engine::Vec2(s.width * 0.5f, s.height * 0.5f));
        // The tag is how a later call finds the row inside a recycled cell.
        cell->addChild(row, 0, kCellLayerTag);
    }
    return cell;
}

void UIRankLayer::removeBubble() {
    // The flag below is cleared even when no bubble exists, because a tap on a clan sets it
    // without adding one.
    if (childByTag(kOptionBubbleTag)) removeChildByTag(kOptionBubbleTag, true);
    bubbleOpen_ = false;
}

void UIRankLayer::tableCellTouched(engine::ui::TableView* table, engine::ui::TableViewCell* cell) {
    if (!table || !cell) return;
    const long idx = cell->idx();
    // A tap on another row closes the old bubble and goes on to act on the new row; a second tap
    // on the same row just closes it. Tapping 3, 3, 5 opens at 3, closes, then opens at 5.
    if (idx != lastRow_) removeBubble();
    if (bubbleOpen_) {
        removeBubble();
        engine::log("DESTROY OPTION!!!");
        return;
    }
    lastRow_ = idx;
    const size_t i = static_cast<size_t>(idx);
    engine::Node* bubble = nullptr;
    // The tab is tested before memberList_, which may still be true from a clan opened earlier on
    // the other tab.
    if (tab_ == TabType_Rank_User) {
        if (idx < 0 || i >= players_.size()) return;
        const protocol::user_rank_record_entry& p = players_[i];
        engine::log("cid: %d", static_cast<int>(p.clanId));
        bubble = UIOptionPopOutLayer::initUIOptionPopOutLayer(p.uid, recordText(p.name).c_str(), this);
    } else if (memberList_) {
        if (idx < 0 || i >= members_.size()) return;
        const protocol::clan_member_record_entry& m = members_[i];
        bubble = UIOptionPopOutLayer::initUIOptionPopOutLayer(m.uid, recordText(m.name).c_str(), this);
    } else {
        if (idx < 0 || i >= clans_.size()) return;
        const protocol::clan_rank_record_entry& c = clans_[i];
        // Set before the requests, because onClanGoogleResponse matches the reply against it.
        requestedClan_ = c.id;
        if (Village* home = clanHomeVillage()) {
            // Two separate requests: the member list by id, and the summary through a search by
            // name.
            home->listClanMember(c.id, kMemberListCode);
            home->googleClan(recordText(c.name).c_str(), kSummaryCode);
        }
        showNode(backButton_.get(), true);
        bubbleOpen_ = true;  // the next touch on the row only clears it
        return;
    }
    if (!bubble) return;
    engine::Node* row = cell->childByTag(kCellLayerTag);
    // The bubble takes its height from the row and its x from where the touch began; a cell
    // without a row gives its own origin instead.
    const engine::Vec2 anchor =
        row ? cell->convertToWorldSpace(row->position()) : cell->convertToWorldSpace({});
    bubble->setPosition(engine::Vec2(touchStart_.x, anchor.y));
    addChild(bubble, kBubbleZ, kOptionBubbleTag);
    bubbleOpen_ = true;
}

// The bubble is a child of the window and not of the row, so it would stay behind while the list
// moves.
void UIRankLayer::scrollViewDidScroll(engine::ui::ScrollView*) { removeBubble(); }

void UIRankLayer::onClanGoogleResponse(uint32_t, protocol::clan_summary_record_entry* clans, uint32_t count) {
    if (!clans) return;
    // A search by name may answer a similarly named clan first: only the tapped clan's summary
    // is taken, so a join cannot go elsewhere.
    const protocol::clan_summary_record_entry* found = nullptr;
    // Stops at the first match. A requestedClan_ of 0 matches nothing, so no summary is taken
    // before a clan was tapped.
    for (uint32_t k = 0; k < count && !found; ++k)
        if (requestedClan_ != 0 && clans[k].id == requestedClan_) found = &clans[k];
    if (!found) {
        engine::log("UIRankLayer: no summary of clan %u among %u", requestedClan_, count);
        return;
    }
    // Kept as a copy, since onJoinClan reads it later, long after this reply has been handled.
    selected_ = *found;
    hasSelected_ = true;
    if (joinButton_) joinButton_->setEnabled(true);
    showNode(ClanBackgroundSprite_.get(), true);
    showNode(rankSpriteBackground_.get(), false);
    fillDetail(selected_);
}

void UIRankLayer::fillDetail(const protocol::clan_summary_record_entry& clan) {
    if (detail_clanLogoSprite_) detail_clanLogoSprite_->setDisplayFrameWithName(getLogoFile(clan.symbol));
    setOutlined(detail_clanNameLabel_.get(), recordText(clan.name));
    setOutlined(point_.get(), formatText("%d", int32_t{clan.totalPoint}));
    setOutlined(member_.get(), formatText("%d / %d", int{clan.memberCurrent}, int{clan.memberCapacity}));
    // A join type without a text key leaves the label as it was.
    if (clanJoinTypeKey(clan.joinType)) setOutlined(type_.get(), clanJoinTypeText(clan.joinType));
    setOutlined(detail_requirement_.get(), formatText("%d", static_cast<int64_t>(clan.requiredPoint)));
    setOutlined(detail_descriptionLabel_.get(), recordText(clan.desc));
}

void UIRankLayer::onClanMemberResponse(uint32_t, protocol::clan_member_record_entry* members,
                                       uint32_t count) {
    // An empty or null reply changes nothing, so the ranking stays in view. Otherwise the order is
    // reversed: trophies of 100, 200, 300 are listed as 300, 200, 100.
    if (!members || count == 0) return;
    // The village sorts them by trophies ascending: the list runs from the most down.
    members_.assign(std::make_reverse_iterator(members + count), std::make_reverse_iterator(members));
    // The two tables share one holder, so showing the members means hiding the ranking.
    showNode(memberTable_.get(), true);
    showNode(rankTable_.get(), false);
    // From here on a tap on the clan tab means a member, and returning to this tab restores the
    // list.
    memberList_ = true;
    if (memberTable_) memberTable_->reloadData();
}

// Shows the players and hides what belongs to an open clan. memberList_ is left alone, so the clan
// tab can bring that clan back.
void UIRankLayer::onTabUserRank(engine::RefCounted*) {
    playClick();
    showNode(backButton_.get(), false);
    if (tab_ == TabType_Rank_Clan) showTab(TabType_Rank_User);
    tab_ = TabType_Rank_User;
    playerTab_ = true;
    showNode(rankSpriteBackground_.get(), true);
    showNode(ClanBackgroundSprite_.get(), false);
    showNode(memberTable_.get(), false);
    showNode(rankTable_.get(), true);
    if (rankTable_) rankTable_->reloadData();
    removeBubble();
}

void UIRankLayer::onTabClanRank(engine::RefCounted*) {
    playClick();
    if (tab_ == TabType_Rank_User) showTab(TabType_Rank_Clan);
    // With a clan open, its members, its details and the back button return together; otherwise
    // the clan ranking does.
    showNode(backButton_.get(), memberList_);
    tab_ = TabType_Rank_Clan;
    playerTab_ = false;
    showNode(memberTable_.get(), memberList_);
    showNode(rankTable_.get(), !memberList_);
    showNode(ClanBackgroundSprite_.get(), memberList_);
    showNode(rankSpriteBackground_.get(), !memberList_);
    // Reloads the table now in view; the hidden one can wait.
    if (engine::ui::TableView* shown = memberList_ ? memberTable_.get() : rankTable_.get())
        shown->reloadData();
    removeBubble();
}

void UIRankLayer::onBack(engine::RefCounted* sender, engine::ui::ControlEvent) {
    // Cleared first, because onTabClanRank reads it to choose between the members and the ranking.
    memberList_ = false;
    onTabClanRank(sender);
}

void UIRankLayer::onJoinClan(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    Village* home = clanHomeVillage();
    // Joining needs a summary that matched the tapped clan, and a village to send the request.
    if (!hasSelected_ || !home) return;
    const protocol::clan_summary_record_entry& clan = selected_;
    engine::log("cid to join: %d", static_cast<int>(clan.id));
    engine::log("join type: %d", int{clan.joinType});
    const int64_t points = home->getPoint();
    // The requirement is inclusive: with 1000 needed, 900 stops here and 1000 passes. A negative
    // score skips the test. The cast keeps the comparison signed.
    if (points >= 0 && points < static_cast<int64_t>(clan.requiredPoint)) {
        // The localized text itself is the format, so it must hold a placeholder for the number;
        // the prompts below pass theirs through "%s".
        Village::showPrompt(uiLabelFind("HINT_POINT_NOT_ENOUGH"), static_cast<int>(clan.requiredPoint));
        return;
    }
    if (clan.memberCurrent == clan.memberCapacity) {
        Village::showPrompt("%s", uiLabelFind("HINT_CLAN_FULL"));
        return;
    }
    // There is no return here: after the prompt the request still goes out through joinClan.
    if (clan.joinType == ClanJoinType_OnlyInvite)
        Village::showPrompt("%s", uiLabelFind("HINT_CLAN_JOIN_APPLICATION"));
    home->joinClan(clan.id);
}

void UIRankLayer::close() {
    // Keeps the window alive until the removal is complete, since its parent may hold the last
    // reference.
    engine::RefPtr<engine::Node> keep(this);
    removeFromParentAndCleanup(true);
}

void UIRankLayer::onClose(engine::RefCounted*, engine::ui::ControlEvent) { close(); }

bool UIRankLayer::onTouchBegan(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    // tableCellTouched reads the x of this point to place the option bubble.
    touchStart_ = touch->location();
    return true;
}

void UIRankLayer::onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    // The background is drawn scaled, so the test for a touch outside needs the same factors that
    // tweakForAndroid applied.
    if (endedOutside(touch, scaleX_, scaleY_)) close();
}

REGISTER_WINDOW(UIRankLayer, "RankLayer", &UIRankLayer::initUIRankLayer)

}  // namespace Game
