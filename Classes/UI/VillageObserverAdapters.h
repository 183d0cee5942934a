// The observer adapters of the HUD. Every village event already has an empty body in
// IVillageObserver, so the adapters only add what is theirs: the HUD root's one extra operation,
// and the clan screens' operations that the home HUD and the clan panel share.
#pragma once

#include <cstdint>

#include "Village/IVillageObserver.h"

namespace engine::ui {
class ScrollView;
}

namespace Game {

// The HUD root's view of the home village.
class HomeUIDataObserver : public IVillageObserver {
public:
    virtual void onClanRecommendMemberResponse(protocol::clan_member_record_entry* members,
                                               unsigned int count) = 0;
};

// Which clan list of a clan window a clan row sits in (0: a window's only list).
enum ClanListScrollView : int {
    ClanListScrollView_None = 0,
    ClanListScrollView_Recommend = 1,
    ClanListScrollView_Search = 2,
};

// Which member list of a window a member row sits in.
enum MemberListScrollView : int {
    MemberListScrollView_None = 0,
    MemberListScrollView_MyClan = 1,
    MemberListScrollView_SearchedClan = 2,
    MemberListScrollView_ViewedClan = 3,
};

// The village events plus the clan screens' own operations: a row asks its window to show a
// clan or to open a member's option bubble, a bubble asks its window to close it. Each has a
// default that does nothing (the list getters answer no list).
class IClanObserver : public IVillageObserver {
public:
    virtual void clearClanDetailDisplayed() {}
    virtual void displayClanDetailSelected(protocol::clan_summary_record_entry& clan,
                                           ClanListScrollView list) {}
    virtual void popoutOption(uint32_t userId, const char* name, uint8_t title, float x, float y) {}
    virtual void destroyOption() {}
    virtual void popoutOptionForMember(uint32_t userId, const char* name, float x, float y) {}
    virtual engine::ui::ScrollView* getClanListSV(ClanListScrollView list) { return nullptr; }
    virtual engine::ui::ScrollView* getMemberListSV(MemberListScrollView list) { return nullptr; }
    // The background's scale factors and the reference point near its lower left corner.
    virtual void setScaleFactorAndScrollViewPosition(float& scaleX, float& scaleY, float& x, float& y) {}
};

// The base of the windows that observe the village and override only a few of its events (the
// activity centre, the VIP window, the login-reward page).
class GiftCodeObH : public IClanObserver {};

}  // namespace Game
