#include "Village/Hero/Hero.h"

#include "DataManager/BuildingTable.h"
#include "DataManager/CharacterTable.h"
#include "Village/Building/Building.h"
#include "Village/VillageManager.h"
#include "engine/log.h"

namespace Game {

Hero* Hero::create(Village* village, HeroType type, int level, engine::Vec2 mapPos) {
    HeroEntry* entry = findHero(static_cast<uint8_t>(type), static_cast<uint8_t>(level));
    if (!entry) {
        engine::log("Hero::create: no row for hero %d level %d\n", static_cast<int>(type), level);
        return nullptr;
    }
    Hero* hero = new Hero();
    hero->village_ = village;
    hero->type_ = type;
    hero->level_ = static_cast<uint8_t>(level);
    hero->entry_ = entry;
    hero->mapPos_ = mapPos;
    hero->currentHP_ = entry->Maxhp > 0 ? static_cast<unsigned>(entry->Maxhp) : 0;
    hero->beforePlayBackHp_ = hero->currentHP_;
    return hero;
}

void Hero::setTraining(const Training& t) {
    extraDamage_ = t.extraDamage;
    // A hero that was full stays full at the new maximum.
    const bool full = getIsFullHP();
    extraHP_ = t.extraHp;
    if (full) currentHP_ = getMaxHP();
    extraDamageHero_ = t.extraVsHero;
    extraDamageDefense_ = t.extraVsDefence;
    extraDamageResource_ = t.extraVsResource;
}

unsigned Hero::getMaxHP() const {
    const int rowMax = entry_ && entry_->Maxhp > 0 ? entry_->Maxhp : 0;
    return extraHP_ + static_cast<unsigned>(rowMax);
}

bool Hero::getIsFlying() const { return entry_ && entry_->IsFlying; }

unsigned Hero::getExtraDamage(ITargetObject* target) const {
    if (!target) return 0;
    if (Building* b = target->asBuilding()) {
        const BuildingEntry* row = b->getEntry();
        if (!row) return 0;
        if (row->BuildingClass == 3) return extraDamageResource_;
        if (row->BuildingClass == 4) return extraDamageDefense_;
        return 0;
    }
    return target->asHero() ? extraDamageHero_ : 0;
}

void Hero::resetTarget() {
    target_ = nullptr;
    actionState_ = 0;
}

bool Hero::isOffensiveHero() const { return village_ && village_ == homeVillage; }

}  // namespace Game
