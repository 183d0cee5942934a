// Loading of sprite sheets and of the localisation table (a registered manager, released at
// every relogin, which empties the sprite-frame cache).
#pragma once

#include "Base/Common/SingletonManager.h"

namespace Game {

class GameResourceManager : public Base::Singleton<GameResourceManager> {
public:
    // The sheet of 32-bit pictures; every other sheet gets RGBA 4444.
    static constexpr const char* kFullColourSheet = "UI/RGB5A1.plist";

    // Sets the default pixel format for the sheet's texture (left set afterwards), then adds the
    // sheet's frames to the sprite-frame cache. A sheet that cannot be read is logged; its frames
    // stay missing.
    void loadImageResources(const char* plistFile);
    // Reads the localisation table; on failure with a main scene, the "HINT_VERSION_NOT_MATCH"
    // dialog that restarts the game. False when the table could not be read.
    bool loadTableResources();
    // Adds "ccbi" to the search paths, so layout files are found by bare name.
    void addResourcePathForCCBI();

    void unInit() override;
    ~GameResourceManager() override;

private:
    void dropFrames();
    bool framesDropped_ = false;
};

}  // namespace Game
