#include "UI/Clan/UIClanLayer.h"

#include <algorithm>
#include <utility>

#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/BuildMode/UILeftPopOutLayer.h"
#include "UI/Clan/ClanScreen.h"
#include "UI/Clan/UIClanMemberLayer.h"
#include "Village/Village.h"
#include "Widgets/StrokeLabel.h"
#include "Widgets/UiResolutionSetup.h"
#include "engine/director.h"
#include "engine/ui/nine_slice.h"

namespace Game {

namespace {

constexpr float kCaptionSize = 20;
constexpr float kPhoneRowHeight = 85, kRowHeight = 56;

// A caption in the window's font, outlined black, centred on `node`.
void addCaption(engine::Node* node, const char* key, int z) {
    if (!node) return;
    engine::TextLabel* caption =
        engine::TextLabel::create(uiLabelFind(key), PopupWindowBase::kFont, kCaptionSize);
    if (!caption) return;
    Base::addStroke(caption, engine::Color3B{0, 0, 0});
    const engine::Size s = node->contentSize();
    caption->setPosition(engine::Vec2(s.width / 2, s.height / 2));
    node->addChild(caption, z);
}

void show(const engine::RefPtr<engine::Node>& node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

UIClanLayer::UIClanLayer() {
    if (Village* home = clanHomeVillage()) holdVillageRegistration(home->subscribeVillageObserver(this));
}

const engine::layout::Bindings<UIClanLayer>& UIClanLayer::bindings() {
    using W = UIClanLayer;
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
    if (target != static_cast<engine::RefCounted*>(this)) return {};
    if (name == "onTabMyClan") return [this](engine::RefCounted* sender) { onTabMyClan(sender); };
    if (name == "onTabSearch") return [this](engine::RefCounted* sender) { onTabSearch(sender); };
    return {};
}

UIClanNode* UIClanLayer::initUIClanLayer(Building* castle) {
    UIClanNode* owner = UIClanNode::create();
    if (!owner) return nullptr;
    owner->setBuilding(castle);
    Village* home = clanHomeVillage();
    owner->setClanSummary(home ? &home->clanRecord() : nullptr);
    return openIn(owner, kLayout, [](UIClanLayer& w) {
        w.tweakForAndroid();
        w.setStaticLabels();
        w.setEditBox();
        w.loadContent(TabType_CLAN_MyClan);
    });
}

void UIClanLayer::lowerControls() {
    PopupWindow::lowerControls();
    if (tabMenu_) tabMenu_->setTouchPriority(kWindowTouchPriority - 1);
}

UIClanNode* UIClanLayer::holder() const { return dynamic_cast<UIClanNode*>(parent()); }

void UIClanLayer::tweakForAndroid() {
    if (!backgroundSprite_) return;
    const float h = backgroundSprite_->contentSize().height;
    if (h <= 0) return;
    const float s = engine::Director::instance().visibleSize().height / h;
    backgroundSprite_->setScale(s);
    scaleX_ = scaleY_ = s;
}

engine::Node* UIClanLayer::member(const std::string& name) const {
    engine::Node* found = nullptr;
    bindings().forEachBound(*this, [&](engine::Node* n) {
        if (!found && n->name() == name) found = n;
    });
    return found;
}

engine::TextLabel* UIClanLayer::label(const std::string& name) const {
    return dynamic_cast<engine::TextLabel*>(member(name));
}

engine::ui::Button* UIClanLayer::badgeButton(int n) const {
    if (n < 1 || n > static_cast<int>(badgeButtons_.size())) return nullptr;
    return badgeButtons_[n - 1].get();
}

void UIClanLayer::setStaticLabels() {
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
    if (home && home->getClanTitle() == ClanTitle_Leader) {
        addCaption(editButton_.get(), "EDIT", 1);
        if (clan && clan->memberCurrent > 1) show(engine::RefPtr<engine::Node>(quitButton_.get()), false);
    } else {
        show(engine::RefPtr<engine::Node>(editButton_.get()), false);
    }
    if (clan) fillClan(*clan);

    // The badge browser: 5 rows of 8, badge 8r + c + 1 in row r (from the top) and column c.
    badgeButtons_.clear();
    if (!logoSelectionLayer_) return;
    const engine::Size layer = logoSelectionLayer_->contentSize();
    for (int n = 1; n <= kBadgeCount; ++n) {
        const int r = (n - 1) / kBadgeColumns, c = (n - 1) % kBadgeColumns;
        engine::ui::NineSlice* frame = engine::ui::NineSlice::createWithFrameName(getLogoFile(n));
        engine::ui::Button* b = frame ? engine::ui::Button::create(frame) : nullptr;
        if (!b) continue;
        b->setPreferredSize(frame->contentSize());
        b->setAdjustBackgroundImage(false);
        b->addTarget(
            this, [this](engine::RefCounted* s, engine::ui::ControlEvent e) { onSelectLogo(s, e); },
            engine::ui::ControlEvent::TouchUpInside);
        b->setTouchPriority(kWindowTouchPriority - 1);
        b->setTag(n);
        b->setPosition(engine::Vec2((0.08f + 0.12f * c) * layer.width, (0.8f - 0.18f * r) * layer.height));
        logoSelectionLayer_->addChild(b);
        badgeButtons_.emplace_back(b);
    }
}

void UIClanLayer::fillClan(const protocol::clan_record_entry& clan) {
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
    trophies_ = static_cast<int>(std::min<uint32_t>(required, kMaxTrophies));
    setText(requirement_.get(), formatTextCut(kTextBuffer, "%d", trophies_), true);
    setText(pointRequirement_.get(), formatTextCut(kTextBuffer, "%d", trophies_));
    setText(descriptionLabel_.get(), recordText(clan.desc), true);
}

void UIClanLayer::setEditBox() {
    // PENDING: the description area (64 bytes) on "textAreaSprite" and the search field on
    // "searchEditSprite"; until then confirming an edit and searching send nothing.
}

engine::ui::TableView* UIClanLayer::makeTable() {
    if (!tableViewNode_) return nullptr;
    engine::ui::TableView* t = engine::ui::TableView::create(this, tableViewNode_->contentSize());
    if (!t) return nullptr;
    t->setTableDelegate(this);
    t->setVerticalFillOrder(engine::ui::VerticalFillOrder::TopDown);
    t->setTouchPriority(kWindowTouchPriority - 1);
    t->setAnchorPoint(engine::Vec2(0, 0));
    t->setPosition(engine::Vec2(0, 0));
    tableViewNode_->addChild(t);
    return t;
}

void UIClanLayer::loadContent(int tab) {
    ownMembers_.clear();
    searchedMembers_.clear();
    clans_.clear();
    memberTable_ = makeTable();
    clanTable_ = makeTable();
    if (clanTable_) clanTable_->setVisible(false);
    if (tab == TabType_CLAN_MyClan) {
        if (tabMyClan_) tabMyClan_->setEnabled(false);
        const UIClanNode* owner = holder();
        Village* home = clanHomeVillage();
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
    rowsAreMembers_ = true;
    if (memberTable_) memberTable_->reloadData();
}

engine::Size UIClanLayer::cellSizeForTable(engine::ui::TableView*) {
    const float w = tableViewNode_ ? tableViewNode_->contentSize().width : 0;
    return engine::Size(w, isPhoneScreen() ? kPhoneRowHeight : kRowHeight);
}

engine::ui::TableViewCell* UIClanLayer::tableCellAtIndex(engine::ui::TableView* table, long idx) {
    const std::vector<protocol::clan_member_record_entry>* members = tableMode_ == MemberListScrollView_MyClan
                                                                         ? &ownMembers_
                                                                     : tableMode_ == 3 ? &searchedMembers_
                                                                                       : nullptr;
    engine::ui::TableViewCell* cell = rebuild_ ? nullptr : table->dequeueCell();
    if (cell) {
        if (auto* row = dynamic_cast<UIClanMemberNode*>(cell->childByTag(kCellLayerTag));
            row && rowsAreMembers_ && members && idx < static_cast<long>(members->size()))
            row->setData((*members)[idx], static_cast<int>(members->size() - idx));
        return cell;
    }
    rebuild_ = false;
    cell = engine::ui::TableViewCell::create();
    if (!cell) return nullptr;
    if (rowsAreMembers_ && members && idx < static_cast<long>(members->size())) {
        const MemberListScrollView list = tableMode_ == MemberListScrollView_MyClan
                                              ? MemberListScrollView_MyClan
                                              : MemberListScrollView_SearchedClan;
        if (UIClanMemberNode* row = UIClanMemberLayer::initUIClanMemberLayer(
                (*members)[idx], static_cast<int>(members->size() - idx), parent(), list))
            cell->addChild(row, 0, kCellLayerTag);
    }
    // PENDING: the clan rows of the search results.
    return cell;
}

void UIClanLayer::tableCellTouched(engine::ui::TableView*, engine::ui::TableViewCell* cell) {
    if (!cell) return;
    if (cell->idx() != lastTouched_) {
        destroyOption();
        bubbleShown_ = false;
    }
    if (bubbleShown_) {
        engine::log("DESTROY OPTION!!!");
        destroyOption();
        bubbleShown_ = false;
        return;
    }
    lastTouched_ = cell->idx();
    // PENDING: the member option bubbles and choosing a searched clan.
}

void UIClanLayer::scrollViewDidScroll(engine::ui::ScrollView*) {
    destroyOption();
    bubbleShown_ = false;
}

void UIClanLayer::destroyOption() {
    engine::Node* layer = tab_ == TabType_CLAN_MyClan   ? clanDetailLayer_.get()
                          : tab_ == TabType_CLAN_Search ? search_clanDetailLayer_.get()
                                                        : nullptr;
    if (layer && layer->childByTag(kOptionBubbleTag)) layer->removeChildByTag(kOptionBubbleTag, true);
}

void UIClanLayer::onClanMemberResponse(uint32_t code, protocol::clan_member_record_entry* members,
                                       uint32_t count) {
    if (!members) count = 0;
    tableMode_ = static_cast<int>(code);
    cellCount_ = count;
    rowsAreMembers_ = true;
    auto& list = code == MemberListScrollView_MyClan ? ownMembers_ : searchedMembers_;
    list.assign(members, members + count);
    if (memberTable_) memberTable_->reloadData();
}

void UIClanLayer::onClanUpdate(protocol::clan_record_entry* clan) {
    if (editing_) {
        editing_ = false;
        if (myClanLogoSprite_) myClanLogoSprite_->setDisplayFrameWithName(getLogoFile(badge_));
        setText(type_.get(), clanJoinTypeText(joinType_), true);
        setText(requirement_.get(), formatTextCut(16, "%d", trophies_), true);
        if (clan) setText(descriptionLabel_.get(), recordText(clan->desc), true);
        return;
    }
    close();
    if (auto* hud = dynamic_cast<BuildUILayer*>(clanModeUILayer()))
        if (UILeftPopOutLayer* chat = hud->leftPanel()) chat->removeContent();
}

void UIClanLayer::close() {
    UIClanNode* owner = holder();
    if (!owner) return;
    engine::RefPtr<engine::Node> keepOwner(owner);
    engine::RefPtr<engine::Node> keepSelf(this);
    if (Building* castle = owner->getBuilding()) {
        const int mode = popupHudMode();
        if ((mode == 0 || mode == 3) && popupServices().showBuildingInfo)
            popupServices().showBuildingInfo(mode, castle);
    }
    owner->removeFromParentAndCleanup(true);
}

void UIClanLayer::onBack(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    // PENDING: from a searched clan back to the search results.
}

void UIClanLayer::onQuit(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    // PENDING: the quit confirmation box and exitClan on its confirm button.
}

void UIClanLayer::onEdit(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    editing_ = true;
    show(clanDetailLayer_, false);
    show(editClanLayer_, true);
    show(logoSelectionLayer_, false);
    if (memberTable_) memberTable_->setVisible(false);
}

void UIClanLayer::showJoinType(bool) { setText(edit_requirement_.get(), clanJoinTypeText(joinType_)); }

void UIClanLayer::showTrophies() { setText(pointRequirement_.get(), formatTextCut(32, "%d", trophies_)); }

void UIClanLayer::onLeftRequirement(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    joinType_ = joinType_ <= ClanJoinType_Free ? ClanJoinType_Close : joinType_ - 1;
    showJoinType(false);
}

void UIClanLayer::onRightRequirement(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    joinType_ = joinType_ >= ClanJoinType_Close ? ClanJoinType_Free : joinType_ + 1;
    showJoinType(false);
}

void UIClanLayer::onLeftPointRequirement(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    trophies_ = std::max(kMinTrophies, trophies_ - kTrophyStep);
    showTrophies();
}

void UIClanLayer::onRightPointRequirement(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    trophies_ = std::min(kMaxTrophies, trophies_ + kTrophyStep);
    showTrophies();
}

void UIClanLayer::onConfirm(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    // PENDING: editClan with the description area's text once the area exists.
    show(clanDetailLayer_, true);
    show(editClanLayer_, false);
    show(logoSelectionLayer_, false);
    if (memberTable_) memberTable_->setVisible(true);
}

void UIClanLayer::onBrowseClanLogos(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    show(logoSelectionLayer_, true);
    show(editClanLayer_, false);
}

void UIClanLayer::onSelectLogo(engine::RefCounted* sender, engine::ui::ControlEvent) {
    playClick();
    show(editClanLayer_, true);
    show(logoSelectionLayer_, false);
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || button->tag() < 1 || button->tag() > kBadgeCount) return;
    badge_ = button->tag();
    if (clanLogoSprite_) clanLogoSprite_->setDisplayFrameWithName(getLogoFile(badge_));
}

void UIClanLayer::onSearch(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    // PENDING: googleClan with the search field's text, 2.
}

void UIClanLayer::onJoinClan(engine::RefCounted*, engine::ui::ControlEvent) {}

void UIClanLayer::onTabMyClan(engine::RefCounted*) {
    engine::log("my clan");
    playClick();
    if (tab_ == TabType_CLAN_Search) {
        if (tabMyClan_) tabMyClan_->setEnabled(false);
        if (tabSearch_) tabSearch_->setEnabled(true);
        show(searchLayer_, false);
        if (showingSearched_) show(engine::RefPtr<engine::Node>(backButton_.get()), false);
    }
    tab_ = TabType_CLAN_MyClan;
    tableMode_ = MemberListScrollView_MyClan;
    show(myClanLayer_, true);
    show(clanDetailLayer_, true);
    show(editClanLayer_, false);
    show(logoSelectionLayer_, false);
    rowsAreMembers_ = rebuild_ = true;
    if (memberTable_) memberTable_->setVisible(true);
    if (clanTable_) clanTable_->setVisible(false);
    cellCount_ = static_cast<long>(ownMembers_.size());
    if (memberTable_) memberTable_->reloadData();
}

void UIClanLayer::onTabSearch(engine::RefCounted*) {
    engine::log("search");
    playClick();
    if (tab_ == TabType_CLAN_MyClan) {
        if (tabSearch_) tabSearch_->setEnabled(false);
        if (tabMyClan_) tabMyClan_->setEnabled(true);
        show(myClanLayer_, false);
    }
    tab_ = TabType_CLAN_Search;
    show(searchLayer_, true);
    show(search_clanDetailLayer_, false);
    tableMode_ = 2;
    if (memberTable_) memberTable_->setVisible(false);
    if (clanTable_) clanTable_->setVisible(true);
    rowsAreMembers_ = false;
    rebuild_ = true;
    cellCount_ = static_cast<long>(clans_.size());
    if (clanTable_) clanTable_->reloadData();
}

void UIClanLayer::setScaleFactorAndScrollViewPosition(float& scaleX, float& scaleY, float& x, float& y) {
    scaleX = scaleX_;
    scaleY = scaleY_;
    if (!backgroundSprite_) return;
    const engine::Size s = backgroundSprite_->contentSize();
    const engine::Vec2 c = backgroundSprite_->position();
    x = c.x - s.width * scaleX_ / 2;
    y = c.y - s.height * scaleY_ / 2;
}

// Read alone, as the window test opens it: no holder, so no clan and no member request.
REGISTER_WINDOW(UIClanLayer, "ClanLayer", [] {
    return UIClanLayer::openAlone(UIClanLayer::kLayout, [](UIClanLayer& w) {
        w.tweakForAndroid();
        w.setStaticLabels();
        w.setEditBox();
        w.loadContent(TabType_CLAN_MyClan);
    });
})

}  // namespace Game
