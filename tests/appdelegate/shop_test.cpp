// The shop on the home HUD driven by touch: its strips from the fixture's tables, grey cards and
// red prices, the purchases on the wire, the store observer's flag, the resource bar's count and
// the placement bubble's arrow.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AppDelegate/ProductManager.h"
#include "Base/TextConvert.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/ShopTable.h"
#include "GameManager/BuildManager.h"
#include "Protocol/Heroes.h"
#include "Protocol/MessageIds.h"
#include "Protocol/Shop.h"
#include "SceneManager/MainScene.h"
#include "SceneManager/VillageLayer.h"
#include "Session/MessageParser.h"
#include "UI/ActivityCenter/UIActivityCenter.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/Resource/AddButton.h"
#include "UI/Resource/UserResourceLayer.h"
#include "UI/Shop/ShopLayer.h"
#include "UI/Shop/ShopStore.h"
#include "Village/BuildingExhibit.h"
#include "Village/Guide/GameGuideManager.h"
#include "Widgets/ControlButtons.h"
#include "Widgets/PopYesOrNoLayer.h"
#include "Widgets/ShakeNode.h"
#include "engine/label.h"
#include "engine/progress_node.h"
#include "engine/test/tree.h"
#include "engine/ui/scroll_view.h"
#include "hud_fixture.h"
#include "support/message_box.h"

namespace apptest {
namespace {

using Game::ShopLayer;
using Game::ShopStore;
using Bytes = std::vector<uint8_t>;

// Copies the object representation of a wire struct, so a frame can be compared byte for byte with
// what was sent. Padding would be copied too, so use it only with trivially copyable message
// structs whose layout is the wire layout.
template <class R>
Bytes bytesOf(const R& r) {
    const auto* p = reinterpret_cast<const uint8_t*>(&r);
    return Bytes(p, p + sizeof r);
}

// Fixture for the shop tests. The helpers reach the shop through the scene tree and return
// non-owning pointers. The tree owns the nodes, so a ShopLayer pointer must not be used once that
// shop has closed.
class ShopTest : public HudTest {
protected:
    // The purchase flag, the gem dialog flag and the guide state live in shared or static objects
    // that outlast a test. They are reset before the base teardown so that a test which stopped
    // halfway doesn't leave them set for the next one.
    void TearDown() override {
        store()->setPurchaseInProgress(false);
        Game::Village::setGemDialogShowed(false);
        Game::GameGuideManager::getInstance()->setInGuideState(false);
        HudTest::TearDown();
    }
    static ShopStore* store() { return ShopStore::sharedShopStore(); }
    Game::BuildUILayer* homeHud() { return dynamic_cast<Game::BuildUILayer*>(hud()->getModeUI(0)); }
    // The step after the touch lets the effects of the tap show before the caller checks them. A
    // null node fails the test, but the assertion returns only from this helper, so the calling
    // test goes on.
    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        fingers.tapNode(node);
        host.step();
    }
    std::vector<ShopLayer*> shops() { return engine::test::findAllOf<ShopLayer>(scene()); }
    // The last shop found in the tree, or null when none is open.
    ShopLayer* shop() {
        auto all = shops();
        return all.empty() ? nullptr : all.back();
    }
    // The shop opened from the HUD's button, on the category's button.
    ShopLayer* openOn(int category) {
        // Goes the way a player does: HUD button, then category button. The category tag sits on a
        // holder node and the button is that holder's first child. A missing shop, menu or holder
        // gives null, which is why callers assert on the result.
        tap(homeHud()->shopButton());
        ShopLayer* s = shop();
        if (!s || !s->categoryMenu()) return nullptr;
        engine::Node* holder = s->categoryMenu()->childByTag(category);
        if (!holder || holder->children().empty()) return nullptr;
        tap(holder->children()[0]);
        return s;
    }
    // shops() returns its own vector, so removing layers from the tree doesn't disturb the loop.
    void closeShops() {
        for (ShopLayer* s : shops()) s->removeFromParent();
        host.step();
    }
    std::vector<int> tags(ShopLayer* s) {
        std::vector<int> out;
        for (MenuShopItemSprite* c : s->cards()) out.push_back(c->tag());
        return out;
    }
    bool prompted(const std::string& text) { return host.log().contains("prompt: " + text); }
    // Counts sent frames by message id, read little-endian from bytes 2 and 3 after the two length
    // bytes. Bytes 15 01 give 0x15 | 0x01 << 8 = 0x0115. The size check comes first so a shorter
    // frame isn't read past its end, and the comparison adds 0 or 1.
    size_t sentWith(uint16_t id) {
        size_t n = 0;
        for (const Bytes& b : requests->sent) n += b.size() >= 4 && (b[2] | b[3] << 8) == id;
        return n;
    }
    // Writes the record directly, with no message and no call into the HUD, so set the gems before
    // opening the shop that should see them.
    void setGems(int gems) { home()->record().gem = gems; }
    // Adds a level 1 hero through the same unserialize call that takes hero records, with the
    // remaining fields zero.
    void giveHero(uint32_t type) {
        protocol::hero_record_entry r{};
        r.type = type;
        r.level = 1;
        home()->unserializeHero(&r, 1);
    }
    void dispatch(const Bytes& frame) { Game::MessageParser::msgParser(frame.data(), frame.size()); }
    // The gem price of a card: its plate's amount.
    static engine::BitmapLabel* price(MenuShopItemSprite* card) {
        auto labels = engine::test::findAllOf<engine::BitmapLabel>(card);
        for (engine::BitmapLabel* l : labels)
            if (l->parent() && l->parent()->parent() &&
                (l->parent()->parent() == card->normalImage() ||
                 l->parent()->parent()->tag() == ShopLayer::kFrontTag))
                return l;
        return nullptr;
    }
};

// The expected tag lists are rebuilt here from the tables and the village's exhibits. Comparing
// whole vectors checks the order of the cards as well as which ones are present.
TEST_F(ShopTest, EachCategoryLaysItsCardsOutFromTheTablesTwentyPointsApart) {
    std::vector<int> treasure;
    // Gem packs come first in the treasure strip. Rows with ShopShow at 0 are left out, and the
    // tag is the plain BuyId.
    for (const auto& [id, row] : Game::getAndroidPayTable())
        if (row->ShopShow != 0) treasure.push_back(static_cast<int>(row->BuyId));
    // A resource pack's tag holds the resource in the bits from 24 up and the percentage below.
    // Resource 1 at 100 percent would be 1 << 24 | 100 = 16777316. That keeps these tags above
    // 255, the bound the grey card test uses to tell them from gem packs.
    for (const Game::TreasureExhibit& e : home()->getTreasureExhibit())
        treasure.push_back(static_cast<int>(e.entry->SellResource << 24 | e.entry->SellPercentage));
    std::vector<int> hero;
    // The hero strip is three runs in a fixed order: buildings tagged by TID, heroes by kHeroTag
    // plus type, then sellable cards by kCardTag plus Id. The offsets let one tag say both the
    // kind and the item.
    for (const Game::BuildingExhibit& e : home()->getBuildingExhibit(ShopLayer::kHero))
        hero.push_back(e.entry->TID);
    for (const auto& [type, row] : Game::enumEveryHero())
        hero.push_back(ShopLayer::kHeroTag + static_cast<int>(type));
    for (const auto& [id, row] : Game::getCardTable())
        if (row->CanSell) hero.push_back(ShopLayer::kCardTag + row->Id);
    std::vector<int> shields;
    for (const auto& row : Game::getShield()) shields.push_back(static_cast<int>(row->TimeH));
    // Takes the exhibit group number, which is not the shop category: army is group 1, resource 3
    // and defence 4 in the cases below.
    auto buildings = [&](int group) {
        std::vector<int> out;
        for (const Game::BuildingExhibit& e : home()->getBuildingExhibit(static_cast<uint8_t>(group)))
            out.push_back(e.entry->TID);
        return out;
    };
    struct Case {
        int category;
        std::vector<int> tags;
    };
    for (const Case& c :
         {Case{ShopLayer::kTreasure, treasure}, Case{ShopLayer::kHero, hero},
          Case{ShopLayer::kShield, shields}, Case{ShopLayer::kArmy, buildings(1)},
          Case{ShopLayer::kResource, buildings(3)}, Case{ShopLayer::kDefence, buildings(4)}}) {
        SCOPED_TRACE(c.category);
        ShopLayer* s = openOn(c.category);
        ASSERT_NE(s, nullptr);
        // With an empty expected list the comparison and the layout loop would pass without
        // checking a card.
        ASSERT_FALSE(c.tags.empty());
        EXPECT_EQ(s->openCategory(), c.category);
        EXPECT_EQ(tags(s), c.tags);
        float total = 0;
        for (MenuShopItemSprite* card : s->cards()) {
            const float w = card->contentSize().width;
            // Each card adds its width and a gap of 20, and its x lies half a width before the
            // running total. Two cards 100 wide give totals 120 and 240 and positions 70 and 190,
            // so the strip is 240 wide. With centred cards the gap lies to the left of each and
            // none follows the last.
            total += w + 20;
            EXPECT_FLOAT_EQ(card->position().x, total - w / 2);
        }
        EXPECT_FLOAT_EQ(s->strip()->contentSize().width, total);
        EXPECT_TRUE(s->backButton()->isVisible());
        EXPECT_TRUE(s->bottomBar()->isVisible());
        EXPECT_FALSE(s->categoryMenu()->isVisible());
        // A second category press is ignored; back returns to the categories.
        s->onMenuSelectWithType(c.category == ShopLayer::kShield ? ShopLayer::kArmy : ShopLayer::kShield);
        // The category pressed above always differs from the open one, so an unchanged value shows
        // that the press was ignored.
        EXPECT_EQ(s->openCategory(), c.category);
        tap(s->backButton());
        EXPECT_EQ(s->strip(), nullptr);
        EXPECT_TRUE(s->categoryMenu()->isVisible());
        EXPECT_FALSE(s->bottomBar()->isVisible());
        // The shop is closed in every pass because the next one starts again from the HUD button.
        tap(s->closeButton());
        EXPECT_TRUE(shops().empty());
    }
}

// Each block sets the village's state first and then opens a new shop, so the rules are tested as
// they apply when the cards are built, not on a shop already open.
TEST_F(ShopTest, CardsGreyAndPricesRedByTheirRules) {
    Game::Village* v = home();
    setGems(0);
    // A full gold storage greys every gold pack; the elixir packs stay.
    v->changeGoldCurrent(v->getGoldCapacity());
    ShopLayer* s = openOn(ShopLayer::kTreasure);
    ASSERT_NE(s, nullptr);
    int gold = 0, elixir = 0;
    for (MenuShopItemSprite* c : s->cards()) {
        // Tags up to 255 are gem packs, which have a different rule, tested further down.
        if (c->tag() <= 255) continue;
        const bool isGold = (c->tag() >> 24) == Game::kResourceGold;
        (isGold ? gold : elixir) += 1;
        EXPECT_EQ(ShopLayer::isGrey(c), isGold) << c->tag();
        ASSERT_NE(price(c), nullptr);
        EXPECT_EQ(price(c)->color(), (engine::Color3B{255, 85, 85})) << "no gems: every pack is red";
    }
    // Both kinds must have turned up, otherwise the loop would have tested only one side of the
    // gold and elixir rule.
    EXPECT_GT(gold, 0);
    EXPECT_GT(elixir, 0);
    closeShops();

    // A purchase in progress greys the gem packs.
    store()->setPurchaseInProgress(true);
    s = openOn(ShopLayer::kTreasure);
    for (MenuShopItemSprite* c : s->cards()) {
        if (c->tag() > 255) continue;
        EXPECT_TRUE(ShopLayer::isGrey(c)) << c->tag();
    }
    store()->setPurchaseInProgress(false);
    closeShops();

    // A running shield greys the shields.
    v->changeShieldTime(3600);
    s = openOn(ShopLayer::kShield);
    for (MenuShopItemSprite* c : s->cards()) EXPECT_TRUE(ShopLayer::isGrey(c)) << c->tag();
    v->changeShieldTime(0);
    closeShops();

    // An owned hero and hero 4 below town hall 7 are grey; the others not.
    giveHero(1);
    v->setTownHallLevel(6);
    s = openOn(ShopLayer::kHero);
    // Hero 1 is grey because it is owned, and hero 4 because the town hall is at level 6. Heroes
    // 2, 3 and 5 show that neither rule spills over.
    for (int t = 1; t <= 5; ++t) {
        MenuShopItemSprite* c = s->card(ShopLayer::kHeroTag + t);
        ASSERT_NE(c, nullptr) << t;
        EXPECT_EQ(ShopLayer::isGrey(c), t == 1 || t == 4) << t;
    }
    closeShops();

    // A building at its quota is grey.
    Game::BuildingExhibitList& army = v->getBuildingExhibit(1);
    ASSERT_FALSE(army.empty());
    // The list is a reference into the village, so this write is what the next shop reads. A count
    // equal to the quota already blocks the card; it need not be exceeded.
    army[0].count = army[0].quota;
    s = openOn(ShopLayer::kArmy);
    EXPECT_TRUE(ShopLayer::isGrey(s->card(army[0].entry->TID)));
    EXPECT_FALSE(s->canBuyBuilding(army[0].entry->TID));
}

TEST_F(ShopTest, TheTutorialHidesBackAndCloseAndAGemDialogHoldsTheShop) {
    Game::GameGuideManager::getInstance()->setInGuideState(true);
    // The guide state is set before creation because the close button is checked straight after
    // it. The shop is added to the HUD by hand here instead of through the HUD button.
    ShopLayer* s = ShopLayer::create();
    ASSERT_NE(s, nullptr);
    homeHud()->addChild(s, ShopLayer::kZ);
    EXPECT_FALSE(s->closeButton()->isVisible());
    // Step 3 builds a barracks: its card carries the bouncing arrow.
    Game::GameGuideManager::getInstance()->setNowGuideStep(3);
    s->onMenuSelectWithType(ShopLayer::kArmy);
    EXPECT_FALSE(s->backButton()->isVisible());
    ASSERT_NE(s->tutorialArrow(), nullptr);
    // The arrow is a child of the card's image, so it moves with the card when the strip scrolls.
    EXPECT_EQ(s->tutorialArrow()->parent(), s->card(Game::kBuildingBarrack)->normalImage());
    EXPECT_EQ(s->tutorialArrow()->zOrder(), ShopLayer::kArrowZ);
    EXPECT_EQ(s->tutorialArrow()->runningActionCount(), 1u);
    Game::GameGuideManager::getInstance()->setInGuideState(false);
    closeShops();

    s = openOn(ShopLayer::kArmy);
    Game::Village::setGemDialogShowed(true);
    // Calls the handler directly with the flag set and the shop must stay. The tap after the flag
    // is cleared shows that nothing else was holding it.
    s->onClose(nullptr, engine::ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(shops().size(), 1u);
    Game::Village::setGemDialogShowed(false);
    tap(s->closeButton());
    EXPECT_TRUE(shops().empty());
}

TEST_F(ShopTest, TheInfoButtonTurnsABuildingCardToItsDescriptionAndATapTurnsItBack) {
    ShopLayer* s = openOn(ShopLayer::kArmy);
    ASSERT_NE(s, nullptr);
    MenuShopItemSprite* card = s->cards().at(0);
    engine::Node* back = card->normalImage();
    tap(back->childByTag(ShopLayer::kInfoTag));
    // Gives the turn time to finish before the mark and the nodes are checked.
    host.advance(0.4);
    EXPECT_EQ(card->getItemMark(), 1);
    EXPECT_FALSE(back->childByTag(ShopLayer::kFrontTag)->isVisible());
    EXPECT_FALSE(back->childByTag(ShopLayer::kInfoTag)->isVisible());
    ASSERT_NE(back->childByTag(ShopLayer::kDescriptionTag), nullptr);
    // A tap on the turned card turns it back and buys nothing.
    tap(card);
    host.advance(0.4);
    EXPECT_EQ(card->getItemMark(), 0);
    // The two sides are treated differently: the front is only hidden and shown again, while the
    // description node is gone after turning back.
    EXPECT_EQ(back->childByTag(ShopLayer::kDescriptionTag), nullptr);
    EXPECT_TRUE(back->childByTag(ShopLayer::kFrontTag)->isVisible());
    // Buying a building closes the shop, so a shop still open shows that the tap only turned the
    // card.
    EXPECT_EQ(shops().size(), 1u);
}

TEST_F(ShopTest, AGemPackStartsOneStorePurchaseUntilTheServerEndsIt) {
    ShopLayer* s = openOn(ShopLayer::kTreasure);
    ASSERT_NE(s, nullptr);
    MenuShopItemSprite* pack = s->card(2);
    tap(pack);
    // The frame is 8 bytes long by its own length field and carries BuyId 2, the same number as
    // the card's tag.
    protocol::product_request expected{{8, protocol::MSG_QUORBEL_PRODUCT}, 2};
    ASSERT_EQ(requests->sent.size(), 1u);
    EXPECT_EQ(requests->sent[0], bytesOf(expected));
    EXPECT_TRUE(store()->getPurchaseInProgress());
    // A second tap before the purchase ends prompts and sends nothing.
    tap(pack);
    EXPECT_TRUE(prompted(Game::uiLabelFind("HINT_PURCHASE_IN_PROGRESS")));
    EXPECT_EQ(requests->sent.size(), 1u);
    // The purchase-done message ends it.
    protocol::purchase_done done{{12, protocol::MSG_PURCHASE_DONE}, {}, 2};
    dispatch(bytesOf(done));
    EXPECT_FALSE(store()->getPurchaseInProgress());
    EXPECT_NE(testsupport::messageBoxText(scene()).find(Game::uiLabelFind("HINT_TRANSACTION_SUCCESS")),
              std::string::npos);
    // The success box is answered before the pack is tapped again. The second request then proves
    // that the pack can be bought once more.
    testsupport::answerMessageBox(fingers, scene(), "confirm");
    host.step();
    tap(pack);
    EXPECT_EQ(requests->sent.size(), 2u);
    // A refused order ends it too.
    protocol::order_reply refused{};
    refused.head = {sizeof refused, protocol::MSG_QUORBEL_ORDER};
    // A nonzero result is the refusal. The flag was set again by the second tap above, so its
    // clearing here comes from this reply.
    refused.result = 1;
    dispatch(bytesOf(refused));
    EXPECT_FALSE(store()->getPurchaseInProgress());
}

TEST_F(ShopTest, AResourcePackAsksForGemsAndTheAnswerEnablesTheCardsAgain) {
    Game::Village* v = home();
    setGems(100000);
    // Ten short of full: the big gold pack fills the storage.
    v->changeGoldCurrent(v->getGoldCapacity() - 10);
    ShopLayer* s = openOn(ShopLayer::kTreasure);
    ASSERT_NE(s, nullptr);
    const int goldFull = Game::kResourceGold << 24 | 100;
    // The tag of the first elixir pack in the strip, or 0 if there is none.
    const int elixirSmall = [&] {
        for (MenuShopItemSprite* c : s->cards())
            if ((c->tag() >> 24) == Game::kResourceElixir) return c->tag();
        return 0;
    }();
    // Cancel: nothing sent, the cards enabled again.
    tap(s->card(elixirSmall));
    ASSERT_NE(testsupport::messageBox(scene()), nullptr);
    // The card is disabled while its dialog is open, so it can't open a second one. Either answer
    // has to enable it again.
    EXPECT_FALSE(s->card(elixirSmall)->isEnabled());
    testsupport::answerMessageBox(fingers, scene(), "other");
    host.step();
    EXPECT_TRUE(s->card(elixirSmall)->isEnabled());
    EXPECT_EQ(sentWith(0x0115), 0u);
    // Confirm the pack that fills the gold storage: the request, and every gold card grey.
    uint32_t amount = 0, gems = 0;
    // The price is worked out before the tap because confirming fills the storage, and the price
    // must come from the same state the dialog used.
    v->calcTreasure(Game::kResourceGold, 100, amount, gems);
    tap(s->card(goldFull));
    testsupport::answerMessageBox(fingers, scene(), "confirm");
    host.step();
    protocol::buy_treasure_request expected{{13, 0x0115}, Game::kResourceGold, 100, gems};
    ASSERT_EQ(sentWith(0x0115), 1u);
    EXPECT_EQ(requests->sent.back(), bytesOf(expected));
    for (MenuShopItemSprite* c : s->cards())
        if ((c->tag() >> 24) == Game::kResourceGold) {
            // No server reply has been dispatched, so the cards turn grey from the local change
            // alone. Grey is not disabled: they must still take a tap in order to show the storage
            // prompt below.
            EXPECT_TRUE(ShopLayer::isGrey(c)) << c->tag();
            EXPECT_TRUE(c->isEnabled());
        }
    // A full storage prompts and opens no dialog.
    tap(s->card(goldFull));
    EXPECT_TRUE(prompted(Game::uiLabelFind("HINT_GOLD_STORAGE_FULL")));
    EXPECT_EQ(testsupport::messageBox(scene()), nullptr);
}

TEST_F(ShopTest, CardsShieldsHeroesAndBuildingsGoToTheirRequests) {
    setGems(100000);
    // A card: the gem dialog, then 0x012B; the shop stays.
    ShopLayer* s = openOn(ShopLayer::kHero);
    ASSERT_NE(s, nullptr);
    int cardTag = 0;
    for (MenuShopItemSprite* c : s->cards())
        if (c->tag() >= ShopLayer::kCardTag) cardTag = c->tag();
    ASSERT_NE(cardTag, 0);
    tap(s->card(cardTag));
    testsupport::answerMessageBox(fingers, scene(), "confirm");
    host.step();
    EXPECT_EQ(requests->sent.back(), bytesOf(protocol::buy_card_request{
                                         {8, 0x012B}, static_cast<uint32_t>(cardTag - ShopLayer::kCardTag)}));
    EXPECT_EQ(shops().size(), 1u);
    // A hero the village can buy: 0x090F and the shop closes.
    const Game::HeroEntry* pavo = Game::findHero(1, 1);
    ASSERT_NE(pavo, nullptr);
    // Both storages are filled so the purchase isn't turned down for lack of gold or elixir.
    home()->changeGoldCurrent(home()->getGoldCapacity());
    home()->changeElixirCurrent(home()->getElixirCapacity());
    tap(s->card(ShopLayer::kHeroTag + 1));
    ASSERT_EQ(sentWith(protocol::MSG_BUY_HERO), 1u);
    // The frame is written out by hand: length 12, id 0x090F low byte first, type 1 at offset 4
    // and the cost at offset 8. The memcpy uses the host's byte order, so the expectation holds on
    // a little-endian machine.
    Bytes hero(12, 0);
    hero[0] = 12;
    hero[2] = 0x0F;
    hero[3] = 0x09;
    hero[4] = 1;
    std::memcpy(&hero[8], &pavo->BuyCost, 4);
    EXPECT_EQ(requests->sent.back(), hero);
    EXPECT_TRUE(shops().empty());

    // Hero 5 goes to the activity centre's offer page and nothing is bought.
    s = openOn(ShopLayer::kHero);
    // Counted beforehand so that the check is for exactly one new activity centre, whatever the
    // HUD already holds.
    const size_t centresBefore = engine::test::findAllOf<Game::UIActivityCenter>(homeHud()).size();
    tap(s->card(ShopLayer::kHeroTag + 5));
    auto centres = engine::test::findAllOf<Game::UIActivityCenter>(homeHud());
    ASSERT_EQ(centres.size(), centresBefore + 1);
    EXPECT_EQ(centres.back()->getCurRightLayer(), 4);
    EXPECT_EQ(centres.back()->zOrder(), ShopLayer::kZ);
    EXPECT_TRUE(shops().empty());
    // Still the one request from hero 1, so hero 5 sent nothing.
    EXPECT_EQ(sentWith(protocol::MSG_BUY_HERO), 1u);
    centres.back()->removeFromParent();

    // A shield: 0x011C and the shop closes.
    home()->changeShieldTime(0);
    s = openOn(ShopLayer::kShield);
    MenuShopItemSprite* shield = s->cards().at(0);
    // A shield card's tag is its duration in seconds, which is both the input of calcShield and a
    // field of the request.
    const auto seconds = static_cast<uint32_t>(shield->tag());
    const uint32_t cost = home()->calcShield(seconds);
    tap(shield);
    testsupport::answerMessageBox(fingers, scene(), "confirm");
    host.step();
    EXPECT_EQ(requests->sent.back(), bytesOf(protocol::buy_shield_request{{12, 0x011C}, seconds, cost}));
    EXPECT_TRUE(shops().empty());
    // With the shield running a shield card only prompts.
    s = openOn(ShopLayer::kShield);
    tap(s->cards().at(0));
    EXPECT_TRUE(prompted(Game::uiLabelFind("WARNING_SHIELD_EXIST")));
    closeShops();

    // A building goes to the build mode with the shop closed; its bubble's arrow goes with it.
    home()->changeGoldCurrent(home()->getGoldCapacity());
    home()->changeElixirCurrent(home()->getElixirCapacity());
    Game::BuildingExhibit& camp = home()->getBuildingExhibit(1).at(0);
    // Camps already built would count towards the quota, so the count is cleared through the
    // reference to make the card buyable.
    camp.count = 0;
    const int buyable = camp.entry->TID;
    s = openOn(ShopLayer::kArmy);
    ASSERT_TRUE(s->canBuyBuilding(buyable));
    tap(s->card(buyable));
    EXPECT_TRUE(shops().empty());
    EXPECT_TRUE(Game::BuildManager::getInstance()->checkGameInBuildAddState());
    Game::PopYesOrNoLayer* bubble = scene()->getBuildPopLayer();
    ASSERT_NE(bubble, nullptr);
    ASSERT_NE(bubble->childByTag(Game::PopYesOrNoLayer::kConfirmTag), nullptr);
    bubble->addGameGuideArrow();
    engine::Sprite* arrow = bubble->guideArrow();
    ASSERT_NE(arrow, nullptr);
    bubble->addGameGuideArrow();
    // Adding the arrow twice keeps the first sprite and doesn't stack a second.
    EXPECT_EQ(bubble->guideArrow(), arrow);
    const engine::Node* yes = bubble->childByTag(Game::PopYesOrNoLayer::kConfirmTag);
    // The arrow stands one button height above the button's position: a button at (100, 50) that
    // is 40 high puts it at (100, 90).
    EXPECT_EQ(arrow->position(), yes->position() + engine::Vec2(0, yes->contentSize().height));
    // Dropping the building takes the arrow and the confirm button off the bubble, but the bubble
    // itself remains and can still be queried.
    scene()->getVillageLayer()->removeBuildingSpriteToBuy();
    EXPECT_EQ(bubble->guideArrow(), nullptr);
    EXPECT_EQ(bubble->childByTag(Game::PopYesOrNoLayer::kConfirmTag), nullptr);
}

TEST_F(ShopTest, TheBubbleWithoutAConfirmButtonShowsNoArrow) {
    // This bubble is never added to a scene, so the RefPtr is what keeps it alive. It has no
    // confirm child, which the arrow needs for its position.
    engine::RefPtr<Game::PopYesOrNoLayer> bubble(Game::PopYesOrNoLayer::create());
    bubble->removeGameGuideArrow();  // none: nothing happens
    bubble->addGameGuideArrow();
    EXPECT_EQ(bubble->guideArrow(), nullptr);
    EXPECT_TRUE(host.log().contains("some wrong with yesbutton"));
    EXPECT_TRUE(host.log().contains("PopYesOrNoLayer function:addGameGuideArrow"));
}

TEST_F(ShopTest, TheStoreObserverReportsAPaidPackAndClearsItsFlagOtherwise) {
    EXPECT_EQ(Game::ProductManager::sharedManager()->observer(), static_cast<Game::IStoreObserver*>(store()));
    const std::string receipt = "receipt-secret-7781";
    struct Case {
        const char* product;
        int retcode;
        bool sent;
    };
    // Only a known product with return code 0 is reported. The other two cases each break one
    // condition.
    for (const Case& c : {Case{"village.gems.3", 0, true}, Case{"village.gems.3", 5, false},
                          Case{"no.such.product", 0, false}}) {
        SCOPED_TRACE(std::string(c.product) + " " + std::to_string(c.retcode));
        requests->sent.clear();
        store()->setPurchaseInProgress(true);
        store()->onPurchaseProductResponse(c.product, receipt, c.retcode);
        EXPECT_EQ(requests->sent.size(), c.sent ? 1u : 0u);
        // After a report the flag stays set, because the purchase ends with the server's answer.
        // When nothing was sent no answer will come, so the flag must be cleared at once.
        EXPECT_EQ(store()->getPurchaseInProgress(), c.sent);
        if (!c.sent) continue;
        // The first length covers the whole frame, the last field only the receipt with its
        // terminating zero. The receipt has 19 characters, so that field is 20 and the frame is
        // sizeof head + 20 bytes.
        protocol::purchase_gem_head head{
            {static_cast<uint16_t>(sizeof head + receipt.size() + 1), protocol::MSG_PURCHASE_GEM},
            3,
            0,
            static_cast<uint16_t>(receipt.size() + 1)};
        Bytes expected = bytesOf(head);
        expected.insert(expected.end(), receipt.begin(), receipt.end());
        expected.push_back(0);
        EXPECT_EQ(requests->sent[0], expected);
    }
    // The receipt goes out on the wire but must not appear in the log.
    EXPECT_FALSE(host.log().contains(receipt));
    EXPECT_EQ(ShopStore::getBuyid("village.gems.6"), 6u);
    // An unknown product gives 0, so 0 can't serve as a real buy id.
    EXPECT_EQ(ShopStore::getBuyid("nothing"), 0u);
    store()->setPurchaseInProgress(true);
    store()->onPurchaseProductError(3);
    EXPECT_FALSE(store()->getPurchaseInProgress());
    // A failed pay result ends the purchase; a good one waits for the server.
    store()->setPurchaseInProgress(true);
    store()->payResult(0, true);
    EXPECT_TRUE(store()->getPurchaseInProgress());
    store()->payResult(7, false);
    EXPECT_FALSE(store()->getPurchaseInProgress());
}

// ---- the resource bar ----

class ResourceBarTest : public ShopTest {
protected:
    Game::UserResourceLayer* bar() { return homeHud()->resourceBar(); }
    std::string gold() { return bar()->goldLabel()->string(); }
    // Ticks of 0.1 s until the gold label shows `text` (at most `limit`); the ticks taken.
    int ticksUntil(const std::string& text, int limit = 40) {
        for (int i = 1; i <= limit; ++i) {
            host.advance(0.1);
            if (gold() == text) return i;
        }
        return -1;
    }
};

TEST_F(ResourceBarTest, TheGoldCountsToItsNewValueByATenthOfTheGap) {
    Game::UserResourceLayer* b = bar();
    b->updateGoldCapacity(100000);
    // Lets a count still running from the setup finish, so it can't mix with the first case.
    host.advance(5);
    struct Case {
        int from, to, ticks;
    };
    // A rise moves by a tenth of the gap but by at least 1: a gap of 1000 takes 10 ticks of 100, a
    // gap of 5 takes 5 ticks of 1. A fall shows the new value on the first tick.
    for (const Case& c : {Case{1000, 1005, 5}, Case{1000, 2000, 10}, Case{2000, 500, 1}}) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        // The new amount comes first and the old one second. Passing the same value twice sets the
        // starting amount without a count.
        b->updateGold(c.from, c.from);
        host.advance(0.2);
        b->updateGold(c.to, c.from);
        EXPECT_EQ(ticksUntil(convertDigital(c.to)), c.ticks);
    }
    // Equal values only pulse.
    b->goldIconHolder()->safeStopShake();
    b->updateGold(500, 500);
    EXPECT_TRUE(b->goldIconHolder()->getIsShaking());
    EXPECT_EQ(gold(), convertDigital(500));
    host.advance(0.1);
    // 500 out of a capacity of 100000 fills 0.005 of the bar.
    EXPECT_FLOAT_EQ(b->goldFill(), 0.005f);
}

TEST_F(ResourceBarTest, AboveTheCapacityTheBarCountsToItAndFollowsTheNextUpdate) {
    Game::UserResourceLayer* b = bar();
    b->updateGoldCapacity(1000);
    b->updateGold(5000, 900);
    // The target is capped before the step is chosen: from 900 to 1000 the gap is 100, the step 10
    // and the count 10 ticks. A step from the full gap of 4100 would be 410 and reach the cap in
    // one tick.
    EXPECT_EQ(ticksUntil(convertDigital(1000)), 10);
    host.advance(0.1);
    EXPECT_FLOAT_EQ(b->goldFill(), 1.0f);
    // The capacity falls under the shown amount; the next update still counts.
    b->updateGoldCapacity(500);
    host.advance(1);
    b->updateGold(300, 1000);
    EXPECT_EQ(ticksUntil(convertDigital(300)), 1);
    // A capacity of 0 at creation makes no fill; updates leave it so.
    home()->changeElixirCurrent(0);
    const uint32_t kept = home()->getElixirCapacity();
    home()->changeElixirCapacity(0);
    engine::RefPtr<Game::UserResourceLayer> fresh(Game::UserResourceLayer::create());
    // Only creation has to see the capacity of 0, so the village gets its own value back at once.
    // The updates after it must cope with a fill node that was never made.
    home()->changeElixirCapacity(kept);
    EXPECT_EQ(fresh->elixirFillNode(), nullptr);
    fresh->updateElixir(10, 0);
    fresh->updateElixirCapacity(0);
    EXPECT_EQ(fresh->elixirFillNode(), nullptr);
    EXPECT_FLOAT_EQ(fresh->elixirFill(), 0.0f);
}

TEST_F(ResourceBarTest, ThePlusButtonOpensTheGemPacksExceptInTheTutorialOrWhilePlacing) {
    tap(bar()->addButton()->item());
    ASSERT_EQ(shops().size(), 1u);
    EXPECT_EQ(shop()->openCategory(), ShopLayer::kTreasure);
    // Opened from the plus button, the shop goes straight to the gem packs and has no category
    // menu, so there is nothing for a back button to return to.
    EXPECT_EQ(shop()->categoryMenu(), nullptr);
    EXPECT_FALSE(shop()->backButton()->isVisible());
    EXPECT_EQ(shop()->zOrder(), ShopLayer::kZ);
    EXPECT_EQ(shop()->getDelegate(), static_cast<Game::IShopDelegate*>(Game::BuildManager::getInstance()));
    EXPECT_TRUE(played(Game::kAudioEffectButtonClick));
    closeShops();

    Game::GameGuideManager::getInstance()->setInGuideState(true);
    // The handler is called directly, which shows that it refuses by itself and doesn't depend on
    // the button being hidden or disabled.
    bar()->onAddGem(nullptr);
    EXPECT_TRUE(shops().empty());
    Game::GameGuideManager::getInstance()->setInGuideState(false);

    home()->changeGoldCurrent(home()->getGoldCapacity());
    Game::BuildManager::getInstance()->beginBuyBuilding(Game::kBuildingArmyCamp);
    // Asserted first, so that the missing shop below can be put down to the placing state.
    ASSERT_TRUE(Game::BuildManager::getInstance()->checkGameInBuildAddState());
    bar()->onAddGem(nullptr);
    EXPECT_TRUE(shops().empty());
}

}  // namespace
}  // namespace apptest
