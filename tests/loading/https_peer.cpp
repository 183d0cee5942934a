/*
 * Runs a small HTTPS server on the loopback interface for a test's client. The constructor makes a
 * self-signed certificate, binds a port and starts one thread, which takes connections one after
 * another. Each request is recorded, then answered with the reply set beforehand or, in stall
 * mode, left without an answer. A mutex guards the reply and the recorded request, which the test
 * and the thread share.
 */
#include "https_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <random>

namespace loadingtest {

namespace {
// A random number and the process id go into the name, so test processes running side by side keep
// their keys apart.
std::filesystem::path makeTempDir() {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() /
               ("village-https-" + std::to_string(rd()) + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// True for dotted IPv4 only; an IPv6 literal counts as a name.
bool isIp(const std::string& host) {
    in_addr a{};
    return inet_pton(AF_INET, host.c_str(), &a) == 1;
}
}  // namespace

HttpsPeer::HttpsPeer(const std::string& certHost) : dir_(makeTempDir()) {
    std::signal(SIGPIPE, SIG_IGN);  // a client that hangs up must not end the test
    std::string san = isIp(certHost) ? "IP:" + certHost : "DNS:" + certHost;
    std::string cmd =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
        " -subj /CN=" +
        certHost + " -addext subjectAltName=" + san + " -keyout " + (dir_ / "key.pem").string() + " -out " +
        (dir_ / "cert.pem").string() + " >/dev/null 2>&1";
    // A failure here or below returns before the thread starts; the destructor therefore tests
    // each resource before releasing it.
    if (std::system(cmd.c_str()) != 0) return;

    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx) return;
    if (SSL_CTX_use_certificate_file(ctx, (dir_ / "cert.pem").c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, (dir_ / "key.pem").c_str(), SSL_FILETYPE_PEM) != 1) {
        SSL_CTX_free(ctx);
        return;
    }
    ctx_ = ctx;

    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, which getsockname reads back after the bind.
    a.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listenFd_, 4) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        return;
    }
    socklen_t len = sizeof a;
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // Started last, because serve() uses the context and the listening socket.
    thread_ = std::thread([this] { serve(); });
}

HttpsPeer::~HttpsPeer() {
    stop_ = true;
    // Joined before the socket and the context go, since serve() still uses both until it returns.
    if (thread_.joinable()) thread_.join();
    if (listenFd_ >= 0) ::close(listenFd_);
    if (ctx_) SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
    // With an error code, remove_all reports a failed removal without throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void HttpsPeer::setReply(int status, const std::string& body) {
    std::lock_guard<std::mutex> lock(mutex_);
    status_ = status;
    body_ = body;
}

std::string HttpsPeer::request() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return request_;
}

void HttpsPeer::serve() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The 50 ms limit brings the loop back to `stop_` even when no client comes.
        if (::poll(&p, 1, 50) <= 0) continue;
        int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        SSL* ssl = SSL_new(static_cast<SSL_CTX*>(ctx_));
        SSL_set_fd(ssl, fd);
        // Blocking reads, bounded so a client that goes away cannot hold the thread.
        timeval tv{2, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        if (SSL_accept(ssl) == 1) {
            ++handshakes_;
            std::string in;
            char buf[4096];
            size_t want = std::string::npos;
            // `want` stays npos until the blank line after the headers arrives, then becomes the
            // full request size: 120 header bytes and a Content-Length of 30 give 150. Without
            // that header the request ends at the blank line. A failed or timed-out read leaves
            // the part received so far.
            while (want == std::string::npos || in.size() < want) {
                int n = SSL_read(ssl, buf, sizeof buf);
                if (n <= 0) break;
                in.append(buf, static_cast<size_t>(n));
                size_t end = in.find("\r\n\r\n");
                if (end != std::string::npos && want == std::string::npos) {
                    size_t body = end + 4;
                    size_t cl = 0;
                    size_t at = in.find("Content-Length: ");
                    if (at != std::string::npos && at < end)
                        cl = std::strtoul(in.c_str() + at + 16, nullptr, 10);
                    want = body + cl;
                }
            }
            {
                // Stored before the reply is sent, so a client that has its answer finds its
                // request recorded.
                std::lock_guard<std::mutex> lock(mutex_);
                request_ = in;
            }
            if (mode_ == Mode::Stall) {
                // Say nothing until the client gives up (or the test ends).
                while (!stop_) {
                    // The receive timeout makes a silent read fail with EAGAIN, which leads only
                    // to another look at `stop_`.
                    int n = SSL_read(ssl, buf, sizeof buf);
                    if (n == 0) break;
                    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;
                }
            } else {
                std::string body, reply;
                int status;
                {
                    // Copied under the lock so that setReply need not wait for the network write.
                    std::lock_guard<std::mutex> lock(mutex_);
                    body = body_;
                    status = status_;
                }
                reply =
                    "HTTP/1.1 " + std::to_string(status) +
                    " X\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                    "\r\nConnection: close\r\n\r\n" + body;
                SSL_write(ssl, reply.data(), static_cast<int>(reply.size()));
                SSL_shutdown(ssl);
            }
        }
        // SSL_free leaves a descriptor given by SSL_set_fd open, hence the separate close. Both
        // also run after a failed handshake.
        SSL_free(ssl);
        ::close(fd);
    }
}

}  // namespace loadingtest
