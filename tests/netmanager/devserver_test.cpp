// The development server under clients that misbehave: one that never reads its replies, one that
// floods it with requests.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "DevServer.h"
#include "engine/test/host.h"

namespace {

// Hands back a connected loopback socket that the caller owns, or -1. The tests wrap it in a Peer
// at once, so a failed connection shows up in their valid() check.
int connectTo(uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

class DevServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        options.log = [this](const std::string& line) {
            std::lock_guard<std::mutex> l(logMutex);
            lines.push_back(line);
        };
    }
    // The options are handed to the server here, so a test must set contentDir before calling
    // this. If the server fails to start, no thread exists and TearDown has nothing to join.
    void start() {
        server = std::make_unique<devserver::DevServer>(options);
        ASSERT_TRUE(server->start());
        serving = std::thread([this] { server->run(stop); });
    }
    // The flag has to be set before the join, because the serving thread runs until it sees it.
    // Destroying a std::thread that is still joinable would end the whole process.
    void TearDown() override {
        stop = true;
        if (serving.joinable()) serving.join();
    }
    // Takes the same lock as the log callback, since the serving thread may append a line while
    // the test searches.
    bool said(const std::string& text) {
        std::lock_guard<std::mutex> l(logMutex);
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    engine::test::TestHost host;
    devserver::DevServerOptions options;
    std::unique_ptr<devserver::DevServer> server;
    std::atomic<bool> stop{false};
    std::thread serving;
    std::mutex logMutex;
    std::vector<std::string> lines;
};

TEST_F(DevServerTest, AClientThatDoesNotReadHoldsUpNoOther) {
    const std::string content = host.writableDir() + "content";
    std::filesystem::create_directories(content);
    std::ofstream(content + "/shields.csv", std::ios::binary) << std::string(60000, 'x');
    options.contentDir = content;
    start();

    // Every request asks for the whole file again (its digest is all zero): megabytes of replies
    // that this client never reads.
    devserver::Peer idle(connectTo(server->shardPort()));
    ASSERT_TRUE(idle.valid());
    const devserver::Bytes request =
        devserver::wireFrame(0x0BA0, devserver::Payload().u16(1).text("shields.csv", 32).zeros(16));
    // If all are answered, 400 replies of 60,000 bytes come to 24 MB, which piles up because
    // nothing is read from this socket.
    for (int i = 0; i < 400; ++i) ASSERT_TRUE(idle.sendRaw(request));

    devserver::Peer other(connectTo(server->loginPort()));
    ASSERT_TRUE(other.valid());
    ASSERT_TRUE(other.send(0x001F, devserver::Payload().text("device", 64).u32(5)));
    auto reply = other.readFrame(5000);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(devserver::FrameView{&*reply}.id(), 0x0016);
    // Dropped, without a byte read on its side.
    for (int i = 0; i < 500 && !said("client does not read its replies, dropping client"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(said("client does not read its replies, dropping client"));
    EXPECT_TRUE(idle.waitClosed(5000));
}

TEST_F(DevServerTest, WhatItKeepsOfTheRequestsIsBounded) {
    start();
    devserver::Peer client(connectTo(server->shardPort()));
    ASSERT_TRUE(client.valid());
    devserver::Bytes beats;
    const devserver::Bytes beat = devserver::wireFrame(0x0011, devserver::Payload().u32(1));
    // Exceeds the bound by 1000 heartbeats, so the oldest requests have to make room.
    for (size_t i = 0; i < devserver::DevServer::kKeptRequests + 1000; ++i)
        beats.insert(beats.end(), beat.begin(), beat.end());
    ASSERT_TRUE(client.sendRaw(beats));
    // Sent last on the same connection, so its 0x0B51 reply shows that the heartbeats before it
    // have been taken in. Without that wait, received() could be read too early. The 72 zero bytes
    // match the body of a quorbel login: 4 + 64 + 4.
    ASSERT_TRUE(client.send(0x0B50, devserver::Payload().zeros(72)));
    auto reply = client.readRequest(5000);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(devserver::FrameView{&*reply}.id(), 0x0B51);
    auto kept = server->received();
    ASSERT_EQ(kept.size(), devserver::DevServer::kKeptRequests);
    // The newest request survives, so entries are dropped from the front.
    EXPECT_EQ(kept.back().id, 0x0B50);

    // Forgotten, they are gone and the serials go on.
    const uint64_t next = server->forgetReceived();
    EXPECT_EQ(next, kept.back().serial + 1);
    EXPECT_TRUE(server->received().empty());
    ASSERT_TRUE(client.send(0x0B50, devserver::Payload().zeros(72)));
    ASSERT_TRUE(client.readRequest(5000).has_value());
    kept = server->received();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].serial, next);
}

}  // namespace
