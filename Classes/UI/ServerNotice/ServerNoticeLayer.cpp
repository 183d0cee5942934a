/*
 * Asks a configured server whether the game may go on, and shows its notice when it may not. The
 * configuration is loaded first; checkServerState then posts the device identifier and passes the
 * reply to readServerStateReply, which stores the notice text and returns the verdict. Only a
 * well-formed reply with a status other than "1" gives false; failures along the way give true.
 * The layer reads the stored text once in init, so the check has to come before its creation.
 * getServerNotice fetches a separate text that init does not use.
 */
#include "UI/ServerNotice/ServerNoticeLayer.h"

#include <curl/curl.h>
#include <json/json.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

#include <engine/director.h>
#include <engine/label.h>
#include <engine/log.h>
#include <engine/ui/control.h>
#include <engine/ui/nine_slice.h>

#include "DataManager/Localization.h"
#include "DataManager/XMLParser.h"
#include "UI/MessageBox/DialogServices.h"
#include "Widgets/GameServices.h"

namespace Game {

namespace {

// Shared by readServerStateReply, which writes it, and the layer's init, which reads it.
std::string& noticeText() {
    static std::string text;
    return text;
}

// Adds a slash only where one is needed: "conf" and "a.xml" give "conf/a.xml", as does "conf/". A
// null or empty directory gives the file name alone.
std::string joinPath(const char* dir, const char* file) {
    std::string path = dir ? dir : "";
    if (!path.empty() && path.back() != '/') path += '/';
    return path + (file ? file : "");
}

void initCurlOnce() {
    // A function's static is initialised once even if several threads arrive together, so curl's
    // global setup runs a single time.
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

// Collects the body, refusing more than `limit` bytes (the transfer then fails).
struct Body {
    std::string text;
    size_t limit = 0;
    bool overflow = false;
};

size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    size_t n = size * count;
    // With a limit of 10 and 8 bytes held, a chunk of 3 is refused whole. Returning fewer bytes
    // than were offered makes curl end the transfer with an error.
    if (body->text.size() + n > body->limit) {
        body->overflow = true;
        return 0;
    }
    body->text.append(data, n);
    return n;
}

// Lets unique_ptr release the handle on each way out of transfer.
struct CurlFree {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

// One transfer over the given protocols ("https", or "http,https"); the curl code (CURLE_OK on
// success) and the body.
CURLcode transfer(const std::string& url, const char* protocols, const std::string* postBody,
                  long connectTimeout, long totalMillis, Body& body) {
    initCurlOnce();
    std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
    if (!curl) return CURLE_FAILED_INIT;
    CURL* c = curl.get();
    // The call blocks until the transfer ends. The result speaks of the transfer only: an HTTP
    // error page still counts as CURLE_OK, and its body is handed to the caller.
    const ServerStateConfig& cfg = serverStateConfig();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // Keeps curl from using signals for its timeouts, which matters in a program with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_HEADER, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, protocols);
    // A redirect is not followed; the caller gets the redirect reply's own body.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    if (!cfg.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, cfg.caFile.c_str());
    // This limit is in seconds, while the total below is in milliseconds and is left unset when
    // not positive.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, connectTimeout);
    if (totalMillis > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, totalMillis);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    if (postBody) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // curl keeps this pointer without copying, so the string must live until perform returns.
        // The explicit size below means the data need not end in a zero.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, postBody->data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(postBody->size()));
    }
    return curl_easy_perform(c);
}

}  // namespace

ServerStateConfig& serverStateConfig() {
    static ServerStateConfig cfg;
    return cfg;
}

// Values are gathered in a fresh object and assigned at the end, so a failed load leaves the
// current configuration untouched. After a successful one, absent keys have their defaults and not
// their earlier values.
bool loadServerStateConfig(const char* dir, const char* file) {
    XMLParser parser;
    std::string path = joinPath(dir, file);
    if (!parser.open(path.c_str())) return false;
    XMLParser::Node* root = parser.rootNode();
    XMLParser::Node* node = root ? parser.childNode(root, "node") : nullptr;
    if (!node) {
        engine::log("not found `node` node\n");
        return false;
    }
    ServerStateConfig cfg;
    if (const char* v = parser.nodeValueString(node, "url")) cfg.baseUrl = v;
    if (const char* v = parser.nodeValueString(node, "path")) cfg.path = v;
    if (const char* v = parser.nodeValueString(node, "ca_file")) cfg.caFile = v;
    if (const char* v = parser.nodeValueString(node, "notice_url")) cfg.noticeUrl = v;
    if (parser.nodeValueString(node, "connect_timeout"))
        cfg.connectTimeoutSeconds = std::max(1, parser.nodeValueInt(node, "connect_timeout"));
    // Raised to at least 1, so a 0 in the file means one millisecond; transfer would take 0 as no
    // total limit.
    if (parser.nodeValueString(node, "timeout_ms"))
        cfg.totalTimeoutMillis = std::max(1, parser.nodeValueInt(node, "timeout_ms"));
    // The minimum is applied before the cast, because a negative number would turn into a huge
    // size.
    if (parser.nodeValueString(node, "max_body"))
        cfg.maxBodyBytes = static_cast<size_t>(std::max(1, parser.nodeValueInt(node, "max_body")));
    serverStateConfig() = cfg;
    return true;
}

const std::string& serverNoticeText() { return noticeText(); }

bool ServerNoticeLayer::checkServerState() {
    // A null identifier is sent as an empty string.
    const char* id = serviceDeviceId();
    return checkServerState(id ? id : "");
}

bool ServerNoticeLayer::checkServerState(const std::string& deviceId) {
    const ServerStateConfig& cfg = serverStateConfig();
    // Without an endpoint there is nothing to ask, and the player goes on.
    if (cfg.baseUrl.empty()) {
        engine::log("no server state endpoint configured\n");
        return true;
    }
    Body body;
    body.limit = cfg.maxBodyBytes;
    // HTTPS only: the body is the device identifier, which must not cross the network in clear.
    CURLcode code = transfer(cfg.baseUrl + cfg.path, "https", &deviceId, cfg.connectTimeoutSeconds,
                             cfg.totalTimeoutMillis, body);
    // A partly received body is not looked at: a failed transfer counts as permission to go on.
    if (code != CURLE_OK) {
        engine::log("no request,error code:%d", static_cast<int>(code));
        return true;
    }
    engine::log("serverState: %s", body.text.c_str());
    return readServerStateReply(body.text);
}

bool readServerStateReply(const std::string& text) {
    // Cleared before parsing so that the notice of an earlier reply cannot remain after a broken
    // one.
    noticeText().clear();

    // A reply that is not an object with a "data" object holding a string "status" is a
    // broken exchange, not an answer: the player is not locked out by it.
    Json::Value root;
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    builder["collectComments"] = false;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    bool parsed = false;
    try {
        // The reader can throw, for instance on nesting that is too deep, so an exception is
        // treated like a failed parse.
        parsed = reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const std::exception&) {
        parsed = false;
    }
    if (!parsed || !root.isObject()) {
        engine::log("server state reply is not a JSON object\n");
        return true;
    }
    const Json::Value& data = root["data"];
    // The object test comes first because looking up a key in another kind of value is an error in
    // the library. A numeric status such as 1 is not a string and ends here with true.
    if (!data.isObject() || !data["status"].isString()) {
        engine::log("server state reply without a data status\n");
        return true;
    }
    std::string status = data["status"].asString();
    // A reply with status "0" and text "Back soon" stores that text and returns false. The text is
    // stored for status "1" too.
    if (data["text"].isString()) noticeText() = data["text"].asString();
    return status == "1";
}

ServerNoticeLayer* ServerNoticeLayer::create() { return engine::createManaged<ServerNoticeLayer>(); }

// A picture or label that cannot be created is left out, and init still succeeds.
bool ServerNoticeLayer::init() {
    if (!engine::Layer::init()) return false;
    engine::Size vis = engine::Director::instance().visibleSize();
    engine::Vec2 centre(vis.width / 2, vis.height / 2);
    const engine::Size panelSize(684, 520);

    auto* panel =
        engine::ui::NineSlice::createWithFrameName("background9sprite.png", engine::Rect(25, 90, 25, 55));
    if (panel) {
        panel->setPreferredSize(panelSize);
        panel->setPosition(centre);
        // The title, text and button are children of the layer, not of the panel, so their places
        // repeat this 0.8: the panel appears 416 high, and the title sits 208 * 0.9 = 187.2 above
        // the centre.
        panel->setScale(0.8f);
        addChild(panel);
    }

    auto* title = engine::TextLabel::create(uiLabelFind("SERVER_NOTICE_TITLE_SHUTDOWN"), "main.ttf", 30);
    if (title) {
        title->setPosition(centre + engine::Vec2(0, panelSize.height * 0.5f * 0.8f * 0.9f));
        dialogAddStroke(title);
        addChild(title);
    }

    engine::Size box(panelSize.width * 0.8f * 0.85f, panelSize.height * 0.8f * 0.7f);
    auto* text = engine::TextLabel::create(noticeText(), "main.ttf", 20, box, engine::TextHAlignment::Left,
                                           engine::TextVAlignment::Top);
    if (text) {
        text->setColor(engine::Color3B{0, 0, 0});
        text->setPosition(centre);
        addChild(text);
    }

    auto* caption = engine::TextLabel::create(uiLabelFind("CONFIRM"), "main.ttf", 20);
    auto* back = engine::ui::NineSlice::createWithFrameName("button_normal.png");
    if (caption && back) {
        dialogAddStroke(caption);
        engine::Size natural = caption->contentSize();
        auto* button = engine::ui::Button::create(caption, back);
        if (button) {
            // The button is twice the caption's size, so it grows with longer translations.
            button->setPreferredSize(engine::Size(natural.width * 2, natural.height * 2));
            button->setPosition(centre - engine::Vec2(0, panelSize.height * 0.5f * 0.8f * 0.8f));
            button->setTouchPriority(-128);
            button->addTarget(
                this, [this](engine::RefCounted* s, engine::ui::ControlEvent e) { exitGame(s, e); },
                engine::ui::ControlEvent::TouchUpInside);
            addChild(button);
        }
    }
    return true;
}

void ServerNoticeLayer::exitGame(engine::RefCounted*, engine::ui::ControlEvent) {
    engine::Director::instance().end();
}

std::string ServerNoticeLayer::getServerNotice() {
    const ServerStateConfig& cfg = serverStateConfig();
    Body body;
    body.limit = cfg.maxBodyBytes;
    // An empty address is turned into a curl error so that it shares the failure path below. The
    // request has no body to post and a fixed connection limit of 3 seconds.
    CURLcode code = cfg.noticeUrl.empty()
                        ? CURLE_URL_MALFORMAT
                        : transfer(cfg.noticeUrl, "http,https", nullptr, 3, cfg.totalTimeoutMillis, body);
    if (code != CURLE_OK) {
        engine::log("no request,error code:%d", static_cast<int>(code));
        // Drops whatever arrived before the failure, so the stored notice becomes empty instead of
        // cut short.
        body.text.clear();
    }
    notice_ = body.text;
    engine::log("notice info: %s", notice_.c_str());
    return notice_;
}

}  // namespace Game
