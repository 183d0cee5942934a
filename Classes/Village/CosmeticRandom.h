// The generator of home-village choices that no battle depends on (where a farmer goes, where a
// builder hammers next). It is the 48-bit generator of the C library's lrand48, with its own
// state, so it never shifts the battle's generator; it starts from lrand48's unseeded state and
// tests seed it.
#pragma once

#include <cstdint>

namespace Game {

class CosmeticRandom {
public:
    void seed(uint64_t state) { state_ = state & kMask; }
    // 31 random bits, as lrand48 gives them.
    uint32_t next() {
        state_ = (state_ * 0x5DEECE66DULL + 0xB) & kMask;
        return static_cast<uint32_t>(state_ >> 17);
    }
    // next() / 2^31, in [0, 1).
    double fraction() { return static_cast<double>(next()) / 2147483648.0; }

private:
    static constexpr uint64_t kMask = (1ULL << 48) - 1;
    uint64_t state_ = 0x1234ABCD330EULL;
};

// The process's generator of cosmetic choices.
CosmeticRandom& cosmeticRandom();

}  // namespace Game
