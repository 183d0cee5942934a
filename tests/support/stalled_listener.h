// A loopback listener whose accept queue is full: a further connect to it is never answered, so
// it stays under way until the connecting side gives up.
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "LoopbackPeer.h"

namespace testsupport {

class StalledListener {
public:
    bool open() {
        if (!listener_.open(0, 0)) return false;
        for (int i = 0; i < 4; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(listener_.port());
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
            pollfd pf{fd, POLLOUT, 0};
            ::poll(&pf, 1, 200);
            fillers_.push_back(fd);
        }
        return true;
    }
    ~StalledListener() {
        for (int fd : fillers_) ::close(fd);
    }
    uint16_t port() const { return listener_.port(); }

private:
    devserver::Listener listener_;
    std::vector<int> fillers_;
};

}  // namespace testsupport
