/*
 * Keeps a single set of callbacks and wraps each in a free function that tolerates an empty one.
 * Pointer questions answer null and the mode question answers -1, so callers must check results.
 * The map layer question chains two hooks: it fetches the village layer, then converts it.
 */
#include "Widgets/GameServices.h"

namespace Game {

GameServices& gameServices() {
    // Built on the first call, so code running during static initialisation can fill hooks too.
    static GameServices services;
    return services;
}

namespace {

// The hook's answer, or `fallback` when it is not set.
template <class R>
R ask(const std::function<R()>& hook, R fallback) {
    return hook ? hook() : fallback;
}

}  // namespace

int serviceHudMode() { return ask(gameServices().hudMode, -1); }
// R is spelled out because a bare nullptr would deduce a second, conflicting type.
Village* serviceVillageInScene() { return ask<Village*>(gameServices().villageInScene, nullptr); }
VillageLayer* serviceVillageLayer() { return ask<VillageLayer*>(gameServices().villageLayer, nullptr); }
MainScene* serviceMainScene() { return ask<MainScene*>(gameServices().mainScene, nullptr); }
PopYesOrNoLayer* serviceBuildPopLayer() {
    return ask<PopYesOrNoLayer*>(gameServices().buildPopLayer, nullptr);
}
const char* serviceDeviceId() { return ask<const char*>(gameServices().deviceId, nullptr); }

IMapLayer* serviceMapLayerOf(VillageLayer* layer) {
    auto& convert = gameServices().mapLayerOf;
    // A null layer never reaches the hook.
    return layer && convert ? convert(layer) : nullptr;
}

IMapLayer* serviceMapLayer() { return serviceMapLayerOf(serviceVillageLayer()); }
IBattleRemains* serviceBattleRemains() { return ask<IBattleRemains*>(gameServices().battleRemains, nullptr); }
IBuildMode* serviceBuildMode() { return ask<IBuildMode*>(gameServices().buildMode, nullptr); }

void serviceSetIntoLeisure(bool on) {
    if (auto& f = gameServices().setIntoLeisure) f(on);
}

}  // namespace Game
