#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Base/TimeUtil.h"
#include "DataManager/Localization.h"
#include "DataManager/ShopTable.h"
#include "Session/MessageParser.h"
#include "UI/Attacked/UIAttackedLayer.h"
#include "UI/MessageBox/MessageBoxLayer.h"
#include "Village/Village.h"
#include "engine/files.h"
#include "engine/test/assets.h"
#include "engine/test/touch_injector.h"
#include "engine/test/tree.h"
#include "engine/ui/control.h"
#include "fixture.h"
#include "platform/java.h"

using devserver::Payload;
using Game::MessageParser;
using loadingtest::Bytes;
using loadingtest::frame;

namespace {

class Dispatcher : public loadingtest::GameTest {
protected:
    void SetUp() override { ASSERT_NE(makeScene(), nullptr); }

    Game::Village* makeHome() {
        auto* v = new Game::Village();
        villages()->setHomeVillage(v);
        return v;
    }
    std::vector<platform::java::Call> javaCalls(const std::string& method) {
        return platform::java::simulatedJava().callsOf(method);
    }
    std::string unhandled(uint16_t id) { return "unhandled msg:" + std::to_string(id); }
};

Bytes zeros(size_t n) { return Bytes(n, 0); }

// ---- the table ----

TEST_F(Dispatcher, EveryHandledIdTakesAFrameOfItsLeastLength) {
    for (const MessageParser::Rule& rule : MessageParser::rules()) {
        if (!rule.handler) continue;
        host.log().clear();
        dispatch(frame(rule.id, zeros(rule.fixed - 4)));
        EXPECT_TRUE(logged("receive network msg:" + std::to_string(rule.id))) << rule.name;
        EXPECT_FALSE(logged("short msg")) << rule.name << "\n" << logText();
        EXPECT_FALSE(logged("unhandled msg")) << rule.name;
        // A handler may have relogged in: start each id from a plain scene.
        if (!gm()->getMainScene()) makeScene();
    }
}

TEST_F(Dispatcher, EveryTruncatedFrameIsDroppedWithoutReadingPastItsEnd) {
    for (const MessageParser::Rule& rule : MessageParser::rules()) {
        if (!rule.handler) continue;
        for (size_t len = 4; len < rule.fixed; ++len) {
            host.log().clear();
            Bytes f = frame(rule.id, zeros(len - 4));
            dispatch(f);
            EXPECT_TRUE(logged("short msg:" + std::to_string(rule.id))) << rule.name << " length " << len;
        }
    }
    // Not even a header.
    for (size_t len = 0; len < 4; ++len) {
        host.log().clear();
        dispatch(Bytes(len, 0x10));
        EXPECT_TRUE(logged("short frame")) << len;
        EXPECT_FALSE(logged("receive network msg"));
    }
}

TEST_F(Dispatcher, TheLengthWordDoesNotWidenTheFrame) {
    // The length word claims more than was delivered: only the delivered bytes count.
    Bytes f = frame(0x0010, {4, 0, 0, 0, 0});
    f.resize(6);
    dispatch(f);
    EXPECT_TRUE(logged("short msg:16"));
    EXPECT_FALSE(logged("receive errcode"));
}

TEST_F(Dispatcher, IdsWithoutAHandlerAreLoggedAsUnhandled) {
    for (uint16_t id : {0x0011, 0x0016, 0x0099, 0x0A07, 0x0C00, 0xFFFF}) {
        host.log().clear();
        dispatch(frame(id, zeros(64)));
        EXPECT_TRUE(logged("receive network msg:" + std::to_string(id)));
        EXPECT_TRUE(logged(unhandled(id))) << id;
    }
}

TEST_F(Dispatcher, IgnoredIdsOnlyLogTheirArrival) {
    for (uint16_t id : {0x0022, 0x003A, 0x0903}) {
        host.log().clear();
        dispatch(frame(id, zeros(8)));
        ASSERT_EQ(host.log().records().size(), 1u) << logText();
        EXPECT_TRUE(logged("receive network msg:" + std::to_string(id)));
    }
}

// ---- errors ----

struct ErrorCase {
    uint8_t code;
    const char* label;  // null: no dialog
    bool closes;
    bool marksNotice;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << "code " << int(c.code); }

class ErrorCodes : public Dispatcher, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ErrorCodes, Reaction) {
    const ErrorCase& c = GetParam();
    ASSERT_TRUE(connect());
    host.log().clear();
    dispatch(0x0010, Payload().u8(c.code).u32(77));
    EXPECT_TRUE(logged("receive errcode:" + std::to_string(c.code) + ", extra value:77"));
    EXPECT_EQ(net()->active(), !c.closes);
    EXPECT_EQ(gm()->getLostNotified(), c.marksNotice);
    if (c.label) {
        EXPECT_TRUE(boxShown(c.label)) << logText();
    } else {
        EXPECT_FALSE(logged("message box:")) << logText();
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, ErrorCodes,
                         ::testing::Values(ErrorCase{4, "WARNNING_MAINTENANCE_BREAK", true, true},
                                           ErrorCase{5, "WARNNING_NOT_SYNCHRONIZED", true, true},
                                           ErrorCase{6, "WARNNING_ACCT_CONFLICT", true, true},
                                           ErrorCase{7, "WARNNING_ACCT_REPLACEMENT", true, true},
                                           ErrorCase{8, nullptr, false, false},
                                           ErrorCase{9, "WARNNING_NOT_MATCH_OPPONENT", false, false},
                                           ErrorCase{10, "WARNNING_LOGIN_IN_PROGRESS", false, true},
                                           ErrorCase{0, nullptr, false, false},
                                           ErrorCase{3, nullptr, false, false},
                                           ErrorCase{11, nullptr, false, false},
                                           ErrorCase{255, nullptr, false, false}));

TEST_F(Dispatcher, ConnectionEndingErrorConfirmRelogsIn) {
    ASSERT_TRUE(connect());
    dispatch(0x0010, Payload().u8(4).u32(0));
    EXPECT_FALSE(net()->active());
    // The box's confirm button answers through the main scene (tag 1 relogs in).
    engine::Node confirm;
    confirm.setTag(1);
    host.log().clear();
    Game::MainScene::onApplicationTerminateCallback(gm()->getMainScene(), &confirm, nullptr);
    host.step();
    EXPECT_TRUE(logged("RELOGIN")) << logText();
}

// ---- account ----

struct AccountCase {
    uint16_t id;
    uint32_t result;
    const char* label;
};

void PrintTo(const AccountCase& c, std::ostream* os) { *os << "id " << c.id << " result " << c.result; }

class AccountReplies : public Dispatcher, public ::testing::WithParamInterface<AccountCase> {};

TEST_P(AccountReplies, Dialog) {
    const AccountCase& c = GetParam();
    Game::Village* home = makeHome();
    dispatch(c.id, Payload().u32(c.result).text("passport-9", 96));
    EXPECT_TRUE(boxShown(c.label)) << logText();
    bool success = c.result == 101;
    EXPECT_EQ(std::string(home->record().passport), success ? "passport-9" : "");
}

INSTANTIATE_TEST_SUITE_P(Results, AccountReplies,
                         ::testing::Values(AccountCase{0x0018, 101, "PASSPORT_REGISTER_SUCCESS"},
                                           AccountCase{0x001A, 101, "PASSPORT_BIND_SUCCESS"},
                                           AccountCase{0x0018, 401, "PASSPORT_PASSWORD_ERROR"},
                                           AccountCase{0x001A, 402, "PASSPORT_INEXIST_USER"},
                                           AccountCase{0x001C, 403, "PASSPORT_ALREADY_BIND"},
                                           AccountCase{0x0018, 404, "PASSPORT_SERVER_ERROR"},
                                           AccountCase{0x001A, 405, "PASSPORT_ALREADY_EXIST"},
                                           AccountCase{0x001C, 411, "PASSPORT_INVALID_REWARD_CODE"},
                                           AccountCase{0x0018, 501, "PASSPORT_INTERNAL_ERROR"},
                                           AccountCase{0x001C, 7, "PASSPORT_SERVER_ERROR"}));

TEST_F(Dispatcher, AccountSwitchToShortIdentifierRelogsInWithAFreshOne) {
    dispatch(0x001C, Payload().u32(101).text("abcde", 64));
    EXPECT_TRUE(logged("the device identifier changes"));
    EXPECT_FALSE(logged("abcde"));
    EXPECT_TRUE(logged("RELOGIN"));
}

TEST_F(Dispatcher, AccountSwitchToTheCurrentIdentifierSaysSo) {
    std::string current = Game::GameManager::getUUID();
    ASSERT_GT(current.size(), 5u);
    dispatch(0x001C, Payload().u32(101).text(current, 64));
    EXPECT_TRUE(boxShown("PASSPORT_CURRENT_MATCH"));
    EXPECT_FALSE(logged("RELOGIN"));
    EXPECT_FALSE(logged(current));
}

TEST_F(Dispatcher, AccountSwitchToAnotherIdentifierRelogsIn) {
    dispatch(0x001C, Payload().u32(101).text("another-device-id", 64));
    EXPECT_TRUE(logged("RELOGIN"));
    EXPECT_FALSE(logged("another-device-id"));
}

TEST_F(Dispatcher, ReloginOrderOnlyForOne) {
    dispatch(0x001E, Payload().zeros(8).u32(2));
    EXPECT_FALSE(logged("RELOGIN"));
    dispatch(0x001E, Payload().zeros(8).u32(1));
    EXPECT_TRUE(logged("RELOGIN"));
}

TEST_F(Dispatcher, UnderAttackShowsTheNoticeUntilItsSecondsEnd) {
    Game::UILoadingLayer* loading = addLoadingLayer();
    ASSERT_NE(loading, nullptr);
    Game::MainScene* before = gm()->getMainScene();
    dispatch(0x0021, Payload().zeros(72).u32(3).u32(5));
    EXPECT_TRUE(loading->isPaused());
    auto* notice = dynamic_cast<Game::UIAttackedLayer*>(before->childByTag(Game::MainScene::kAttackedTag));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->zOrder(), 1);
    EXPECT_EQ(notice->fightTime(), 5u);
    host.advance(4.0);
    EXPECT_EQ(gm()->getMainScene(), before);
    EXPECT_TRUE(loading->isPaused());
    host.advance(1.5);
    // The wait is over: loading starts again on a new main scene, without a relogin.
    EXPECT_NE(gm()->getMainScene(), before);
    EXPECT_FALSE(logged("RELOGIN"));
}

TEST_F(Dispatcher, AnAttackWithNoSecondsLeftLoadsAgainAtOnce) {
    addLoadingLayer();
    Game::MainScene* before = gm()->getMainScene();
    dispatch(0x0021, Payload().zeros(72).u32(3).u32(0));
    EXPECT_EQ(before->childByTag(Game::MainScene::kAttackedTag), nullptr);
    host.step();
    EXPECT_NE(gm()->getMainScene(), before);
}

TEST_F(Dispatcher, AReloginDuringTheNoticeCancelsIt) {
    addLoadingLayer();
    dispatch(0x0021, Payload().zeros(72).u32(3).u32(3));
    ASSERT_NE(gm()->getMainScene()->childByTag(Game::MainScene::kAttackedTag), nullptr);
    gm()->relogin();
    Game::MainScene* relogged = gm()->getMainScene();
    host.advance(5.0);
    EXPECT_EQ(gm()->getMainScene(), relogged);
    EXPECT_EQ(relogged->childByTag(Game::MainScene::kAttackedTag), nullptr);
    EXPECT_FALSE(logged("the attack is over"));
}

TEST_F(Dispatcher, BanShowsTheRemainingTime) {
    dispatch(0x0021, Payload().zeros(72).u32(9).u32(86400 + 3600 + 60 + 1));
    std::string text =
        Game::formatText(Game::uiLabelFind("WARNNING_ACCT_FORBIDDEN"), Game::banTimeText(90061));
    EXPECT_TRUE(logged("message box: " + text)) << logText();
}

TEST(BanTime, Texts) {
    engine::test::TestHost host({1136, 640, VILLAGE_RESOURCES_DIR, false});
    ASSERT_TRUE(Game::uiLabelInit("UI"));
    auto L = [](const char* k) { return std::string(Game::uiLabelFind(k)); };
    EXPECT_EQ(Game::banTimeText(90061),
              "1" + L("DAY_STRING") + "1" + L("HOUR_STRING") + "1" + L("MINUTE_STRING"));
    EXPECT_EQ(Game::banTimeText(3600 + 120 + 5),
              "1" + L("HOUR_STRING") + "2" + L("MINUTE_STRING") + "5" + L("SECOND_STRING"));
    EXPECT_EQ(Game::banTimeText(61), "1" + L("MINUTE_STRING") + "1" + L("SECOND_STRING"));
    EXPECT_EQ(Game::banTimeText(59), L("NOW_STRING"));
    EXPECT_EQ(Game::banTimeText(0), L("NOW_STRING"));
}

// ---- login stream and time ----

TEST_F(Dispatcher, ServerTimeSetsTheClock) {
    unsigned before = Game::nowtime();
    dispatch(0x0013, Payload().u32(before + 1000));
    EXPECT_GE(Game::nowtime(), before + 1000);
    Game::syncServerTime(static_cast<unsigned>(time(nullptr)));
}

TEST_F(Dispatcher, UserRecordGoesToTheHomeVillage) {
    dispatch(0x0023, Payload().zeros(276));  // no home village yet: dropped
    Game::Village* home = makeHome();
    protocol::user_record_entry r{};
    std::strcpy(r.name, "Chief");
    r.uid = 4242;
    dispatch(0x0023, Payload().raw(&r, sizeof r));
    EXPECT_EQ(home->getUID(), 4242u);
    EXPECT_STREQ(home->getName(), "Chief");
}

TEST_F(Dispatcher, EndOfStreamEndsTheLogin) {
    EXPECT_FALSE(gm()->getLoginDone());
    dispatch(0x00FF, Payload().u32(123456));
    EXPECT_TRUE(gm()->getLoginDone());
}

// A buildings frame the dispatcher refused leaves no town hall: the end of the stream says the
// village is not fully loaded. A second end after the login is ignored: its time would be taken
// again as the start times' base and finish every running upgrade on the client.
TEST_F(Dispatcher, TheEndOfStreamChecksTheTownHallAndComesOnce) {
    Game::Village* home = makeHome();
    dispatch(0x0024, Payload().u16(3).zeros(2));  // three buildings announced, none sent: dropped
    dispatch(0x00FF, Payload().u32(123456));
    EXPECT_TRUE(gm()->getLoginDone());
    EXPECT_TRUE(home->buildings().empty());
    const std::string box = std::string("message box: ") + Game::uiLabelFind("WARNNING_DATA_LOAD_ERROR");
    EXPECT_EQ(logCount(box), 1u) << logText();
    dispatch(0x00FF, Payload().u32(999999));
    EXPECT_TRUE(logged("end of stream after the login ended: ignored"));
    EXPECT_EQ(logCount(box), 1u);
}

TEST_F(Dispatcher, PromptsOfGemsAndClanAnswers) {
    dispatch(0x0129, Payload().u32(0));
    EXPECT_FALSE(logged("prompt:"));
    dispatch(0x0129, Payload().u32(25));
    EXPECT_TRUE(promptShown(Game::formatText(Game::uiLabelFind("HINT_LOOT_GEM"), 25)));
    dispatch(0x021F, Payload().zeros(4).text("Wolves", 32).u32(1));
    EXPECT_TRUE(promptShown(Game::formatText(Game::uiLabelFind("HINT_CLAN_JOIN_APPROVE"), "Wolves")));
    dispatch(0x021F, Payload().zeros(4).text("Bears", 32).u32(0));
    EXPECT_TRUE(promptShown(Game::formatText(Game::uiLabelFind("HINT_CLAN_JOIN_REJECT"), "Bears")));
    dispatch(0x021F, Payload().zeros(4).text("X", 32).u32(5));
    EXPECT_TRUE(promptShown(Game::uiLabelFind("HINT_APPLICANT_IN_CLAN")));
}

TEST_F(Dispatcher, EndsOfOtherModesNeedTheirVillage) {
    dispatch(0x040F, {});
    EXPECT_EQ(gm()->getVillageInScene(), nullptr);
    auto* opponent = new Game::Village();
    villages()->setOpponentVillage(opponent);
    dispatch(0x030F, {});
    EXPECT_EQ(gm()->getVillageInScene(), opponent);
    auto* visited = new Game::Village();
    villages()->setPlayerVillage(visited);
    dispatch(0x060F, {});
    EXPECT_EQ(gm()->getVillageInScene(), visited);
}

// ---- channel logins ----

struct ChannelCase {
    uint16_t id;
    unsigned channel;  // 0: none
    size_t flagAt;
    size_t length;
};

void PrintTo(const ChannelCase& c, std::ostream* os) { *os << "reply " << c.id; }

class ChannelLogins : public Dispatcher, public ::testing::WithParamInterface<ChannelCase> {
protected:
    Bytes reply(uint32_t result, uint32_t flag) {
        const ChannelCase& c = GetParam();
        Bytes p(c.length - 4, 0);
        std::memcpy(p.data(), &result, 4);
        uint32_t uid = 321;
        if (c.flagAt != 8) std::memcpy(p.data() + 4, &uid, 4);
        std::memcpy(p.data() + c.flagAt - 4, &flag, 4);
        return frame(c.id, p);
    }
};

TEST_P(ChannelLogins, SuccessResumesTheLoading) {
    const ChannelCase& c = GetParam();
    Game::UILoadingLayer* loading = addLoadingLayer();
    loading->setPaused(true);
    dispatch(reply(0, 0));
    EXPECT_TRUE(gm()->getisLogin());
    EXPECT_FALSE(loading->isPaused());
    EXPECT_FALSE(logged("RELOGIN"));
    if (c.channel)
        EXPECT_EQ(net()->getChannelUserId(), c.channel * (1u << 25) + 321u);
    else
        EXPECT_EQ(net()->getChannelUserId(), 0u);
}

TEST_P(ChannelLogins, ReloginFlagRelogsIn) {
    Game::UILoadingLayer* loading = addLoadingLayer();
    loading->setPaused(true);
    dispatch(reply(0, 1));
    EXPECT_TRUE(gm()->getisLogin());
    EXPECT_TRUE(logged("RELOGIN"));
}

TEST_P(ChannelLogins, FailureShowsTheDialogOnly) {
    Game::UILoadingLayer* loading = addLoadingLayer();
    loading->setPaused(true);
    dispatch(reply(3, 0));
    EXPECT_TRUE(boxShown("WARNNING_ANDROID_TREVIX_LOGIN_FAILURE"));
    EXPECT_FALSE(gm()->getisLogin());
    EXPECT_TRUE(loading->isPaused());
}

INSTANTIATE_TEST_SUITE_P(Replies, ChannelLogins,
                         ::testing::Values(ChannelCase{0x0B11, 2, 268, 272}, ChannelCase{0x0B21, 0, 8, 12},
                                           ChannelCase{0x0B31, 4, 76, 80}, ChannelCase{0x0B41, 7, 12, 16},
                                           ChannelCase{0x0B51, 5, 76, 80}, ChannelCase{0x0B61, 6, 76, 80},
                                           ChannelCase{0x0B81, 0, 72, 76}, ChannelCase{0x0B87, 0, 72, 76}));

TEST_F(Dispatcher, TrevixLoginCallsTheJavaSide) {
    addLoadingLayer()->setPaused(true);
    Bytes p(268, 0);
    uint32_t uid = 98765;
    std::memcpy(p.data() + 4, &uid, 4);
    std::memcpy(p.data() + 72, "account-name", 12);
    std::memcpy(p.data() + 200, "session-x", 9);
    dispatch(frame(0x0B11, p));
    EXPECT_TRUE(logged("relogin:0"));
    ASSERT_EQ(javaCalls("showSetting").size(), 1u);
    auto info = javaCalls("setSarvexUserInfo");
    ASSERT_EQ(info.size(), 1u);
    ASSERT_EQ(info[0].args.size(), 3u);
    EXPECT_EQ(std::get<std::string>(info[0].args[0]), "account-name");
    EXPECT_EQ(std::get<std::string>(info[0].args[1]), "98765");
    EXPECT_EQ(std::get<std::string>(info[0].args[2]), "session-x");
    // Kept for the channel's product requests.
    EXPECT_EQ(gm()->getChannelAccount(), "account-name");
}

TEST_F(Dispatcher, TrevixLoginWithoutLoadingLayerSkipsTheSettingsPage) {
    dispatch(frame(0x0B11, Bytes(268, 0)));
    EXPECT_TRUE(javaCalls("showSetting").empty());
    EXPECT_EQ(javaCalls("setSarvexUserInfo").size(), 1u);
}

// ---- purchases ----

class Purchases : public Dispatcher {
protected:
    void SetUp() override {
        Dispatcher::SetUp();
        ASSERT_TRUE(Game::loadAndroidPay("CSV"));
        pack = Game::findAndroidPay(1);
        ASSERT_NE(pack, nullptr);
        Game::Village* home = makeHome();
        std::strcpy(home->record().name, "Chief");
        std::strcpy(home->record().uuid, "home-device");
    }
    Bytes order(uint16_t id, uint32_t result, uint32_t packId) {
        return frame(id, Payload().u32(result).u32(packId).text("first", 64).text("second", 64));
    }
    Game::AndroidPayEntry* pack = nullptr;
};

TEST_F(Purchases, OrdersCallUserPayWithThePack) {
    struct Case {
        uint16_t id;
        std::string text2;
        bool gemsAsPrice;
    };
    const Case cases[] = {{0x0B13, "second", false}, {0x0B23, "", false}, {0x0B33, "second", false},
                          {0x0B43, "", false},       {0x0B53, "", false}, {0x0B71, "", false},
                          {0x0B83, "", true}};
    net()->setUserId(5, 77);
    for (const Case& c : cases) {
        platform::java::simulatedJava().clearCalls();
        dispatch(order(c.id, 0, 1));
        auto calls = javaCalls("userPay");
        ASSERT_EQ(calls.size(), 1u) << c.id;
        const auto& a = calls[0].args;
        ASSERT_EQ(a.size(), 7u);
        EXPECT_EQ(std::get<int32_t>(a[0]), 1);
        EXPECT_EQ(std::get<std::string>(a[1]), pack->getName());
        EXPECT_EQ(std::get<int64_t>(a[3]), c.gemsAsPrice ? 60 : 600) << c.id;
        EXPECT_EQ(std::get<std::string>(a[4]), "first");
        std::string text2 = c.id == 0x0B71 ? std::to_string(net()->getUserId()) : c.text2;
        EXPECT_EQ(std::get<std::string>(a[5]), text2) << c.id;
        EXPECT_EQ(std::get<std::string>(a[6]), "Chief");
    }
}

TEST_F(Purchases, UnknownPackSkipsTheJavaCall) {
    dispatch(order(0x0B23, 0, 999));
    EXPECT_TRUE(javaCalls("userPay").empty());
}

TEST_F(Purchases, FailedOrders) {
    dispatch(order(0x0B13, 2, 1));
    EXPECT_EQ(javaCalls("userLogin").size(), 1u);
    dispatch(order(0x0B13, 4, 1));
    EXPECT_TRUE(promptShown(Game::uiLabelFind("WARNNING_ANDROID_BUY_IN_PROGRESS")));
    dispatch(order(0x0B13, 9, 1));
    EXPECT_TRUE(promptShown(Game::uiLabelFind("WARNNING_ANDROID_BUY_ERROR")));
    EXPECT_EQ(javaCalls("userLogin").size(), 1u);
    host.log().clear();
    dispatch(order(0x0B53, 1, 1));
    EXPECT_TRUE(promptShown(Game::uiLabelFind("WARNNING_ANDROID_BUY_ERROR")));
    EXPECT_EQ(javaCalls("userLogin").size(), 2u);
    EXPECT_TRUE(javaCalls("userPay").empty());
}

TEST_F(Purchases, CompletedPurchaseAndResults) {
    dispatch(0x0B06, Payload().u32(0).u32(1));
    EXPECT_TRUE(boxShown("HINT_TRANSACTION_SUCCESS"));
    host.log().clear();
    dispatch(0x0B63, Payload().u32(0));
    dispatch(0x0B89, Payload().u32(0));
    EXPECT_FALSE(logged("prompt:"));
    dispatch(0x0B89, Payload().u32(1));
    EXPECT_TRUE(promptShown(Game::uiLabelFind("WARNNING_ANDROID_BUY_ERROR")));
}

// ---- content update ----

TEST_F(Dispatcher, ContentFileIsWrittenUnderTheWritableDataDirectory) {
    const std::string body = "a,b\n1,2\n";
    dispatch(0x0BA1, Payload()
                         .text("shields.csv", 48)
                         .u16(static_cast<uint16_t>(body.size()))
                         .raw(body.data(), body.size()));
    EXPECT_TRUE(logged("\tupdate content:shields.csv, length:" + std::to_string(body.size())));
    std::ifstream in(engine::files().writablePath() + "CSV/shields.csv", std::ios::binary);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, body);
}

TEST_F(Dispatcher, ContentFileLongerThanItsFrameIsDropped) {
    dispatch(0x0BA1, Payload().text("shields.csv", 48).u16(100).raw("short", 5));
    EXPECT_TRUE(logged("short msg:2977"));
    EXPECT_FALSE(std::filesystem::exists(engine::files().writablePath() + "CSV/shields.csv"));
}

TEST_F(Dispatcher, ContentFileUnderAnUnknownNameIsRefused) {
    dispatch(0x0BA1, Payload().text("../evil.csv", 48).u16(3).raw("abc", 3));
    EXPECT_FALSE(std::filesystem::exists(engine::files().writablePath() + "evil.csv"));
    EXPECT_FALSE(std::filesystem::exists(engine::files().writablePath() + "CSV/../evil.csv"));
}

TEST_F(Dispatcher, EndOfContentResumesTheLoading) {
    dispatch(0x0BA2, {});  // no loading layer: nothing
    Game::UILoadingLayer* loading = addLoadingLayer();
    loading->setPaused(true);
    dispatch(0x0BA2, {});
    EXPECT_FALSE(loading->isPaused());
}

// ---- message boxes ----

class Boxes : public Dispatcher {
protected:
    void SetUp() override {
        Dispatcher::SetUp();
        // The boxes' pictures come from sheets that loading reads; placeholders stand in.
        engine::test::addPlaceholderFrames(
            {"button_chat_agree.png", "button_chat_reject.png", "button_close.png", "info_background9.png"});
    }
    std::vector<Game::MessageBoxLayer*> boxes() {
        std::vector<Game::MessageBoxLayer*> out;
        for (engine::Node* c : gm()->getMainScene()->children())
            if (auto* box = dynamic_cast<Game::MessageBoxLayer*>(c)) out.push_back(box);
        return out;
    }
};

TEST_F(Boxes, AFrameRepeatedAHundredTimesOpensOneBox) {
    struct Case {
        const char* name;
        Bytes frame;
    };
    const Case cases[] = {
        {"register", frame(0x0018, Payload().u32(1))},
        {"bind", frame(0x001A, Payload().u32(1))},
        {"switch", frame(0x001C, Payload().u32(1))},
        {"error 9", frame(0x0010, Payload().u8(9).u32(0))},
        {"error 10", frame(0x0010, Payload().u8(10).u32(0))},
        {"error 4 (two buttons)", frame(0x0010, Payload().u8(4).u32(0))},
        {"ban", frame(0x0021, Payload().zeros(72).u32(9).u32(60))},
        {"purchase", frame(0x0B06, Payload().u32(0).u32(1))},
        {"channel login failure", frame(0x0B21, Payload().u32(3).u32(0))},
    };
    for (const Case& c : cases) {
        ASSERT_NE(makeScene(), nullptr);  // a fresh scene, no box open
        host.log().clear();
        for (int i = 0; i < 100; ++i) dispatch(c.frame);
        EXPECT_EQ(boxes().size(), 1u) << c.name;
        EXPECT_EQ(logCount("message box: "), 1u) << c.name;
        EXPECT_EQ(logCount("message box already open: "), 99u) << c.name;
    }
}

TEST_F(Boxes, DifferentTextsStackAndAClosedBoxOpensAgain) {
    dispatch(0x0018, Payload().u32(401));
    dispatch(0x0018, Payload().u32(402));
    dispatch(0x0018, Payload().u32(401));
    auto open = boxes();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0]->text(), Game::uiLabelFind("PASSPORT_PASSWORD_ERROR"));
    EXPECT_EQ(open[1]->text(), Game::uiLabelFind("PASSPORT_INEXIST_USER"));

    engine::ui::Button* close = nullptr;
    for (engine::ui::Button* b : engine::test::findAllOf<engine::ui::Button>(open[1]))
        if (b->tag() == Game::kMessageBoxCancelTag) close = b;
    ASSERT_NE(close, nullptr);
    engine::test::TouchInjector().tapNode(close);
    host.step();
    ASSERT_EQ(boxes().size(), 1u);
    dispatch(0x0018, Payload().u32(402));
    EXPECT_EQ(boxes().size(), 2u);
}

}  // namespace

namespace {

TEST_F(Dispatcher, FramesBehindAConnectionEndingErrorAreNotDispatched) {
    ASSERT_TRUE(connect());
    Game::UILoadingLayer* loading = addLoadingLayer();
    loading->setPaused(true);
    Bytes both = devserver::wireFrame(0x0010, Payload().u8(6).u32(0));
    Bytes done = devserver::wireFrame(0x0BA2, {});
    both.insert(both.end(), done.begin(), done.end());
    ASSERT_TRUE(shard.sendRaw(both));
    for (int i = 0; i < 200 && net()->active(); ++i) {
        net()->msgReceive();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(net()->active());
    EXPECT_TRUE(boxShown("WARNNING_ACCT_CONFLICT"));
    EXPECT_FALSE(logged("receive network msg:2978"));
    EXPECT_TRUE(loading->isPaused());
}

TEST_F(Dispatcher, TheNetworkManagerHandsFramesToTheDispatcher) {
    ASSERT_TRUE(connect());
    ASSERT_TRUE(shard.send(0x00FF, Payload().u32(1234)));
    for (int i = 0; i < 200 && !gm()->getLoginDone(); ++i) {
        net()->msgReceive();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(gm()->getLoginDone());
}

}  // namespace

namespace {

// The notice's polls on the wire: 12 bytes, the first 3 whole seconds of the clock after the
// notice came, then every 3 s, none once the attack is over.
TEST_F(Dispatcher, TheUnderAttackNoticePollsEveryThreeSeconds) {
    ASSERT_TRUE(connect());
    addLoadingLayer()->setPaused(true);
    dispatch(0x0021, Payload().zeros(72).u32(3).u32(8));
    ASSERT_NE(gm()->getMainScene()->childByTag(Game::MainScene::kAttackedTag), nullptr);
    const uint32_t uid = net()->getUserId();
    const Bytes poll = {
        12, 0, 0x1D, 0, uint8_t(uid), uint8_t(uid >> 8), uint8_t(uid >> 16), uint8_t(uid >> 24), 0, 0, 0, 0};
    // Steps frame by frame for at most `seconds`; the frames read meanwhile and the seconds it took.
    auto stepFor = [&](double seconds, bool untilPoll) {
        std::vector<Bytes> polls;
        double took = 0;
        for (; took < seconds && !(untilPoll && !polls.empty()); took += 1.0 / 60) {
            host.step();
            while (auto f = shard.readRequest(1))
                if (devserver::FrameView{&*f}.id() == 0x001D) polls.push_back(*f);
        }
        return std::make_pair(polls, took);
    };
    EXPECT_TRUE(stepFor(1.0, false).first.empty());
    auto [first, waited] = stepFor(2.1, true);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], poll);
    EXPECT_TRUE(stepFor(2.0, false).first.empty());
    auto [second, next] = stepFor(1.1, true);
    ASSERT_EQ(second.size(), 1u) << "after " << 2.0 + next << " s";
    EXPECT_EQ(second[0], poll);
    // The attack ends 8 s after the notice came, before a third poll: none after it.
    EXPECT_TRUE(stepFor(6.0, false).first.empty());
    EXPECT_TRUE(logged("the attack is over"));
}

}  // namespace
