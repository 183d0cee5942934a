// Fuzz target: any bytes as clan-history records (404 bytes each, the last one zero-padded), each
// built into the four chat cells through their shipped layouts, the troop request's progress set
// from the record and every cell's age text refreshed: no crash, no read past a record, whatever
// its type, texts, counts and donor slots say.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "DataManager/Localization.h"
#include "Misc/Singleton.h"
#include "Protocol/Clan.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    for (size_t at = 0; at < size; at += sizeof(protocol::clan_history_record_entry)) {
        protocol::clan_history_record_entry record{};
        std::memcpy(&record, data + at, std::min(sizeof record, size - at));
        {
            engine::RefPtr<Game::UICommentCellNode> comment(
                Game::UICommentCellLayer::initUICommentCellLayer(&record));
            engine::RefPtr<Game::UIJoinClanRequestCellNode> join(
                Game::UIJoinClanRequestCellLayer::initUIJoinClanRequestCellLayer(&record));
            engine::RefPtr<Game::UIShareCellNode> share(
                Game::UIShareCellLayer::initUIShareCellLayer(&record));
            engine::RefPtr<Game::UITroopRequestCellNode> troops(
                Game::UITroopRequestCellLayer::initUITroopRequestCellLayer(&record));
            if (Game::UITroopRequestCellLayer* layer = troops->cellLayer()) {
                layer->setDonateProgress(record.body[48]);
                layer->setDonateProgress(-1);
            }
            comment->onUpdateTime();
            join->onUpdateTime();
            share->onUpdateTime();
            troops->onUpdateTime();
        }
        engine::FramePool::current().drain();
    }
    return 0;
}
