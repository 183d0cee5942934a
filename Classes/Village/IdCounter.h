// A process-wide 16-bit counter of model ids (buildings from 1, obstacles from 1000): raised past
// every id loaded from the server and never reset. Past the top it starts again at its first id;
// it never hands out 0 or an id the village holds, and logs every id it skips.
#pragma once

#include <cstdint>

#include "engine/log.h"

namespace Game {

class IdCounter {
public:
    constexpr IdCounter(const char* name, uint16_t first) : name_(name), first_(first), next_(first) {}

    uint16_t next() const { return next_; }
    void raisePast(uint16_t id) {
        if (id >= next_) next_ = static_cast<uint16_t>(id + 1);
    }
    // The next id for which inUse(id) is false; 0 only when every id is taken.
    template <class InUse>
    uint16_t allocate(InUse&& inUse) {
        for (unsigned tries = 0; tries <= 0xFFFF; ++tries) {
            const uint16_t id = next_++;
            if (id == 0) {  // wrapped: 0 names nothing
                engine::log("%s: skipped id 0\n", name_);
                next_ = first_;
                continue;
            }
            if (inUse(id)) {
                engine::log("%s: skipped id %u, in use\n", name_, static_cast<unsigned>(id));
                continue;
            }
            return id;
        }
        engine::log("%s: every id is in use\n", name_);
        return 0;
    }

private:
    const char* name_;
    uint16_t first_;
    uint16_t next_;
};

}  // namespace Game
