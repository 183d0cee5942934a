// Records of the home army: trained troops, troop levels, the barracks' queues, the army template,
// the laboratory's research, and the training, brewing and research requests.
#pragma once

#include <cstdint>

#include "Protocol/Wire.h"

namespace protocol {

#pragma pack(push, 1)

// A troop group of 0x0029, 0x002D, 0x0042 and 0x0114 (0x0042 does not use the level).
struct troops_record_entry {
    uint8_t type;    // 0: Game::UnitType
    uint8_t level;   // 1
    uint16_t count;  // 2
};
static_assert(sizeof(troops_record_entry) == 4);

// A troop level of 0x002B (and the visited village's 0x0608).
struct troops_level_record_entry {
    uint8_t type;   // 0
    uint8_t level;  // 1
};
static_assert(sizeof(troops_level_record_entry) == 2);

// A running troop research of 0x002F.
struct troops_research_record_entry {
    uint8_t type;      // 0
    uint32_t seconds;  // 1: the server time the research started
};
static_assert(sizeof(troops_research_record_entry) == 5);

// 0x002D <-, one barrack's queue; troops_record_entry x count follow.
struct troops_train_head {
    nullmsg head;        // 0
    uint16_t barrackId;  // 4
    uint32_t startTime;  // 6: the server time the head troop started
    uint16_t count;      // 10
};
static_assert(sizeof(troops_train_head) == 12);

// 0x0109 train, 0x010A cancel, 0x0112 finished ->; 0x010D troop research, 0x0113 research
// finished -> (the laboratory's id, a troop or spell type).
struct troop_train_request {
    nullmsg head;         // 0
    uint16_t buildingId;  // 4
    uint8_t type;         // 6
};
static_assert(sizeof(troop_train_request) == 7);

// 0x0110 ->, a barrack's queue finished at once (0 gems for a free finish).
struct gem_troop_train_request {
    nullmsg head;        // 0
    uint16_t barrackId;  // 4
    uint32_t gems;       // 6
};
static_assert(sizeof(gem_troop_train_request) == 10);

// 0x0114 ->, the army template; troops_record_entry x count follow.
struct troop_template_head {
    nullmsg head;    // 0
    uint16_t count;  // 4
};
static_assert(sizeof(troop_template_head) == 6);

// 0x010F ->, a troop or spell research finished for gems.
struct gem_research_request {
    nullmsg head;           // 0
    uint16_t laboratoryId;  // 4
    uint8_t type;           // 6
    uint32_t gems;          // 7
};
static_assert(sizeof(gem_research_request) == 11);

// 0x0116 brew, 0x0117 cancel, 0x0119 brewed -> (the village has one spell forge).
struct spell_train_request {
    nullmsg head;  // 0
    uint8_t type;  // 4
};
static_assert(sizeof(spell_train_request) == 5);

// 0x0118 ->, the forge's queue finished for gems.
struct gem_spell_train_request {
    nullmsg head;   // 0
    uint32_t gems;  // 4
};
static_assert(sizeof(gem_spell_train_request) == 8);

#pragma pack(pop)

}  // namespace protocol
