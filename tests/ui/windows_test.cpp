// Every registered window opens from its layout at the three design sizes with every member of
// its binding table bound and every callback of its layout resolved; every window layout the
// application carries is registered.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "Widgets/WindowRegistry.h"
#include "engine/director.h"
#include "engine/layout/layout.h"
#include "engine/surface.h"
#include "ui_fixture.h"

namespace {

struct ProbeScope {
    Game::WindowProbe probe;
    ProbeScope() { Game::setWindowProbe(&probe); }
    ~ProbeScope() { Game::setWindowProbe(nullptr); }
};

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += n + " ";
    return out;
}

// Opens the window of `entry` on the fixture's scene and checks its bindings and that every
// timeline it names (a window's or an effect's) runs to its end.
void openAndCheck(ui_test::UiFixture& f, const Game::WindowEntry& entry) {
    ProbeScope scope;
    engine::Node* window = entry.open();
    ASSERT_NE(window, nullptr);
    f.scene->addChild(window);
    f.host.step();
    EXPECT_EQ(joined(entry.unbound(window)), "");
    EXPECT_EQ(joined(scope.probe.unboundMembers), "");
    EXPECT_EQ(joined(scope.probe.unresolvedCallbacks), "");
    if (!entry.timelines.empty() || entry.kind == Game::WindowKind::Effect) {
        engine::layout::TimelinePlayer* player = engine::layout::timelines(window);
        ASSERT_NE(player, nullptr);
        for (const char* name : entry.timelines) {
            ASSERT_TRUE(player->run(name)) << name;
            f.host.advance(player->duration(name) + 0.1f);
            EXPECT_EQ(player->lastCompleted(), name);
        }
    }
    window->removeFromParentAndCleanup(true);
}

TEST(Windows, EveryRegisteredWindowOpensAtEveryDesignSize) {
    ui_test::UiFixture f;
    struct DesignSize {
        float w, h;
    };
    auto& surface = engine::Director::instance().surface();
    for (DesignSize size : {DesignSize{960, 640}, DesignSize{1136, 640}, DesignSize{1024, 768}}) {
        surface.setFrameSize(size.w, size.h);
        surface.setDesignResolution(size.w, size.h, engine::ResolutionPolicy::ExactFit);
        for (const Game::WindowEntry& entry : Game::windowRegistry()) {
            SCOPED_TRACE(std::string(entry.name) + " at " + std::to_string(static_cast<int>(size.w)));
            openAndCheck(f, entry);
        }
    }
}

// The check an entry naming timelines gets, a window's as an effect's: every one exists and completes.
TEST(Windows, AnEntryRunsEveryTimelineItNames) {
    ui_test::UiFixture f;
    for (Game::WindowKind kind : {Game::WindowKind::Effect, Game::WindowKind::Window}) {
        Game::WindowEntry entry{
            "TestEffect",
            kind,
            nullptr,
            nullptr,
            [] {
                engine::layout::LayoutReader reader(engine::layout::LoaderRegistry::createDefault());
                return reader.readFromText(
                    "<layout><node><sprite name=\"glow\" bind=\"none\"/></node>"
                    "<timeline name=\"Open\" length=\"0.5\"><track node=\"glow\" property=\"scale\">"
                    "<key t=\"0\" value=\"0.2\"/><key t=\"0.5\" value=\"1\"/></track></timeline>"
                    "<timeline name=\"Close\" length=\"0.25\"/></layout>");
            },
            [](engine::Node*) { return std::vector<std::string>{}; },
            {"Open", "Close"}};
        openAndCheck(f, entry);
    }
}

TEST(Windows, EveryWindowLayoutIsRegistered) {
    std::filesystem::path dir = std::filesystem::path(VILLAGE_RESOURCES_DIR) / "layouts";
    int layouts = 0;
    for (const auto& file : std::filesystem::directory_iterator(dir)) {
        if (file.path().extension() != ".layout") continue;
        ++layouts;
        const std::string name = file.path().stem().string();
        const Game::WindowEntry* entry = Game::findWindow(name);
        EXPECT_NE(entry, nullptr) << "layouts/" << name << ".layout: no window registers it";
    }
    EXPECT_GE(layouts, 4);
    for (const Game::WindowEntry& entry : Game::windowRegistry()) {
        if (entry.kind == Game::WindowKind::Code) continue;
        EXPECT_TRUE(std::filesystem::exists(dir / (std::string(entry.name) + ".layout"))) << entry.name;
    }
}

// Two registrations of one name would leave the second window unreachable.
TEST(Windows, EveryLayoutIsRegisteredOnce) {
    std::set<std::string> names;
    for (const Game::WindowEntry& entry : Game::windowRegistry())
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name << " is registered twice";
}

}  // namespace
