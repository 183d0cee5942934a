#include "Journey.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>

#include "AppDelegate/GameManager.h"
#include "AppDelegate/NativeEntries.h"
#include "Base/TimeUtil.h"
#include "GameObject/Building/BuildingSprite.h"
#include "Misc/Singleton.h"
#include "Protocol/MessageIds.h"
#include "SceneManager/MainScene.h"
#include "SceneManager/VillageLayer.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/MessageBox/MessageBoxLayer.h"
#include "UI/VillageModeLayer.h"
#include "Village/Building/Building.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/fx/gl_backend.h"
#include "engine/fx/image.h"
#include "engine/label.h"
#include "engine/ui/control.h"
#include "engine/user_settings.h"

namespace fs = std::filesystem;

namespace journey {

Frame& Frame::u8(uint32_t v) {
    payload_.push_back(static_cast<uint8_t>(v));
    return *this;
}
Frame& Frame::u16(uint32_t v) { return u8(v & 0xFF).u8(v >> 8 & 0xFF); }
Frame& Frame::u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
Frame& Frame::text(const std::string& s, size_t width) {
    for (size_t i = 0; i < width; ++i) u8(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
    return *this;
}
Bytes Frame::bytes() const {
    const size_t length = 4 + payload_.size();
    Bytes out{static_cast<uint8_t>(length & 0xFF), static_cast<uint8_t>(length >> 8),
              static_cast<uint8_t>(id_ & 0xFF), static_cast<uint8_t>(id_ >> 8)};
    out.insert(out.end(), payload_.begin(), payload_.end());
    return out;
}

std::string hex(const Bytes& b) {
    std::string out;
    char two[4];
    for (size_t i = 0; i < b.size(); ++i) {
        std::snprintf(two, sizeof two, "%02x", b[i]);
        if (i) out += ' ';
        out += two;
    }
    return out;
}

namespace {

engine::test::TestHost::Options hostOptions(const Options& o) {
    engine::test::TestHost::Options h;
    h.frameWidth = o.width;
    h.frameHeight = o.height;
    h.resourceRoot = VILLAGE_RESOURCES_DIR;
    return h;
}

// Seconds from the clock's time of day to half past one. The fixture's last login lies four hours
// back, so at that hour every login is the day's first and the activity centre opens by itself,
// whenever the journey runs.
double untilHalfPastOne() {
    const time_t now = static_cast<time_t>(engine::clock().wallSeconds());
    tm t{};
    localtime_r(&now, &t);
    const int since = t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec;
    return static_cast<double>((5400 - since + 86400) % 86400);
}

}  // namespace

uint16_t idOf(const Bytes& f) { return f.size() < 4 ? 0 : static_cast<uint16_t>(f[2] | f[3] << 8); }

Journey::Journey(Options options)
    : options_(std::move(options)), host_(hostOptions(options_)), picture_(options_.firstPicture) {
    if (!options_.galleryDir.empty()) backend_ = engine::fx::GlBackend::create();  // before any texture
    host_.jumpWallClock(untilHalfPastOne());
    // The journey's own configuration first, the shipped resources behind it.
    root_ = host_.writableDir() + "root";
    fs::create_directories(root_ + "/conf");
    host_.setResourceRoot(root_);
    host_.addSearchPath(VILLAGE_RESOURCES_DIR);
    writeConf("uid.xml", "<root><node uid=\"0\"/></root>\n");
    writeConf("version.xml",
              "<root><node version=\"1.0.0\" download_url=\"http://127.0.0.1:9/dl\"/></root>\n");
    writeConf("server_state.xml", "<root><node url=\"\"/></root>\n");

    devserver::DevServerOptions server;
    server.homeVillage = true;
    server.newPlayer = options_.newPlayer;
    if (options_.newPlayer)
        server.newPlayerStart = devserver::guideStart();  // the guide's hut, camp, resources
    server.roomToGrow = options_.roomToGrow;
    server.serverTime = [this] { return serverNow_.load(); };
    // VILLAGE_JOURNEY_SERVER_LOG=1 lets the server's lines through to standard error.
    const char* verbose = std::getenv("VILLAGE_JOURNEY_SERVER_LOG");
    if (!verbose || std::string(verbose) != "1") server.log = [](const std::string&) {};
    server_ = std::make_unique<devserver::DevServer>(server);
    syncServerClock();
    if (server_->start()) serving_ = std::thread([this] { server_->run(stop_); });
}

Journey::~Journey() {
    stop_ = true;
    if (serving_.joinable()) serving_.join();
}

void Journey::writeConf(const std::string& name, const std::string& text) {
    std::ofstream(root_ + "/conf/" + name) << text;
}

void Journey::syncServerClock() { serverNow_ = Game::nowtime(); }

Game::GameManager* Journey::gm() { return Game::GameManager::getInstance(); }
Game::MainScene* Journey::scene() { return gm()->getMainScene(); }
engine::Node* Journey::sceneNode() { return scene(); }
Game::Village* Journey::home() { return Misc::Singleton<Game::VillageManager>::Instance()->getHomeVillage(); }
Game::VillageModeLayer* Journey::hud() { return scene() ? scene()->getVillageModeLayer() : nullptr; }
Game::BuildUILayer* Journey::homeHud() {
    return hud() ? dynamic_cast<Game::BuildUILayer*>(hud()->getModeUI(0)) : nullptr;
}

StepResult Journey::logIn() {
    if (!serving_.joinable()) return "the development server did not start";
    writeConf("login.xml", "<root><login ip=\"127.0.0.1\" port=\"" + std::to_string(server_->loginPort()) +
                               "\"/></root>\n");
    engine::userSettings().setBool("playCGTag", true);  // no opening film
    Game::NativeEntries::rendererInit(static_cast<int>(options_.width), static_cast<int>(options_.height));
    const auto loading = [this] { return scene() && scene()->childByTag(Game::MainScene::kLoadingTag); };
    if (!host_.runUntil(loading, 8)) return "no loading screen after the launch";
    const bool started = stepUntil(
        [&] { return gm()->getLoadingDone() && gm()->getLoginDone() && !loading() && homeHud(); }, 60);
    if (!started) return "the game did not start after the login";
    advance(1.5);  // the opening zoom ends
    return {};
}

StepResult Journey::run(const Step& step) {
    syncServerClock();
    clearRequests();
    const uint64_t start = seen_;
    StepResult result = step.run(*this);
    // No step means to move a building (a pan that began on the selected one would).
    for (const auto& r : server_->received())
        if (result.empty() && r.serial >= start && r.id == protocol::MSG_MOVE_BUILDING)
            result = "a building was moved on the way: " + hex(r.frame);
    if (!options_.galleryDir.empty()) takePicture(step.name);
    return result;
}

void Journey::takePicture(const std::string& name) {
    char file[160];
    std::snprintf(file, sizeof file, "%02d-%s.png", picture_++, name.c_str());
    if (!backend_ || !scene()) return;
    fs::create_directories(options_.galleryDir);
    if (auto image = backend_->render(*scene()))
        engine::fx::writePng(options_.galleryDir + "/" + file, *image);
    writeIndex();
}

// A contact sheet of every picture in the directory, in their order, each under its step's name.
void Journey::writeIndex() {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(options_.galleryDir))
        if (e.path().extension() == ".png") files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    std::ofstream out(options_.galleryDir + "/index.html", std::ios::trunc);
    out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Play-through</title>\n"
           "<style>body{font-family:sans-serif;background:#222;color:#eee}"
           "figure{display:inline-block;margin:8px}img{width:426px;border:1px solid #555}"
           "figcaption{text-align:center}</style></head><body>\n<h1>Play-through</h1>\n";
    for (const std::string& f : files) {
        std::string step = f.substr(0, f.size() - 4);
        out << "<figure><a href=\"" << f << "\"><img src=\"" << f << "\" alt=\"" << step
            << "\"></a><figcaption>" << step << "</figcaption></figure>\n";
    }
    out << "</body></html>\n";
}

// ---- finding and pressing ----

engine::Node* Journey::find(const std::string& name, engine::Node* root) {
    if (!root) root = sceneNode();
    if (!root) return nullptr;
    auto all = engine::test::findAll(
        root, [&](const engine::Node* n) { return n->name() == name && engine::test::isShown(n); });
    if (!all.empty()) return all.back();
    // The home HUD builds these in code.
    if (Game::BuildUILayer* h = homeHud()) {
        const std::map<std::string, engine::Node*> made{
            {"attackButton", h->attackButton()},   {"shopButton", h->shopButton()},
            {"builderButton", h->builderButton()}, {"activityButton", h->activityButton()},
            {"vipButton", h->vipButton()},         {"questButton", h->questButton()},
            {"prayButton", h->prayButton()},
        };
        auto it = made.find(name);
        if (it != made.end() && it->second && engine::test::isShown(it->second)) return it->second;
    }
    return nullptr;
}

StepResult Journey::press(const std::string& name, engine::Node* root) {
    return pressNode(find(name, root), name);
}

StepResult Journey::pressNode(engine::Node* node, const std::string& what) {
    if (!node) return "no control \"" + what + "\" on the screen";
    if (!engine::test::isShown(node)) return "the control \"" + what + "\" is not shown";
    fingers_.tapNode(node);
    host_.step();
    return {};
}

void Journey::tap(engine::Vec2 point) {
    fingers_.tap(point);
    host_.step();
}

engine::Vec2 Journey::screenPointOf(const Game::Building* building) {
    auto* view = building ? dynamic_cast<Game::BuildingSprite*>(building->getBuildingObserver()) : nullptr;
    if (!view || !view->parent()) return {-1, -1};
    return view->parent()->convertToWorldSpace(view->position());
}

bool Journey::onScreen(engine::Vec2 p, float margin) const {
    const engine::Vec2 o = engine::Director::instance().visibleOrigin();
    const engine::Size s = engine::Director::instance().visibleSize();
    return p.x > o.x + margin && p.y > o.y + margin && p.x < o.x + s.width - margin &&
           p.y < o.y + s.height - margin;
}

StepResult Journey::answerBox(const std::string& how) {
    auto boxes = engine::test::findAllOf<Game::MessageBoxLayer>(sceneNode());
    if (boxes.empty()) return "no message box to answer with " + how;
    engine::ui::Button* pick = nullptr;
    for (engine::ui::Button* b : engine::test::findAllOf<engine::ui::Button>(boxes.back()))
        if ((how == "confirm") == (b->tag() == Game::kMessageBoxConfirmTag)) pick = b;
    return pressNode(pick, "message box " + how);
}

// ---- time ----

bool Journey::awaitingServer() {
    Game::GameManager* g = gm();
    return g && (g->getMatchInProgress() || !g->getLoginDone() ||
                 (scene() && scene()->childByTag(Game::MainScene::kLoadingTag)));
}

void Journey::advance(double seconds) {
    // A tenth of a second at a time, the server given a moment between. While the client waits
    // for an answer (a search, a replay, a login) its clock must not run far ahead of the real
    // one, or its reply deadline passes before a loaded server thread has answered: then it
    // runs about four times the real clock, as in stepUntil.
    while (seconds > 0) {
        const double now = std::min(seconds, 0.1);
        host_.advance(now);
        seconds -= now;
        if (awaitingServer())
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        else
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

bool Journey::stepUntil(const std::function<bool()>& pred, double realSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        host_.step(1);
        // Frames of 1/60 s every 4 ms: the client's clock runs about four times the real one, so
        // its heartbeat and reply deadlines do not run out while a loaded server thread answers.
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    return true;
}

// ---- requests ----

void Journey::clearRequests() {
    // The server lets go of them too: a long run (the memory tool's) would otherwise keep the
    // latest few thousand, and every look at the requests would copy them all.
    seen_ = server_->forgetReceived();
}

std::vector<Bytes> Journey::requests() {
    std::vector<Bytes> out;
    for (const auto& r : server_->received()) {
        if (r.role != devserver::DevServer::Role::Shard || r.serial < seen_) continue;
        if (r.id != 0x0011 && r.id != 0x0111) out.push_back(r.frame);  // heartbeats and value updates
    }
    return out;
}

std::optional<Bytes> Journey::waitFor(uint16_t id, double realSeconds) {
    std::optional<Bytes> got;
    stepUntil(
        [&] {
            for (const Bytes& f : requests())
                if (idOf(f) == id) got = f;
            return got.has_value();
        },
        realSeconds);
    return got;
}

StepResult Journey::expectRequest(const Bytes& bytes, const std::string& what, double realSeconds) {
    bool came = false;
    stepUntil(
        [&] {
            for (const Bytes& f : requests()) came = came || f == bytes;
            return came;
        },
        realSeconds);
    if (came) return {};
    std::string got;
    for (const Bytes& f : requests()) got += "\n  " + hex(f);
    return "the server did not receive " + what + " (" + hex(bytes) +
           "); it received:" + (got.empty() ? std::string(" nothing") : got);
}

}  // namespace journey
