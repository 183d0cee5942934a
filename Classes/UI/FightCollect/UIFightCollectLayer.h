// The summary of the attacks the home village suffered while the player was away: the running
// trophy total of every attack and a row for each of the first three.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene.h"

namespace engine {
class TextLabel;
}

namespace Game {

class UIFightCollectLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(UIFightCollectLayer)
    bool init() override;

    static constexpr size_t kShownRows = 3;

    struct Row {
        std::string name;
        uint32_t value = 0;  // shown on the attacker's icon
        std::string age;     // how long ago
    };

    // Counts the trophy change into the total; the first three attacks also get a row.
    void addFighting(const char* name, uint32_t value, int change, uint32_t time);

    int total() const { return total_; }
    const std::vector<Row>& rows() const { return rows_; }
    const engine::TextLabel* totalLabel() const { return totalLabel_; }
    // How long ago `time` was at `now`, in the largest units that are not zero.
    static std::string ageText(uint32_t time, uint32_t now);

private:
    std::vector<Row> rows_;
    int total_ = 0;
    engine::TextLabel* totalLabel_ = nullptr;
};

}  // namespace Game
