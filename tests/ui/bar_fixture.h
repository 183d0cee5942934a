// The building button bar over the main scene and a home village with real views: buildings in
// the states the bar tells apart, the row's tags, and presses by touch once the row has slid up.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Protocol/Clan.h"
#include "UI/BuildingInfo/BarButtonNodes.h"
#include "UI/BuildingInfoLayer.h"
#include "Village/Building/DefenceBuildings.h"
#include "Village/Hero/Hero.h"
#include "Widgets/StrokeLabel.h"
#include "engine/test/tree.h"
#include "scenemanager/build_mode_fixture.h"
#include "village/recording_ports.h"

namespace bar_test {

class BarTest : public buildmode_test::BuildModeTest {
public:
    void SetUp() override {
        BuildModeTest::SetUp();
        // The gem price box's button.
        ASSERT_TRUE(engine::spriteFrames().addSheet("UI/Clan.plist"));
    }
    // A free tile for the next building (tiles -22 to 21; room for every case of a test).
    Game::Building* place(Game::BuildingType type, unsigned char level = 1, Game::Village* v = nullptr) {
        const int x = -20 + (next_ % 7) * 6;
        const int y = -20 + (next_ / 7) * 6;
        ++next_;
        return add(type, x, y, v, level);
    }
    Game::Building* placeAt(Game::BuildingType type, int x, int y) { return add(type, x, y); }
    // The highest level of the type's table.
    static unsigned char topLevel(Game::BuildingType type) {
        unsigned char top = 1;
        while (Game::findBuilding(type, static_cast<uint8_t>(top + 1))) ++top;
        return top;
    }
    void upgrading(Game::Building* b, unsigned seconds = 600) {
        b->setUpgradeCountdown(seconds);
        b->setUpgradeTag(true);
    }
    // A hero of the throne with the hit points given (0: full).
    Game::Hero* heroOn(Game::Building* throne, unsigned hp) {
        int type = Game::kHeroPavoLoSet;
        while (home->getHero(static_cast<uint16_t>(type))) ++type;  // one hero of each type
        Game::Hero* hero = Game::Hero::create(home, static_cast<Game::HeroType>(type), 1, engine::Vec2(0, 0));
        if (!hero) return nullptr;
        hero->setThroneID(throne->getId());
        EXPECT_TRUE(home->addHero(hero));
        hero->setCurrentHP(hp == 0 ? hero->getMaxHP() : hp);
        return hero;
    }
    void joinClan(uint32_t id = 7) {
        protocol::clan_record_entry clan{};
        clan.id = id;
        home->unserializeClanBase(clan);
        home->unserializeClanTitle(1);  // a member, who may ask for troops
    }
    // The VIP record of a level with free heals left.
    void vip(uint32_t level, uint32_t freeHeals) {
        protocol::vip_record_entry record{};
        record.level = level;
        std::memcpy(record.rest + 8, &freeHeals, sizeof freeHeals);
        home->unserializeVipData(record);
    }

    // The HUD of the mode current and its bar.
    Game::BuildingInfoLayer* hudBar(int mode) {
        if (scene->getVillageModeLayer()->getCurrMode() != mode) scene->changeUI(mode);
        return bar(mode);
    }
    // The row the bar builds for a building or obstacle in a HUD mode.
    template <class T>
    Game::BuildingInfoLayer* rowFor(T* target, int mode = 0) {
        Game::BuildingInfoLayer* b = hudBar(mode);
        if (!b) return nullptr;
        b->createUI(target);
        return b;
    }
    static std::vector<int> tags(const Game::BuildingInfoLayer* b) {
        std::vector<int> out;
        for (engine::Node* n : b->buttons()) out.push_back(n->tag());
        return out;
    }
    template <class N>
    static N* node(const Game::BuildingInfoLayer* b, int tag) {
        engine::Node* icons = b->getIconNode();
        return icons ? dynamic_cast<N*>(icons->childByTag(tag)) : nullptr;
    }
    static engine::ui::Button* buttonOf(const Game::BuildingInfoLayer* b, int tag) {
        auto* n = node<Game::BarButtonNode>(b, tag);
        return n ? n->button() : nullptr;
    }

    // The home bar of a selected building, slid up.
    Game::BuildingInfoLayer* select(Game::Building* b) {
        build()->selectBuilding(b);
        host.advance(0.5);
        return bar(0);
    }
    Game::BuildingInfoLayer* select(Game::Obstacle* o) {
        build()->selectObstale(o);
        host.advance(0.5);
        return bar(0);
    }
    // A touch on the row's control with that tag.
    void press(Game::BuildingInfoLayer* b, int tag) {
        engine::ui::Button* button = nullptr;
        for (engine::Node* n : b->buttons())
            if (auto* node = dynamic_cast<Game::BarButtonNode*>(n); node && node->button()->tag() == tag)
                button = node->button();
        ASSERT_NE(button, nullptr) << "no button " << tag;
        fingers.tapNode(button);
        host.step();
    }
    // The window the bar put on the home HUD, if any.
    engine::Node* window() const { return bar(0) ? bar(0)->parent()->childByTag(4028) : nullptr; }

    villagetest::RecordingRequestSink sink;

private:
    int next_ = 0;
};

}  // namespace bar_test
