/*
 * Builds a hero from its table row and keeps its hit points, trained extras, throne link and
 * healing at home. Creation picks the class for the type, then init looks up the row that the
 * later calculations read through entry_; a null row mostly yields zeros. Damage and healing meet
 * in setCurrentHP, which caps the value and informs the view. Healing turns elapsed clock time
 * into whole hit points and carries the fraction from one update to the next, so it depends on
 * lastUpdateTime_ being current.
 */
#include "Village/Hero/Hero.h"

#include <cmath>
#include <string>

#include "Base/Coordinates.h"
#include "Base/TimeUtil.h"
#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "Protocol/Heroes.h"
#include "Village/Battle/Battle.h"
#include "Village/Building/Building.h"
#include "Village/Building/IBuildingObserver.h"
#include "Village/BuildingExhibit.h"
#include "Village/Hero/HeroKinds.h"
#include "Village/Ports/GameManagerQuestions.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/Ports/VillageScenePort.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "engine/log.h"

namespace Game {

namespace {

constexpr const char* kSourcePath = "jni/../../Classes/Village/Hero/Hero.cpp";

Hero* allocate(HeroType type) {
    switch (type) {
        case kHeroPavoLoSet:
            return new HeroPavoLoSet();
        case kHeroNeBoDar:
            return new HeroNeBoDar();
        case kHeroDoRuVen:
            return new HeroDoRuVen();
        case kHeroKoTaMir:
            return new HeroKoTaMir();
        case kHeroFenTor:
            return new HeroFenTor();
    }
    return nullptr;
}

// A missing row or a negative "Maxhp" counts as 0, because converting a negative number to
// unsigned would give a huge maximum.
unsigned rowMaxHP(const HeroEntry* row) {
    return row && row->Maxhp > 0 ? static_cast<unsigned>(row->Maxhp) : 0;
}

}  // namespace

Hero* Hero::create(Village* village, HeroType type, int level, engine::Vec2 mapPos) {
    Hero* hero = allocate(type);
    if (!hero) {
        engine::log("Hero::create: no hero of type %d\n", static_cast<int>(type));
        return nullptr;
    }
    // The range is tested before the cast to uint8_t, since level 256 would otherwise become 0 and
    // look up another row. A hero whose init fails is deleted here, so the caller gets an
    // initialised hero or null.
    if (level < 0 || level > 0xFF || !hero->init(village, type, static_cast<uint8_t>(level), mapPos)) {
        delete hero;
        return nullptr;
    }
    return hero;
}

bool Hero::init(Village* village, HeroType type, uint8_t level, engine::Vec2 mapPos) {
    directionX_ = DIRECTION_X_RIGHT;
    directionY_ = DIRECTION_Y_DOWN;
    actionState_ = ACTION_STATE_IDLE;
    id_ = static_cast<uint16_t>(type);
    type_ = type;
    level_ = level;
    village_ = village;
    mapPos_ = mapPos;
    height_ = 0;
    entry_ = findHero(static_cast<uint8_t>(type), level);
    if (!entry_) {
        engine::log("Hero::init: no row for hero %d level %u\n", static_cast<int>(type),
                    static_cast<unsigned>(level));
        engine::failedCheck(kSourcePath, "init", __LINE__);
        return false;
    }
    currentHP_ = rowMaxHP(entry_);
    beforePlayBackHp_ = currentHP_;
    // Healing counts from creation, so the first updateForResume does not credit earlier time.
    lastUpdateTime_ = nowtime();
    resumeRemainder_ = 0;
    takeSheetTiming();
    // A view starts on the idle animation, looping, as does the model's cursor.
    animation_.loop = true;
    animation_.start(animationFor(ACTION_STATE_IDLE, DIRECTION_Y_DOWN), 1);
    return true;
}

void Hero::takeSheetTiming() {
    // Heroes are never hasted: their frames at full time only.
    takeStrikeTiming(entry_ ? entry_->Animation : "", getStrikeFrames(), 0, "Hero");
}

void Hero::updateAnimation() { tickAnimation("Hero"); }

// A negative frame number never matches, whatever the cursor holds; the wind-up and re-arm tests
// below follow the same rule.
bool Hero::isPlayingFireProjectileAnimFrame() const {
    const int fire = getStrikeFrames().fire;
    return fire >= 0 && animation_.frame == fire;
}

bool Hero::isPlayingReadyProjectleAnimFrame() const {
    const int windUp = getStrikeFrames().windUp;
    return windUp >= 0 && animation_.frame == windUp;
}

bool Hero::isPlayingFireProjectielNextAnimFrame() const {
    const int rearm = getStrikeFrames().rearm;
    return rearm >= 0 && animation_.frame == rearm;
}

bool Hero::strikesOnFrames() const { return animation_.timing && getStrikeFrames().strikesOnFrames(); }

const char* Hero::getName() const { return entry_ ? entry_->getName() : ""; }

void Hero::addLevel() {
    ++level_;
    takeLevelRow(entry_, findHero(static_cast<uint8_t>(type_), level_));
    villagePlatform().reportEvent(VillagePlatformPort::Event::HeroLevelUp, getName(), level_);
}

// Scales "Damage" by the attack interval in milliseconds: 40 at an interval of 1500 gives 60 per
// blow. The product is taken in 64 bits so that it cannot overflow, and the division drops the
// fraction (25 at 750 gives 18).
int Hero::getDamageOfOneHit() const {
    if (!entry_) return 0;
    return static_cast<int>(static_cast<int64_t>(entry_->Damage) * entry_->AttackSpeed / 1000);
}

float Hero::getHeroAiCDTime() const {
    return entry_ ? static_cast<float>(entry_->AttackSpeed) / 1000.0f : 0.0f;
}

void Hero::setTraining(const Training& t) {
    extraDamage_ = t.extraDamage;
    // Goes through the setter, unlike the other extras, because the current hit points may have to
    // rise with the maximum.
    setExtraHitpoint(t.extraHp);
    extraDamageHero_ = t.extraVsHero;
    extraDamageDefense_ = t.extraVsDefence;
    extraDamageResource_ = t.extraVsResource;
}

bool Hero::getIsFlying() const { return entry_ && entry_->IsFlying; }

bool Hero::isOffensiveHero() const { return village_ && village_ == homeVillage; }

// ---- hit points ----

unsigned Hero::getMaxHP() const { return rowMaxHP(entry_) + extraHP_; }

void Hero::setCurrentHP(unsigned hp) {
    const unsigned maxHp = getMaxHP();
    if (hp > maxHp) hp = maxHp;
    currentHP_ = hp;
    // The new value is already stored, so a hero without a view still changes its hit points; only
    // the notices are skipped.
    if (!observer_) return;
    if (hp != 0) {
        observer_->onChangeHitPoint(static_cast<int>(hp), static_cast<int>(maxHp));
        return;
    }
    // Outside a battle or a replay a hero at 0 is only waiting to heal: the view stays.
    const int mode = Battle::current().questions().gameMode();
    if (mode == 1 || mode == 2) {
        observer_->onSacrifice(mapPos_, type_);
        // The view is let go after the death notice, so later hit point changes no longer reach
        // it.
        observer_ = nullptr;
    }
}

void Hero::setExtraHitpoint(unsigned v) {
    // Asked before extraHP_ changes, because getMaxHP includes it. With an extra of 50, a hero at
    // 500 of 500 goes to 550 of 550, while one at 300 of 500 stays at 300 of 550.
    const bool full = getIsFullHP();
    extraHP_ = v;
    if (full) currentHP_ = getMaxHP();
}

// Gives only the bonus that depends on the target; the general extraDamage_ is not included.
// Units, obstacles and buildings of other classes, such as walls, yield 0.
unsigned Hero::getExtraDamage(ITargetObject* target) const {
    if (!target) return 0;
    if (Building* b = target->asBuilding()) {
        const BuildingEntry* row = b->getEntry();
        if (!row) return 0;
        if (row->BuildingClass == kBuildingClassResource) return extraDamageResource_;
        if (row->BuildingClass == kBuildingClassDefense) return extraDamageDefense_;
        return 0;
    }
    return target->asHero() ? extraDamageHero_ : 0;
}

bool Hero::standBesideThrone() {
    Building* throne = village_ && throneId_ != 0 ? village_->getBuilding(throneId_) : nullptr;
    if (!throne) {
        engine::log("not exist hero throne:%d\n", static_cast<int>(throneId_));
        // Clearing the id also clears the battle flag, so a hero without a throne no longer counts
        // as able to fight.
        setThroneID(0);
        return false;
    }
    setMapPos(getMapPosOfSmallTileCenter(throne->getSmallTilePosSurround()));
    return true;
}

void Hero::setThroneID(uint16_t id) {
    throneId_ = id;
    battle_ = id != 0;
}

// ---- position, facing, state ----

void Hero::setActionState(ActionState state) {
    const ActionState previous = actionState_;
    actionState_ = state;
    // Setting the same state again leaves the attack timer running and sends no notice, so a
    // repeated standby call cannot postpone a guard's blow.
    if (state == previous) return;
    if (state == ACTION_STATE_ATTACK_STANDBY) attackTimer_ = 0;
    notifyState();
}

// Notifies the view even when the facing is unchanged, unlike setActionState.
void Hero::setDirection(DirectionX x, DirectionY y) {
    directionX_ = x;
    directionY_ = y;
    notifyState();
}

// ---- regeneration ----

float Hero::regenerationRate() const {
    // A row without regeneration time heals nothing (no division by zero).
    if (!entry_ || entry_->RegenerationTimeMinute <= 0) return 0;
    // The rate uses the row's maximum without the trained extra: 3000 hit points over 10 minutes
    // give 5 per second, and a hero with extra hit points needs longer than 10 minutes to heal
    // from 0.
    return static_cast<float>(rowMaxHP(entry_)) / static_cast<float>(entry_->RegenerationTimeMinute * 60);
}

// Heals by the time since the last update, so a late call catches up in one step. A full hero only
// has its healing display hidden, and its clock is left where it was.
void Hero::updateForResume() {
    Building* throne = homeVillage ? homeVillage->getBuilding(throneId_) : nullptr;
    if (throneId_ == 0) throne = nullptr;
    if (getIsFullHP()) {
        if (throne && throne->getBuildingObserver())
            throne->getBuildingObserver()->setVisibleOnHealing(false, id_);
        return;
    }
    const uint32_t now = nowtime();
    // A clock set back heals nothing rather than wrapping into a full heal.
    const uint32_t elapsed = now > lastUpdateTime_ ? now - lastUpdateTime_ : 0;
    // Fractions collect here until they exceed one point: at 0.5 per second, 3 seconds give 1.5,
    // of which 1 is healed and 0.5 kept. A sum of exactly 1 waits for the next update.
    resumeRemainder_ += regenerationRate() * static_cast<float>(elapsed);
    if (resumeRemainder_ > 1.0f) {
        const float whole = std::floor(resumeRemainder_);
        setCurrentHP(currentHP_ + static_cast<unsigned>(whole));
        resumeRemainder_ -= whole;
        // Sent after setCurrentHP, so the message carries the capped value, and only when whole
        // points were healed.
        sendRecord(protocol::hero_pair_request{{4, protocol::MSG_HERO_RESUME}, id_, currentHP_});
    }
    if (throne) {
        throne->setHealingCDTime(currentHP_, getMaxHP(), id_);
        // Reached only in the update that completes the healing, because the next one returns
        // early for a full hero; the open panel is therefore rebuilt once, not every second.
        if (getIsFullHP()) {
            VillageScenePort& scene = villageScene();
            if (scene.getIsShow()) {
                scene.hideBuildInfoUI();
                scene.createUI(throne);
                scene.showBuildInfoUI();
            }
            resumeRemainder_ = 0;
        }
    }
    lastUpdateTime_ = now;
}

// The clock stands still while the hero is full, so it has to be reset when healing begins, or the
// time spent full would count as healing.
void Hero::resetLastUpdateTime() { lastUpdateTime_ = nowtime(); }

uint32_t Hero::getResumeNeedGem() const {
    if (getIsFullHP()) return 0;
    const float rate = regenerationRate();
    const unsigned missing = getMaxHP() - currentHP_;
    // Missing points divided by the rate give the waiting time: 1500 missing at 5 per second make
    // 300 seconds. A zero rate skips the division, and the minimum below still charges a hurt hero
    // 1 gem.
    const uint32_t seconds = rate > 0 ? static_cast<uint32_t>(static_cast<float>(missing) / rate) : 0;
    const uint32_t gems = Village::convertTimeToGem(seconds);
    return gems > 0 ? gems : 1;
}

}  // namespace Game
