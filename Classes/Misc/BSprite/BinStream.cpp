/*
 * Builds integers and strings from raw bytes on top of one virtual call, read, which a memory
 * block and a stdio file each implement. The typed readers all end in ReadBytes, where a short
 * count becomes -1; read itself reports success even when it delivers fewer bytes. A failed
 * integer read leaves the caller's value alone, but the bytes it did get are consumed.
 */
#include "Misc/BSprite/BinStream.h"

#include <algorithm>
#include <cstring>

namespace Misc {

int bin_stream::readLittleEndian(size_t bytes, uint64_t& value) {
    uint8_t buffer[8] = {};
    if (ReadBytes(bytes, buffer) != 0) return -1;
    uint64_t v = 0;
    // Goes from the last byte down, so the result does not depend on the host's byte order: bytes
    // 34 12 give 0x12, then 0x1234. bytes may be at most 8, the size of the buffer.
    for (size_t i = bytes; i-- > 0;) v = (v << 8) | buffer[i];
    value = v;
    return 0;
}

int bin_stream::ReadUInt8(uint8_t& value) { return ReadBytes(1, &value); }

int bin_stream::ReadUInt16(uint16_t& value) {
    uint64_t v = 0;
    if (readLittleEndian(2, v) != 0) return -1;
    value = static_cast<uint16_t>(v);
    return 0;
}

int bin_stream::ReadSInt16(int16_t& value) {
    uint16_t v = 0;
    if (ReadUInt16(v) != 0) return -1;
    value = static_cast<int16_t>(v);
    return 0;
}

int bin_stream::ReadUInt32(uint32_t& value) {
    uint64_t v = 0;
    if (readLittleEndian(4, v) != 0) return -1;
    value = static_cast<uint32_t>(v);
    return 0;
}

int bin_stream::ReadUInt48(uint64_t& value) { return readLittleEndian(6, value); }

int bin_stream::ReadUInt64(uint64_t& value) { return readLittleEndian(8, value); }

int bin_stream::ReadStr8(size_t length, std::span<char> buffer) {
    if (buffer.size() <= length) return -1;
    if (ReadBytes(length, buffer.data()) != 0) return -1;
    buffer[length] = '\0';
    return 0;
}

int bin_stream::ReadBytes(size_t length, void* buffer) {
    size_t got = 0;
    if (read(buffer, length, got) != 0) return -1;
    return got == length ? 0 : -1;
}

// ---- mem_stream ----

int mem_stream::set_read_pos(size_t pos) {
    if (pos > data_.size()) return -1;
    pos_ = pos;
    return 0;
}

int mem_stream::advance_read_pos(size_t count) {
    // Compares with the bytes left, since pos_ + count could wrap; pos_ never passes the size, so
    // the subtraction cannot.
    if (count > data_.size() - pos_) return -1;
    pos_ += count;
    return 0;
}

int mem_stream::read(void* buffer, size_t length, size_t& countRead) {
    countRead = std::min(length, data_.size() - pos_);
    // An empty span may have a null pointer, which memcpy must not get even for zero bytes.
    if (countRead > 0) std::memcpy(buffer, data_.data() + pos_, countRead);
    pos_ += countRead;
    return 0;
}

// ---- fs_stream ----

fs_stream::~fs_stream() { close(); }

int fs_stream::open_read(const std::string& path) {
    close();
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) return -1;
    long end = -1;
    if (std::fseek(file_, 0, SEEK_END) == 0) end = std::ftell(file_);
    if (end < 0 || std::fseek(file_, 0, SEEK_SET) != 0) {
        close();
        return -1;
    }
    size_ = static_cast<size_t>(end);
    return 0;
}

int fs_stream::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    size_ = 0;
    return 0;
}

size_t fs_stream::get_read_pos() const {
    if (!file_) return 0;
    long pos = std::ftell(file_);
    return pos < 0 ? 0 : static_cast<size_t>(pos);
}

int fs_stream::set_read_pos(size_t pos) {
    if (!file_ || pos > size_) return -1;
    return std::fseek(file_, static_cast<long>(pos), SEEK_SET) == 0 ? 0 : -1;
}

int fs_stream::advance_read_pos(size_t count) {
    const size_t pos = get_read_pos();
    if (!file_ || pos > size_ || count > size_ - pos) return -1;
    return set_read_pos(pos + count);
}

int fs_stream::read(void* buffer, size_t length, size_t& countRead) {
    countRead = file_ && length > 0 ? std::fread(buffer, 1, length, file_) : 0;
    return 0;
}

// Compares positions instead of asking feof, so it turns true right after the last byte, without a
// failed read first.
bool fs_stream::eof() const { return !file_ || get_read_pos() >= size_; }

}  // namespace Misc
