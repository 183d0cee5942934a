// The gold, elixir and gem bar at the top right of the home HUD, laid out in unscaled units
// (the HUD scales it). Each row: a back bar, its fill by amount / capacity, the icon and the
// amount; gold and elixir show their capacity above the bar.
// PENDING: the count-up of the amounts and the icon shake come with the shop and the resource
// screens; amounts are written at once.
#pragma once

#include "engine/scene.h"

namespace engine {
class BitmapLabel;
class Sprite;
}  // namespace engine

namespace Game {

class UserResourceLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(UserResourceLayer)
    bool init() override;

    // A negative value in either argument is ignored.
    void updateGold(int gold, int previous);
    void updateElixir(int elixir, int previous);
    void updateGoldCapacity(int capacity);
    void updateElixirCapacity(int capacity);
    void updateGem(int gems);
    void closeGemUI();

    engine::BitmapLabel* goldLabel() const { return rows_[0].amount; }
    engine::BitmapLabel* elixirLabel() const { return rows_[1].amount; }
    engine::BitmapLabel* gemLabel() const { return rows_[2].amount; }
    engine::Node* gemRow() const { return rows_[2].node; }
    // The fill's share of its bar (0..1).
    float goldFill() const;
    float elixirFill() const;

private:
    struct Row {
        engine::Node* node = nullptr;
        engine::Sprite* fill = nullptr;
        engine::BitmapLabel* amount = nullptr;
        engine::BitmapLabel* capacityLabel = nullptr;
        int value = 0, capacity = 0;
    };
    void redraw(Row& row);
    Row rows_[3];
};

}  // namespace Game
