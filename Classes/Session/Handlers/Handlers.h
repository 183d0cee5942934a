// What the message handlers of every area share: the objects they address, the rows they add to
// the dispatcher table and the helpers to write those rows. One file per area holds that area's
// handlers and rows (LoginHandlers.cpp, HomeHandlers.cpp ...); MessageParser.cpp only dispatches.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "Protocol/Wire.h"
#include "Session/MessageParser.h"

namespace Game {

class GameManager;
class MainScene;
class NetManager;
class UILoadingLayer;
class Village;
class VillageManager;

namespace handlers {

NetManager* net();
VillageManager* villages();
GameManager* game();
MainScene* mainScene();
// The loading layer while the main scene holds it, else null.
UILoadingLayer* loadingLayer();
// A confirm/cancel box whose confirm relogs in.
void showTerminateBox(const std::string& text);
// The end of another village's stream: the village goes into the scene, then the game manager's
// `end` runs; without the village nothing happens.
void endVillageStream(Village* village, void (GameManager::*end)());

// The records of a village's stream, the same for every role (VillageStreamHandlers.cpp): each
// reads its frame into the village named; without that village the frame is logged and dropped.
void readUserBase(FrameReader& frame, Village* village);
void readBuildings(FrameReader& frame, Village* village);
void readObstacles(FrameReader& frame, Village* village);
void readConstructs(FrameReader& frame, Village* village);
void readUpgrades(FrameReader& frame, Village* village);
void readCurrentValues(FrameReader& frame, Village* village);
void readHeroes(FrameReader& frame, Village* village);
// The army's records: troops and levels for every role, the queues, template and research for
// the home village.
void readTroops(FrameReader& frame, Village* village);
void readTroopLevels(FrameReader& frame, Village* village);
void readTroopsTrain(FrameReader& frame, Village* village);
void readTrainTemplate(FrameReader& frame, Village* village);
void readTroopsResearch(FrameReader& frame, Village* village);
// Rows of the stream's arrays: a 16-bit count at 4 and the records from 6.
#define STREAM_ROW(id, record, handler) ARRAY_ROW(id, 2, 4, 6, sizeof(record), handler)

using Rows = std::vector<MessageParser::Rule>;
void addLoginRows(Rows& rows);
void addHomeRows(Rows& rows);
void addBattleRows(Rows& rows);
void addClanRows(Rows& rows);
void addRankRows(Rows& rows);
void addVisitRows(Rows& rows);
void addQuestRows(Rows& rows);
void addShopRows(Rows& rows);

// A row: the least frame length and the handler.
inline MessageParser::Rule row(protocol::MessageId id, size_t fixed, MessageParser::Handler handler,
                               const char* name) {
    return {id, static_cast<uint16_t>(fixed), 0, 0, 0, 0, handler, name};
}
// A row of an array message: the count's width and offset, where the records start, their size.
inline MessageParser::Rule arrayRow(protocol::MessageId id, uint8_t countWidth, size_t countAt,
                                    size_t recordsAt, size_t recordSize, MessageParser::Handler handler,
                                    const char* name) {
    return {id,
            static_cast<uint16_t>(recordsAt),
            countWidth,
            static_cast<uint16_t>(countAt),
            static_cast<uint16_t>(recordsAt),
            static_cast<uint16_t>(recordSize),
            handler,
            name};
}

}  // namespace handlers
}  // namespace Game

// The handler's name goes with its row, for the table's tests and logs.
#define HANDLER_ROW(id, fixed, handler) ::Game::handlers::row(id, fixed, handler, #handler)
#define ARRAY_ROW(id, width, countAt, recordsAt, recordSize, handler) \
    ::Game::handlers::arrayRow(id, width, countAt, recordsAt, recordSize, handler, #handler)
