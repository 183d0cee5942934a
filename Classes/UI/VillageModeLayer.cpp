/*
 * Keeps the mode HUDs as children and hands village events to them. init makes the first HUD;
 * changeMode and getModeUI look in the mode's slot and fall back on addUIByMode, which makes a HUD
 * and stores it there. Events meant for one mode go through home() or battle(), which answer null
 * unless that mode is current, so at other times they are dropped; resource and star events go to
 * whichever HUD is current. Notices leave through a hook in hudServices() instead.
 */
#include "UI/VillageModeLayer.h"

#include "UI/BuildMode/BuildUILayer.h"
#include "UI/HudServices.h"
#include "UI/ModeUILayers.h"
#include "engine/log.h"

namespace Game {

namespace {
// Null means the game's own HUD classes. It is read each time a HUD is made, so a maker has to be
// set before create(), whose init already makes the first one.
VillageModeLayer::HudMaker s_hudMaker = nullptr;
}  // namespace

// One object shared by all callers and built on the first call, so a hook assigned through the
// returned reference is seen everywhere.
HudServices& hudServices() {
    static HudServices services;
    return services;
}

// With no hook set the answer is false, the same as when nothing is being placed.
bool hudPlacingBuilding() {
    const auto& placing = hudServices().checkGameInBuildAddState;
    return placing && placing();
}

void VillageModeLayer::setHudMaker(HudMaker maker) { s_hudMaker = maker; }

VillageModeLayer* VillageModeLayer::create(int mode) { return engine::createManaged<VillageModeLayer>(mode); }

bool VillageModeLayer::init(int mode) {
    if (!engine::Layer::init()) return false;
    // The slots are cleared before addUIByMode writes one; clearing them later would lose the
    // pointer to a HUD that is already a child. The result of addUIByMode is not looked at, so
    // init also succeeds without a HUD.
    ui_.fill(nullptr);
    setCurMode(mode);
    addUIByMode(mode);
    return true;
}

UIBaseLayer* VillageModeLayer::addUIByMode(int mode) {
    UIBaseLayer* hud = nullptr;
    // A maker stands in for modes 0 to 3 only: mode 4 still reaches the default branch and is
    // logged, although ui_ has a slot for it. A null from the maker is final, the game's own class
    // is not tried after it.
    if (mode >= 0 && mode <= 3 && s_hudMaker) {
        hud = s_hudMaker(mode);
    } else {
        switch (mode) {
            case 0:
                hud = BuildUILayer::create();
                break;
            case 1:
                hud = PVPUILayer::create();
                break;
            case 2:
                hud = UIReplayLayer::initUIReplayLayer();
                break;
            case 3:
                hud = UIVisitLayer::initUIVisitLayer();
                break;
            default:
                engine::log("UNKNOWN GAMEMODE:%d", mode);
                return nullptr;
        }
    }
    // A failure leaves the slot as it was, so while it is empty the next getModeUI or changeMode
    // for this mode tries again.
    if (!hud) return nullptr;
    // The slot is overwritten without a look at what it held, which is why getModeUI and
    // changeMode check it before they call here.
    ui_[static_cast<size_t>(mode)] = hud;
    hud->setAnchorPoint(engine::Vec2(0, 0));
    hud->setPosition(engine::Vec2(0, 0));
    addChild(hud, kHudZ);
    return hud;
}

// The range test matters because setCurMode and changeMode store any number in curMode_, and the
// event handlers pass it on unchecked.
UIBaseLayer* VillageModeLayer::slot(int mode) const {
    return mode >= 0 && mode < kSlots ? ui_[static_cast<size_t>(mode)] : nullptr;
}

UIBaseLayer* VillageModeLayer::getModeUI(int mode) {
    if (UIBaseLayer* hud = slot(mode)) return hud;
    UIBaseLayer* hud = addUIByMode(mode);
    // Made ahead of its mode: it waits hidden, as a kept HUD does.
    if (hud && mode != curMode_) hud->setVisible(false);
    return hud;
}

// Going from 0 to 3 for the first time hides the home HUD and makes the visit HUD, which is
// visible from the start. Coming back to 0 finds the kept home HUD, shows it and calls visitInit
// to refresh it. curMode_ changes even when no HUD can be made: after changeMode(7) nothing is
// shown and the events find no HUD.
void VillageModeLayer::changeMode(int mode) {
    if (UIBaseLayer* shown = slot(curMode_)) shown->setVisible(false);
    curMode_ = mode;
    if (UIBaseLayer* kept = slot(mode)) {
        kept->setVisible(true);
        kept->visitInit();
    } else {
        addUIByMode(mode);
    }
}

BuildingInfoLayer* VillageModeLayer::getModeInfoBar(int mode) const {
    if (mode != curMode_ || (mode != 0 && mode != 3)) return nullptr;
    UIBaseLayer* hud = slot(mode);
    return hud ? hud->getBuildingInfoLayer() : nullptr;
}

// The mode is tested first, so a kept but hidden home HUD gets no events; nothing here stores them
// for later. The cast also gives null for a HUD from a test maker that is not a BuildUILayer.
BuildUILayer* VillageModeLayer::home() const {
    return curMode_ == 0 ? dynamic_cast<BuildUILayer*>(slot(0)) : nullptr;
}

PVPUILayer* VillageModeLayer::battle() const {
    return curMode_ == 1 ? dynamic_cast<PVPUILayer*>(slot(1)) : nullptr;
}

// ---- home mode ----

void VillageModeLayer::onChangeName(const char* name) {
    if (BuildUILayer* h = home()) h->updateName(name);
}
void VillageModeLayer::onChangeGender(int gender, int) {
    if (BuildUILayer* h = home()) h->updateGender(gender);
}
void VillageModeLayer::onChangeLevel(int level, int) {
    if (BuildUILayer* h = home()) h->updateLevel(static_cast<unsigned>(level));
}
void VillageModeLayer::onChangeExp(int exp, int) {
    if (BuildUILayer* h = home()) h->updateExp(static_cast<unsigned>(exp));
}
void VillageModeLayer::onChangePoint(int points, int) {
    if (BuildUILayer* h = home()) h->updatePoint(static_cast<unsigned>(points));
}
void VillageModeLayer::onChangeTotalBuilder(int total, int previous) {
    if (BuildUILayer* h = home()) h->onChangeTotalBuilder(total, previous);
}
void VillageModeLayer::onChangeIdleBuilder(int idle, int previous) {
    if (BuildUILayer* h = home()) h->onChangeIdleBuilder(idle, previous);
}
void VillageModeLayer::onChangeShieldTime(int seconds, int) {
    if (BuildUILayer* h = home()) h->updateShieldTime(static_cast<unsigned>(seconds));
}
void VillageModeLayer::onChangeGem(int gems, int) {
    if (BuildUILayer* h = home()) h->updateGem(static_cast<unsigned>(gems));
}
void VillageModeLayer::onClanEvent(protocol::clan_history_record_entry* event) {
    if (BuildUILayer* h = home()) h->onClanEvent(event);
}
void VillageModeLayer::onClanEventHistory(protocol::clan_history_record_entry* events, uint32_t count) {
    if (BuildUILayer* h = home()) h->onClanEventHistory(events, count);
}
void VillageModeLayer::onClanEventHistoryUpdate(protocol::clan_history_record_entry* event) {
    if (BuildUILayer* h = home()) h->onClanEventHistoryUpdate(event);
}
void VillageModeLayer::onQuestUpdate(uint32_t value) {
    if (BuildUILayer* h = home()) h->onQuestUpdate(value);
}
void VillageModeLayer::onShopUpdate(uint32_t value) {
    if (BuildUILayer* h = home()) h->onShopUpdate(value);
}
void VillageModeLayer::onMailUpdate(uint32_t value) {
    if (BuildUILayer* h = home()) h->onMailUpdate(value);
}

// ---- every mode ----

void VillageModeLayer::onChangeNotice(const char* text, float length) {
    // Goes to the hook in every mode, even when no HUD exists; without a hook the notice is
    // dropped.
    if (const auto& show = hudServices().showNotice) show(text, length);
}
void VillageModeLayer::onChangeGoldCapacity(int capacity, int) {
    // Called through UIBaseLayer, so no cast to a mode's class is needed and each HUD decides what
    // it does with the value.
    if (UIBaseLayer* h = slot(curMode_)) h->updateGoldCapacity(capacity);
}
void VillageModeLayer::onChangeGoldCurrent(int gold, int previous) {
    if (UIBaseLayer* h = slot(curMode_)) h->updateUserGold(gold, previous);
}
void VillageModeLayer::onChangeElixirCapacity(int capacity, int) {
    if (UIBaseLayer* h = slot(curMode_)) h->updateElixirCapacity(capacity);
}
void VillageModeLayer::onChangeElixirCurrent(int elixir, int previous) {
    if (UIBaseLayer* h = slot(curMode_)) h->updateUserElixir(elixir, previous);
}
void VillageModeLayer::onBattleChangeStar(int stars) {
    if (UIBaseLayer* h = slot(curMode_)) h->updateBattleStar(stars);
}

// ---- battle mode (the troop camp also reaches the home HUD's donation box) ----

void VillageModeLayer::onBattleWaitingCountdown(int secondsLeft) {
    if (PVPUILayer* b = battle()) b->onBattleWaitingCountdown(secondsLeft);
}
void VillageModeLayer::onBattleCountdown(int secondsLeft) {
    if (PVPUILayer* b = battle()) b->onBattleCountdown(secondsLeft);
}
void VillageModeLayer::onBattleChangeProgress(int progress) {
    if (PVPUILayer* b = battle()) b->setGoalPercentage(progress);
}
// home() and battle() each test curMode_, so at most one of the two calls happens. The donation
// box is told the type and count but not the level.
void VillageModeLayer::onBattleChangeTroopCamp(int type, int level, int count) {
    if (PVPUILayer* b = battle()) b->updateUnitCountInTroopBoard(type, level, count);
    if (BuildUILayer* h = home()) h->updateUnitCountInDonateBox(type, count);
}
void VillageModeLayer::onBattleExpendHero(int heroType) {
    if (PVPUILayer* b = battle()) b->updateHeroCountInTroopBoard(heroType);
}
void VillageModeLayer::onBattleExpendTroopClan() {
    if (PVPUILayer* b = battle()) b->updateClanCountInTroopBoard();
}
void VillageModeLayer::onBattleBegin() {
    if (PVPUILayer* b = battle()) b->updateBattleBegin();
}
void VillageModeLayer::onBattleEnd() {
    if (PVPUILayer* b = battle()) b->updateBattleEnd();
}

}  // namespace Game
