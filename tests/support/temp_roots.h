// Fixture part: temporary resource and writable roots for tests that read files through
// engine::files(), removed at the end.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/files.h"
#include "engine/log.h"

namespace testsupport {

// The roots exist from construction to destruction, so a fixture that derives from this can write
// its files in its own constructor or SetUp. The path helpers take names relative to the two
// roots.
class TempRoots {
public:
    TempRoots() {
        char pattern[] = "/tmp/village-test-XXXXXX";
        char* made = mkdtemp(pattern);
        // Without a directory root_ stays empty and engine::files() is left untouched; the failure
        // is recorded, but the constructor still returns normally.
        if (!made) {
            ADD_FAILURE() << "no temporary directory";
            return;
        }
        root_ = made;
        std::filesystem::create_directories(root_ / "res");
        std::filesystem::create_directories(root_ / "writable");
        // The reset comes before the two setters, since after them it would undo the roots just
        // set.
        engine::files().reset();
        engine::files().setResourceRoot((root_ / "res").string());
        engine::files().setWritablePath((root_ / "writable").string());
        engine::setStderrLogging(false);
    }
    ~TempRoots() {
        engine::files().reset();
        engine::setStderrLogging(true);
        std::error_code ec;
        // An empty root_ means nothing was created. The error_code form keeps a failed removal
        // from throwing out of the destructor.
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }
    TempRoots(const TempRoots&) = delete;
    TempRoots& operator=(const TempRoots&) = delete;

protected:
    std::string resPath(const std::string& rel) const { return (root_ / "res" / rel).string(); }
    std::string writablePath(const std::string& rel) const { return (root_ / "writable" / rel).string(); }

    // Parent directories are made first, so a nested name such as "CSV/a.csv" works.
    static void writeFile(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void writeRes(const std::string& rel, const std::string& bytes) const { writeFile(resPath(rel), bytes); }
    void writeWritable(const std::string& rel, const std::string& bytes) const {
        writeFile(writablePath(rel), bytes);
    }

    std::filesystem::path root_;
};

}  // namespace testsupport
