// Checked reading and writing of frames. A reader never looks past the end of its frame: a read
// that would pass it gives zeros (or an empty text) and sets a sticky error flag, so a handler
// checks ok() once after its reads. Texts are read within their field; no NUL is assumed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "Protocol/Wire.h"

namespace Game {

class FrameReader {
public:
    // `data` holds `size` bytes of one whole frame (header included).
    FrameReader(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data)), size_(size) {}

    size_t size() const { return size_; }
    // The header words; 0 (and not ok) when the frame is shorter than its header.
    uint16_t length() { return u16(0); }
    uint16_t id() { return u16(2); }

    // True when `n` bytes from `offset` lie inside the frame.
    bool has(size_t offset, size_t n) const { return offset <= size_ && n <= size_ - offset; }
    // The frame holds at least `n` bytes (does not touch the error flag).
    bool atLeast(size_t n) const { return size_ >= n; }

    uint8_t u8(size_t offset) { return scalar<uint8_t>(offset); }
    uint16_t u16(size_t offset) { return scalar<uint16_t>(offset); }
    uint32_t u32(size_t offset) { return scalar<uint32_t>(offset); }
    int8_t i8(size_t offset) { return scalar<int8_t>(offset); }
    int16_t i16(size_t offset) { return scalar<int16_t>(offset); }
    int32_t i32(size_t offset) { return scalar<int32_t>(offset); }

    // Copies a packed record from `offset`; false (and `out` zeroed) when it does not fit.
    template <class T>
    bool record(size_t offset, T& out) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (!has(offset, sizeof(T))) {
            std::memset(&out, 0, sizeof(T));
            ok_ = false;
            return false;
        }
        std::memcpy(&out, data_ + offset, sizeof(T));
        return true;
    }

    // A whole record read from the frame's first byte (the record's header is the frame's).
    template <protocol::WireRecord R>
    bool record(R& out) {
        return record(0, out);
    }

    // Reads by record member, the record laid over the frame from its first byte. Past the end:
    // zeros and the error flag, as for the reads by offset.
    template <class R, class T>
        requires(!std::is_array_v<T>)
    T get(T R::*field) {
        return scalar<T>(protocol::fieldOffset(field));
    }
    // The text of a text member up to its first NUL, read within the field and within the frame:
    // a frame that ends inside the field gives the part it holds (not an error).
    template <class R, size_t N>
    std::string text(char (R::*field)[N]) {
        size_t offset = protocol::fieldOffset(field);
        if (offset >= size_) return {};
        return text(offset, std::min(N, size_ - offset));
    }
    // The bytes that follow a record's head, `n` of them; null (and not ok) past the end.
    template <protocol::WireRecord R>
    const uint8_t* bytesAfter(size_t n) {
        return bytes(sizeof(R), n);
    }

    // The text of a field of `field` bytes at `offset`, up to its first NUL or the field's end.
    std::string text(size_t offset, size_t field) {
        if (!has(offset, field)) {
            ok_ = false;
            return {};
        }
        const char* p = reinterpret_cast<const char*>(data_ + offset);
        return std::string(p, strnlen(p, field));
    }
    // Bounded copy of a text field into `out` (capacity `cap`), always NUL-terminated.
    bool text(size_t offset, size_t field, char* out, size_t cap);

    const uint8_t* bytes(size_t offset, size_t n) {
        if (!has(offset, n)) {
            ok_ = false;
            return nullptr;
        }
        return data_ + offset;
    }

    bool ok() const { return ok_; }

private:
    template <class T>
    T scalar(size_t offset) {
        static_assert(std::is_trivially_copyable_v<T>);
        T v{};
        if (!has(offset, sizeof(T))) {
            ok_ = false;
            return v;
        }
        std::memcpy(&v, data_ + offset, sizeof(T));
        return v;
    }

    const uint8_t* data_;
    size_t size_;
    bool ok_ = true;
};

// Builds one outgoing record: zero-filled, header with the id and 4 in the length word (the
// connection writes the real length). Writes outside the record are refused and logged.
class FrameWriter {
public:
    FrameWriter(uint16_t id, size_t size);

    void u8(size_t offset, uint8_t v) { put(offset, &v, 1); }
    void u16(size_t offset, uint16_t v) { put(offset, &v, 2); }
    void u32(size_t offset, uint32_t v) { put(offset, &v, 4); }
    void i32(size_t offset, int32_t v) { put(offset, &v, 4); }
    void bytes(size_t offset, const void* p, size_t n) { put(offset, p, n); }
    // A NUL-padded text field: at most field bytes of `s` (no terminator when it fills the field).
    void text(size_t offset, size_t field, const char* s);

    protocol::nullmsg* msg() { return reinterpret_cast<protocol::nullmsg*>(buf_.data()); }
    const uint8_t* data() const { return buf_.data(); }
    size_t size() const { return buf_.size(); }
    bool ok() const { return ok_; }

private:
    void put(size_t offset, const void* p, size_t n);

    std::vector<uint8_t> buf_;
    bool ok_ = true;
};

// Bounded copy of `src` into a fixed field of `field` bytes, NUL-padded (like strncpy, but
// reading at most `field` bytes of `src`).
void copyField(char* field, size_t fieldSize, const char* src);

}  // namespace Game
