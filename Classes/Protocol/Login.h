// Records of the login: the login server, errors and time, the enter-game request, the store
// channels' logins and the content update.
#pragma once

#include <cstdint>

#include "Protocol/Wire.h"

namespace protocol {

#pragma pack(push, 1)

// 0x001F ->, to the login server.
struct login_request {
    nullmsg head;       // 0
    char uuid[64];      // 4: the device id
    uint32_t platform;  // 68: always kPlatform
};
static_assert(sizeof(login_request) == 72);
inline constexpr uint32_t kPlatform = 5;

// 0x0016 <-, from the login server.
struct login_reply {
    nullmsg head;           // 0
    uint32_t userId;        // 4: 0: refused
    network_address shard;  // 8
    char version[16];       // 78: the newest client version
};
static_assert(sizeof(login_reply) == 94);

// 0x0011 ->, heartbeat.
struct heartbeat {
    nullmsg head;  // 0
    uint32_t now;  // 4
};
static_assert(sizeof(heartbeat) == 8);

// 0x0010 <-, a server error.
struct error_reply {
    nullmsg head;    // 0
    uint8_t code;    // 4
    uint32_t extra;  // 5
};
static_assert(sizeof(error_reply) == 9);

// 0x0013 <-, the server's clock.
struct server_time {
    nullmsg head;  // 0
    uint32_t now;  // 4
};
static_assert(sizeof(server_time) == 8);

// 0x001E <-, an order to log in again.
struct relogin_order {
    nullmsg head;       // 0
    uint8_t unread[8];  // 4
    uint32_t order;     // 12: 1: relog in
};
static_assert(sizeof(relogin_order) == 16);

// 0x0021 <-, the account's state.
struct account_state {
    nullmsg head;        // 0
    uint8_t unread[72];  // 4
    uint32_t state;      // 76: 3 under attack, 9 banned
    uint32_t seconds;    // 80: what is left of the attack or the ban
};
static_assert(sizeof(account_state) == 84);

// 0x001D ->, asked every few seconds while the home village is under attack.
struct under_attack_poll {
    nullmsg head;       // 0
    uint32_t uid;       // 4: the user id
    uint32_t reserved;  // 8: zero
};
static_assert(sizeof(under_attack_poll) == 12);

// 0x0020 ->, sent at the end of loading; the server answers with the home village's stream.
struct enter_game_request {
    nullmsg head;      // 0
    uint32_t uid;      // 4: the user id
    char uuid[64];     // 8: the device id of the login-server login, copied whole
    uint32_t zero;     // 72
    uint32_t version;  // 76: kEnterGameVersion, as at the end of the login-server request
};
static_assert(sizeof(enter_game_request) == 80);
inline constexpr uint32_t kEnterGameVersion = kPlatform;

// 0x0B10, 0x0B30 ->: token and relogin flag.
struct channel_token_login {
    nullmsg head;      // 0
    char token[64];    // 4
    uint32_t relogin;  // 68
};
static_assert(sizeof(channel_token_login) == 72);

// 0x0B20, 0x0B40, 0x0B50 ->: channel user id, token, relogin flag.
struct channel_uid_login {
    nullmsg head;      // 0
    uint32_t uid;      // 4
    char token[64];    // 8
    uint32_t relogin;  // 72
};
static_assert(sizeof(channel_uid_login) == 76);

// 0x0B80 ->: two strings and the relogin flag.
struct channel_pair_login {
    nullmsg head;      // 0
    char first[64];    // 4
    char second[64];   // 68
    uint32_t relogin;  // 132
};
static_assert(sizeof(channel_pair_login) == 136);

// 0x0B11 <-, the trevix channel's login reply.
struct trevix_login_reply {
    nullmsg head;        // 0
    uint32_t result;     // 4: 0: logged in
    uint32_t uid;        // 8: the channel user id, first word of the channel account block
    uint8_t unread[64];  // 12
    char account[128];   // 76: handed to the Java side
    char extra[64];      // 204: handed to the Java side
    uint32_t relogin;    // 268
};
static_assert(sizeof(trevix_login_reply) == 272);

// 0x0B21 <-, a login reply without a channel user id.
struct short_login_reply {
    nullmsg head;      // 0
    uint32_t result;   // 4
    uint32_t relogin;  // 8
};
static_assert(sizeof(short_login_reply) == 12);

// 0x0B41 <-, a login reply with the channel user id.
struct uid_login_reply {
    nullmsg head;      // 0
    uint32_t result;   // 4
    uint32_t uid;      // 8
    uint32_t relogin;  // 12
};
static_assert(sizeof(uid_login_reply) == 16);

// 0x0B31, 0x0B51, 0x0B61 <-, a login reply with the channel user id and a token.
struct token_login_reply {
    nullmsg head;        // 0
    uint32_t result;     // 4
    uint32_t uid;        // 8
    uint8_t unread[64];  // 12
    uint32_t relogin;    // 76
};
static_assert(sizeof(token_login_reply) == 80);

// 0x0B81, 0x0B87 <-, the mova channel's login replies.
struct pair_login_reply {
    nullmsg head;        // 0
    uint32_t result;     // 4
    uint8_t unread[64];  // 8
    uint32_t relogin;    // 72
};
static_assert(sizeof(pair_login_reply) == 76);

// One entry of 0x0BA0 -> (content digests): the head and 48 x count bytes.
struct content_digest {
    char name[32];    // 0
    uint8_t md5[16];  // 32
};
static_assert(sizeof(content_digest) == 48);

struct content_digests_head {
    nullmsg head;    // 0
    uint16_t count;  // 4: content_digest records from 6
};
static_assert(sizeof(content_digests_head) == 6);

// 0x0BA1 <-, one replacement data file: the head, then `size` bytes of the file.
struct content_file_head {
    nullmsg head;   // 0
    char name[48];  // 4
    uint16_t size;  // 52: bytes of the file from 54
};
static_assert(sizeof(content_file_head) == 54);

#pragma pack(pop)

}  // namespace protocol
