// The home village in whole seconds: the tick that moves every count-down on (upgrades, the clan
// castle's troop-request wait, training and research, production, VIP, shield, healing), and the
// local notifications of what will finish while the app is in the background.
#include <algorithm>
#include <cstdint>
#include <string>

#include "DataManager/BuildingTable.h"
#include "DataManager/LabelFormat.h"
#include "DataManager/Localization.h"
#include "Protocol/Home.h"
#include "Village/Building/Building.h"
#include "Village/BuildingExhibit.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/Village.h"
#include "Village/VillageTimeWork.h"

namespace Game {

namespace {

// What is left of a count-down after `seconds`; never below zero.
uint32_t countDown(uint32_t left, uint32_t seconds) { return seconds >= left ? 0 : left - seconds; }

// The Java side's notification text holds at most this many bytes with its terminating zero.
constexpr size_t kNotificationBuffer = 960;
constexpr int kReminderSeconds = 86400;

}  // namespace

void Village::update(unsigned seconds) {
    secondsUpdated_ += seconds;
    VillageTimeWork& work = villageTimeWork();
    for (const auto& [id, b] : buildingSet_.buildings) {
        if (clanBook_.troopRequestCountdown != 0 && b->getBuildingType() == kBuildingClanCastle) {
            clanBook_.troopRequestCountdown = countDown(clanBook_.troopRequestCountdown, seconds);
            b->setDonationCountdown(clanBook_.troopRequestCountdown);
        }
        // A building under construction or upgrade neither trains, researches nor produces.
        if (const uint32_t left = b->getUpgradeCountdown(); left != 0) {
            b->setUpgradeCountdown(countDown(left, seconds));
            if (b->getUpgradeCountdown() == 0) {
                finishUpgradeBuilding(b, true, true);
                b->notifyVisiableOnUpgrade(0);
            }
            continue;
        }
        switch (b->getBuildingType()) {
            case kBuildingBarrack:
                work.troopTrainUpdate(*b, seconds);
                break;
            case kBuildingSpellForge:
                work.spellTrainUpdate(*b, static_cast<float>(seconds));
                break;
            case kBuildingLaboratory:
                work.troopResearchUpdate(*b, seconds);
                work.spellResearchUpdate(*b, seconds);
                break;
            default:
                // Collectors produce; storages and the town hall add nothing of their own.
                if (b->getEntry()->BuildingClass == kBuildingClassResource) b->currentValueUpdate(seconds);
                break;
        }
    }
    if (commerce_.vip.level != 0 && commerce_.vip.seconds != 0)
        commerce_.vip.seconds = countDown(commerce_.vip.seconds, seconds);
    if (record_.shield != 0) {
        changeShieldTime(countDown(record_.shield, seconds));
        notifyChangeShieldTime();
        if (record_.shield == 0) syncChangeShieldTime();
    }
    for (const auto& [type, hero] : heroes_) work.heroUpdateForResume(*hero);
}

void Village::syncChangeShieldTime() { sendRecord(protocol::header_only{{4, protocol::MSG_SHIELD_END}}); }

void Village::onGamePause() {
    VillagePlatformPort& platform = villagePlatform();
    platform.unregisterLocalNotification();
    uint64_t training = 0;
    for (const auto& [id, b] : buildingSet_.buildings) {
        if (const uint32_t left = b->getUpgradeCountdown(); left != 0) {
            const int level = b->isConstructBuilding() ? 1 : b->getLevel() + 1;
            platform.registerLocalNotification(
                static_cast<int>(std::min<uint32_t>(left, INT32_MAX)),
                formatLabelCut(kNotificationBuffer, "NOTIFICATION_FINISH_BUILDING_UPGRADE", level,
                               b->getName()));
        } else if (b->getBuildingType() == kBuildingBarrack) {
            training += villageTimeWork().troopTrainTotalSeconds(*b);
        }
    }
    // One notice for the troops of every barrack.
    if (training != 0) {
        platform.registerLocalNotification(static_cast<int>(std::min<uint64_t>(training, INT32_MAX)),
                                           uiLabelFind("NOTIFICATION_FINISH_TRAIN_TROOP"));
    }
    platform.registerLocalNotification(kReminderSeconds, uiLabelFind("NOTIFICATION_ONE_DAY"));
}

void Village::onGameResume() { villagePlatform().unregisterLocalNotification(); }

}  // namespace Game
