/*
 * Plays both servers of a game client's login over non-blocking sockets, on the one thread that
 * calls runOnce(). Received bytes gather in a client's input buffer, are cut into frames and go to
 * handle(), which picks the answer by role and message id and queues it through reply(). start()
 * must come first, since it loads the tables and builds the village that later answers stream. The
 * received requests, the last battle and the battle logs sit behind mutex_ because other threads
 * may read them while the loop runs; the remaining state belongs to the loop's thread.
 */
#include "DevServer.h"

#include "CommerceAnswers.h"
#include "HeroAnswers.h"
#include "Protocol/BattleLog.h"
#include "Protocol/Login.h"
#include "ServerRecords.h"

#include "Base/GameTypes.h"
#include "DataManager/ContentUpdate.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <md5.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>

namespace devserver {

// nextUserId_ reads options_ after the argument was moved into it, which works because options_ is
// declared before nextUserId_ in the class.
DevServer::DevServer(DevServerOptions options)
    : options_(std::move(options)), nextUserId_(options_.firstUserId) {
    // The clock and the log get defaults here, so the rest of the code calls both without testing
    // for an empty function.
    if (!options_.serverTime) options_.serverTime = [] { return static_cast<uint32_t>(std::time(nullptr)); };
    if (!options_.log)
        options_.log = [](const std::string& s) { std::fprintf(stderr, "devserver: %s\n", s.c_str()); };
}

DevServer::~DevServer() {
    for (Client& c : clients_) ::close(c.fd);
}

bool DevServer::start() {
    std::string missing;
    // A failed load is not fatal: tablesLoaded_ stays false, and prepareVillage() and
    // otherVillage() then fall back to the new player's village.
    tablesLoaded_ =
        tables_.load(options_.tablesDir.empty() ? DEVSERVER_TABLES_DIR : options_.tablesDir, &missing);
    // Every village streamed is then the new player's.
    if (!tablesLoaded_) say("cannot read " + missing + ", streaming the new player's village");
    // Must follow the loading of the tables, because prepareVillage() chooses the village by
    // tablesLoaded_.
    if (options_.homeVillage) prepareVillage();
    // The shard listener is opened only once the login listener is, so false can mean that one or
    // both are not listening.
    return login_.open(options_.loginPort) && shard_.open(options_.shardPort);
}

// Villages of other players are rebuilt from their seed on demand instead of being stored; a
// battle log therefore needs to hold only the seed for a later replay or revenge. Without the
// tables the seed has no effect.
FixtureVillage DevServer::otherVillage(uint32_t seed) const {
    VillageFixtureOptions options = options_.village;
    options.seed = seed;
    options.name = "Neighbour";
    return tablesLoaded_ ? buildVillage(tables_, options) : newPlayerVillage(options.name);
}

// Returns a copy made under the lock, so the caller can read it while the loop records the next
// battle.
BattleReport DevServer::lastBattle() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return battle_;
}

// Folds one battle message into battle_ and logs it. Each case checks the frame's size before
// reading its fields; a frame that is too short gives false, like a foreign message, and handle()
// then tries its other handlers.
bool DevServer::recordBattle(const Bytes& frame) {
    FrameView v{&frame};
    char line[160];
    std::lock_guard<std::mutex> lock(mutex_);
    switch (v.id()) {
        case protocol::MSG_BATTLE_BEGIN:
            if (frame.size() < sizeof(protocol::battle_begin_request)) return false;
            // Clears the whole report, so the deployments, hits and end mark of the battle before
            // do not run into this one.
            battle_ = {};
            battle_.defender = v.u32(4);
            battle_.conquer = v.u32(8);
            // The stake for a defeat is signed: the wire value 0xFFFFFFF4 is read as -12.
            battle_.defeat = static_cast<int32_t>(v.u32(12));
            battle_.seed = v.u32(16);
            std::snprintf(line, sizeof line, "shard: battle begins: defender %u, stakes %u/%d, seed %u",
                          battle_.defender, battle_.conquer, battle_.defeat, battle_.seed);
            break;
        case protocol::MSG_BATTLE_DEPLOY: {
            if (frame.size() < sizeof(protocol::battle_deploy_request)) return false;
            protocol::user_tape_node_record_entry node{};
            // Copied instead of cast, since the bytes after the message header need not be aligned
            // for the struct.
            std::memcpy(&node, frame.data() + sizeof(protocol::nullmsg), sizeof node);
            battle_.deployments.push_back(node);
            std::snprintf(line, sizeof line,
                          "shard: deployment at frame %u: kind %u type %u level %u at (%.1f, %.1f)",
                          node.frame, node.kind, node.type, node.level, static_cast<double>(node.x),
                          static_cast<double>(node.y));
            break;
        }
        case protocol::MSG_BATTLE_PROGRESS:
            if (frame.size() < sizeof(protocol::battle_progress_request)) return false;
            // Only the number of hits is kept; the building, loot and stars of a hit appear in the
            // log line alone, and the totals come with the battle's end.
            ++battle_.hits;
            std::snprintf(line, sizeof line,
                          "shard: battle hit: building %u, gold %u, elixir %u, %u%%, %u stars", v.u32(4),
                          v.u32(8), v.u32(12), v.u8(24), v.u8(25));
            break;
        case protocol::MSG_BATTLE_END:
            if (frame.size() < sizeof(protocol::battle_end_request)) return false;
            battle_.ended = true;
            battle_.progress = v.u8(4);
            battle_.stars = v.u8(5);
            // One signed byte, so 0xF6 means a loss of 10 trophies. Three single bytes come before
            // the loot, which is why gold and elixir start at the odd offsets 7 and 11.
            battle_.trophies = static_cast<int8_t>(v.u8(6));
            battle_.gold = v.u32(7);
            battle_.elixir = v.u32(11);
            std::snprintf(
                line, sizeof line,
                "shard: battle ends: %u%%, %u stars, trophies %d, gold %u, elixir %u, %zu deployments",
                battle_.progress, battle_.stars, battle_.trophies, battle_.gold, battle_.elixir,
                battle_.deployments.size());
            break;
        default:
            return false;
    }
    say(line);
    return true;
}

std::vector<ServerBattleLog> DevServer::logs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return logs_;
}

// The caller must hold mutex_ and keep it while using the result: the pointer leads into logs_,
// and adding a log can move the elements. Null when no log has the id.
const ServerBattleLog* DevServer::findLog(uint32_t id) const {
    for (const ServerBattleLog& l : logs_)
        if (l.record.id == id) return &l;
    return nullptr;
}

// Called after recordBattle() has returned, because both take mutex_. The lock covers the check,
// the new log and the copy of the attacks, and is released before anything is logged or sent.
void DevServer::keepBattleLog(Client& c) {
    std::vector<ServerBattleLog> attacks;
    uint32_t id = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Searched opponents get ids from firstUserId + 1000 upwards, one per search. With
        // firstUserId 10001 and two searches, defenders 11001 and 11002 are kept, while 11003 or a
        // visited player's id is not.
        const uint32_t first = options_.firstUserId + 1000;
        if (!battle_.ended || battle_.defender < first || battle_.defender >= first + searches_) return;
        id = nextLogId_++;
        // The seed is the village seed plus the defender's id, the same sum the search used, so a
        // replay rebuilds the village that was fought.
        logs_.push_back(recordedLog(id, battle_, c.uid, options_.village.name,
                                    options_.village.seed + battle_.defender, options_.serverTime()));
        for (const ServerBattleLog& l : logs_)
            if (!l.defence) attacks.push_back(l);
    }
    char line[96];
    std::snprintf(line, sizeof line, "shard: battle kept as attack log %u, %zu attack logs", id,
                  attacks.size());
    say(line);
    // The attack lists go out again whole: the client replaces its lists.
    const auto frames = logStream(attacks, c.uid, options_.village.name);
    // The frames are picked by position, so this depends on the order in which logStream() builds
    // them.
    reply(c, frames[0].id, frames[0].payload);
    reply(c, frames[2].id, frames[2].payload);
}

// Streams a kept battle, or answers with an error when the log is unknown or its two users differ
// from those asked for. An empty frame list stands for both failures. handle() has checked the
// frame's size before the call.
void DevServer::replay(Client& c, const Bytes& frame) {
    FrameView v{&frame};
    const uint32_t attacker = v.u32(4), defender = v.u32(8), id = v.u32(12);
    std::vector<StreamFrame> frames;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const ServerBattleLog* log = findLog(id);
        // Gives the log as a record with both users filled in for this client; with no log an
        // empty record takes its place and the test below fails on the null pointer.
        const BattleLogRecord r = log ? playerLog(*log, c.uid, options_.village.name) : BattleLogRecord{};
        if (log && r.attacker.uid == attacker && r.defender.uid == defender) {
            const FixtureVillage other = otherVillage(log->otherSeed);
            // In a defence log the home village was the one attacked and the rebuilt village is
            // the attacker's; in an attack log the two swap places.
            const FixtureVillage& defending = log->defence ? village_ : other;
            const FixtureVillage& attacking = log->defence ? other : village_;
            frames =
                replayStream(defending, StreamOwner{"", r.defender.uid}, attacking,
                             StreamOwner{"", r.attacker.uid}, options_.serverTime(), log->tape, log->seconds);
        }
    }
    char line[128];
    std::snprintf(line, sizeof line, "shard: replay of log %u (attacker %u, defender %u): %s", id, attacker,
                  defender, frames.empty() ? "not held" : "streamed");
    say(line);
    if (frames.empty()) {
        reply(c, protocol::MSG_PLAYBACK_ERROR, {});
        return;
    }
    for (const StreamFrame& f : frames) reply(c, f.id, f.payload);
}

// Grants a revenge only for a defence log whose attacker is the user named in the request. The
// seed doubles as the verdict: 0 means refused, so a log with an otherSeed of 0 is refused too.
void DevServer::revenge(Client& c, const Bytes& frame) {
    FrameView v{&frame};
    const uint32_t attacker = v.u32(4), id = v.u32(8);
    uint32_t seed = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const ServerBattleLog* log = findLog(id);
        if (log && log->defence && log->record.attacker.uid == attacker) seed = log->otherSeed;
    }
    char line[96];
    std::snprintf(line, sizeof line, "shard: revenge on %u for log %u: %s", attacker, id,
                  seed ? "granted" : "refused");
    say(line);
    // Any other result than 0 tells the client why not; 1 names no reason.
    reply(c, protocol::MSG_REVENGE_CONFIRM, revengeConfirm(attacker, id, seed ? 0 : 1));
    // The confirmation has already gone out at this point; a granted revenge is followed by the
    // attacker's village, streamed in the same role as a searched opponent.
    if (seed == 0) return;
    for (const StreamFrame& f : villageStream(otherVillage(seed), StreamRole::Match,
                                              StreamOwner{"", attacker}, options_.serverTime()))
        reply(c, f.id, f.payload);
}

// Starts from the new player's village and replaces it with the full one when that is wanted and
// the tables are there. The extra start contents apply only when newPlayer is set, so the fallback
// for missing tables is built with the defaults.
void DevServer::prepareVillage() {
    village_ = newPlayerVillage(options_.village.name,
                                options_.newPlayer ? options_.newPlayerStart : NewPlayerStart{});
    if (!options_.newPlayer && tablesLoaded_)
        village_ = buildVillage(tables_, options_.village, options_.roomToGrow);
    char line[160];
    std::snprintf(line, sizeof line,
                  "village: hall %u, %zu buildings (%zu walls), %zu obstacles, gold %u, elixir %u",
                  village_.hallLevel, village_.buildings.size(), village_.count(Game::kBuildingWall),
                  village_.obstacles.size(), village_.gold(), village_.elixir());
    say(line);
}

// recordBattle() calls this with mutex_ held. The log function must therefore not call received(),
// logs(), lastBattle() or forgetReceived(), which would wait for the same mutex forever.
void DevServer::say(const std::string& line) { options_.log(line); }

// Serials count from 0 and are not reset: after seven requests, numbered 0 to 6, this returns 7,
// the serial the next one will get.
uint64_t DevServer::forgetReceived() {
    std::lock_guard<std::mutex> lock(mutex_);
    received_.clear();
    return receivedCount_;
}

std::vector<DevServer::Received> DevServer::received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {received_.begin(), received_.end()};
}

// A negative descriptor means there was no connection to take. The new client's uid stays 0 until
// it enters the game on the shard.
void DevServer::accept(Listener& l, Role role) {
    int fd = l.accept(0);
    if (fd < 0) return;
    clients_.push_back(Client{fd, role, {}, {}});
    say(role == Role::Login ? "login client connected" : "shard client connected");
}

// The poll list has a fixed layout: the login listener at 0, the shard listener at 1, and client i
// at i + 2.
void DevServer::runOnce(int timeoutMs) {
    std::vector<pollfd> fds;
    fds.push_back({login_.fd(), POLLIN, 0});
    fds.push_back({shard_.fd(), POLLIN, 0});
    // POLLOUT is asked for only while replies wait. An idle socket is nearly always writable, so
    // asking every time would make poll return at once and the loop spin.
    for (const Client& c : clients_)
        fds.push_back({c.fd, static_cast<short>(c.out.empty() ? POLLIN : POLLIN | POLLOUT), 0});
    int r = ::poll(fds.data(), fds.size(), timeoutMs);
    // Covers both a timeout and a failed or interrupted poll; the next pass simply polls again.
    if (r <= 0) return;
    // Clients first (indices stay valid), then new connections.
    std::vector<Client> kept;
    for (size_t i = 0; i < clients_.size(); ++i) {
        Client& c = clients_[i];
        bool keep = true;
        if (fds[i + 2].revents & POLLOUT) keep = flush(c);
        // Everything except POLLOUT leads to serve(), hang-ups and errors included, because its
        // recv then reports the end or the error and the client is dropped.
        if (keep && (fds[i + 2].revents & ~POLLOUT)) keep = serve(c);
        if (keep)
            kept.push_back(std::move(c));
        else
            ::close(c.fd);
    }
    clients_ = std::move(kept);
    // accept() appends to clients_, so it has to wait until the loop above no longer relies on
    // matching indices.
    if (fds[0].revents & POLLIN) accept(login_, Role::Login);
    if (fds[1].revents & POLLIN) accept(shard_, Role::Shard);
}

// The flag is looked at between passes, so an idle server notices it after about 20 ms at most.
void DevServer::run(const std::atomic<bool>& stop) {
    while (!stop.load()) runOnce(20);
}

// Does one read of up to 4096 bytes, then handles every complete frame gathered so far. Bytes left
// in the socket make the next poll report it again.
bool DevServer::serve(Client& c) {
    uint8_t buf[4096];
    ssize_t n = ::recv(c.fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    // Zero is the peer's orderly close; a negative value here is a real error, as the harmless
    // ones returned above.
    if (n <= 0) {
        say("client closed");
        return false;
    }
    // Appended to what was left over, since TCP may deliver a frame in pieces or several frames
    // together.
    c.in.insert(c.in.end(), buf, buf + n);
    for (;;) {
        bool broken = false;
        auto frame = cutFrame(c.in, broken);
        if (broken) {
            say("illegal frame length, dropping client");
            return false;
        }
        if (!frame) return true;
        handle(c, *frame);
        // Checked after each frame, so the answers to one request may pass the 1,048,576 byte
        // limit before the client is dropped.
        if (c.out.size() > kMaxUnsent) {
            say("client does not read its replies, dropping client");
            return false;
        }
    }
}

// Queued, then as much as the socket takes now; the rest goes when poll says it can.
void DevServer::reply(Client& c, uint16_t id, const Bytes& payload) {
    Bytes wire = wireFrame(id, payload);
    c.out.insert(c.out.end(), wire.begin(), wire.end());
    // The result is not used here. After a failed send the bytes stay in c.out, so the next pass
    // asks for POLLOUT and meets the failure where the client can be removed.
    flush(c);
}

bool DevServer::flush(Client& c) {
    size_t sent = 0;
    while (sent < c.out.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error code; otherwise SIGPIPE
        // would end the process by default.
        ssize_t n = ::send(c.fd, c.out.data() + sent, c.out.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        // The socket's buffer is full: stop without an error and keep the rest. Of 10000 queued
        // bytes with 6000 taken, the last 4000 move to the front of c.out.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n <= 0) {
            say("send failed, dropping client");
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    c.out.erase(c.out.begin(), c.out.begin() + static_cast<std::ptrdiff_t>(sent));
    return true;
}

// Records the frame, then answers by role and id. A case that returns has dealt with the message;
// one that breaks, mostly for a frame that is too short, goes on to the handlers after the switch
// and at last to the "unhandled" line.
void DevServer::handle(Client& c, const Bytes& frame) {
    FrameView v{&frame};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Stored before any answer is sent, so a thread that has seen the reply also finds the
        // request in received().
        received_.push_back({c.role, v.id(), v.length(), frame, receivedCount_++});
        if (received_.size() > kKeptRequests) received_.pop_front();
    }
    uint16_t id = v.id();
    if (id == 0x0011) return;
    char line[96];
    if (c.role == Role::Login) {
        if (id == 0x001F && frame.size() >= 72) {
            // Every accepted login gets a fresh id, even when the same device logs in again.
            uint32_t uid = nextUserId_++;
            reply(c, 0x0016, loginReply(uid, "127.0.0.1", shard_.port(), options_.version));
            std::snprintf(line, sizeof line, "login: user %u sent to shard port %u", uid, shard_.port());
            say(line);
            return;
        }
    } else {
        switch (id) {
            case 0x0BA0: {
                // The mark belongs to the server, not to the client: only the first content
                // request since the start gets the account state, and the content exchange is left
                // out for it.
                if (options_.underAttackSeconds != 0 && !underAttackSent_) {
                    underAttackSent_ = true;
                    reply(c, 0x0021, accountState(3, options_.underAttackSeconds));
                    std::snprintf(line, sizeof line, "shard: village under attack for %u s",
                                  options_.underAttackSeconds);
                    say(line);
                    return;
                }
                const unsigned n = v.u16(4);
                unsigned replaced = 0;
                // Entries of 48 bytes start at offset 6: a name of 32 bytes, then an MD5 digest of
                // 16. The count comes from the client, so the frame's size bounds the loop as
                // well: a frame of 102 bytes holds two entries even if it claims five.
                for (unsigned i = 0;
                     i < n && 6 + 48 * (i + 1) <= frame.size() && !options_.contentDir.empty(); ++i) {
                    std::string name = v.text(6 + 48 * i, 32);
                    // The name is joined to a directory path below, so only names the game itself
                    // knows as content files are opened.
                    if (!Game::is_known_content_file(name.c_str())) continue;
                    std::ifstream in(options_.contentDir + "/" + name, std::ios::binary);
                    // A file that the content directory lacks is passed over, and the client keeps
                    // its own.
                    if (!in) continue;
                    Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                    if (data.size() > Game::kMaxContentFileSize) continue;
                    uint8_t digest[16];
                    MD5_CTX md5;
                    MD5Init(&md5);
                    if (!data.empty()) MD5Update(&md5, data.data(), data.size());
                    MD5Final(digest, &md5);
                    if (std::memcmp(digest, frame.data() + 6 + 48 * i + 32, 16) == 0) continue;
                    reply(c, 0x0BA1, contentFile(name, data));
                    ++replaced;
                }
                std::snprintf(line, sizeof line, "shard: %u content digests, %u files replaced", n, replaced);
                say(line);
                // Sent even when no file was replaced, since it closes the content exchange.
                reply(c, 0x0BA2, {});
                return;
            }
            case protocol::MSG_ATTACK_POLL:
                if (frame.size() < sizeof(protocol::under_attack_poll)) break;
                std::snprintf(line, sizeof line, "shard: under-attack poll from user %u", v.u32(4));
                say(line);
                return;
            case 0x0B50:
                if (frame.size() < 76) break;
                reply(c, 0x0B51, tokenLoginReply(0, options_.channelUid, 0));
                say("shard: quorbel channel login accepted");
                return;
            case 0x0020: {
                if (frame.size() < 80) break;
                // Read once, so the server time, the village and the end of the stream all carry
                // the same moment.
                uint32_t now = options_.serverTime();
                reply(c, 0x0013, serverTime(now));
                if (options_.homeVillage) {
                    // The player record carries the device id as sent and the user id.
                    const StreamOwner owner{v.text(8, 64), v.u32(4)};
                    for (const StreamFrame& f : villageStream(village_, StreamRole::Home, owner, now, false))
                        reply(c, f.id, f.payload);
                    for (const StreamFrame& f : commerceStream(village_)) reply(c, f.id, f.payload);
                    // A village with a clan castle is in the fixture's clan.
                    if (village_.count(15) != 0) {
                        for (const StreamFrame& f : clanStream(clan_, now)) reply(c, f.id, f.payload);
                        for (const StreamFrame& f : mailStream(now)) reply(c, f.id, f.payload);
                    }
                    // Copied under the lock and sent after it is released, so replies do not hold
                    // up threads that read the logs.
                    std::vector<ServerBattleLog> logs;
                    {
                        std::lock_guard<std::mutex> lock(mutex_);
                        // The fixture's raids are placed against the first login's logout time.
                        if (!fixtureLogsMade_ && village_.awaySeconds != 0) {
                            // Lies below the ids of searched opponents: with firstUserId 10001 the
                            // neighbour is 10901 and the first search gives 11001.
                            const uint32_t neighbour = options_.firstUserId + 900;
                            const auto fixture = fixtureLogs(neighbour, options_.village.seed + neighbour,
                                                             now - village_.awaySeconds);
                            // Put in front, so battles fought before this login stay behind the
                            // fixture's raids.
                            logs_.insert(logs_.begin(), fixture.begin(), fixture.end());
                        }
                        // Set even when no raids were made, so the decision falls once, at the
                        // first login with a home village.
                        fixtureLogsMade_ = true;
                        logs = logs_;
                    }
                    if (!logs.empty())
                        for (const StreamFrame& f : logStream(logs, v.u32(4), options_.village.name))
                            reply(c, f.id, f.payload);
                }
                // Kept for later requests on this connection that do not carry the id, such as
                // clan requests and replays; until now it was 0, which is why the log stream above
                // reads the id from the frame.
                c.uid = v.u32(4);
                reply(c, 0x00FF, endOfStream(now));
                std::snprintf(line, sizeof line, "shard: user %u entered, end of stream", v.u32(4));
                say(line);
                return;
            }
            case protocol::MSG_MATCH_REQUEST:
            case protocol::MSG_VISIT_REQUEST: {
                if (frame.size() < sizeof(protocol::id_request)) break;
                const bool search = id == protocol::MSG_MATCH_REQUEST;
                // A search invents the next opponent, while a visit uses the id asked for. Both
                // derive the seed from that id, so visiting a searched opponent shows the same
                // village again.
                const uint32_t uid = search ? options_.firstUserId + 1000 + searches_++ : v.u32(4);
                const FixtureVillage other = otherVillage(options_.village.seed + uid);
                for (const StreamFrame& f :
                     villageStream(other, search ? StreamRole::Match : StreamRole::Visit,
                                   StreamOwner{"", uid}, options_.serverTime()))
                    reply(c, f.id, f.payload);
                std::snprintf(line, sizeof line, "shard: %s user %u: %zu buildings",
                              search ? "search found" : "visit of", uid, other.buildings.size());
                say(line);
                return;
            }
            case protocol::MSG_CLAN_HISTORY_REQUEST:
            case protocol::MSG_CLAN_DONATE:
            case protocol::MSG_CLAN_APPROVE_JOIN:
            case 0x0200:
            case 0x0202:
            case 0x0204:
            case 0x0205:
            case 0x0209:
            case 0x020A:
            case 0x020B:
            case 0x020C:
            case 0x020D:
            case 0x020E:
            case 0x0210:
            case 0x0211:
            case 0x0212:
            case 0x0500:
            case 0x0502: {
                // The user id and name come from the connection and the options; the clan is one
                // object shared by all clients.
                const auto answer =
                    clanAnswer(clan_, frame, c.uid, options_.village.name, options_.serverTime());
                // Logged before the pushes go out, so a client that has them finds the line.
                std::snprintf(line, sizeof line, "shard: clan request 0x%04x, %zu pushes", id, answer.size());
                say(line);
                for (const StreamFrame& f : answer) reply(c, f.id, f.payload);
                return;
            }
            case protocol::MSG_PLAYBACK_REQUEST:
                if (frame.size() < sizeof(protocol::playback_request)) break;
                replay(c, frame);
                return;
            case protocol::MSG_REVENGE_REQUEST:
                if (frame.size() < sizeof(protocol::revenge_request)) break;
                revenge(c, frame);
                return;
            default:
                if (recordBattle(frame)) {
                    // Reached only when the end report was long enough to be recorded, so a
                    // cut-off report creates no log.
                    if (id == protocol::MSG_BATTLE_END) keepBattleLog(c);
                    return;
                }
                break;
        }
    }
    if (c.role == Role::Shard) {
        std::vector<StreamFrame> answers;
        std::string answered;
        // Tried in order until one accepts the frame. The hero and commerce handlers work on
        // village_ itself, so a change they make shows in the home village streamed at the next
        // login.
        if (heroAnswer(frame, tables_, village_, answers, answered) ||
            commerceAnswer(frame, tables_, village_, answers, answered) ||
            prayerAnswer(frame, prayer_, answers, answered)) {
            say(answered);
            for (const StreamFrame& f : answers) reply(c, f.id, f.payload);
            return;
        }
        // These requests are logged without an answer; an empty line means that the frame is not
        // of that kind.
        std::string request = constructionRequestLine(frame);
        if (request.empty()) request = heroRequestLine(frame);
        if (!request.empty()) {
            say(request);
            return;
        }
    }
    // Anything left over is only logged: the client gets no reply and stays connected.
    std::snprintf(line, sizeof line, "%s: unhandled msg 0x%04x (%u bytes)",
                  c.role == Role::Login ? "login" : "shard", id, v.length());
    say(line);
}

}  // namespace devserver
