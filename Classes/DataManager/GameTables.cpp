#include "DataManager/GameTables.h"

#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/MapObjectTable.h"
#include "DataManager/QuestTable.h"
#include "DataManager/ShopTable.h"
#include "DataManager/VIPTable.h"

namespace Game {

int loadGameTables(const char* dir) {
    // The order of the loading steps: VIP (70), buildings (71), characters (72), experience (73),
    // obstacles (74), battle points (75), town hall (76), decorations (77), dialogues (78),
    // projectiles (79), effects (80), heroes (81), cards (82), treasure (84), shields (85), quests (87),
    // android pay (89), lottery (90), login rewards (91), words (92), charge reward (93),
    // announcements (94). The two spell tables, which no loading step reads, come after the cards.
    bool (*const loaders[])(const char*) = {
        loadVIPTable,          loadVIPDescTable,       loadBuildingTable,    loadCharacterTable,
        loadExpLevelTable,     loadObstacleTable,      loadBattlePointTable, loadHallLevelTable,
        loadDecorationTable,   loadQuestDialogueTable, loadProjectileTable,  loadEffectTable,
        loadHeroTable,         loadCardTable,          loadSpellTable,       loadHeroSpellTable,
        loadTreasureTable,     loadShieldTable,        loadQuestTable,       loadAndroidPay,
        loadLotteryTable,      loadLoginRewardTable,   loadSensitiveTable,   loadChargeRewardTable,
        loadAnnouncementTable,
    };
    int loaded = 0;
    for (auto* load : loaders) loaded += load(dir) ? 1 : 0;
    return loaded;
}

void purgeGameTables() {
    purgeVIPTable();
    purgeVIPDescTable();
    purgeBuildingTable();
    purgeCharacterTable();
    purgeExpLevelTable();
    purgeObstacleTable();
    purgeBattlePointTable();
    purgeHallLevelTable();
    purgeDecorationTable();
    purgeQuestDialogueTable();
    purgeProjetileTable();
    purgeEffectTable();
    purgeHeroTable();
    purgeCardTable();
    purgeSpellTable();
    purgeHeroSpellTable();
    purgeTreasureTable();
    purgeShieldTable();
    purgeQuestTable();
    purgeAndroidPayTable();
    purgeLotteryTable();
    purgeLoginRewardTable();
    purgeSensitiveTable();
    purgeChargeRewardTable();
    purgeAnnoucementTable();
}

}  // namespace Game
