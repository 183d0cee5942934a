// The client's one link with the game servers: configuration, the login-server login, the shard
// connection, the channel logins, the content digests, heartbeats, the per-frame poll and the
// single entry point for every request (the typed send).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "Misc/Singleton.h"
#include "NetManager/Connection.h"
#include "Protocol/Login.h"

namespace Game {

// One row of the content record of the data files, as the content update sends it.
struct ContentFile {
    uint32_t fileid = 0;  // 0: the file was not found or digested
    std::string name;
    std::array<uint8_t, 16> digest{};
};
// The content record table; nullopt when there is none.
using ContentRecordSource = std::function<std::optional<std::vector<ContentFile>>()>;

// Reached through Misc::Singleton<Game::NetManager>::Instance(); tests make their own.
class NetManager : public Misc::Singleton<NetManager> {
public:
    NetManager();
    ~NetManager();
    NetManager(const NetManager&) = delete;
    NetManager& operator=(const NetManager&) = delete;

    bool init(char const* dir);
    bool initLoginTable(char const* dir, char const* file);
    bool initUidTable(char const* dir, char const* file);
    bool initVersionTable(char const* dir, char const* file);
    void destroyLoginTable();

    bool loginLoginServer(char const* uuid);  // connects, sends and waits for the reply
    // The same in two halves, so that the frames go on while the server answers: the start
    // begins the connect (false: no connection); the poll finishes the connect and sends the
    // request, then reads, never waiting, and answers Pending until the reply, the connect's
    // time-out or the login's deadline.
    enum class LoginWait { Pending, Done, Failed };
    bool startLoginLoginServer(char const* uuid);
    LoginWait pollLoginReply();
    bool loginShardServer();  // connects, waiting up to the connect time-out
    // The same in two halves: the start (false: no connection) and waits of at most
    // `waitMillis` each until the shard's connection is Done or Failed.
    bool startShardServer();
    LoginWait pollShardServer(int waitMillis);
    bool hasNewVersion() const;
    static unsigned int getVersion(char const* text);
    bool updateContent();

    void android_trevix_login(char const* token, bool relogin);
    void android_tebbin_login(char const* token, bool relogin);
    void android_pellorin_login(unsigned int uid, char const* token, bool relogin);
    void android_orlak_login(unsigned int uid, char const* token, bool relogin);
    void android_quorbel_login(unsigned int uid, char const* token, bool relogin);
    void android_mova_login(char const* first, char const* second, bool relogin);

    void registerName(char const* name);
    void registerGender(unsigned int gender);

    // The typed send: one whole record, its header made with protocol::headed. Sends through the
    // connection when it is connected and active, else logs
    // "############## NETWORK UNAVAILABLE ############" and drops the record.
    template <protocol::WireRecord R>
    void send(R record) {
        sendMsg(&record.head, sizeof record);
    }
    // The same for an array record: its head, then the entries.
    template <protocol::WireRecord R, class Entry>
    void send(const R& head, std::span<const Entry> entries) {
        static_assert(std::is_trivially_copyable_v<Entry>);
        sendArray(&head, sizeof head, entries.data(), entries.size_bytes());
    }
    // The untyped form underneath: a record of `len` bytes.
    void sendMsg(protocol::nullmsg* msg, unsigned int len);
    void heartbeat();
    void update();
    void msgReceive();
    bool active() const;
    // Waits up to `millis` of real time for the connection to have something to read, or for a
    // connect under way to end (false: none came, or there is no usable connection). A host on a
    // virtual clock waits so for a reply.
    bool waitReadable(int millis);
    void shutdown();

    void setUserId(unsigned int channel, unsigned int uid);
    unsigned int getUserId() const;

    // Settings and seams.
    // Overall limit of the wait for the login reply (default 30 s).
    void setLoginDeadlineMillis(unsigned int ms) { loginDeadlineMs_ = ms; }
    unsigned int getLoginDeadlineMillis() const { return loginDeadlineMs_; }
    // Connect time-out of the login and shard connects (default 10 s).
    void setConnectTimeoutSeconds(unsigned int s) { connectTimeout_ = s; }
    void setContentRecordSource(ContentRecordSource source) { contentSource_ = std::move(source); }

    // State, for the loading sequence and the dispatcher.
    Connection* getConnection() const { return connection.get(); }
    unsigned int getLoginUserId() const { return userId; }
    unsigned int getChannelUserId() const { return channelUserId; }
    unsigned int getFixedUid() const { return fixedUid; }
    std::string getUUID() const;
    const protocol::network_address& getShard() const { return shard; }
    const std::vector<protocol::network_address>& getLoginServers() const { return loginServers; }
    // The login server the last loginLoginServer chose; null before the first attempt.
    const protocol::network_address* getLoginServer() const {
        return loginServerIndex < loginServers.size() ? &loginServers[loginServerIndex] : nullptr;
    }
    const char* getLocalVersion() const { return localVersion; }
    const char* getServerVersion() const { return serverVersion; }
    const char* getDownloadUrl() const { return downloadUrl; }
    // The configuration file the last init could not read (its name), or null.
    const char* getBrokenConfig() const { return brokenConfig_; }

private:
    bool usable() const { return connection != nullptr && connection->usable(); }
    // Dispatches the complete frames a disabled connection still holds.
    void drainReceived();
    void destroyConnection();
    void sendArray(const void* head, size_t headSize, const void* entries, size_t entriesSize);
    bool waitLoginReply();
    LoginWait readLoginReply(bool block);
    // Done once the login connection is up and the request sent (waits up to `waitMillis`).
    LoginWait finishLoginConnect(int waitMillis);

    unsigned int userId = 0;
    unsigned int channelUserId = 0;
    unsigned int fixedUid = 0;
    char uuid[64] = {};
    protocol::network_address shard{};
    std::unique_ptr<TCPClient> connection;
    std::vector<protocol::network_address> loginServers;
    size_t loginServerIndex = SIZE_MAX;
    char localVersion[16] = {};
    char serverVersion[16] = {};
    char downloadUrl[960] = {};

    bool heartbeatStamped_ = false;
    unsigned int lastHeartbeat_ = 0;
    unsigned int loginDeadlineMs_ = 30000;
    std::chrono::steady_clock::time_point loginDeadline_{};
    bool loginPending_ = false;  // a login is under way, its reply not yet read
    bool loginRequestSent_ = false;
    unsigned int connectTimeout_ = 10;
    const char* brokenConfig_ = nullptr;
    ContentRecordSource contentSource_;
};

// Connects the platform shell's channel-login hooks (the Java side's token callbacks) to `nm`.
void installNetManagerHooks(NetManager& nm);

}  // namespace Game
