// Fuzz target: a replay as the server sends it. The input is a run of [u16 size][size bytes]
// frames through the dispatcher (the tape 0x0309 and the replay villages' streams); then the
// challenger's tape replays on the opponent village without views, for at most one second of
// battle (120 ticks) so that an input stays cheap. No crash, no read past a frame, whatever the
// tape says.
#include <algorithm>
#include <cstdint>

#include "Village/Battle/HeadlessBattle.h"
#include "options.h"
#include "villages.h"

namespace {

void setUp() {
    static const bool done = (fuzzvillages::useVillageTables("replay_fuzz_"), true);
    (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return fuzzoptions::useDefaults(argc, argv); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    fuzzvillages::giveEveryRoleAVillage();
    fuzzvillages::forEachPiece(data, size,
                               [](const uint8_t* frame, size_t n) { fuzzvillages::dispatchCopy(frame, n); });
    Game::VillageManager* vm = fuzzvillages::villages();
    Game::Village* army = vm->getChallengerVillage();
    Game::Village* defender = vm->getOpponentVillage();
    if (army && defender) {
        // A copy: the replay loads the tape into the army's village again.
        const Game::BattleTape tape = army->battleTape();
        (void)Game::replayHeadlessBattle(*army, *defender, tape, 1,
                                         std::min(army->getPlaybackBattleTime(), 1u));
    }
    fuzzvillages::endInput();
    return 0;
}
