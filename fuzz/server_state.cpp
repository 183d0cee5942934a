// Fuzz target: any bytes as the body of the server-state reply. No crash; only a well-formed
// object with a data status other than "1" closes the servers.
#include <cstddef>
#include <cstdint>
#include <string>

#include <engine/log.h>

#include "UI/ServerNotice/ServerNoticeLayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::setStderrLogging(false), true);
    (void)quiet;
    (void)Game::readServerStateReply(std::string(reinterpret_cast<const char*>(data), size));
    (void)Game::serverNoticeText().size();
    return 0;
}
