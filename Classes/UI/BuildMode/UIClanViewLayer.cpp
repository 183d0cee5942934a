/*
 * Shows another clan's summary and members and lets the player ask to join. The factory lends the
 * summary record to loadContent, which fills the labels, copies the values that joining needs and
 * requests the member list; the record is then let go. The list arrives later through
 * onClanMemberResponse, as the constructor has subscribed the view to the home village. Member
 * rows get the view itself as an argument, and it offers them the option bubble and the scale and
 * position values.
 */
#include "UI/BuildMode/UIClanViewLayer.h"

#include <cstdio>
#include <utility>

#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "UI/Clan/ClanScreen.h"
#include "UI/Clan/UIClanMemberLayer.h"
#include "UI/Clan/UIOptionPopOutLayer.h"
#include "Village/Village.h"
#include "Widgets/StrokeLabel.h"
#include "engine/director.h"
#include "engine/ui/touch.h"

namespace Game {

UIClanViewLayer::UIClanViewLayer() {
    // Without a home village there is no subscription, and the view then receives no member list
    // or clan update from it.
    if (Village* home = clanHomeVillage()) holdVillageRegistration(home->subscribeVillageObserver(this));
}

const engine::layout::Bindings<UIClanViewLayer>& UIClanViewLayer::bindings() {
    using W = UIClanViewLayer;
    static const auto table = popupBindings()
                                  .member("tabLabel", &W::tabLabel_)
                                  .member("clanDetailLayer", &W::clanDetailLayer_)
                                  .member("detailBackgroundSprite", &W::detailBackgroundSprite_)
                                  .member("clanLogoSprite", &W::clanLogoSprite_)
                                  .member("clanNameLabel", &W::clanNameLabel_)
                                  .member("pointLabel", &W::pointLabel_)
                                  .member("memberLabel", &W::memberLabel_)
                                  .member("typeLabel", &W::typeLabel_)
                                  .member("requirementLabel", &W::requirementLabel_)
                                  .member("point", &W::point_)
                                  .member("member", &W::member_)
                                  .member("type", &W::type_)
                                  .member("requirement", &W::requirement_)
                                  .member("descriptionLabel", &W::descriptionLabel_)
                                  .member("joinButton", &W::joinButton_)
                                  .member("clanMemberSV", &W::clanMemberSV_)
                                  .control("onJoin", &W::onJoin);
    return table;
}

UIClanViewLayer* UIClanViewLayer::initUIClanViewLayer(const protocol::clan_summary_record_entry& clan) {
    return openAlone(kLayout, [&clan](UIClanViewLayer& w) {
        // Scaling only needs the bound background, so it can run before the content is filled in.
        w.tweakForAndroid();
        w.setClanSummary(&clan);
        w.loadContent();
        w.setClanSummary(nullptr);  // the record is the caller's
    });
}

void UIClanViewLayer::tweakForAndroid() {
    if (!backgroundSprite_) return;
    const float h = backgroundSprite_->contentSize().height;
    // Guards the division below; the scale factors then keep their initial 1.
    if (h <= 0) return;
    // Fits the height and uses the same factor for the width: a 640 high background on a 768 high
    // visible area gets 1.2. The factors are stored because onTouchEnded and
    // setScaleFactorAndScrollViewPosition need them.
    const float s = engine::Director::instance().visibleSize().height / h;
    backgroundSprite_->setScale(s);
    scaleX_ = scaleY_ = s;
}

engine::TextLabel* UIClanViewLayer::label(const std::string& m) const {
    // Pairs each name with the address of its field, so building the table copies no RefPtr and
    // changes no reference count.
    const std::pair<const char*, const engine::RefPtr<engine::TextLabel>*> labels[] = {
        {"tabLabel", &tabLabel_},
        {"clanNameLabel", &clanNameLabel_},
        {"pointLabel", &pointLabel_},
        {"memberLabel", &memberLabel_},
        {"typeLabel", &typeLabel_},
        {"requirementLabel", &requirementLabel_},
        {"point", &point_},
        {"member", &member_},
        {"type", &type_},
        {"requirement", &requirement_},
        {"descriptionLabel", &descriptionLabel_}};
    for (const auto& [name, field] : labels)
        if (m == name) return field->get();
    // An unknown name gives null, and so does a known name whose label was not bound; callers
    // cannot tell the two apart.
    return nullptr;
}

void UIClanViewLayer::loadContent() {
    setLabel(tabLabel_.get(), true, "VIEW_CLAN");
    setLabel(pointLabel_.get(), true, "TOTAL_POINT");
    setLabel(memberLabel_.get(), true, "MEMBER_COUNT");
    setLabel(typeLabel_.get(), true, "TYPE");
    setLabel(requirementLabel_.get(), true, "CUP_NEED");
    if (joinButton_) {
        if (engine::TextLabel* join = engine::TextLabel::create(uiLabelFind("JOIN"), kFont, 20)) {
            Base::addStroke(join, engine::Color3B{0, 0, 0});
            const engine::Size s = joinButton_->contentSize();
            // Half the button's size in each direction: on a 200 by 80 button the text sits at
            // (100, 40).
            join->setPosition(engine::Vec2(s.width / 2, s.height / 2));
            joinButton_->addChild(join, 1);
        }
    }
    const protocol::clan_summary_record_entry* clan = summary_;
    // The captions and button text above need no record, so they are set even when there is none.
    if (!clan) return;
    Village* home = clanHomeVillage();
    // A player who already has a clan sees the join button disabled.
    if (joinButton_ && home && home->hasClan()) joinButton_->setEnabled(false);
    if (clanLogoSprite_) clanLogoSprite_->setDisplayFrameWithName(getLogoFile(clan->symbol));
    setText(clanNameLabel_.get(), recordText(clan->name));
    setText(point_.get(), formatTextCut(kTextBuffer, "%d", int{clan->totalPoint}), true);
    setText(member_.get(),
            formatTextCut(kTextBuffer, "%d / %d", int{clan->memberCurrent}, int{clan->memberCapacity}), true);
    setText(type_.get(), clanJoinTypeText(clan->joinType), true);
    setText(requirement_.get(), formatTextCut(kTextBuffer, "%d", static_cast<int32_t>(clan->requiredPoint)),
            true);
    setText(descriptionLabel_.get(), recordText(clan->desc), true);
    // From here on the values are copied, because summary_ is reset to null after the build while
    // onJoin runs much later.
    clanId_ = clan->id;
    joinType_ = clan->joinType;
    requiredTrophies_ = static_cast<int32_t>(clan->requiredPoint);
    // The free places are worked out once from the summary; with 5 of 50 members this is 45. Later
    // member replies do not change it.
    freePlaces_ = int{clan->memberCapacity} - int{clan->memberCurrent};
    if (home) home->listClanMember(clanId_, MemberListScrollView_SearchedClan);
}

void UIClanViewLayer::onClanMemberResponse(uint32_t, protocol::clan_member_record_entry* members,
                                           uint32_t count) {
    if (!clanMemberSV_) return;
    // A null array counts as an empty reply, so the loop never indexes it and the list ends up
    // with no rows.
    if (!members) count = 0;
    // Each reply gets its own container, so rows from an earlier reply are not mixed with the new
    // ones.
    engine::Layer* list = engine::Layer::create();
    if (!list) return;
    // One row plus its gap, 60.5 in all. Ten members make a list 605 high, with rows at 0, 60.5,
    // 121 and so on.
    const float step = kRowHeight + kRowGap;
    list->setContentSize(engine::Size(kListWidth, count * kRowHeight + count * kRowGap));
    list->setPosition(engine::Vec2(0, 0));
    clanMemberSV_->setContainer(list);
    clanMemberSV_->setContentOffset(
        engine::Vec2(0, list->contentSize().height - clanMemberSV_->viewSize().height), false);
    for (uint32_t i = 0; i < count; ++i) {
        // The number passed with a row falls as i rises: of three members, index 0 gets 3 and
        // index 2 gets 1.
        UIClanMemberNode* row = UIClanMemberLayer::initUIClanMemberLayer(
            members[i], static_cast<int>(count - i), this, MemberListScrollView_ViewedClan);
        // A row that could not be made leaves its slot empty, since positions come from i and not
        // from the rows added.
        if (!row) continue;
        list->addChild(row, 1);
        row->setPosition(engine::Vec2(0, i * step));
    }
}

void UIClanViewLayer::onJoin(engine::RefCounted*, engine::ui::ControlEvent) {
    engine::log("cid to join: %d", clanId_);
    engine::log("join type: %d", joinType_);
    playClick();
    Village* home = clanHomeVillage();
    if (!home) return;
    const int points = home->getPoint();
    // With 100 points required, 99 is refused and 100 goes on to the check for free places. A
    // negative count skips this refusal and is judged by free places as well.
    if (points >= 0 && points < requiredTrophies_) {
        Village::showPrompt(uiLabelFind("HINT_POINT_NOT_ENOUGH"), requiredTrophies_);
    } else if (freePlaces_ > 0) {
        home->joinClan(clanId_);
    } else {
        Village::showPrompt(uiLabelFind("HINT_CLAN_FULL"));
    }
}

void UIClanViewLayer::close() {
    // Keeps the view alive until close returns, because removal may drop the last other reference
    // to it.
    engine::RefPtr<engine::Node> keep(this);
    removeFromParentAndCleanup(true);
}

void UIClanViewLayer::onClose(engine::RefCounted*, engine::ui::ControlEvent) {
    playClick();
    close();
}

void UIClanViewLayer::onTouchEnded(engine::ui::Touch* touch, engine::ui::TouchEvent*) {
    // The scale factors go along because the background is drawn scaled, so its unscaled size
    // would not match what the player sees.
    if (endedOutside(touch, scaleX_, scaleY_)) close();
}

// The record is ignored: any clan update closes the view, even one that carries null.
void UIClanViewLayer::onClanUpdate(protocol::clan_record_entry*) { close(); }

void UIClanViewLayer::destroyOption() {
    if (clanDetailLayer_ && clanDetailLayer_->childByTag(kOptionBubbleTag))
        clanDetailLayer_->removeChildByTag(kOptionBubbleTag, true);
}

void UIClanViewLayer::popoutOption(uint32_t userId, const char* name, uint8_t, float x, float y) {
    engine::log("clan member user ID %d", userId);
    engine::log("clan member user Name %s", name ? name : "");
    engine::log("clan member position x %f", x);
    engine::log("clan member position y %f", y);
    if (!clanDetailLayer_) return;
    // Removes the previous bubble first, so that at most one child carries kOptionBubbleTag and
    // destroyOption can find it by that tag.
    destroyOption();
    if (UIOptionPopOutLayer* bubble = UIOptionPopOutLayer::initUIOptionPopOutLayer(userId, name, parent())) {
        bubble->setPosition(engine::Vec2(x, y));
        clanDetailLayer_->addChild(bubble, 1, kOptionBubbleTag);
    }
}

void UIClanViewLayer::setScaleFactorAndScrollViewPosition(float& scaleX, float& scaleY, float& x, float& y) {
    scaleX = scaleX_;
    scaleY = scaleY_;
    // Without a background x and y are left as the caller set them, while the scale factors are
    // already written.
    if (!backgroundSprite_) return;
    const engine::Size s = backgroundSprite_->contentSize();
    const float w = s.width * scaleX_, h = s.height * scaleY_;
    const engine::Vec2 c = backgroundSprite_->position();
    // Treats the background's position as its centre and steps in from the lower left corner. With
    // centre x 512, width 1000 and scale 1, x is 512 - 500 + 20 = 32.
    x = c.x - w / 2 + 0.02f * w;
    y = c.y - h / 2 + 0.025f * h;
}

namespace {

// The window test's clan: badge 3, half full, free to join.
UIClanViewLayer* openFixture() {
    // Zeroed first, so fields not set below hold 0. The record may be a local because the view
    // drops its pointer to it before the factory returns.
    protocol::clan_summary_record_entry clan{};
    clan.id = 6;
    std::snprintf(clan.name, sizeof clan.name, "%s", "Ironpine");
    clan.symbol = 3;
    std::snprintf(clan.desc, sizeof clan.desc, "%s", "We raid at dawn");
    clan.joinType = 1;
    clan.requiredPoint = 100;
    clan.totalPoint = 8400;
    clan.memberCurrent = 5;
    clan.memberCapacity = 50;
    return UIClanViewLayer::initUIClanViewLayer(clan);
}

}  // namespace

REGISTER_WINDOW(UIClanViewLayer, "ClanViewLayer", openFixture)

}  // namespace Game
