/*
 * Plays the server side of the clan messages against one in-memory FixtureClan. clanStream reads
 * that object to build the login frames, while clanAnswer decodes a request, may change the same
 * object, and returns the frames to send back; an empty result means the request gets no reply.
 * The event history is built by clanHistory the first time a request needs it and then stays in
 * the clan, so donations add up across calls. Request fields start at byte 4 of a frame.
 */
#include "ClanFixture.h"

#include <algorithm>
#include <cstring>

#include "LoopbackPeer.h"
#include "Protocol/MessageIds.h"

namespace devserver {

namespace {

// The first 114 bytes of the clan record: a search's summary.
Payload& summary(Payload& p, const FixtureClanInfo& c) {
    // 4 + 32 + 1 + 64 + 1 + 4 + 4 + 2 + 2 bytes make the 114. The 0x0202 answer sends zeros(114)
    // for an id it does not match, so a field added here must change that number too.
    return p.u32(c.id)
        .text(c.name, 32)
        .u8(c.badge)
        .text(c.description, 64)
        .u8(c.joinType)
        .u32(c.requiredTrophies)
        .u32(static_cast<uint32_t>(c.totalPoints))
        .u16(static_cast<uint16_t>(c.members.size()))
        .u16(c.capacity);
}

// 0x020F: the members of a clan for the request's code (none for a clan this server lacks).
StreamFrame memberList(uint32_t code, const std::vector<FixtureClanMember>* members) {
    Payload p;
    // The count must match the rows that follow. A null list gives a count of 0 and no rows, so
    // the payload ends after 10 bytes.
    p.zeros(4).u32(code).u16(members ? static_cast<uint16_t>(members->size()) : 0);
    if (members)
        for (const FixtureClanMember& m : *members)
            p.u32(m.uid)
                .text(m.name, 25)
                .u8(30)
                .u8(0)
                .u16(static_cast<uint16_t>(m.order))
                .u8(m.title)
                .zeros(4)
                .u32(10)
                .u32(5)
                .zeros(10);
    return {0x020F, p.bytes()};
}

// 0x0219: a clan event of `type` about member `about`, sent by the player.
StreamFrame clanEvent(const FixtureClan& c, uint8_t type, uint32_t about, uint32_t uid,
                      const std::string& name, uint32_t now) {
    // The last 360 bytes are the event's body, here 4 for `about` and 356 zeros. Chat (360 bytes
    // of text) and shared replays (32 + 328) write the same header by hand in clanAnswer, so a
    // change to its layout has to be made in all three places.
    Payload p;
    p.u32(now).u32(uid).text(name, 25).u8(c.playerTitle).u8(0).u32(0).u32(now).u8(type).u32(about).zeros(356);
    return {0x0219, p.bytes()};
}

// 0x0501: the player and both clans' members, the most trophies first (a member's order
// stands for its trophies).
Bytes userRanks(const FixtureClan& c, uint32_t uid, const std::string& name) {
    struct Row {
        uint32_t uid;
        std::string name;
        int16_t trophies;
        const FixtureClanInfo* clan;
    };
    // The player is in neither member list, so the row is added by hand with a fixed 250 trophies.
    std::vector<Row> rows = {{uid, name, 250, &c}};
    const std::vector<const FixtureClanInfo*> both = {&c, &c.other};
    for (const FixtureClanInfo* clan : both)
        for (const FixtureClanMember& m : clan->members)
            rows.push_back({m.uid, m.name, static_cast<int16_t>(m.order * 10), clan});
    // With the default clans Rook leads (900 * 10 = 9000) and Moss ends the list (-5 * 10 = -50).
    // The sort is stable, so Tam and Bel, both at 30, keep the order they were added in.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.trophies > b.trophies; });
    Payload p;
    p.u16(static_cast<uint16_t>(rows.size()));
    // Levels are made up from the rank, not the user: the first row after sorting gets 4, the next
    // 5. The byte after the level alternates 1 and 2, and the VIP level runs 1, 2, 0 in turn,
    // except for the player, who gets 0.
    uint8_t level = 4;
    for (const Row& r : rows) {
        p.u32(r.uid).text(r.name, 25).u8(level).u8(static_cast<uint8_t>(1 + level % 2));
        // Negative trophies travel as their two's complement bits: -50 is written as 65486.
        p.u16(static_cast<uint16_t>(r.trophies)).u32(r.clan->id).text(r.clan->name, 32).u8(0);
        p.u16(r.uid == uid ? 0 : static_cast<uint16_t>(level % 3));  // a VIP level for some
        ++level;
    }
    return p.bytes();
}

// 0x0503: both clans, the most points first.
Bytes clanRanks(const FixtureClan& c) {
    // Sorting pointers leaves the clans where they are in the fixture. With the default points
    // 12000 goes before 8400.
    std::vector<const FixtureClanInfo*> clans = {&c, &c.other};
    std::stable_sort(clans.begin(), clans.end(), [](const FixtureClanInfo* a, const FixtureClanInfo* b) {
        return a->totalPoints > b->totalPoints;
    });
    Payload p;
    p.u16(static_cast<uint16_t>(clans.size()));
    for (const FixtureClanInfo* clan : clans)
        p.u32(clan->id)
            .text(clan->name, 32)
            .u8(clan->badge)
            .u32(static_cast<uint32_t>(clan->totalPoints))
            .u16(static_cast<uint16_t>(clan->members.size()))
            .u16(clan->capacity)
            .zeros(2);
    return p.bytes();
}

// 0x003B: a clan's whole record.
StreamFrame clanRecord(const FixtureClanInfo& c) {
    Payload record;
    // The leader's 33 bytes follow the 114 of the summary, 147 in all.
    summary(record, c).text(c.leader, 33);
    return {0x003B, record.bytes()};
}

// Clearing the field first and copying at most N - 1 bytes keeps it zero-terminated; longer text
// is cut.
template <size_t N>
void putText(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// The value-initialised entry has an all-zero body. putAbout and the chat text in clanHistory copy
// bytes without a terminator and rely on those zeros to end their strings.
protocol::clan_history_record_entry historyEvent(uint32_t id, uint32_t uid, const std::string& name,
                                                 uint8_t title, uint8_t gender, uint32_t time, uint8_t type) {
    protocol::clan_history_record_entry e{};
    e.id = id;
    e.uid = uid;
    putText(e.name, name);
    e.title = title;
    e.gender = gender;
    e.time = time;
    e.type = type;
    return e;
}

template <class Body>
void putBody(protocol::clan_history_record_entry& e, const Body& body) {
    // A body struct that stops matching the entry's raw body breaks the build here instead of
    // copying past either one.
    static_assert(sizeof body == sizeof e.body);
    std::memcpy(e.body, &body, sizeof body);
}

// A notice about member `about` named `aboutName` (types 8 to 12).
void putAbout(protocol::clan_history_record_entry& e, uint32_t about, const std::string& aboutName) {
    // The uid fills bytes 0 to 3 and the name starts at byte 4, cut to 24 bytes. The rest of the
    // body is left as it was, so this expects an entry fresh from historyEvent.
    std::memcpy(e.body, &about, sizeof about);
    std::memcpy(e.body + 4, aboutName.data(), std::min<size_t>(aboutName.size(), 24));
}

StreamFrame historyUpdate(const protocol::clan_history_record_entry& e) {
    return {protocol::MSG_CLAN_HISTORY_UPDATE, Payload().zeros(4).raw(&e, sizeof e).bytes()};
}

constexpr uint32_t kApplicant = 40001;
constexpr uint32_t kTroopRequestId = 15;

}  // namespace

// Returns a reference into the clan, so clanAnswer can update the troop request in place. The
// first call fixes the player's name, title and event times; later calls ignore their arguments
// while the history is not empty. That first call reads members[0] and members[1], so the clan
// needs at least two members by then.
std::vector<protocol::clan_history_record_entry>& clanHistory(FixtureClan& c, uint32_t uid,
                                                              const std::string& name, uint32_t now) {
    if (!c.history.empty()) return c.history;
    const FixtureClanMember& leader = c.members[0];
    const FixtureClanMember& mate = c.members[1];
    // Unsigned subtraction would wrap for a small clock: with now = 5000 an event 7200 seconds old
    // gets time 0.
    auto at = [now](uint32_t ago) { return now > ago ? now - ago : 0; };
    auto& h = c.history;
    // Events are added oldest first, from 7200 down to 600 seconds ago, and each one's id equals
    // its type.
    h.push_back(historyEvent(1, mate.uid, mate.name, mate.title, 1, at(7200), 1));
    h.push_back(historyEvent(2, 20009, "Gale", 1, 2, at(7000), 2));
    auto chat = historyEvent(3, leader.uid, leader.name, leader.title, 1, at(6000), 3);
    // The text is exactly 32 characters and is copied without its terminator.
    std::memcpy(chat.body, "Welcome! Ask for troops any time", 32);
    h.push_back(chat);
    h.push_back(historyEvent(7, kApplicant, "Juno", 0, 2, at(5000), 7));
    auto accepted = historyEvent(8, leader.uid, leader.name, leader.title, 1, at(4800), 8);
    putAbout(accepted, mate.uid, mate.name);
    h.push_back(accepted);
    auto rejected = historyEvent(9, leader.uid, leader.name, leader.title, 1, at(4600), 9);
    putAbout(rejected, 40002, "Pike");
    h.push_back(rejected);
    // These are the types clanAnswer sends for a kick (10), a raised title (11) and a lowered one
    // (12). Their ages are 3000, 2900 and 2800 seconds, which keeps the list in time order.
    for (uint8_t type : {10, 11, 12}) {
        auto e = historyEvent(type, leader.uid, leader.name, leader.title, 1, at(4000 - 100 * type), type);
        putAbout(e, type == 10 ? 20009 : mate.uid, type == 10 ? "Gale" : mate.name);
        h.push_back(e);
    }
    for (uint8_t type : {13, 14}) {
        const bool defended = type == 14;
        auto e = historyEvent(type, type == 13 ? uid : mate.uid, type == 13 ? name : mate.name,
                              type == 13 ? c.playerTitle : mate.title, 1, at(3000 - 100 * type), type);
        protocol::clan_share_body body{};
        putText(body.comment, defended ? "They barely got one star" : "Three stars!");
        body.log.id = 700 + type;
        body.log.seed = 4242 + type;
        // The sharer sits on the side they played: the player is the attacker in event 13, the
        // clan mate the defender in event 14. The references let the code below fill both cases
        // alike.
        protocol::battle_log_player& sharer = defended ? body.log.defender : body.log.attacker;
        protocol::battle_log_player& opponent = defended ? body.log.attacker : body.log.defender;
        sharer.uid = e.uid;
        putText(sharer.name, type == 13 ? name : mate.name);
        opponent.uid = 30002;
        putText(opponent.name, "Wren");
        if (!defended) {
            putText(opponent.clanName, c.other.name);
            opponent.clanBadge = c.other.badge;
        }
        body.log.stars = defended ? 1 : 3;
        body.log.gold = 21000;
        body.log.elixir = 18500;
        putBody(e, body);
        h.push_back(e);
    }
    auto request = historyEvent(kTroopRequestId, mate.uid, mate.name, mate.title, 1, at(600), 15);
    // The request starts with 5 of 20 places filled and no donors, so 15 more can be given.
    protocol::clan_donate_body body{};
    putText(body.text, "Need giants for a push");
    body.held = 5;
    body.capacity = 20;
    putBody(request, body);
    h.push_back(request);
    return h;
}

std::vector<StreamFrame> clanStream(const FixtureClan& c, uint32_t now) {
    Payload troops;
    troops.u16(static_cast<uint16_t>(c.troops.size()));
    for (const auto& t : c.troops) troops.u8(t.type).u8(t.level).u16(t.count);
    // A request 300 seconds ago at now = 1000 is sent as 700. kNeverAsked is the largest uint32_t,
    // so `now` can never exceed it and the time sent is 0.
    return {clanRecord(c),
            {0x003C, Payload().u8(c.playerTitle).bytes()},
            {0x003D, troops.bytes()},
            {0x0048, Payload().u32(now > c.secondsSinceRequest ? now - c.secondsSinceRequest : 0).bytes()}};
}

std::vector<StreamFrame> clanAnswer(FixtureClan& c, const Bytes& frame, uint32_t uid, const std::string& name,
                                    uint32_t now) {
    const FrameView v{&frame};
    switch (v.id()) {
        case protocol::MSG_CLAN_HISTORY_REQUEST: {
            const auto& h = clanHistory(c, uid, name, now);
            Payload p;
            p.u16(static_cast<uint16_t>(h.size()));
            for (const auto& e : h) p.raw(&e, sizeof e);
            return {{protocol::MSG_CLAN_HISTORY, p.bytes()}};
        }
        case protocol::MSG_CLAN_DONATE: {  // one troop for a request: taken, sent on, counted
            if (frame.size() < sizeof(protocol::clan_donate)) return {};
            const uint32_t eventId = v.u32(4);
            const uint8_t type = v.u8(8), level = v.u8(9), housing = v.u8(10);
            auto& h = clanHistory(c, uid, name, now);
            auto it =
                std::find_if(h.begin(), h.end(), [eventId](const protocol::clan_history_record_entry& e) {
                    // The type is checked along with the id because only an entry of type 15 has a
                    // body that can be read as clan_donate_body.
                    return e.id == eventId && e.type == 15;
                });
            if (it == h.end()) return {};
            protocol::clan_donate_body body{};
            // All changes are made on this copy and written back by putBody at the end, so a
            // donation refused further down leaves the stored request untouched.
            std::memcpy(&body, it->body, sizeof body);
            // A donation may fill the request but not overfill it: with 5 of 20 held, 15 is taken
            // and 16 is refused.
            if (body.held + housing > body.capacity) return {};
            body.held = static_cast<uint8_t>(body.held + housing);
            // Finds the sender's donor entry. If the scan reaches donorCount, a new entry is
            // appended with a count of 0, or the donation is refused when the array is full; the
            // increment below then serves old and new donors alike.
            uint8_t slot = 0;
            while (slot < body.donorCount && body.donors[slot].uid != uid) ++slot;
            if (slot == body.donorCount) {
                if (body.donorCount >= std::size(body.donors)) return {};
                body.donors[body.donorCount++] = {uid, 0};
            }
            ++body.donors[slot].count;
            putBody(*it, body);
            return {{protocol::MSG_CLAN_DONATE_CONFIRM, Payload().u8(type).u8(level).bytes()},
                    {protocol::MSG_CLAN_DONATE_RECEIVE, Payload().text(name, 25).u8(type).u8(level).bytes()},
                    historyUpdate(*it)};
        }
        case protocol::MSG_CLAN_APPROVE_JOIN: {  // a join request answered, as the member's event
            if (frame.size() < sizeof(protocol::clan_answer_request)) return {};
            const uint32_t applicant = v.u32(4);
            const bool yes = v.u8(8) != 0;
            // Stands in when no join request (type 7) from that applicant is in the history.
            std::string applicantName = "Juno";
            for (const auto& e : clanHistory(c, uid, name, now))
                if (e.type == 7 && e.uid == applicant)
                    applicantName = std::string(e.name, strnlen(e.name, sizeof e.name));
            // The current time doubles as the event's id. The event is only sent, not added to the
            // history.
            auto e = historyEvent(now, uid, name, c.playerTitle, 1, now, yes ? 8 : 9);
            putAbout(e, applicant, applicantName);
            return {{protocol::MSG_CLAN_EVENT, Payload().raw(&e, sizeof e).bytes()}};
        }
        case 0x0200: {  // search: the clans whose names hold the searched text (all for none)
            if (frame.size() < 9) return {};
            // The length byte is capped by what the frame holds: a length of 40 in a 15-byte frame
            // reads 6 bytes.
            const std::string wanted = v.text(9, std::min<size_t>(v.u8(8), frame.size() - 9));
            std::vector<const FixtureClanInfo*> found;
            const FixtureClanInfo* const clans[] = {&c, &c.other, &c.founded};
            // An id of 0 marks the founded clan as not made yet, so it is kept out of the results.
            for (const FixtureClanInfo* k : clans)
                if (k->id != 0 && k->name.find(wanted) != std::string::npos) found.push_back(k);
            Payload p;
            p.u32(v.u32(4)).u8(static_cast<uint8_t>(found.size()));
            for (const FixtureClanInfo* k : found) summary(p, *k);
            return {{0x0201, p.bytes()}};
        }
        case 0x020E: {  // members of the clan asked for
            if (frame.size() < 12) return {};
            const uint32_t id = v.u32(4);
            // Without the id != 0 test, a request for clan 0 would match the founded clan before
            // it exists.
            return {memberList(v.u32(8), id == c.id                      ? &c.members
                                         : id == c.other.id              ? &c.other.members
                                         : id != 0 && id == c.founded.id ? &c.founded.members
                                                                         : nullptr)};
        }
        case 0x0202: {  // a clan by id: its summary, or a record of clan id 0
            if (frame.size() < 12) return {};
            const uint32_t id = v.u32(4);
            Payload p;
            p.u32(v.u32(8));
            if (id == c.id)
                summary(p, c);
            else if (id == c.other.id)
                summary(p, c.other);
            else
                p.zeros(114);
            return {{0x0203, p.bytes()}};
        }
        case 0x020C:    // promote (or hand over the leadership)
        case 0x020D:    // demote
        case 0x020A: {  // kick out
            const bool kick = v.id() == 0x020A;
            // A kick carries just the member's uid; a title change has one more byte for the new
            // title.
            if (frame.size() < (kick ? 8u : 9u)) return {};
            const uint32_t member = v.u32(4);
            auto it = std::find_if(c.members.begin(), c.members.end(),
                                   [member](const FixtureClanMember& m) { return m.uid == member; });
            if (it == c.members.end()) return {};
            uint8_t type = 10;
            if (kick) {
                c.members.erase(it);
            } else {
                const uint8_t title = v.u8(8);
                // The old title must be compared before it is overwritten. The event type follows
                // the titles, not the message id: 1 to 3 gives 11, while 3 to 1, or an unchanged
                // title, gives 12.
                type = title > it->title ? 11 : 12;
                it->title = title;
            }
            return {clanEvent(c, type, member, uid, name, now), memberList(1, &c.members)};
        }
        case 0x0205: {  // join: the record of the clan joined
            if (frame.size() < 8) return {};
            const uint32_t id = v.u32(4);
            const FixtureClanInfo* joined = id == c.id ? &c : id == c.other.id ? &c.other : nullptr;
            if (!joined) return {};
            // The player joins as a plain member, who has asked the clan for nothing yet: no troop
            // request count-down runs.
            c.playerTitle = 1;
            // Storing the marker makes a later clanStream send 0 as well, in line with the 0 sent
            // here.
            c.secondsSinceRequest = FixtureClan::kNeverAsked;
            return {clanRecord(*joined),
                    {0x003C, Payload().u8(c.playerTitle).bytes()},
                    {0x0048, Payload().u32(0).bytes()}};
        }
        case 0x020B: {  // edit: the player's clan takes the settings
            if (frame.size() < 74) return {};
            // Once the player has founded a clan, edits go to that one.
            FixtureClanInfo& own = c.founded.id != 0 ? c.founded : c;
            own.badge = v.u8(4);
            own.requiredTrophies = v.u32(5);
            own.description = v.text(9, 64);
            own.joinType = v.u8(73);
            return {clanRecord(own)};
        }
        case 0x0204: {  // founding: the new clan with the player as its leader
            if (frame.size() < 106) return {};
            // Resetting drops any clan founded earlier. The capacity of 50 is the one default that
            // stays; the lines below replace the rest. The id becomes other.id + 1, 7 with the
            // default clans, and being nonzero it marks the clan as existing.
            c.founded = FixtureClanInfo{};
            c.founded.id = c.other.id + 1;
            c.founded.name = v.text(4, 32);
            c.founded.badge = v.u8(36);
            c.founded.description = v.text(37, 64);
            c.founded.joinType = v.u8(101);
            c.founded.requiredTrophies = v.u32(102);
            c.founded.totalPoints = 0;
            c.founded.leader = name;
            c.founded.members = {{uid, name, 0, 4}};
            return {clanRecord(c.founded), {0x003C, Payload().u8(4).bytes()}};
        }
        case 0x0209:  // leaving: the player is out
            return {{0x021A, {}}};
        case 0x0210: {  // chat: the line comes back as a clan event
            if (frame.size() < 10) return {};
            // The stated length is limited to the bytes after the 10-byte head, so a short frame
            // yields a shorter line.
            const size_t n = std::min<size_t>(v.u16(8), frame.size() - 10);
            const std::string text = v.text(10, n);
            Payload p;
            p.u32(now).u32(uid).text(name, 25).u8(c.playerTitle).u8(0).u32(0).u32(now).u8(3).text(text, 360);
            return {{0x0219, p.bytes()}};
        }
        case 0x0211:    // an attack replay shared
        case 0x0212: {  // a defence replay shared: the comment and the log come back as an event
            // 4 bytes of header, 32 of comment and 328 of log, 364 in all. Comment and log are
            // copied unread as the event's 360-byte body.
            if (frame.size() < 4 + 32 + 328) return {};
            Payload p;
            p.u32(now).u32(uid).text(name, 25).u8(c.playerTitle).u8(0).u32(0).u32(now);
            p.u8(v.id() == 0x0211 ? 13 : 14).raw(frame.data() + 4, 32 + 328);
            return {{0x0219, p.bytes()}};
        }
        case 0x0500:  // the players' ranking
            return {{0x0501, userRanks(c, uid, name)}};
        case 0x0502:  // the clans' ranking
            return {{0x0503, clanRanks(c)}};
        default:
            return {};
    }
}

}  // namespace devserver
