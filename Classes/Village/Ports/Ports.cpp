/*
 * Keeps one process-wide slot for each of five ports through which the model reaches the scene,
 * the network, the UI, the platform and the game manager. A setter only stores a pointer, and the
 * matching getter picks between that object and a built-in default at every call, so model code
 * can call a port before anything is installed. The defaults for requests and UI log what they
 * were given; the other three use their base class as it is.
 */
#include "Village/Ports/GameManagerQuestions.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/Ports/VillageScenePort.h"
#include "Village/Ports/VillageUIPort.h"

#include <cstdint>
#include <cstring>

#include "engine/log.h"

namespace Game {

namespace {

// Before the application installs its sink: nothing can go out, so say what was lost.
class UnsetRequestSink final : public RequestSink {
public:
    void sendRequest(const void* record, size_t size) override {
        uint16_t id = 0;
        // The id is the header's second 16-bit word, copied out bytewise because the record may
        // not be aligned. A null record or one under 4 bytes is logged with id 0x0000.
        if (record && size >= 4) std::memcpy(&id, static_cast<const char*>(record) + 2, sizeof id);
        engine::log("request 0x%04X (%zu bytes) dropped: no request sink\n", static_cast<unsigned>(id), size);
    }
};

class UnsetVillageUI final : public VillageUIPort {
public:
    // The callback is never called here, so no answer reaches the target.
    void showMessageDlg(engine::RefCounted*, DialogCallback, void*, const std::string& text) override {
        engine::log("message box (no scene): %s\n", text.c_str());
    }
    void showDialog(const std::string& text) override {
        engine::log("message box (no scene): %s\n", text.c_str());
    }
    void showWarnning(const std::string& text) override {
        engine::log("prompt (no scene): %s\n", text.c_str());
    }
    void showPrompt(const std::string& text) override {
        engine::log("prompt (no scene): %s\n", text.c_str());
    }
    void showPromptAction(const std::string& text) override {
        engine::log("prompt (no scene): %s\n", text.c_str());
    }
};

// Null means the default is in use. These are borrowed pointers: an installed object must be
// replaced, or its slot reset to null, before it is destroyed.
VillageScenePort* installedScene = nullptr;
RequestSink* installedSink = nullptr;
VillageUIPort* installedUI = nullptr;
VillagePlatformPort* installedPlatform = nullptr;
GameManagerQuestions* installedQuestions = nullptr;

}  // namespace

// Not pure, so an installed port that leaves it out logs here too, and the callback stays
// uncalled.
void VillageUIPort::showNeedGemDialog(engine::RefCounted*, DialogCallback, void*, uint32_t gems,
                                      const std::string& title, const std::string& text) {
    engine::log("gem box (no scene): %s %s %u\n", title.c_str(), text.c_str(), gems);
}

void VillageUIPort::showFightCollect(const std::vector<FightSummaryRow>& fights) {
    engine::log("attack summary (no scene): %zu attacks\n", fights.size());
}

VillageScenePort& villageScene() {
    // Built on the first call and kept until exit, so the returned reference stays valid. A caller
    // that holds on to it won't see a later install.
    static VillageScenePort nothing;
    return installedScene ? *installedScene : nothing;
}
void setVillageScene(VillageScenePort* port) { installedScene = port; }

RequestSink& requestSink() {
    static UnsetRequestSink fallback;
    return installedSink ? *installedSink : fallback;
}
void setRequestSink(RequestSink* sink) { installedSink = sink; }

VillageUIPort& villageUI() {
    static UnsetVillageUI fallback;
    return installedUI ? *installedUI : fallback;
}
void setVillageUI(VillageUIPort* port) { installedUI = port; }

VillagePlatformPort& villagePlatform() {
    static VillagePlatformPort silent;
    return installedPlatform ? *installedPlatform : silent;
}
void setVillagePlatform(VillagePlatformPort* port) { installedPlatform = port; }

GameManagerQuestions& gameManagerQuestions() {
    static GameManagerQuestions noGame;
    return installedQuestions ? *installedQuestions : noGame;
}
void setGameManagerQuestions(GameManagerQuestions* questions) { installedQuestions = questions; }

}  // namespace Game
