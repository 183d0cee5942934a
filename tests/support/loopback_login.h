// Fixture part: logs the network manager in through loopback login and shard peers, leaving the
// shard side of the connection in `shard` for the test to speak.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "LoopbackPeer.h"
#include "Misc/Singleton.h"
#include "NetManager/NetManager.h"

namespace testsupport {

inline bool loginThroughLoopbackPeers(const std::string& confDir, devserver::Peer& shard,
                                      const std::string& version = "1.0.0") {
    devserver::Listener login, shardListener;
    if (!login.open() || !shardListener.open()) return false;
    std::filesystem::create_directories(confDir);
    std::ofstream(confDir + "/login.xml")
        << "<root><login ip=\"127.0.0.1\" port=\"" << login.port() << "\"/></root>\n";
    std::ofstream(confDir + "/uid.xml") << "<root><node uid=\"0\"/></root>\n";
    const uint16_t shardPort = shardListener.port();
    std::thread server([&] {
        devserver::Peer peer(login.accept(5000));
        if (!peer.valid() || !peer.readRequest(5000)) return;
        peer.sendRaw(
            devserver::wireFrame(0x0016, devserver::loginReply(4242, "127.0.0.1", shardPort, version)));
        shard = devserver::Peer(shardListener.accept(5000));
    });
    Game::NetManager* net = Misc::Singleton<Game::NetManager>::Instance();
    net->destroyLoginTable();
    bool ok =
        net->init(confDir.c_str()) && net->loginLoginServer("device-under-test") && net->loginShardServer();
    server.join();
    return ok && shard.valid() && net->active();
}

class LoopbackLogin {
public:
    // A live shard connection (after a login-server login) to `shard`, with the login
    // configuration written to `confDir`; false when it failed.
    bool connect(const std::string& version = "1.0.0") {
        return loginThroughLoopbackPeers(confDir, shard, version);
    }

    devserver::Peer shard;
    std::string confDir;
};

}  // namespace testsupport
