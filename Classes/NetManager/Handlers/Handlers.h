// What the message handlers of every area share: the objects they address, the rows they add to
// the dispatcher table and the helpers to write those rows. One file per area holds that area's
// handlers and rows (LoginHandlers.cpp, HomeHandlers.cpp ...); MessageParser.cpp only dispatches.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "NetManager/MessageParser.h"
#include "Protocol/Wire.h"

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
inline MessageParser::Rule arrayRow(protocol::MessageId id, uint8_t countWidth, size_t countAt, size_t recordsAt,
                                    size_t recordSize, MessageParser::Handler handler, const char* name) {
    return {id,
            static_cast<uint16_t>(recordsAt),
            countWidth,
            static_cast<uint16_t>(countAt),
            static_cast<uint16_t>(recordsAt),
            static_cast<uint16_t>(recordSize),
            handler,
            name};
}
// PENDING: a row whose feature is not built; its id is logged as unhandled until it is.
inline MessageParser::Rule pendingRow(protocol::MessageId id, size_t fixed) {
    return {id, static_cast<uint16_t>(fixed), 0, 0, 0, 0, nullptr, "-"};
}

}  // namespace handlers
}  // namespace Game

// The handler's name goes with its row, for the table's tests and logs.
#define HANDLER_ROW(id, fixed, handler) ::Game::handlers::row(id, fixed, handler, #handler)
#define ARRAY_ROW(id, width, countAt, recordsAt, recordSize, handler) \
    ::Game::handlers::arrayRow(id, width, countAt, recordsAt, recordSize, handler, #handler)
