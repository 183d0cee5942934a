// The result screen of a live battle, added by the battle HUD over the battle scene.
// PENDING: the screen (outcome, counts, spent troops, VIP loot, return home) comes with the
// result screens; until then it is a bare layer.
#pragma once

#include "engine/scene.h"

namespace Game {

class UIBattleSummaryLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(UIBattleSummaryLayer)
    static UIBattleSummaryLayer* initUIBattleSummaryLayer() { return create(); }
};

}  // namespace Game
