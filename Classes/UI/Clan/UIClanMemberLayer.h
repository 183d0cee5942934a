// One row of a clan's member list: place, name, level, gender, clan title, trophies, troops
// donated and received lately and the VIP badge. The holder node keeps what the row needs of the
// member; the row follows the clan's events for its member while it is shown.
#pragma once

#include <cstdint>
#include <string>

#include "Base/ObserverList.h"
#include "Protocol/Clan.h"
#include "UI/Clan/ClanScreen.h"
#include "UI/VillageObserverAdapters.h"
#include "engine/label.h"
#include "engine/layout/bindings.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace Game {

class UIClanMemberNode : public engine::Node {
public:
    ENGINE_CREATE_FUNC(UIClanMemberNode)

    // The record the holder was last filled from: the caller's, read only during setData.
    virtual const protocol::clan_member_record_entry* getMemberInfo() const { return memberInfo_; }
    virtual void setMemberInfo(const protocol::clan_member_record_entry* member) { memberInfo_ = member; }
    virtual uint32_t getUserID() const { return userId_; }
    virtual void setUserID(uint32_t id) { userId_ = id; }
    virtual uint8_t getTitle() const { return title_; }
    virtual void setTitle(uint8_t title) { title_ = title; }
    virtual int getIndex() const { return index_; }
    virtual void setIndex(int index) { index_ = index; }
    virtual engine::Node* getRootLayer() const { return rootLayer_; }
    virtual void setRootLayer(engine::Node* root) { rootLayer_ = root; }
    virtual MemberListScrollView getMemberListSV() const { return list_; }
    virtual void setMemberListSV(MemberListScrollView list) { list_ = list; }

    // Fills the holder from `member` (shown at `index`) and refreshes its row.
    void setData(const protocol::clan_member_record_entry& member, int index);
    const char* name() const { return name_; }

private:
    const protocol::clan_member_record_entry* memberInfo_ = nullptr;
    uint32_t userId_ = 0;
    uint8_t title_ = 0;
    int index_ = 0;
    engine::Node* rootLayer_ = nullptr;
    MemberListScrollView list_ = MemberListScrollView_None;
    char name_[32] = {};
};

class UIClanMemberLayer : public engine::ColorLayer,
                          public engine::layout::BoundByTable<UIClanMemberLayer>,
                          public IClanObserver {
public:
    static constexpr const char* kClassName = "UIClanMemberLayer";
    static constexpr const char* kLayout = "ClanMemberLayer";
    static constexpr const char* kPhoneLayout = "ClanMemberLayer_iPhone";
    static constexpr int kTag = 2626;
    static constexpr int kVipBadgeTag = 10001;
    static constexpr float kVipBadgeScale = 0.7f;
    static constexpr float kPhoneStretch = 85.0f / 56.0f;
    static constexpr float kTabletLevelScale = 0.8f;
    static constexpr size_t kTextBuffer = 64;
    // The clan events a row answers.
    static constexpr uint8_t kEventKickOut = 10, kEventPromotion = 11, kEventDemotion = 12;

    ENGINE_CREATE_FUNC(UIClanMemberLayer)
    UIClanMemberLayer();
    bool init() override;
    static const engine::layout::Bindings<UIClanMemberLayer>& bindings();

    // A row of `member` at `index` in `list` of `rootLayer`: its holder, not yet in any list.
    static UIClanMemberNode* initUIClanMemberLayer(const protocol::clan_member_record_entry& member,
                                                   int index, engine::Node* rootLayer,
                                                   MemberListScrollView list);
    static std::string getMemberStatus(uint8_t title) { return clanTitleText(title); }

    // Both refresh from the holder's data and do nothing without a holder.
    void setSprites();
    void setStaticText();

    void onClanEvent(protocol::clan_history_record_entry* event) override;

    bool optionPopped() const { return optionPopped_; }
    void setOptionPopped(bool popped) { optionPopped_ = popped; }
    engine::Sprite* sprite(const std::string& member) const;
    engine::TextLabel* label(const std::string& member) const;
    engine::BitmapLabel* bitmap(const std::string& member) const;

private:
    friend class engine::layout::Bindings<UIClanMemberLayer>;
    UIClanMemberNode* holder() const { return dynamic_cast<UIClanMemberNode*>(parent()); }

    Base::ObserverRegistration villageRegistration_;
    bool optionPopped_ = false;
    engine::RefPtr<engine::Sprite> backgroundSprite_, genderSprite_, clanLevelSprite_;
    engine::RefPtr<engine::TextLabel> indexLabel_, memberNameLabel_, statusLabel_, donatedLabel_,
        receivedLabel_, donatedNum_, receivedNum_;
    engine::RefPtr<engine::BitmapLabel> cupNumBm_, levelLabelBm_;
};

}  // namespace Game
