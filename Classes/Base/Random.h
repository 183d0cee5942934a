// The seeded generator: the only source of randomness of a battle. A live battle reports
// getSeed() when it begins and a replay restores that state, so both draw the same numbers.
#pragma once

#include <cstdint>

namespace Game {

// What the seed functions act on. Each battle has its own (the current battle's is in use while it
// runs, see Village/Battle/Battle.h); outside every battle the process's own.
struct RandomState {
    uint32_t state = 0;
    int battleSeed = 0;
};

// Puts `state` in use (null: the process's own) and returns the one in use before.
RandomState* useRandomState(RandomState* state);
// The state in use.
RandomState& randomState();

// Seeds the generator with nowtime(); called once at start-up.
void initRandomSeed();

void setSeed(unsigned state);
unsigned getSeed();
void setBattleSeed(int seed);
int getBattleSeed();

// An int between the two bounds, both included, whatever their order. Advances the state once.
int randomBetween(int a, int b);
// `length` (at most 958) random characters: digits, lower-case letters or both; the buffer is
// overwritten by the next call.
const char* randomString(unsigned length, int letters, int digits);

}  // namespace Game
