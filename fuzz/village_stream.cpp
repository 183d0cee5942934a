// Village streams into fresh villages of every role: no crash, no read past a frame, whatever the
// records say. The input is a run of [u16 size][size bytes] frames through the dispatcher; then
// the home stream ends (0x00FF with its own time), the home village ends its login and every
// village the input filled makes its views through a view factory that gives none.
#include <cstdint>
#include <cstring>

#include "Village/SpriteDelegates.h"
#include "options.h"
#include "villages.h"

namespace {

class NoViews final : public Game::IBuildingSpriteDelegate,
                      public Game::IUnitSpriteDelegate,
                      public Game::IHeroSpriteDelegate,
                      public Game::IObstacleSpriteDelegate {
public:
    Game::IBuildingObserver* loadBuildingSprite(int, Game::BuildingType, int, int,
                                                const engine::Vec2&) override {
        return nullptr;
    }
    Game::IUnitObserver* loadUnitSprite(Game::UnitType, int, const engine::Vec2&, float, bool) override {
        return nullptr;
    }
    void loadUnitTombStoneSprite(const engine::Vec2&) override {}
    Game::IHeroObserver* loadHeroSprite(Game::HeroType, int, const engine::Vec2&, float, bool) override {
        return nullptr;
    }
    Game::IObstacleObserver* loadObstacleSprite(int, unsigned char, int, const engine::Vec2&) override {
        return nullptr;
    }
};

void setUp() {
    static const bool done = (fuzzvillages::useVillageTables("stream_fuzz_"), true);
    (void)done;
}

}  // namespace

// A kilobyte holds a village of some 150 buildings, or a short stream of every record kind; the
// fixture villages run whole as seeds.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzoptions::useDefaults(argc, argv, {"-max_len=1024"});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    fuzzvillages::giveEveryRoleAVillage();

    uint32_t lastWord = 0;
    fuzzvillages::forEachPiece(data, size, [&](const uint8_t* frame, size_t n) {
        fuzzvillages::dispatchCopy(frame, n);
        if (n >= 4) std::memcpy(&lastWord, frame + n - 4, 4);
    });
    const uint8_t end[8] = {8,
                            0,
                            0xFF,
                            0,
                            static_cast<uint8_t>(lastWord),
                            static_cast<uint8_t>(lastWord >> 8),
                            static_cast<uint8_t>(lastWord >> 16),
                            static_cast<uint8_t>(lastWord >> 24)};
    fuzzvillages::dispatchCopy(end, sizeof end);
    // A handler may have replaced a village (a relogin makes a new home): ask the manager again.
    Game::VillageManager* vm = fuzzvillages::villages();
    Game::Village* roles[] = {vm->getHomeVillage(), vm->getOpponentVillage(), vm->getChallengerVillage(),
                              vm->getPlayerVillage()};
    if (roles[0]) roles[0]->endLogin();
    NoViews views;
    for (Game::Village* v : roles) {
        // A village the input left empty has nothing to show (only views lay tombs): its views
        // would only cost time.
        if (!v ||
            (v->buildings().empty() && v->units().empty() && v->obstacles().empty() && v->heroes().empty()))
            continue;
        v->loadBuildingSprites(&views);
        v->loadUnitSprites(&views);
        v->loadBuilderUnitSprite(&views);
        v->loadObstacleSprites(&views);
        v->loadHeroSprites(&views);
        v->loadFarmerUnitSprite(&views);
        v->loadUnitTombStoneSprites(&views);
    }
    if (roles[0]) roles[0]->flushNotification();

    fuzzvillages::endInput();
    return 0;
}
