// The account and profile requests of the home village, and the new-player guide's state.
#include <gtest/gtest.h>

#include <string>

#include "Village/Guide/GameGuideManager.h"
#include "commerce_fixture.h"
#include "engine/log.h"

namespace {

using villagetest::CommerceTest;
using villagetest::FrameBytes;

// Calls the village's account methods and the guide manager, then checks what comes out: whole
// request frames in sink, dialogs in ui, platform settings, and the calls an observer heard.
// Expected frames are built field by field with FrameBytes, whose size counts four leading bytes
// before the fields. The guide tests move one shared manager through its steps and release it
// after each test. Village observers are locals registered by address, so a test unregisters them
// before they go out of scope.
class Account : public CommerceTest {};

class Heard final : public Game::IVillageObserver {
public:
    void onChangeName(const char* name) override { calls.push_back(std::string("name ") + name); }
    void onChangeGender(int g, int p) override {
        calls.push_back("gender " + std::to_string(g) + " " + std::to_string(p));
    }
    void onChangeNotice(const char* text, float seconds) override {
        calls.push_back(std::string("notice ") + text + " " + std::to_string(static_cast<int>(seconds)));
    }
    void onShopUpdate(uint32_t n) override { calls.push_back("shop " + std::to_string(n)); }
    std::vector<std::string> calls;
};

TEST_F(Account, ANameIsCutTo25BytesAtACharacterBoundary) {
    Heard heard;
    home.registerVillageObserver(&heard);
    struct Case {
        std::string given;
        std::string kept;
    };
    const std::string e = "\xC3\xA9";  // two bytes
    // The field holds 25 bytes. Thirty letters are cut to 25; 24 letters and the two-byte
    // character make 26, and a cut at 25 would split that character, so it is dropped whole and 24
    // bytes stay.
    const Case cases[] = {{std::string(30, 'n'), std::string(25, 'n')},
                          {std::string(24, 'n') + e, std::string(24, 'n')},
                          {"short", "short"}};
    for (const Case& c : cases) {
        sink.sent.clear();
        ASSERT_TRUE(home.changeName(c.given.c_str()));
        // strnlen stops at 25, so a name that takes up all 25 bytes is read correctly even with no
        // terminator after it.
        EXPECT_EQ(std::string(home.record().name, strnlen(home.record().name, 25)), c.kept);
        ASSERT_EQ(sink.sent.size(), 1u);
        EXPECT_EQ(sink.sent[0], FrameBytes(29, 0x0100).text(c.kept, 25).bytes);
        EXPECT_EQ(heard.calls.back(), "name " + c.kept);
    }
    home.changeGender(2);
    EXPECT_EQ(sink.sent.back(), FrameBytes(5, 0x0101).u8(2).bytes);
    EXPECT_EQ(heard.calls.back(), "gender 2 2");
    home.unregisterVillageObserver(&heard);
}

// The listed word is found inside a longer name, as "so bad" contains "bad", and the refusal comes
// before anything is sent.
TEST_F(Account, AFilteredNameIsRefused) {
    writeRes("CSV/sensitive.csv", "name\nstring\nfixture\nfixture\nbad\n");
    ASSERT_TRUE(Game::loadSensitiveTable("CSV"));
    EXPECT_FALSE(home.changeName("so bad"));
    EXPECT_TRUE(sink.sent.empty());
    EXPECT_EQ(ui.shown.back().text, "WARNNING_SENSITIVE_CHECK_ERROR");
    // The table is global, so it is emptied here, or later tests would have their names filtered
    // too.
    Game::purgeSensitiveTable();
}

TEST_F(Account, PassportRequestsAndTheirRefusals) {
    engine::LogCapture log;
    home.registerPassport("someone", "secret-pw", "555");
    // 136 is 4 + 96 + 16 + 16 + 4, the last four being the trailing zero.
    FrameBytes reg(136, 0x0017);
    reg.text("someone", 96).text("secret-pw", 16).text("555", 16).u32(0);
    EXPECT_EQ(sink.sent.at(0), reg.bytes);

    home.bindPassport("someone", "secret-pw");
    FrameBytes bind(120, 0x0019);
    bind.text("someone", 96).text("secret-pw", 16).u32(0);
    EXPECT_EQ(sink.sent.at(1), bind.bytes);

    // With "someone" set as the passport, a bind to another account is refused, and so is a change
    // to the same account. Neither sends a frame, so the count stays at two.
    home.setPassport("someone");
    home.bindPassport("other", "secret-pw");
    home.changeUUID("someone", "secret-pw");
    EXPECT_EQ(sink.sent.size(), 2u);
    EXPECT_EQ(shownTexts(),
              (std::vector<std::string>{"dialog: PASSPORT_ALREADY_BIND", "dialog: PASSPORT_CURRENT_MATCH"}));

    home.changeUUID("other", "secret-pw");
    FrameBytes change(116, 0x001B);
    change.text("other", 96).text("secret-pw", 16);
    EXPECT_EQ(sink.sent.at(2), change.bytes);
    EXPECT_FALSE(log.contains("secret-pw")) << log.joined();

    // Fields of their full width go whole, without a terminator; longer texts are cut to it.
    const std::string account(96, 'a'), password(16, 'p'), phone(20, '5');
    home.registerPassport(account.c_str(), password.c_str(), phone.c_str());
    FrameBytes full(136, 0x0017);
    full.text(account, 96).text(password, 16).text(phone, 16).u32(0);
    EXPECT_EQ(sink.sent.at(3), full.bytes);
}

TEST_F(Account, TheNoticeReachesTheObserversInOrder) {
    Heard first, second;
    home.registerVillageObserver(&first);
    home.registerVillageObserver(&second);
    home.unserializeBillboard("maintenance at noon", 19);
    EXPECT_EQ(first.calls, (std::vector<std::string>{"notice maintenance at noon 19"}));
    EXPECT_EQ(second.calls, first.calls);
    home.unregisterVillageObserver(&first);
    home.unregisterVillageObserver(&second);
}

// ---- the guide ----

class GuideLayer final : public Game::IGuideObserver {
public:
    void showGuideWithStep(uint32_t step) override { steps.push_back(step); }
    std::vector<uint32_t> steps;
};

class Guide : public CommerceTest {
protected:
    // The manager is a singleton, so its step and its observer pointer would carry over into the
    // next test. It is released before the base fixture is torn down.
    void TearDown() override {
        Game::GameGuideManager::releaseInstance();
        CommerceTest::TearDown();
    }
    Game::GameGuideManager* guide() { return Game::GameGuideManager::getInstance(); }
};

TEST_F(Guide, StepPredicates) {
    guide()->setNowGuideStep(4);
    struct Case {
        uint32_t step;
        bool need;
    };
    // With step 4 current, a step is needed when it is not below 4: 3 and 0 are past, while 4, 6
    // and 9 are still to be done.
    for (const Case& c : {Case{3, false}, Case{4, true}, Case{6, true}, Case{9, true}, Case{0, false}})
        EXPECT_EQ(guide()->checkNeedGuide(c.step), c.need) << c.step;
    guide()->notifyFinishGuide(4);
    EXPECT_EQ(guide()->getNowGuideStep(), 5u);
    EXPECT_FALSE(guide()->checkNeedGuide(4));
    EXPECT_TRUE(guide()->checkNeedGuide(5));

    struct Kind {
        uint32_t step, buildingType, guideType;
    };
    for (const Kind& k : {Kind{2, 0, 0}, Kind{3, 7, 1}, Kind{4, 7, 3}, Kind{5, 0, 0}, Kind{6, 0, 0},
                          Kind{7, 9, 1}, Kind{8, 21, 1}, Kind{9, 1, 2}, Kind{10, 0, 0}}) {
        EXPECT_EQ(Game::GameGuideManager::getBuildingTypeWithStep(k.step), k.buildingType) << k.step;
        guide()->setNowGuideStep(k.step);
        EXPECT_EQ(guide()->getNowGuideType(), k.guideType) << k.step;
    }
    EXPECT_EQ(guide()->getBuildingId(), -1);
}

TEST_F(Guide, TheLastStepEndsTheGuide) {
    Heard heard;
    home.registerVillageObserver(&heard);
    GuideLayer layer;
    guide()->setGuideObserver(&layer);
    guide()->setNowGuideStep(8);
    guide()->notifyFinishGuide(8);
    guide()->notifyFinishGuide(9);
    // Finishing 8 leads to 9, but finishing 9 jumps to 20 and not to 10. The layer is told each
    // new step.
    EXPECT_EQ(layer.steps, (std::vector<uint32_t>{9, 20}));
    EXPECT_EQ(guide()->getNowGuideStep(), 20u);
    EXPECT_FALSE(guide()->checkIsInGuideState());
    EXPECT_TRUE(home.getFinishGuide());
    EXPECT_EQ(platform.settings, (std::vector<std::string>{"playCGTag=false"}));
    // Two steps were finished, yet only the end of the guide sends a frame; it has no fields, just
    // the four leading bytes.
    ASSERT_EQ(sink.sent.size(), 1u);
    EXPECT_EQ(sink.sent[0], FrameBytes(4, 0x011F).bytes);
    ASSERT_FALSE(heard.calls.empty());
    EXPECT_EQ(heard.calls.back().rfind("shop ", 0), 0u);
    home.unregisterVillageObserver(&heard);
}

TEST_F(Guide, AGuideFinishedAtLoginNeedsNoStep) {
    home.record().flags |= Game::Village::kFlagFinishGuide;
    for (uint32_t step = 0; step <= 20; ++step) EXPECT_FALSE(guide()->checkNeedGuide(step)) << step;
}

TEST_F(Guide, WithoutAGuideLayerNothingIsCalled) {
    engine::LogCapture log;
    guide()->notifyFinishGuide(0);
    EXPECT_EQ(guide()->getNowGuideStep(), 1u);
    EXPECT_TRUE(log.contains("no guide layer"));
    // The step passed in decides: the current step is 1, and finishing 9 still leads to 20.
    guide()->notifyFinishGuide(9);
    EXPECT_EQ(guide()->getNowGuideStep(), 20u);
}

}  // namespace
