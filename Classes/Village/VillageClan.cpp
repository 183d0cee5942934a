// The player's clan: the title's rights, the requests to the clan server, the clan troops and the
// troop-request wait, and the clan records passed on to the observers.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "Base/TextConvert.h"
#include "Base/TimeUtil.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/Localization.h"
#include "DataManager/QuestTable.h"
#include "Protocol/MessageIds.h"
#include "Village/Building/Building.h"
#include "Village/Building/IBuildingObserver.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/Village.h"
#include "engine/log.h"

namespace Game {

namespace {

using Event = VillagePlatformPort::Event;

constexpr uint32_t kRequestWaitSeconds = 900;
constexpr uint8_t kTopTroopLevel = 10;
constexpr size_t kBattleLogSize = sizeof(protocol::clan_share_request::log);

// A text into a fixed field: cut at a character boundary to fit, zero-padded, no terminator
// when it fills the field.
template <size_t N>
void putText(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    if (!text) return;
    const std::string_view s(text, strnlen(text, N + 4));
    std::memcpy(field, s.data(), Base::utf8CutLength(s, N));
}

// A message whose header is followed by a text of `n` bytes with its zero.
template <class Head>
void sendWithText(Head head, std::string_view text, size_t n) {
    std::vector<uint8_t> frame(sizeof(Head) + n, 0);
    head.head.len = static_cast<uint16_t>(frame.size());
    std::memcpy(frame.data(), &head, sizeof head);
    std::memcpy(frame.data() + sizeof(Head), text.data(), n - 1);
    requestSink().sendRequest(frame.data(), frame.size());
}

// Every clan request runs with a clan castle built.
void checkCastle(const Village& v) {
    if (!v.getClanCastle()) engine::failedCheck(__FILE__, __func__, __LINE__);
}

// The word filter over the texts of one request: one warning when any is refused.
bool passesFilter(std::initializer_list<const char*> texts) {
    bool clean = true;
    for (const char* t : texts) clean = clean && checkSensitive(t ? t : "");
    if (clean) return true;
    Village::showWarnning("%s", uiLabelFind("WARNNING_SENSITIVE_CHECK_ERROR"));
    return false;
}

uint8_t troopHousing(uint8_t type, uint8_t level) {
    const CharacterEntry* row = findCharacter(type, level);
    return row ? row->HouseingSpace : 0;
}

const uint8_t* findBattleLog(const Village& v, bool attack, uint32_t id) {
    static_assert(sizeof(Village::BattleLog) == kBattleLogSize);
    const Village::BattleLog* log = attack ? v.getAttackBattleLog(id) : v.getDefenseBattleLog(id);
    return reinterpret_cast<const uint8_t*>(log);
}

}  // namespace

uint32_t Village::clanRights(uint8_t title) {
    static constexpr uint32_t kRights[] = {0x000, 0x203, 0x20F, 0x27F, 0xFFFFFFFFu};
    if (title >= std::size(kRights)) {
        engine::log("unknown clan title:%d\n", title);
        return 0;
    }
    return kRights[title];
}

bool Village::clanAllows(uint32_t right) const { return (clanRights(clanBook_.clanTitle) & right) != 0; }

// ---- requests ----

void Village::googleClan(const char* name, uint32_t code) {
    checkCastle(*this);
    const std::string_view text = name ? std::string_view(name) : std::string_view();
    // The length byte counts the zero: a name is cut to what 255 can carry.
    const size_t bytes = Base::utf8CutLength(text, 254);
    protocol::clan_search_request head{{0, protocol::MSG_CLAN_SEARCH_REQUEST}, code, 0};
    if (!name) {
        sendRecord(head);
        return;
    }
    head.nameLength = static_cast<uint8_t>(bytes + 1);
    sendWithText(head, text, bytes + 1);
}

void Village::findClan(uint32_t a, uint32_t b) {
    checkCastle(*this);
    sendRecord(protocol::clan_find_request{{0, protocol::MSG_CLAN_FIND_REQUEST}, a, b});
}

void Village::listClanMember(uint32_t clanId, uint32_t code) {
    checkCastle(*this);
    sendRecord(protocol::clan_find_request{{0, protocol::MSG_CLAN_LIST_MEMBERS}, clanId, code});
}

void Village::requestClanHistory() {
    checkCastle(*this);
    if (hasClan()) sendRecord(protocol::header_only{{0, protocol::MSG_CLAN_HISTORY_REQUEST}});
}

void Village::requestUserRank() { sendRecord(protocol::header_only{{0, protocol::MSG_USER_RANK_REQUEST}}); }

void Village::requestClanRank() { sendRecord(protocol::header_only{{0, protocol::MSG_CLAN_RANK_REQUEST}}); }

void Village::joinClan(uint32_t clanId) {
    checkCastle(*this);
    if (!hasClan()) sendRecord(protocol::id_request{{0, protocol::MSG_CLAN_JOIN}, clanId});
}

void Village::approvalInviteClan(uint32_t id, bool yes) {
    checkCastle(*this);
    if (!hasClan())
        sendRecord(protocol::clan_answer_request{
            {0, protocol::MSG_CLAN_APPROVE_INVITE}, id, yes ? uint8_t{1} : uint8_t{0}});
}

void Village::exitClan() {
    checkCastle(*this);
    if (hasClan()) sendRecord(protocol::header_only{{0, protocol::MSG_CLAN_EXIT}});
}

bool Village::establishClan(const char* name, uint8_t badge, const char* desc, uint8_t joinType,
                            uint32_t trophies) {
    checkCastle(*this);
    if (hasClan()) {
        engine::log("when establish clan, exist clan:%d\n", clanBook_.clan.id);
        return false;
    }
    if (getUTF8Length(name ? name : "") > 10) {
        engine::log("clan name too long\n");
        return false;
    }
    if (!passesFilter({name, desc})) return false;
    if (!spendResource(kResourceGold, getEstablishClanCostGold(), true)) return false;
    auto r = protocol::clan_establish_request{
        {0, protocol::MSG_CLAN_ESTABLISH}, {}, badge, {}, joinType, trophies};
    putText(r.name, name);
    putText(r.desc, desc);
    sendRecord(r);
    villagePlatform().reportEvent(Event::ClanFounded, nullptr, 0);
    return true;
}

void Village::editClan(uint8_t badge, const char* desc, uint8_t joinType, uint32_t trophies) {
    checkCastle(*this);
    if (!hasClan() || !clanAllows(kClanEdit)) return;
    auto r = protocol::clan_edit_request{{0, protocol::MSG_CLAN_EDIT}, badge, trophies, {}, joinType};
    putText(r.desc, desc);
    sendRecord(r);
}

void Village::approvalJoinClan(uint32_t uid, bool yes) {
    checkCastle(*this);
    if (hasClan() && clanAllows(kClanApproveJoin))
        sendRecord(protocol::clan_answer_request{
            {0, protocol::MSG_CLAN_APPROVE_JOIN}, uid, yes ? uint8_t{1} : uint8_t{0}});
}

void Village::inviteJoinClan(uint32_t uid) {
    checkCastle(*this);
    if (hasClan() && clanAllows(kClanInvite))
        sendRecord(protocol::id_request{{0, protocol::MSG_CLAN_INVITE}, uid});
}

void Village::kickoutMember(uint32_t uid) {
    checkCastle(*this);
    if (hasClan() && clanAllows(kClanKickout))
        sendRecord(protocol::id_request{{0, protocol::MSG_CLAN_KICKOUT}, uid});
}

void Village::promoteMember(uint32_t uid, uint8_t title) {
    checkCastle(*this);
    if (hasClan() && clanAllows(kClanPromote))
        sendRecord(protocol::clan_title_request{{0, protocol::MSG_CLAN_PROMOTE}, uid, title});
}

void Village::demoteMember(uint32_t uid, uint8_t title) {
    checkCastle(*this);
    if (hasClan() && clanAllows(kClanDemote))
        sendRecord(protocol::clan_title_request{{0, protocol::MSG_CLAN_DEMOTE}, uid, title});
}

void Village::clanChat(const char* text) {
    if (!buildingSet_.clanCastle) {
        engine::failedCheck(__FILE__, __func__, __LINE__);
        return;
    }
    if (!passesFilter({text})) return;
    if (!hasClan() || !text || !*text || !clanAllows(kClanChat)) return;
    // The 16-bit length counts the zero and the frame's length word the whole frame.
    constexpr size_t kMaxText = protocol::kFrameMax - sizeof(protocol::clan_chat_request) - 1;
    const std::string_view s(text);
    const size_t bytes = Base::utf8CutLength(s, kMaxText);
    const protocol::clan_chat_request head{
        {0, protocol::MSG_CLAN_CHAT}, getUID(), static_cast<uint16_t>(bytes + 1)};
    sendWithText(head, s, bytes + 1);
    villagePlatform().reportEvent(Event::ClanChat, nullptr, 0);
}

void Village::clanDonateRequest(const char* text) {
    checkCastle(*this);
    if (!passesFilter({text})) return;
    if (!hasClan() || !clanAllows(kClanRequestTroops) || !buildingSet_.clanCastle) return;
    const uint32_t held = getClanTroopHouseingSpace();
    const uint32_t capacity =
        buildingSet_.clanCastle->getEntry() ? buildingSet_.clanCastle->getEntry()->HouseingSpace : 0;
    if (held >= capacity) return;
    auto r = protocol::clan_donate_request{{0, protocol::MSG_CLAN_DONATE_REQUEST},
                                           static_cast<uint8_t>(held),
                                           static_cast<uint8_t>(capacity),
                                           {}};
    putText(r.text, text);
    sendRecord(r);
    villagePlatform().reportEvent(Event::ClanTroopRequest, nullptr, 0);
}

namespace {

void shareReplay(Village& v, bool attack, uint32_t logId, const char* comment) {
    checkCastle(v);
    if (!passesFilter({comment})) return;
    if (!v.hasClan() || !v.clanAllows(Village::kClanShareReplay)) return;
    const uint8_t* log = findBattleLog(v, attack, logId);
    if (!log) {
        engine::log(attack ? "not exist attack battle log:%d\n" : "not exist defense battle log:%d\n", logId);
        return;
    }
    auto r = protocol::clan_share_request{
        {0, attack ? protocol::MSG_CLAN_SHARE_ATTACK : protocol::MSG_CLAN_SHARE_DEFENSE}, {}, {}};
    putText(r.comment, comment);
    std::memcpy(r.log, log, kBattleLogSize);
    sendRecord(r);
    villagePlatform().reportEvent(Event::ClanReplayShared, nullptr, 0);
}

}  // namespace

void Village::clanShareAttackReplay(uint32_t logId, const char* comment) {
    shareReplay(*this, true, logId, comment);
}

void Village::clanShareDefenseReplay(uint32_t logId, const char* comment) {
    shareReplay(*this, false, logId, comment);
}

void Village::sendClanMail(const char* title, const char* body) {
    checkCastle(*this);
    if (!passesFilter({title, body})) return;
    if (!hasClan()) return;
    protocol::clan_mail_request r{{0, protocol::MSG_CLAN_SEND_MAIL}, {}, {}, {}, 0};
    putText(r.name, getName());
    putText(r.title, title);
    putText(r.body, body);
    sendRecord(r);
}

void Village::clanDonate(uint32_t requestEventId, uint8_t type) {
    checkCastle(*this);
    if (!hasClan()) return;
    uint8_t level = 0;
    for (uint8_t l = kTopTroopLevel; l >= 1 && level == 0; --l) {
        auto it = army_.troops.find(troopKey(type, l));
        if (it != army_.troops.end() && it->second != 0) level = l;
    }
    if (level == 0) {
        engine::log("not exist troop:%d", type);
        return;
    }
    sendRecord(protocol::clan_donate{
        {0, protocol::MSG_CLAN_DONATE}, requestEventId, type, level, troopHousing(type, level)});
    // The troop is on its way out: no camp shows itself full any more.
    for (const auto& [id, b] : buildingSet_.buildings)
        if (b->getType() == kBuildingArmyCamp)
            if (IBuildingObserver* view = b->getBuildingObserver()) view->SetFullUnVisible();
}

void Village::clanDonateConfirm(uint8_t type, uint8_t level) {
    const auto held = army_.troops.find(troopKey(type, level));
    if (held == army_.troops.end() || held->second == 0) {
        engine::log("receive donate confirm, not exist troop:%d,%d\n", type, level);
        return;
    }
    // The troop leaves as a spent one does: with the unit standing for it in the camps.
    destroyUnit(static_cast<UnitType>(type), level);
}

void Village::clanDonateReceive(const char* donorName, uint8_t type, uint8_t level) {
    const CharacterEntry* row = findCharacter(type, level);
    if (!row) {
        engine::log("not exist clan troop:%d,%d\n", type, level);
        return;
    }
    const uint32_t capacity = buildingSet_.clanCastle && buildingSet_.clanCastle->getEntry()
                                  ? buildingSet_.clanCastle->getEntry()->HouseingSpace
                                  : 0;
    const uint32_t held = getClanTroopHouseingSpace();
    if (capacity < held + row->HouseingSpace) {
        engine::log("houseing space not enough:%d,%d, %d\n", capacity, held, row->HouseingSpace);
        return;
    }
    addClanTroop(type, level);
    showPrompt(uiLabelFind("HINT_RECEIVE_DONATE_TROOP"), std::string(donorName ? donorName : ""), int{level},
               std::string(row->getName()));
}

// ---- records ----

void Village::unserializeClanBase(const protocol::clan_record_entry& clan) {
    clanBook_.clan = clan;
    notifyClanBase();
}

void Village::quitClan() {
    clanBook_.clanTitle = 0;
    clanBook_.clan = {};
    notifyClanBase();
}

void Village::unserializeClanTroops(const protocol::clan_troop_record_entry* records, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        const auto& r = records[i];
        if (!findCharacter(r.type, r.level)) {
            engine::log("unknown clan troop:%d,%d\n", r.type, r.level);
            continue;
        }
        army_.clanTroops[troopKey(r.type, r.level)] += r.count;
    }
}

void Village::unserializeClanDonateCountdown(uint32_t lastRequest) {
    const uint32_t now = nowtime();
    uint32_t left = kRequestWaitSeconds;
    if (lastRequest < now) {
        const uint32_t elapsed = now - lastRequest;
        left = elapsed >= kRequestWaitSeconds ? 0 : kRequestWaitSeconds - elapsed;
    }
    clanBook_.troopRequestCountdown = left;
    if (buildingSet_.clanCastle) buildingSet_.clanCastle->setDonationCountdown(left);
}

void Village::addClanTroop(uint8_t type, uint8_t level) {
    ++army_.clanTroops[troopKey(type, level)];
    const CharacterEntry* row = findCharacter(type, level);
    villagePlatform().reportEvent(Event::ClanTroopReceived, row ? row->getName() : nullptr, 1);
}

void Village::destroyClanUnit(uint8_t type, uint8_t level) {
    auto it = army_.clanTroops.find(troopKey(type, level));
    if (it == army_.clanTroops.end()) {
        engine::log("not exist clan troop:%d,%d\n", type, level);
        return;
    }
    if (--it->second == 0) army_.clanTroops.erase(it);
}

uint32_t Village::getClanTroopHouseingSpace() const {
    uint32_t sum = 0;
    for (const auto& [key, count] : army_.clanTroops)
        sum += count * troopHousing(static_cast<uint8_t>(key >> 16), static_cast<uint8_t>(key & 0xFFFF));
    return sum;
}

bool Village::checkClanCastleFull() const {
    if (!buildingSet_.clanCastle || !buildingSet_.clanCastle->getEntry()) {
        engine::failedCheck(__FILE__, __func__, __LINE__);
        return false;
    }
    return getClanTroopHouseingSpace() == buildingSet_.clanCastle->getEntry()->HouseingSpace;
}

uint32_t Village::getClanDonatorNumber(const protocol::clan_history_record_entry& request) const {
    protocol::clan_donate_body body;
    std::memcpy(&body, request.body, sizeof body);
    // More slots than the record holds is no donor list at all.
    if (body.donorCount > std::size(body.donors)) {
        engine::log("troop request %u: %u donor slots, at most %u fit", request.id, unsigned{body.donorCount},
                    static_cast<unsigned>(std::size(body.donors)));
        return 0;
    }
    for (uint8_t i = 0; i < body.donorCount; ++i)
        if (body.donors[i].uid == getUID()) return body.donors[i].count;
    return 0;
}

// ---- events ----

void Village::notifyClanBase() {
    showVillageObserver();
    observers_.notify(&IVillageObserver::onClanUpdate, &clanBook_.clan);
}

void Village::notifyClanEvent(protocol::clan_history_record_entry& event) {
    observers_.notify(&IVillageObserver::onClanEvent, &event);
}

void Village::notifyClanEventHistory(protocol::clan_history_record_entry* events, uint32_t count) {
    engine::log("clan event history");
    for (uint32_t i = 0; i < count; ++i) {
        const auto& e = events[i];
        const std::string name(e.name, strnlen(e.name, sizeof e.name));
        engine::log("\tevent id:%d", e.id);
        engine::log("\tuid:%d", e.uid);
        engine::log("\tmember name:%s", name.c_str());
        engine::log("\tmember title:%d", e.title);
        engine::log("\tmember gender:%d", e.gender);
        engine::log("\tmember point:%d", e.point);
        engine::log("\tevent time:%d", e.time);
        engine::log("\tevent type:%d\n", e.type);
    }
    observers_.notify(&IVillageObserver::onClanEventHistory, events, count);
}

void Village::notifyClanMemberResponse(uint32_t code, protocol::clan_member_record_entry* members,
                                       uint32_t count) {
    // An exchange sort that swaps neighbours only when the later one is strictly smaller: stable.
    for (uint32_t pass = 0; pass + 1 < count; ++pass)
        for (uint32_t i = 0; i + 1 < count - pass; ++i)
            if (members[i + 1].order < members[i].order) std::swap(members[i], members[i + 1]);
    observers_.notify(&IVillageObserver::onClanMemberResponse, code, members, count);
}

void Village::notifyClanGoogleResponse(uint32_t code, protocol::clan_summary_record_entry* clans,
                                       uint32_t count) {
    observers_.notify(&IVillageObserver::onClanGoogleResponse, code, clans, count);
}

void Village::notifyClanEventHistoryUpdate(protocol::clan_history_record_entry& event) {
    observers_.notify(&IVillageObserver::onClanEventHistoryUpdate, &event);
}

void Village::notifyClanEventHistoryDelete(uint32_t eventId) {
    observers_.notify(&IVillageObserver::onClanEventHistoryDelete, eventId);
}

void Village::notifyUserRank(protocol::user_rank_record_entry* ranks, uint32_t count) {
    observers_.notify(&IVillageObserver::onRankUserResponse, ranks, count);
}

void Village::notifyClanRank(protocol::clan_rank_record_entry* ranks, uint32_t count) {
    observers_.notify(&IVillageObserver::onRankClanResponse, ranks, count);
}

}  // namespace Game
