/*
 * Checks that Sandbox keeps its properties in uuid.xml under a temporary writable root. Setting a
 * value changes only the object until serialize writes it, and a second object must then read it
 * back. Clearing leaves a file with no root node, which a later read reports as a failure.
 */
#include <gtest/gtest.h>

#include "DataManager/Sandbox.h"
#include "support/fixture.h"
#include "support/temp_roots.h"

namespace {

class SandboxFile : public testsupport::Fixture<testsupport::TempRoots> {};

TEST_F(SandboxFile, WritesReadsAndClears) {
    Game::Sandbox box;
    engine::LogCapture log;
    EXPECT_FALSE(box.unserialize());
    EXPECT_TRUE(log.contains("cannot open sandbox config file:" + writablePath("uuid.xml") + "\n", false));
    EXPECT_EQ(box.getUUID(), nullptr);
    box.setUUID("device-1");
    ASSERT_TRUE(box.serialize());
    EXPECT_EQ(readFile(writablePath("uuid.xml")),
              "<?xml version=\"1.0\"?>\n<root>\n\t<prop TOVEL.UUID=\"device-1\"/></root>\n");
    Game::Sandbox again;
    ASSERT_TRUE(again.unserialize());
    EXPECT_STREQ(again.getUUID(), "device-1");
    ASSERT_TRUE(again.clear());
    EXPECT_EQ(readFile(writablePath("uuid.xml")), "<?xml version=\"1.0\"?>\n");
    Game::Sandbox empty;
    log.clear();
    EXPECT_FALSE(empty.unserialize());
    EXPECT_TRUE(log.contains("not found `root` node\n", false));
}

TEST_F(SandboxFile, DuplicateKeyStopsTheReading) {
    writeWritable("uuid.xml", "<root><prop a=\"1\" b=\"2\"/><prop a=\"3\"/><prop c=\"4\"/></root>");
    Game::Sandbox box;
    engine::LogCapture log;
    EXPECT_FALSE(box.unserialize());
    EXPECT_TRUE(log.contains("duplicate `key`:a\n", false));
    // Reading stops at the second a but keeps what came before: a is still 1, b is present, and c
    // is not reached.
    EXPECT_EQ(box.properties().size(), 2u);
    EXPECT_EQ(box.properties().at("a"), "1");
}

}  // namespace
