/*
 * Builds and fills the rows of a clan list. A holder node keeps its own copy of a clan's summary,
 * and the row layer, read from the layout for the device, hangs under it by tag and draws from
 * that copy. A new row is made in the order holder, row, data. A row reused for another clan needs
 * only new data, which is copied first and then drawn.
 */
#include "UI/Clan/UIClanInfoLayer.h"

#include <cstdio>

#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "Widgets/UiResolutionSetup.h"
#include "Widgets/WindowRegistry.h"

namespace Game {

// Everything is stored by value, so the holder does not need `clan` to stay alive after the call.
void UIClanInfoNode::copyClanInfo(const protocol::clan_summary_record_entry& clan) {
    id_ = clan.id;
    name_ = recordText(clan.name);
    badge_ = clan.symbol;
    description_ = recordText(clan.desc);
    joinType_ = clan.joinType;
    requiredTrophies_ = clan.requiredPoint;
    totalPoints_ = clan.totalPoint;
    members_ = clan.memberCurrent;
    capacity_ = clan.memberCapacity;
}

// The row is found by its tag on each call. A holder whose layout yielded no row still takes the
// data and draws nothing.
void UIClanInfoNode::setData(const protocol::clan_summary_record_entry& clan) {
    copyClanInfo(clan);
    if (auto* row = dynamic_cast<UIClanInfoLayer*>(childByTag(UIClanInfoLayer::kTag))) row->refresh(*this);
}

bool UIClanInfoLayer::init() { return engine::ColorLayer::initWithColor(engine::Color4B(0, 0, 0, 0)); }

const engine::layout::Bindings<UIClanInfoLayer>& UIClanInfoLayer::bindings() {
    using W = UIClanInfoLayer;
    static const auto table = engine::layout::Bindings<W>()
                                  .member("backgroundSprite", &W::backgroundSprite_)
                                  .member("clanLogoSprite", &W::clanLogoSprite_)
                                  .member("clanName", &W::clanName_)
                                  .member("requirement", &W::requirement_)
                                  .member("cupRequired", &W::cupRequired_)
                                  .member("memberLabel", &W::memberLabel_)
                                  .member("memberNum", &W::memberNum_)
                                  .member("cupNumBm", &W::cupNumBm_);
    return table;
}

UIClanInfoLayer* UIClanInfoLayer::readRow() {
    return dynamic_cast<UIClanInfoLayer*>(readWindow(isPhoneScreen() ? kPhoneLayout : kLayout));
}

UIClanInfoNode* UIClanInfoLayer::initUIClanInfoLayer(const protocol::clan_summary_record_entry& clan,
                                                     engine::Node* rootLayer, ClanListScrollView list) {
    UIClanInfoNode* holder = UIClanInfoNode::create();
    if (!holder) return nullptr;
    holder->setRootLayer(rootLayer);
    holder->setClanListSV(list);
    // The row is attached before setData, because setData finds it by tag and refresh leaves the
    // labels alone while the row has no parent.
    if (UIClanInfoLayer* row = readRow())
        holder->addChild(row, 1, kTag);
    else
        engine::log("initUIClanInfoLayer: %s yields no row", isPhoneScreen() ? kPhoneLayout : kLayout);
    holder->setData(clan);
    return holder;
}

void UIClanInfoLayer::getLogoFile(int badge, char* buffer, unsigned size) {
    // snprintf cuts a long name to `size` - 1 characters and ends it with a zero. A null buffer or
    // a zero size writes nothing.
    if (buffer && size > 0) std::snprintf(buffer, size, "%s", Game::getLogoFile(badge).c_str());
}

// An unknown name gives null. The total points are a bitmap label, so they have their own getter.
engine::TextLabel* UIClanInfoLayer::label(const std::string& member) const {
    if (member == "clanName") return clanName_.get();
    if (member == "requirement") return requirement_.get();
    if (member == "cupRequired") return cupRequired_.get();
    if (member == "memberLabel") return memberLabel_.get();
    if (member == "memberNum") return memberNum_.get();
    return nullptr;
}

void UIClanInfoLayer::refresh(const UIClanInfoNode& clan) {
    if (backgroundSprite_) {
        backgroundSprite_->setDisplayFrameWithName(kBackgroundFrame);
        // On a phone the background is stretched by 85 / 56, about 1.52, so a frame 56 high fills
        // the phone row of 85.
        if (isPhoneScreen()) backgroundSprite_->setScaleY(kPhoneStretch);
    }
    if (clanLogoSprite_) clanLogoSprite_->setDisplayFrameWithName(Game::getLogoFile(clan.badge()));
    if (!parent()) return;
    setRowText(memberLabel_.get(), uiLabelFind("MEMBER"));
    setRowText(clanName_.get(), clan.clanName());
    if (clanName_) clanName_->setColor(kClanTextColour);
    setRowText(requirement_.get(), getClanJoinType(clan.joinType()));
    // A requirement of 0 means none and gets its own text instead of a number.
    setRowText(cupRequired_.get(),
               clan.requiredTrophies() != 0
                   ? formatLabelCut(kTextBuffer, "CLAN_POINT_REQUEST", clan.requiredTrophies())
                   : std::string(uiLabelFind("CLAN_POINT_NONE")));
    setRowText(memberNum_.get(),
               formatTextCut(kTextBuffer, "%d/%d", int{clan.members()}, int{clan.capacity()}));
    if (cupNumBm_) cupNumBm_->setString(formatTextCut(kTextBuffer, "%d", clan.totalPoints()));
}

// The window test opens the bare rows; the lists fill them.
REGISTER_WINDOW(UIClanInfoLayer, "ClanInfoLayer", [] { return readWindow(UIClanInfoLayer::kLayout); })
REGISTER_WINDOW(UIClanInfoLayer, "ClanInfoLayer_iPhone",
                [] { return readWindow(UIClanInfoLayer::kPhoneLayout); })

}  // namespace Game
