/*
 * Finds resource files by name, reads them whole, and writes files so that a reader sees the old
 * or the new content but no mixture. The name-based getters resolve a name with
 * fullPathForFilename and then read that path, while readFile and writeFileAtomically use the path
 * as given. The search settings live in the shared Files object, and a lookup goes to the disk
 * each time, with no cache to refresh.
 */
#include "engine/files.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "engine/log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

std::string joinPath(const std::string& dir, const std::string& name) {
    // Without this case an empty dir would turn a relative name into an absolute path.
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    // The error_code form reports failure as false instead of throwing, so an unreadable path
    // counts as no file.
    return fs::is_regular_file(path, ec);
}

// The whole file: one read of the size it has when opened, then on to its end should it grow.
template <class Buffer>
bool readWhole(const std::string& path, Buffer& out) {
    // After a failed read the buffer may hold part of the file, so callers must discard it on
    // false.
    out.clear();
    if (!isRegularFile(path)) return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    struct stat st {};
    if (::fstat(::fileno(f), &st) == 0 && st.st_size > 0) {
        out.resize(static_cast<size_t>(st.st_size));
        // Shrinks to the bytes really read, in case the file got shorter after fstat.
        out.resize(std::fread(out.data(), 1, out.size(), f));
    }
    // This loop also reads files that report size 0 yet have content, as many under /proc on Linux
    // do.
    char buffer[16384];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.insert(out.end(), buffer, buffer + n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return !failed;
}

}  // namespace

void Files::setResourceRoot(const std::string& dir) { resourceRoot_ = dir; }

void Files::addSearchPath(const std::string& dir, bool front) {
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), dir);
    } else {
        searchPaths_.push_back(dir);
    }
}

void Files::setSearchPaths(std::vector<std::string> dirs) { searchPaths_ = std::move(dirs); }

void Files::setSearchResolutionsOrder(std::vector<std::string> order) { resolutions_ = std::move(order); }

std::string Files::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return name;
    if (name.front() == '/') return name;
    // The resource root comes before all search paths, and in each root the resolution folders
    // come before the root itself. With root "res", search path "ui" and resolution "hd", "a.png"
    // is tried as res/hd/a.png, res/a.png, res/ui/hd/a.png and res/ui/a.png.
    std::vector<std::string> roots;
    if (!resourceRoot_.empty()) roots.push_back(resourceRoot_);
    for (const auto& p : searchPaths_)
        roots.push_back(fs::path(p).is_absolute() ? p : joinPath(resourceRoot_, p));
    for (const auto& root : roots) {
        for (const auto& res : resolutions_) {
            std::string candidate = joinPath(joinPath(root, res), name);
            if (isRegularFile(candidate)) return candidate;
        }
        std::string candidate = joinPath(root, name);
        if (isRegularFile(candidate)) return candidate;
    }
    // Nothing matched: the path returned need not exist, but gives callers something to name in
    // their log.
    return joinPath(resourceRoot_, name);
}

bool Files::isFileExist(const std::string& name) const { return isRegularFile(fullPathForFilename(name)); }

std::optional<std::vector<uint8_t>> Files::getData(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    auto data = readFile(path);
    if (!data) logTagged(LogLevel::Warn, kLogTag, "cannot read file: %s", path.c_str());
    return data;
}

std::optional<std::string> Files::getText(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    std::optional<std::string> text(std::in_place);
    if (readWhole(path, *text)) return text;
    logTagged(LogLevel::Warn, kLogTag, "cannot read file: %s", path.c_str());
    return std::nullopt;
}

void Files::setWritablePath(const std::string& dir) {
    writable_ = dir;
    if (!writable_.empty() && writable_.back() != '/') writable_ += '/';
}

const std::string& Files::writablePath() const {
    // The default is chosen on first use and then kept, so later changes to HOME have no effect
    // until reset().
    if (writable_.empty()) {
        const char* home = std::getenv("HOME");
        writable_ = std::string(home ? home : "/tmp") + "/.village/";
    }
    std::error_code ec;
    // Done on each call, so a directory deleted meanwhile comes back; a failure is not reported
    // here and shows up when the caller writes.
    fs::create_directories(writable_, ec);
    return writable_;
}

void Files::reset() { *this = Files(); }

Files& files() {
    static Files instance;
    return instance;
}

std::optional<std::vector<uint8_t>> readFile(const std::string& path) {
    std::optional<std::vector<uint8_t>> data(std::in_place);
    if (!readWhole(path, *data)) return std::nullopt;
    return data;
}

bool writeFileAtomically(const std::string& path, const void* bytes, size_t size) {
    fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // The temporary file sits beside the target because rename cannot cross file systems; the
    // process id keeps two processes from sharing it.
    std::string temp = path + ".tmp." + std::to_string(::getpid());
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        logTagged(LogLevel::Error, kLogTag, "cannot write %s: %s", temp.c_str(), std::strerror(errno));
        return false;
    }
    // An empty write skips fwrite, so bytes may be null when size is 0; the target then becomes an
    // empty file.
    bool ok = size == 0 || std::fwrite(bytes, 1, size, f) == size;
    // Each call stands before "&& ok" so that it runs even after an earlier failure; otherwise the
    // file could stay open. The fsync comes before the rename so that the new name does not appear
    // ahead of its data after a crash.
    ok = (std::fflush(f) == 0) && ok;
    ok = (::fsync(::fileno(f)) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        logTagged(LogLevel::Error, kLogTag, "cannot replace %s: %s", path.c_str(), std::strerror(errno));
        // The target still has its old content here; only the temporary file is removed.
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    // Keeps the final slash, so a file name can be appended directly: "a/b.txt" gives "a/", and
    // "b.txt" gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool writeFileAtomically(const std::string& path, const std::string& text) {
    return writeFileAtomically(path, text.data(), text.size());
}

}  // namespace engine
