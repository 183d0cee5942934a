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

// The village events plus the clan screens' own operations (empty here; the clan windows give
// them bodies).
class IClanObserver : public IVillageObserver {
public:
    virtual void clearClanDetailDisplayed() {}
    virtual void displayClanDetailSelected() {}
    virtual void popoutOption() {}
    virtual void destroyOption() {}
    virtual void popoutOptionForMember() {}
    virtual engine::ui::ScrollView* getClanListSV() { return nullptr; }
    virtual engine::ui::ScrollView* getMemberListSV() { return nullptr; }
    virtual void setScaleFactorAndScrollViewPosition() {}
};

// The base of the windows that observe the village and override only a few of its events (the
// activity centre, the VIP window, the login-reward page).
class GiftCodeObH : public IClanObserver {};

}  // namespace Game
