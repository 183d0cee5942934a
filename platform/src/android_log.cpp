/*
 * Forwards Android-style log calls to the engine's logger and returns the message length in bytes.
 * logPrint formats its arguments into a string and passes it to logWrite, which picks the engine
 * level and replaces null texts.
 */
#include "platform/android_log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/log.h"

namespace platform::android {

namespace {

// Fatal has no engine level of its own: it is an error that the caller decided to survive.
engine::LogLevel engineLevel(LogPriority priority) {
    switch (priority) {
        case LogPriority::Verbose:
            return engine::LogLevel::Verbose;
        case LogPriority::Debug:
            return engine::LogLevel::Debug;
        case LogPriority::Warn:
            return engine::LogLevel::Warn;
        case LogPriority::Error:
        case LogPriority::Fatal:
            return engine::LogLevel::Error;
        // Info and unknown priorities end up here. Silent does not, because logWrite returns
        // before asking for a level.
        default:
            return engine::LogLevel::Info;
    }
}

}  // namespace

int logWrite(LogPriority priority, const char* tag, const char* text) {
    if (priority == LogPriority::Silent) return 0;
    const char* body = text ? text : "";
    // The text goes in as an argument of "%s", so percent signs in it are not read as a format.
    engine::logTagged(engineLevel(priority), tag ? tag : "", "%s", body);
    return static_cast<int>(std::char_traits<char>::length(body));
}

int logPrint(LogPriority priority, const char* tag, const char* format, ...) {
    if (priority == LogPriority::Silent || !format) return 0;
    va_list args;
    va_start(args, format);
    va_list copy;
    // Measuring uses up a va_list, so it works on a copy and leaves args for the second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        text.resize(static_cast<size_t>(n));
        // The extra byte is for the terminator, which lands on the string's own final null. For
        // "%d" with 42, n is 2 and three bytes are written.
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    }
    va_end(args);
    return logWrite(priority, tag, text.c_str());
}

}  // namespace platform::android
