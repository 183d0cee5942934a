// The resource panel at the top right of the build-mode and battle HUDs: gold and elixir bars
// (capacity, fill, a pulsing icon, an amount that counts to its new value every 0.1 s) and the gem
// bar with its plus button, which opens the shop on its gem packs. The battle HUD hides the gems.
#pragma once

#include <cstdint>

#include "engine/scene.h"

namespace engine {
class BitmapLabel;
class ProgressNode;
class Sprite;
}  // namespace engine
namespace Base {
class ShakeScale;
}

namespace Game {

class Village;
class AddButton;

class UserResourceLayer : public engine::Layer {
public:
    static constexpr float kTick = 0.1f;  // the tick's interval and the share of the gap per tick

    ENGINE_CREATE_FUNC(UserResourceLayer)
    bool init() override;

    virtual bool getIsGoldCountLock() const { return gold_.lock; }
    virtual void setIsGoldCountLock(bool v) { gold_.lock = v; }
    virtual bool getIsElixirCountLock() const { return elixir_.lock; }
    virtual void setIsElixirCountLock(bool v) { elixir_.lock = v; }

    // Count from `previous` to `now` (at most the capacity); a negative value is ignored.
    void updateGold(int now, int previous);
    void updateElixir(int now, int previous);
    void updateGem(int gems);
    void updateGoldCapacity(int capacity);
    void updateElixirCapacity(int capacity);
    void closeGemUI();
    void shakeGoldIcon();
    void shakeElixirIcon();
    // A zero-time fill from `from` to `to` percent (both at most 100, from at most to).
    void updateProcess(engine::ProgressNode* fill, float from, float to);
    void onAddGem(engine::RefCounted* sender);

    // ---- what tests look at ----
    engine::BitmapLabel* goldLabel() const { return gold_.amount; }
    engine::BitmapLabel* elixirLabel() const { return elixir_.amount; }
    engine::BitmapLabel* gemLabel() const { return gemLabel_; }
    engine::Node* gemRow() const { return gemBar_; }
    engine::ProgressNode* goldFillNode() const { return gold_.fill; }
    engine::ProgressNode* elixirFillNode() const { return elixir_.fill; }
    Base::ShakeScale* goldIconHolder() const { return gold_.holder; }
    Base::ShakeScale* elixirIconHolder() const { return elixir_.holder; }
    AddButton* addButton() const { return add_; }
    int64_t goldShown() const { return gold_.shown; }
    // The fill's share of its bar (0..1; no fill: 0).
    float goldFill() const;
    float elixirFill() const;

private:
    struct Counter {
        const char* key = "";
        Base::ShakeScale* holder = nullptr;
        engine::BitmapLabel* amount = nullptr;
        engine::BitmapLabel* capacityLabel = nullptr;
        engine::ProgressNode* fill = nullptr;
        uint32_t capacity = 0;
        int64_t shown = 0, target = 0, step = 0;
        bool lock = false;
    };
    engine::Node* addBar(Counter& c, const char* fillFrame, const char* iconFrame, float y, int z,
                         float amountFactor);
    void count(Counter& c, int now, int previous);
    void tick(Counter& c);
    void setCapacity(Counter& c, int capacity);

    Village* village_ = nullptr;
    Counter gold_, elixir_;
    int32_t gems_ = 0;
    engine::BitmapLabel* gemLabel_ = nullptr;
    engine::Node* gemBar_ = nullptr;
    AddButton* add_ = nullptr;
};

}  // namespace Game
