// The player's clan: the title's rights, the requests to the clan server, the clan troops and the
// troop-request wait, and the clan records passed on to the observers.
#pragma once

#include <cstdint>

#include "Base/ObserverList.h"
#include "Protocol/Clan.h"
#include "Protocol/Home.h"
#include "Protocol/Ranks.h"
#include "Village/IVillageObserver.h"
#include "Village/Ports/ResourcePort.h"
#include "Village/Ports/TroopPort.h"
#include "Village/State/Army.h"
#include "Village/State/BuildingSet.h"
#include "Village/State/ClanBook.h"

namespace Game {

class VillageClan {
public:
    // What a title allows, a bit per operation.
    enum ClanRight : uint32_t {
        kClanChat = 0x001,
        kClanRequestTroops = 0x002,
        kClanApproveJoin = 0x004,
        kClanInvite = 0x008,
        kClanKickout = 0x010,
        kClanPromote = 0x020,
        kClanDemote = 0x040,
        kClanEdit = 0x100,
        kClanShareReplay = 0x200,
    };

    VillageClan(ClanBook& book, const protocol::user_record_entry& record, const BuildingSet& buildings,
                Army& army, Base::ObserverList<IVillageObserver>& observers, ResourcePort& resources,
                TroopPort& troops)
        : book_(book),
          record_(record),
          buildings_(buildings),
          army_(army),
          observers_(observers),
          resources_(resources),
          troops_(troops) {}

    // The rights of a title (0 no clan .. 4 leader); a title outside that allows nothing.
    static uint32_t clanRights(uint8_t title);
    static bool clanAllows(const ClanBook& book, uint32_t right);
    // The requests: each sends nothing when the player's clan or title does not allow it.
    void googleClan(const char* name, uint32_t code);
    void findClan(uint32_t a, uint32_t b);
    void listClanMember(uint32_t clanId, uint32_t code);
    void requestClanHistory();
    static void requestUserRank();
    static void requestClanRank();
    void joinClan(uint32_t clanId);
    void approvalInviteClan(uint32_t id, bool yes);
    void exitClan();
    // Pays the founding gold first; false when refused.
    bool establishClan(const char* name, uint8_t badge, const char* desc, uint8_t joinType,
                       uint32_t trophies);
    void editClan(uint8_t badge, const char* desc, uint8_t joinType, uint32_t trophies);
    void approvalJoinClan(uint32_t uid, bool yes);
    void inviteJoinClan(uint32_t uid);
    void kickoutMember(uint32_t uid);
    void promoteMember(uint32_t uid, uint8_t title);
    void demoteMember(uint32_t uid, uint8_t title);
    void clanChat(const char* text);
    void clanDonateRequest(const char* text);
    void clanShareAttackReplay(uint32_t logId, const char* comment);
    void clanShareDefenseReplay(uint32_t logId, const char* comment);
    void sendClanMail(const char* title, const char* body);
    // Offers the highest level held of a troop type to a clan-mate's request.
    void clanDonate(uint32_t requestEventId, uint8_t type);
    // The server took the donated troop / a clan-mate's troop arrived.
    void clanDonateConfirm(uint8_t type, uint8_t level);
    void clanDonateReceive(const char* donorName, uint8_t type, uint8_t level);
    void unserializeClanBase(const protocol::clan_record_entry& clan);
    void unserializeClanTroops(const protocol::clan_troop_record_entry* records, uint32_t count);
    // The time of the last troop request becomes the wait until the next one.
    void unserializeClanDonateCountdown(uint32_t lastRequest);
    void quitClan();
    void addClanTroop(uint8_t type, uint8_t level);
    void destroyClanUnit(uint8_t type, uint8_t level);
    // Housing of the clan troops held; whether that fills the castle.
    static uint32_t getClanTroopHouseingSpace(const Army& army);
    static bool checkClanCastleFull(const BuildingSet& buildings, const Army& army);
    // The troops the player `uid` already gave to a troop request.
    static uint32_t getClanDonatorNumber(uint32_t uid, const protocol::clan_history_record_entry& request);
    void notifyClanBase();
    void notifyClanEvent(protocol::clan_history_record_entry& event);
    void notifyClanEventHistory(protocol::clan_history_record_entry* events, uint32_t count);
    // Sorts the members by their order number (stable), then notifies.
    void notifyClanMemberResponse(uint32_t code, protocol::clan_member_record_entry* members, uint32_t count);
    void notifyClanGoogleResponse(uint32_t code, protocol::clan_summary_record_entry* clans, uint32_t count);
    void notifyClanEventHistoryUpdate(protocol::clan_history_record_entry& event);
    void notifyClanEventHistoryDelete(uint32_t eventId);
    void notifyUserRank(protocol::user_rank_record_entry* ranks, uint32_t count);
    void notifyClanRank(protocol::clan_rank_record_entry* ranks, uint32_t count);

private:
    bool hasClan() const { return book_.clan.id != 0; }
    bool clanAllows(uint32_t right) const { return clanAllows(book_, right); }
    // Every clan request runs with a clan castle built.
    void checkCastle() const;
    void shareReplay(bool attack, uint32_t logId, const char* comment);

    ClanBook& book_;
    const protocol::user_record_entry& record_;
    const BuildingSet& buildings_;
    Army& army_;
    Base::ObserverList<IVillageObserver>& observers_;
    ResourcePort& resources_;
    TroopPort& troops_;
};

}  // namespace Game
