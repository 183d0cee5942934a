// Fuzz target: any bytes as the body of the server-state reply. No crash; only a well-formed
// object with a data status other than "1" closes the servers.
#include <cstddef>
#include <cstdint>
#include <string>

#include <engine/log.h>

#include "UI/ServerNotice/ServerNoticeLayer.h"

// The JSON library is built without frame pointers, so the sanitizer's fast unwinder records a
// new allocation stack for nearly every allocation it makes and keeps them all: about 28 KB an
// input on deeply nested documents, until the memory limit ends a campaign. No allocation stacks
// here (errors are still caught, their reports lack only where the memory came from).
extern "C" const char* __asan_default_options() { return "malloc_context_size=0"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::setStderrLogging(false), true);
    (void)quiet;
    (void)Game::readServerStateReply(std::string(reinterpret_cast<const char*>(data), size));
    (void)Game::serverNoticeText().size();
    return 0;
}
