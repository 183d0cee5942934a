// A loopback HTTPS server for the tests: a certificate made for the test (openssl), one
// connection at a time on its own thread, the request kept for the test to read.
#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace loadingtest {

class HttpsPeer {
public:
    enum class Mode { Reply, Stall };

    // `certHost` is the name the certificate is made for ("127.0.0.1" or another name).
    explicit HttpsPeer(const std::string& certHost);
    ~HttpsPeer();

    bool ok() const { return listenFd_ >= 0 && ctx_ != nullptr; }
    int port() const { return port_; }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_); }
    std::string certFile() const { return (dir_ / "cert.pem").string(); }

    void setReply(int status, const std::string& body);
    void setMode(Mode m) { mode_ = m; }
    // The last request as received (head and body).
    std::string request() const;
    int handshakes() const { return handshakes_; }

private:
    void serve();

    std::filesystem::path dir_;
    int listenFd_ = -1;
    int port_ = 0;
    void* ctx_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> handshakes_{0};
    std::atomic<Mode> mode_{Mode::Reply};
    mutable std::mutex mutex_;
    std::string request_;
    int status_ = 200;
    std::string body_;
};

}  // namespace loadingtest
