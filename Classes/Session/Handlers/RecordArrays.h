// Records of an array frame, copied out of it: the dispatcher row has checked that the frame
// holds as many as its count says, so a short frame here is logged and gives none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "NetManager/Frame.h"
#include "engine/log.h"

namespace Game::handlers {

template <class Record>
std::vector<Record> readArray(FrameReader& f, uint32_t count, size_t recordsAt) {
    if (!f.has(recordsAt, size_t{count} * sizeof(Record))) {
        engine::log("short record array:%d, count:%u\n", f.id(), count);
        return {};
    }
    std::vector<Record> records(count);
    for (uint32_t i = 0; i < count; ++i) f.record(recordsAt + size_t{i} * sizeof(Record), records[i]);
    return records;
}

}  // namespace Game::handlers
