// Clan, rank, clan-troop, battle-log, tape and mail frames into fresh villages of every role: no
// crash, no read past a frame, whatever the records say. The input is a run of [u16 size][size
// bytes] frames; frames of other ids are skipped. Then every village is asked for what its clan
// troops, requests, logs and mails read.
#include <cstdint>

#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "villages.h"

namespace {

constexpr uint16_t kClanIds[] = {0x003B, 0x003C, 0x003D, 0x0308, 0x0407, 0x0048, 0x0201, 0x0203, 0x020F,
                                 0x0215, 0x0216, 0x0218, 0x0219, 0x021A, 0x021B, 0x021C, 0x0501, 0x0503,
                                 0x003E, 0x003F, 0x0040, 0x0041, 0x0043, 0x021E, 0x0309};

bool isClanId(uint16_t id) {
    for (uint16_t c : kClanIds)
        if (c == id) return true;
    return false;
}

void setUp() {
    static const bool done = [] {
        fuzzvillages::useTempDirectory("clan_fuzz_", VILLAGE_RESOURCES_DIR);
        Game::loadBuildingTable("CSV");
        Game::loadCharacterTable("CSV");
        return true;
    }();
    (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    fuzzvillages::giveEveryRoleAVillage();

    fuzzvillages::forEachPiece(data, size, [](const uint8_t* frame, size_t n) {
        const uint16_t id = n >= 4 ? static_cast<uint16_t>(frame[2] | frame[3] << 8) : 0;
        if (isClanId(id)) fuzzvillages::dispatchCopy(frame, n);
    });
    Game::VillageManager* vm = fuzzvillages::villages();
    for (Game::Village* v : {vm->getHomeVillage(), vm->getOpponentVillage(), vm->getChallengerVillage()}) {
        if (!v) continue;
        (void)v->getClanTroopHouseingSpace();
        v->clanChat("hello");
        v->clanDonateRequest("troops please");
        v->clanDonate(1, 1);
        (void)v->openMailNumber();
        (void)v->newAttackBattleLog();
        for (const auto& log : v->attackBattleLogs()) v->clanShareAttackReplay(log.id, "look");
        for (const auto& log : v->defenseBattleLogs()) v->clanShareDefenseReplay(log.id, "look");
        (void)v->hasAttackBattleTape(v->getLastAttackBattleLogId());
    }

    fuzzvillages::endInput();
    return 0;
}
