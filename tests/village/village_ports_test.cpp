/*
 * Checks what a village hands to the outside through its replaceable ports: request bytes to the
 * sink, formatted texts to the UI and gem events to observers. The request tests call an operation
 * on a village, then compare the bytes the recording sink collected and look at the roles in the
 * shared VillageManager. A filled role makes a later replay or visit send nothing, so roles are
 * emptied between table cases and after each fixture test. The remaining tests cover a silent
 * sink, an absent one and an observer that leaves in the middle of an event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Misc/Singleton.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "engine/log.h"
#include "recording_ports.h"
#include "support/scoped_port.h"

namespace {

using villagetest::Bytes;
using villagetest::RecordingRequestSink;
using villagetest::RecordingVillageUI;
using villagetest::Shown;

// A process-wide singleton, so a village left in a role would still be there for the next test.
Game::VillageManager& roles() { return *Misc::Singleton<Game::VillageManager>::Instance(); }

// Deletes the villages that the request operations put in their roles.
void clearRoles() {
    // Empty roles are null, which delete accepts. The villages must be distinct heap objects: one
    // held by two roles would be deleted twice.
    for (Game::Village* v :
         {roles().getOpponentVillage(), roles().getPlayerVillage(), roles().getChallengerVillage()}) {
        delete v;
    }
    // The manager would otherwise keep pointers to deleted villages, and the next request would
    // find the role taken.
    roles().setOpponentVillage(nullptr);
    roles().setPlayerVillage(nullptr);
    roles().setChallengerVillage(nullptr);
}

class VillagePorts : public ::testing::Test {
protected:
    // All four bytes of the uid differ, so a wrong byte order shows in the match search record,
    // which expects 04 03 02 01.
    void SetUp() override { home.record().uid = 0x01020304; }
    void TearDown() override { clearRoles(); }

    RecordingRequestSink sink;
    // Declared after the sink and therefore destroyed before it.
    Game::Village home;
};

// Each request operation of the home village and the exact record it hands to the sink.
TEST_F(VillagePorts, RequestsReachTheSinkByteForByte) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below cannot capture; they reach the roles
        // through the free function.
        void (*run)(Game::Village&);
        std::vector<Bytes> sent;
    };
    // Records start with a 16-bit length that counts itself, then a 16-bit id, then 32-bit fields,
    // low byte first. The replay request is 4 + 3 * 4 = 16 bytes: length 0x10, id 0x0300, then 7,
    // 0x0A0B0C0D as 0D 0C 0B 0A, and 0x100 as 00 01 00 00.
    const std::vector<Case> cases = {
        {"opening cut-scene played",
         [](Game::Village& v) { v.setFinishPlayCG(); },
         {{0x04, 0x00, 0x2A, 0x01}}},
        {"cut-scene flag already set",
         [](Game::Village& v) {
             v.setFinishPlayCG();
             v.setFinishPlayCG();
         },
         {{0x04, 0x00, 0x2A, 0x01}}},
        {"match search",
         [](Game::Village& v) { v.matchOpponent(); },
         {{0x08, 0x00, 0x00, 0x04, 0x04, 0x03, 0x02, 0x01}}},
        {"replay request",
         [](Game::Village& v) { v.playbackBattle(7, 0x0A0B0C0D, 0x100); },
         {{0x10, 0x00, 0x00, 0x03, 0x07, 0, 0, 0, 0x0D, 0x0C, 0x0B, 0x0A, 0x00, 0x01, 0, 0}}},
        {"replay while an opponent exists",
         [](Game::Village& v) {
             // The village is handed over to the role and is deleted by clearRoles after the case.
             roles().setOpponentVillage(new Game::Village());
             v.playbackBattle(1, 2, 3);
         },
         {}},
        {"visit", [](Game::Village& v) { v.visitUser(0x55); }, {{0x08, 0x00, 0x00, 0x06, 0x55, 0, 0, 0}}},
        {"visit while visiting",
         [](Game::Village& v) {
             // The first visit fills the player role, so the second one, to another user, is
             // refused without a record.
             v.visitUser(0x55);
             v.visitUser(0x66);
         },
         {{0x08, 0x00, 0x00, 0x06, 0x55, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new village, because a cut-scene flag set by an earlier case would
        // suppress the request.
        Game::Village v;
        v.record().uid = home.getUID();
        sink.sent.clear();
        c.run(v);
        EXPECT_EQ(sink.sent, c.sent);
        clearRoles();
    }
}

TEST_F(VillagePorts, RequestOperationsFillTheirRoles) {
    // A replay needs both sides, so one call fills the opponent and the challenger roles.
    home.playbackBattle(1, 2, 3);
    EXPECT_NE(roles().getOpponentVillage(), nullptr);
    EXPECT_NE(roles().getChallengerVillage(), nullptr);
    home.visitUser(9);
    EXPECT_NE(roles().getPlayerVillage(), nullptr);
}

TEST_F(VillagePorts, NullSinkSendsNothingAndNoSinkSaysWhatWasDropped) {
    Game::NullRequestSink replay;
    {
        // When the scope ends no sink is left installed, not even the fixture's; the dropped
        // request below depends on that.
        test_support::ScopedPort<Game::RequestSink> replaying(Game::setRequestSink, &replay);
        home.setFinishPlayCG();
    }

    // A second village is needed: home already has its flag set and would not try to send again.
    Game::Village other;
    engine::LogCapture log;
    other.setFinishPlayCG();
    EXPECT_TRUE(log.contains("request 0x012A (4 bytes) dropped: no request sink\n"));
    // Puts the fixture's sink back for the rest of the test; it is still empty, so neither request
    // reached it.
    Game::setRequestSink(&sink);
    EXPECT_TRUE(sink.sent.empty());
}

// Does nothing; only its address is compared, to show that the dialog passes the callback on
// unchanged.
void answer(engine::RefCounted*, engine::RefCounted*, void*) {}

TEST_F(VillagePorts, DialogsAreFormattedAndShownThroughTheUIPort) {
    RecordingVillageUI ui;
    int tag = 0;
    Game::Village::showMessageDlg(nullptr, &answer, &tag, "%s?", "leave");
    Game::Village::showDialog("%d gems", 5);
    Game::Village::showWarnning("%s", "short");
    Game::Village::showPrompt("%s", std::string(3000, 'x').c_str());
    Game::Village::showPromptAction("up");
    ASSERT_EQ(ui.shown.size(), 5u);
    EXPECT_EQ(ui.shown[0], (Shown{"dlg", "leave?"}));
    EXPECT_EQ(ui.callback, &answer);
    EXPECT_EQ(ui.data, &tag);
    EXPECT_EQ(ui.shown[1], (Shown{"dialog", "5 gems"}));
    EXPECT_EQ(ui.shown[2], (Shown{"warning", "short"}));
    EXPECT_EQ(ui.shown[3], (Shown{"prompt", std::string(2047, 'x')}));
    EXPECT_EQ(ui.shown[4], (Shown{"action", "up"}));
}

// Writes name and value into a log shared by several watchers, so the order of delivery can be
// compared. It is registered by raw pointer and must outlive its registration.
struct GemWatcher : Game::IVillageObserver {
    GemWatcher(Game::Village* v, std::vector<std::string>* log, const char* n)
        : village(v), heard(log), name(n) {}
    void onChangeGem(int value, int) override {
        heard->push_back(std::string(name) + ":" + std::to_string(value));
        // The watcher leaves after writing its own entry, while the notify is still under way.
        if (leaveOnGem) village->unregisterVillageObserver(this);
    }
    Game::Village* village;
    std::vector<std::string>* heard;
    const char* name;
    bool leaveOnGem = false;
};

TEST_F(VillagePorts, ObserverLeavingDuringAnEventDoesNotCutTheOthersOff) {
    std::vector<std::string> heard;
    GemWatcher a(&home, &heard, "a"), b(&home, &heard, "b");
    home.registerVillageObserver(&a);
    home.registerVillageObserver(&b);
    // A second registration of the same observer counts: b hears each event twice.
    home.registerVillageObserver(&b);
    a.leaveOnGem = true;
    home.record().gem = 12;
    home.notifyChangeGem();
    EXPECT_EQ(heard, (std::vector<std::string>{"a:12", "b:12", "b:12"}));

    engine::LogCapture log;
    home.unregisterVillageObserver(&b);
    EXPECT_TRUE(home.observers().empty());
    char ok[64];
    // The text of %p depends on the platform, so the expected line is built with the same
    // conversion. One unregister removes both entries of b and logs each, hence the count of 2.
    std::snprintf(ok, sizeof ok, "\tunregister village observer:%p ok\n", static_cast<void*>(&b));
    EXPECT_EQ(log.count(ok), 2u);
}

}  // namespace
