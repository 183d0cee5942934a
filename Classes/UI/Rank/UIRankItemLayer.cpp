/*
 * Builds one row of a ranking and refreshes it in place when the list recycles it.
 * initUIRankItemLayer picks the layout for the screen, then setSprites chooses the background and
 * setStaticText fills in the texts and icons from a player or a clan record. The list calls the
 * same two methods again on a used row, which may have shown the other kind of record before. Both
 * kinds share the same nodes, so each branch must undo what the other leaves behind: visibility,
 * icon scale and the VIP badge.
 */
#include "UI/Rank/UIRankItemLayer.h"

#include <utility>

#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "DataManager/VIPTable.h"
#include "UI/Clan/ClanScreen.h"
#include "Village/Village.h"
#include "Widgets/UiResolutionSetup.h"
#include "Widgets/WindowRegistry.h"

namespace Game {

namespace {
// Sets visibility along with text and colour, so a label hidden by the row's earlier record comes
// back. A label the layout lacks is skipped.
void show(engine::TextLabel* label, const std::string& text) {
    if (!label) return;
    setRowText(label, text);
    label->setColor(kClanTextColour);
    label->setVisible(true);
}

void hide(engine::Node* node) {
    if (node) node->setVisible(false);
}
}  // namespace

// The layer's colour has zero alpha, so what shows behind the texts is the background sprite
// alone.
bool UIRankItemLayer::init() { return engine::ColorLayer::initWithColor(engine::Color4B(0, 0, 0, 0)); }

const engine::layout::Bindings<UIRankItemLayer>& UIRankItemLayer::bindings() {
    using W = UIRankItemLayer;
    static const auto table = engine::layout::Bindings<W>()
                                  .member("backgroundSprite", &W::backgroundSprite_)
                                  .member("indexLabel", &W::indexLabel_)
                                  .member("distinctSprite", &W::distinctSprite_)
                                  .member("levelLabel", &W::levelLabel_)
                                  .member("nameLabel", &W::nameLabel_)
                                  .member("cupNum", &W::cupNum_)
                                  .member("instructLabel", &W::instructLabel_)
                                  .member("contentLabel", &W::contentLabel_)
                                  .member("genderSprite", &W::genderSprite_);
    return table;
}

UIRankItemLayer* UIRankItemLayer::initUIRankItemLayer(const protocol::user_rank_record_entry* user,
                                                      const protocol::clan_rank_record_entry* clan,
                                                      int index) {
    const char* layout = isPhoneScreen() ? kPhoneLayout : kLayout;
    // The cast gives null both when the layout yields nothing and when its root is of another
    // class; the caller then gets null.
    auto* row = dynamic_cast<UIRankItemLayer*>(readWindow(layout));
    if (!row) {
        engine::log("initUIRankItemLayer: %s yields no row", layout);
        return nullptr;
    }
    row->setSprites(user, clan, index);
    row->setStaticText(user, clan, index);
    return row;
}

void UIRankItemLayer::setSprites(const protocol::user_rank_record_entry* user,
                                 const protocol::clan_rank_record_entry* clan, int index) {
    if (!backgroundSprite_) return;
    Village* home = clanHomeVillage();
    // The row is the player's own by matching uid, or by matching clan id. The test against 0
    // keeps a player without a clan from matching a record whose id is 0.
    const bool own = home && ((user && user->uid == home->getUID()) ||
                              (clan && home->getClanId() != 0 && clan->id == home->getClanId()));
    // The own frame wins over the striping. Otherwise place 1 takes the odd frame, place 2 the
    // even one, and so on.
    backgroundSprite_->setDisplayFrameWithName(own ? kOwnFrame : index % 2 != 0 ? kOddFrame : kEvenFrame);
    // An absolute scale, so repeating it on a recycled row does not add up.
    if (isPhoneScreen()) backgroundSprite_->setScaleY(kPhoneStretch);
}

void UIRankItemLayer::setStaticText(const protocol::user_rank_record_entry* user,
                                    const protocol::clan_rank_record_entry* clan, int index) {
    show(indexLabel_.get(), formatText("%d.", index));
    // Hidden first, because the row may have shown a VIP player before. Just the path that finds a
    // VIP entry turns it on again.
    if (vipBadge_) vipBadge_->setVisible(false);
    if (user) {
        if (distinctSprite_) {
            distinctSprite_->setDisplayFrameWithName(kUserIcon);
            // A clan record leaves this sprite at 0.4, so the scale must be put back.
            distinctSprite_->setScale(1);
        }
        show(levelLabel_.get(), formatText("%d", int{user->level}));
        show(nameLabel_.get(), recordText(user->name));
        // A clan id of 0 means no clan: caption and name both go, or a recycled row would keep the
        // previous ones.
        if (user->clanId != 0) {
            show(instructLabel_.get(), uiLabelFind("CLAN_CLAN"));
            show(contentLabel_.get(), recordText(user->clanName));
        } else {
            hide(instructLabel_.get());
            hide(contentLabel_.get());
        }
        show(cupNum_.get(), formatText("%d", int{user->shown}));
        if (genderSprite_) {
            genderSprite_->setVisible(true);
            if (user->gender == 1) genderSprite_->setDisplayFrameWithName("boyIcon.png");
            if (user->gender == 2) genderSprite_->setDisplayFrameWithName("girlIcon.png");
        }
        const uint16_t vipLevel = user->vipLevel;
        // Level 0 skips the lookup. A level without a table entry ends the same way, with the
        // badge hidden.
        const VIPEntry* vip = vipLevel != 0 ? findVIP(vipLevel) : nullptr;
        if (!vip) return;
        const std::string icon = recordText(vip->Icon);
        if (!vipBadge_) {
            engine::Sprite* badge = engine::Sprite::createWithFrameName(icon);
            // If the frame is not found an empty sprite stands in, so later refreshes still have a
            // badge to give a frame to.
            if (!badge) badge = engine::Sprite::create();
            if (!badge) return;
            const engine::Size s = contentSize();
            // Centred on the row: 600 by 100 gives (300, 50).
            badge->setPosition(engine::Vec2(s.width / 2, s.height / 2));
            badge->setScale(kVipBadgeScale);
            addChild(badge, 1);
            vipBadge_ = badge;
        } else {
            vipBadge_->setDisplayFrameWithName(icon);
        }
        vipBadge_->setVisible(true);
        return;
    }
    if (!clan) return;
    if (distinctSprite_) {
        distinctSprite_->setDisplayFrameWithName(getLogoFile(clan->symbol));
        distinctSprite_->setScale(kClanBadgeScale);
    }
    // The level and, below, the gender belong to players, so a clan row hides them; the player
    // branch shows them again.
    hide(levelLabel_.get());
    show(nameLabel_.get(), recordText(clan->name));
    // The caption and content labels serve both kinds: a player's clan name above, the member
    // count here, such as "12 / 50".
    show(instructLabel_.get(), uiLabelFind("MEMBER"));
    show(contentLabel_.get(), formatText("%d / %d", int{clan->memberCurrent}, int{clan->memberCapacity}));
    show(cupNum_.get(), formatText("%d", int32_t{clan->totalPoint}));
    hide(genderSprite_.get());
}

engine::Sprite* UIRankItemLayer::sprite(const std::string& m) const {
    if (m == "backgroundSprite") return backgroundSprite_.get();
    if (m == "distinctSprite") return distinctSprite_.get();
    if (m == "genderSprite") return genderSprite_.get();
    return nullptr;
}

engine::TextLabel* UIRankItemLayer::label(const std::string& m) const {
    // The table holds the addresses of the fields, so a lookup copies no references. An unknown
    // name falls through to null.
    const std::pair<const char*, const engine::RefPtr<engine::TextLabel>*> labels[] = {
        {"indexLabel", &indexLabel_}, {"levelLabel", &levelLabel_},       {"nameLabel", &nameLabel_},
        {"cupNum", &cupNum_},         {"instructLabel", &instructLabel_}, {"contentLabel", &contentLabel_}};
    for (const auto& [name, field] : labels)
        if (m == name) return field->get();
    return nullptr;
}

// These openers read the bare layout; no record is filled in.
REGISTER_WINDOW(UIRankItemLayer, "RankItemLayer", [] { return readWindow(UIRankItemLayer::kLayout); })
REGISTER_WINDOW(UIRankItemLayer, "RankItemLayer_iPhone",
                [] { return readWindow(UIRankItemLayer::kPhoneLayout); })

}  // namespace Game
