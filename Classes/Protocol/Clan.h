// Records of the clan: membership, donations, history and mail.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Protocol/BattleLog.h"
#include "Protocol/Wire.h"

namespace protocol {

#pragma pack(push, 1)

// 0x021F <-, the answer to the player's request to join a clan.
struct clan_join_answer {
    nullmsg head;       // 0
    uint8_t unread[4];  // 4
    char clan[32];      // 8: the clan's name
    uint32_t answer;    // 40: 1 approved, 0 rejected, else already in a clan
};
static_assert(sizeof(clan_join_answer) == 44);

// The player's clan, all zero without one (clan id 0).
struct clan_record_entry {
    uint32_t id;              // 0: 0: no clan
    char name[32];            // 4
    uint8_t symbol;           // 36: badge
    char desc[64];            // 37
    uint8_t joinType;         // 101
    uint32_t requiredPoint;   // 102: trophies needed to join
    int32_t totalPoint;       // 106
    uint16_t memberCurrent;   // 110
    uint16_t memberCapacity;  // 112
    char leader[33];          // 114
};
static_assert(sizeof(clan_record_entry) == 147);

// A clan of a search: the clan record up to the member capacity.
struct clan_summary_record_entry {
    uint32_t id;              // 0
    char name[32];            // 4
    uint8_t symbol;           // 36
    char desc[64];            // 37
    uint8_t joinType;         // 101
    uint32_t requiredPoint;   // 102
    int32_t totalPoint;       // 106
    uint16_t memberCurrent;   // 110
    uint16_t memberCapacity;  // 112
};
static_assert(sizeof(clan_summary_record_entry) == 114);

struct clan_member_record_entry {
    uint32_t uid;        // 0
    char name[25];       // 4
    uint8_t level;       // 29
    uint8_t gender;      // 30
    int16_t order;       // 31: the list is sorted by it
    uint8_t title;       // 33
    uint8_t unused[4];   // 34
    int32_t donated;     // 38
    int32_t received;    // 42
    uint8_t unused2[8];  // 46
    uint16_t vipLevel;   // 54
};
static_assert(sizeof(clan_member_record_entry) == 56);

// One clan event (chat line, troop request, shared replay, join ...); the body by the type.
struct clan_history_record_entry {
    uint32_t id;        // 0
    uint32_t uid;       // 4: the member's
    char name[25];      // 8
    uint8_t title;      // 33
    uint8_t gender;     // 34
    int32_t point;      // 35
    uint32_t time;      // 39
    uint8_t type;       // 43
    uint8_t body[360];  // 44
};
static_assert(sizeof(clan_history_record_entry) == 404);

// The body of a troop request (type 15), from offset 44 of its event: the donors' slots of
// {user id, troops given}.
struct clan_donate_body {
    char text[48];       // 44
    uint8_t held;        // 92: housing of the clan troops held
    uint8_t capacity;    // 93
    uint8_t donorCount;  // 94
    struct donor {
        uint32_t uid;
        uint8_t count;
    } donors[61];       // 95
    uint8_t unused[4];  // 400
};
static_assert(sizeof(clan_donate_body) == 360);

// The body of a shared replay (types 13 and 14), from offset 44 of its event: the sharer's
// comment and the whole battle log, which ends exactly with the record.
struct clan_share_body {
    char comment[32];                  // 44
    user_battle_log_record_entry log;  // 76
};
static_assert(sizeof(clan_share_body) == 360);
static_assert(offsetof(clan_history_record_entry, body) + offsetof(clan_share_body, log) == 76);

struct clan_troop_record_entry {
    uint8_t type;    // 0
    uint8_t level;   // 1
    uint16_t count;  // 2
};
static_assert(sizeof(clan_troop_record_entry) == 4);

// 0x0200 ->, a search by name; the name's n bytes (with its zero) follow.
struct clan_search_request {
    nullmsg head;        // 0
    uint32_t code;       // 4
    uint8_t nameLength;  // 8: n, 0 without a name
};
static_assert(sizeof(clan_search_request) == 9);

// 0x0202 -> (a, b); 0x020E -> (clan id, code).
struct clan_find_request {
    nullmsg head;  // 0
    uint32_t a;    // 4
    uint32_t b;    // 8
};
static_assert(sizeof(clan_find_request) == 12);

struct clan_establish_request {
    nullmsg head;            // 0
    char name[32];           // 4
    uint8_t symbol;          // 36
    char desc[64];           // 37
    uint8_t joinType;        // 101
    uint32_t requiredPoint;  // 102
};
static_assert(sizeof(clan_establish_request) == 106);

// 0x0206 (a join request) and 0x0208 (an invitation) ->.
struct clan_answer_request {
    nullmsg head;  // 0
    uint32_t id;   // 4
    uint8_t yes;   // 8
};
static_assert(sizeof(clan_answer_request) == 9);

struct clan_edit_request {
    nullmsg head;            // 0
    uint8_t symbol;          // 4
    uint32_t requiredPoint;  // 5
    char desc[64];           // 9
    uint8_t joinType;        // 73
};
static_assert(sizeof(clan_edit_request) == 74);

// 0x020C (promote) and 0x020D (demote) ->.
struct clan_title_request {
    nullmsg head;   // 0
    uint32_t uid;   // 4
    uint8_t title;  // 8
};
static_assert(sizeof(clan_title_request) == 9);

// 0x0210 ->, the text's n bytes (with its zero) follow.
struct clan_chat_request {
    nullmsg head;         // 0
    uint32_t uid;         // 4: the player's own
    uint16_t textLength;  // 8: n
};
static_assert(sizeof(clan_chat_request) == 10);

// 0x0211 (attack) and 0x0212 (defence) ->: a comment and the battle log.
struct clan_share_request {
    nullmsg head;      // 0
    char comment[32];  // 4
    uint8_t log[328];  // 36
};
static_assert(sizeof(clan_share_request) == 364);

struct clan_donate_request {
    nullmsg head;      // 0
    uint8_t held;      // 4: housing of the clan troops held
    uint8_t capacity;  // 5: the castle's
    char text[48];     // 6
};
static_assert(sizeof(clan_donate_request) == 54);

struct clan_donate {
    nullmsg head;      // 0
    uint32_t eventId;  // 4: the troop request's
    uint8_t type;      // 8
    uint8_t level;     // 9
    uint8_t housing;   // 10: of one troop
};
static_assert(sizeof(clan_donate) == 11);

// 0x021D ->, a mail to the clan: laid out as a received mail.
struct clan_mail_request {
    nullmsg head;    // 0
    char name[25];   // 4: the player's own
    char title[96];  // 29
    char body[960];  // 125
    uint32_t time;   // 1085: the send time, the server's to set
};
static_assert(sizeof(clan_mail_request) == 1089);

// <- records.
struct clan_base {
    nullmsg head;            // 0
    clan_record_entry clan;  // 4
};
static_assert(sizeof(clan_base) == 151);

struct clan_title {
    nullmsg head;   // 0
    uint8_t title;  // 4
};
static_assert(sizeof(clan_title) == 5);

struct clan_donate_countdown {
    nullmsg head;   // 0
    uint32_t time;  // 4: of the last troop request
};
static_assert(sizeof(clan_donate_countdown) == 8);

struct clan_search_head {
    nullmsg head;   // 0
    uint32_t code;  // 4
    uint8_t count;  // 8: summaries from 9
};
static_assert(sizeof(clan_search_head) == 9);

struct clan_found {
    nullmsg head;                    // 0
    uint32_t code;                   // 4
    clan_summary_record_entry clan;  // 8
};
static_assert(sizeof(clan_found) == 122);

struct clan_members_head {
    nullmsg head;       // 0
    uint8_t unread[4];  // 4
    uint32_t code;      // 8
    uint16_t count;     // 12: members from 14
};
static_assert(sizeof(clan_members_head) == 14);

struct clan_donate_confirm {
    nullmsg head;   // 0
    uint8_t type;   // 4
    uint8_t level;  // 5
};
static_assert(sizeof(clan_donate_confirm) == 6);

struct clan_donate_receive {
    nullmsg head;    // 0
    char donor[25];  // 4
    uint8_t type;    // 29
    uint8_t level;   // 30
};
static_assert(sizeof(clan_donate_receive) == 31);

struct clan_event {
    nullmsg head;                     // 0
    clan_history_record_entry event;  // 4
};
static_assert(sizeof(clan_event) == 408);

struct clan_event_update {
    nullmsg head;                     // 0
    uint8_t unread[4];                // 4
    clan_history_record_entry event;  // 8
};
static_assert(sizeof(clan_event_update) == 412);

struct clan_event_delete {
    nullmsg head;  // 0
    uint32_t id;   // 4
};
static_assert(sizeof(clan_event_delete) == 8);

// <- in 0x0043; the first three fields are those of the clan mail request.
struct clan_mail_record_entry {
    char name[25];   // 0: the sender's
    char title[96];  // 25
    char body[960];  // 121
    uint32_t time;   // 1081: when it was sent (server seconds)
};
static_assert(sizeof(clan_mail_record_entry) == 1085);

// 0x021E <-, one new clan mail.
struct clan_mail {
    nullmsg head;                 // 0
    clan_mail_record_entry mail;  // 4
};
static_assert(sizeof(clan_mail) == 1089);

#pragma pack(pop)

}  // namespace protocol
