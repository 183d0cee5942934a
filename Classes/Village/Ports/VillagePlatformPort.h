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
        GemBuyBuilder,  // value: gems
        GemBuyThrone,   // value: gems
        GemUpgrade,     // value: gems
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
    // The Java side: a notification `seconds` from now, and cancelling every one of them.
    virtual void registerLocalNotification(int seconds, const std::string& text) {
        (void)seconds;
        (void)text;
    }
    virtual void unregisterLocalNotification() {}
};

// The installed port (not owned; null restores the silent default).
VillagePlatformPort& villagePlatform();
void setVillagePlatform(VillagePlatformPort* port);

}  // namespace Game
