// The game's side of the model's ports: records go to the network manager, dialogs and prompts
// to the main scene, effects to the audio front end, events to analytics, notifications to Java,
// and the questions to the game manager.
#include "AppDelegate/AppDelegate.h"

#include <array>
#include <cstring>

#include "AppDelegate/AnalyticsEvents.h"
#include "AppDelegate/GameManager.h"
#include "AppDelegate/JFunction.h"
#include "Audio/AudioManager.h"
#include "GameManager/BuildManager.h"
#include "Misc/Singleton.h"
#include "NetManager/NetManager.h"
#include "SceneManager/MainScene.h"
#include "SceneManager/PromptsLayer.h"
#include "SceneManager/VillageLayer.h"
#include "UI/BuildMode/BuildUILayer.h"
#include "UI/BuildingInfoLayer.h"
#include "UI/FightCollect/UIFightCollectLayer.h"
#include "UI/MessageBox/MessageBoxLayer.h"
#include "UI/VillageModeLayer.h"
#include "Village/Ports/GameManagerQuestions.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/Ports/VillageScenePort.h"
#include "Village/Ports/VillageUIPort.h"
#include "Village/Unit/Unit.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "engine/user_settings.h"

namespace Game {

namespace {

// Forwards model records through one reused buffer. Each call overwrites the bytes of the one
// before, so calls must not overlap.
class NetRequestSink final : public RequestSink {
public:
    // The connection writes the frame length into the record, so it gets a copy.
    void sendRequest(const void* record, size_t size) override {
        NetManager* net = Misc::Singleton<NetManager>::Instance();
        // A record of exactly kFrameMax bytes still fits; one byte more is refused. A null record
        // takes the same path whatever its size, so memcpy never sees it.
        if (!record || size > buffer_.size()) {
            net->sendMsg(nullptr, static_cast<unsigned int>(size));  // refused there with its log line
            return;
        }
        std::memcpy(buffer_.data(), record, size);
        net->sendMsg(reinterpret_cast<protocol::nullmsg*>(buffer_.data()), static_cast<unsigned int>(size));
    }

private:
    std::array<char, protocol::kFrameMax> buffer_{};
};

// Asked for on each use and not stored, because there may be no scene at that moment; callers test
// for null.
MainScene* mainScene() { return GameManager::getInstance()->getMainScene(); }

// Shows the model's messages on the main scene. Without a scene a message is dropped and its
// callback is not called, so the model must not count on an answer. The fight summary differs: its
// follow-up dialogs run even when it cannot be shown.
class SceneVillageUI final : public VillageUIPort {
public:
    void showMessageDlg(engine::RefCounted* target, DialogCallback callback, void* data,
                        const std::string& text) override {
        if (MainScene* scene = mainScene()) scene->showMessageDlg(target, callback, data, text.c_str());
    }
    void showDialog(const std::string& text) override {
        if (MainScene* scene = mainScene()) scene->showMessageBox(text.c_str());
    }
    // Takes the same path as showPrompt(); the stack type alone sets warnings apart.
    void showWarnning(const std::string& text) override {
        if (MainScene* scene = mainScene()) scene->showPrompt(text.c_str(), PromptType::RedStack);
    }
    void showPrompt(const std::string& text) override {
        if (MainScene* scene = mainScene()) scene->showPrompt(text.c_str(), PromptType::GoldStack);
    }
    void showPromptAction(const std::string& text) override {
        if (MainScene* scene = mainScene()) scene->showPromptAction(text.c_str(), PromptType::GoldStack);
    }
    // The start-of-game dialogs must come after the summary, so they are handed over as its close
    // action. When there is no scene or no layer they run at once.
    void showFightCollect(const std::vector<FightSummaryRow>& fights) override {
        // Captures nothing and looks up the home village when it runs, since the summary may be
        // closed much later. With no home village it does nothing.
        auto initDialogs = [] {
            if (Village* home = Misc::Singleton<VillageManager>::Instance()->getHomeVillage())
                home->showInitDialog();
        };
        MainScene* scene = mainScene();
        UIFightCollectLayer* layer = scene ? UIFightCollectLayer::create() : nullptr;
        if (!layer) {
            // The start-of-game dialogs come all the same.
            initDialogs();
            return;
        }
        for (const FightSummaryRow& f : fights)
            layer->addFighting(f.attacker.c_str(), f.level, f.trophies, f.time);
        // Given before the layer joins the scene, so it cannot be closed without its follow-up.
        layer->setClosed(initDialogs);
        scene->addChild(layer, 65535);
    }
    void showNeedGemDialog(engine::RefCounted* target, DialogCallback callback, void* data, uint32_t gems,
                           const std::string& title, const std::string& text) override {
        MainScene* scene = mainScene();
        MessageBoxLayer* box = scene ? MessageBoxLayer::create(title.c_str(), text.c_str(), gems) : nullptr;
        // With no scene or no box the request ends here, and the callback gets no answer.
        if (!box) return;
        MessageBoxLayer::Callback answer;
        // A null callback leaves answer empty, which the box can test for. Wrapped in the lambda
        // it would look callable and crash when used. The lambda holds target as a plain pointer
        // and does not retain it.
        if (callback)
            answer = [target, callback](engine::Node* button, void* d) { callback(target, button, d); };
        box->setCallbackFunc(target, std::move(answer), data);
        scene->addChild(box, MainScene::kTopZ);
    }
};

// Analytics of purchases, quests and rewards.
void reportCommerce(VillagePlatformPort::Event event, const char* name, int value) {
    using Event = VillagePlatformPort::Event;
    // Second half of reportEvent(), reached through its default case. The name goes on unchecked
    // because that caller has already turned null into an empty string.
    switch (event) {
        case Event::GemBuyShield:
            flurry_gem_consume_buy_shield(value);
            break;
        case Event::GemBuyGold:
            flurry_gem_consume_buy_gold(value);
            break;
        case Event::GemBuyElixir:
            flurry_gem_consume_buy_elixir(value);
            break;
        case Event::GemBuyCard:
            flurry_gem_consume_buy_card(value);
            break;
        case Event::GemQuestGift:
            flurry_gem_quest_gift(value);
            break;
        case Event::GemLoginGift:
            flurry_gem_login_gift(value);
            break;
        case Event::GemRewardCodeGift:
            flurry_gem_reward_code_gift(value);
            break;
        case Event::QuestFinish:
            flurry_quest_finish(name);
            break;
        // Reported through the same analytics call as Event::TroopUnlock, so the two cannot be
        // told apart by the call.
        case Event::QuestTroop:
            flurry_troop_unlock(name);
            break;
        case Event::LoginReward:
            flurry_receive_login_reward(value);
            break;
        case Event::Lottery:
            flurry_lottery(value);
            break;
        case Event::LotteryCleanCountdown:
            flurry_lottery_clean_cd(value);
            break;
        case Event::LotteryRemoveSlot:
            flurry_lottery_remove_slot(value);
            break;
        case Event::LotteryItem:
            flurry_lottery_get_item(name);
            break;
        // An event with no case in either switch ends here and sends nothing.
        default:
            break;
    }
}

// Carries the model's sounds, analytics, settings and notifications to the platform. It holds no
// state of its own, so each call is complete in itself.
class AppVillagePlatform final : public VillagePlatformPort {
public:
    void playEffect(int effect) override { AudioManager::audioPlayEffect(effect); }
    void reportLevelUp(uint32_t uid, uint32_t level) override { flurry_user_levelup(uid, level); }
    void reportCapacity(int resourceType, uint32_t capacity) override {
        // Type 100 is reported as gold and 101 as elixir; a capacity of another resource sends no
        // event.
        if (resourceType == 100) {
            flurry_expand_capacity_gold(static_cast<int>(capacity));
        } else if (resourceType == 101) {
            flurry_expand_capacity_elixir(static_cast<int>(capacity));
        }
    }
    void reportLogin(uint32_t uid, bool first) override { flurry_login(uid, first); }
    void reportEvent(Event event, const char* name, int value) override {
        // Each case passes on just the arguments its analytics call takes: Upgrade sends name and
        // value, TroopTrain the name, ObstacleGrow neither. A null name becomes an empty string,
        // so a troop event without a name is still sent.
        switch (event) {
            case Event::GoldReceived:
                flurry_add_gold(value);
                break;
            case Event::ElixirReceived:
                flurry_add_elixir(value);
                break;
            case Event::Construct:
                flurry_building_construct(name ? name : "");
                break;
            case Event::Upgrade:
                flurry_building_upgrade(name ? name : "", value);
                break;
            case Event::HallLevelUp:
                flurry_hall_levelup(value);
                break;
            case Event::TroopUnlock:
                flurry_troop_unlock(name ? name : "");
                break;
            case Event::ObstacleRemove:
                flurry_obstacle_remove();
                break;
            case Event::ObstacleGrow:
                flurry_obstacle_grow();
                break;
            case Event::GemBuyBuilder:
                flurry_gem_consume_buy_builder(value);
                break;
            case Event::GemBuyThrone:
                flurry_gem_consume_buy_hero_throne(value);
                break;
            case Event::GemUpgrade:
                flurry_gem_consume_upgrade(value);
                break;
            case Event::TroopConsumeBattle:
                flurry_troop_consume_battle(name ? name : "");
                break;
            case Event::HeroBattle:
                flurry_hero_battle(name ? name : "");
                break;
            case Event::HeroLevelUp:
                flurry_hero_levelup(name ? name : "", value);
                break;
            case Event::GemBuyHero:
                flurry_gem_consume_buy_hero(value);
                break;
            case Event::HeroUpgrade:
                flurry_hero_upgrade(name ? name : "");
                break;
            case Event::HeroStrengthen:
                flurry_hero_strengthen(name ? name : "");
                break;
            case Event::TroopTrain:
                flurry_troop_train(name ? name : "");
                break;
            case Event::GemTrainTroop:
                flurry_gem_consume_train_troop(value);
                break;
            case Event::FreeTrainTroop:
                flurry_free_consume_train_troop();
                break;
            case Event::TroopResearch:
                flurry_troop_research(name ? name : "", value);
                break;
            case Event::GemResearchTroop:
                flurry_gem_consume_research_troop(value);
                break;
            case Event::GemUnlockLaboratory:
                flurry_gem_consume_unlock_laboratory(value);
                break;
            case Event::ClanFounded:
                flurry_clan_create();
                break;
            case Event::ClanChat:
                flurry_clan_chat();
                break;
            case Event::ClanTroopRequest:
                flurry_clan_donate();
                break;
            case Event::ClanTroopReceived:
                flurry_troop_clan_donate(name ? name : "");
                break;
            case Event::ClanReplayShared:
                flurry_clan_share_replay();
                break;
            // Purchases, quests and rewards are sorted in reportCommerce(). A new event needs a
            // case here or there, or it is dropped without a log line.
            default:
                reportCommerce(event, name ? name : "", value);
                break;
        }
    }
    void reportBattle(uint32_t stars, uint32_t seconds, uint32_t gold, uint32_t elixir,
                      int trophies) override {
        // The unsigned counts are narrowed to int for the call, so they are expected to stay below
        // 2147483648.
        flurry_battle(static_cast<int>(stars), static_cast<int>(seconds), static_cast<int>(gold),
                      static_cast<int>(elixir), trophies);
    }
    void reportQuestReward(uint32_t quest, uint32_t step) override {
        flurry_receive_quest_reward(static_cast<int>(quest), static_cast<int>(step));
    }
    void storeUserSetting(const char* key, bool value) override {
        engine::UserSettings& settings = engine::userSettings();
        settings.setBool(key, value);
        // Flushed after each change, so a setting does not wait in memory for a later save.
        settings.flush();
    }
    std::string channelAccount() const override { return GameManager::getInstance()->getChannelAccount(); }
    // The leading :: in the body picks the global function. Without it the name would resolve to
    // this member, which takes two arguments and not three.
    void registerLocalNotification(int seconds, const std::string& text) override {
        ::registerLocalNotification(seconds, text.c_str(), 1);
    }
    // Here too the :: is needed: the bare name would make the function call itself without end.
    void unregisterLocalNotification() override { ::unregisterLocalNotification(); }
};

// Answers the model's questions from the game manager at the moment they are asked, so a change of
// village or scene shows in the next answer.
class GameManagerAnswers final : public GameManagerQuestions {
public:
    Village* villageInScene() const override { return GameManager::getInstance()->getVillageInScene(); }
    int gameMode() const override {
        MainScene* scene = mainScene();
        // Callers must be ready for kNoGameMode as well as the real modes, since it is the answer
        // while no main scene exists.
        return scene ? scene->getGameMode() : kNoGameMode;
    }
    void revengeBegin() override { GameManager::getInstance()->revengeBegin(); }
};

// The build mode and the HUD; the building-information bar is the current HUD's.
class SceneAnswers final : public VillageScenePort {
public:
    // False covers two cases: the bar is hidden, or there is no bar at all.
    bool getIsShow() const override {
        BuildingInfoLayer* bar = infoBar();
        return bar && bar->getIsShow();
    }
    // The flag that getIsShow() reads is set along with the hiding, and showBuildInfoUI() does the
    // reverse. The two must stay paired, or the model would be told the wrong state.
    void hideBuildInfoUI() override {
        if (BuildingInfoLayer* bar = infoBar()) {
            bar->hideBuildInfoUI();
            bar->setIsShow(false);
        }
    }
    void createUI(Building* building) override {
        if (BuildingInfoLayer* bar = infoBar()) {
            // The bar gets its building before its contents are made, so both refer to the same
            // one. The shown flag is left alone; showBuildInfoUI() sets it.
            bar->setBuilding(building);
            bar->createUI(building);
        }
    }
    void showBuildInfoUI() override {
        if (BuildingInfoLayer* bar = infoBar()) {
            bar->showBuildInfoUI();
            bar->setIsShow(true);
        }
    }
    // This call and the build and camp calls below go straight to the build manager with no scene
    // test, unlike those that need the HUD.
    void unselectBuilding() override { BuildManager::getInstance()->unselectBuilding(); }
    void unselectObstale() override { BuildManager::getInstance()->unselectObstale(); }
    void buildUnit(Unit* unit) override { BuildManager::getInstance()->buildUnit(unit); }
    void buildHero(Hero* hero) override { BuildManager::getInstance()->buildHero(hero); }
    void showCampUnitAnimation(unsigned short campId) override {
        BuildManager::getInstance()->showCampUnitAnimation(campId);
    }
    void resetCampUnitState(unsigned short campId) override {
        BuildManager::getInstance()->resetCampUnitState(campId);
    }
    int getCurrMode() const override {
        MainScene* scene = mainScene();
        VillageModeLayer* hud = scene ? scene->getVillageModeLayer() : nullptr;
        // Without a HUD the answer is 0, the same as from a HUD whose mode is 0.
        return hud ? hud->getCurrMode() : 0;
    }
    void closeBuildWindow() override {
        MainScene* scene = mainScene();
        VillageModeLayer* hud = scene ? scene->getVillageModeLayer() : nullptr;
        // The HUD's current layer may be of another kind, or null. In both cases dynamic_cast
        // gives null and nothing is removed.
        if (auto* build = hud ? dynamic_cast<BuildUILayer*>(hud->getCurUILayer()) : nullptr)
            build->removeChildByTag(BuildingInfoLayer::kBuildWindowTag, true);
    }
    void showBuildUICollage(int button) override {
        MainScene* scene = mainScene();
        VillageModeLayer* hud = scene ? scene->getVillageModeLayer() : nullptr;
        // Uses the same test as closeBuildWindow(): unless the build layer is the current one, the
        // button number is ignored.
        if (auto* build = hud ? dynamic_cast<BuildUILayer*>(hud->getCurUILayer()) : nullptr)
            build->showBuildUICollage(button);
    }
    // Walks from scene to HUD to the bar of the HUD's current mode, and gives null when a link is
    // missing. The bar depends on the mode, so it is looked up on each call; a stored pointer
    // could belong to the mode before.
    static BuildingInfoLayer* infoBar() {
        MainScene* scene = mainScene();
        VillageModeLayer* hud = scene ? scene->getVillageModeLayer() : nullptr;
        return hud ? hud->getModeInfoBar(hud->getCurrMode()) : nullptr;
    }
    void playEffectWithCCB(engine::Vec2 scenePoint, const std::string& layoutFile) override {
        // Goes through the game manager's village layer and not the HUD; with no such layer the
        // effect is skipped.
        if (VillageLayer* layer = GameManager::getInstance()->getVillageLayer())
            layer->playEffectWithCCB(scenePoint, layoutFile);
    }
};

}  // namespace

// The ports are handed over by address, so the objects are static: they are built on the first
// call and stay valid until the program ends. A second call passes the same five addresses again.
// It must run before the model first uses a port.
void installVillagePorts() {
    static NetRequestSink requests;
    static SceneVillageUI ui;
    static AppVillagePlatform platform;
    static GameManagerAnswers answers;
    static SceneAnswers scene;
    setRequestSink(&requests);
    setVillageUI(&ui);
    setVillagePlatform(&platform);
    setGameManagerQuestions(&answers);
    setVillageScene(&scene);
}

}  // namespace Game
