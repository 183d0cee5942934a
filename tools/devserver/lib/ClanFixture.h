// The development server's clan: the player's clan as the login stream carries it, and the
// pushes that answer clan search, the member list, chat, the clan-management requests, a clan
// looked up by id and a join.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Protocol/Clan.h"
#include "VillageFixture.h"

namespace devserver {

struct FixtureClanMember {
    uint32_t uid;
    std::string name;
    int16_t order;
    uint8_t title;
};

// What a clan's summary, record and member list carry.
struct FixtureClanInfo {
    uint32_t id = 5;
    std::string name = "Oakshield";
    uint8_t badge = 3;
    std::string description = "Friendly raiders";
    uint8_t joinType = 1;
    uint32_t requiredTrophies = 200;
    int32_t totalPoints = 12000;
    uint16_t capacity = 50;
    std::string leader = "Ode";
    // In no particular order: the client sorts them.
    std::vector<FixtureClanMember> members = {
        {20001, "Ode", 1, 4}, {20003, "Tam", 3, 1}, {20002, "Ivy", 2, 3}, {20004, "Bel", 3, 1}};
};

struct FixtureClan : FixtureClanInfo {
    uint8_t playerTitle = 2;  // elder
    // Clan troops {type, level, count} and the seconds since the last troop request.
    struct Troop {
        uint8_t type, level;
        uint16_t count;
    };
    std::vector<Troop> troops = {{1, 2, 3}, {4, 1, 1}};
    uint32_t secondsSinceRequest = 300;
    static constexpr uint32_t kNeverAsked = 0xFFFFFFFF;  // streamed as a request time of 0
    // The clan's history, made on the first request for it (one event of every kind the chat
    // shows); troop donations fill its troop request.
    std::vector<protocol::clan_history_record_entry> history;
    // Another clan, the one a look-up by id or a join finds besides this one.
    FixtureClanInfo other{6,
                          "Ironpine",
                          7,
                          "We raid at dawn",
                          2,
                          100,
                          8400,
                          50,
                          "Rook",
                          {{30001, "Rook", 900, 4},
                           {30002, "Wren", 400, 3},
                           {30003, "Fenn", 120, 1},
                           {30004, "Lark", 60, 1},
                           {30005, "Moss", -5, 1}}};
    // A clan the player founded (id 0 until then).
    FixtureClanInfo founded{0, "", 1, "", 1, 0, 0, 50, "", {}};
};

// 0x003B, 0x003C, 0x003D and 0x0048 of the home stream.
std::vector<StreamFrame> clanStream(const FixtureClan& clan, uint32_t now);
// The history the chat panel asks for (0x0217): one event of each type, the player's
// `uid` and `name` sharing a replay and asking to join; made once, then kept.
std::vector<protocol::clan_history_record_entry>& clanHistory(FixtureClan& clan, uint32_t uid,
                                                              const std::string& name, uint32_t now);
// The pushes a clan request is answered with (0x0217 the history, 0x0214 a donation as its
// confirmation, the troop received and the updated request, 0x0206 a join request answered as a
// clan event, 0x0200 search: the clans whose names hold the text, all of them for an empty
// one, the recommended list; 0x020E members, 0x0210 chat, 0x0202
// a clan by id, 0x020C / 0x020D / 0x020A a title change or kick-out as a clan event and the new
// member list; 0x0205 a join as the clan's record, the player's title (0x003C, a member) and a
// troop request time of 0 (0x0048: a new member may ask at once), 0x020B an edit of the player's clan and
// 0x0204 a founding as the clan's record; 0x0209 leaving as 0x021A; 0x0211 / 0x0212 a shared replay as a clan
// event of type 13 / 14; 0x0500 / 0x0502 the players' and the clans' rankings as 0x0501 / 0x0503); none for
// another request or a frame too short for its fields. `uid` and `name` are the sender's. The management
// requests change the clan's members, an edit its settings, a founding makes the founded clan with the player
// as leader.
std::vector<StreamFrame> clanAnswer(FixtureClan& clan, const Bytes& frame, uint32_t uid,
                                    const std::string& name, uint32_t now);

}  // namespace devserver
