/*
 * Maps a loading step number to the table loaders that belong to it and runs them in the listed
 * order. The switch picks the list, and a shared helper calls each loader with the same "CSV"
 * argument and merges the results into one bool. No state is kept here between steps.
 */
#include "AppDelegate/LoadingTables.h"

#include <initializer_list>

#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/MapObjectTable.h"
#include "DataManager/QuestTable.h"
#include "DataManager/ShopTable.h"
#include "DataManager/VIPTable.h"
#include "engine/log.h"

namespace Game {

namespace {

using TableLoader = bool (*)(const char*);

// A failure does not stop the list: if the second of the three loaders in step 72 fails, the third
// still runs, one line is logged and the result is false. The log line does not say which table
// failed.
bool load(std::initializer_list<TableLoader> loaders) {
    bool ok = true;
    for (TableLoader fn : loaders) {
        if (!fn("CSV")) {
            engine::log("table load failure\n");
            ok = false;
        }
    }
    return ok;
}

}  // namespace

bool loadLoadingStepTables(uint32_t step) {
    switch (step) {
        case 70:
            return load({loadVIPTable, loadVIPDescTable});
        case 71:
            return load({loadBuildingTable});
        // The spell tables come with the troops: brewing, research and spell projectiles read them.
        case 72:
            return load({loadCharacterTable, loadSpellTable, loadHeroSpellTable});
        case 73:
            return load({loadExpLevelTable});
        case 74:
            return load({loadObstacleTable});
        case 75:
            return load({loadBattlePointTable});
        case 76:
            return load({loadHallLevelTable});
        case 77:
            return load({loadDecorationTable});
        case 78:
            return load({loadQuestDialogueTable});
        case 79:
            return load({loadProjectileTable});
        case 80:
            return load({loadEffectTable});
        case 81:
            return load({loadHeroTable});
        case 82:
            return load({loadCardTable});
        case 84:
            return load({loadTreasureTable});
        case 85:
            return load({loadShieldTable});
        case 87:
            return load({loadQuestTable});
        case 89:
            return load({loadAndroidPay});
        case 90:
            return load({loadLotteryTable});
        case 91:
            return load({loadLoginRewardTable});
        case 92:
            return load({loadSensitiveTable});
        case 93:
            return load({loadChargeRewardTable});
        case 94:
            return load({loadAnnouncementTable});
        // Steps 83, 86 and 88 within the range also land here, so true can mean either that tables
        // loaded or that there were none.
        default:
            return true;
    }
}

}  // namespace Game
