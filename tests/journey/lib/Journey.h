// The whole client driven headless through its screens against the development server, by touch
// only: each step finds its control by its layout member name (or, for the controls the HUD makes
// in code, by the HUD's name for it), presses its screen point with the touch injector, and
// checks the requests the server received and what the screen shows. A step is a small function
// in a list; a failing one says which control it could not find or which request did not come.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AppDelegate/GameManager.h"
#include "DevServer.h"
#include "engine/geometry.h"
#include "engine/test/host.h"
#include "engine/test/touch_injector.h"
#include "support/game_state.h"

namespace engine {
class Node;
namespace fx {
class GlBackend;
}
}  // namespace engine

namespace Game {
class BuildUILayer;
class Building;
class GameManager;
class MainScene;
class Village;
class VillageModeLayer;
}  // namespace Game

namespace journey {

using Bytes = std::vector<uint8_t>;

class Journey;

// A step passes with an empty text; otherwise the text says what went wrong.
using StepResult = std::string;
struct Step {
    std::string name;  // also the picture's name: NN-<name>.png
    std::function<StepResult(Journey&)> run;
};

// The steps of a new player (the development server's first village, the guide to play) and of
// the returning player (its full village).
std::vector<Step> newPlayerSteps();
std::vector<Step> returningPlayerSteps();

// A request as the client lays it out: length, id, then the fields, little-endian.
class Frame {
public:
    explicit Frame(uint16_t id) : id_(id) {}
    Frame& u8(uint32_t v);
    Frame& u16(uint32_t v);
    Frame& u32(uint32_t v);
    Frame& text(const std::string& s, size_t width);
    Bytes bytes() const;

private:
    uint16_t id_;
    Bytes payload_;
};
std::string hex(const Bytes& b);
// A frame's message id (0 for a frame too short to carry one).
uint16_t idOf(const Bytes& f);

struct Options {
    bool newPlayer = false;
    // Room left in the returning player's village for the shop and the laboratory.
    devserver::FixtureRoomToGrow roomToGrow;
    // Where the pictures go (NN-<step>.png and index.html); empty: none are drawn.
    std::string galleryDir;
    // The first picture's number (a second journey continues the first one's gallery).
    int firstPicture = 1;
    float width = 1136, height = 640;
};

class Journey {
public:
    explicit Journey(Options options);
    ~Journey();
    Journey(const Journey&) = delete;
    Journey& operator=(const Journey&) = delete;

    // Launches the client against the server and runs until the game has started.
    StepResult logIn();
    // Runs one step: its result, and its picture in the gallery.
    StepResult run(const Step& step);
    int picturesTaken() const { return picture_ - options_.firstPicture; }

    // ---- finding and pressing ----
    // The shown node of that layout member name under `root` (the scene when null), the last
    // one (the topmost window's) when several show; or the HUD's control of that name.
    engine::Node* find(const std::string& name, engine::Node* root = nullptr);
    // Presses the control's screen point and runs a frame; the text names what was missing.
    StepResult press(const std::string& name, engine::Node* root = nullptr);
    StepResult pressNode(engine::Node* node, const std::string& what);
    // A tap at a world point and a frame.
    void tap(engine::Vec2 point);
    // The screen point of a building of the home village (its view's centre on the map).
    engine::Vec2 screenPointOf(const Game::Building* building);
    bool onScreen(engine::Vec2 point, float margin = 80) const;
    // Answers the message box by touch: "confirm" or "other".
    StepResult answerBox(const std::string& how);

    // ---- time ----
    // Frames on the virtual clock, giving the server real time to answer between them.
    void advance(double seconds);
    // Whether the client waits for the server's answer (a search, a replay, a login).
    bool awaitingServer();
    // Frames until `pred` holds; false after `realSeconds`.
    bool stepUntil(const std::function<bool()>& pred, double realSeconds = 20);

    // ---- what the server received ----
    // Forgets what came so far, the server too (heartbeats are never counted).
    void clearRequests();
    std::vector<Bytes> requests();
    // Waits for a request with this id; null when none came.
    std::optional<Bytes> waitFor(uint16_t id, double realSeconds = 10);
    // Waits for exactly these bytes; the text lists what came instead.
    StepResult expectRequest(const Bytes& bytes, const std::string& what, double realSeconds = 10);

    // ---- the game ----
    Game::GameManager* gm();
    Game::MainScene* scene();
    engine::Node* sceneNode();
    Game::Village* home();
    Game::VillageModeLayer* hud();
    Game::BuildUILayer* homeHud();
    engine::test::TestHost& host() { return host_; }
    engine::test::TouchInjector& fingers() { return fingers_; }
    // Nodes of the class T under the scene, in tree order.
    template <class T>
    T* top();

    // Keeps the server's clock on the client's.
    void syncServerClock();

private:
    void writeConf(const std::string& name, const std::string& text);
    void takePicture(const std::string& name);
    void writeIndex();

    Options options_;
    engine::test::TestHost host_;
    testsupport::GameReset game_;
    std::unique_ptr<engine::fx::GlBackend> backend_;
    std::string root_;
    std::atomic<uint32_t> serverNow_{0};
    std::unique_ptr<devserver::DevServer> server_;
    std::atomic<bool> stop_{false};
    std::thread serving_;
    uint64_t seen_ = 0;  // the serial of the first request after the last clear
    int picture_;
    engine::test::TouchInjector fingers_;
};

}  // namespace journey

#include "engine/test/tree.h"

template <class T>
T* journey::Journey::top() {
    auto all = engine::test::findAllOf<T>(sceneNode());
    return all.empty() ? nullptr : all.back();
}
