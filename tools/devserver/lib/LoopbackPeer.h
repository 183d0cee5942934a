// The server side of the wire, for the development server and the integration tests: loopback
// listeners, frame reading and writing with the shared scrambler, and the records the login and
// shard servers answer with. Loopback only; it trusts nothing and keeps no accounts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

using Bytes = std::vector<uint8_t>;

// A whole frame in clear (as a receiver holds it after unscrambling): length, id, payload.
Bytes plainFrame(uint16_t id, const Bytes& payload);
// A whole frame on the wire: length word in clear, id and payload scrambled.
Bytes wireFrame(uint16_t id, const Bytes& payload);
// The same from a whole record whose first 4 bytes are the header (the length word is filled).
Bytes wireRecord(Bytes record);

// Little-endian payload builder.
class Payload {
public:
    Payload& u8(uint8_t v);
    Payload& u16(uint16_t v);
    Payload& u32(uint32_t v);
    // A NUL-padded text field of `field` bytes.
    Payload& text(const std::string& s, size_t field);
    Payload& raw(const void* p, size_t n);
    Payload& zeros(size_t n);
    const Bytes& bytes() const { return bytes_; }
    operator const Bytes&() const { return bytes_; }  // NOLINT: a payload is its bytes

private:
    Bytes bytes_;
};

// Reads little-endian fields of a received frame (whole frame, header included); zeros past
// the end.
struct FrameView {
    const Bytes* frame;
    uint16_t length() const { return u16(0); }
    uint16_t id() const { return u16(2); }
    uint8_t u8(size_t off) const;
    uint16_t u16(size_t off) const;
    uint32_t u32(size_t off) const;
    std::string text(size_t off, size_t field) const;
};

// A listening socket on 127.0.0.1.
class Listener {
public:
    Listener() = default;
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // port 0: the system chooses. backlog as for listen(2).
    bool open(uint16_t port = 0, int backlog = 16);
    void close();
    uint16_t port() const { return port_; }
    int fd() const { return fd_; }
    // An accepted descriptor, or -1 after timeoutMs.
    int accept(int timeoutMs);

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

// One accepted connection, read and written with time-outs (blocking in the caller's thread).
class Peer {
public:
    explicit Peer(int fd = -1) : fd_(fd) {}
    ~Peer();
    Peer(Peer&& o) noexcept;
    Peer& operator=(Peer&& o) noexcept;
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool valid() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    bool send(uint16_t id, const Bytes& payload) { return sendRaw(wireFrame(id, payload)); }
    bool sendRaw(const Bytes& bytes);
    // The next whole frame, unscrambled, or nullopt after timeoutMs or when the peer closed.
    std::optional<Bytes> readFrame(int timeoutMs);
    // The next frame whose id is not a heartbeat (0x0011).
    std::optional<Bytes> readRequest(int timeoutMs);
    // True when the other side closed within timeoutMs (pending frames are discarded).
    bool waitClosed(int timeoutMs);
    void close();
    // Heartbeats skipped by readRequest.
    int heartbeats() const { return heartbeats_; }

private:
    int fd_ = -1;
    Bytes pending_;
    int heartbeats_ = 0;
};

// Cuts whole frames from a byte stream (unscrambling each); nullopt when incomplete. A length
// word below 4 sets `broken`.
std::optional<Bytes> cutFrame(Bytes& stream, bool& broken);

// Records of the servers' side.
// 0x0016: user id, shard address (ip dotted, host-order port), newest client version.
Bytes loginReply(uint32_t userId, const std::string& shardIp, uint16_t shardPort, const std::string& version,
                 const std::string& shardDomain = "");

}  // namespace devserver
