#include "ServerRecords.h"

namespace devserver {

Bytes serverTime(uint32_t now) { return Payload().u32(now); }

Bytes userBase(const std::string& uuid, uint32_t uid, const std::string& name) {
    // uuid[64], uid, name[25], level; the rest of the 276 bytes zero.
    Payload p;
    p.text(uuid, 64).u32(uid).text(name, 25).u8(1);
    p.zeros(276 - 94);
    return p.bytes();
}

Bytes oneBuilding(uint16_t id, uint16_t type, uint8_t level, uint8_t state, uint8_t x, uint8_t y) {
    return Payload().u16(id).u16(type).u8(level).u8(state).u8(x).u8(y);
}

Bytes endOfStream(uint32_t serverTime) { return Payload().u32(serverTime); }

Bytes tokenLoginReply(uint32_t result, uint32_t uid, uint32_t relogin) {
    return Payload().u32(result).u32(uid).zeros(64).u32(relogin);
}

Bytes contentFile(const std::string& name, const Bytes& data) {
    return Payload().text(name, 48).u16(static_cast<uint16_t>(data.size())).raw(data.data(), data.size());
}

}  // namespace devserver
