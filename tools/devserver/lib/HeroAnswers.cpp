#include "HeroAnswers.h"

#include <algorithm>
#include <cstdio>

namespace devserver {

namespace {

HeroRecord* heroOf(FixtureVillage& village, uint32_t type) {
    for (HeroRecord& h : village.heroes)
        if (h.type == type) return &h;
    return nullptr;
}

// Takes one card of the id; false when none is held.
bool spend(FixtureVillage& village, uint32_t card) {
    auto it = village.cards.find(card);
    if (it == village.cards.end() || it->second == 0) return false;
    if (--it->second == 0) village.cards.erase(it);
    return true;
}

// Experience on the hero, levels gained while it reaches the next level's cost.
void addExperience(const FixtureTables& tables, HeroRecord& hero, uint32_t exp) {
    hero.exp += exp;
    while (const FixtureTables::Hero* next = tables.hero(hero.type, hero.level + 1)) {
        if (hero.exp < next->upgradeCost) break;
        hero.exp -= next->upgradeCost;
        ++hero.level;
    }
}

// The trained extra of a strengthen kind (1 damage, 2 hit points, 3 resources, 4 defences, 5
// heroes) and its place in the tables' lists (damage, hit points, resources, defences, heroes).
uint32_t* extraOf(HeroRecord& h, uint32_t kind) {
    switch (kind) {
        case 1:
            return &h.extraDamage;
        case 2:
            return &h.extraHitPoints;
        case 3:
            return &h.extraDamageResource;
        case 4:
            return &h.extraDamageDefence;
        case 5:
            return &h.extraDamageHero;
        default:
            return nullptr;
    }
}

}  // namespace

Bytes cardRecords(const std::map<uint32_t, uint32_t>& cards) {
    Payload p;
    p.u16(static_cast<uint16_t>(cards.size()));
    for (const auto& [id, count] : cards) p.u32(id).u32(count).u32(0);
    return p.bytes();
}

bool heroAnswer(const Bytes& frame, const FixtureTables& tables, FixtureVillage& village,
                std::vector<StreamFrame>& answers, std::string& line) {
    const FrameView v{&frame};
    char text[128];
    const uint16_t id = v.id();
    if (id != 0x0900 && id != 0x0901 && id != 0x0902 && id != 0x0911 && id != 0x012B) return false;
    if (frame.size() < (id == 0x012B ? 8u : id == 0x0901 ? 16u : 12u)) return false;
    const uint32_t a = v.u32(4);
    const uint32_t b = id == 0x012B ? 0 : v.u32(8);
    HeroRecord* hero = heroOf(village, a);
    bool done = false;
    switch (id) {
        case 0x0900:  // hero a guards throne b; whoever guarded it steps off
            if (!hero) break;
            for (HeroRecord& h : village.heroes)
                if (h.throne == b) h.throne = 0;
            hero->throne = b;
            done = true;
            break;
        case 0x0901: {  // experience card b used on hero a (bought just before when gems were paid)
            const FixtureTables::Card* card = tables.card(b);
            if (!hero || !card || card->kind != 2 || !tables.hero(a, hero->level + 1)) break;
            if (v.u32(12) == 0 && !spend(village, b)) break;
            addExperience(tables, *hero, card->exp);
            done = true;
            break;
        }
        case 0x0902: {  // one training book on extra b of hero a, below its limit
            const FixtureTables::Card* book = tables.card(1);
            const FixtureTables::Hero* row = hero ? tables.hero(a, hero->level) : nullptr;
            uint32_t* extra = hero ? extraOf(*hero, b) : nullptr;
            if (!book || !row || !extra) break;
            const int column[6] = {-1, 0, 1, 2, 3, 4};
            const uint32_t limit = row->limits[column[b]];
            if (*extra >= limit || !spend(village, 1)) break;
            *extra = std::min(limit, *extra + book->extras[column[b]]);
            done = true;
            break;
        }
        case 0x0911:  // healed at home: no answer, the server's hit points follow
            if (hero) hero->hitPoints = b;
            std::snprintf(text, sizeof text, "shard: hero %u healed to %u", a, b);
            line = text;
            return true;
        case 0x012B:  // a card bought
            if (!tables.card(a)) break;
            ++village.cards[a];
            done = true;
            break;
    }
    std::snprintf(text, sizeof text, "shard: hero request 0x%04x (%u, %u) %s", id, a, b,
                  done ? "done" : "refused");
    line = text;
    answers.push_back({0x0044, heroList(village.heroes)});
    answers.push_back({0x0045, cardRecords(village.cards)});
    return true;
}

}  // namespace devserver
