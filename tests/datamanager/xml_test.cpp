// The XML reader.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <engine/files.h>
#include <engine/test/host.h>

#include "DataManager/XMLParser.h"

// Writes small XML files into the test host's writable directory and opens them by bare name, that
// directory having been made the resource root first. The first test walks one parsed tree from
// rootNode through childNode and nextNode and reads attributes by type. The second reuses one
// parser for a missing, a malformed, a too deeply nested and an empty file, checking open's
// result, the log and that no root is left.
TEST(XMLParser, ReadsElementsAndAttributes) {
    engine::test::TestHost host;
    engine::files().setResourceRoot(host.writableDir());
    std::ofstream(host.writableDir() + "a.xml")
        << "<?xml version=\"1.0\"?>\n<!-- c -->\n<root><x n=\"-12\" big=\"9000000000\" f=\"2.5\" b=\"true\" "
           "B=\"True\" e=\"\"/><y/><x n=\"2\"/></root>";
    Game::XMLParser p;
    ASSERT_TRUE(p.open("a.xml"));
    auto* root = p.rootNode();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->name(), "root");
    auto* x = p.childNode(root, "x");
    ASSERT_NE(x, nullptr);
    EXPECT_TRUE(host.log().contains("name:x\n", false));
    EXPECT_EQ(p.nodeValueInt(x, "n"), -12);
    EXPECT_EQ(p.nodeValueInt(x, "absent"), 0);
    // 9000000000 is above 4294967295, the largest unsigned 32-bit value, so it survives only a
    // 64-bit read.
    EXPECT_EQ(p.nodeValueLongint(x, "big"), 9000000000LL);
    EXPECT_FLOAT_EQ(p.nodeValueFloat(x, "f"), 2.5f);
    EXPECT_TRUE(p.nodeValueBool(x, "b"));
    // The value True reads as false, so values are matched by case, and so are the attribute names
    // b and B.
    EXPECT_FALSE(p.nodeValueBool(x, "B"));
    EXPECT_FALSE(p.nodeValueBool(x, "absent"));
    // An empty string and an absent attribute can be told apart here, while absent numbers and
    // booleans read as plain 0 and false.
    EXPECT_STREQ(p.nodeValueString(x, "e"), "");
    EXPECT_EQ(p.nodeValueString(x, "absent"), nullptr);
    EXPECT_EQ(p.childNode(root, "X"), nullptr);  // case-sensitive
    auto* y = p.nextNode(x);
    ASSERT_NE(y, nullptr);
    EXPECT_STREQ(y->name(), "y");
    auto* x2 = p.nextNode(x, "x");
    ASSERT_NE(x2, nullptr);
    EXPECT_EQ(p.nodeValueInt(x2, "n"), 2);
    EXPECT_EQ(p.nextNode(x2, "x"), nullptr);
    EXPECT_EQ(p.childNode(y), nullptr);
    EXPECT_EQ(p.childNode(nullptr, "x"), nullptr);
}

TEST(XMLParser, MissingAndMalformedFilesFailWithALogLine) {
    engine::test::TestHost host;
    engine::files().setResourceRoot(host.writableDir());
    Game::XMLParser p;
    EXPECT_FALSE(p.open("missing.xml"));
    EXPECT_TRUE(host.log().contains("open file error:" + host.writableDir() + "missing.xml\n", false))
        << host.log().joined();
    EXPECT_EQ(p.rootNode(), nullptr);

    std::ofstream(host.writableDir() + "bad.xml") << "<root><unclosed></root>";
    EXPECT_FALSE(p.open("bad.xml"));
    EXPECT_TRUE(host.log().contains("xml parse error:"));
    EXPECT_EQ(p.rootNode(), nullptr);

    // Nested past the bound: refused before the recursive parse, like a malformed file.
    {
        // The inner block closes the stream, so the whole file is written out before open reads
        // it.
        std::ofstream deep(host.writableDir() + "deep.xml");
        for (int i = 0; i < 100000; ++i) deep << "<a>";
        for (int i = 0; i < 100000; ++i) deep << "</a>";
    }
    EXPECT_FALSE(p.open("deep.xml"));
    EXPECT_TRUE(host.log().contains("xml parse error:elements nested too deep")) << host.log().joined();
    EXPECT_EQ(p.rootNode(), nullptr);

    std::ofstream(host.writableDir() + "empty.xml") << "";
    // An empty file opens successfully without a root, so callers must test rootNode for null as
    // well as open's result.
    EXPECT_TRUE(p.open("empty.xml"));
    EXPECT_EQ(p.rootNode(), nullptr);
}
