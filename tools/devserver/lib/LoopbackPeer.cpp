/*
 * Builds, sends and receives length-prefixed frames over loopback TCP sockets. Outgoing data is
 * collected in a Payload, given a 4-byte header and scrambled from byte 2 on, then written by a
 * Peer. Incoming bytes gather in the Peer's pending buffer, from which cutFrame() takes whole
 * frames and unscrambles them for reading through a FrameView. The length word stays in clear on
 * the wire, since the receiver needs it to find where a frame ends. Waits go through poll(), and
 * the Peer's reads share one deadline across their retries.
 */
#include "LoopbackPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "NetManager/Scrambler.h"

namespace devserver {

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll() takes a negative time-out as "wait for ever". A passed deadline
// gives 0, which still lets poll() report data that is already there.
int msLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

// Works on its own copy and overwrites the first two bytes with the total size, header included. A
// record shorter than the header is padded to 4 bytes. The length word has 16 bits, so a record
// may be at most 65535 bytes long.
Bytes wireRecord(Bytes record) {
    if (record.size() < 4) record.resize(4, 0);
    uint16_t len = static_cast<uint16_t>(record.size());
    record[0] = static_cast<uint8_t>(len & 0xff);
    record[1] = static_cast<uint8_t>(len >> 8);
    Game::encrylight(reinterpret_cast<char*>(record.data()) + 2, static_cast<int>(record.size() - 2));
    return record;
}

// The length counts the header too: id 0x0011 with a 3-byte payload starts 07 00 11 00.
Bytes plainFrame(uint16_t id, const Bytes& payload) {
    Bytes frame(4, 0);
    uint16_t len = static_cast<uint16_t>(4 + payload.size());
    frame[0] = static_cast<uint8_t>(len & 0xff);
    frame[1] = static_cast<uint8_t>(len >> 8);
    frame[2] = static_cast<uint8_t>(id & 0xff);
    frame[3] = static_cast<uint8_t>(id >> 8);
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

Bytes wireFrame(uint16_t id, const Bytes& payload) { return wireRecord(plainFrame(id, payload)); }

Payload& Payload::u8(uint8_t v) {
    bytes_.push_back(v);
    return *this;
}
// Copies the value as it lies in memory, so the little-endian result relies on a little-endian
// host.
Payload& Payload::u16(uint16_t v) { return raw(&v, 2); }
Payload& Payload::u32(uint32_t v) { return raw(&v, 4); }
Payload& Payload::text(const std::string& s, size_t field) {
    // Text longer than the field is cut and then has no closing NUL: "abc" in a field of 5 gives
    // two zero bytes, in a field of 3 none.
    for (size_t i = 0; i < field; ++i) bytes_.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
    return *this;
}
Payload& Payload::raw(const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    bytes_.insert(bytes_.end(), b, b + n);
    return *this;
}
Payload& Payload::zeros(size_t n) {
    bytes_.insert(bytes_.end(), n, 0);
    return *this;
}

// The bounds check for the wider reads as well: u16() and u32() are put together from this, so a
// field cut off by the end reads its missing high bytes as 0.
uint8_t FrameView::u8(size_t off) const { return off < frame->size() ? (*frame)[off] : 0; }
uint16_t FrameView::u16(size_t off) const { return static_cast<uint16_t>(u8(off) | (u8(off + 1) << 8)); }
uint32_t FrameView::u32(size_t off) const {
    return static_cast<uint32_t>(u16(off)) | (static_cast<uint32_t>(u16(off + 2)) << 16);
}
std::string FrameView::text(size_t off, size_t field) const {
    std::string s;
    // Ends at the first NUL, the end of the field or the end of the frame, whichever comes first.
    for (size_t i = 0; i < field && off + i < frame->size(); ++i) {
        char c = static_cast<char>((*frame)[off + i]);
        if (c == 0) break;
        s += c;
    }
    return s;
}

Listener::~Listener() { close(); }

bool Listener::open(uint16_t port, int backlog) {
    close();
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, backlog) != 0) {
        close();
        return false;
    }
    // With port 0 the system picks the port at bind time, so the real number has to be read back.
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    return true;
}

void Listener::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// The caller owns the returned descriptor and must close it, for instance by handing it to a Peer.
// A wait interrupted by a signal starts again with the full time-out.
int Listener::accept(int timeoutMs) {
    if (fd_ < 0) return -1;
    pollfd p{fd_, POLLIN, 0};
    int r;
    do r = ::poll(&p, 1, timeoutMs);
    while (r < 0 && errno == EINTR);
    if (r <= 0) return -1;
    return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
}

Peer::~Peer() { close(); }
Peer::Peer(Peer&& o) noexcept : fd_(o.fd_), pending_(std::move(o.pending_)), heartbeats_(o.heartbeats_) {
    // The source gives up the descriptor; otherwise both destructors would close it.
    o.fd_ = -1;
}
Peer& Peer::operator=(Peer&& o) noexcept {
    if (this != &o) {
        close();
        fd_ = o.fd_;
        o.fd_ = -1;
        pending_ = std::move(o.pending_);
        heartbeats_ = o.heartbeats_;
    }
    return *this;
}

// Leaves pending_ alone, so whole frames already received can still be read after closing.
void Peer::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool Peer::sendRaw(const Bytes& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed
        // connection into an error return instead of a SIGPIPE that would end the process.
        ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

std::optional<Bytes> cutFrame(Bytes& stream, bool& broken) {
    if (stream.size() < 2) return std::nullopt;
    uint16_t len = static_cast<uint16_t>(stream[0] | (stream[1] << 8));
    // A length below the header size can't be a frame, and 0 would never move the stream forward.
    // The bytes stay in place, so later calls report the same break.
    if (len < 4) {
        broken = true;
        return std::nullopt;
    }
    if (stream.size() < len) return std::nullopt;
    Bytes frame(stream.begin(), stream.begin() + len);
    stream.erase(stream.begin(), stream.begin() + len);
    Game::decrylight(reinterpret_cast<char*>(frame.data()) + 2, static_cast<int>(frame.size() - 2));
    return frame;
}

std::optional<Bytes> Peer::readFrame(int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        bool broken = false;
        // Tried before polling, because one recv() can bring several frames and the rest would
        // otherwise wait for new data.
        if (auto f = cutFrame(pending_, broken)) return f;
        if (broken || fd_ < 0) return std::nullopt;
        pollfd p{fd_, POLLIN, 0};
        int r = ::poll(&p, 1, msLeft(deadline));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return std::nullopt;
        uint8_t buf[4096];
        ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        pending_.insert(pending_.end(), buf, buf + n);
    }
}

std::optional<Bytes> Peer::readRequest(int timeoutMs) {
    // One deadline covers the whole call, so a steady flow of heartbeats can't keep it waiting
    // past timeoutMs.
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        auto f = readFrame(msLeft(deadline));
        if (!f) return f;
        if (FrameView{&*f}.id() == 0x0011) {
            ++heartbeats_;
            continue;
        }
        return f;
    }
}

bool Peer::waitClosed(int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        pollfd p{fd_, POLLIN, 0};
        int r = ::poll(&p, 1, msLeft(deadline));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        uint8_t buf[4096];
        ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        // recv() returning 0 is an orderly close; an error other than an interruption, such as a
        // reset, counts as closed too.
        if (n == 0) return true;
        if (n < 0 && errno != EINTR) return true;
    }
}

Bytes loginReply(uint32_t userId, const std::string& shardIp, uint16_t shardPort, const std::string& version,
                 const std::string& shardDomain) {
    in_addr a{};
    // A missing or malformed address is sent as 0.0.0.0. Address and port go out in network byte
    // order through raw(), unlike the little-endian user id; the record is 4 + 4 + 64 + 2 + 16 =
    // 90 bytes.
    if (shardIp.empty() || inet_pton(AF_INET, shardIp.c_str(), &a) != 1) a.s_addr = 0;
    uint16_t port = htons(shardPort);
    Payload p;
    p.u32(userId).raw(&a.s_addr, 4).text(shardDomain, 64).raw(&port, 2).text(version, 16);
    return p.bytes();
}

}  // namespace devserver
