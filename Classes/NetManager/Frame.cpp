/*
 * Copies text out of received frames and writes values into outgoing ones, checking offset and
 * length before it touches the record and noting a refusal in a flag that stays set.
 */
#include "NetManager/Frame.h"

#include <engine/log.h>

namespace Game {

bool FrameReader::text(size_t offset, size_t field, char* out, size_t cap) {
    if (cap == 0) return false;
    out[0] = 0;
    if (!has(offset, field)) {
        ok_ = false;
        return false;
    }
    const char* p = reinterpret_cast<const char*>(data_ + offset);
    size_t n = strnlen(p, field);
    // Leaves room for the terminator: 20 characters with cap 16 give 15, and the cut still counts
    // as success.
    if (n > cap - 1) n = cap - 1;
    std::memcpy(out, p, n);
    out[n] = 0;
    return true;
}

// A size below 4 is raised to 4 so that the header fits, but ok() is then false from the start.
FrameWriter::FrameWriter(uint16_t id, size_t size) : buf_(size < 4 ? 4 : size, 0) {
    if (size < 4) ok_ = false;
    uint16_t four = 4;
    std::memcpy(buf_.data(), &four, 2);
    std::memcpy(buf_.data() + 2, &id, 2);
}

void FrameWriter::put(size_t offset, const void* p, size_t n) {
    // Subtracting avoids the wrap that offset + n could have: in a 10-byte record, offset 8 takes
    // 2 bytes and refuses 3.
    if (offset > buf_.size() || n > buf_.size() - offset) {
        engine::log("frame write outside record: offset %zu, %zu bytes, record %zu\n", offset, n,
                    buf_.size());
        ok_ = false;
        return;
    }
    if (n) std::memcpy(buf_.data() + offset, p, n);
}

void FrameWriter::text(size_t offset, size_t field, const char* s) {
    if (offset > buf_.size() || field > buf_.size() - offset) {
        engine::log("frame write outside record: offset %zu, %zu bytes, record %zu\n", offset, field,
                    buf_.size());
        ok_ = false;
        return;
    }
    copyField(reinterpret_cast<char*>(buf_.data() + offset), field, s);
}

void copyField(char* field, size_t fieldSize, const char* src) {
    // A null src clears the whole field.
    size_t n = src ? strnlen(src, fieldSize) : 0;
    if (n) std::memcpy(field, src, n);
    std::memset(field + n, 0, fieldSize - n);
}

}  // namespace Game
