// The records the servers send, encoded field by field from the wire tables with Payload. They
// are written apart from the client's packed records on purpose: the client reads what this
// side wrote, so a field moved on either side fails the tests instead of agreeing with itself.
#pragma once

#include <cstdint>
#include <string>

#include "LoopbackPeer.h"

namespace devserver {

// 0x0013: the server's clock.
Bytes serverTime(uint32_t now);
// 0x0023 (and every user base): the 276-byte player record with the device id, user id and name.
Bytes userBase(const std::string& uuid, uint32_t uid, const std::string& name);
// 0x0024: one building (id, type, level, state, x, y).
Bytes oneBuilding(uint16_t id, uint16_t type, uint8_t level, uint8_t state, uint8_t x, uint8_t y);
// 0x00FF: the end of the home village's stream.
Bytes endOfStream(uint32_t serverTime);
// 0x0B51 (and 0x0B31, 0x0B61): result, channel user id, 64 unread bytes, relogin flag.
Bytes tokenLoginReply(uint32_t result, uint32_t uid, uint32_t relogin);
// 0x0BA1: one replacement data file: name, size, bytes.
Bytes contentFile(const std::string& name, const Bytes& data);

}  // namespace devserver
