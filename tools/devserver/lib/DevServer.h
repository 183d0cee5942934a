// The development server: the login server's and the shard server's side of the login exchange
// on two loopback listeners, served from one poll loop. Sends never block: a client that does not
// read holds only its own replies back.
//   login: 0x001F -> 0x0016 (user id, shard 127.0.0.1:<shard port>, newest version)
//   shard: 0x0BA0 -> [0x0BA1 per file of the content directory that differs,] 0x0BA2; 0x0B50 -> 0x0B51
//   (result 0, channel uid, flag 0);
//          with an attack under way the first 0x0BA0 -> 0x0021 (state 3, its seconds); 0x001D polls
//          are logged;
//          0x0020 -> 0x0013 (server time), [the home village's stream from the village fixture,]
//          0x00FF (server time); construction requests (0x0103-0x010E) are logged, a line each;
//          0x0400 (search) -> an opponent from the village fixture (0x0401-0x0406, 0x040F);
//          0x0600 (visit) -> the visited player's village (0x0601-0x0606, 0x060F);
//          a battle's reports (0x0410-0x0413) are logged and the last battle is kept, its end
//          (0x0411) after a search becomes an attack log (0x003E, 0x0040 pushed again);
//          0x0300 (replay) -> the log's two villages and tape (0x0302-0x030D, 0x0309, 0x030F),
//          0x0310 for a log it does not hold; 0x0414 (revenge) -> 0x0415 and the attacker's
//          village (0x0401-0x0408, 0x040F); the hero guard, card, strengthen and card purchase
//          (0x0900-0x0902, 0x012B) -> the home heroes (0x0044) and cards (0x0045) as changed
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
#include "CommerceAnswers.h"
#include "LoopbackPeer.h"
#include "Protocol/Battle.h"
#include "ServerLogs.h"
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
    // What the new player's village holds beside its hall (guideStart() for the guide's needs).
    NewPlayerStart newPlayerStart;
    VillageFixtureOptions village;
    // Room left in the full village (kinds the shop still offers, a troop to research).
    FixtureRoomToGrow roomToGrow;
    // The CSV directory the full village is built from; empty: the source tree's Resources/CSV.
    std::string tablesDir;
    // A data directory whose files replace the client's (0x0BA1) when their digests differ;
    // empty: nothing is replaced.
    std::string contentDir;
    // Answers the first content request with the account state 3 (the village under attack) and
    // these seconds instead of the content; 0: never. The notice's polls (0x001D) are logged.
    uint32_t underAttackSeconds = 0;
    std::function<uint32_t()> serverTime;         // default: time(nullptr)
    std::function<void(const std::string&)> log;  // default: standard error
};

class DevServer {
public:
    enum class Role { Login, Shard };
    struct Received {
        Role role;
        uint16_t id;
        uint16_t length;
        Bytes frame;      // the whole frame as it arrived, unscrambled
        uint64_t serial;  // its place among every request received since the start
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
    // Lets go of the requests kept so far (a long run need not hold them); the serials go on.
    // Gives the serial of the next request.
    uint64_t forgetReceived();
    BattleReport lastBattle() const;
    // The battle logs held, the player's side as the fixture left it.
    std::vector<ServerBattleLog> logs() const;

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
    // A battle ended: it becomes an attack log when it was fought on a searched opponent.
    void keepBattleLog(Client& c);
    void replay(Client& c, const Bytes& frame);
    void revenge(Client& c, const Bytes& frame);
    const ServerBattleLog* findLog(uint32_t id) const;

    DevServerOptions options_;
    Listener login_;
    Listener shard_;
    std::vector<Client> clients_;
    uint32_t nextUserId_;
    mutable std::mutex mutex_;
    std::deque<Received> received_;
    uint64_t receivedCount_ = 0;
    FixtureVillage village_;
    FixtureTables tables_;
    PrayerBoard prayer_;
    bool tablesLoaded_ = false;
    uint32_t searches_ = 0;
    BattleReport battle_;
    FixtureClan clan_;
    // Guarded by mutex_ like the battle: tests read them from another thread.
    std::vector<ServerBattleLog> logs_;
    uint32_t nextLogId_ = 100;
    bool fixtureLogsMade_ = false;
    bool underAttackSent_ = false;
};

}  // namespace devserver
