// Small CSV fixtures in a temporary resource root, for the table tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "engine/files.h"
#include "engine/log.h"

namespace tabletest {

class TableTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/village-tables-XXXXXX";
        char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        root_ = made;
        std::filesystem::create_directories(root_ / "res" / "CSV");
        std::filesystem::create_directories(root_ / "writable");
        engine::files().reset();
        engine::files().setResourceRoot((root_ / "res").string());
        engine::files().setWritablePath((root_ / "writable").string());
        engine::setStderrLogging(false);
    }
    void TearDown() override {
        engine::files().reset();
        engine::setStderrLogging(true);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // Writes CSV/<name>: the header line, the type line, two free lines, then the data lines.
    void table(const std::string& name, const std::string& header, const std::string& types,
               std::initializer_list<std::string> rows) const {
        std::string text = header + "\n" + types + "\nfixture\nfixture\n";
        for (const auto& r : rows) text += r + "\n";
        std::ofstream out(root_ / "res" / "CSV" / name, std::ios::binary);
        out << text;
    }

    std::filesystem::path root_;
};

}  // namespace tabletest
