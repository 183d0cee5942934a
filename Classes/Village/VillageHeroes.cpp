// The heroes of a village: the hero records of every village's stream, buying, guarding,
// levelling with a card, strengthening and healing for gems, and the fifth hero's flags.
#include <cstdint>

#include "Base/Coordinates.h"
#include "DataManager/CharacterTable.h"
#include "DataManager/Localization.h"
#include "DataManager/ShopTable.h"
#include "Protocol/Heroes.h"
#include "Village/Battle/BattleWorld.h"
#include "Village/Building/Building.h"
#include "Village/Building/BuildingKinds.h"
#include "Village/Hero/Hero.h"
#include "Village/Ports/RequestSink.h"
#include "Village/Ports/VillagePlatformPort.h"
#include "Village/Ports/VillageScenePort.h"
#include "Village/Village.h"
#include "Village/VillageManager.h"
#include "engine/log.h"

namespace Game {

namespace {

// Handed to failedCheck in place of __FILE__, so a failed check in the hero code is reported under
// Village.cpp and not under the file it stands in.
constexpr const char* kSourcePath = "jni/../../Classes/Village/Village.cpp";
// The only card type upgradeHero accepts; a card of another type is logged and refused before any
// gems are taken.
constexpr uint32_t kHeroCard = 2;
// Lowest town hall level at which buyHero sells kHeroKoTaMir; level 6 is refused, level 7 passes.
constexpr int kHero4TownHall = 7;

// Buying, guarding, strengthening and gem healing share this one record shape. The message id
// tells them apart and decides what value means: a price, a throne id, a strengthening kind or a
// number of gems.
void sendPair(uint16_t id, uint32_t hero, uint32_t value) {
    sendRecord(protocol::hero_pair_request{{4, id}, hero, value});
}

// The table row of a record's hero, or null (logged): an unknown type or a level without a row.
HeroEntry* recordRow(const protocol::hero_record_entry& r) {
    // The ranges are tested before the narrowing casts, since a type of 257 would otherwise wrap
    // to 1 and find the row of another hero.
    HeroEntry* row = r.type <= 0xFF && r.level <= 0xFF
                         ? findHero(static_cast<uint8_t>(r.type), static_cast<uint8_t>(r.level))
                         : nullptr;
    if (!row) {
        engine::log("unserializeHero: no hero:%u at level:%u, record skipped\n", r.type, r.level);
        engine::failedCheck(kSourcePath, "unserializeHero", __LINE__);
    }
    return row;
}

// The throne `throneId` of `v` shows `heroType` on it (0: nobody); any other building is left alone.
void seatOnThrone(Village& v, uint16_t throneId, int heroType) {
    // Throne id 0 means no throne, so it is not looked up and the call does nothing.
    Building* b = throneId ? v.getBuilding(throneId) : nullptr;
    if (b && b->getBuildingType() == kBuildingHeroThrone)
        static_cast<HeroThroneBuilding*>(b)->setHeroID(heroType);
}

}  // namespace

// Brings the heroes in line with the records: an unknown hero is made and added, a known one is
// updated in place and keeps its object and view. A record that fails is skipped and the rest are
// still read. Heroes without a record are left as they are, and null records read nothing.
void Village::unserializeHero(const protocol::hero_record_entry* records, uint32_t count) {
    for (uint32_t i = 0; records && i < count; ++i) {
        const protocol::hero_record_entry& r = records[i];
        HeroEntry* row = recordRow(r);
        if (!row) continue;
        Hero* hero = getHero(row->Id);
        if (!hero) {
            // A new hero starts at the record's level, so the level loop further down does not run
            // for it and no upgrade prompt appears.
            hero = Hero::create(this, static_cast<HeroType>(row->Id), row->Level, engine::Vec2(0, 0));
            if (!hero) {
                engine::log("unserializeHero: hero:%u not made\n", r.type);
                continue;
            }
            // A refused hero has not been taken over by the village, so it is still owned here and
            // must be deleted.
            if (!addHero(hero)) {
                engine::log("exist duplicate hero:%d\n", row->Id);
                delete hero;
                continue;
            }
        }
        const uint16_t throne = static_cast<uint16_t>(r.throneId);
        // The throne the hero leaves is emptied before the new one is filled, or both would show
        // the same hero. With an unchanged throne this is skipped.
        if (const uint16_t left = hero->getThroneID(); left != 0 && left != throne)
            seatOnThrone(*this, left, 0);
        hero->setThroneID(throne);
        seatOnThrone(*this, throne, row->Id);
        hero->setExtraDamage(r.extraDamage);
        hero->setExtraHitpoint(r.extraHP);
        hero->setExtraDamageResource(r.extraDamageResource);
        hero->setExtraDamageDefense(r.extraDamageDefense);
        hero->setExtraDamageHero(r.extraDamageHero);
        hero->setExp(r.exp);
        // Levels are only ever raised here: a record below the hero's level is reported, the loop
        // below does not run, and the hero keeps its level.
        if (r.level < hero->getLevel()) {
            engine::log("unserializeHero: hero:%u level:%u below level:%d\n", r.type, r.level,
                        hero->getLevel());
            engine::failedCheck(kSourcePath, "unserializeHero", __LINE__);
        }
        // Climbs one level at a time with a prompt for each: a hero at level 3 with a record at
        // level 5 gives prompts for 4 and 5.
        while (hero->getLevel() < r.level) {
            const uint8_t before = hero->getLevel();
            hero->addLevel();
            // Without this the loop would never end when addLevel leaves the level where it was.
            if (hero->getLevel() <= before) break;
            showPrompt(uiLabelFind("HINT_HERO_UPGRADE"), hero->getName(), static_cast<int>(hero->getLevel()));
        }
        // Set after the extras and the level steps, so that the record's hit points are the value
        // that stands at the end.
        hero->setCurrentHP(r.currentHP);
    }
}

// Checks the conditions, takes the price and sends the request. True means only that the request
// went out: no hero is added to heroes_ here.
bool Village::buyHero(uint32_t type) {
    HeroEntry* row = type <= 0xFF ? findHero(static_cast<uint8_t>(type), 1) : nullptr;
    if (!row) {
        engine::log("buyHero: not exist hero:%u\n", type);
        return false;
    }
    // The two conditions tied to a hero type are read from the home village when there is one,
    // while the throne count and the price concern this village.
    const Village* home = homeVillage ? homeVillage : this;
    if (type == kHeroDoRuVen && !home->getReceiveChargeReward()) return false;
    if (type == kHeroKoTaMir && home->getTownHallLevel() < kHero4TownHall) return false;
    if (getBuildingCount(kBuildingHeroThrone) == 0) {
        showPrompt("%s", uiLabelFind("WARNNING_NEED_HERO_THRONE"));
        return false;
    }
    const auto resource = static_cast<uint8_t>(row->BuyResource);
    if (!judgeResource(resource, row->BuyCost, true)) {
        // Only gold and elixir get a prompt here; a shortage of another resource returns false
        // without one from this method.
        if (resource == kResourceGold) showPrompt("%s", uiLabelFind("WARNNING_GOLD_NOT_ENOUGH"));
        if (resource == kResourceElixir) showPrompt("%s", uiLabelFind("WARNNING_ELIXIR_NOT_ENOUGH"));
        return false;
    }
    spendResource(resource, row->BuyCost, true);
    syncBuyHero(type, row->BuyCost);
    showPrompt(uiLabelFind("HINT_BUY_HERO_OK"), row->getName());
    villagePlatform().reportEvent(VillagePlatformPort::Event::GemBuyHero, row->getName(),
                                  static_cast<int>(row->BuyCost));
    return true;
}

void Village::syncBuyHero(uint32_t type, uint32_t price) { sendPair(protocol::MSG_BUY_HERO, type, price); }

// Seats a hero on a throne. Everything is checked before the first change, so a refused call
// leaves heroes and thrones untouched.
void Village::guardHero(uint32_t type, uint32_t throneId) {
    Building* throne = throneId <= 0xFFFF ? getBuilding(static_cast<uint16_t>(throneId)) : nullptr;
    if (!throne) {
        engine::log("not exist throne:%u\n", throneId);
        return;
    }
    if (throne->getBuildingType() != kBuildingHeroThrone) {
        engine::log("building:%u not throne\n", throneId);
        return;
    }
    Hero* hero = type <= 0xFFFF ? getHero(static_cast<uint16_t>(type)) : nullptr;
    if (!hero) {
        engine::log("not exist hero:%u\n", type);
        return;
    }
    // A hero who already guards is refused, even for another throne, so this method never has to
    // empty a throne the hero came from.
    if (hero->getThroneID() != 0) {
        engine::log("hero:%u guard\n", type);
        return;
    }
    // Whoever holds this throne loses it first, so that no two heroes carry the same throne id.
    // The throne's own display needs no clearing, as seatOnThrone overwrites it below.
    for (const auto& [otherType, other] : heroes_) {
        if (other->getThroneID() != throneId) continue;
        // Off the throne: its view goes. Not through destroyHero: that would mark it deployed in a
        // battle and tell the battle's observers so.
        if (IHeroObserver* view = other->getObserver()) {
            view->onRemove();
            other->setObserver(nullptr);
        }
        other->setThroneID(0);
    }
    hero->setThroneID(static_cast<uint16_t>(throneId));
    seatOnThrone(*this, static_cast<uint16_t>(throneId), static_cast<int>(type));
    villageScene().buildHero(hero);
    syncHeroGuard(type, throneId);
}

void Village::syncHeroGuard(uint32_t type, uint32_t throneId) {
    sendPair(protocol::MSG_HERO_GUARD, type, throneId);
}

// Asks for a card to be used on a hero. Neither level nor experience changes here; unserializeHero
// raises the level once a record with a higher one is read.
bool Village::upgradeHero(uint32_t type, uint32_t cardId, bool payGems) {
    Hero* hero = type <= 0xFFFF ? getHero(static_cast<uint16_t>(type)) : nullptr;
    if (!hero) {
        engine::log("not exist hero:%u\n", type);
        return false;
    }
    CardEntry* card = cardId <= 0xFF ? findCard(static_cast<uint8_t>(cardId)) : nullptr;
    if (!card) {
        engine::log("not exist card:%u\n", cardId);
        return false;
    }
    if (card->Type != kHeroCard) {
        engine::log("card:%u type:%u mismatch\n", cardId, static_cast<unsigned>(card->Type));
        return false;
    }
    const HeroEntry* current = findHero(static_cast<uint8_t>(type), hero->getLevel());
    const HeroEntry* next = findHero(static_cast<uint8_t>(type), static_cast<uint8_t>(hero->getLevel() + 1));
    // Having no next level is not enough to refuse: a top-level hero may take cards until its
    // experience reaches the row's cost. With a cost of 500, 499 still passes and 500 is refused.
    // The test for a negative cost must come before the cast, which would turn it into a huge
    // number.
    if (!next && current && current->UpgradeCost >= 0 &&
        hero->getExp() >= static_cast<uint32_t>(current->UpgradeCost)) {
        showPrompt("%s", uiLabelFind("HINT_HERO_TOP_LEVEL"));
        return false;
    }
    // Stays 0 when no gems are paid, and the request carries it either way.
    uint32_t paid = 0;
    if (payGems) {
        if (!judgeResource(kResourceGem, card->Price, true)) return false;
        spendResource(kResourceGem, card->Price, true);
        paid = card->Price;
    }
    sendRecord(protocol::hero_upgrade_request{{4, protocol::MSG_HERO_UPGRADE}, type, cardId, paid});
    villagePlatform().reportEvent(VillagePlatformPort::Event::HeroUpgrade, hero->getName(), 0);
    return true;
}

void Village::strengthenHero(uint32_t type, uint32_t kind) {
    Hero* hero = type <= 0xFFFF ? getHero(static_cast<uint16_t>(type)) : nullptr;
    if (!hero) {
        engine::log("not exist hero:%u\n", type);
        return;
    }
    const HeroEntry* row = hero->getEntry();
    if (!row) return;
    struct Limit {
        uint32_t value;
        uint32_t limit;
        const char* key;
    };
    // A negative limit counts as 0. A plain cast would make it a huge unsigned number and lift the
    // limit altogether.
    const auto limit = [](int32_t v) { return v > 0 ? static_cast<uint32_t>(v) : 0u; };
    // The order is part of the protocol, as kind picks the row by position: kind 1 is the first
    // row and kind 3 the resource damage.
    const Limit limits[] = {
        {hero->getExtraDamage(), limit(row->ExtraDamageLimit), "HINT_HERO_EXTRA_DAMAGE_LIMIT"},
        {hero->getExtraHP(), limit(row->ExtraHitPointLimit), "HINT_HERO_EXTRA_DAMAGE_HP"},
        {hero->getExtraDamageResource(), row->ExtraDamageResourceLimit, "HINT_HERO_EXTRA_DAMAGE_RESOURCE"},
        {hero->getExtraDamageDefense(), row->ExtraDamageDefenseLimit, "HINT_HERO_EXTRA_DAMAGE_DEFENSE"},
        {hero->getExtraDamageHero(), row->ExtraDamageHeroLimit, "HINT_HERI_EXTRA_DAMAGE_HERO"},
    };
    // Must stand before the lookup, since kind 0 would wrap the index and 6 would read past the
    // table.
    if (kind < 1 || kind > 5) return;
    const Limit& l = limits[kind - 1];
    // Reaching the limit already refuses, so a limit of 0 blocks that kind from the start.
    if (l.value >= l.limit) {
        showPrompt("%s", uiLabelFind(l.key));
        return;
    }
    sendPair(protocol::MSG_HERO_STRENGTHEN, type, kind);
    villagePlatform().reportEvent(VillagePlatformPort::Event::HeroStrengthen, hero->getName(), 0);
}

// Only sends the request; the hero's hit points and the gems are not touched here.
void Village::gemResumeHero(uint32_t type, uint32_t gems) {
    sendPair(protocol::MSG_HERO_GEM_RESUME, type, gems);
}

// Adds a hero at level 1 with full hit points, without price or request. It gets no throne here,
// and loadHeroSprites passes over heroes without one.
void Village::presentHero(uint32_t type) {
    HeroEntry* row = type <= 0xFF ? findHero(static_cast<uint8_t>(type), 1) : nullptr;
    if (!row) {
        engine::log("not exist hero:%u\n", type);
        return;
    }
    Hero* hero = Hero::create(this, static_cast<HeroType>(type), 1, engine::Vec2(0, 0));
    if (!hero) return;
    hero->setCurrentHP(hero->getMaxHP());
    if (!addHero(hero)) {
        engine::log("duplicate hero:%u\n", type);
        delete hero;
    }
}

void Village::isBuyFenTor(bool bought) { heroFiveBought_ = bought ? 1 : 0; }
void Village::SetFenTorTag(bool tag) { heroFiveTag_ = tag ? 1 : 0; }

void Village::notifyHeroGuard(uint32_t type, Hero* hero) {
    observers_.notify(&IVillageObserver::onHeroGuard, type, hero);
}

// Guarding heroes stand beside their thrones; in a battle a hurt one stays home. The guards of a
// battle's defender were placed at the battle's start (the model's, with or without views): they
// only get their views where they stand.
void Village::loadHeroSprites(IHeroSpriteDelegate* delegate) {
    // Asked once for the whole village: either its guards were all placed by the battle, or each
    // is placed in the loop.
    const bool placed = battleWorld().placedGuardsOf(this);
    for (const auto& [type, hero] : heroes_) {
        if (hero->getThroneID() == 0) continue;
        if (placed) {
            // Among placed guards, one not marked as in battle gets no view.
            if (!hero->getIsBattle()) continue;
        } else {
            if (villageScene().getCurrMode() == 1 && !hero->getIsFullHP()) continue;
            // Has to run before the position is read for the view below; a hero who cannot be
            // placed is skipped.
            if (!hero->standBesideThrone()) continue;
        }
        IHeroObserver* view =
            delegate ? delegate->loadHeroSprite(hero->getType(), hero->getLevel(), hero->getMapPos(),
                                                hero->getZ(), hero->getIsFlying())
                     : nullptr;
        // Without a delegate this stores null, so the hero simply has no view.
        hero->setObserver(view);
        // A fresh view knows only type, level and place, so it is told the hit points at once.
        if (view)
            view->onChangeHitPoint(static_cast<int>(hero->getCurrentHP()),
                                   static_cast<int>(hero->getMaxHP()));
    }
}

}  // namespace Game
