// Pressing the building button bar by touch over the main scene: the window each button opens at
// the HUD's window place, the action and the request it sends, the dialogs answered by touch, the
// one-window-at-a-time rule and the tutorial's gates.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "DataManager/MapObjectTable.h"
#include "DataManager/VIPTable.h"
#include "GameManager/BuildManager.h"
#include "UI/BuildingInfo/BarServices.h"
#include "UI/Clan/UIClanLayer.h"
#include "UI/Clan/UINoClanLayer.h"
#include "UI/Info/InfoWindows.h"
#include "UI/MessageBox/MessageBoxLayer.h"
#include "UI/MessageBox/UIEditDialogueBoxLayer.h"
#include "UI/Training/TrainFrameLayer.h"
#include "UI/Training/UILaboratoryFuncLayer.h"
#include "UI/Training/UISpellFuncLayer.h"
#include "UI/Upgrade/UpgradeWindows.h"
#include "Village/Guide/GameGuideManager.h"
#include "Widgets/CursorTextInput.h"
#include "engine/label.h"
#include "engine/test/touch_injector.h"
#include "support/message_box.h"
#include "support/scoped_port.h"
#include "ui/bar_fixture.h"

namespace {

using bar_test::BarTest;
using Bytes = villagetest::Bytes;
using Game::BuildingInfoLayer;

// A request as the wire carries it: the length word, the id and the fields (value, width in bytes).
Bytes wire(uint16_t id, std::initializer_list<std::pair<uint64_t, int>> fields) {
    // The first two bytes are held open for the length word and the id follows with its low byte
    // first. For example, wire(0x010B, {{5, 2}}) gives 06 00 0B 01 05 00: four header bytes and
    // one field of two.
    Bytes out = {0, 0, static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8)};
    // Fields go out low byte first, cut to their width. The width must match the one the request
    // uses, or every later byte of the comparison shifts.
    for (auto [value, width] : fields)
        for (int i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    // The length counts the header too, so a request with one two-byte field has length 6. Just
    // the low byte of the word is set here, which holds for requests shorter than 256 bytes.
    out[0] = static_cast<uint8_t>(out.size());
    return out;
}

// Adds to the shared bar fixture a record of the guide positions the bar reports, and helpers to
// answer the message box and to name or close the open window.
class BarPressTest : public BarTest {
public:
    void SetUp() override {
        BarTest::SetUp();
        // The present hook is copied before it is overwritten. The wrapper then notes the position
        // and passes it on, so the code behind the hook still runs during the test. Had the
        // wrapper looked the hook up when called, it would call itself.
        auto forward = Game::barServices().changeGuidePosition;
        Game::barServices().changeGuidePosition = [this, forward](int p) {
            guidePositions.push_back(p);
            if (forward) forward(p);
        };
    }
    void TearDown() override {
        // The wrapper holds a pointer to this fixture, so the services are installed afresh before
        // the fixture is gone.
        Game::installBarServices();
        BarTest::TearDown();
    }

    // The message box on the scene, if one is up.
    Game::MessageBoxLayer* box() const { return testsupport::messageBox(scene); }
    std::string boxText() const { return testsupport::messageBoxText(scene); }
    // Answers the box: "confirm", "other" (its second button) or "outside".
    void answer(const std::string& how) {
        // The tap is followed by one step of the host, so the tests look at the outcome after a
        // frame has run.
        testsupport::answerMessageBox(fingers, scene, how);
        host.step();
    }
    // Tells the windows apart by their dynamic type. An empty string means that no window is up or
    // that it is of a type not listed here, such as the training window.
    std::string windowName() const {
        if (dynamic_cast<Game::UIBarrackUpgradeLayerNode*>(window())) return "UIBarrackUpgradeLayer";
        if (dynamic_cast<Game::UIWallInfoLayerNode*>(window())) return "UIWallInfoLayer";
        if (dynamic_cast<Game::UILaboratoryFuncLayer*>(window())) return "UILaboratoryFuncLayer";
        if (dynamic_cast<Game::UISpellFuncLayerNode*>(window())) return "UISpellFuncLayer";
        if (dynamic_cast<Game::UIClanNode*>(window())) return "UIClanLayer";
        if (dynamic_cast<Game::UINoClanNode*>(window())) return "UINoClanLayer";
        return std::string();
    }
    // Takes the window off its parent without a touch. With no window up it just steps the host,
    // so a test may call it after a press that opened nothing.
    void closeWindow() {
        if (engine::Node* w = window()) w->removeFromParent();
        host.step();
    }

    // Positions in the order they were reported. A test that loops over cases clears it before
    // each press.
    std::vector<int> guidePositions;
};

// Each case places a building, presses one button by touch and checks the window, then tries a
// second press while that window is up. The clan is joined first because the last case needs a
// castle whose owner is in a clan.
TEST_F(BarPressTest, TheWindowButtonsOpenTheirWindowOnTheHudOneAtATime) {
    joinClan();
    // Here tag is the button to press and guide lists the positions the press must report, with an
    // empty list meaning none at all.
    struct Case {
        const char* name;
        Game::BuildingType type;
        int tag;
        const char* window;
        std::vector<int> guide;
    };
    // Tag 6 appears three times with three different windows: the function button's result depends
    // on the building type, not on the tag.
    const Case cases[] = {
        {"information", Game::kBuildingBarrack, 1, "UIWallInfoLayer", {6}},
        {"upgrade", Game::kBuildingBarrack, 2, "UIBarrackUpgradeLayer", {10}},
        {"laboratory", Game::kBuildingLaboratory, 6, "UILaboratoryFuncLayer", {}},
        {"spell forge", Game::kBuildingSpellForge, 6, "UISpellFuncLayer", {}},
        {"clan castle in a clan", Game::kBuildingClanCastle, 6, "UIClanLayer", {17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::Building* b = place(c.type);
        BuildingInfoLayer* row = select(b);
        // Positions and sounds are cleared after the selection, so that what is checked below
        // comes from the press and not from selecting the building.
        guidePositions.clear();
        clearSounds();
        press(row, c.tag);
        ASSERT_NE(window(), nullptr);
        EXPECT_EQ(windowName(), c.window);
        // The laboratory's window has no owner: it holds its laboratory itself.
        auto* lab = dynamic_cast<Game::UILaboratoryFuncLayer*>(window());
        // A window that is not a popup owner gives null here. The expression below then compares
        // null with the building and fails, so a window of an unexpected kind cannot slip through.
        auto* owner = dynamic_cast<Game::PopupOwner*>(window());
        EXPECT_EQ(lab ? lab->getLaboratory() : owner ? owner->getBuilding() : nullptr, b);
        EXPECT_EQ(window()->zOrder(), 2);
        EXPECT_EQ(guidePositions, c.guide);
        EXPECT_TRUE(played(Game::kAudioEffectButtonClick));
        // While the window is up the bar does nothing.
        clearSounds();
        // The handler is called directly instead of by touch, so the rule is tested in the bar
        // itself and does not depend on the window catching the tap.
        row->onSelected(c.tag);
        // One node with this tag under the bar's parent means the second call added no further
        // window beside the first.
        EXPECT_EQ(engine::test::findAll(row->parent(), [](const engine::Node* n) { return n->tag() == 4028; })
                      .size(),
                  1u);
        EXPECT_FALSE(played(Game::kAudioEffectButtonClick));
        // The window has to go before the next case, since an open one would make the bar ignore
        // the next press.
        closeWindow();
        build()->unselectBuilding();
    }
    // A player without a clan gets the clan search.
    protocol::clan_record_entry none{};
    // A value-initialised clan record takes the village out of the clan it joined at the start, so
    // the same castle button now leads elsewhere.
    home->unserializeClanBase(none);
    press(select(place(Game::kBuildingClanCastle)), 6);
    EXPECT_EQ(windowName(), "UINoClanLayer");
}

// Unlike the windows of the test above, the training window can also be reached through the bar.
TEST_F(BarPressTest, TheTrainingWindowIsTheBarsTrainFrame) {
    Game::Building* barrack = place(Game::kBuildingBarrack);
    BuildingInfoLayer* row = select(barrack);
    press(row, 6);
    auto* train = dynamic_cast<Game::TrainFrameLayer*>(window());
    ASSERT_NE(train, nullptr);
    EXPECT_EQ(train->getBuilding(), barrack);
    // Both ways must lead to the same object, so a separate window opened beside the bar's own
    // frame would fail here.
    EXPECT_EQ(row->getTrainFrameLayer(), train);
    EXPECT_EQ(train->position(), engine::Vec2(0, 0));
    EXPECT_EQ(guidePositions, std::vector<int>{11});
    EXPECT_FALSE(row->getBuildInfoLabel()->isVisible());  // the bar went down
}

// Goes through the three ways to answer the dialog. Just the confirm may send a request; the
// second button and a tap outside must leave the upgrade alone.
TEST_F(BarPressTest, CancellingAnUpgradeAsksFirst) {
    for (const char* how : {"other", "outside", "confirm"}) {
        SCOPED_TRACE(how);
        Game::Building* b = place(Game::kBuildingBarrack);
        home->upgradeBuilding(b);
        upgrading(b);
        BuildingInfoLayer* row = select(b);
        // Cleared after the upgrade was started, so that nothing sent up to this point is taken
        // for an answer to the dialog.
        sink.sent.clear();
        // Tag 3 belongs to the cancel form of the upgrade button, which the bar shows while the
        // building's upgrade countdown is running.
        press(row, 3);
        EXPECT_NE(boxText().find(Game::formatLabel("CONFIRM_CANCEL_UPGRADE_BUILDING", b->getName())),
                  std::string::npos);
        answer(how);
        if (std::string(how) == "confirm") {
            ASSERT_FALSE(sink.sent.empty());
            // The request carries just the building id in two bytes, six bytes in all. The last
            // request is compared, so others may come before it.
            EXPECT_EQ(sink.sent.back(), wire(0x010B, {{b->getId(), 2}}));
        } else {
            EXPECT_TRUE(sink.sent.empty());
        }
        // The next pass places and selects another barrack, so this one is let go first.
        build()->unselectBuilding();
    }
}

// The dialog comes first, and the request goes out on the confirm with the price in it.
TEST_F(BarPressTest, FinishingWithGemsSendsThePriceShown) {
    Game::Building* b = place(Game::kBuildingBarrack);
    home->upgradeBuilding(b);
    upgrading(b, 3600);
    // The gems are there so that the confirm goes through to the request instead of stopping for
    // lack of them.
    home->addGem(1000);
    BuildingInfoLayer* row = select(b);
    sink.sent.clear();
    press(row, 7);
    ASSERT_NE(box(), nullptr);
    EXPECT_NE(boxText().find(Game::formatLabel("CONFIRM_GEM_FINISH_UPGRADE_BUILDING", b->getName())),
              std::string::npos);
    answer("confirm");
    ASSERT_FALSE(sink.sent.empty());
    // The price is the gem value of the full 3600 seconds, in four bytes after the two-byte id,
    // which makes a request of ten bytes.
    EXPECT_EQ(sink.sent.back(), wire(0x010E, {{b->getId(), 2}, {Game::Village::convertTimeToGem(3600), 4}}));
}

// Runs the same press and confirm twice, first one gem short and then with five to spare. The
// dialog appears both times, so the shortage shows after the confirm.
TEST_F(BarPressTest, TheGemHealTakesTheGemsItShowed) {
    for (bool rich : {false, true}) {
        SCOPED_TRACE(rich ? "enough gems" : "too few gems");
        Game::Building* throne = place(Game::kBuildingHeroThrone);
        Game::Hero* hero = heroOn(throne, 1);
        // Read before the press, because the heal changes the hero's state and the test needs the
        // price the dialog was asked at.
        const uint32_t price = hero->getResumeNeedGem();
        // addGem takes a difference, so the present stock is subtracted first. With 30 gems and a
        // price of 12 the rich pass adds -13 and leaves 17, which the heal brings down to 5; the
        // poor pass ends at 11. The price must be at least 1 for the poor pass to make sense.
        home->addGem(-home->getGem() + static_cast<int>(rich ? price + 5 : price - 1));
        BuildingInfoLayer* row = select(throne);
        sink.sent.clear();
        clearSounds();
        press(row, 7);
        EXPECT_TRUE(played(Game::kAudioEffectButtonClick));
        EXPECT_NE(boxText().find(Game::formatLabel("CONFIRM_GEM_HERO_HEAL", hero->getName())),
                  std::string::npos);
        answer("confirm");
        if (rich) {
            EXPECT_TRUE(hero->getIsFullHP());
            EXPECT_EQ(home->getGem(), 5);
            // The whole list is compared, so this one request must be all that was sent: the hero
            // type and the price, four bytes each.
            EXPECT_EQ(sink.sent, (std::vector<Bytes>{wire(0x0912, {{hero->getType(), 4}, {price, 4}})}));
        } else {
            // A refused heal changes nothing: the hero stays hurt, the gems stay as they were and
            // no request leaves.
            EXPECT_FALSE(hero->getIsFullHP());
            EXPECT_EQ(home->getGem(), static_cast<int>(price - 1));
            EXPECT_TRUE(sink.sent.empty());
        }
        build()->unselectBuilding();
    }
}

// With a free heal left the same button asks a different question, and the request goes out with a
// price of zero.
TEST_F(BarPressTest, TheFreeVipHealAsksAndSendsNoGems) {
    const Game::VIPEntry* row = nullptr;
    // Takes the lowest VIP level from 1 to 19 that has a row in the table, so the test does not
    // depend on which levels the table holds.
    for (unsigned level = 1; level < 20 && !row; ++level) row = Game::findVIP(level);
    ASSERT_NE(row, nullptr);
    // The second argument is the number of free heals left, here one.
    vip(row->Level, 1);
    Game::Building* throne = place(Game::kBuildingHeroThrone);
    Game::Hero* hero = heroOn(throne, 1);
    BuildingInfoLayer* bar = select(throne);
    sink.sent.clear();
    clearSounds();
    press(bar, 7);
    EXPECT_FALSE(played(Game::kAudioEffectButtonClick));  // the free heal asks without the click
    EXPECT_NE(boxText().find(Game::formatLabel("VIP_HEAL_CONFIRM", hero->getName())), std::string::npos);
    answer("confirm");
    // The request has the same id and layout as the paid heal; a zero in the price field is what
    // marks it as free.
    EXPECT_EQ(sink.sent, (std::vector<Bytes>{wire(0x0912, {{hero->getType(), 4}, {0, 4}})}));
    // A healthy hero's throne has no heal button, and a press does nothing.
    hero->setCurrentHP(hero->getMaxHP());
    clearSounds();
    // The bar is given the throne again after the hero's hit points changed. The handler is then
    // called directly, because there is no button to tap.
    bar->setBuilding(throne);
    bar->onSelected(7);
    EXPECT_FALSE(played(Game::kAudioEffectButtonClick));
    EXPECT_EQ(box(), nullptr);
}

// Three refills of the same x-bow: paid at once with the resource, paid with gems after a dialog,
// and refused for lack of gems.
TEST_F(BarPressTest, TheXBowRefillPaysWithItsResourceOrWithGems) {
    auto* xbow = dynamic_cast<Game::XBowBuilding*>(place(Game::kBuildingXBow));
    ASSERT_NE(xbow, nullptr);
    const unsigned count = xbow->getEntry()->AmmoCount;
    struct Case {
        const char* name;
        bool resource;  // the village holds the refill's resource
        int gems;       // then, for the gem refill
        bool filled;
    };
    for (const Case& c : {Case{"with the resource", true, 0, true}, Case{"gems, enough", false, 1000, true},
                          Case{"gems, too few", false, 0, false}}) {
        SCOPED_TRACE(c.name);
        // The x-bow is emptied in every pass, since a full one has no refill button to press.
        xbow->setCurrentValue(0);
        // Elixir and gold get the same amount, so the test holds whichever of the two the refill
        // costs.
        const uint32_t resource = c.resource ? 1000000 : 0;
        home->changeElixirCurrent(resource);
        home->changeGoldCurrent(resource);
        home->addGem(-home->getGem() + c.gems);
        // Worked out before the press, while the x-bow is still empty, as the refill itself
        // changes its value.
        const uint32_t gemPrice = Game::Village::convertResToGem(xbow->getUploadResourceNumber());
        BuildingInfoLayer* row = select(xbow);
        sink.sent.clear();
        clearSounds();
        press(row, 8);
        // With the resource at hand the refill happens on the press: click sound, button hidden,
        // no dialog.
        if (c.resource) {
            EXPECT_TRUE(played(Game::kAudioEffectButtonClick));
            EXPECT_FALSE(row->getIconNode()->childByTag(8)->isVisible());
            EXPECT_EQ(box(), nullptr);
        } else {
            // The gem way asks first and makes no click sound, like the free heal of the throne.
            EXPECT_FALSE(played(Game::kAudioEffectButtonClick));
            EXPECT_NE(boxText().find(Game::formatLabel("CONFIRM_GEM_FINISH_UPLOAD_XBOW", xbow->getName())),
                      std::string::npos);
            answer("confirm");
            // With 1000 gems the price comes off; with none the stock must stay at zero and not go
            // below.
            EXPECT_EQ(home->getGem(), c.filled ? c.gems - static_cast<int>(gemPrice) : c.gems);
        }
        // The refill is all or nothing: a full load when it was paid for, none when it was not.
        EXPECT_EQ(xbow->getCurrentValue(), c.filled ? count : 0u);
        if (c.filled)
            EXPECT_EQ(sink.sent, (std::vector<Bytes>{wire(0x0111, {{xbow->getId(), 2}, {count, 4}})}));
        else
            EXPECT_TRUE(sink.sent.empty());
        build()->unselectBuilding();
    }
}

// Presses the request button in four situations: countdown running, no clan, room in the castle,
// castle full. Three end in a warning and one opens the request box. The warnings are checked
// together at the end, in that order.
TEST_F(BarPressTest, TheClanRequestPromptsOrOpensTheRequestBox) {
    villagetest::RecordingVillageUI shown;
    Game::Building* castle = place(Game::kBuildingClanCastle);
    joinClan();
    BuildingInfoLayer* row = select(castle);
    Game::Village::showWarnningText("");
    // The empty warning of the line above must not be recorded, because the end of the test counts
    // the warnings exactly.
    shown.shown.clear();
    // A running countdown makes the first press end in a warning. It is set back to zero
    // afterwards so that the later presses get past this check.
    castle->setDonationCountdown(60);
    press(row, 9);
    castle->setDonationCountdown(0);
    protocol::clan_record_entry none{};
    home->unserializeClanBase(none);
    // Called directly from here on: the bar still has its row from when the castle was in a clan,
    // and the answer must follow the clan state at the time of the press.
    row->onSelected(9);
    joinClan();

    // With room in the castle: the request box, whose confirm sends the request.
    row->onSelected(9);
    auto* edit = dynamic_cast<Game::UIEditDialogueBoxLayer*>(window());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->zOrder(), 2);
    EXPECT_EQ(edit->titleLabel()->string(), Game::uiLabelFind("TROOP_REQUEST"));
    sink.sent.clear();
    // The text area needs the keyboard open before the typed text can reach it.
    edit->textArea()->openIME();
    engine::test::Keyboard::type("archers");
    fingers.tapNode(edit->confirmButton());
    host.step();
    ASSERT_EQ(sink.sent.size(), 1u);
    // Puts the id together from bytes 2 and 3. The shift binds tighter than the bitwise or, so
    // 0x13 and 0x02 give 0x0213.
    EXPECT_EQ(sink.sent[0][2] | sink.sent[0][3] << 8, 0x0213);
    // The text begins at byte 6, two bytes after the id. The string is read up to the first zero
    // byte, so the request must close the text with one.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sink.sent[0].data()) + 6), "archers");
    EXPECT_EQ(window(), nullptr);

    // A single record with as many barbarians as the castle has space is meant to fill it, and the
    // assertion below makes sure of that before the press relies on it.
    const uint32_t capacity = castle->getEntry()->HouseingSpace;
    const protocol::clan_troop_record_entry full{Game::kUnitBarbarian, 1, static_cast<uint16_t>(capacity)};
    home->unserializeClanTroops(&full, 1);
    ASSERT_TRUE(home->checkClanCastleFull());
    row->onSelected(9);
    // Three warnings from four presses: the press that opened the request box must not have shown
    // one.
    ASSERT_EQ(shown.shown.size(), 3u);
    EXPECT_EQ(shown.shown[0], (villagetest::Shown{"warning", Game::uiLabelFind("DONATION_CD")}));
    EXPECT_EQ(shown.shown[1], (villagetest::Shown{"warning", Game::uiLabelFind("HINT_NO_CLAN")}));
    EXPECT_EQ(shown.shown[2], (villagetest::Shown{"warning", Game::uiLabelFind("HINT_CLAN_CASTLE_FULL")}));
    for (const auto& s : shown.shown) EXPECT_FALSE(s.text.empty());
    // Every press reports its guide position, including those that ended in a warning.
    EXPECT_EQ(guidePositions, (std::vector<int>{19, 19, 19, 19}));
    EXPECT_EQ(window(), nullptr);
}

// First without the VIP level, where the press shows a dialog, then with it, where the press gets
// as far as looking for a saved army.
TEST_F(BarPressTest, TheQuickArmyNeedsItsVipLevel) {
    villagetest::RecordingVillageUI shown;
    Game::Building* camp = place(Game::kBuildingArmyCamp);
    BuildingInfoLayer* row = select(camp);
    press(row, 6);
    ASSERT_FALSE(shown.shown.empty());
    EXPECT_EQ(shown.shown[0], (villagetest::Shown{"dialog", Game::uiLabelFind("VIP_AUTO_ARMY")}));

    const Game::VIPEntry* vipRow = nullptr;
    // Levels without a row, or whose row does not grant the quick army, are skipped, and the first
    // that grants it is taken.
    for (unsigned level = 1; level < 20; ++level)
        if (const Game::VIPEntry* r = Game::findVIP(level); r && r->AutoArmy) {
            vipRow = r;
            break;
        }
    ASSERT_NE(vipRow, nullptr);
    vip(vipRow->Level, 0);
    shown.shown.clear();
    // The camp is selected again once the VIP level has changed, so the second press does not use
    // the row made before it.
    row = select(camp);
    press(row, 6);
    // No saved army: the template's prompt, with its text.
    ASSERT_FALSE(shown.shown.empty());
    EXPECT_EQ(shown.shown.back().text, Game::uiLabelFind("WARNNING_UNAVAILABLE_TROOP_TRAIN_TEMPLATE"));
    EXPECT_FALSE(shown.shown.back().text.empty());
    EXPECT_FALSE(std::string(Game::uiLabelFind("HINT_QUICK_TRAINING")).empty());
}

// With the VIP quick army and a saved army of two barbarians the camp's function trains them; short
// of elixir it offers the missing elixir for gems first.
TEST_F(BarPressTest, TheQuickArmyTrainsTheSavedArmy) {
    const Game::VIPEntry* vipRow = nullptr;
    for (unsigned level = 1; level < 20 && !vipRow; ++level)
        if (const Game::VIPEntry* r = Game::findVIP(level); r && r->AutoArmy) vipRow = r;
    ASSERT_NE(vipRow, nullptr);
    vip(vipRow->Level, 0);
    place(Game::kBuildingBarrack);
    place(Game::kBuildingElixirStorage);
    // The capacity is worked out again after the storage was placed, so the elixir set by the
    // cases has somewhere to go.
    home->recalcResourceCapacity();
    Game::Building* camp = place(Game::kBuildingArmyCamp);
    const protocol::troops_level_record_entry level{Game::kUnitBarbarian, 1};
    home->unserializeTroopsLevel(&level, 1);
    // Barbarians of level 1, two of them. Each case that trains therefore expects the training
    // request twice.
    const protocol::troops_record_entry saved{Game::kUnitBarbarian, 1, 2};
    home->unserializeTroopsTrainTemplate(&saved, 1);
    const uint32_t cost = home->getTroopTrainTemplateCost(Game::kResourceElixir);
    // A cost of zero would leave no case short of elixir, and the dialog would not be tested.
    ASSERT_GT(cost, 0u);
    // Reduces what was sent to the ids of two kinds of request, in sending order, so the buying
    // can be checked to come before the training.
    auto ids = [this] {
        std::vector<int> out;
        for (const Bytes& b : sink.sent)  // the buying and the training (not the storages' sync)
            if (const int id = b[2] | b[3] << 8; id == 0x0115 || id == 0x0109) out.push_back(id);
        return out;
    };
    // Elixir is given twice because it may change while the dialog is open: once for the press and
    // once for the confirm.
    struct Case {
        const char* name;
        uint32_t elixirAtPress, elixirAtConfirm;
        int gems;
        std::vector<int> sent;
    };
    // The third case starts with no elixir and no gems but has the full cost by the confirm. It
    // must train without buying, which shows that the shortage is worked out anew when the dialog
    // is answered.
    const Case cases[] = {
        {"enough elixir", cost, cost, 0, {0x0109, 0x0109}},
        {"bought with gems", 0, 0, 1000, {0x0115, 0x0109, 0x0109}},
        {"elixir enough by the confirm", 0, cost, 0, {0x0109, 0x0109}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        home->changeElixirCurrent(c.elixirAtPress);
        home->addGem(-home->getGem() + c.gems);
        // The barrack's queue is emptied again: the saved army is missing whole in every case.
        Game::Building* barrack = home->getBuilding(Game::kBuildingBarrack);
        // One barbarian goes at a time until none is queued. Left in the queue, those of the case
        // before would count towards the saved army and fewer would be trained.
        while (barrack->getTroopTrainNumber(Game::kUnitBarbarian) > 0)
            barrack->removeTroopTrain(Game::kUnitBarbarian);
        BuildingInfoLayer* row = select(camp);
        sink.sent.clear();
        press(row, 6);
        if (c.elixirAtPress < cost) {
            EXPECT_NE(
                boxText().find(Game::formatLabel("CONTENT_GEM_UPGRADE", cost, Game::uiLabelFind("ELIXIR"))),
                std::string::npos);
            // Changed while the dialog is up, so the confirm meets a different stock from the one
            // the dialog was opened for.
            home->changeElixirCurrent(c.elixirAtConfirm);
            answer("confirm");
        }
        EXPECT_EQ(ids(), c.sent);
        build()->unselectBuilding();
    }
}

// Presses twice, once by touch and once straight at the node, and expects one request and one
// guide report.
TEST_F(BarPressTest, ClearingAnObstacleSendsOneRequest) {
    Game::Obstacle* tree = nullptr;
    // Takes the first obstacle cleared with gold, so that the gold given below is sure to be the
    // resource that pays.
    for (const auto& entry : Game::findObstacleTable())
        if (entry->ClearResource == Game::kResourceGold) {
            tree = Game::Obstacle::create(Game::allocateObstacleId(home), entry->ObstacleType, 16, 14);
            break;
        }
    ASSERT_NE(tree, nullptr);
    home->addObstacle(tree);
    home->changeGoldCurrent(1000000);
    BuildingInfoLayer* row = select(tree);
    auto* clear = node<Game::ClearNode>(row, 13);
    ASSERT_NE(clear, nullptr);
    // Kept before the press, so the comparison does not reach into the obstacle after its clearing
    // was asked for.
    const uint16_t id = tree->getId();
    sink.sent.clear();
    press(row, 13);
    // The second press goes directly to the node's handler, where the first one has already been
    // noted, and must not reach the bar again.
    clear->onClearSelected(clear->button(), engine::ui::ControlEvent::TouchUpInside);
    ASSERT_EQ(sink.sent.size(), 1u);
    EXPECT_EQ(sink.sent[0], wire(0x0106, {{id, 2}}));
    EXPECT_EQ(guidePositions, std::vector<int>{26});
}

TEST_F(BarPressTest, TheWallRowButtonSelectsTheRowAndBringsTheTurnButton) {
    // Three walls stand side by side at x -20, -19 and -18 on the same y, which makes a row of
    // three.
    Game::Building* first = placeAt(Game::kBuildingWall, -20, 18);
    placeAt(Game::kBuildingWall, -19, 18);
    placeAt(Game::kBuildingWall, -18, 18);
    BuildingInfoLayer* row = select(first);
    ASSERT_EQ(tags(row), (std::vector<int>{1, 2, 4}));
    press(row, 4);
    EXPECT_EQ(build()->wallsInARow().size(), 3u);
    // Selecting the row hides the buttons that were made for the single wall.
    for (int tag : {1, 2, 4}) EXPECT_FALSE(row->getIconNode()->childByTag(tag)->isVisible()) << tag;
    engine::ui::Button* turn = nullptr;
    // Just buttons are searched, because a bar node and the button inside it can carry the same
    // tag, and the tap needs the button.
    for (engine::ui::Button* b : engine::test::findAllOf<engine::ui::Button>(row->getIconNode()))
        if (b->tag() == 5) turn = b;
    ASSERT_NE(turn, nullptr);
    EXPECT_NE(turn->childByTag(Game::BarButtonNode::kWallIconTag), nullptr);
    fingers.tapNode(turn);
    host.step();
    // One tap must turn the whole row, not just the wall that was selected first.
    for (Game::Building* w : build()->wallsInARow())
        EXPECT_TRUE(dynamic_cast<Game::WallBuilding*>(w)->getIsWallInARowRotated());
}

// During the guide the bar lets through just what the present step calls for. The row is built
// once, and the step is changed under it between the presses.
TEST_F(BarPressTest, TheTutorialGatesTheButtons) {
    Game::GameGuideManager* guide = Game::GameGuideManager::getInstance();
    Game::Building* b = place(Game::kBuildingBarrack);
    home->upgradeBuilding(b);
    upgrading(b, 3600);
    home->addGem(1000);
    guide->setInGuideState(true);
    // The guide is told which building it is about, so this barrack is the one its upgrade step
    // concerns.
    guide->setBuildingId(b->getId());
    BuildingInfoLayer* row = rowFor(b);
    struct Case {
        Game::GameGuideSteps step;
        int tag;
        bool acts;
    };
    // At step 9, upgrade, information and cancel do nothing while the upgrade button works. The
    // same upgrade button does nothing at step 3, build, so the step decides and not the button
    // alone.
    for (const Case& c : {Case{9, 1, false}, Case{9, 3, false}, Case{3, 2, false}, Case{9, 2, true}}) {
        SCOPED_TRACE(std::to_string(c.step) + " tag " + std::to_string(c.tag));
        guide->setNowGuideStep(c.step);
        clearSounds();
        row->onSelected(c.tag);
        // Acting means that either a window or a message box came up; a blocked press brings
        // neither and stays silent.
        EXPECT_EQ(window() != nullptr || box() != nullptr, c.acts);
        EXPECT_EQ(played(Game::kAudioEffectButtonClick), c.acts);
        closeWindow();
    }
    // The gem finish is at once, without a dialog.
    sink.sent.clear();
    // Outside the guide this press asks first. Here the request must go out with no answer given.
    row->onSelected(7);
    EXPECT_EQ(box(), nullptr);
    ASSERT_FALSE(sink.sent.empty());
    EXPECT_EQ(sink.sent.back()[2] | sink.sent.back()[3] << 8, 0x010E);
    // The guide manager is shared by the tests, so the guide is switched off again or it would
    // block presses in the next ones.
    guide->setInGuideState(false);
}

TEST_F(BarPressTest, TheTrainStepsFunctionPressSendsTheNarratorAway) {
    // Stands in for the narrator and counts how often it is sent off the screen.
    struct Narrator : Game::IGuideObserver {
        void showGuideWithStep(uint32_t) override {}
        void moveOutScreen() override { ++out; }
        int out = 0;
    } narrator;
    Game::GameGuideManager* guide = Game::GameGuideManager::getInstance();
    // The narrator is declared before the port, so it is destroyed after it and the port does not
    // outlive the object it points to.
    test_support::ScopedPort<Game::IGuideObserver> observer(guide, &Game::GameGuideManager::setGuideObserver,
                                                            &narrator);
    guide->setInGuideState(true);
    guide->setNowGuideStep(4);  // train
    BuildingInfoLayer* row = rowFor(place(Game::kBuildingBarrack));
    row->onSelected(6);
    EXPECT_EQ(narrator.out, 1);
    closeWindow();
    // The count must stay at one: a press the guide blocks does not move the narrator either.
    row->onSelected(1);  // information does nothing in the guide
    EXPECT_EQ(narrator.out, 1);
    guide->setInGuideState(false);
}

}  // namespace
