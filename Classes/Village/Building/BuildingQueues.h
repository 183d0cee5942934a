// The training and research work a barrack, spell forge or laboratory keeps: queues of troops
// and spells in the order first asked for, the seconds left on the head item and on the whole
// queue, troops already paid to finish that wait for camp space, and the running researches.
// Only those three kinds of building carry one, so it lives beside the building, not in its slot.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace Game {

struct TrainGroup {
    uint32_t type = 0;  // Game::UnitType of a troop, the spell type of a spell
    uint32_t count = 0;
    bool operator==(const TrainGroup&) const = default;
};

using TrainQueue = std::vector<TrainGroup>;

struct BuildingQueues {
    uint32_t currentSeconds = 0;  // 0: the head is done (or held back), or nothing in progress
    uint32_t totalSeconds = 0;
    TrainQueue troops;
    TrainQueue finishedTroops;
    std::map<uint32_t, uint32_t> troopResearch;  // type -> seconds left (a start time after login)
    std::map<uint32_t, uint32_t> spellResearch;
    TrainQueue spells;
    uint32_t trainStartTime = 0;  // the server time the barrack's head troop started (login stream)
};

}  // namespace Game
