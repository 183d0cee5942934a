// The model fixture with an army: barracks, camps, a laboratory and a spell forge, troop and
// spell rows with training and research numbers, a VIP row, and recorders of what the village
// sends and tells its observers about training and research.
#pragma once

#include <string>
#include <vector>

#include "DataManager/CharacterTable.h"
#include "DataManager/Localization.h"
#include "DataManager/VIPTable.h"
#include "Village/Building/BuildingKinds.h"
#include "Village/Unit/Unit.h"
#include "model_fixture.h"
#include "recording_ports.h"

namespace villagetest {

// The training and research events, one text per call.
class ArmyObserver final : public Game::IVillageObserver {
public:
    // current is what the troop at the head still needs and total what the whole queue needs; an
    // emptied queue reports "countdown 20 0 0" for barrack 20.
    void onTrainCountdown(uint32_t id, uint32_t current, uint32_t total) override {
        add("countdown " + n(id) + " " + n(current) + " " + n(total));
    }
    void onIncreaseTrainTroop(uint32_t id, uint32_t type) override {
        add("increase " + n(id) + " " + n(type));
    }
    void onDecreaseTrainTroop(uint32_t id, uint32_t type) override {
        add("decrease " + n(id) + " " + n(type));
    }
    void onTrainTroopComplete(uint32_t id, Game::Unit* unit) override {
        add("complete " + n(id) + " " + (unit ? n(unit->getType()) : std::string("none")));
    }
    void onCampFullTrainStop(uint32_t id) override { add("camp full " + n(id)); }
    void onIncreaseTrainSpell(uint32_t id, uint32_t type) override { add("spell+ " + n(id) + " " + n(type)); }
    void onDecreaseTrainSpell(uint32_t id, uint32_t type) override { add("spell- " + n(id) + " " + n(type)); }
    void onTrainSpellComplete(uint32_t id) override { add("spell done " + n(id)); }
    // The fields are building, researched type, seconds left and kind: "research 50 2 2999 0" is
    // archers in laboratory 50 with 2999 seconds to go. Troop research reports kind 0.
    void onResearchCountdown(uint32_t id, uint32_t type, uint32_t left, uint8_t kind) override {
        add("research " + n(id) + " " + n(type) + " " + n(left) + " " + n(kind));
    }
    void onIncreaseResearchTroop(uint32_t id, uint32_t type, uint8_t kind) override {
        add("research+ " + n(id) + " " + n(type) + " " + n(kind));
    }
    void onResearchItemComplete(uint32_t id, uint32_t type, uint8_t kind) override {
        add("researched " + n(id) + " " + n(type) + " " + n(kind));
    }

    std::vector<std::string> calls;

private:
    static std::string n(uint32_t v) { return std::to_string(v); }
    void add(std::string s) { calls.push_back(std::move(s)); }
};

// Builds a village on small tables, so the numbers a test expects can be worked out from the rows
// in SetUp. Only the town hall stands at first; a test adds its other buildings with ids of its
// choice, which come back in the events.
class ArmyTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Barracks queue 20 housing; a camp holds 20; the forge brews 5 and stores 5.
        writeRes("CSV/buildings.csv",
                 "TID,Level,BuildingClass,HitPoints,Width,Height,BuildingW,BuildingH,MaxStoredGold,"
                 "MaxStoredElixir,HouseingSpace,UnitProduction\n"
                 "string,int,string,int,int,int,int,int,int,int,int,int\nfixture\nfixture\n"
                 "TID_BUILDING_TOWN_HALL,1,Town Hall,1000,4,4,2,2,50000,50000,0,0\n"
                 "TID_BUILDING_BARRACK,1,Army,250,3,3,2,2,0,0,0,20\n"
                 ",2,Army,250,3,3,2,2,0,0,0,20\n"
                 "TID_BUILDING_HOUSING,1,Army,250,5,5,2,2,0,0,20,0\n"
                 "TID_BUILDING_LABORATORY,1,Army,250,3,3,2,2,0,0,0,0\n"
                 ",2,Army,250,3,3,2,2,0,0,0,0\n"
                 "TID_BUILDING_SPELL_FORGE,1,Army,420,3,3,2,2,0,0,5,5\n"
                 ",2,Army,420,3,3,2,2,0,0,5,5\n");
        // Each table opens with column names, column types and two filler lines, so data starts on
        // the fifth. A row with an empty first column is the next level of the row above. A failed
        // ASSERT leaves SetUp at once, and the test body is not run.
        ASSERT_TRUE(Game::loadBuildingTable("CSV"));
        // Barbarians to level 6 (a level-7 row that research never reaches), archers, goblins
        // of housing 3, giants of 5, wall breakers of 2, and a gold-paid balloon.
        writeRes(
            "CSV/characters.csv",
            "TID,Level,Hitpoints,HouseingSpace,BarrackLevel,LaboratoryLevel,TrainingTime,TrainingResource,"
            "TrainingCost,UpgradeTimeH,UpgradeResource,UpgradeCost,AttackSpeed\n"
            "string,int,int,int,int,int,int,string,int,int,string,int,int\nfixture\nfixture\n"
            "TID_BARBARIAN,1,45,1,1,1,20,Elixir,25,1,Elixir,50000,1000\n"
            ",2,54,1,1,1,20,Elixir,40,2,Elixir,150000,1000\n"
            ",3,65,1,1,2,20,Elixir,60,3,Elixir,500000,1000\n"
            ",4,78,1,1,2,20,Elixir,80,4,Elixir,1500000,1000\n"
            ",5,95,1,1,2,20,Elixir,100,5,Elixir,4500000,1000\n"
            ",6,110,1,1,2,20,Elixir,150,6,Elixir,6000,1000\n"
            ",7,130,1,1,2,20,Elixir,200,7,Elixir,7000,1000\n"
            "TID_ARCHER,1,20,1,2,1,25,Elixir,50,1,Elixir,50000,1000\n"
            "TID_GOBLIN,1,25,3,1,1,30,Elixir,25,1,Elixir,50000,1000\n"
            "TID_GIANT,1,300,5,1,1,120,Elixir,250,1,Elixir,50000,2000\n"
            "TID_WALL_BREAKER,1,20,2,1,1,60,Elixir,1000,1,Elixir,50000,1000\n"
            "TID_GOBLIN_BALLOON,1,150,5,3,1,300,Gold,2000,1,Elixir,50000,3000\n");
        // Training times are in seconds and UpgradeTimeH in hours, so level 1 research takes 3600
        // seconds. BarrackLevel 2 keeps archers out of a level 1 barrack, and the balloon's 3 lies
        // above the top barrack level in the building table.
        ASSERT_TRUE(Game::loadCharacterTable("CSV"));
        writeRes(
            "CSV/spells.csv",
            "English Name,Level,SpellForgeLevel,LaboratoryLevel,TrainingResource,TrainingCost,TrainingTime,"
            "UpgradeTimeH,UpgradeResource,UpgradeCost\n"
            "string,int,int,int,string,int,int,int,string,int\nfixture\nfixture\n"
            "LightningStorm,1,1,1,Elixir,1500,10,1,Elixir,2000\n"
            ",2,1,1,Elixir,1800,10,2,Elixir,5000\n"
            "HealingWave,1,1,1,Elixir,1500,15,1,Elixir,3000\n"
            ",2,1,1,Elixir,2000,15,2,Elixir,6000\n"
            "Haste,1,2,1,Elixir,2500,20,1,Elixir,4000\n");
        ASSERT_TRUE(Game::loadSpellTable("CSV"));
        writeRes("CSV/vip.csv", "Level,Population\nint,int\nfixture\nfixture\n1,180\n");
        ASSERT_TRUE(Game::loadVIPTable("CSV"));
        // Each label's value is its own key, so a test compares a shown message with the key and
        // does not depend on any wording.
        std::string xml = "<labels><language name=\"Chinese\">";
        for (const char* key :
             {"WARNNING_GEM_NOT_ENOUGH", "WARNNING_GOLD_NOT_ENOUGH", "WARNNING_ELIXIR_NOT_ENOUGH",
              "WARNNING_UNAVAILABLE_TROOP_TRAIN_TEMPLATE", "HINT_QUICK_TRAINING"})
            xml += std::string("<node key=\"") + key + "\" value=\"" + key + "\"/>";
        ASSERT_TRUE(Game::uiLabelInitFromText(xml + "</language></labels>"));
        hall = build(home, Game::kBuildingTownHall, -2, -2, 1);
        // The capacity comes from the hall's row, 50000 of each resource, and is worked out before
        // the amounts are set; 40000 stays below it.
        home.recalcResourceCapacity();
        home.changeElixirCurrent(40000);
        home.changeGoldCurrent(40000);
        home.reconfigElixirCurrent();
        home.reconfigGoldCurrent();
        // Registered last, so events holds nothing from the setup steps above.
        home.registerVillageObserver(&events);
    }
    void TearDown() override {
        // The village is cleaned while the tables are still loaded, because its buildings and
        // units were made from their rows; the base fixture goes last.
        home.clean();
        Game::uiLabelDestroy();
        Game::purgeCharacterTable();
        Game::purgeSpellTable();
        Game::purgeVIPTable();
        ModelTest::TearDown();
    }

    // Troop levels as the login stream gives them.
    void levels(std::initializer_list<protocol::troops_level_record_entry> records) {
        // The list's array lives only as long as the call that passes it, so the pointer must not
        // be kept. Each entry is a type and its level.
        home.unserializeTroopsLevel(records.begin(), static_cast<uint32_t>(records.size()));
    }
    void army(std::initializer_list<protocol::troops_record_entry> records) {
        home.unserializeTroops(records.begin(), static_cast<uint32_t>(records.size()));
    }
    Game::Building* barrack(int x, int y, unsigned short id, unsigned char level = 1) {
        return build(home, Game::kBuildingBarrack, x, y, id, level);
    }
    Game::Building* camp(int x, int y, unsigned short id, unsigned char level = 1) {
        return build(home, Game::kBuildingArmyCamp, x, y, id, level);
    }
    // The names of the queue's groups, "type x count".
    static std::vector<std::string> groups(const Game::TrainQueue& queue) {
        // Order is kept, head first: {"2x3", "4x2"} is three of type 2 ahead of two of type 4.
        std::vector<std::string> out;
        for (const Game::TrainGroup& g : queue)
            out.push_back(std::to_string(g.type) + "x" + std::to_string(g.count));
        return out;
    }
    uint32_t count(uint32_t type, uint8_t level) const { return home.getTroopNumber(type, level); }
    // Hands over the calls and leaves the list empty, so the next take shows only what happened in
    // between.
    std::vector<std::string> takeEvents() { return std::exchange(events.calls, {}); }
    // What the village sent but the stored amounts of buildings (0x0111), which every payment
    // and refund updates.
    std::vector<Bytes> sent() const {
        std::vector<Bytes> out;
        // The id stands in bytes 2 and 3, low byte first, so 0x0111 is 0x11, 0x01. The size is
        // tested first so that a shorter frame is kept and not read past its end.
        for (const Bytes& b : sink.sent)
            if (!(b.size() >= 4 && b[2] == 0x11 && b[3] == 0x01)) out.push_back(b);
        return out;
    }

    RecordingRequestSink sink;
    RecordingVillageUI ui;
    ArmyObserver events;
    Game::Building* hall = nullptr;
};

// Bytes of a request frame.
inline Bytes frame(std::initializer_list<int> bytes) {
    // The caller writes the whole frame, length included: in {7, 0, 0x12, 0x01, 20, 0, 2} the 7
    // counts all seven bytes. Each value is cut to one byte, so 300 would become 44; a two-byte
    // number is given as two values.
    Bytes out;
    for (int b : bytes) out.push_back(static_cast<uint8_t>(b));
    return out;
}

}  // namespace villagetest
