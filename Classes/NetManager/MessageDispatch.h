// The hand-over point from the connection to the message dispatcher. NetManager calls
// dispatchMessage once for every complete incoming frame (header included, unscrambled) and
// frees the frame afterwards; a handler copies what it keeps. Until the dispatcher is installed
// with setMessageHandler, every frame is logged as "unhandled msg:%d\n".
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Game {

using MessageHandler = std::function<void(const uint8_t* frame, size_t size)>;

void dispatchMessage(const uint8_t* frame, size_t size);
// Installs the dispatcher (an empty function restores the default).
void setMessageHandler(MessageHandler handler);
// The default: logs the id as unhandled.
void logUnhandledMessage(const uint8_t* frame, size_t size);

}  // namespace Game
