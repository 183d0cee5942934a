/*
 * Draws pseudo-random numbers from whichever RandomState is in use, so equal states yield equal
 * sequences. The seed functions and randomBetween go through one pointer, and randomString draws
 * through randomBetween, so an extra call to either shifts every later draw on that state.
 */
#include "Base/Random.h"

#include <cstdint>

#include "Base/TimeUtil.h"

namespace Game {

namespace {
RandomState g_process;
RandomState* g_inUse = &g_process;
char g_string[959];
}  // namespace

RandomState* useRandomState(RandomState* state) {
    // The process's own state is reported as null, so the result can be passed back to restore it.
    RandomState* before = g_inUse == &g_process ? nullptr : g_inUse;
    g_inUse = state ? state : &g_process;
    return before;
}
RandomState& randomState() { return *g_inUse; }

void initRandomSeed() { g_inUse->state = nowtime(); }

void setSeed(unsigned state) { g_inUse->state = state; }
unsigned getSeed() { return g_inUse->state; }
void setBattleSeed(int seed) { g_inUse->battleSeed = seed; }
int getBattleSeed() { return g_inUse->battleSeed; }

int randomBetween(int a, int b) {
    uint32_t& state = g_inUse->state;
    state = state * 214013u + 2531011u;
    uint32_t r = state ^ (state >> 15);
    uint32_t low = static_cast<uint32_t>(a < b ? a : b);
    uint32_t high = static_cast<uint32_t>(a < b ? b : a);
    // Unsigned arithmetic handles negative bounds: for 5 and -2 the span is 8, and an offset of 6
    // wraps to 4.
    uint32_t span = high - low + 1u;
    // The whole 32-bit range has no representable span: every value is allowed.
    uint32_t offset = span == 0 ? r : r % span;
    return static_cast<int>(low + offset);
}

const char* randomString(unsigned length, int letters, int digits) {
    if (letters == 0 && digits == 0) {
        g_string[0] = 0;
        return g_string;
    }
    unsigned n = length > 958 ? 958 : length;
    for (unsigned i = 0; i < n; ++i) {
        bool digit;
        if (letters == 0) {
            digit = true;
        } else if (digits == 0) {
            digit = false;
        } else {
            // Mixed strings cost two draws per character, others one.
            digit = randomBetween(0, 1) == 1;
        }
        g_string[i] = static_cast<char>(digit ? randomBetween(48, 57) : randomBetween(97, 122));
    }
    g_string[n] = 0;
    return g_string;
}

}  // namespace Game
