// Entries of the villages' unit lists made ahead: adding a unit takes one, so a troop that joins
// the army in a running scene (out of a barrack) allocates nothing for its entry.
#pragma once

#include <cstddef>

namespace Game {

// Keeps at least `count` entries in stock for the units to come (the troops waiting in barracks).
void reserveUnitEntries(size_t count);
size_t unitEntriesInStock();

}  // namespace Game
