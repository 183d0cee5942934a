// The summary of the attacks the home village suffered while the player was away: a modal panel
// with the running trophy total of every attack, a row for each of the first three and a confirm
// button that closes it and leads on to the start-of-game dialogs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/ui/control.h"
#include "engine/ui/touch_layer.h"

namespace engine {
class TextLabel;
}

namespace Game {

class UIFightCollectLayer : public engine::ui::TouchLayerOf<engine::Layer> {
public:
    ENGINE_CREATE_FUNC(UIFightCollectLayer)
    bool init() override;

    static constexpr size_t kShownRows = 3;
    static constexpr int kTouchPriority = -150;
    static constexpr int kConfirmPriority = -151;
    static constexpr int kConfirmTag = 1;

    struct Row {
        std::string name;
        uint32_t value = 0;  // shown on the attacker's icon
        std::string age;     // how long ago
    };

    // Counts the trophy change into the total; the first three attacks also get a row.
    void addFighting(const char* name, uint32_t value, int change, uint32_t time);
    // The confirm button: the click, the layer goes, then what the application set runs.
    void onClose(engine::RefCounted* sender, engine::ui::ControlEvent event);
    // What closing leads to (the home village's start-of-game dialogs); unset: nothing.
    void setClosed(std::function<void()> fn) { closed_ = std::move(fn); }

    int total() const { return total_; }
    const std::vector<Row>& rows() const { return rows_; }
    const engine::TextLabel* totalLabel() const { return totalLabel_; }
    // The form the rows are drawn on (a plain node of its size when the picture is missing).
    engine::Node* form() const { return form_; }
    // How long ago `time` was at `now`, in the largest units that are not zero.
    static std::string ageText(uint32_t time, uint32_t now);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::ui::Touch*, engine::ui::TouchEvent*) override { return true; }
    void onTouchEnded(engine::ui::Touch*, engine::ui::TouchEvent*) override {}

private:
    void drawRow(const Row& row, int index);

    engine::Node* form_ = nullptr;
    std::vector<Row> rows_;
    int total_ = 0;
    engine::TextLabel* totalLabel_ = nullptr;
    std::function<void()> closed_;
};

}  // namespace Game
