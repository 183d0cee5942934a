// The player's clan: the title's rights, the requests to the clan server, the clan troops and the
// troop-request wait, and the clan records passed on to the observers.
#include "Village/VillageClan.h"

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
#include "Village/Ports/VillageDialogs.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "engine/log.h"

namespace Game {

namespace {

using Event = VillagePlatformPort::Event;

// Checks the player's clan requests against membership, title and texts as each one needs, then
// packs them into protocol records and sends them. Incoming records update the clan book or the
// army, or go straight to the observers. The book holds the clan, title and troop-request wait;
// the army holds the player's own troops and the clan troops, both counted by a key of type and
// level. A donation takes two steps: clanDonate only sends the offer, and the troop leaves the
// army in clanDonateConfirm.
constexpr uint32_t kRequestWaitSeconds = 900;
// The search in clanDonate starts at this level and goes down, so a troop held at a higher level
// would not be found.
constexpr uint8_t kTopTroopLevel = 10;
constexpr size_t kBattleLogSize = sizeof(protocol::clan_share_request::log);

// A text into a fixed field: cut at a character boundary to fit, zero-padded, no terminator
// when it fills the field.
template <size_t N>
void putText(char (&field)[N], const char* text) {
    // Clearing comes before the null test, so a null text leaves an all-zero field.
    std::memset(field, 0, N);
    if (!text) return;
    // The scan stops at N + 4 bytes, so a very long text is not walked to its end, yet enough is
    // seen past the field to tell whether a character straddles the cut.
    const std::string_view s(text, strnlen(text, N + 4));
    std::memcpy(field, s.data(), Base::utf8CutLength(s, N));
}

// A message whose header is followed by a text of `n` bytes with its zero.
template <class Head>
void sendWithText(Head head, std::string_view text, size_t n) {
    // `n` counts the closing zero and must be at least 1. The frame starts zeroed and only n - 1
    // text bytes are copied in, so the last byte stays zero. The text must hold at least n - 1
    // bytes.
    std::vector<uint8_t> frame(sizeof(Head) + n, 0);
    // The length word is 16 bits wide and covers header and text together, so callers bound the
    // text before they come here.
    head.head.len = static_cast<uint16_t>(frame.size());
    std::memcpy(frame.data(), &head, sizeof head);
    std::memcpy(frame.data() + sizeof(Head), text.data(), n - 1);
    requestSink().sendRequest(frame.data(), frame.size());
}

// The word filter over the texts of one request: one warning when any is refused.
bool passesFilter(std::initializer_list<const char*> texts) {
    bool clean = true;
    // After the first refusal the && skips the check for the remaining texts. A null text is
    // checked as an empty one.
    for (const char* t : texts) clean = clean && checkSensitive(t ? t : "");
    if (clean) return true;
    dialogs::showWarnning("%s", uiLabelFind("WARNNING_SENSITIVE_CHECK_ERROR"));
    return false;
}

// A type and level without a table row take no space, so they add nothing to a housing sum.
uint8_t troopHousing(uint8_t type, uint8_t level) {
    const CharacterEntry* row = findCharacter(type, level);
    return row ? row->HouseingSpace : 0;
}

// Gives the log as raw bytes, or null when the book has none. The assertion ties the book's record
// to the request's field, because shareReplay copies kBattleLogSize bytes from this pointer.
const uint8_t* findBattleLog(const ClanBook& book, bool attack, uint32_t id) {
    static_assert(sizeof(ClanBook::BattleLog) == kBattleLogSize);
    const ClanBook::BattleLog* log = attack ? book.attackLog(id) : book.defenseLog(id);
    return reinterpret_cast<const uint8_t*>(log);
}

constexpr uint32_t troopKey(uint32_t type, uint32_t level) { return Army::troopKey(type, level); }

}  // namespace

// Every clan request runs with a clan castle built.
void VillageClan::checkCastle() const {
    // This reports a missing castle but gives the caller no result, so code that goes on to use
    // the castle must test the pointer itself, as clanDonateRequest does.
    if (!buildings_.clanCastle) engine::failedCheck(__FILE__, __func__, __LINE__);
}

uint32_t VillageClan::clanRights(uint8_t title) {
    // Indexed by title. Each mask contains the one before it: 0x203 lies within 0x20F, that within
    // 0x27F, and the last has every bit. Title 0, which quitClan sets, has no rights.
    static constexpr uint32_t kRights[] = {0x000, 0x203, 0x20F, 0x27F, 0xFFFFFFFFu};
    // A title of 5 or more would read past the table, so it is logged and given no rights.
    if (title >= std::size(kRights)) {
        engine::log("unknown clan title:%d\n", title);
        return 0;
    }
    return kRights[title];
}

// One shared bit is enough, so `right` should be a single bit. For 0x004, title 1 gives 0x203 &
// 0x004 = 0 and is refused, while title 2 gives 0x20F & 0x004 = 4 and is allowed.
bool VillageClan::clanAllows(const ClanBook& book, uint32_t right) {
    return (clanRights(book.clanTitle) & right) != 0;
}

// ---- requests ----

void VillageClan::googleClan(const char* name, uint32_t code) {
    checkCastle();
    const std::string_view text = name ? std::string_view(name) : std::string_view();
    // The length byte counts the zero: a name is cut to what 255 can carry.
    const size_t bytes = Base::utf8CutLength(text, 254);
    protocol::clan_search_request head{{0, protocol::MSG_CLAN_SEARCH_REQUEST}, code, 0};
    // A null name sends the bare header with length 0. An empty name takes the other path and
    // sends length 1 with a lone zero byte.
    if (!name) {
        sendRecord(head);
        return;
    }
    // At the limit, 254 bytes of name plus the zero make 255, the most this byte can hold.
    head.nameLength = static_cast<uint8_t>(bytes + 1);
    sendWithText(head, text, bytes + 1);
}

void VillageClan::findClan(uint32_t a, uint32_t b) {
    checkCastle();
    sendRecord(protocol::clan_find_request{{0, protocol::MSG_CLAN_FIND_REQUEST}, a, b});
}

// Shares its record layout with findClan; the message id tells the two apart.
void VillageClan::listClanMember(uint32_t clanId, uint32_t code) {
    checkCastle();
    sendRecord(protocol::clan_find_request{{0, protocol::MSG_CLAN_LIST_MEMBERS}, clanId, code});
}

void VillageClan::requestClanHistory() {
    checkCastle();
    if (hasClan()) sendRecord(protocol::header_only{{0, protocol::MSG_CLAN_HISTORY_REQUEST}});
}

void VillageClan::requestUserRank() {
    sendRecord(protocol::header_only{{0, protocol::MSG_USER_RANK_REQUEST}});
}

void VillageClan::requestClanRank() {
    sendRecord(protocol::header_only{{0, protocol::MSG_CLAN_RANK_REQUEST}});
}

void VillageClan::joinClan(uint32_t clanId) {
    checkCastle();
    if (!hasClan()) sendRecord(protocol::id_request{{0, protocol::MSG_CLAN_JOIN}, clanId});
}

// The player answers an invitation here and so must be without a clan. approvalJoinClan is the
// opposite side: a member with the right to approve answers an applicant.
void VillageClan::approvalInviteClan(uint32_t id, bool yes) {
    checkCastle();
    if (!hasClan())
        sendRecord(protocol::clan_answer_request{
            {0, protocol::MSG_CLAN_APPROVE_INVITE}, id, yes ? uint8_t{1} : uint8_t{0}});
}

void VillageClan::exitClan() {
    checkCastle();
    if (hasClan()) sendRecord(protocol::header_only{{0, protocol::MSG_CLAN_EXIT}});
}

// True means the request was sent, not that the clan exists: the book is left unchanged. The name
// and word checks come before the payment, so a refused text costs no gold, and a failed payment
// sends nothing.
bool VillageClan::establishClan(const char* name, uint8_t badge, const char* desc, uint8_t joinType,
                                uint32_t trophies) {
    checkCastle();
    if (hasClan()) {
        engine::log("when establish clan, exist clan:%d\n", book_.clan.id);
        return false;
    }
    // A length of exactly 10 is accepted. A null name counts as empty and passes this test.
    if (getUTF8Length(name ? name : "") > 10) {
        engine::log("clan name too long\n");
        return false;
    }
    if (!passesFilter({name, desc})) return false;
    if (!resources_.spendResource(kResourceGold, getEstablishClanCostGold(), true)) return false;
    auto r = protocol::clan_establish_request{
        {0, protocol::MSG_CLAN_ESTABLISH}, {}, badge, {}, joinType, trophies};
    putText(r.name, name);
    putText(r.desc, desc);
    sendRecord(r);
    villagePlatform().reportEvent(Event::ClanFounded, nullptr, 0);
    return true;
}

void VillageClan::editClan(uint8_t badge, const char* desc, uint8_t joinType, uint32_t trophies) {
    checkCastle();
    if (!hasClan() || !clanAllows(kClanEdit)) return;
    // Fields are filled by position, and the order differs from the establish record: trophies
    // follow the badge here but come last there.
    auto r = protocol::clan_edit_request{{0, protocol::MSG_CLAN_EDIT}, badge, trophies, {}, joinType};
    putText(r.desc, desc);
    sendRecord(r);
}

void VillageClan::approvalJoinClan(uint32_t uid, bool yes) {
    checkCastle();
    if (hasClan() && clanAllows(kClanApproveJoin))
        sendRecord(protocol::clan_answer_request{
            {0, protocol::MSG_CLAN_APPROVE_JOIN}, uid, yes ? uint8_t{1} : uint8_t{0}});
}

void VillageClan::inviteJoinClan(uint32_t uid) {
    checkCastle();
    if (hasClan() && clanAllows(kClanInvite))
        sendRecord(protocol::id_request{{0, protocol::MSG_CLAN_INVITE}, uid});
}

void VillageClan::kickoutMember(uint32_t uid) {
    checkCastle();
    if (hasClan() && clanAllows(kClanKickout))
        sendRecord(protocol::id_request{{0, protocol::MSG_CLAN_KICKOUT}, uid});
}

void VillageClan::promoteMember(uint32_t uid, uint8_t title) {
    checkCastle();
    if (hasClan() && clanAllows(kClanPromote))
        sendRecord(protocol::clan_title_request{{0, protocol::MSG_CLAN_PROMOTE}, uid, title});
}

// Uses the same record as promoteMember, with its own message id and its own right.
void VillageClan::demoteMember(uint32_t uid, uint8_t title) {
    checkCastle();
    if (hasClan() && clanAllows(kClanDemote))
        sendRecord(protocol::clan_title_request{{0, protocol::MSG_CLAN_DEMOTE}, uid, title});
}

void VillageClan::clanChat(const char* text) {
    // The call ends here without a castle, whereas checkCastle leaves its callers to carry on to
    // their own tests.
    if (!buildings_.clanCastle) {
        engine::failedCheck(__FILE__, __func__, __LINE__);
        return;
    }
    if (!passesFilter({text})) return;
    // The null test must come before the string_view below, which cannot be built from a null
    // pointer. An empty text is dropped without a message.
    if (!hasClan() || !text || !*text || !clanAllows(kClanChat)) return;
    // The 16-bit length counts the zero and the frame's length word the whole frame.
    constexpr size_t kMaxText = protocol::kFrameMax - sizeof(protocol::clan_chat_request) - 1;
    const std::string_view s(text);
    // kMaxText has already set aside the header and the closing zero, so even the longest cut text
    // keeps the whole frame within kFrameMax.
    const size_t bytes = Base::utf8CutLength(s, kMaxText);
    const protocol::clan_chat_request head{
        {0, protocol::MSG_CLAN_CHAT}, record_.uid, static_cast<uint16_t>(bytes + 1)};
    sendWithText(head, s, bytes + 1);
    villagePlatform().reportEvent(Event::ClanChat, nullptr, 0);
}

void VillageClan::clanDonateRequest(const char* text) {
    checkCastle();
    if (!passesFilter({text})) return;
    if (!hasClan() || !clanAllows(kClanRequestTroops) || !buildings_.clanCastle) return;
    const uint32_t held = getClanTroopHouseingSpace(army_);
    const uint32_t capacity =
        buildings_.clanCastle->getEntry() ? buildings_.clanCastle->getEntry()->HouseingSpace : 0;
    // A full castle asks for nothing: 20 held of 20 stops here, 15 of 20 goes on and sends both
    // figures. Without a table entry the capacity is 0, so this test also stops the request.
    if (held >= capacity) return;
    auto r = protocol::clan_donate_request{{0, protocol::MSG_CLAN_DONATE_REQUEST},
                                           static_cast<uint8_t>(held),
                                           static_cast<uint8_t>(capacity),
                                           {}};
    putText(r.text, text);
    sendRecord(r);
    villagePlatform().reportEvent(Event::ClanTroopRequest, nullptr, 0);
}

// Both public share methods end up here; `attack` picks the log list, the message id and the
// wording of the log line. The battle log itself is copied into the request, not just its id.
void VillageClan::shareReplay(bool attack, uint32_t logId, const char* comment) {
    checkCastle();
    if (!passesFilter({comment})) return;
    if (!hasClan() || !clanAllows(kClanShareReplay)) return;
    const uint8_t* log = findBattleLog(book_, attack, logId);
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

void VillageClan::clanShareAttackReplay(uint32_t logId, const char* comment) {
    shareReplay(true, logId, comment);
}

void VillageClan::clanShareDefenseReplay(uint32_t logId, const char* comment) {
    shareReplay(false, logId, comment);
}

void VillageClan::sendClanMail(const char* title, const char* body) {
    checkCastle();
    if (!passesFilter({title, body})) return;
    if (!hasClan()) return;
    protocol::clan_mail_request r{{0, protocol::MSG_CLAN_SEND_MAIL}, {}, {}, {}, 0};
    putText(r.name, record_.name);
    putText(r.title, title);
    putText(r.body, body);
    sendRecord(r);
}

// Offers the highest level of this type that the player holds. The army is not changed, so the
// troop still counts as held until the confirmation arrives.
void VillageClan::clanDonate(uint32_t requestEventId, uint8_t type) {
    checkCastle();
    if (!hasClan()) return;
    uint8_t level = 0;
    // `level` doubles as the stop flag: the first non-zero count sets it and ends the loop. With
    // none at level 3 and four at level 2, level 2 is offered. The unsigned counter stops at 0 and
    // never wraps.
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
    for (const auto& [id, b] : buildings_.buildings)
        if (b->getType() == kBuildingArmyCamp)
            if (IBuildingObserver* view = b->getBuildingObserver()) view->SetFullUnVisible();
}

// Second half of a donation. The count is looked up again because the army may have changed since
// clanDonate sent the offer; if the troop is gone, the confirmation is logged and nothing is
// removed.
void VillageClan::clanDonateConfirm(uint8_t type, uint8_t level) {
    const auto held = army_.troops.find(troopKey(type, level));
    if (held == army_.troops.end() || held->second == 0) {
        engine::log("receive donate confirm, not exist troop:%d,%d\n", type, level);
        return;
    }
    // The troop leaves as a spent one does: with the unit standing for it in the camps.
    troops_.destroyUnit(static_cast<UnitType>(type), level);
}

void VillageClan::clanDonateReceive(const char* donorName, uint8_t type, uint8_t level) {
    const CharacterEntry* row = findCharacter(type, level);
    if (!row) {
        engine::log("not exist clan troop:%d,%d\n", type, level);
        return;
    }
    // A missing castle or table entry gives capacity 0, so a troop that takes space is then
    // refused.
    const uint32_t capacity = buildings_.clanCastle && buildings_.clanCastle->getEntry()
                                  ? buildings_.clanCastle->getEntry()->HouseingSpace
                                  : 0;
    const uint32_t held = getClanTroopHouseingSpace(army_);
    // An exact fit is accepted: with capacity 20 and 18 held, a troop of 2 gets in, while one of 5
    // would make 23 and is dropped with a log line.
    if (capacity < held + row->HouseingSpace) {
        engine::log("houseing space not enough:%d,%d, %d\n", capacity, held, row->HouseingSpace);
        return;
    }
    addClanTroop(type, level);
    // A null donor name becomes an empty string, since std::string cannot be built from a null
    // pointer.
    dialogs::showPrompt(uiLabelFind("HINT_RECEIVE_DONATE_TROOP"), std::string(donorName ? donorName : ""),
                        int{level}, std::string(row->getName()));
}

// ---- records ----

void VillageClan::unserializeClanBase(const protocol::clan_record_entry& clan) {
    book_.clan = clan;
    // Must follow the assignment, because observers are handed a pointer to book_.clan and read
    // the new record through it.
    notifyClanBase();
}

void VillageClan::quitClan() {
    book_.clanTitle = 0;
    book_.clan = {};
    // Title and clan are both cleared by now. Observers receive a pointer to the emptied record,
    // not null, so they must recognise the lack of a clan from its contents.
    notifyClanBase();
}

// Counts are added to what the army already holds, so loading the same records twice doubles them.
// Two records of one type and level, 3 and 2, end as 5.
void VillageClan::unserializeClanTroops(const protocol::clan_troop_record_entry* records, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        const auto& r = records[i];
        // An unknown troop is skipped on its own, and the records after it still load.
        if (!findCharacter(r.type, r.level)) {
            engine::log("unknown clan troop:%d,%d\n", r.type, r.level);
            continue;
        }
        army_.clanTroops[troopKey(r.type, r.level)] += r.count;
    }
}

void VillageClan::unserializeClanDonateCountdown(uint32_t lastRequest) {
    const uint32_t now = nowtime();
    // The full wait is the starting value, so a request time equal to or later than now leaves 900
    // seconds instead of underflowing the subtraction.
    uint32_t left = kRequestWaitSeconds;
    if (lastRequest < now) {
        const uint32_t elapsed = now - lastRequest;
        // With now 1000 and a request at 400, 600 seconds have passed and 300 are left. From 900
        // elapsed on the result is held at 0, as the unsigned difference would wrap.
        left = elapsed >= kRequestWaitSeconds ? 0 : kRequestWaitSeconds - elapsed;
    }
    book_.troopRequestCountdown = left;
    // The book keeps the wait even when there is no castle to pass it to.
    if (buildings_.clanCastle) buildings_.clanCastle->setDonationCountdown(left);
}

// Makes no test of space; clanDonateReceive does that before calling. The first troop of a kind
// creates its entry at 0, which then becomes 1.
void VillageClan::addClanTroop(uint8_t type, uint8_t level) {
    ++army_.clanTroops[troopKey(type, level)];
    const CharacterEntry* row = findCharacter(type, level);
    villagePlatform().reportEvent(Event::ClanTroopReceived, row ? row->getName() : nullptr, 1);
}

void VillageClan::destroyClanUnit(uint8_t type, uint8_t level) {
    auto it = army_.clanTroops.find(troopKey(type, level));
    if (it == army_.clanTroops.end()) {
        engine::log("not exist clan troop:%d,%d\n", type, level);
        return;
    }
    // Erasing at zero lets the lookup above report a used-up troop as missing; a kept entry would
    // be decremented from 0 next time.
    if (--it->second == 0) army_.clanTroops.erase(it);
}

// The key carries the type in its upper 16 bits and the level in the lower 16: 0x00030002 is type
// 3, level 2. Four such troops of 5 spaces each add 20.
uint32_t VillageClan::getClanTroopHouseingSpace(const Army& army) {
    uint32_t sum = 0;
    for (const auto& [key, count] : army.clanTroops)
        sum += count * troopHousing(static_cast<uint8_t>(key >> 16), static_cast<uint8_t>(key & 0xFFFF));
    return sum;
}

// Full means the sum equals the capacity exactly: 20 of 20 is full, 19 is not. Without a castle or
// its table entry the answer is false, after a report.
bool VillageClan::checkClanCastleFull(const BuildingSet& buildings, const Army& army) {
    if (!buildings.clanCastle || !buildings.clanCastle->getEntry()) {
        engine::failedCheck(__FILE__, __func__, __LINE__);
        return false;
    }
    return getClanTroopHouseingSpace(army) == buildings.clanCastle->getEntry()->HouseingSpace;
}

// The event's type is not tested, so the caller must pass a troop request. The result is 0 for a
// player who gave nothing as well as for a donor list that cannot be read.
uint32_t VillageClan::getClanDonatorNumber(uint32_t uid, const protocol::clan_history_record_entry& request) {
    protocol::clan_donate_body body;
    // The body is raw bytes whose meaning depends on the event, so it is copied into a typed
    // record instead of being cast in place, which avoids alignment trouble.
    std::memcpy(&body, request.body, sizeof body);
    // More slots than the record holds is no donor list at all.
    if (body.donorCount > std::size(body.donors)) {
        engine::log("troop request %u: %u donor slots, at most %u fit", request.id, unsigned{body.donorCount},
                    static_cast<unsigned>(std::size(body.donors)));
        return 0;
    }
    for (uint8_t i = 0; i < body.donorCount; ++i)
        if (body.donors[i].uid == uid) return body.donors[i].count;
    return 0;
}

// ---- events ----

void VillageClan::notifyClanBase() {
    for (IVillageObserver* o : observers_.observers())
        engine::log("\tvillage observer:%p\n", static_cast<void*>(o));
    // The pointer leads to the live record in the book, not a copy, so an observer that keeps it
    // will see later updates.
    observers_.notify(&IVillageObserver::onClanUpdate, &book_.clan);
}

// Observers get the caller's own record through a pointer, so it must stay valid until they have
// all returned.
void VillageClan::notifyClanEvent(protocol::clan_history_record_entry& event) {
    observers_.notify(&IVillageObserver::onClanEvent, &event);
}

void VillageClan::notifyClanEventHistory(protocol::clan_history_record_entry* events, uint32_t count) {
    engine::log("clan event history");
    for (uint32_t i = 0; i < count; ++i) {
        const auto& e = events[i];
        // The name may fill its field without a closing zero, so strnlen bounds the read and the
        // string supplies the terminator that %s needs.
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

// Sorts the caller's array in place by ascending `order` before the observers see it: 3, 1, 2
// becomes 1, 2, 3. Writing the bound as pass + 1 < count keeps an empty list out of the loop,
// where count - 1 would wrap.
void VillageClan::notifyClanMemberResponse(uint32_t code, protocol::clan_member_record_entry* members,
                                           uint32_t count) {
    // An exchange sort that swaps neighbours only when the later one is strictly smaller: stable.
    for (uint32_t pass = 0; pass + 1 < count; ++pass)
        for (uint32_t i = 0; i + 1 < count - pass; ++i)
            if (members[i + 1].order < members[i].order) std::swap(members[i], members[i + 1]);
    observers_.notify(&IVillageObserver::onClanMemberResponse, code, members, count);
}

void VillageClan::notifyClanGoogleResponse(uint32_t code, protocol::clan_summary_record_entry* clans,
                                           uint32_t count) {
    observers_.notify(&IVillageObserver::onClanGoogleResponse, code, clans, count);
}

void VillageClan::notifyClanEventHistoryUpdate(protocol::clan_history_record_entry& event) {
    observers_.notify(&IVillageObserver::onClanEventHistoryUpdate, &event);
}

// Only the id is passed on, so an observer has to find the event in what it already holds.
void VillageClan::notifyClanEventHistoryDelete(uint32_t eventId) {
    observers_.notify(&IVillageObserver::onClanEventHistoryDelete, eventId);
}

// Unlike the member list, ranks are passed on in the order they were received.
void VillageClan::notifyUserRank(protocol::user_rank_record_entry* ranks, uint32_t count) {
    observers_.notify(&IVillageObserver::onRankUserResponse, ranks, count);
}

void VillageClan::notifyClanRank(protocol::clan_rank_record_entry* ranks, uint32_t count) {
    observers_.notify(&IVillageObserver::onRankClanResponse, ranks, count);
}

}  // namespace Game
