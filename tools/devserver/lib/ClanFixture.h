// The development server's clan: the player's clan as the login stream carries it, and the
// pushes that answer clan search, the member list and chat.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VillageFixture.h"

namespace devserver {

struct FixtureClanMember {
    uint32_t uid;
    std::string name;
    int16_t order;
    uint8_t title;
};

struct FixtureClan {
    uint32_t id = 5;
    std::string name = "Oakshield";
    uint8_t badge = 3;
    std::string description = "Friendly raiders";
    uint8_t joinType = 1;
    uint32_t requiredTrophies = 200;
    int32_t totalPoints = 12000;
    uint16_t capacity = 50;
    std::string leader = "Ode";
    uint8_t playerTitle = 2;  // elder
    // Clan troops {type, level, count} and the seconds since the last troop request.
    struct Troop {
        uint8_t type, level;
        uint16_t count;
    };
    std::vector<Troop> troops = {{1, 2, 3}, {4, 1, 1}};
    uint32_t secondsSinceRequest = 300;
    // In no particular order: the client sorts them.
    std::vector<FixtureClanMember> members = {
        {20001, "Ode", 1, 4}, {20003, "Tam", 3, 1}, {20002, "Ivy", 2, 3}, {20004, "Bel", 3, 1}};
};

// 0x003B, 0x003C, 0x003D and 0x0048 of the home stream.
std::vector<StreamFrame> clanStream(const FixtureClan& clan, uint32_t now);
// The push a clan request is answered with (0x0200 search, 0x020E members, 0x0210 chat); none
// for another request or a frame too short for its fields. `uid` and `name` are the sender's.
std::vector<StreamFrame> clanAnswer(const FixtureClan& clan, const Bytes& frame, uint32_t uid,
                                    const std::string& name, uint32_t now);

}  // namespace devserver
