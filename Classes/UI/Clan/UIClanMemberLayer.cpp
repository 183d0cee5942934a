/*
 * Builds one row of a clan member table and keeps it current. The factory makes a holder node,
 * adds the row read from the layout as its tagged child and then calls setData, which copies the
 * lasting values into the holder and has the row draw itself. The full member record is lent only
 * for that call; afterwards the row has just the user id, title, index and name. Clan events reach
 * the row through its village subscription, and it acts on those about its own user id.
 */
#include "UI/Clan/UIClanMemberLayer.h"

#include <algorithm>
#include <cstring>

#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "DataManager/VIPTable.h"
#include "Village/Village.h"
#include "Widgets/UiResolutionSetup.h"
#include "Widgets/WindowRegistry.h"

namespace Game {

// Can be called again on the same holder to show another member. Everything is stored before the
// row draws, because the row reads all its values back from the holder.
void UIClanMemberNode::setData(const protocol::clan_member_record_entry& member, int index) {
    setMemberInfo(&member);
    setIndex(index);
    setUserID(member.uid);
    setTitle(member.title);
    const std::string name = recordText(member.name);
    // Leaves one byte for the terminator: a buffer of 32 bytes would take at most 31 of a 40-byte
    // name, while a 5-byte name is copied whole.
    const size_t n = std::min(name.size(), sizeof name_ - 1);
    std::memcpy(name_, name.data(), n);
    name_[n] = '\0';
    // Null when the layout gave no row; the holder then still keeps the data and nothing is drawn.
    if (auto* row = dynamic_cast<UIClanMemberLayer*>(childByTag(UIClanMemberLayer::kTag))) {
        row->setSprites();
        row->setStaticText();
    }
    setMemberInfo(nullptr);  // the record is the caller's: it may go when the call returns
}

// Without a home village the row simply gets no clan events; it can still be filled and shown.
UIClanMemberLayer::UIClanMemberLayer() {
    if (Village* home = clanHomeVillage()) villageRegistration_ = home->subscribeVillageObserver(this);
}

// Alpha 0 makes the layer itself invisible, so only its sprites and labels show.
bool UIClanMemberLayer::init() { return engine::ColorLayer::initWithColor(engine::Color4B(0, 0, 0, 0)); }

const engine::layout::Bindings<UIClanMemberLayer>& UIClanMemberLayer::bindings() {
    using W = UIClanMemberLayer;
    // Built on the first call and shared by all rows after that. The strings have to match the
    // names in the layout exactly.
    static const auto table = engine::layout::Bindings<W>()
                                  .member("backgroundSprite", &W::backgroundSprite_)
                                  .member("genderSprite", &W::genderSprite_)
                                  .member("clanLevelSprite", &W::clanLevelSprite_)
                                  .member("indexLabel", &W::indexLabel_)
                                  .member("memberNameLabel", &W::memberNameLabel_)
                                  .member("statusLabel", &W::statusLabel_)
                                  .member("donatedLabel", &W::donatedLabel_)
                                  .member("receivedLabel", &W::receivedLabel_)
                                  .member("donatedNum", &W::donatedNum_)
                                  .member("receivedNum", &W::receivedNum_)
                                  .member("cupNumBm", &W::cupNumBm_)
                                  .member("levelLabelBm", &W::levelLabelBm_);
    return table;
}

// Returns null only if the holder can't be created. A layout that fails to give a row is logged,
// and the caller still gets a holder, just an empty one.
UIClanMemberNode* UIClanMemberLayer::initUIClanMemberLayer(const protocol::clan_member_record_entry& member,
                                                           int index, engine::Node* rootLayer,
                                                           MemberListScrollView list) {
    UIClanMemberNode* holder = UIClanMemberNode::create();
    if (!holder) return nullptr;
    holder->setRootLayer(rootLayer);
    holder->setMemberListSV(list);
    const char* layout = isPhoneScreen() ? kPhoneLayout : kLayout;
    // The cast also gives null when the layout loads but its root is of another class, so both
    // failures end in the log line.
    if (auto* row = dynamic_cast<UIClanMemberLayer*>(readWindow(layout)))
        holder->addChild(row, 1, kTag);
    else
        engine::log("initUIClanMemberLayer: %s yields no row", layout);
    // Has to come after addChild: setData finds the row by its tag and would otherwise fill the
    // holder without drawing anything.
    holder->setData(member, index);
    return holder;
}

// Draws in two stages: the background needs only values the holder keeps, while the VIP badge
// needs the lent record and is left alone without it.
void UIClanMemberLayer::setSprites() {
    UIClanMemberNode* h = holder();
    if (!h) return;
    const protocol::clan_member_record_entry* member = h->getMemberInfo();
    if (backgroundSprite_) {
        Village* home = clanHomeVillage();
        // The player's own row wins over the striping. For others, index 3 gives member_cell2.png
        // and index 4 gives member_cell1.png; with no home village, every row is striped.
        const char* frame = home && h->getUserID() == home->getUID() ? "member_cell_selected.png"
                            : h->getIndex() % 2 != 0                 ? "member_cell2.png"
                                                                     : "member_cell1.png";
        backgroundSprite_->setDisplayFrameWithName(frame);
        if (isPhoneScreen()) backgroundSprite_->setScaleY(kPhoneStretch);
    }
    if (!member) return;
    // Level 0 skips the lookup. A level that has no table entry gives null as well, so both cases
    // hide the badge below.
    const VIPEntry* vip = member->vipLevel != 0 ? findVIP(member->vipLevel) : nullptr;
    // The badge is no layout member but is made on first need and found again by tag, so refilling
    // a row reuses it and doesn't stack a second one.
    auto* badge = dynamic_cast<engine::Sprite*>(childByTag(kVipBadgeTag));
    if (!vip) {
        if (badge) badge->setVisible(false);
        return;
    }
    const std::string icon = recordText(vip->Icon);
    if (badge) {
        badge->setDisplayFrameWithName(icon);
        badge->setVisible(true);
        return;
    }
    badge = engine::Sprite::createWithFrameName(icon);
    // If the icon has no frame, an empty sprite takes its place, so the tagged child exists and a
    // later fill can give it a picture.
    if (!badge) badge = engine::Sprite::create();
    const engine::Size s = contentSize();
    // Centres the badge on the row: a content size of 600 by 80 puts it at 300, 40.
    badge->setPosition(engine::Vec2(s.width / 2, s.height / 2));
    badge->setScale(kVipBadgeScale);
    addChild(badge, 0, kVipBadgeTag);
}

// Also writes the values that differ by member, despite the name. Captions, index, name and status
// come from the holder; the numbers and the gender icon need the lent record.
void UIClanMemberLayer::setStaticText() {
    UIClanMemberNode* h = holder();
    if (!h) return;
    const protocol::clan_member_record_entry* member = h->getMemberInfo();
    setRowText(donatedLabel_.get(), uiLabelFind("CLAN_DONATE_RECENT"));
    setRowText(receivedLabel_.get(), uiLabelFind("CLAN_RECIEVE_RECENT"));
    setRowText(indexLabel_.get(), formatTextCut(kTextBuffer, "%d", h->getIndex()));
    setRowText(memberNameLabel_.get(), h->name());
    if (memberNameLabel_) memberNameLabel_->setColor(kClanTextColour);
    // Uses the holder's title and not the record's, so a title changed by a clan event is the one
    // shown.
    setRowText(statusLabel_.get(), getMemberStatus(h->getTitle()));
    if (statusLabel_) statusLabel_->setColor(kClanTextColour);
    if (!member) return;
    // Any other gender value leaves the sprite with the frame it already has.
    if (genderSprite_ && (member->gender == 1 || member->gender == 2))
        genderSprite_->setDisplayFrameWithName(member->gender == 1 ? "boyIcon.png" : "girlIcon.png");
    if (levelLabelBm_) {
        if (!isPhoneScreen()) levelLabelBm_->setScale(kTabletLevelScale);
        // The braces refuse a narrowing conversion, so the build breaks if the field is ever
        // changed to a type that might not fit the int that %d expects.
        levelLabelBm_->setString(formatTextCut(kTextBuffer, "%d", int{member->level}));
    }
    setRowText(donatedNum_.get(), formatTextCut(kTextBuffer, "%d", int{member->donated}));
    setRowText(receivedNum_.get(), formatTextCut(kTextBuffer, "%d", int{member->received}));
    if (cupNumBm_) cupNumBm_->setString(formatTextCut(kTextBuffer, "%d", int{member->order}));
}

// Each subscribed row is told of an event, so the row first checks whom it is about and drops the
// rest.
void UIClanMemberLayer::onClanEvent(protocol::clan_history_record_entry* event) {
    UIClanMemberNode* h = holder();
    if (!h || !event) return;
    uint32_t about = 0;
    // The affected user id is the first four bytes of the body. Copying them avoids reading an
    // integer through a byte pointer that may not be aligned.
    std::memcpy(&about, event->body, sizeof about);
    if (about != h->getUserID()) return;
    // Cleared for any event about this member, including types the switch ignores.
    optionPopped_ = false;
    switch (event->type) {
        case kEventKickOut:
            // Asks for the whole list again and does not remove itself, since the rows and their
            // count belong to the table's owner.
            refetchOwnClanMembers();
            break;
        case kEventPromotion:
        case kEventDemotion: {
            // The new title follows from the event type alone: a promotion gives Elder and a
            // demotion gives Member, whatever title the holder had before.
            const uint8_t title = event->type == kEventPromotion ? ClanTitle_Elder : ClanTitle_Member;
            setRowText(statusLabel_.get(), getMemberStatus(title));
            // Keeps the stored title in step with the label; otherwise the next setStaticText
            // would bring the old one back.
            h->setTitle(title);
            break;
        }
        default:
            break;
    }
}

// Looks a sprite up by its layout name; an unknown name gives null, as does a known one that was
// never bound.
engine::Sprite* UIClanMemberLayer::sprite(const std::string& member) const {
    if (member == "backgroundSprite") return backgroundSprite_.get();
    if (member == "genderSprite") return genderSprite_.get();
    if (member == "clanLevelSprite") return clanLevelSprite_.get();
    return nullptr;
}

engine::TextLabel* UIClanMemberLayer::label(const std::string& member) const {
    // Holds pointers to the fields, not copies, so building the list on each call changes no
    // reference counts.
    const std::pair<const char*, const engine::RefPtr<engine::TextLabel>*> labels[] = {
        {"indexLabel", &indexLabel_},       {"memberNameLabel", &memberNameLabel_},
        {"statusLabel", &statusLabel_},     {"donatedLabel", &donatedLabel_},
        {"receivedLabel", &receivedLabel_}, {"donatedNum", &donatedNum_},
        {"receivedNum", &receivedNum_}};
    for (const auto& [name, field] : labels)
        if (member == name) return field->get();
    return nullptr;
}

engine::BitmapLabel* UIClanMemberLayer::bitmap(const std::string& member) const {
    return member == "cupNumBm" ? cupNumBm_.get() : member == "levelLabelBm" ? levelLabelBm_.get() : nullptr;
}

// Both layouts are registered whatever the current screen is. These factories return the bare row
// without a holder or member data, unlike initUIClanMemberLayer.
REGISTER_WINDOW(UIClanMemberLayer, "ClanMemberLayer", [] { return readWindow(UIClanMemberLayer::kLayout); })
REGISTER_WINDOW(UIClanMemberLayer, "ClanMemberLayer_iPhone",
                [] { return readWindow(UIClanMemberLayer::kPhoneLayout); })

}  // namespace Game
