// Reads the village stream back the way the client's records lay it out (the offsets of the
// wire tables, through the client's checked frame reader), apart from the encoder that wrote it.
#pragma once

#include <cstdint>
#include <vector>

#include "LoopbackPeer.h"
#include "NetManager/Frame.h"
#include "Protocol/Home.h"
#include "VillageFixture.h"

namespace testsupport {

struct DecodedBuilding {
    uint16_t id;
    uint8_t type, level;
    int8_t x, y;
    bool operator==(const DecodedBuilding&) const = default;
};
struct DecodedObstacle {
    uint16_t id;
    uint8_t type;
    int8_t x, y;
    bool operator==(const DecodedObstacle&) const = default;
};
struct DecodedValue {
    uint16_t id;
    uint32_t value;
    bool operator==(const DecodedValue&) const = default;
};
struct DecodedTroop {
    uint8_t type, level;
    uint16_t count;
    bool operator==(const DecodedTroop&) const = default;
};
struct DecodedHero {
    uint32_t type, level, exp, hp, extraHp, throne;
    bool operator==(const DecodedHero&) const = default;
};

// The records of one array frame (count at 4, records of `size` bytes from 6); `ok` false when
// the frame's length is not 6 + count x size.
template <class Read>
bool readArray(const devserver::Bytes& frame, size_t size, Read&& read) {
    Game::FrameReader f(frame.data(), frame.size());
    const size_t n = f.u16(4);
    if (frame.size() != 6 + n * size) return false;
    for (size_t i = 0; i < n; ++i) read(f, 6 + i * size);
    return f.ok();
}

inline bool readBuildings(const devserver::Bytes& frame, std::vector<DecodedBuilding>& out) {
    return readArray(frame, 6, [&](Game::FrameReader& f, size_t o) {
        out.push_back({f.u16(o), f.u8(o + 2), f.u8(o + 3), f.i8(o + 4), f.i8(o + 5)});
    });
}
inline bool readObstacles(const devserver::Bytes& frame, std::vector<DecodedObstacle>& out) {
    return readArray(frame, 5, [&](Game::FrameReader& f, size_t o) {
        out.push_back({f.u16(o), f.u8(o + 2), f.i8(o + 3), f.i8(o + 4)});
    });
}
inline bool readValues(const devserver::Bytes& frame, std::vector<DecodedValue>& out) {
    return readArray(frame, 6, [&](Game::FrameReader& f, size_t o) {
        out.push_back({f.u16(o), f.u32(o + 2)});
    });
}
inline bool readTroops(const devserver::Bytes& frame, std::vector<DecodedTroop>& out) {
    return readArray(frame, 4, [&](Game::FrameReader& f, size_t o) {
        out.push_back({f.u8(o), f.u8(o + 1), f.u16(o + 2)});
    });
}
inline bool readTroopLevels(const devserver::Bytes& frame, std::vector<DecodedTroop>& out) {
    return readArray(frame, 2, [&](Game::FrameReader& f, size_t o) {
        out.push_back({f.u8(o), f.u8(o + 1), 0});
    });
}
inline bool readHeroes(const devserver::Bytes& frame, std::vector<DecodedHero>& out) {
    return readArray(frame, 40, [&](Game::FrameReader& f, size_t o) {
        out.push_back({f.u32(o), f.u32(o + 4), f.u32(o + 8), f.u32(o + 12), f.u32(o + 16), f.u32(o + 36)});
    });
}
// The player record through the client's own record.
inline bool readUser(const devserver::Bytes& frame, protocol::user_record_entry& out) {
    Game::FrameReader f(frame.data(), frame.size());
    out = f.get(&protocol::user_base::user);
    return frame.size() == sizeof(protocol::user_base) && f.ok();
}

}  // namespace testsupport
