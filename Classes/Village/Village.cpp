#include "Village/Village.h"

#include <cstring>

#include "AppDelegate/GameManager.h"
#include "NetManager/NetManager.h"
#include "Protocol/Battle.h"
#include "SceneManager/MainScene.h"
#include "SceneManager/PromptsLayer.h"
#include "Village/VillageManager.h"
#include "engine/log.h"
#include "Misc/Singleton.h"

namespace Game {

namespace {

NetManager& net() { return *Misc::Singleton<NetManager>::Instance(); }

using protocol::id_request;
using protocol::playback_request;

void sendHeader(uint16_t id) {
    protocol::nullmsg msg{4, id};
    net().sendMsg(&msg, sizeof msg);
}

void sendId(uint16_t id, uint32_t value) {
    id_request msg{{4, id}, value};
    net().sendMsg(&msg.head, sizeof msg);
}

MainScene* mainScene() { return GameManager::getInstance()->getMainScene(); }

}  // namespace

Village::Village() = default;
Village::~Village() = default;

void Village::setFinishPlayCG() {
    if (getFinishPlayCG()) return;
    record_.flags |= kFlagFinishPlayCG;
    sendHeader(0x012A);
}

void Village::endLogin() { loginEnded_ = true; }

void Village::update(unsigned seconds) { secondsUpdated_ += seconds; }

void Village::onGamePause() {}

void Village::onGameResume() {}

void Village::registerVillageObserver(IVillageObserver* observer) {
    engine::log("register village observer:%p\n", static_cast<void*>(observer));
    observers_.push_back(observer);
}

void Village::unregisterVillageObserver(IVillageObserver* observer) {
    engine::log("unregister village observer:%p\n", static_cast<void*>(observer));
    for (auto it = observers_.begin(); it != observers_.end();) {
        if (*it == observer) {
            engine::log("\tunregister village observer:%p ok\n", static_cast<void*>(observer));
            it = observers_.erase(it);
        } else {
            ++it;
        }
    }
}

// The first notifications after login: the summary of attacks while away, the quest, shop and
// mail counts and the daily dialogs; each arrives with the model it reads (logs, quests, shop).
void Village::flushNotification() {}

void Village::notifyChangeGem() {
    const size_t count = observers_.size();
    for (size_t i = 0; i < observers_.size() && observers_.size() == count; ++i) {
        if (IVillageObserver* o = observers_[i]) o->onChangeGem(record_.gem, record_.gem);
    }
}

// The model objects (buildings, units, obstacles, heroes) come with the login stream; a village
// that holds none has no view to make or detach.
void Village::loadBuildingSprites(GameModeSpecificManager*) {}
void Village::loadUnitSprites(GameModeSpecificManager*) {}
void Village::loadBuilderUnitSprite(GameModeSpecificManager*) {}
void Village::loadObstacleSprites(GameModeSpecificManager*) {}
void Village::loadHeroSprites(GameModeSpecificManager*) {}
void Village::loadFarmerUnitSprite(GameModeSpecificManager*) {}
void Village::removeAllBuildingObservers() {}
void Village::removeAllUnitObservers() {}
void Village::removeAllObstacleObservers() {}
void Village::removeAllHeroObservers() {}
void Village::createFarmerUnit() {}
void Village::saveHeroHitPointBefortPlayBack() {}
void Village::resetHeroHitPointAfterPlayBack() {}
void Village::showQuestDialog(bool) {}

void Village::matchOpponent() {
    auto* vm = Misc::Singleton<VillageManager>::Instance();
    delete vm->getOpponentVillage();
    vm->setOpponentVillage(new Village());
    sendId(0x0400, getUID());
}

void Village::playbackBattle(uint32_t a, uint32_t b, uint32_t c) {
    auto* vm = Misc::Singleton<VillageManager>::Instance();
    if (vm->getOpponentVillage()) return;
    vm->setOpponentVillage(new Village());
    playback_request msg{{4, 0x0300}, a, b, c};
    net().sendMsg(&msg.head, sizeof msg);
    delete vm->getChallengerVillage();
    vm->setChallengerVillage(new Village());
}

void Village::visitUser(uint32_t uid) {
    auto* vm = Misc::Singleton<VillageManager>::Instance();
    if (vm->getPlayerVillage()) return;
    vm->setPlayerVillage(new Village());
    sendId(0x0600, uid);
}

bool Village::spendResource(int type, uint32_t amount, bool notify) {
    (void)notify;
    switch (type) {
        case 100:
            if (goldCurrent_ < amount) return false;
            goldCurrent_ -= amount;
            return true;
        case 101:
            if (elixirCurrent_ < amount) return false;
            elixirCurrent_ -= amount;
            return true;
        case 102:
            if (record_.gem < 0 || static_cast<uint32_t>(record_.gem) < amount) return false;
            record_.gem -= static_cast<int32_t>(amount);
            return true;
        default:
            engine::log("spendResource: unknown resource type %d\n", type);
            return false;
    }
}

Building* Village::getBuilding(int) const { return nullptr; }

void Village::showMessageDlgText(engine::RefCounted* target, DialogCallback callback, void* data,
                                 const std::string& text) {
    if (MainScene* scene = mainScene()) scene->showMessageDlg(target, callback, data, text.c_str());
}

void Village::showDialogText(const std::string& text) {
    if (MainScene* scene = mainScene()) scene->showMessageBox(text.c_str());
}

void Village::showWarnningText(const std::string& text) {
    if (MainScene* scene = mainScene()) scene->showPrompt(text.c_str(), PromptType::RedStack);
}

void Village::showPromptText(const std::string& text) {
    if (MainScene* scene = mainScene()) scene->showPrompt(text.c_str(), PromptType::GoldStack);
}

void Village::showPromptActionText(const std::string& text) {
    if (MainScene* scene = mainScene()) scene->showPromptAction(text.c_str(), PromptType::GoldStack);
}

}  // namespace Game
