// Fuzz target: any bytes as the localisation file, then its texts through the label formatter.
#include <cstddef>
#include <cstdint>
#include <string>

#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "engine/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::setStderrLogging(false), true);
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    Game::uiLabelInitFromText(text);
    for (const char* key : {"A", "B", "BUILDING_INFO_TITLE", "SECOND"}) {
        const char* label = Game::uiLabelFind(key);
        (void)Game::formatText(label, "name", 3);
        (void)Game::formatTextCut(16, label, 7);
        (void)Game::formatText(label, 1.5, -2, 3u);
    }
    // The raw bytes as a format too (up to the first NUL).
    (void)Game::formatText(text.c_str(), "x", 1);
    std::string signature;
    (void)Game::formatSignature(text.c_str(), signature);
    Game::uiLabelDestroy();
    return 0;
}
