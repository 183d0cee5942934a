// The development server's side of the hero panels: the home village's heroes and cards, kept
// in the fixture village while the server runs, changed by the guard, card, strengthen and card-purchase
// requests, each answered with the new hero (0x0044) and card (0x0045) records.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "LoopbackPeer.h"
#include "ServerRecords.h"
#include "VillageFixture.h"

namespace devserver {

// 0x0045: the cards held.
Bytes cardRecords(const std::map<uint32_t, uint32_t>& cards);

// Applies a hero request (0x0900, 0x0901, 0x0902, 0x0911, 0x012B) to the village: false for any other
// id or a short frame. A request the tables refuse (an unknown hero or card, none of the card
// left, an extra at its limit, the top level) changes nothing and is still answered.
// `line` says what was done.
bool heroAnswer(const Bytes& frame, const FixtureTables& tables, FixtureVillage& village,
                std::vector<StreamFrame>& answers, std::string& line);

}  // namespace devserver
