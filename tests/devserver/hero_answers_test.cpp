// The development server's answers to the hero panels' requests: each changes the kept heroes
// and cards as the tables allow and answers with both lists; a refused request changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeroAnswers.h"
#include "VillageFixture.h"

using namespace devserver;

namespace {

const FixtureTables& shipped() {
    static const FixtureTables tables = [] {
        FixtureTables t;
        std::string missing;
        EXPECT_TRUE(t.load(std::string(VILLAGE_RESOURCES_DIR) + "/CSV", &missing)) << missing;
        return t;
    }();
    return tables;
}

Bytes request(uint16_t id, std::vector<uint32_t> words) {
    Payload p;
    for (uint32_t w : words) p.u32(w);
    return plainFrame(id, p.bytes());
}

// A village with heroes 1 (level 1, guarding throne 7) and 2, and the given cards.
FixtureVillage village(std::map<uint32_t, uint32_t> cards) {
    FixtureVillage v;
    v.heroes.push_back(HeroRecord{1, 1, 0, 100, 0, 0, 0, 0, 0, 7});
    v.heroes.push_back(HeroRecord{2, 1, 0, 100, 0, 0, 0, 0, 0, 0});
    v.cards = std::move(cards);
    return v;
}

std::vector<StreamFrame> answer(FixtureVillage& v, const Bytes& frame) {
    std::vector<StreamFrame> out;
    std::string line;
    EXPECT_TRUE(heroAnswer(frame, shipped(), v, out, line)) << line;
    return out;
}

TEST(HeroAnswers, EachRequestChangesTheKeptHeroesAndCards) {
    const FixtureTables::Card* exp = nullptr;
    for (const FixtureTables::Card& c : shipped().cards)
        if (c.kind == 2 && !exp) exp = &c;
    ASSERT_NE(exp, nullptr);
    const FixtureTables::Hero* second = shipped().hero(1, 2);
    ASSERT_NE(second, nullptr);

    // Hero 2 takes throne 7 from hero 1.
    FixtureVillage v = village({{1, 2}, {exp->id, 1}});
    auto out = answer(v, request(0x0900, {2, 7}));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].id, 0x0044);
    EXPECT_EQ(out[0].payload, heroList(v.heroes));
    EXPECT_EQ(out[1].id, 0x0045);
    EXPECT_EQ(v.heroes[0].throne, 0u);
    EXPECT_EQ(v.heroes[1].throne, 7u);

    // A held experience card: spent, its experience on the hero.
    answer(v, request(0x0901, {1, exp->id, 0}));
    EXPECT_EQ(v.cards.count(exp->id), 0u);
    EXPECT_EQ(v.heroes[0].exp, exp->exp >= second->upgradeCost ? exp->exp - second->upgradeCost : exp->exp);
    // None left and not paid for: refused, still answered.
    const HeroRecord before = v.heroes[0];
    EXPECT_EQ(answer(v, request(0x0901, {1, exp->id, 0})).size(), 2u);
    EXPECT_EQ(v.heroes[0].exp, before.exp);
    // Bought, then used.
    answer(v, request(0x012B, {exp->id}));
    EXPECT_EQ(v.cards.at(exp->id), 1u);
    answer(v, request(0x0901, {1, exp->id, 0}));
    EXPECT_EQ(v.cards.count(exp->id), 0u);

    // A training book on damage: one book, the book's damage added below the row's limit.
    const FixtureTables::Card* book = shipped().card(1);
    ASSERT_NE(book, nullptr);
    answer(v, request(0x0902, {2, 1}));
    EXPECT_EQ(v.cards.at(1), 1u);
    EXPECT_EQ(v.heroes[1].extraDamage, std::min(book->extras[0], shipped().hero(2, 1)->limits[0]));
    // An unknown kind or hero changes nothing.
    answer(v, request(0x0902, {2, 9}));
    answer(v, request(0x0902, {4, 1}));
    EXPECT_EQ(v.cards.at(1), 1u);
    // Healed at home: the hit points follow, nothing is answered.
    EXPECT_TRUE(answer(v, request(0x0911, {2, 900})).empty());
    EXPECT_EQ(v.heroes[1].hitPoints, 900u);
    // Other ids and short frames are not the hero answers'.
    std::vector<StreamFrame> none;
    std::string line;
    EXPECT_FALSE(heroAnswer(request(0x0912, {1, 2}), shipped(), v, none, line));
    EXPECT_FALSE(heroAnswer(request(0x0901, {1, 2}), shipped(), v, none, line));
    EXPECT_EQ(cardRecords({{1, 3}}), (Payload().u16(1).u32(1).u32(3).u32(0).bytes()));
}

}  // namespace
