#include "Village/Village.h"

#include <cstring>

#include "Misc/Singleton.h"
#include "Protocol/Battle.h"
#include "Protocol/MessageIds.h"
#include "Village/Ports/RequestSink.h"
#include "Village/VillageManager.h"
#include "engine/log.h"

namespace Game {

namespace {

using protocol::id_request;
using protocol::playback_request;

void sendHeader(uint16_t id) { sendRecord(protocol::nullmsg{4, id}); }

void sendId(uint16_t id, uint32_t value) { sendRecord(id_request{{4, id}, value}); }

}  // namespace

Village::Village() { makeTreasureExhibit(); }

Village::~Village() {
    // The handles hear of it first: a window that unregisters later must not reach this village.
    observers_.close();
    releaseContents();  // the grid goes with the village
}

void Village::setFinishPlayCG() {
    if (getFinishPlayCG()) return;
    record_.flags |= kFlagFinishPlayCG;
    sendHeader(protocol::MSG_FINISH_CG);
}

void Village::registerVillageObserver(IVillageObserver* observer) {
    engine::log("register village observer:%p\n", static_cast<void*>(observer));
    observers_.add(observer);
}

void Village::unregisterVillageObserver(IVillageObserver* observer) {
    engine::log("unregister village observer:%p\n", static_cast<void*>(observer));
    const size_t removed = observers_.remove(observer);
    for (size_t i = 0; i < removed; ++i) {
        engine::log("\tunregister village observer:%p ok\n", static_cast<void*>(observer));
    }
}

void Village::notifyChangeGem() {
    observers_.notify(&IVillageObserver::onChangeGem, record_.gem, record_.gem);
}

void Village::matchOpponent() {
    auto* vm = Misc::Singleton<VillageManager>::Instance();
    delete vm->getOpponentVillage();
    vm->setOpponentVillage(new Village());
    sendId(protocol::MSG_MATCH_REQUEST, getUID());
}

void Village::playbackBattle(uint32_t a, uint32_t b, uint32_t c) {
    auto* vm = Misc::Singleton<VillageManager>::Instance();
    if (vm->getOpponentVillage()) return;
    vm->setOpponentVillage(new Village());
    sendRecord(playback_request{{4, protocol::MSG_PLAYBACK_REQUEST}, a, b, c});
    delete vm->getChallengerVillage();
    vm->setChallengerVillage(new Village());
}

void Village::visitUser(uint32_t uid) {
    auto* vm = Misc::Singleton<VillageManager>::Instance();
    if (vm->getPlayerVillage()) return;
    vm->setPlayerVillage(new Village());
    sendId(protocol::MSG_VISIT_REQUEST, uid);
}

void Village::showMessageDlgText(engine::RefCounted* target, DialogCallback callback, void* data,
                                 const std::string& text) {
    villageUI().showMessageDlg(target, callback, data, text);
}

void Village::showDialogText(const std::string& text) { villageUI().showDialog(text); }

void Village::showWarnningText(const std::string& text) { villageUI().showWarnning(text); }

void Village::showPromptText(const std::string& text) { villageUI().showPrompt(text); }

void Village::showPromptActionText(const std::string& text) { villageUI().showPromptAction(text); }

void Village::showNeedGemDialogText(engine::RefCounted* target, DialogCallback callback, void* data,
                                    uint32_t gems, const std::string& title, const std::string& text) {
    villageUI().showNeedGemDialog(target, callback, data, gems, title, text);
    gemDialogShowed_ = true;
}

}  // namespace Game
