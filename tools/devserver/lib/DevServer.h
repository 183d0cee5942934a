// The development server: the login server's and the shard server's side of the login exchange
// on two loopback listeners, served from one poll loop. Sends never block: a client that does not
// read holds only its own replies back.
//   login: 0x001F -> 0x0016 (user id, shard 127.0.0.1:<shard port>, newest version)
//   shard: 0x0BA0 -> [0x0BA1 per file of the content directory that differs,] 0x0BA2; 0x0B50 -> 0x0B51
//   (result 0, channel uid, flag 0);
//          0x0020 -> 0x0013 (server time), [the home village's stream from the village fixture,]
//          0x00FF (server time); construction requests (0x0103-0x010E) are logged, a line each;
//          0x0400 (search) -> an opponent from the village fixture (0x0401-0x0406, 0x040F);
//          0x0600 (visit) -> the visited player's village (0x0601-0x0606, 0x060F);
//          a battle's reports (0x0410-0x0413) are logged and the last battle is kept
//   both ignore heartbeats (0x0011) and log anything else.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "ClanFixture.h"
#include "LoopbackPeer.h"
#include "Protocol/Battle.h"
#include "VillageFixture.h"

namespace devserver {

struct DevServerOptions {
    uint16_t loginPort = 0;  // 0: the system chooses
    uint16_t shardPort = 0;
    uint32_t firstUserId = 10001;
    uint32_t channelUid = 777;
    std::string version = "1.0.0";
    // Streams a home village on 0x0020 before 0x00FF: the fixture's full village, or with
    // `newPlayer` the new player's lone town hall.
    bool homeVillage = false;
    bool newPlayer = false;
    VillageFixtureOptions village;
    // The CSV directory the full village is built from; empty: the source tree's Resources/CSV.
    std::string tablesDir;
    // A data directory whose files replace the client's (0x0BA1) when their digests differ;
    // empty: nothing is replaced.
    std::string contentDir;
    std::function<uint32_t()> serverTime;         // default: time(nullptr)
    std::function<void(const std::string&)> log;  // default: standard error
};

// The battle a client reported last: its begin (0x0410), deployments (0x0412, the tape a replay
// of it needs with the seed), hits (0x0413) and end (0x0411).
struct BattleReport {
    uint32_t defender = 0;
    uint32_t conquer = 0;
    int32_t defeat = 0;
    uint32_t seed = 0;
    std::vector<protocol::user_tape_node_record_entry> deployments;
    size_t hits = 0;
    bool ended = false;
    uint8_t progress = 0;
    uint8_t stars = 0;
    int8_t trophies = 0;
    uint32_t gold = 0;
    uint32_t elixir = 0;
};

class DevServer {
public:
    enum class Role { Login, Shard };
    struct Received {
        Role role;
        uint16_t id;
        uint16_t length;
    };

    explicit DevServer(DevServerOptions options = {});
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    bool start();
    uint16_t loginPort() const { return login_.port(); }
    uint16_t shardPort() const { return shard_.port(); }
    // One pass of the poll loop, waiting at most timeoutMs.
    void runOnce(int timeoutMs);
    // Serves until `stop` becomes true.
    void run(const std::atomic<bool>& stop);

    // The requests received, in order (heartbeats included): the latest kKeptRequests.
    std::vector<Received> received() const;
    BattleReport lastBattle() const;

    static constexpr size_t kKeptRequests = 4096;
    // A client that leaves this much of its replies unread is dropped.
    static constexpr size_t kMaxUnsent = 1 << 20;

private:
    struct Client {
        int fd;
        Role role;
        Bytes in;
        Bytes out;         // replies not yet taken by the client's socket
        uint32_t uid = 0;  // from the enter-game request
    };
    void accept(Listener& l, Role role);
    bool serve(Client& c);  // false: drop the client
    void handle(Client& c, const Bytes& frame);
    void reply(Client& c, uint16_t id, const Bytes& payload);
    bool flush(Client& c);  // false: drop the client
    void say(const std::string& line);
    void prepareVillage();
    // The search's opponents and the visited villages are fixture villages of their own seeds.
    FixtureVillage otherVillage(uint32_t seed) const;
    // Logs and keeps a battle report; false for any other message.
    bool recordBattle(const Bytes& frame);

    DevServerOptions options_;
    Listener login_;
    Listener shard_;
    std::vector<Client> clients_;
    uint32_t nextUserId_;
    mutable std::mutex mutex_;
    std::deque<Received> received_;
    FixtureVillage village_;
    FixtureTables tables_;
    bool tablesLoaded_ = false;
    uint32_t searches_ = 0;
    BattleReport battle_;
    FixtureClan clan_;
};

}  // namespace devserver
