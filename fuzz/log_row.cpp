// Battle-log records into the mail box's log row: every 328 bytes of the input (the last piece
// padded with zeros) are one record, shown as a defence and as an attack log with and without a
// tape and a clan, refilled, and its buttons pressed. No crash, no read past a field, whatever
// the names, counts, levels and types say.
#include <cstdint>
#include <cstring>

#include "DataManager/Localization.h"
#include "Protocol/BattleLog.h"
#include "UI/Mail/UILogItemLayer.h"
#include "engine/sprite_frame.h"
#include "villages.h"

namespace {

void setUp() {
    static const bool done = [] {
        fuzzvillages::useVillageTables("log_row_fuzz_");
        Game::uiLabelInit("UI");
        for (const char* sheet : {"UI/UI.plist", "UI/Log.plist", "UI/Clan.plist", "UI/BattleUI.plist"})
            engine::spriteFrames().addSheet(sheet);
        return true;
    }();
    (void)done;
}

void showRow(const protocol::user_battle_log_record_entry& log, Game::TabType_MAIL tab) {
    engine::RefPtr<Game::UILogItemLayer> row(Game::UILogItemLayer::initUILogItemLayer(log, tab, nullptr));
    if (!row) return;
    (void)row->getPopOutType();
    row->setItemData(log);
    for (engine::ui::Button* b : {row->shareButton(), row->replayButton(), row->revengeButton()})
        if (b) b->sendActions(engine::ui::ControlEvent::TouchUpInside);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    fuzzvillages::giveEveryRoleAVillage();
    Game::Village* home = fuzzvillages::villages()->getHomeVillage();
    constexpr size_t kRecord = sizeof(protocol::user_battle_log_record_entry);
    for (size_t at = 0; at < size; at += kRecord) {
        protocol::user_battle_log_record_entry log{};
        std::memcpy(&log, data + at, std::min(kRecord, size - at));
        const uint32_t id = log.id;
        home->unserializeDefenseBattleLog(&log, 1);
        home->unserializeAttackBattleLog(&log, 1);
        for (bool taped : {false, true}) {
            home->unserializeDefenseBattleTape(&id, taped ? 1 : 0);
            home->unserializeAttackBattleTape(&id, taped ? 1 : 0);
            home->clanRecord().id = taped ? log.attacker.clanId : 0;
            showRow(log, Game::TabType_MAIL_Defense);
            showRow(log, Game::TabType_MAIL_Offense);
        }
    }
    fuzzvillages::endInput();
    return 0;
}
