// The engine's log: levels, tags, sinks, and the failed-check line of internal checks.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };

struct LogRecord {
    LogLevel level;
    std::string tag;
    std::string text;  // as formatted; a trailing line feed is kept when the caller wrote one
};

// Tag of the engine's own log function and of failed internal checks.
inline constexpr const char* kLogTag = "engine";
inline constexpr const char* kAssertTag = "engine_assert";

// The engine's printf-like log function (info level, tag "engine").
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Log with a level and a tag (the Android log stand-in writes through this too).
void logTagged(LogLevel level, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void logWrite(LogLevel level, const std::string& tag, const std::string& text);

// "%s function:%s line:%d" at error level with the assertion tag; execution goes on.
void failedCheck(const char* file, const char* function, int line);

// Sinks receive every record. The default sink writes to standard error.
using LogSink = std::function<void(const LogRecord&)>;
int addLogSink(LogSink sink);
void removeLogSink(int id);
void setStderrLogging(bool enabled);

// Collects every record while alive (tests read exact log lines through it).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogRecord>& records() const { return records_; }
    // True when some record's text equals `text` exactly, or contains it when `substring`.
    bool contains(const std::string& text, bool substring = true) const;
    size_t count(const std::string& text, bool substring = true) const;
    std::string joined() const;  // every text, one per line, for failure messages
    void clear() { records_.clear(); }

private:
    int sinkId_;
    std::vector<LogRecord> records_;
};

}  // namespace engine

// Internal check: logs the failed-check line and evaluates to the condition, so callers can
// write `if (!ENGINE_CHECK(p)) return false;`.
#define ENGINE_CHECK(cond) ((cond) ? true : (::engine::failedCheck(__FILE__, __func__, __LINE__), false))
