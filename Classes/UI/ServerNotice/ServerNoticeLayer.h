// The server-state check made before the login, and the notice window shown while the game
// servers are closed (its one button quits the application).
#pragma once

#include <string>

#include <engine/scene.h>

namespace engine {
class Ref;
class RefCounted;
namespace ui {
enum class ControlEvent : unsigned;
}
}  // namespace engine

namespace Game {

// Where and how the check asks. Read from "conf/server_state.xml" (see loadServerStateConfig);
// the defaults below hold when the file or an attribute is missing.
struct ServerStateConfig {
    std::string baseUrl;  // "https://host[:port]" (https only); empty: no check (servers open)
    std::string path = "/passport/api/appServer/get/Tovel?key=mac";
    std::string caFile;     // extra trust anchors (PEM); empty: the system's store
    std::string noticeUrl;  // the maintenance page (plain HTTP)
    long connectTimeoutSeconds = 10;
    long totalTimeoutMillis = 20000;  // the whole exchange, connection included
    size_t maxBodyBytes = 64 * 1024;  // a longer reply is cut off and counts as a failed transfer
};

// Reads dir/file into the process-wide configuration; false (defaults kept) when unreadable.
bool loadServerStateConfig(const char* dir, const char* file);
ServerStateConfig& serverStateConfig();

// The reply's body read: false only for an object whose "data" holds a "status" other than "1"
// (servers closed); a broken reply keeps the player in. Takes the notice text it carries.
bool readServerStateReply(const std::string& text);

// The operator's notice text taken from the last successful exchange.
const std::string& serverNoticeText();

class ServerNoticeLayer : public engine::Layer {
public:
    static ServerNoticeLayer* create();
    bool init() override;

    // True when loading may go on: the servers are open, or the exchange failed (no
    // connection, TLS failure, time limit, oversized or malformed reply). False when the
    // operator reports the servers closed. Blocks the calling thread for the whole exchange.
    // The first sends the game manager's device identifier.
    static bool checkServerState();
    static bool checkServerState(const std::string& deviceId);

    void exitGame(engine::RefCounted* sender, engine::ui::ControlEvent event);
    std::string getServerNotice();

private:
    std::string notice_;
};

}  // namespace Game
