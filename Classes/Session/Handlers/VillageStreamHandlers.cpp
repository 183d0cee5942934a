// The records of a village's stream, read for every village role: the player record and the
// arrays of buildings, obstacles, constructions, upgrades and stored amounts. The dispatcher has
// checked that the frame holds every record its count announces.
#include <vector>

#include "NetManager/Frame.h"
#include "Protocol/Army.h"
#include "Protocol/Heroes.h"
#include "Protocol/Home.h"
#include "Session/Handlers/Handlers.h"
#include "Village/Village.h"
#include "engine/log.h"

namespace Game::handlers {

namespace {

// The records of an array frame; none when it holds fewer than its count says.
template <class Record, class Head = protocol::record_array_head>
std::vector<Record> readRecords(FrameReader& f) {
    const uint16_t count = f.get(&Head::count);
    constexpr size_t at = sizeof(Head);
    if (!f.ok() || !f.has(at, size_t{count} * sizeof(Record))) {
        engine::log("short record array:%d, count:%d\n", f.id(), count);
        return {};
    }
    std::vector<Record> records(count);
    for (uint16_t i = 0; i < count; ++i) f.record(at + size_t{i} * sizeof(Record), records[i]);
    return records;
}

bool hasVillage(FrameReader& f, Village* village) {
    if (!village) engine::log("no village for msg:%d\n", f.id());
    return village != nullptr;
}

// The frame's records handed to the village's operation for them.
template <class Record>
void readInto(FrameReader& f, Village* village, void (Village::*apply)(const Record*, uint32_t)) {
    if (!hasVillage(f, village)) return;
    const std::vector<Record> r = readRecords<Record>(f);
    (village->*apply)(r.data(), static_cast<uint32_t>(r.size()));
}

}  // namespace

void readUserBase(FrameReader& f, Village* village) {
    if (!hasVillage(f, village)) return;
    protocol::user_base base{};
    if (f.record(base)) village->unserializeUserBase(base.user);
}

void readBuildings(FrameReader& f, Village* village) { readInto(f, village, &Village::unserializeBuilding); }

void readObstacles(FrameReader& f, Village* village) { readInto(f, village, &Village::unserializeObstacle); }

void readConstructs(FrameReader& f, Village* village) {
    readInto(f, village, &Village::unserializeBuildingConstruct);
}

void readUpgrades(FrameReader& f, Village* village) {
    readInto(f, village, &Village::unserializeBuildingUpgrade);
}

void readCurrentValues(FrameReader& f, Village* village) {
    readInto(f, village, &Village::unserializeBuildingCurrentValue);
}

void readHeroes(FrameReader& f, Village* village) { readInto(f, village, &Village::unserializeHero); }

void readTroops(FrameReader& f, Village* village) { readInto(f, village, &Village::unserializeTroops); }

void readTroopLevels(FrameReader& f, Village* village) {
    readInto(f, village, &Village::unserializeTroopsLevel);
}

void readTroopsTrain(FrameReader& f, Village* village) {
    if (!hasVillage(f, village)) return;
    const auto records = readRecords<protocol::troops_record_entry, protocol::troops_train_head>(f);
    village->unserializeTroopsTrain(f.get(&protocol::troops_train_head::barrackId),
                                    f.get(&protocol::troops_train_head::startTime), records.data(),
                                    static_cast<uint32_t>(records.size()));
}

void readTrainTemplate(FrameReader& f, Village* village) {
    readInto(f, village, &Village::unserializeTroopsTrainTemplate);
}

void readTroopsResearch(FrameReader& f, Village* village) {
    readInto(f, village, &Village::unserializeTroopsResearch);
}

}  // namespace Game::handlers
