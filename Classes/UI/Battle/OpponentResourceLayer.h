// The battle HUD's top-left panel: the defender's gender and name, the gold and elixir still to
// loot (their icons shake as loot is taken), the trophies to win and to lose. It observes the
// village it was made for; OpponentUIDataObserver is the village-event adapter it shares with
// the replay HUD.
#pragma once

#include <cstdint>

#include "Base/ObserverList.h"
#include "Village/IVillageObserver.h"
#include "engine/scene.h"

namespace engine {
class BitmapLabel;
class Sprite;
class TextLabel;
}  // namespace engine
namespace Base {
class ShakeScale;
}

namespace Game {

class Village;

// Every village event does nothing unless a deriving HUD gives it a body; the two loot events
// are the deriving HUD's to give.
class OpponentUIDataObserver : public IVillageObserver {
public:
    void onBattleChangeAvailableLootGold(int gold, int previous) override = 0;
    void onBattleChangeAvailableLootElixir(int elixir, int previous) override = 0;
};

class OpponentResourceLayer : public engine::Layer, public OpponentUIDataObserver {
public:
    // The panel of the current opponent village.
    static OpponentResourceLayer* create();
    // The panel of `opponent` (null: no village to read or observe).
    static OpponentResourceLayer* create(Village* opponent);
    bool init() override;

    void onBattleChangeAvailableLootGold(int gold, int previous) override;
    void onBattleChangeAvailableLootElixir(int elixir, int previous) override;
    virtual bool getIsGoldLock() const { return goldLock_; }
    virtual void setIsGoldLock(bool v) { goldLock_ = v; }
    virtual bool getIsElixirLock() const { return elixirLock_; }
    virtual void setIsElixirLock(bool v) { elixirLock_ = v; }
    void goldShake();
    void elixirShake();

    // ---- what tests look at ----
    Village* village() const { return village_; }
    engine::Sprite* genderIcon() const { return genderIcon_; }
    engine::TextLabel* nameLabel() const { return nameLabel_; }
    engine::TextLabel* lootHint() const { return lootHint_; }
    engine::TextLabel* defeatHint() const { return defeatHint_; }
    engine::BitmapLabel* goldLabel() const { return goldLabel_; }
    engine::BitmapLabel* elixirLabel() const { return elixirLabel_; }
    engine::BitmapLabel* winLabel() const { return winLabel_; }
    engine::BitmapLabel* loseLabel() const { return loseLabel_; }
    Base::ShakeScale* goldHolder() const { return goldHolder_; }
    Base::ShakeScale* elixirHolder() const { return elixirHolder_; }
    uint32_t targetGold() const { return targetGold_; }
    uint32_t targetElixir() const { return targetElixir_; }

protected:
    explicit OpponentResourceLayer(Village* opponent);

private:
    void addOpponentInfoUI();

    bool goldLock_ = false;
    bool elixirLock_ = false;
    engine::Size windowSize_;
    uint32_t shownGold_ = 0, targetGold_ = 0;
    uint32_t shownElixir_ = 0, targetElixir_ = 0;
    engine::BitmapLabel* goldLabel_ = nullptr;
    engine::BitmapLabel* elixirLabel_ = nullptr;
    engine::BitmapLabel* winLabel_ = nullptr;
    engine::BitmapLabel* loseLabel_ = nullptr;
    engine::Sprite* goldIcon_ = nullptr;
    engine::Sprite* elixirIcon_ = nullptr;
    engine::Sprite* genderIcon_ = nullptr;
    engine::TextLabel* nameLabel_ = nullptr;
    engine::TextLabel* lootHint_ = nullptr;
    engine::TextLabel* defeatHint_ = nullptr;
    Village* village_ = nullptr;
    // Unregisters from the village it registered with, whichever is the opponent by then.
    Base::ObserverRegistration registration_;
    Base::ShakeScale* goldHolder_ = nullptr;
    Base::ShakeScale* elixirHolder_ = nullptr;
};

}  // namespace Game
