/*
 * Carries framed records over a non-blocking TCP socket and runs the client's connect as a start
 * followed by timed waits. An outgoing record is scrambled in a copy and sent at once if nothing
 * is queued; what the socket does not take stays in sendBuffer_ until the next sendMsg or sendout.
 * Incoming bytes gather in recvBuffer_, from which each receive call takes at most one frame. An
 * error while sending or receiving only clears active_; the descriptor stays open until the
 * destructor or a new connect closes it.
 */
#include "NetManager/Connection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>

#include <engine/log.h>

#include "NetManager/Scrambler.h"

namespace Game {

namespace {

// As much of data as the socket takes without blocking: the count sent, or -1 on an error or
// when the socket accepted nothing and reported 0.
int sendall(int fd, const void* data, unsigned int len) {
    unsigned int sent = 0;
    const char* p = static_cast<const char*>(data);
    while (sent < len) {
        // MSG_NOSIGNAL makes a write to a closed connection fail with EPIPE; otherwise SIGPIPE
        // would by default end the process.
        ssize_t n = ::send(fd, p + sent, len - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<unsigned int>(n);
        } else if (n == 0) {
            return -1;
        } else if (interrupted()) {
            continue;
        } else if (wouldblock()) {
            // A full socket is no error: the count, possibly 0, tells the caller which bytes it
            // still has to keep.
            return static_cast<int>(sent);
        } else {
            return -1;
        }
    }
    return static_cast<int>(sent);
}

}  // namespace

// These tests read errno, so call them right after the failed call, before a log line or another
// system call can change it.
bool interrupted() { return errno == EINTR; }
bool wouldblock() { return errno == EAGAIN || errno == EWOULDBLOCK; }
bool connectionlost() {
    return errno == ECONNRESET || errno == ENOTCONN || errno == ESHUTDOWN || errno == ECONNABORTED ||
           errno == EPIPE;
}

bool setblocking(int fd, bool blocking) {
    int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags == -1) {
        engine::log("fcntl(%d):%d,%s\n", fd, errno, strerror(errno));
        return false;
    }
    flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    if (::fcntl(fd, F_SETFL, flags) == -1) {
        engine::log("fcntl(%d):%d,%s\n", fd, errno, strerror(errno));
        return false;
    }
    return true;
}

Connection::Connection(int fd) : fd_(fd) {
    if (fd_ > 0) setblocking(fd_, false);
}

Connection::~Connection() {
    engine::log("destroy connection:%d", fd_);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void Connection::disable() {
    engine::log("disable connection:%d", fd_);
    active_ = false;
}

char* Connection::receive() {
    // Disabled (a failed send, a lost peer): nothing more is read, yet the complete frames
    // already received still come out; they may be the server's last words.
    if (!active_) return recvBuffer_.new_object();
    // One recv may have brought several frames, so buffered ones go out before the socket is asked
    // again.
    if (char* frame = recvBuffer_.new_object()) return frame;
    if (recvBuffer_.broken()) {
        engine::log("Connection error:illegal frame length, fd:%d\n", fd_);
        disable();
        return nullptr;
    }
    if (fd_ < 0) return nullptr;
    // A frame may arrive in pieces, so this reads on until one is complete, the socket is empty or
    // the connection fails.
    for (;;) {
        size_t want;
        if (recvBuffer_.data() == nullptr) {
            if (!recvBuffer_.resize(protocol::kFrameMax)) return nullptr;
            want = protocol::kFrameMax;
        } else {
            want = recvBuffer_.capacity() - recvBuffer_.used();
        }
        // A recv for 0 bytes would return 0, which is taken below for a close by the peer.
        if (want == 0) {
            // Cannot happen while frames are at most 65535 bytes; never read past the end.
            if (!recvBuffer_.resize(recvBuffer_.capacity() + 1)) return nullptr;
            want = recvBuffer_.capacity() - recvBuffer_.used();
        }
        ssize_t n = ::recv(fd_, recvBuffer_.data() + recvBuffer_.used(), want, 0);
        if (n < 0) {
            if (interrupted()) continue;
            if (wouldblock()) return nullptr;
            engine::log("Connection error:%d,%s\n", errno, strerror(errno));
            disable();
            return nullptr;
        }
        // 0 is the peer's orderly close; a socket that is merely empty gives -1 and is handled
        // above.
        if (n == 0) {
            engine::log("Connection lost:%d,%s\n", errno, strerror(errno));
            disable();
            return nullptr;
        }
        recvBuffer_.setUsed(recvBuffer_.used() + static_cast<unsigned int>(n));
        if (char* frame = recvBuffer_.new_object()) return frame;
        if (recvBuffer_.broken()) {
            engine::log("Connection error:illegal frame length, fd:%d\n", fd_);
            disable();
            return nullptr;
        }
    }
}

void Connection::sendMsg(protocol::nullmsg* msg, unsigned int len) {
    if (!active_) return;
    if (msg == nullptr || len < protocol::kFrameHeader || len > protocol::kFrameMax) {
        engine::log("refuse record of %u bytes\n", len);
        return;
    }
    uint16_t len16 = static_cast<uint16_t>(len);
    std::memcpy(&msg->len, &len16, 2);
    char frame[protocol::kFrameMax + 1];
    std::memcpy(frame, msg, len);
    // Scrambling the copy leaves the caller's record readable apart from its new length word. The
    // two length bytes go out plain: of a 10-byte record, the 8 bytes from offset 2 are scrambled.
    encrylight(frame + 2, static_cast<int>(len - 2));

    // While earlier bytes wait, the new frame has to go behind them; sent directly, it could land
    // inside a half-sent frame and break the framing.
    if (sendBuffer_.used() > 0) {
        if (!sendBuffer_.append(frame, len)) {
            engine::log("send buffer error:%d,%s\n", ENOMEM, strerror(ENOMEM));
            disable();
            return;
        }
        int n = sendall(fd_, sendBuffer_.data(), sendBuffer_.used());
        if (n < 0) {
            engine::log("send buffer error:%d,%s\n", errno, strerror(errno));
            disable();
            return;
        }
        sendBuffer_.consume(static_cast<unsigned int>(n));
        return;
    }
    int n = sendall(fd_, frame, len);
    if (n < 0) {
        engine::log("send msg error:%d,%s\n", errno, strerror(errno));
        disable();
        return;
    }
    // Keeps just the unsent tail: if 600 of 1000 bytes went out, the last 400 are queued.
    if (static_cast<unsigned int>(n) < len) sendBuffer_.append(frame + n, len - static_cast<unsigned int>(n));
}

void Connection::sendout() {
    while (active_ && sendBuffer_.used() > 0) {
        int n = sendall(fd_, sendBuffer_.data(), sendBuffer_.used());
        if (n < 0) {
            engine::log("sendout error:%d,%s\n", errno, strerror(errno));
            disable();
            return;
        }
        // The socket is full; without this return the loop would spin until it drained.
        if (n == 0) return;
        sendBuffer_.consume(static_cast<unsigned int>(n));
    }
}

// Closes the socket and ends the attempt. The format must take a string and then an int. The
// result is false in every case, so startConnect can return it directly.
bool TCPClient::fail(const char* format) {
    char dotted[INET_ADDRSTRLEN] = {0};
    in_addr a{};
    a.s_addr = target_.ip;
    inet_ntop(AF_INET, &a, dotted, sizeof dotted);
    engine::log(format, dotted, static_cast<int>(ntohs(target_.port)));
    ::close(fd_);
    fd_ = -1;
    connecting_ = false;
    return false;
}

bool TCPClient::succeed() {
    peer_ = protocol::network_address{};
    peer_.ip = target_.ip;
    peer_.port = target_.port;
    connected_ = true;
    connecting_ = false;
    return true;
}

bool TCPClient::startConnect(unsigned int ip, unsigned short port, unsigned int timeoutSeconds) {
    connected_ = false;
    connecting_ = false;
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) {
        engine::log("create socket:%d,%s error\n", errno, strerror(errno));
        fd_ = -1;
        return false;
    }
    target_ = protocol::network_address{};
    target_.ip = ip;
    target_.port = port;

    // Set before connect, so that connect returns at once and the waiting is done in waitConnect,
    // under the deadline.
    setblocking(fd_, false);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = port;
    addr.sin_addr.s_addr = ip;
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return succeed();
    // Both codes mean that the attempt goes on in the background; an interrupted connect is waited
    // for, not called again.
    if (errno != EINPROGRESS && errno != EINTR) return fail("connect failure, unreachable server %s:%d\n");
    connecting_ = true;
    // A steady clock, so setting the system time neither shortens nor stretches the time-out.
    connectDeadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    return true;
}

TCPClient::ConnectStep TCPClient::waitConnect(int waitMillis) {
    if (connected_) return ConnectStep::Done;
    if (!connecting_ || fd_ < 0) return ConnectStep::Failed;
    // poll, not select: descriptors may lie above FD_SETSIZE.
    pollfd p{fd_, POLLIN | POLLOUT, 0};
    int r;
    for (;;) {
        // Measured anew on each turn, so interrupted polls do not push the deadline back.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(connectDeadline_ -
                                                                          std::chrono::steady_clock::now());
        // The shorter of the two limits: with 3000 ms left and waitMillis 16 it polls for 16 ms.
        // Past the deadline it polls for 0 ms, which still notices a connect that has just
        // finished.
        int ms = left.count() > 0 ? static_cast<int>(std::min<long long>(left.count(), waitMillis)) : 0;
        r = ::poll(&p, 1, std::max(ms, 0));
        if (r < 0 && interrupted()) continue;
        // left dates from before the poll: 3000 against 16 means that only this slice ran out,
        // while 10 against 16 means that the deadline did, and r == 0 is reported as a time-out
        // below.
        if (r == 0 && left.count() > waitMillis) return ConnectStep::Pending;
        break;
    }
    if (r < 0) {
        engine::log("select operate failure:%d,%s\n", errno, strerror(errno));
        ::close(fd_);
        fd_ = -1;
        connecting_ = false;
        return ConnectStep::Failed;
    }
    if (r == 0) {
        fail("connect timeout, unreachable server %s:%d\n");
        return ConnectStep::Failed;
    }
    // Writable alone does not mean connected: the socket's pending error decides.
    int soError = 0;
    socklen_t soLen = sizeof soError;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &soError, &soLen) != 0) soError = errno;
    if (soError == 0 && (p.revents & POLLOUT)) return succeed() ? ConnectStep::Done : ConnectStep::Failed;
    if ((p.revents & POLLIN) && (p.revents & POLLOUT))
        fail("connect exception, unreachable server %s:%d\n");
    else
        fail("connect failure, unreachable server %s:%d\n");
    return ConnectStep::Failed;
}

bool TCPClient::connect(unsigned int ip, unsigned short port, unsigned int timeoutSeconds) {
    if (!startConnect(ip, port, timeoutSeconds)) return false;
    for (;;) {
        // With the largest int the deadline is in practice the only limit; Pending needs a
        // time-out of more than 24 days, and then the loop waits again.
        const ConnectStep step = waitConnect(std::numeric_limits<int>::max());
        if (step != ConnectStep::Pending) return step == ConnectStep::Done;
    }
}

bool TCPClient::connect(char const* dottedIp, unsigned short port, unsigned int timeoutSeconds) {
    in_addr a{};
    if (dottedIp == nullptr || inet_pton(AF_INET, dottedIp, &a) != 1) {
        engine::log("connect failure, unreachable server %s:%d\n", dottedIp ? dottedIp : "", port);
        return false;
    }
    // inet_pton already gives network byte order, so only the port is converted.
    return connect(a.s_addr, htons(port), timeoutSeconds);
}

}  // namespace Game
