// The desktop host's screenshot: the running scene drawn once into a PNG after its frames.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Base/GameTypes.h"
#include "engine/files.h"
#include "engine/fx/image.h"

namespace fs = std::filesystem;

namespace {

// A loopback port nobody listens on: bound, read and closed again.
int closedPort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        if (s >= 0) ::close(s);
        return 1;
    }
    ::close(s);
    return ntohs(a.sin_port);
}

class VillageScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("village_screenshot_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(VILLAGE_RESOURCES_DIR, dir_ / "res", fs::copy_options::recursive);
        std::ofstream(dir_ / "res/conf/login.xml", std::ios::trunc)
            << "<root><login ip=\"127.0.0.1\" port=\"" << closedPort()
            << "\" domain=\"localhost\"/></root>\n";
    }
    void TearDown() override { fs::remove_all(dir_); }

    int run(const fs::path& shot, const std::string& environment = "", int seconds = 12) {
        std::string cmd = environment + std::string(VILLAGE_EXECUTABLE) + " --resources " +
                          (dir_ / "res").string() + " --writable " + (dir_ / "w").string() + "/ --seconds " +
                          std::to_string(seconds) + " --fast --screenshot " + shot.string() + " > " +
                          (dir_ / "out.log").string() + " 2>&1";
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir_;
};

TEST_F(VillageScreenshot, TheUnreachableServerBoxAndItsTextShowAsInk) {
    const fs::path shot = dir_ / "shot.png";
    ASSERT_EQ(run(shot), 0);
    auto bytes = engine::readFile(shot.string());
    ASSERT_TRUE(bytes.has_value());
    auto img = engine::fx::decodePng(*bytes);
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(img->width, 1136);
    EXPECT_EQ(img->height, 640);
    // The box: the message panel's colour over a large area (the UI sheet is drawn at 4 bits a
    // channel); its text: dark ink inside the box.
    auto isPanel = [](engine::fx::Pixel p) {
        auto near = [](int a, int b) { return a - b <= 8 && b - a <= 8; };
        return near(p.r, 236) && near(p.g, 222) && near(p.b, 184) && p.a == 255;
    };
    int x0 = img->width, x1 = -1, y0 = img->height, y1 = -1, panel = 0;
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x)
            if (isPanel(img->at(x, y))) {
                ++panel;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    EXPECT_GT(panel, 50000);
    int ink = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            engine::fx::Pixel p = img->at(x, y);
            if (p.r < 90 && p.g < 90 && p.b < 90) ++ink;
        }
    EXPECT_GT(ink, 300);
}

TEST_F(VillageScreenshot, AnUnwritableTargetGivesStatusOneAndNoFile) {
    std::ofstream(dir_ / "file") << "not a directory";
    const fs::path shot = dir_ / "file" / "shot.png";
    EXPECT_EQ(run(shot), 1);
    EXPECT_FALSE(fs::exists(shot));
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
    EXPECT_EQ(entries, 4u);  // res, w, file, out.log: nothing half written
}

TEST_F(VillageScreenshot, NoGlContextGivesStatusOneAndNoFile) {
    // Mesa finds no driver there, so no context can be made.
    const fs::path shot = dir_ / "shot.png";
    EXPECT_EQ(run(shot, "LIBGL_DRIVERS_PATH=" + (dir_ / "no-drivers").string() + " "), 1);
    EXPECT_FALSE(fs::exists(shot));
    auto log = engine::readFile((dir_ / "out.log").string());
    ASSERT_TRUE(log.has_value());
    EXPECT_NE(std::string(log->begin(), log->end()).find("no OpenGL ES context"), std::string::npos);
}

// The home village streamed by the development server, after the opening zoom: each building
// shows in its type's colour at its point of the picture, with grass patches and shadows round
// the buildings and the tile lattice of the ground between them.
class HomeVillageScreenshot : public VillageScreenshot {
protected:
    void SetUp() override {
        VillageScreenshot::SetUp();
        const std::string cmd = std::string(VILLAGE_DEVSERVER_EXECUTABLE) + " --conf " +
                                (dir_ / "res/conf").string() + " > " + (dir_ / "server.log").string() +
                                " 2>&1 & echo $! > " + (dir_ / "server.pid").string();
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream(dir_ / "server.pid") >> server_;
        int port = 0;
        for (int i = 0; i < 100 && port == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::ifstream log(dir_ / "server.log");
            std::string word;
            while (log >> word)
                if (word == "login" && log >> word && word == "port") log >> port;
        }
        ASSERT_NE(port, 0) << "the development server did not start";
        std::ofstream(dir_ / "res/conf/login.xml", std::ios::trunc)
            << "<root><login ip=\"127.0.0.1\" port=\"" << port << "\" domain=\"localhost\"/></root>\n";
    }
    void TearDown() override {
        if (server_ > 0) ::kill(server_, SIGTERM);
        VillageScreenshot::TearDown();
    }

    struct Point {
        int type, x, y;
    };
    std::vector<Point> buildingPoints() {
        std::ifstream log(dir_ / "out.log");
        std::vector<Point> points;
        for (std::string s; std::getline(log, s);) {
            const size_t at = s.find("village: building ");
            unsigned id = 0;
            Point p{};
            if (at != std::string::npos &&
                std::sscanf(s.c_str() + at, "village: building %u type %d at %d,%d", &id, &p.type, &p.x,
                            &p.y) == 4)
                points.push_back(p);
        }
        return points;
    }

    pid_t server_ = 0;
};

// The colours of the building sheets by type (tools/assets/design/animations.py).
const std::map<int, engine::fx::Pixel> kBuildingColours = {
    {Game::kBuildingTownHall, {200, 60, 50, 255}},
    {Game::kBuildingWall, {150, 150, 160, 255}},
    {Game::kBuildingGoldCollector, {230, 190, 40, 255}},
    {Game::kBuildingGoldStorage, {250, 220, 90, 255}},
    {Game::kBuildingElixirCollector, {190, 60, 200, 255}},
    {Game::kBuildingElixirStorage, {230, 120, 240, 255}},
    {Game::kBuildingBarrack, {150, 90, 40, 255}},
    {Game::kBuildingLaboratory, {60, 170, 190, 255}},
    {Game::kBuildingCannon, {70, 70, 80, 255}},
    {Game::kBuildingArcherTower, {60, 150, 60, 255}},
    {Game::kBuildingArmyCamp, {180, 150, 100, 255}},
    {Game::kBuildingWizardTower, {90, 70, 200, 255}},
    {Game::kBuildingAirDefense, {40, 110, 200, 255}},
    {Game::kBuildingMortar, {110, 60, 30, 255}},
    {Game::kBuildingClanCastle, {210, 120, 40, 255}},
    {Game::kBuildingSpellForge, {60, 170, 190, 255}},
    {Game::kBuildingXBow, {120, 30, 90, 255}},
    {Game::kBuildingTeslaTower, {90, 200, 230, 255}},
    {Game::kBuildingHeroThrone, {240, 150, 160, 255}},
    {Game::kBuildingBuilderHut, {120, 180, 90, 255}},
};

// The colour on a lit lid or a shaded side of a block: the same tint, brighter or darker.
bool tintOf(engine::fx::Pixel p, engine::fx::Pixel c) {
    const float ps = p.r + p.g + p.b, cs = c.r + c.g + c.b;
    if (ps < cs * 0.45f || ps > cs * 1.5f) return false;
    auto near = [&](int got, int want) { return std::abs(got / ps - want / cs) <= 0.05f; };
    return near(p.r, c.r) && near(p.g, c.g) && near(p.b, c.b);
}

TEST_F(HomeVillageScreenshot, ShowsTheBuildingsInTheirColoursOnGrassAndLattice) {
    const fs::path shot = dir_ / "home.png";
    // The frames run on a virtual clock while the server answers in real time: on a loaded
    // machine the run can end before the village arrives, so a run without it is tried again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        ASSERT_EQ(run(shot, "", 30), 0);
        if (!buildingPoints().empty()) break;
    }
    auto bytes = engine::readFile(shot.string());
    ASSERT_TRUE(bytes.has_value());
    auto img = engine::fx::decodePng(*bytes);
    ASSERT_TRUE(img.has_value());
    const std::vector<Point> points = buildingPoints();
    ASSERT_GT(points.size(), 20u) << "the home village was not shown";

    // A building stands on its point: its block rises from it. One standing further in front
    // may hide it, so most, and at least one of every type shown, show their colour there.
    std::map<int, int> shownByType, matchedByType;
    int shown = 0, matched = 0;
    for (const Point& b : points) {
        if (b.x < 40 || b.x >= img->width - 40 || b.y < 40 || b.y >= img->height - 10) continue;
        const engine::fx::Pixel colour = kBuildingColours.at(b.type);
        bool found = false;
        for (int dy = -30; dy <= 2 && !found; ++dy)
            for (int dx = -12; dx <= 12 && !found; ++dx) found = tintOf(img->at(b.x + dx, b.y + dy), colour);
        ++shown, ++shownByType[b.type];
        matched += found, matchedByType[b.type] += found;
    }
    EXPECT_GE(shownByType.size(), 8u);
    for (const auto& [type, n] : shownByType)
        EXPECT_GT(matchedByType[type], 0) << "type " << type << " of " << n;
    EXPECT_GE(matched * 4, shown * 3) << matched << " of " << shown;

    auto count = [&img](engine::fx::Pixel want, int tolerance) {
        int n = 0;
        for (int y = 0; y < img->height; ++y)
            for (int x = 0; x < img->width; ++x) {
                const engine::fx::Pixel p = img->at(x, y);
                n += std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
                     std::abs(p.b - want.b) <= tolerance;
            }
        return n;
    };
    EXPECT_GT(count({108, 172, 84, 255}, 6), 5000) << "the tile lattice";
    // The ground sheet is drawn at 4 bits a channel: the patches' (96, 150, 60) as (102, 153, 68).
    EXPECT_GT(count({102, 153, 68, 255}, 4), 20000) << "grass patches";
    // Shadows darken the ground's grass or a patch by 90 of 255.
    EXPECT_GT(count({47, 88, 38, 255}, 6) + count({66, 99, 44, 255}, 6), 5000) << "shadows";
    // The picture stays beside the test program for a person to look at.
    fs::copy_file(shot, fs::current_path() / "village_home.png", fs::copy_options::overwrite_existing);
}

}  // namespace
