#include <gtest/gtest.h>

#include <filesystem>

#include "engine/files.h"
#include "engine/layout/layout.h"
#include "engine/test/host.h"

namespace {

// Every layout the application carries reads into a tree (custom classes come out as their base
// kinds here; the windows' own tests check their members).
TEST(ShippedLayouts, EveryFileReads) {
    engine::test::TestHost host;
    host.setResourceRoot(VILLAGE_RESOURCES_DIR);
    std::filesystem::path dir = std::filesystem::path(VILLAGE_RESOURCES_DIR) / "layouts";
    ASSERT_TRUE(std::filesystem::is_directory(dir));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".layout") continue;
        ++files;
        engine::layout::LayoutReader reader(engine::layout::LoaderRegistry::createDefault());
        std::string base = entry.path().stem().string();
        EXPECT_NE(reader.read(base + ".ccbi"), nullptr) << base << "\n" << host.log().joined();
        EXPECT_FALSE(host.log().contains("syntax error")) << base;
        EXPECT_FALSE(host.log().contains("has no attribute")) << base << "\n" << host.log().joined();
        host.log().clear();
    }
    EXPECT_GE(files, 2);
}

}  // namespace
