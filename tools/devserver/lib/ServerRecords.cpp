#include "ServerRecords.h"

#include <cstdio>

namespace devserver {

Bytes serverTime(uint32_t now) { return Payload().u32(now); }

Bytes userBase(const std::string& uuid, uint32_t uid, const std::string& name) {
    UserFields u;
    u.uuid = uuid;
    u.uid = uid;
    u.name = name;
    return userBase(u);
}

Bytes userBase(const UserFields& u) {
    Payload p;
    p.text(u.uuid, 64).u32(u.uid).text(u.name, 25).u8(u.level).u8(u.gender).u16(u.exp);
    p.u32(static_cast<uint32_t>(u.trophies)).u32(static_cast<uint32_t>(u.gems)).u32(u.shieldEnd);
    p.u8(u.totalBuilders).u8(u.idleBuilders).zeros(49);
    p.u32(u.loginTime).u32(u.logoutTime).zeros(8);
    p.zeros(96);  // passport: none bound
    p.u32(u.flags);
    return p.bytes();
}

namespace {

// The 16-bit count of an array message, then `put` for each record.
template <class R, class Put>
Bytes arrayOf(const std::vector<R>& records, Put&& put) {
    Payload p;
    p.u16(static_cast<uint16_t>(records.size()));
    for (const R& r : records) put(p, r);
    return p.bytes();
}

uint8_t signedByte(int8_t v) { return static_cast<uint8_t>(v); }

}  // namespace

Bytes buildingList(const std::vector<BuildingRecord>& records) {
    return arrayOf(records, [](Payload& p, const BuildingRecord& r) {
        p.u16(r.id).u8(r.type).u8(r.level).u8(signedByte(r.x)).u8(signedByte(r.y));
    });
}

Bytes obstacleList(const std::vector<ObstacleRecord>& records) {
    return arrayOf(records, [](Payload& p, const ObstacleRecord& r) {
        p.u16(r.id).u8(r.type).u8(signedByte(r.x)).u8(signedByte(r.y));
    });
}

Bytes buildingValueList(const std::vector<BuildingValue>& records) {
    return arrayOf(records, [](Payload& p, const BuildingValue& r) { p.u16(r.id).u32(r.value); });
}

Bytes troopList(const std::vector<TroopRecord>& records) {
    return arrayOf(records, [](Payload& p, const TroopRecord& r) { p.u8(r.type).u8(r.level).u16(r.count); });
}

Bytes troopLevelList(const std::vector<TroopLevel>& records) {
    return arrayOf(records, [](Payload& p, const TroopLevel& r) { p.u8(r.type).u8(r.level); });
}

Bytes heroList(const std::vector<HeroRecord>& records) {
    return arrayOf(records, [](Payload& p, const HeroRecord& r) {
        p.u32(r.type).u32(r.level).u32(r.exp).u32(r.hitPoints).u32(r.extraHitPoints).u32(r.extraDamage);
        p.u32(r.extraDamageDefence).u32(r.extraDamageResource).u32(r.extraDamageHero).u32(r.throne);
    });
}

Bytes endOfStream(uint32_t serverTime) { return Payload().u32(serverTime); }

Bytes tokenLoginReply(uint32_t result, uint32_t uid, uint32_t relogin) {
    return Payload().u32(result).u32(uid).zeros(64).u32(relogin);
}

std::string constructionRequestLine(const Bytes& frame) {
    FrameView v{&frame};
    const unsigned id = v.id();
    const unsigned building = v.u16(4);
    char line[128];
    switch (id) {
        case 0x0103:
            std::snprintf(line, sizeof line, "move building %u to (%d,%d)", building,
                          static_cast<int8_t>(v.u8(6)), static_cast<int8_t>(v.u8(7)));
            break;
        case 0x0104:
            std::snprintf(line, sizeof line, "construct building %u of type %u at (%d,%d)", building, v.u8(6),
                          static_cast<int8_t>(v.u8(7)), static_cast<int8_t>(v.u8(8)));
            break;
        case 0x0105:
            std::snprintf(line, sizeof line, "upgrade building %u", building);
            break;
        case 0x0106:
            std::snprintf(line, sizeof line, "remove obstacle %u", building);
            break;
        case 0x0107:
            std::snprintf(line, sizeof line, "collect %u from building %u", v.u32(6), building);
            break;
        case 0x0109:
            std::snprintf(line, sizeof line, "train troop %u in barrack %u", v.u8(6), building);
            break;
        case 0x010A:
            std::snprintf(line, sizeof line, "untrain troop %u in barrack %u", v.u8(6), building);
            break;
        case 0x010B:
            std::snprintf(line, sizeof line, "cancel upgrade of building %u", building);
            break;
        case 0x010C:
            std::snprintf(line, sizeof line, "upgrade of building %u finished", building);
            break;
        case 0x010D:
            std::snprintf(line, sizeof line, "research troop %u in laboratory %u", v.u8(6), building);
            break;
        case 0x010E:
            std::snprintf(line, sizeof line, "finish building %u for %u gems", building, v.u32(6));
            break;
        default:
            if (id < 0x0103 || id > 0x010E) return {};
            std::snprintf(line, sizeof line, "request 0x%04x", id);
            break;
    }
    std::string s = "shard: ";
    s += line;
    char size[24];
    std::snprintf(size, sizeof size, " (%u bytes)", v.length());
    return s + size;
}

Bytes contentFile(const std::string& name, const Bytes& data) {
    return Payload().text(name, 48).u16(static_cast<uint16_t>(data.size())).raw(data.data(), data.size());
}

}  // namespace devserver
