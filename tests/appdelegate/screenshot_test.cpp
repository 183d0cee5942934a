// The desktop host's screenshot: the running scene drawn once into a PNG after its frames.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

    int run(const fs::path& shot, const std::string& environment = "") {
        std::string cmd = environment + std::string(VILLAGE_EXECUTABLE) + " --resources " +
                          (dir_ / "res").string() + " --writable " + (dir_ / "w").string() +
                          "/ --seconds 12 --fast --screenshot " + shot.string() + " > " +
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

}  // namespace
