// A battle's tape: its deployments by 1/60 s frame, in the order they were made. A live battle
// writes one node per deployment (the payload of 0x0412); a replay's challenger village holds the
// recorded tape and plays it back frame by frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Protocol/Battle.h"

namespace Game {

using TapeNode = protocol::user_tape_node_record_entry;
using BattleTape = std::vector<TapeNode>;

inline constexpr uint32_t kTapeTroop = 1;
inline constexpr uint32_t kTapeHero = 2;

// Issues the nodes of `frame` from `cursor` on, in tape order. A node whose frame has already
// passed is skipped, never issued late; the cursor stops at the first node of a later frame.
template <class Issue>
void playTapeFrame(const BattleTape& tape, size_t& cursor, uint32_t frame, Issue&& issue) {
    while (cursor < tape.size()) {
        const TapeNode& node = tape[cursor];
        if (frame < node.frame) return;
        if (frame == node.frame) issue(node);
        ++cursor;
    }
}

}  // namespace Game
