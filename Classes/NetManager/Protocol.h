// Wire records of the connection layer and the login exchange. Every record is packed,
// little-endian, and its size is checked at compile time; incoming records are read only
// through Game::FrameReader (Frame.h), never by casting a received buffer.
#pragma once

#include <bit>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "the wire and the host are little-endian");

namespace protocol {

#pragma pack(push, 1)

// Header of every message record: the frame length (written by the connection) and the id.
struct nullmsg {
    uint16_t len;
    uint16_t id;
};
static_assert(sizeof(nullmsg) == 4);

// A server address: ip (network order, 0: use the domain), domain, port (network order).
struct network_address {
    uint32_t ip;
    char domain[64];
    uint16_t port;
};
static_assert(sizeof(network_address) == 70);

// 0x001F, to the login server.
struct login_request {
    nullmsg head;
    char uuid[64];
    uint32_t platform;  // always 5
};
static_assert(sizeof(login_request) == 72);

// 0x0016, from the login server.
struct login_reply {
    nullmsg head;
    uint32_t userId;  // 0: refused
    network_address shard;
    char version[16];
};
static_assert(sizeof(login_reply) == 94);

// 0x0011, heartbeat.
struct heartbeat {
    nullmsg head;
    uint32_t now;
};
static_assert(sizeof(heartbeat) == 8);

// 0x0100, register name.
struct register_name {
    nullmsg head;
    char name[25];
};
static_assert(sizeof(register_name) == 29);

// 0x0101, register gender.
struct register_gender {
    nullmsg head;
    uint8_t gender;
};
static_assert(sizeof(register_gender) == 5);

// One entry of 0x0BA0 (content digests): 6 + 48 x n bytes in all.
struct content_digest {
    char name[32];
    uint8_t md5[16];
};
static_assert(sizeof(content_digest) == 48);

struct content_digests_head {
    nullmsg head;
    uint16_t count;
};
static_assert(sizeof(content_digests_head) == 6);

// 0x0B10 and 0x0B30: token and relogin flag.
struct channel_token_login {
    nullmsg head;
    char token[64];
    uint32_t relogin;
};
static_assert(sizeof(channel_token_login) == 72);

// 0x0B20, 0x0B40, 0x0B50: channel user id, token, relogin flag.
struct channel_uid_login {
    nullmsg head;
    uint32_t uid;
    char token[64];
    uint32_t relogin;
};
static_assert(sizeof(channel_uid_login) == 76);

// 0x0B80: two strings and the relogin flag.
struct channel_pair_login {
    nullmsg head;
    char first[64];
    char second[64];
    uint32_t relogin;
};
static_assert(sizeof(channel_pair_login) == 136);

#pragma pack(pop)

// Message ids of this layer.
enum : uint16_t {
    MSG_ERROR = 0x0010,
    MSG_HEARTBEAT = 0x0011,
    MSG_SERVER_TIME = 0x0013,
    MSG_LOGIN_REPLY = 0x0016,
    MSG_LOGIN_REQUEST = 0x001F,
    MSG_ENTER_GAME = 0x0020,
    MSG_END_OF_STREAM = 0x00FF,
    MSG_REGISTER_NAME = 0x0100,
    MSG_REGISTER_GENDER = 0x0101,
    MSG_TREVIX_LOGIN = 0x0B10,
    MSG_PELLORIN_LOGIN = 0x0B20,
    MSG_TEBBIN_LOGIN = 0x0B30,
    MSG_ORLAK_LOGIN = 0x0B40,
    MSG_QUORBEL_LOGIN = 0x0B50,
    MSG_QUORBEL_LOGIN_REPLY = 0x0B51,
    MSG_MOVA_LOGIN = 0x0B80,
    MSG_CONTENT_DIGESTS = 0x0BA0,
    MSG_CONTENT_FILE = 0x0BA1,
    MSG_CONTENT_DONE = 0x0BA2,
};

// Frame limits: the length word counts the whole frame and is 16 bits.
inline constexpr unsigned kFrameHeader = 4;
inline constexpr unsigned kFrameMax = 65535;

}  // namespace protocol
