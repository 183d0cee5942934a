// Fuzz target: any bytes as a layout file, read into a tree with the built-in loaders; its
// timelines are run to their end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/audio.h"
#include "engine/layout/layout.h"
#include "engine/log.h"
#include "engine/ref.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::setStderrLogging(false), true);
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    {
        engine::layout::LayoutReader reader(engine::layout::LoaderRegistry::createDefault());
        engine::RefPtr<engine::Node> root(reader.readFromText(text));
        if (engine::layout::TimelinePlayer* player = engine::layout::timelines(root.get())) {
            for (const std::string& name : player->names()) {
                player->run(name);
                player->advanceTo(player->duration(name) / 2);
                player->finish();
            }
        }
    }
    engine::FramePool::current().drain();
    // Timelines play sounds; the audio record is bounded, but each input starts with none.
    engine::audio().reset();
    return 0;
}
