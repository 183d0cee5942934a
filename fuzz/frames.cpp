// Arbitrary bytes into the frame splitter and into a connection's receive path: no crash, no
// read past a buffer, and every frame handed out is at least its header and at most its buffer.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <engine/log.h>

#include "NetManager/Connection.h"
#include "NetManager/Frame.h"
#include "NetManager/SocketBuffer.h"

namespace {

void checkFrame(const char* frame) {
    uint16_t len;
    std::memcpy(&len, frame, 2);
    if (len < 4) std::abort();
    Game::FrameReader r(frame, len);
    (void)r.id();
    (void)r.u32(len > 4 ? len - 4u : 0u);
    (void)r.text(4, 64);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::setStderrLogging(false), true);
    (void)quiet;

    // The splitter alone, fed in pieces whose sizes come from the input.
    {
        Game::SocketBuffer b;
        size_t at = 0;
        while (at < size) {
            size_t piece = 1 + (data[at] % 97);
            if (piece > size - at) piece = size - at;
            b.append(data + at, static_cast<unsigned>(piece));
            at += piece;
            while (char* f = b.new_object()) {
                checkFrame(f);
                std::free(f);
            }
            if (b.broken()) break;
        }
    }

    // The receive path of a connection on a socket pair.
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return 0;
    {
        Game::Connection c(fds[0]);
        size_t sent = 0;
        while (sent < size && c.isActive()) {
            ssize_t n = ::send(fds[1], data + sent, size - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0) sent += static_cast<size_t>(n);
            while (char* f = c.receive()) {
                checkFrame(f);
                std::free(f);
            }
        }
        ::close(fds[1]);
        while (char* f = c.receive()) {
            checkFrame(f);
            std::free(f);
        }
        if (c.isActive()) std::abort();  // the closed peer must be noticed
    }
    return 0;
}
