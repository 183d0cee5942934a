/*
 * Computes a 28-bit ELF hash in one template, with ASCII case folding chosen at compile time.
 */
#include "Base/StringHash.h"

#include <cstring>

namespace {

template <bool Fold>
uint32_t elfHash(const char* s, unsigned len) {
    if (!s) return 0;
    size_t n = len ? len : std::strlen(s);
    uint32_t h = 0;
    for (size_t i = 0; i < n; ++i) {
        uint32_t b = static_cast<unsigned char>(s[i]);
        if (Fold && b >= 'A' && b <= 'Z') b += 'a' - 'A';
        h = (h << 4) + b;
        uint32_t g = h & 0xF0000000u;
        // Folds the top four bits into bits 4 to 7 and clears them, so the next shift loses
        // nothing.
        if (g) h ^= g ^ (g >> 24);
    }
    return h;
}

}  // namespace

uint32_t hashString(const char* s, unsigned len) { return elfHash<false>(s, len); }

uint32_t hashStringInsensitive(const char* s, unsigned len) { return elfHash<true>(s, len); }
