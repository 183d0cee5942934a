// What the model plays or reports outside the game: sound effects, analytics events and the
// Java side's local notifications. Every operation does nothing by default; the application
// installs the real one and tests install a recorder.
#pragma once

#include <cstdint>
#include <string>

namespace Game {

class VillagePlatformPort {
public:
    virtual ~VillagePlatformPort() = default;
    // A sound effect by its index in the game's effect table.
    virtual void playEffect(int effect) { (void)effect; }
    // Analytics: the player rose to `level`.
    virtual void reportLevelUp(uint32_t uid, uint32_t level) {
        (void)uid;
        (void)level;
    }
    // Analytics: the village's gold (100) or elixir (101) capacity changed.
    virtual void reportCapacity(int resourceType, uint32_t capacity) {
        (void)resourceType;
        (void)capacity;
    }
    // Analytics: the home village ended its login; `first` while the guide is unfinished.
    virtual void reportLogin(uint32_t uid, bool first) {
        (void)uid;
        (void)first;
    }
    // Analytics of building, resources and gems; `name` and `value` as the event takes them.
    enum class Event {
        GoldReceived,    // value: amount
        ElixirReceived,  // value: amount
        Construct,       // name: building
        Upgrade,         // name: building, value: new level
        HallLevelUp,     // value: new level
        TroopUnlock,     // name: troop
        ObstacleRemove,
        GemBuyBuilder,       // value: gems
        GemBuyThrone,        // value: gems
        GemUpgrade,          // value: gems
        TroopConsumeBattle,  // name: troop taken out of the army for a battle
        HeroBattle,          // name: hero deployed in a battle
        // Purchases, quests and rewards.
        GemBuyShield,           // value: gems
        GemBuyGold,             // value: gems
        GemBuyElixir,           // value: gems
        GemBuyCard,             // value: gems
        GemQuestGift,           // value: gems
        GemLoginGift,           // value: gems
        GemRewardCodeGift,      // value: gems
        QuestFinish,            // name: quest
        QuestTroop,             // name: troop
        LoginReward,            // value: day
        Lottery,                // value: prayers made
        LotteryCleanCountdown,  // value: prayers made
        LotteryRemoveSlot,      // value: slot
        LotteryItem,            // name: lottery row
        HeroLevelUp,            // name: hero, value: new level
        GemBuyHero,             // value: price
        HeroUpgrade,            // name: hero
        HeroStrengthen,         // name: hero
        TroopTrain,             // name: troop
        GemTrainTroop,          // value: gems
        FreeTrainTroop,
        TroopResearch,        // name: troop, value: new level
        GemResearchTroop,     // value: gems
        GemUnlockLaboratory,  // value: gems
        ObstacleGrow,
        ClanFounded,
        ClanChat,
        ClanTroopRequest,
        ClanTroopReceived,  // name: troop
        ClanReplayShared,
    };
    virtual void reportEvent(Event event, const char* name, int value) {
        (void)event;
        (void)name;
        (void)value;
    }
    // Analytics: a battle the player deployed in ended with these stars, battle-stage seconds,
    // loot and trophy result.
    virtual void reportBattle(uint32_t stars, uint32_t seconds, uint32_t gold, uint32_t elixir,
                              int trophies) {
        (void)stars;
        (void)seconds;
        (void)gold;
        (void)elixir;
        (void)trophies;
    }
    // The Java side: a notification `seconds` from now, and cancelling every one of them.
    virtual void registerLocalNotification(int seconds, const std::string& text) {
        (void)seconds;
        (void)text;
    }
    virtual void unregisterLocalNotification() {}
    // Analytics: the reward of a quest's step was received.
    virtual void reportQuestReward(uint32_t quest, uint32_t step) {
        (void)quest;
        (void)step;
    }
    // A stored user setting, written out at once.
    virtual void storeUserSetting(const char* key, bool value) {
        (void)key;
        (void)value;
    }
    // The channel account string of the store-channel login.
    virtual std::string channelAccount() const { return {}; }
};

// The installed port (not owned; null restores the silent default).
VillagePlatformPort& villagePlatform();
void setVillagePlatform(VillagePlatformPort* port);

}  // namespace Game
