// What the model shows: the dialog and prompt operations of Game::Village end here. The main
// scene's side is installed by the application; until then nothing is shown (a log line says what).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class RefCounted;
}

namespace Game {

// A message-box answer: the target, the pressed button (null for a touch outside the box; the
// window side casts it back to its node) and the data.
using DialogCallback = void (*)(engine::RefCounted* target, engine::RefCounted* button, void* data);

// One attack suffered while the player was away, as the login's summary lists it.
struct FightSummaryRow {
    std::string attacker;
    uint32_t level = 0;  // the number beside the attacker's icon
    int32_t trophies = 0;
    uint32_t time = 0;  // when it was fought (nowtime seconds)
    bool operator==(const FightSummaryRow&) const = default;
};

class VillageUIPort {
public:
    virtual ~VillageUIPort() = default;
    // A two-button message box whose answer calls callback(target, button, data).
    virtual void showMessageDlg(engine::RefCounted* target, DialogCallback callback, void* data,
                                const std::string& text) = 0;
    // A message box with one confirm button.
    virtual void showDialog(const std::string& text) = 0;
    // A red warning line, a gold prompt line, a gold prompt that rises.
    virtual void showWarnning(const std::string& text) = 0;
    virtual void showPrompt(const std::string& text) = 0;
    virtual void showPromptAction(const std::string& text) = 0;
    // The gem-payment box (a title, the text and the price) whose answer calls the callback.
    virtual void showNeedGemDialog(engine::RefCounted* target, DialogCallback callback, void* data,
                                   uint32_t gems, const std::string& title, const std::string& text);
    // The summary of the attacks suffered while away, one row each in log order (never empty).
    virtual void showFightCollect(const std::vector<FightSummaryRow>& fights);
};

// The installed port (not owned; null restores the default, which only logs).
VillageUIPort& villageUI();
void setVillageUI(VillageUIPort* port);

}  // namespace Game
