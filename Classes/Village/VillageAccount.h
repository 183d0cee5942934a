// The player's name, gender and account: the requests that change them and the observers told.
#pragma once

#include <cstdint>

#include "Base/ObserverList.h"
#include "Protocol/Home.h"
#include "Village/IVillageObserver.h"

namespace Game {

class VillageAccount {
public:
    VillageAccount(protocol::user_record_entry& record, Base::ObserverList<IVillageObserver>& observers)
        : record_(record), observers_(observers) {}

    // The word filter refuses (a warning, false) or the name is cut to 25 bytes at a character
    // boundary, sent (0x0100) and told.
    bool changeName(const char* text);
    void changeGender(uint32_t gender);
    void syncChangeName();
    void syncChangeGender();
    static void registerPassport(const char* account, const char* password, const char* phone);
    void bindPassport(const char* account, const char* password);
    void changeUUID(const char* account, const char* password);
    void unserializeBillboard(const char* text, uint32_t length);
    void notifyChangeName();
    void notifyChangeGender();

private:
    protocol::user_record_entry& record_;
    Base::ObserverList<IVillageObserver>& observers_;
};

}  // namespace Game
