// A village observer that hears only research: every other event keeps its empty body (the two
// clan-recommendation answers too), and the three research events are left to the laboratory's
// window.
#pragma once

#include "Village/IVillageObserver.h"

namespace protocol {
struct clan_summary_record_entry;
struct clan_member_record_entry;
}  // namespace protocol

namespace Game {

class IResearchedObserver : public IVillageObserver {
public:
    virtual void onClanRecommendClanResponse(protocol::clan_summary_record_entry*, unsigned int) {}
    virtual void onClanRecommendMemberResponse(protocol::clan_member_record_entry*, unsigned int) {}

    void onResearchCountdown(uint32_t laboratoryId, uint32_t type, uint32_t secondsLeft,
                             uint8_t kind) override = 0;
    void onIncreaseResearchTroop(uint32_t laboratoryId, uint32_t type, uint8_t kind) override = 0;
    void onResearchItemComplete(uint32_t laboratoryId, uint32_t type, uint8_t kind) override = 0;
};

}  // namespace Game
