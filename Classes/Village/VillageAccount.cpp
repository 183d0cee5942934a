// The player's name, gender and account of the home village: renaming (with the word filter),
// gender, registering, binding and switching an account, and the server's notice. Passwords go
// only into their request records and never into a log line.
#include "Village/VillageAccount.h"

#include <cstring>
#include <string>
#include <vector>

#include "Base/TextConvert.h"
#include "DataManager/Localization.h"
#include "DataManager/QuestTable.h"
#include "Protocol/Home.h"
#include "Protocol/MessageIds.h"
#include "Protocol/Shop.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Ports/VillageDialogs.h"
#include "engine/log.h"

namespace Game {

namespace {

// A copy cut to the field's width and padded with zeros: a text of the full width goes whole
// (without a terminator), as the server reads the field by its width. The forms refuse what is
// longer, so no password is cut here.
template <size_t N>
void copyText(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    if (text) std::memcpy(field, text, strnlen(text, N));
}

}  // namespace

bool VillageAccount::changeName(const char* text) {
    if (!checkSensitive(text)) {
        dialogs::showWarnning("%s", uiLabelFind("WARNNING_SENSITIVE_CHECK_ERROR"));
        return false;
    }
    const std::string_view name(text ? text : "");
    const size_t n = Base::utf8CutLength(name, sizeof record_.name);
    std::memset(record_.name, 0, sizeof record_.name);
    std::memcpy(record_.name, name.data(), n);
    syncChangeName();
    notifyChangeName();
    return true;
}

void VillageAccount::changeGender(uint32_t gender) {
    record_.gender = static_cast<uint8_t>(gender);
    syncChangeGender();
    notifyChangeGender();
}

void VillageAccount::syncChangeName() {
    protocol::register_name r{{4, protocol::MSG_REGISTER_NAME}, {}};
    std::memcpy(r.name, record_.name, sizeof r.name);
    sendRecord(r);
}

void VillageAccount::syncChangeGender() {
    sendRecord(protocol::register_gender{{4, protocol::MSG_REGISTER_GENDER}, record_.gender});
}

void VillageAccount::registerPassport(const char* account, const char* password, const char* phone) {
    protocol::passport_register_request r{};
    r.head.id = protocol::MSG_REGISTER_PASSPORT;
    copyText(r.account, account);
    copyText(r.password, password);
    copyText(r.phone, phone);
    sendRecord(r);
}

void VillageAccount::bindPassport(const char* account, const char* password) {
    if (record_.passport[0] != '\0') {
        dialogs::showDialog("%s", uiLabelFind("PASSPORT_ALREADY_BIND"));
        return;
    }
    protocol::passport_bind_request r{};
    r.head.id = protocol::MSG_BIND_PASSPORT;
    copyText(r.account, account);
    copyText(r.password, password);
    sendRecord(r);
}

void VillageAccount::changeUUID(const char* account, const char* password) {
    const std::string current(record_.passport, strnlen(record_.passport, sizeof record_.passport));
    if (account && current == account) {
        dialogs::showDialog("%s", uiLabelFind("PASSPORT_CURRENT_MATCH"));
        return;
    }
    protocol::passport_change_request r{};
    r.head.id = protocol::MSG_CHANGE_PASSPORT;
    copyText(r.account, account);
    copyText(r.password, password);
    sendRecord(r);
}

void VillageAccount::unserializeBillboard(const char* text, uint32_t length) {
    const auto seconds = static_cast<float>(length);
    const std::vector<IVillageObserver*> snapshot = observers_.observers();
    for (IVillageObserver* o : snapshot) {
        o->onChangeNotice(text, seconds);
        // An observer that registers or leaves in the call ends the walk.
        if (observers_.observers().size() != snapshot.size()) break;
    }
}

void VillageAccount::notifyChangeName() {
    // A name of all 25 bytes has no terminator in the record.
    const std::string name(record_.name, strnlen(record_.name, sizeof record_.name));
    observers_.notify(&IVillageObserver::onChangeName, name.c_str());
}

void VillageAccount::notifyChangeGender() {
    const int gender = record_.gender;
    observers_.notify(&IVillageObserver::onChangeGender, gender, gender);
}

}  // namespace Game
