#include "NetManager/MessageDispatch.h"

#include <engine/log.h>

#include "NetManager/Frame.h"

namespace Game {

namespace {
MessageHandler& handler() {
    static MessageHandler h;
    return h;
}
}  // namespace

void logUnhandledMessage(const uint8_t* frame, size_t size) {
    FrameReader r(frame, size);
    engine::log("unhandled msg:%d\n", r.id());
}

void dispatchMessage(const uint8_t* frame, size_t size) {
    // A copy, so a handler may replace the dispatcher while it runs.
    MessageHandler h = handler();
    if (h)
        h(frame, size);
    else
        logUnhandledMessage(frame, size);
}

void setMessageHandler(MessageHandler h) { handler() = std::move(h); }

}  // namespace Game
