// The enter-game request (0x0020): sent at the end of loading; the server answers with the home
// village's stream.
#pragma once

#include <cstdint>

#include "NetManager/Protocol.h"

namespace protocol {

#pragma pack(push, 1)
struct enter_game_request {
    nullmsg head;      // 0: length (4; the connection writes 80), id 0x0020
    uint32_t uid;      // 4: the user id
    char uuid[64];     // 8: the device id of the login-server login, copied whole
    uint32_t zero;     // 72
    uint32_t version;  // 76: 5, as at the end of the login-server request
};
#pragma pack(pop)
static_assert(sizeof(enter_game_request) == 80);

inline constexpr uint16_t kEnterGameId = 0x0020;
inline constexpr uint32_t kEnterGameVersion = 5;

}  // namespace protocol
