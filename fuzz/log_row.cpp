// Battle-log records into the mail box's log row. An input is a run of 329-byte pieces (the last
// one padded with zeros): a record of 328 bytes and a byte that picks how it is shown (bit 0: as
// an attack log, else as a defence log; bit 1: the home village holds its tape; bit 2: the home
// village is in a clan, the attacker's). The row is filled with the record and its buttons pressed. No crash,
// no read past a field, whatever the names, counts, levels and types say. The two rows (a defence's and an
// attack's) are read from their layout once per process, from an empty record, and refilled with each record
// as the mail box refills its rows: reading the layout costs more than the rest of an input. An input is one
// piece by default (the pieces of an input are independent).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "DataManager/Localization.h"
#include "Protocol/BattleLog.h"
#include "UI/Mail/UILogItemLayer.h"
#include "engine/sprite_frame.h"
#include "options.h"
#include "villages.h"

namespace {

// The rows of the two tabs and the village whose logs, tapes and clan they read, each made at
// its first use and kept (never released by a static destructor, after the engine's own have
// run): a row costs more to read from its layout, and a village to make, than a row to fill.
struct MailBox {
    engine::RefPtr<Game::UILogItemLayer> rows[2];
    Game::Village* home = nullptr;
};

MailBox& mailBox() {
    static auto* box = new MailBox();
    return *box;
}

Game::UILogItemLayer* rowOf(Game::TabType_MAIL tab) {
    engine::RefPtr<Game::UILogItemLayer>& row = mailBox().rows[tab == Game::TabType_MAIL_Defense ? 0 : 1];
    if (!row) {
        const protocol::user_battle_log_record_entry empty{};
        row = Game::UILogItemLayer::initUILogItemLayer(empty, tab, nullptr);
        if (!row) std::abort();  // the shipped layout yields a row
    }
    return row.get();
}

Game::Village* homeVillage() {
    MailBox& box = mailBox();
    if (!box.home) {
        box.home = new Game::Village();
        fuzzvillages::villages()->setHomeVillage(box.home);
    }
    return box.home;
}

// The mail box closes: its rows go and the home village with them (made anew when used).
void closeMailBox() {
    MailBox& box = mailBox();
    for (auto& row : box.rows) row = nullptr;
    fuzzvillages::releaseEveryRoleVillage();
    box.home = nullptr;
}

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

// The mail box opened and closed once, with a row of each tab, so that their teardown runs too
// (a process keeps the ones the inputs fill).
void cycleOnce() {
    static const bool cycled = [] {
        const protocol::user_battle_log_record_entry empty{};
        homeVillage();
        rowOf(Game::TabType_MAIL_Defense)->setItemData(empty);
        rowOf(Game::TabType_MAIL_Offense)->setItemData(empty);
        engine::FramePool::current().drain();
        closeMailBox();
        return true;
    }();
    (void)cycled;
}

void showRow(const protocol::user_battle_log_record_entry& log, Game::TabType_MAIL tab) {
    Game::UILogItemLayer* row = rowOf(tab);
    (void)row->getPopOutType();
    row->setItemData(log);
    for (engine::ui::Button* b : {row->shareButton(), row->replayButton(), row->revengeButton()})
        if (b) b->sendActions(engine::ui::ControlEvent::TouchUpInside);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzoptions::useDefaults(argc, argv, {"-max_len=329"});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    // Not on libFuzzer's first, empty input: the coverage of that one is not kept.
    if (size > 0) cycleOnce();
    constexpr size_t kRecord = sizeof(protocol::user_battle_log_record_entry);
    for (size_t at = 0; at < size; at += kRecord + 1) {
        protocol::user_battle_log_record_entry log{};
        std::memcpy(&log, data + at, std::min(kRecord, size - at));
        const uint8_t how = at + kRecord < size ? data[at + kRecord] : 0;
        const bool attack = how & 1, taped = how & 2, inClan = how & 4;
        const uint32_t id = log.id;
        Game::Village* home = homeVillage();
        home->unserializeAttackBattleLog(&log, attack ? 1 : 0);
        home->unserializeAttackBattleTape(&id, attack && taped ? 1 : 0);
        home->unserializeDefenseBattleLog(&log, attack ? 0 : 1);
        home->unserializeDefenseBattleTape(&id, !attack && taped ? 1 : 0);
        home->clanRecord().id = inClan ? log.attacker.clanId : 0;
        showRow(log, attack ? Game::TabType_MAIL_Offense : Game::TabType_MAIL_Defense);
    }
    // What the row handed to the engine goes; the home village stays (each piece sets all that
    // the row reads of it).
    engine::FramePool::current().drain();
    engine::audio().reset();
    return 0;
}
