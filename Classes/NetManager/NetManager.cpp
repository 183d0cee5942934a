/*
 * Runs the client's single link in two stages: a login server chosen from the configured list
 * answers with a user id, the shard's address and the server's version, then the link is replaced
 * by one to the shard. The start calls only begin a connect and the poll calls move it on; the
 * blocking forms loop over the same steps. Afterwards update sends heartbeats and passes received
 * frames to the dispatcher. The login table must be loaded before a login starts, and the shard
 * connect uses the address stored from the login reply.
 */
#include "NetManager/NetManager.h"

#include <arpa/inet.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include <engine/log.h>

#include "Base/TimeUtil.h"
#include "DataManager/XMLParser.h"
#include "NetManager/Frame.h"
#include "NetManager/MessageDispatch.h"
#include "NetManager/NetUtil.h"
#include "NetManager/Scrambler.h"
#include "Protocol/Home.h"

namespace Game {

namespace {

std::string joinPath(char const* dir, char const* file) {
    std::string path = dir ? dir : "";
    if (!path.empty() && path.back() != '/') path += '/';
    return path + (file ? file : "");
}

std::string dotted(uint32_t ip) {
    char text[INET_ADDRSTRLEN] = {0};
    in_addr a{};
    a.s_addr = ip;
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

// The IPv4 address (network order) of a host name; false, logged, when it has none.
bool resolveDomain(const char* domain, uint32_t& ip) {
    // The lookup blocks the calling thread. Its text lies in a static buffer which the next lookup
    // overwrites, so it is turned into a number at once.
    const char* resolved = domain_lookup(domain);
    in_addr a{};
    if (!resolved || inet_pton(AF_INET, resolved, &a) != 1) {
        engine::log("domain config error:%s", domain);
        return false;
    }
    ip = a.s_addr;
    return true;
}

// Opens dir/file and returns its root, logging the configuration messages.
XMLParser::Node* openConfig(XMLParser& parser, char const* dir, char const* file) {
    std::string path = joinPath(dir, file);
    parser.open(path.c_str());
    XMLParser::Node* root = parser.rootNode();
    if (!root) engine::log("not found `root` node\n");
    return root;
}

// The `node` element of dir/file (uid.xml, version.xml), logging what is missing.
XMLParser::Node* openConfigNode(XMLParser& parser, char const* dir, char const* file) {
    XMLParser::Node* root = openConfig(parser, dir, file);
    if (!root) return nullptr;
    XMLParser::Node* node = parser.childNode(root, "node");
    if (!node) engine::log("not found `node` node\n");
    return node;
}

// A frame the connection cut: a malloc block, freed when its owner goes.
struct FreeFrame {
    void operator()(char* p) const { std::free(p); }
};
using ReceivedFrame = std::unique_ptr<char, FreeFrame>;

// The block must hold at least the four header bytes. The length in them counts the whole frame,
// header included.
uint16_t frameLength(const ReceivedFrame& frame) {
    protocol::nullmsg head;
    std::memcpy(&head, frame.get(), sizeof head);
    return head.len;
}

}  // namespace

NetManager::NetManager() = default;

NetManager::~NetManager() { destroyConnection(); }

// The two login flags go with the connection: a stale loginPending_ would keep msgReceive from
// reading the next link, and a stale loginRequestSent_ would make finishLoginConnect skip the
// request.
void NetManager::destroyConnection() {
    connection.reset();
    loginPending_ = false;
    loginRequestSent_ = false;
}

// Fails on the login or uid table alone. A failure with brokenConfig_ still null means that
// login.xml was read but an entry in it had no address that could be used.
bool NetManager::init(char const* dir) {
    brokenConfig_ = nullptr;
    // The scrambler key is a setting beside the server list; without the file the default stays.
    if (!loadScramblerKey(dir, "scrambler.xml"))
        engine::log("scrambler key config error, default key kept\n");
    if (!initLoginTable(dir, "login.xml")) return false;
    return initUidTable(dir, "uid.xml");
}

bool NetManager::initLoginTable(char const* dir, char const* file) {
    // Every session reads the file again: the list is the file's, not the sum of all reads.
    loginServers.clear();
    loginServerIndex = SIZE_MAX;
    XMLParser parser;
    XMLParser::Node* root = openConfig(parser, dir, file);
    if (!root) {
        // Only the pointer is stored, so the name must outlive its use through getBrokenConfig;
        // init passes string literals.
        brokenConfig_ = file;
        return false;
    }
    for (XMLParser::Node* n = parser.childNode(root, "login"); n; n = parser.nextNode(n, "login")) {
        uint32_t ip = 0;
        if (const char* text = parser.nodeValueString(n, "ip")) {
            in_addr a{};
            if (inet_pton(AF_INET, text, &a) == 1) ip = a.s_addr;
        }
        // Read whole and in range: a number past `int` must not wrap into a valid port.
        const char* written = parser.nodeValueString(n, "port");
        char* end = nullptr;
        errno = 0;
        const unsigned long number = written ? std::strtoul(written, &end, 10) : 0;
        // strtoul stops quietly at the first character it cannot use and negates a number with a
        // minus sign instead of refusing it. The end test therefore rejects "8000x", the sign test
        // "-1", and the bounds 0 and 65536.
        if (!written || end == written || *end != '\0' || errno == ERANGE || written[0] == '-' ||
            number < 1 || number > 65535) {
            engine::log("login port out of range:%s, entry skipped\n", written ? written : "");
            continue;
        }
        uint16_t port = htons(static_cast<uint16_t>(number));
        // A bad port costs one entry, but an entry with neither a parsable ip nor a domain that
        // resolves fails the whole table.
        if (ip == 0) {
            const char* domain = parser.nodeValueString(n, "domain");
            if (!domain) {
                engine::log("ip and domain MUST config one at least");
                return false;
            }
            if (!resolveDomain(domain, ip)) return false;
        }
        protocol::network_address entry{};
        entry.ip = ip;
        entry.port = port;
        loginServers.push_back(entry);
    }
    return true;
}

bool NetManager::initUidTable(char const* dir, char const* file) {
    XMLParser parser;
    XMLParser::Node* node = openConfigNode(parser, dir, file);
    if (!node) {
        brokenConfig_ = file;
        return false;
    }
    const char* uid = parser.nodeValueString(node, "uid");
    fixedUid = uid ? static_cast<unsigned int>(std::strtoul(uid, nullptr, 10)) : 0;
    return true;
}

bool NetManager::initVersionTable(char const* dir, char const* file) {
    XMLParser parser;
    XMLParser::Node* node = openConfigNode(parser, dir, file);
    if (!node) return false;
    const char* version = parser.nodeValueString(node, "version");
    if (!version) {
        engine::log("not found `version` property\n");
        return false;
    }
    const char* url = parser.nodeValueString(node, "download_url");
    if (!url) {
        engine::log("not found `download url` property\n");
        return false;
    }
    // Both properties were checked first, so a failed read leaves the earlier values in place. The
    // copy is cut to the buffer: a version keeps at most 15 characters.
    std::snprintf(localVersion, sizeof localVersion, "%s", version);
    std::snprintf(downloadUrl, sizeof downloadUrl, "%s/%d", url, 5);
    return true;
}

void NetManager::destroyLoginTable() {
    loginServers.clear();
    loginServerIndex = SIZE_MAX;
}

std::string NetManager::getUUID() const { return std::string(uuid, strnlen(uuid, sizeof uuid)); }

bool NetManager::startLoginLoginServer(char const* id) {
    destroyConnection();
    // The clock picks the server: with three entries, a time of 1001 gives index 2. An empty list
    // leaves connection null and ends in the failure below.
    if (!loginServers.empty()) {
        // Kept: the clock is corrected by the login reply, so the parity may differ afterwards.
        loginServerIndex = nowtime() % loginServers.size();
        const protocol::network_address& server = loginServers[loginServerIndex];
        connection = std::make_unique<TCPClient>();
        if (!connection->startConnect(server.ip, server.port, connectTimeout_)) {
            engine::log("unreachable login svr:%s,%d\n", dotted(server.ip).c_str(), ntohs(server.port));
            destroyConnection();
        }
    }
    if (connection == nullptr) {
        engine::log("login failure\n");
        return false;
    }
    // The id is copied because the request goes out only when the connect ends, perhaps many
    // frames after the caller's string is gone.
    copyField(uuid, sizeof uuid, id);
    // One overall deadline: a peer that trickles bytes cannot hold the loading for ever.
    loginDeadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(loginDeadlineMs_);
    // Set before the connect is finished: a failure there runs destroyConnection, which must be
    // able to clear the flag again.
    loginPending_ = true;
    // A peer that answers at once is connected now; any other finishes while the reply is awaited.
    return finishLoginConnect(0) != LoginWait::Failed;
}

// May be called repeatedly during a login. Once the request is sent it answers Done at once, so
// each connection carries one request.
NetManager::LoginWait NetManager::finishLoginConnect(int waitMillis) {
    if (connection == nullptr) return LoginWait::Failed;
    if (loginRequestSent_) return LoginWait::Done;
    const TCPClient::ConnectStep step = connection->waitConnect(waitMillis);
    // The entry is looked up afresh on each call, so the login table must not be reread or cleared
    // between the start and the sending of the request.
    const protocol::network_address& server = loginServers[loginServerIndex];
    if (step == TCPClient::ConnectStep::Pending) return LoginWait::Pending;
    if (step == TCPClient::ConnectStep::Failed) {
        engine::log("unreachable login svr:%s,%d\n", dotted(server.ip).c_str(), ntohs(server.port));
        destroyConnection();
        engine::log("login failure\n");
        return LoginWait::Failed;
    }
    engine::log("success to attach login svr:%s,%d, fd:%d\n", dotted(server.ip).c_str(), ntohs(server.port),
                connection->fd());
    auto request = protocol::headed<protocol::login_request>(protocol::MSG_LOGIN_REQUEST);
    std::memcpy(request.uuid, uuid, sizeof uuid);
    request.platform = protocol::kPlatform;
    send(request);
    loginRequestSent_ = true;
    return LoginWait::Done;
}

bool NetManager::loginLoginServer(char const* id) { return startLoginLoginServer(id) && waitLoginReply(); }

// Pending comes back after an unfinished connect, an interrupted poll or an incomplete frame. Each
// pass measures what is left to the same deadline, so repeating does not lengthen the wait.
bool NetManager::waitLoginReply() {
    for (;;) {
        const LoginWait w = readLoginReply(true);
        if (w == LoginWait::Pending) continue;
        loginPending_ = false;
        return w == LoginWait::Done;
    }
}

NetManager::LoginWait NetManager::pollLoginReply() {
    const LoginWait w = readLoginReply(false);
    if (w != LoginWait::Pending) loginPending_ = false;
    return w;
}

NetManager::LoginWait NetManager::readLoginReply(bool block) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(loginDeadline_ -
                                                                      std::chrono::steady_clock::now());
    if (connection != nullptr && !loginRequestSent_) {
        // Still connecting: the connect's own time-out ends it, the login's deadline too.
        const LoginWait w =
            finishLoginConnect(block ? static_cast<int>(std::max<long long>(left.count(), 0)) : 0);
        if (w == LoginWait::Failed) return w;
        if (w == LoginWait::Pending) {
            if (left.count() > 0) return LoginWait::Pending;
            engine::log("login timeout\n");
            return LoginWait::Failed;
        }
        // The connect used up part of the time, so the rest is measured again: of 30000 ms, a
        // connect of 4000 leaves at most 26000 for the reply.
        left = std::chrono::duration_cast<std::chrono::milliseconds>(loginDeadline_ -
                                                                     std::chrono::steady_clock::now());
    }
    if (!usable()) {
        engine::log("login receive failure\n");
        return LoginWait::Failed;
    }
    // This must come before the poll, which takes a negative time-out as waiting without end.
    if (left.count() <= 0) {
        engine::log("login timeout\n");
        return LoginWait::Failed;
    }
    pollfd p{connection->fd(), POLLIN, 0};
    int r = ::poll(&p, 1, block ? static_cast<int>(left.count()) : 0);
    if (r < 0) {
        if (interrupted()) return LoginWait::Pending;
        engine::log("select operate failure:%d,%s, fd:%d\n", errno, strerror(errno), connection->fd());
        return LoginWait::Failed;
    }
    if (r == 0) {
        if (!block) return LoginWait::Pending;
        engine::log("login timeout\n");
        return LoginWait::Failed;
    }
    ReceivedFrame frame(connection->receive());
    // Tested before the frame is looked at: a link that is no longer usable ends the login even
    // when a frame came with it.
    if (!usable()) {
        engine::log("login receive failure\n");
        return LoginWait::Failed;
    }
    if (!frame) return LoginWait::Pending;
    uint16_t len = frameLength(frame);
    FrameReader reader(frame.get(), len);
    uint16_t id = reader.id();
    if (id == protocol::MSG_ERROR) return LoginWait::Failed;
    if (id != protocol::MSG_LOGIN_REPLY) {
        engine::log("receive error msg:%d\n", id);
        return LoginWait::Failed;
    }
    protocol::login_reply reply{};
    if (!reader.record(reply)) {
        engine::log("short login reply:%u\n", static_cast<unsigned>(len));
        return LoginWait::Failed;
    }
    userId = reply.userId;
    shard = reply.shard;
    // The text comes off the wire and may fill its array, yet domain_lookup needs a terminated
    // string.
    shard.domain[sizeof shard.domain - 1] = 0;
    std::memset(serverVersion, 0, sizeof serverVersion);
    std::memcpy(serverVersion, reply.version, sizeof serverVersion - 1);
    return userId != 0 ? LoginWait::Done : LoginWait::Failed;
}

bool NetManager::loginShardServer() {
    if (!startShardServer()) return false;
    for (;;) {
        const LoginWait w = pollShardServer(std::numeric_limits<int>::max());
        if (w != LoginWait::Pending) return w == LoginWait::Done;
    }
}

bool NetManager::startShardServer() {
    destroyConnection();
    connection = std::make_unique<TCPClient>();
    if (shard.ip == 0) {
        shard.domain[sizeof shard.domain - 1] = 0;
        uint32_t ip = 0;
        if (!resolveDomain(shard.domain, ip)) return false;
        // The resolved address is kept in shard, so a reconnect needs no second lookup until
        // another login reply overwrites it.
        shard.ip = ip;
        engine::log("use domain:%s to connect shard:%s", shard.domain, dotted(ip).c_str());
    }
    if (connection->startConnect(shard.ip, shard.port, connectTimeout_)) return true;
    engine::log("unreachable shard:%s,%d\n", dotted(shard.ip).c_str(), ntohs(shard.port));
    return false;
}

NetManager::LoginWait NetManager::pollShardServer(int waitMillis) {
    if (connection == nullptr) return LoginWait::Failed;
    switch (connection->waitConnect(waitMillis)) {
        case TCPClient::ConnectStep::Pending:
            return LoginWait::Pending;
        case TCPClient::ConnectStep::Done:
            engine::log("success to attach shard svr:%s,%d\n", dotted(shard.ip).c_str(), ntohs(shard.port));
            return LoginWait::Done;
        case TCPClient::ConnectStep::Failed:
            break;
    }
    engine::log("unreachable shard:%s,%d\n", dotted(shard.ip).c_str(), ntohs(shard.port));
    return LoginWait::Failed;
}

// Reads the text as digits in base 255: "1.2.3" gives 1 x 65025 + 2 x 255 + 3 = 65538. The order
// of two versions holds only if they have the same number of pieces, each below 255, since "1.2"
// gives just 257.
unsigned int NetManager::getVersion(char const* text) {
    if (text == nullptr || *text == 0) return 0;
    std::vector<unsigned int> pieces;
    const char* p = text;
    for (;;) {
        pieces.push_back(static_cast<unsigned int>(std::atoi(p)));
        const char* dot = std::strchr(p, '.');
        if (!dot) break;
        p = dot + 1;
    }
    unsigned int value = 0;
    for (unsigned int piece : pieces) value = value * 255u + piece;
    return value;
}

bool NetManager::hasNewVersion() const { return getVersion(localVersion) < getVersion(serverVersion); }

// False means only that the link cannot be used. Having no source or no table counts as success,
// with nothing sent.
bool NetManager::updateContent() {
    if (!usable()) return false;
    if (!contentSource_) return true;
    std::optional<std::vector<ContentFile>> rows = contentSource_();
    if (!rows) return true;
    // The 16-bit length word limits the frame: (65535 - 6) / 48 gives 1365 entries, 65526 bytes in
    // all with the head.
    constexpr size_t kMaxEntries =
        (protocol::kFrameMax - sizeof(protocol::content_digests_head)) / sizeof(protocol::content_digest);
    std::vector<protocol::content_digest> entries;
    for (const ContentFile& row : *rows) {
        if (row.fileid == 0) continue;
        if (entries.size() == kMaxEntries) {
            engine::log("too many content files, %zu sent\n", kMaxEntries);
            break;
        }
        protocol::content_digest e{};
        copyField(e.name, sizeof e.name, row.name.c_str());
        std::memcpy(e.md5, row.digest.data(), sizeof e.md5);
        entries.push_back(e);
    }
    auto head = protocol::headed<protocol::content_digests_head>(protocol::MSG_CONTENT_DIGESTS);
    // The count covers the entries kept, not the rows read, and fits 16 bits because of the cap.
    // With no entries the head still goes out with count 0.
    head.count = static_cast<uint16_t>(entries.size());
    send(head, std::span<const protocol::content_digest>(entries));
    return true;
}

void NetManager::android_trevix_login(char const* token, bool relogin) {
    // Tested here so that a request without a link is dropped silently; send would log it.
    if (!usable()) return;
    auto r = protocol::headed<protocol::channel_token_login>(protocol::MSG_TREVIX_LOGIN);
    copyField(r.token, sizeof r.token, token);
    r.relogin = relogin ? 1 : 0;
    send(r);
}

void NetManager::android_tebbin_login(char const* token, bool relogin) {
    if (!usable()) return;
    auto r = protocol::headed<protocol::channel_token_login>(protocol::MSG_TEBBIN_LOGIN);
    copyField(r.token, sizeof r.token, token);
    r.relogin = relogin ? 1 : 0;
    send(r);
}

namespace {
protocol::channel_uid_login uidLogin(protocol::MessageId id, unsigned int uid, char const* token,
                                     bool relogin) {
    auto r = protocol::headed<protocol::channel_uid_login>(id);
    r.uid = uid;
    copyField(r.token, sizeof r.token, token);
    r.relogin = relogin ? 1 : 0;
    return r;
}
}  // namespace

void NetManager::android_pellorin_login(unsigned int uid, char const* token, bool relogin) {
    if (usable()) send(uidLogin(protocol::MSG_PELLORIN_LOGIN, uid, token, relogin));
}

void NetManager::android_orlak_login(unsigned int uid, char const* token, bool relogin) {
    if (usable()) send(uidLogin(protocol::MSG_ORLAK_LOGIN, uid, token, relogin));
}

void NetManager::android_quorbel_login(unsigned int uid, char const* token, bool relogin) {
    if (usable()) send(uidLogin(protocol::MSG_QUORBEL_LOGIN, uid, token, relogin));
}

void NetManager::android_mova_login(char const* first, char const* second, bool relogin) {
    if (!usable()) return;
    auto r = protocol::headed<protocol::channel_pair_login>(protocol::MSG_MOVA_LOGIN);
    copyField(r.first, sizeof r.first, first);
    copyField(r.second, sizeof r.second, second);
    r.relogin = relogin ? 1 : 0;
    send(r);
}

void NetManager::registerName(char const* name) {
    auto r = protocol::headed<protocol::register_name>(protocol::MSG_REGISTER_NAME);
    copyField(r.name, sizeof r.name, name);
    send(r);
}

void NetManager::registerGender(unsigned int gender) {
    auto r = protocol::headed<protocol::register_gender>(protocol::MSG_REGISTER_GENDER);
    r.gender = static_cast<uint8_t>(gender);
    send(r);
}

// Both typed sends end here. Their records last only until the call returns, so the connection
// must not hold on to msg.
void NetManager::sendMsg(protocol::nullmsg* msg, unsigned int len) {
    if (!usable()) {
        engine::log("############## NETWORK UNAVAILABLE ############");
        return;
    }
    connection->sendMsg(msg, len);
}

// Head and entries are joined in one buffer so that they leave as one frame. The caller keeps the
// sum within kFrameMax, as updateContent does with its cap.
void NetManager::sendArray(const void* head, size_t headSize, const void* entries, size_t entriesSize) {
    std::vector<uint8_t> frame(headSize + entriesSize);
    std::memcpy(frame.data(), head, headSize);
    // An empty span may carry a null pointer, which memcpy must not be given even for zero bytes.
    if (entriesSize) std::memcpy(frame.data() + headSize, entries, entriesSize);
    sendMsg(reinterpret_cast<protocol::nullmsg*>(frame.data()), static_cast<unsigned int>(frame.size()));
}

void NetManager::heartbeat() {
    auto r = protocol::headed<protocol::heartbeat>(protocol::MSG_HEARTBEAT);
    r.now = nowtime();
    send(r);
}

void NetManager::update() {
    unsigned int now = nowtime();
    // The first call only takes the time. Against the initial 0, the difference would be huge and
    // a heartbeat would go out at once.
    if (!heartbeatStamped_) {
        heartbeatStamped_ = true;
        lastHeartbeat_ = now;
    }
    if (!usable()) return;
    // With the last beat at 100, none goes out at 102 and the next at 103. The subtraction is
    // unsigned, so a clock set back wraps to a large difference and a beat follows at once instead
    // of a long silence.
    if (now - lastHeartbeat_ > 2) {
        heartbeat();
        lastHeartbeat_ = now;
    }
    msgReceive();
}

void NetManager::drainReceived() {
    // A handler may destroy the connection: look it up again before every frame.
    while (connection) {
        // The frame is owned here, not by the connection, so it outlives a handler that destroys
        // the connection.
        ReceivedFrame frame(connection->receive());
        if (!frame) break;
        dispatchMessage(reinterpret_cast<const uint8_t*>(frame.get()), frameLength(frame));
    }
}

void NetManager::msgReceive() {
    // The login reply is read by the login's own wait, not dispatched.
    if (loginPending_) return;
    if (connection && !connection->isActive()) {
        drainReceived();
        return;
    }
    if (!usable()) return;
    pollfd p{connection->fd(), POLLIN | POLLOUT, 0};
    int r = ::poll(&p, 1, 0);
    if (r < 0) {
        engine::log("select operate failure:%d,%s\n", errno, strerror(errno));
        return;
    }
    if (r == 0) return;
    // Hang-up and error count as readable too, so that receive runs and picks up whatever data
    // came before them.
    if (p.revents & (POLLIN | POLLHUP | POLLERR)) {
        // A handler may destroy the connection: look it up again before every frame.
        while (usable()) {
            ReceivedFrame frame(connection->receive());
            if (!frame) break;
            dispatchMessage(reinterpret_cast<const uint8_t*>(frame.get()), frameLength(frame));
        }
        // Disabled on the way (a send from a handler failed, the peer closed): what was read stays.
        if (connection && !connection->isActive()) drainReceived();
    }
    if (usable() && (p.revents & POLLOUT)) connection->sendout();
}

// True does not promise data: a connect that failed and a hang-up also end the wait, and the
// caller's next poll brings out which it was.
bool NetManager::waitReadable(int millis) {
    // A connect under way is waited for instead: its answer comes first.
    if (connection != nullptr && connection->isConnecting())
        return connection->waitConnect(millis) != TCPClient::ConnectStep::Pending;
    if (!usable()) return false;
    pollfd p{connection->fd(), POLLIN, 0};
    for (;;) {
        const int r = ::poll(&p, 1, millis);
        if (r < 0 && interrupted()) continue;
        return r > 0;
    }
}

bool NetManager::active() const { return connection != nullptr && connection->isActive(); }

void NetManager::shutdown() { destroyConnection(); }

void NetManager::setUserId(unsigned int channel, unsigned int uid) {
    // The channel sits above the lowest 25 bits: channel 3 with uid 7 gives 3 x 33554432 + 7 =
    // 100663303. The uid must stay below 33554432 and the channel below 128, or the parts run into
    // each other or out of 32 bits.
    channelUserId = channel * (1u << 25) + uid;
    engine::log("setUserId:%d, %x\n", channelUserId, channelUserId);
}

unsigned int NetManager::getUserId() const {
    // In each of the three, 0 means not set; the configured uid wins over the channel's, and that
    // over the login server's.
    if (fixedUid) return fixedUid;
    if (channelUserId) return channelUserId;
    return userId;
}

}  // namespace Game
