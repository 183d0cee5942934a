// One non-blocking TCP connection to a game server: frames in, frames out (queued when the
// socket does not take them at once), and the client-side connect with a time-out.
#pragma once

#include <chrono>
#include <cstddef>

#include "NetManager/SocketBuffer.h"
#include "Protocol/Wire.h"

namespace Game {

class Connection {
public:
    explicit Connection(int fd = -1);
    virtual ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void disable();
    // The next complete frame (a malloc block the caller frees; its length is its first word),
    // or null. Never blocks.
    char* receive();
    // Writes len into the record's length word, scrambles a copy and sends or queues it. Dropped
    // when the connection is inactive; refused (logged) when len is below 4 or above 65535.
    void sendMsg(protocol::nullmsg* msg, unsigned int len);
    // Pushes queued bytes to the socket.
    void sendout();

    int fd() const { return fd_; }
    bool isActive() const { return active_; }
    bool isConnected() const { return connected_; }
    // Connected and active: the connection can carry traffic.
    bool usable() const { return connected_ && active_; }
    const protocol::network_address& peer() const { return peer_; }
    unsigned int queuedBytes() const { return sendBuffer_.used(); }

protected:
    int fd_ = -1;
    SocketBuffer recvBuffer_;
    SocketBuffer sendBuffer_;
    bool active_ = true;
    protocol::network_address peer_{};
    bool connected_ = false;
};

// The client side of a connection.
class TCPClient : public Connection {
public:
    TCPClient() : Connection(-1) {}
    // ip and port in network byte order. Waits until connected, refused or the time-out.
    bool connect(unsigned int ip, unsigned short port, unsigned int timeoutSeconds);
    // Dotted address, port in host order.
    bool connect(char const* dottedIp, unsigned short port, unsigned int timeoutSeconds);

    // The same in two halves, so that a caller's frames go on while the peer answers: the start
    // (false: failed at once, logged) and waits of at most `waitMillis` each, never past the
    // time-out, until Done or Failed (logged, the socket closed).
    enum class ConnectStep { Pending, Done, Failed };
    bool startConnect(unsigned int ip, unsigned short port, unsigned int timeoutSeconds);
    ConnectStep waitConnect(int waitMillis);
    bool isConnecting() const { return connecting_; }

private:
    bool fail(const char* format);
    bool succeed();

    protocol::network_address target_{};
    bool connecting_ = false;
    std::chrono::steady_clock::time_point connectDeadline_{};
};

bool setblocking(int fd, bool blocking);
bool interrupted();
bool wouldblock();
bool connectionlost();

}  // namespace Game
