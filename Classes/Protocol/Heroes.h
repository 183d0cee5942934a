// Records of the heroes: the hero record of every village's stream and the hero requests.
#pragma once

#include <cstdint>

#include "Protocol/Wire.h"

namespace protocol {

#pragma pack(push, 1)

// One hero of a village: 0x0044 (home), 0x0408 (opponent), 0x030C and 0x030D (the two villages
// of a replay), 0x0609 (visited village); arrays of record_array_head and these.
struct hero_record_entry {
    uint32_t type;                 // 0: Game::HeroType
    uint32_t level;                // 4
    uint32_t exp;                  // 8
    uint32_t currentHP;            // 12
    uint32_t extraHP;              // 16
    uint32_t extraDamage;          // 20
    uint32_t extraDamageDefense;   // 24
    uint32_t extraDamageResource;  // 28
    uint32_t extraDamageHero;      // 32
    uint32_t throneId;             // 36: the hero throne it guards, 0 none
};
static_assert(sizeof(hero_record_entry) == 40);

// 0x0900 guard (type, throne id), 0x0902 strengthen (type, kind 1-5), 0x090F buy (type, price),
// 0x0911 healed at home (id, hit points after the heal), 0x0912 healed for gems (type, gems) ->.
struct hero_pair_request {
    nullmsg head;    // 0
    uint32_t hero;   // 4: hero type (its id)
    uint32_t value;  // 8
};
static_assert(sizeof(hero_pair_request) == 12);

// 0x0901 ->, a hero card used on a hero.
struct hero_upgrade_request {
    nullmsg head;   // 0
    uint32_t hero;  // 4: hero type
    uint32_t card;  // 8: card id
    uint32_t gems;  // 12: gems paid, 0 when not paid
};
static_assert(sizeof(hero_upgrade_request) == 16);

// 0x0391 <-, the fifth hero's offer: both flags of the village become (value != 0).
struct hero_five_offer {
    nullmsg head;    // 0
    uint32_t value;  // 4
};
static_assert(sizeof(hero_five_offer) == 8);

#pragma pack(pop)

}  // namespace protocol
