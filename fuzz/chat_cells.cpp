// Fuzz target: any bytes as clan-history records (404 bytes each, the last one zero-padded), each
// built into a chat cell through its shipped layout (the cell the chat panel makes for its type; a
// type the panel shows no cell for goes to the cell its low bits pick), the troop request's
// progress set from the record and the cell's age text refreshed: no crash, no read past a record,
// whatever its type, texts, counts and donor slots say. An input is one record by default (the
// records of an input are independent, and a cell costs about a millisecond under the sanitizers).
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "DataManager/Localization.h"
#include "Misc/Singleton.h"
#include "Protocol/Clan.h"
#include "UI/BuildMode/Chat/ChatCell.h"
#include "UI/BuildMode/Chat/UICommentCellLayer.h"
#include "UI/BuildMode/Chat/UIJoinClanRequestCellLayer.h"
#include "UI/BuildMode/Chat/UIShareCellLayer.h"
#include "UI/BuildMode/Chat/UITroopRequestCellLayer.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/sprite_frame.h"
#include "options.h"

namespace {

void setUp() {
    static const bool done = [] {
        engine::setStderrLogging(false);
        engine::files().setResourceRoot(VILLAGE_RESOURCES_DIR);
        Game::uiLabelInit("UI");
        // The sheets of the cells' pictures, so that their layouts bind every member.
        for (const char* sheet :
             {"UI/UI.plist", "UI/BattleUI.plist", "UI/Clan.plist", "UI/UserInfo.plist", "UI/ClanUI.plist"})
            engine::spriteFrames().addSheet(sheet);
        // The player the cells compare their members with.
        auto* home = new Game::Village();
        home->record().uid = 10001;
        Misc::Singleton<Game::VillageManager>::Instance()->setHomeVillage(home);
        return true;
    }();
    (void)done;
}

// The chat panel's choice of cell, and the low bits' for the types it shows none for.
Game::chat::CellKind cellFor(uint8_t type) {
    using Game::chat::CellKind;
    const CellKind kind = Game::chat::cellKindOf(type);
    return kind != CellKind::None ? kind : static_cast<CellKind>(1 + type % 4);
}

template <class Node>
void refreshTime(Node* node) {
    if (node) node->onUpdateTime();
}

void showCell(const protocol::clan_history_record_entry& record) {
    switch (cellFor(record.type)) {
        case Game::chat::CellKind::Comment: {
            engine::RefPtr<Game::UICommentCellNode> comment(
                Game::UICommentCellLayer::initUICommentCellLayer(&record));
            refreshTime(comment.get());
            break;
        }
        case Game::chat::CellKind::JoinRequest: {
            engine::RefPtr<Game::UIJoinClanRequestCellNode> join(
                Game::UIJoinClanRequestCellLayer::initUIJoinClanRequestCellLayer(&record));
            refreshTime(join.get());
            break;
        }
        case Game::chat::CellKind::Share: {
            engine::RefPtr<Game::UIShareCellNode> share(
                Game::UIShareCellLayer::initUIShareCellLayer(&record));
            refreshTime(share.get());
            break;
        }
        case Game::chat::CellKind::TroopRequest: {
            engine::RefPtr<Game::UITroopRequestCellNode> troops(
                Game::UITroopRequestCellLayer::initUITroopRequestCellLayer(&record));
            if (Game::UITroopRequestCellLayer* layer = troops ? troops->cellLayer() : nullptr) {
                layer->setDonateProgress(record.body[48]);
                layer->setDonateProgress(-1);
            }
            refreshTime(troops.get());
            break;
        }
        case Game::chat::CellKind::None:
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzoptions::useDefaults(argc, argv, {"-max_len=404"});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    for (size_t at = 0; at < size; at += sizeof(protocol::clan_history_record_entry)) {
        protocol::clan_history_record_entry record{};
        std::memcpy(&record, data + at, std::min(sizeof record, size - at));
        showCell(record);
        engine::FramePool::current().drain();
    }
    return 0;
}
