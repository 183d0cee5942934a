// Little-endian byte streams: an abstract source with checked readers, a memory block and a
// file. A reader either gets every byte it asked for (0) or reports a short read (-1); a
// stream never reads or moves past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace Misc {

class bin_stream {
public:
    virtual ~bin_stream() = default;

    // The base versions do nothing and report success; `read` reads nothing.
    virtual size_t get_read_pos() const { return 0; }
    virtual int set_read_pos(size_t /*pos*/) { return 0; }
    virtual int advance_read_pos(size_t /*count*/) { return 0; }
    virtual int read(void* /*buffer*/, size_t /*length*/, size_t& countRead) {
        countRead = 0;
        return 0;
    }
    virtual int open_read(const std::string& /*path*/) { return 0; }
    virtual int close() { return 0; }
    virtual bool eof() const { return false; }

    int ReadUInt8(uint8_t& value);
    int ReadUInt16(uint16_t& value);
    int ReadSInt16(int16_t& value);
    int ReadUInt32(uint32_t& value);
    int ReadUInt48(uint64_t& value);
    int ReadUInt64(uint64_t& value);
    // Reads `length` bytes and ends them with a zero: the buffer needs length + 1 bytes (a
    // smaller one reads nothing and fails).
    int ReadStr8(size_t length, std::span<char> buffer);
    int ReadBytes(size_t length, void* buffer);

private:
    // `bytes` little-endian bytes into the low bytes of value.
    int readLittleEndian(size_t bytes, uint64_t& value);
};

// Reads a memory block it does not own.
class mem_stream : public bin_stream {
public:
    mem_stream() = default;
    explicit mem_stream(std::span<const uint8_t> bytes) : data_(bytes) {}

    void reset(std::span<const uint8_t> bytes) {
        data_ = bytes;
        pos_ = 0;
    }

    size_t get_read_pos() const override { return pos_; }
    // Fails (-1, position kept) past the end.
    int set_read_pos(size_t pos) override;
    int advance_read_pos(size_t count) override;
    // Copies at most the bytes left.
    int read(void* buffer, size_t length, size_t& countRead) override;
    bool eof() const override { return pos_ == data_.size(); }
    size_t size() const { return data_.size(); }

private:
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
};

// The same over a file opened with mode "rb".
class fs_stream : public bin_stream {
public:
    fs_stream() = default;
    ~fs_stream() override;
    fs_stream(const fs_stream&) = delete;
    fs_stream& operator=(const fs_stream&) = delete;

    // -1 when the file cannot be opened or measured (any file open before is closed).
    int open_read(const std::string& path) override;
    int close() override;
    size_t get_read_pos() const override;
    int set_read_pos(size_t pos) override;
    int advance_read_pos(size_t count) override;
    int read(void* buffer, size_t length, size_t& countRead) override;
    bool eof() const override;

private:
    std::FILE* file_ = nullptr;
    size_t size_ = 0;
};

}  // namespace Misc
