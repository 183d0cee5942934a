/*
 * Formats log lines and hands them to standard error and to registered sinks. The printf-style
 * entry points first ask whether anyone listens, then format into a stack buffer and pass the text
 * to write(), which serves both outputs. All settings and sinks live in one state object shared by
 * the process. LogCapture is a sink tied to an object's lifetime that stores records so they can
 * be searched later.
 */
#include "engine/log.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <string_view>

namespace engine {

namespace {

struct LogState {
    // Ordered by id, and ids only go up, so sinks are called in the order they were added.
    std::map<int, LogSink> sinks;
    int nextId = 1;
    bool toStderr = true;
};

LogState& state() {
    // Built on first use, so logging also works from constructors of other static objects.
    static LogState s;
    return s;
}

// A line formatted into the caller's stack buffer, or into `longer` when it does not fit.
std::string_view vformat(char (&buffer)[512], std::string& longer, const char* format, va_list args) {
    // vsnprintf uses up the argument list it is given. The first pass runs on a copy so that
    // `args` is still whole if a second pass is needed.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    // Covers both an encoding error (negative) and an empty line.
    if (n <= 0) return {};
    // n leaves out the terminator, so 511 characters still fit the 512-byte buffer and 512 do not.
    // The returned view points into `buffer` or `longer`, so both must stay alive while it is
    // used.
    if (static_cast<size_t>(n) < sizeof buffer) return std::string_view(buffer, static_cast<size_t>(n));
    longer.assign(static_cast<size_t>(n), '\0');
    // size() + 1 makes room for the terminator, which lands on the string's own trailing null.
    std::vsnprintf(longer.data(), longer.size() + 1, format, args);
    return longer;
}

// Nobody reads the line: skip formatting it (hot paths such as path goals log every query).
bool unheard() {
    const LogState& s = state();
    return !s.toStderr && s.sinks.empty();
}

const char* levelLetter(LogLevel level) {
    switch (level) {
        case LogLevel::Verbose:
            return "V";
        case LogLevel::Debug:
            return "D";
        case LogLevel::Info:
            return "I";
        case LogLevel::Warn:
            return "W";
        case LogLevel::Error:
            return "E";
    }
    // Reached only by a value outside the listed levels, for example one cast from an integer.
    return "?";
}

}  // namespace

namespace {
// Standard error takes the line as it is; only sinks need a record (so a line nobody but standard
// error hears allocates nothing).
void write(LogLevel level, std::string_view tag, std::string_view text) {
    LogState& s = state();
    if (s.toStderr) {
        // Adds a line end only where the text lacks one. Tag and text are views that need not be
        // null-terminated, hence the explicit lengths in the format: an error tagged "label"
        // prints as "E/label: ...".
        bool newline = !text.empty() && text.back() == '\n';
        std::fprintf(stderr, "%s/%.*s: %.*s%s", levelLetter(level), static_cast<int>(tag.size()), tag.data(),
                     static_cast<int>(text.size()), text.data(), newline ? "" : "\n");
    }
    if (s.sinks.empty()) return;
    LogRecord record{level, std::string(tag), std::string(text)};
    // Copy: a sink may remove itself.
    auto sinks = s.sinks;
    // Because of the copy, a sink removed by an earlier sink still gets this record, and one added
    // now starts with the next. A sink that logs comes back in here and has to stop itself from
    // recursing.
    for (auto& [id, sink] : sinks) sink(record);
}
}  // namespace

void logWrite(LogLevel level, const std::string& tag, const std::string& text) { write(level, tag, text); }

void log(const char* format, ...) {
    // Returning here means the format arguments are never read, though the caller has already
    // evaluated them.
    if (unheard()) return;
    char buffer[512];
    std::string longer;
    va_list args;
    va_start(args, format);
    const std::string_view text = vformat(buffer, longer, format, args);
    va_end(args);
    write(LogLevel::Info, kLogTag, text);
}

void logTagged(LogLevel level, const char* tag, const char* format, ...) {
    if (unheard()) return;
    char buffer[512];
    std::string longer;
    va_list args;
    va_start(args, format);
    const std::string_view text = vformat(buffer, longer, format, args);
    va_end(args);
    // A null tag becomes an empty one, since a string_view must not be built from a null pointer.
    write(level, tag ? tag : "", text);
}

// Only reports the failed check and returns; the caller has to handle the bad value itself.
void failedCheck(const char* file, const char* function, int line) {
    logTagged(LogLevel::Error, kAssertTag, "%s function:%s line:%d", file, function, line);
}

// Returns the id that removeLogSink() takes. Ids are not reused, so an old id cannot remove a
// newer sink.
int addLogSink(LogSink sink) {
    LogState& s = state();
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void removeLogSink(int id) { state().sinks.erase(id); }

void setStderrLogging(bool enabled) { state().toStderr = enabled; }

LogCapture::LogCapture() {
    // The sink holds `this`, so the object must stay at one address until its destructor
    // unregisters it. While it exists, formatting goes on even with standard error turned off.
    sinkId_ = addLogSink([this](const LogRecord& r) { records_.push_back(r); });
}

LogCapture::~LogCapture() { removeLogSink(sinkId_); }

// Counts records, not occurrences: a record that holds the text twice adds one. Without
// `substring` the whole text must match, including any trailing newline.
size_t LogCapture::count(const std::string& text, bool substring) const {
    size_t n = 0;
    for (const auto& r : records_) {
        if (substring ? r.text.find(text) != std::string::npos : r.text == text) ++n;
    }
    return n;
}

bool LogCapture::contains(const std::string& text, bool substring) const {
    return count(text, substring) > 0;
}

std::string LogCapture::joined() const {
    std::string out;
    for (const auto& r : records_) {
        out += r.tag + ": " + r.text;
        if (out.empty() || out.back() != '\n') out += '\n';
    }
    return out;
}

}  // namespace engine
