// File utilities: search paths under a resource root, the resolution order, the writable
// directory, whole-file reads and atomic writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Files {
public:
    // The first search path; relative names are looked up below it.
    void setResourceRoot(const std::string& dir);
    const std::string& resourceRoot() const { return resourceRoot_; }
    void addSearchPath(const std::string& dir, bool front = false);
    void setSearchPaths(std::vector<std::string> dirs);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }
    // Sub-directories tried inside every search path before the path itself ("resources-ipad").
    void setSearchResolutionsOrder(std::vector<std::string> order);
    const std::vector<std::string>& searchResolutionsOrder() const { return resolutions_; }

    // An absolute name is returned as it is. Otherwise the first existing candidate of: each
    // search path (the resource root first) with each resolution directory, then without one.
    // When none exists the name joined to the resource root is returned, so a later read
    // fails and logs that path.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;

    // Whole-file reads; nullopt (with a log line) when the file is missing or unreadable.
    std::optional<std::vector<uint8_t>> getData(const std::string& name) const;
    std::optional<std::string> getText(const std::string& name) const;

    // The writable directory; always ends with "/". Created on first use.
    void setWritablePath(const std::string& dir);
    const std::string& writablePath() const;

    void reset();

private:
    std::string resourceRoot_;
    std::vector<std::string> searchPaths_;
    std::vector<std::string> resolutions_;
    mutable std::string writable_;
};

// The process-wide file utilities.
Files& files();

// Writes `bytes` to `path` through a temporary file in the same directory and a rename, so a
// reader sees either the old or the new file. False (with a log line) on failure; the old file
// is then untouched.
bool writeFileAtomically(const std::string& path, const void* bytes, size_t size);
bool writeFileAtomically(const std::string& path, const std::string& text);

// Reads a file by its exact path (no search); nullopt when missing.
std::optional<std::vector<uint8_t>> readFile(const std::string& path);

// The directory part of a file name with its trailing '/' ("UI/UI.plist" -> "UI/"), empty for a
// bare name: sheets and fonts name their texture relative to it.
std::string directoryOf(const std::string& path);

}  // namespace engine
