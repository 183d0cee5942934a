// The Android log on this build: the Android priorities and tags, written through the engine's
// log (standard error, and every engine::LogCapture in tests).
#pragma once

namespace platform::android {

// Numeric values are the Android log priorities.
enum class LogPriority : int {
    Unknown = 0,
    Default = 1,
    Verbose = 2,
    Debug = 3,
    Info = 4,
    Warn = 5,
    Error = 6,
    Fatal = 7,
    Silent = 8,
};

// printf-like; returns the number of bytes written (0 for Silent, which writes nothing).
int logPrint(LogPriority priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int logWrite(LogPriority priority, const char* tag, const char* text);

}  // namespace platform::android
