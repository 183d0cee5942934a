/*
 * Exercises the engine's base services: deferred release of counted objects, the log, the virtual
 * clock and file lookup. A probe object reports its own destruction through a flag, and a log
 * capture collects records while it is in scope. Draining the frame pool by hand stands in for the
 * end of a frame.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/clock.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/ref.h"

namespace {

// The flag belongs to the test and must outlive the probe, whose destructor writes through the
// pointer.
struct Probe : engine::RefCounted {
    explicit Probe(bool* destroyed) : destroyed(destroyed) {}
    ~Probe() override { *destroyed = true; }
    bool* destroyed;
};

TEST(RefCounting, ManagedObjectLivesUntilThePoolDrains) {
    bool destroyed = false;
    engine::manage(new Probe(&destroyed));
    EXPECT_FALSE(destroyed);
    engine::FramePool::current().drain();
    EXPECT_TRUE(destroyed);
}

TEST(RefCounting, RefPtrKeepsAManagedObject) {
    bool destroyed = false;
    engine::RefPtr<Probe> keep(engine::manage(new Probe(&destroyed)));
    // The drain gives up the pool's reference; the one in keep is then the last, so reset destroys
    // the object at once.
    engine::FramePool::current().drain();
    EXPECT_FALSE(destroyed);
    keep.reset();
    EXPECT_TRUE(destroyed);
}

TEST(Log, FailedCheckWritesFileFunctionAndLine) {
    engine::LogCapture capture;
    bool ok = ENGINE_CHECK(1 + 1 == 3);
    EXPECT_FALSE(ok);
    ASSERT_EQ(capture.records().size(), 1u);
    EXPECT_EQ(capture.records()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(capture.records()[0].tag, engine::kAssertTag);
    EXPECT_NE(capture.records()[0].text.find(" function:TestBody line:"), std::string::npos);
}

TEST(VirtualClock, AdvancesMonotonicAndWallTogether) {
    // The argument is the wall time in milliseconds, while the monotonic time starts at 0.
    engine::VirtualClock c(1000000);
    c.advance(1.5);
    EXPECT_EQ(c.monotonicMillis(), 1500u);
    EXPECT_EQ(c.wallMillis(), 1001500);
}

TEST(Files, ResolutionDirectoryIsTriedFirstAndWritesAreAtomic) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("files_test_" + std::to_string(::getpid()));
    fs::create_directories(root / "resources-ipad");
    ASSERT_TRUE(engine::writeFileAtomically((root / "a.txt").string(), std::string("plain")));
    ASSERT_TRUE(
        engine::writeFileAtomically((root / "resources-ipad" / "a.txt").string(), std::string("ipad")));
    engine::Files f;
    f.setResourceRoot(root.string());
    EXPECT_EQ(f.getText("a.txt").value_or(""), "plain");
    // The order is changed after a.txt has been read once, so the earlier lookup must not decide
    // the later one.
    f.setSearchResolutionsOrder({"resources-ipad"});
    EXPECT_EQ(f.getText("a.txt").value_or(""), "ipad");
    engine::LogCapture capture;
    EXPECT_FALSE(f.getData("missing.txt").has_value());
    EXPECT_TRUE(capture.contains("missing.txt"));
    fs::remove_all(root);
}

}  // namespace
