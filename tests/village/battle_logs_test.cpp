// The home village's battle logs, tape lists and clan mails: lists replaced on each message, what
// counts as new against the logout time, the mail badge, the revenge request, a replay's tape in
// frame order and the attack summary at login.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Protocol/BattleLog.h"
#include "Village/IVillageObserver.h"
#include "engine/log.h"
#include "model_fixture.h"
#include "recording_ports.h"

namespace {

using Log = protocol::user_battle_log_record_entry;
using Mail = protocol::clan_mail_record_entry;

// The record starts zeroed and the copy is cut to the field's size, so a short name ends in a zero
// byte while one that fills the field has none. The uid is kept apart from the id (log 3 has uid
// 903), so mixing the two up would show.
Log battleLog(uint32_t id, uint32_t time, const std::string& attacker = "Raider", int8_t trophies = -5) {
    Log l{};
    l.id = id;
    l.time = time;
    std::memcpy(l.attacker.name, attacker.data(), std::min(attacker.size(), sizeof l.attacker.name));
    std::memcpy(l.defender.name, "Chief", 5);
    l.attacker.uid = 900 + id;
    l.attacker.number = 7;
    l.trophyChange = trophies;
    return l;
}

Mail mail(uint32_t time) {
    Mail m{};
    std::memcpy(m.name, "Ode", 3);
    m.time = time;
    return m;
}

// Keeps each count in the order heard, so a test can check both the values and how many
// notifications there were.
struct MailBadge final : Game::IVillageObserver {
    void onMailUpdate(uint32_t count) override { counts.push_back(count); }
    std::vector<uint32_t> counts;
};

class BattleLogs : public villagetest::ModelTest {
protected:
    // The badge listens from before the first message. The registration is declared after the
    // badge, so it is destroyed first, while the observer still exists.
    void SetUp() override {
        ModelTest::SetUp();
        home.record().logoutTime = kLogout;
        registration = home.subscribeVillageObserver(&badge);
    }

    static constexpr uint32_t kLogout = 1000;
    MailBadge badge;
    Base::ObserverRegistration registration;
    villagetest::RecordingRequestSink sink;
    villagetest::RecordingVillageUI ui;
};

TEST_F(BattleLogs, EachMessageReplacesItsList) {
    const Log two[] = {battleLog(1, 10), battleLog(2, 20)};
    const Log one[] = {battleLog(3, 30)};
    home.unserializeAttackBattleLog(two, 2);
    // The second message holds only id 3, so finding id 1 afterwards would mean the lists were
    // merged.
    home.unserializeAttackBattleLog(one, 1);
    ASSERT_EQ(home.attackBattleLogs().size(), 1u);
    EXPECT_EQ(uint32_t{home.getAttackBattleLog(3)->time}, 30u);
    EXPECT_EQ(home.getAttackBattleLog(1), nullptr);
    home.unserializeDefenseBattleLog(two, 2);
    // A null pointer with a count of zero is an empty message, and it still has to clear the two
    // entries before it.
    home.unserializeDefenseBattleLog(nullptr, 0);
    EXPECT_TRUE(home.defenseBattleLogs().empty());

    const uint32_t ids[] = {5, 9};
    home.unserializeDefenseBattleTape(ids, 2);
    EXPECT_TRUE(home.hasDefenseBattleTape(9));
    // The same array with a count of 1 covers only id 5, so 9 must be forgotten.
    home.unserializeDefenseBattleTape(ids, 1);
    EXPECT_FALSE(home.hasDefenseBattleTape(9));
    EXPECT_TRUE(home.hasDefenseBattleTape(5));

    const Mail mails[] = {mail(1), mail(2)};
    home.unserializeClanMail(mails, 2);
    home.unserializeClanMail(mails, 1);
    EXPECT_EQ(home.clanMails().size(), 1u);
    // A single received mail is appended to the list instead of replacing it: one kept mail plus
    // this one makes two, with the newest at the back.
    home.receiveClanMail(mail(3));
    ASSERT_EQ(home.clanMails().size(), 2u);
    EXPECT_EQ(uint32_t{home.clanMails().back().time}, 3u);
}

TEST_F(BattleLogs, TheLastAttackTapeIdAndZeroWithoutOne) {
    EXPECT_EQ(home.getLastAttackBattleLogId(), 0u);
    const uint32_t ids[] = {4, 11, 8};
    home.unserializeAttackBattleTape(ids, 3);
    // Last means last in the message, not highest: {4, 11, 8} gives 8, although 11 is larger.
    EXPECT_EQ(home.getLastAttackBattleLogId(), 8u);
    EXPECT_TRUE(home.hasAttackBattleTape(11));
    EXPECT_FALSE(home.hasAttackBattleTape(5));
    home.unserializeAttackBattleTape(nullptr, 0);
    EXPECT_EQ(home.getLastAttackBattleLogId(), 0u);
}

TEST_F(BattleLogs, AnEntryIsNewFromTheLogoutTimeOnAndLogged) {
    // The times 999, 1000 and 1001 straddle the logout time; the comparison includes equality, so
    // ids 2 and 3 count.
    const Log logs[] = {battleLog(1, kLogout - 1), battleLog(2, kLogout), battleLog(3, kLogout + 1)};
    engine::LogCapture log;
    home.unserializeAttackBattleLog(logs, 3);
    home.unserializeDefenseBattleLog(logs, 3);
    EXPECT_EQ(home.newAttackBattleLog(), 2u);
    // An attack entry is logged under the defender's name and a defence entry under the
    // attacker's, in each case the other party.
    EXPECT_TRUE(log.contains("attack log:2(Chief) begin time:1000, logout time:1000"));
    EXPECT_EQ(home.newDefenseBattleLog(), 2u);
    EXPECT_TRUE(log.contains("defense log:3(Raider) begin time:1001, logout time:1000"));
    const Mail mails[] = {mail(kLogout - 1), mail(kLogout)};
    home.unserializeClanMail(mails, 2);
    EXPECT_EQ(home.newMailLog(), 1u);
    // Two new defence logs and one new mail make 3; counting the two new attack logs as well would
    // give 5.
    EXPECT_EQ(home.openMailNumber(), 3u);
}

TEST_F(BattleLogs, TheBadgeComesFromDefenceLogsAndMailsOnly) {
    const Log fresh[] = {battleLog(1, kLogout), battleLog(2, kLogout + 50)};
    const Log old[] = {battleLog(3, kLogout - 1)};
    home.unserializeAttackBattleLog(fresh, 2);
    EXPECT_TRUE(badge.counts.empty());  // an attack-log message never badges
    home.unserializeDefenseBattleLog(old, 1);
    EXPECT_TRUE(badge.counts.empty());  // nothing new, nothing heard
    home.unserializeDefenseBattleLog(fresh, 2);
    const Mail mails[] = {mail(kLogout + 1)};
    home.unserializeClanMail(mails, 1);
    home.receiveClanMail(mail(kLogout + 2));  // no badge of its own
    // The fresh defence list gives 2 and the mail list raises it to 3. The single mail is newer
    // than the logout too, yet it adds no third notification.
    EXPECT_EQ(badge.counts, (std::vector<uint32_t>{2, 3}));
}

TEST_F(BattleLogs, RevengeSendsTheAttackerAndTheLog) {
    home.revengeUser(0x01020304, 0x0A0B0C0D);
    ASSERT_EQ(sink.sent.size(), 1u);
    // The length 12 covers the whole frame: two bytes of length, two of id (0x0414) and two 32-bit
    // values, low byte first. Every argument byte differs, so a swapped order cannot pass.
    EXPECT_EQ(sink.sent[0], (villagetest::Bytes{12, 0, 0x14, 0x04, 4, 3, 2, 1, 0x0D, 0x0C, 0x0B, 0x0A}));
}

TEST_F(BattleLogs, ATapeIsSortedStablyByFrame) {
    std::vector<protocol::user_tape_node_record_entry> nodes(5);
    const uint32_t frames[] = {30, 10, 30, 0, 10};
    for (size_t i = 0; i < nodes.size(); ++i) {
        nodes[i].frame = frames[i];
        // The type holds the node's original place, counted from 1, which makes the order of equal
        // frames visible.
        nodes[i].type = static_cast<uint32_t>(i + 1);
    }
    home.unserializeBattleTapeNode(nodes.data(), 5, 95);
    EXPECT_EQ(home.getPlaybackBattleTime(), 95u);
    std::vector<uint32_t> order;
    for (const auto& n : home.battleTape()) order.push_back(uint32_t{n.type});
    // Frame 0 is node 4, frame 10 keeps 2 before 5 and frame 30 keeps 1 before 3; an unstable sort
    // could swap either pair.
    EXPECT_EQ(order, (std::vector<uint32_t>{4, 2, 5, 1, 3}));
}

TEST_F(BattleLogs, TheLoginSummaryListsTheAttacksAfterTheLogout) {
    // A name that fills its field carries no terminator.
    const std::string full(25, 'N');
    // The first entry falls exactly on the logout: it counts as new for the badge but gets no
    // summary row, which needs a later time.
    const Log logs[] = {battleLog(1, kLogout, "AtLogout"), battleLog(2, kLogout + 5, full, 12),
                        battleLog(3, kLogout + 9, "Late", -3)};
    home.unserializeDefenseBattleLog(logs, 3);
    // Loading the list has already notified the badge, so that count is dropped to leave only what
    // the flush sends.
    badge.counts.clear();
    home.flushNotification();
    ASSERT_EQ(ui.fights.size(), 2u);
    EXPECT_EQ(ui.fights[0], (Game::FightSummaryRow{full, 7, 12, kLogout + 5}));
    EXPECT_EQ(ui.fights[1], (Game::FightSummaryRow{"Late", 7, -3, kLogout + 9}));
    // The badge says 3 while the summary has two rows, because the two use different bounds at the
    // logout time.
    EXPECT_EQ(badge.counts, std::vector<uint32_t>{3});

    ui.shown.clear();
    ui.fights.clear();
    // With only the entry at the logout left, the summary would be empty, so it must not be shown
    // at all.
    home.unserializeDefenseBattleLog(logs, 1);
    home.flushNotification();
    EXPECT_TRUE(ui.fights.empty());
    for (const auto& s : ui.shown) EXPECT_NE(s.kind, "fights");
}

}  // namespace
