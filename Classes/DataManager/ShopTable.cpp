#include "DataManager/ShopTable.h"

#include <cstdlib>
#include <string>

#include "DataManager/TableCommon.h"

namespace Game {

using namespace table;

namespace {

CardTable g_cards;
ShieldTable g_shields;
TreasureTable g_treasure;
AndroidPayTable g_androidPay;
LotteryTable g_lottery;
LoginRewardTable g_loginRewards;
std::list<ChargeRewardEntry*> g_chargeRewards;
AnnouncementTable g_announcements;
std::unique_ptr<LeagueEntry> g_league;
std::map<uint32_t, uint32_t> g_vipLevels;

RowHolder<CardEntry> g_cardRows;
RowHolder<AndroidPayEntry> g_androidPayRows;
RowHolder<LotteryEntry> g_lotteryRows;
RowHolder<LoginRewardEntry> g_loginRewardRows;
RowHolder<AnnouncementEntry> g_announcementRows;

template <class Map> void purgeMap(Map& m) {
    for (auto& [k, v] : m) delete v;
    m.clear();
}
template <class List> void purgeList(List& l) {
    for (auto* v : l) delete v;
    l.clear();
}
template <class Map> auto findIn(const Map& m, uint32_t k) -> typename Map::mapped_type {
    auto it = m.find(k);
    return it == m.end() ? nullptr : it->second;
}

// A row of a keyed table that copies the previous stored row.
template <class R, class Map, class Setup, class Valid, class Key, class Dup>
void keyedRow(context_event* ctx, Map& map, RowHolder<R>& holder, Setup setup, Valid valid, const char* invalidMsg,
              Key keyOf, Dup logDuplicate) {
    auto rec = beginRow<R>(ctx, Continuation::Yes);
    if (!rec) return;
    setupRow(ctx, *rec, setup);
    if (!valid(*rec)) {
        if (invalidMsg) engine::log("%s", invalidMsg);
        return;
    }
    uint32_t k = keyOf(*rec);
    if (map.count(k)) {
        logDuplicate(*rec);
        holder.duplicate(ctx, std::move(rec));
        return;
    }
    R* stored = rec.release();
    map.emplace(k, stored);
    holder.stored(ctx, stored);
}

// A row of a list that copies the previous row.
template <class R, class List, class Setup> void listRow(context_event* ctx, List& list, Setup setup) {
    auto rec = beginRow<R>(ctx, Continuation::Yes);
    if (!rec) return;
    setupRow(ctx, *rec, setup);
    R* stored = rec.release();
    list.push_back(stored);
    setCtxPrevious(ctx, stored);
}

using Ca = CardEntry;
using Sh = ShieldEntry;
using Tr = TreasureEntry;
using Ap = AndroidPayEntry;
using Lo = LotteryEntry;
using Lr = LoginRewardEntry;
using Cr = ChargeRewardEntry;
using An = AnnouncementEntry;
using Le = LeagueEntry;

void storeShieldHours(Sh& r, const field_struct& f) { r.TimeH = static_cast<uint32_t>(slotInt(f)) * 3600u; }
void clearShieldHours(Sh& r) { r.TimeH = 0; }

void storeEndTime(An& r, const field_struct& f) {
    r.EndTime[0] = ' ';
    copyCut(r.EndTime + 1, sizeof r.EndTime - 1, slotText(f));
}
void clearEndTime(An& r) { r.EndTime[0] = '\0'; }

template <size_t I> void storeWeight(Lo& r, const field_struct& f) { r.WeightHall[I] = static_cast<uint32_t>(slotInt(f)); }
template <size_t I> void clearWeight(Lo& r) { r.WeightHall[I] = 0; }
template <size_t I> Column<Lo> weightCol(const char* name) { return {name, kInt, Rule::C, storeWeight<I>, clearWeight<I>}; }

template <auto M, bool Percent> void storeNumberList(Le& r, const field_struct& f) {
    std::vector<uint32_t> list;
    bool ok = Percent ? parsePercentageArray(list, slotText(f)) : parseSectionArray(list, slotText(f));
    if (ok) r.*M = std::move(list);
}
void keepField(Le&) {}
template <auto M, bool Percent> Column<Le> listCol(const char* name) {
    return {name, kString, Rule::N, storeNumberList<M, Percent>, keepField};
}

// Splits `text` at the first `n - 1` commas into n unsigned numbers.
bool parseNumberArray(std::vector<uint32_t>& list, const char* text, int n) {
    char copy[960];
    copyCut(copy, sizeof copy, text ? text : "");
    int commas = 0;
    for (const char* p = copy; *p; ++p) commas += *p == ',';
    if (commas < n - 1) {
        engine::log("format error:%s", copy);
        return false;
    }
    const char* p = copy;
    for (int i = 0; i < n; ++i) {
        list.push_back(static_cast<uint32_t>(std::strtoul(p, nullptr, 10)));
        const char* comma = std::strchr(p, ',');
        p = comma ? comma + 1 : p + std::strlen(p);
    }
    return true;
}

}  // namespace

// ---- names ----
const char* CardEntry::getName() const { return englishShown() ? EnglishName : ChineseName; }
const char* ShieldEntry::getName() const { return englishShown() ? EnglishName : Name; }
const char* TreasureEntry::getName() const { return englishShown() ? EnglishName : Name; }
const char* AndroidPayEntry::getName() const { return englishShown() ? EnglishName : Name; }
const char* LotteryEntry::getName() const { return englishShown() ? EnglishName : ChineseName; }

// ---- column functions ----
bool setup_card_entry(context_event* ctx, CardEntry* rec, unsigned slot) {
    static const auto columns = ColumnSet<Ca>()
        .integer("Id", &Ca::Id, EmptyCell::Keep)
        .word("Type", &Ca::Type, hash_card_type, EmptyCell::Keep)
        .text("EnglishName", &Ca::EnglishName)
        .text("ChineseName", &Ca::ChineseName)
        .integer("Exp", &Ca::Exp, EmptyCell::Keep)
        .integer("CostElixir", &Ca::CostElixir, EmptyCell::Keep)
        .integer("CostGemDouble", &Ca::CostGemDouble, EmptyCell::Keep)
        .integer("ExtraDamage", &Ca::ExtraDamage, EmptyCell::Keep)
        .integer("ExtraHitPoint", &Ca::ExtraHitPoint, EmptyCell::Keep)
        .integer("ExtraDamageResource", &Ca::ExtraDamageResource, EmptyCell::Keep)
        .integer("ExtraDamageDefense", &Ca::ExtraDamageDefense, EmptyCell::Keep)
        .integer("ExtraDamageHero", &Ca::ExtraDamageHero, EmptyCell::Keep)
        .integer("CanSell", &Ca::CanSell, EmptyCell::Keep)
        .integer("Price", &Ca::Price, EmptyCell::Keep)
        .text("Icon", &Ca::Icon);
    return columns.setup(ctx, *rec, slot);
}

bool setup_shield_entry(context_event* ctx, ShieldEntry* rec, unsigned slot) {
    static const auto columns = ColumnSet<Sh>()
        .text("EnglishName", &Sh::EnglishName)
        .text("Name", &Sh::Name)
        Column<Sh>{"TimeH", kInt, Rule::N, storeShieldHours, clearShieldHours},
        .integer("Diamonds", &Sh::Diamonds, EmptyCell::Keep)
        .text("IconSWF", &Sh::IconSWF);
    return columns.setup(ctx, *rec, slot);
}

bool setup_treasure_entry(context_event* ctx, TreasureEntry* rec, unsigned slot) {
    static const auto columns = ColumnSet<Tr>()
        .text("EnglishName", &Tr::EnglishName)
        .text("Name", &Tr::Name)
        .word("SellResource", &Tr::SellResource, hash_res_type)
        .integer("SellPercentage", &Tr::SellPercentage)
        .word("CostResource", &Tr::CostResource, hash_res_type);
    return columns.setup(ctx, *rec, slot);
}

bool setup_android_pay_entry(context_event* ctx, AndroidPayEntry* rec, unsigned slot) {
    static const auto columns = ColumnSet<Ap>()
        .integer("CostMoney", &Ap::CostMoney)
        .text("EnglishName", &Ap::EnglishName)
        .text("Name", &Ap::Name)
        .integer("BuyId", &Ap::BuyId)
        .text("LocalDesc", &Ap::LocalDesc)
        .integer("BuyGemNumber", &Ap::BuyGemNumber)
        .integer("ShopShow", &Ap::ShopShow)
        .text("Identifier", &Ap::Identifier)
        .text("Icon", &Ap::Icon);
    return columns.setup(ctx, *rec, slot);
}

bool setup_lottery_entry(context_event* ctx, LotteryEntry* rec, unsigned slot) {
    static const auto columns = ColumnSet<Lo>()
        .integer("Id", &Lo::Id, EmptyCell::Keep)
        .text("EnglishName", &Lo::EnglishName)
        .text("ChineseName", &Lo::ChineseName)
        .integer("RewardId", &Lo::RewardId)
        .word("RewardType", &Lo::RewardType, hash_lottery_reward_type)
        .integer("RewardStar", &Lo::RewardStar)
        .integer("RewardNumber", &Lo::RewardNumber)
        .integer("SchemeId", &Lo::SchemeId)
        .text("Icon", &Lo::Icon)
        weightCol<0>("WeightHall_1"),
        weightCol<1>("WeightHall_2"),
        weightCol<2>("WeightHall_3"),
        weightCol<3>("WeightHall_4"),
        weightCol<4>("WeightHall_5"),
        weightCol<5>("WeightHall_6"),
        weightCol<6>("WeightHall_7"),
        weightCol<7>("WeightHall_8"),
        weightCol<8>("WeightHall_9"),
        weightCol<9>("WeightHall_10"),
        .text("Description", &Lo::Description);
    return columns.setup(ctx, *rec, slot);
}

bool setup_login_reward_entry(context_event* ctx, LoginRewardEntry* rec, unsigned slot) {
    static const auto columns = ColumnSet<Lr>()
        .integer("HallLevel", &Lr::HallLevel, EmptyCell::Keep)
        .text("RewardDay", &Lr::RewardDay, EmptyCell::Keep);
    return columns.setup(ctx, *rec, slot);
}

bool setup_charge_reward_entry(context_event* ctx, ChargeRewardEntry* rec, unsigned slot) {
    static const auto columns = ColumnSet<Cr>()
        .integer("RewardExpCardId", &Cr::RewardExpCardId, EmptyCell::Keep)
        .integer("RewardExpCardNumber", &Cr::RewardExpCardNumber, EmptyCell::Keep)
        .integer("RewardProCardId", &Cr::RewardProCardId, EmptyCell::Keep)
        .integer("RewardProCardNumber", &Cr::RewardProCardNumber, EmptyCell::Keep)
        .integer("RewardGem", &Cr::RewardGem, EmptyCell::Keep)
        .integer("RewardHero", &Cr::RewardHero, EmptyCell::Keep)
        .integer("RewardVip", &Cr::RewardVip, EmptyCell::Keep)
        .integer("RewardVipExperience", &Cr::RewardVipExperience, EmptyCell::Keep);
    return columns.setup(ctx, *rec, slot);
}

bool setup_annoucement_entry(context_event* ctx, AnnouncementEntry* rec, unsigned slot) {
    static const auto columns = ColumnSet<An>()
        .integer("Id", &An::Id, EmptyCell::Keep)
        .word("Type", &An::Type, hash_anouncement_type, EmptyCell::Keep)
        .text("AnouncementName", &An::AnouncementName)
        .text("StartTime", &An::StartTime)
        Column<An>{"EndTime", kString, Rule::C, storeEndTime, clearEndTime},
        .text("Content", &An::Content)
        .text("AnnouncementOne", &An::AnnouncementOne)
        .text("AnnouncementTwo", &An::AnnouncementTwo)
        .text("AnnouncementThree", &An::AnnouncementThree)
        .text("AnnouncementFour", &An::AnnouncementFour)
        .text("AnnouncementFive", &An::AnnouncementFive)
        .text("AnnouncementSix", &An::AnnouncementSix)
        .text("AnnoucementReward", &An::AnnoucementReward);
    return columns.setup(ctx, *rec, slot);
}

bool setup_league_entry(context_event* ctx, LeagueEntry* rec, unsigned slot) {
    static const auto columns = ColumnSet<Le>()
        .text("SignupBeginTime", &Le::SignupBeginTime, EmptyCell::Keep)
        .text("SignupEndTime", &Le::SignupEndTime, EmptyCell::Keep)
        .integer("SignupCostGold", &Le::SignupCostGold, EmptyCell::Clear)
        .integer("SignupCostElixir", &Le::SignupCostElixir, EmptyCell::Clear)
        .integer("SignupCostGem", &Le::SignupCostGem, EmptyCell::Clear)
        .integer("SignupMemberLimit", &Le::SignupMemberLimit, EmptyCell::Clear)
        .text("FightBeginTime", &Le::FightBeginTime, EmptyCell::Keep)
        .text("FightEndTime", &Le::FightEndTime, EmptyCell::Keep)
        .integer("FightGroupNumber", &Le::FightGroupNumber, EmptyCell::Clear)
        .integer("FightCountdown", &Le::FightCountdown, EmptyCell::Clear)
        listCol<&Le::RewardGoldPool, false>("RewardGoldPool"),
        listCol<&Le::RewardElixirPool, false>("RewardElixirPool"),
        listCol<&Le::RewardGemPool, false>("RewardGemPool"),
        listCol<&Le::RewardDivid, true>("RewardDivid"),
        listCol<&Le::RewardGoldRound, false>("RewardGoldRound"),
        listCol<&Le::RewardElixirRound, false>("RewardElixirRound"),
        listCol<&Le::RewardGemRound, false>("RewardGemRound"),
        .integer("PromoteRequireVictory", &Le::PromoteRequireVictory, EmptyCell::Clear)
        .integer("DemoteRequireFailure", &Le::DemoteRequireFailure, EmptyCell::Clear);
    return columns.setup(ctx, *rec, slot);
}

// `levelAndExp` points at two words: the level, then the experience.
bool setup_viplevel_entry(context_event*, uint32_t* levelAndExp, unsigned slot) {
    static const uint32_t levelHash = hashStringInsensitive("level", 0);
    static const uint32_t expHash = hashStringInsensitive("exp", 0);
    int index = slotHash(*slot) == levelHash ? 0 : slotHash(*slot) == expHash ? 1 : -1;
    if (index < 0) return true;
    if (slotType(*slot) != kInt) return false;
    levelAndExp[index] = slotEmpty(*slot) ? 0 : static_cast<uint32_t>(slotInt(*slot));
    return true;
}

// ---- row functions ----
void new_card_callback(context_event* ctx) {
    keyedRow<Ca>(
        ctx, g_cards, g_cardRows, setup_card_entry, [](const Ca& r) { return r.Id != 0 && r.Type != 0; },
        "found invalid card entry\n", [](const Ca& r) { return static_cast<uint32_t>(r.Id); },
        [](const Ca& r) { engine::log("duplicate card id:%d, type:%d\n", r.Id, r.Type); });
}

void new_shield_callback(context_event* ctx) { listRow<Sh>(ctx, g_shields, setup_shield_entry); }
void new_treasure_callback(context_event* ctx) { listRow<Tr>(ctx, g_treasure, setup_treasure_entry); }

void new_android_pay_callback(context_event* ctx) {
    keyedRow<Ap>(
        ctx, g_androidPay, g_androidPayRows, setup_android_pay_entry, [](const Ap&) { return true; }, nullptr,
        [](const Ap& r) { return r.BuyId; },
        [](const Ap& r) { engine::log("duplicate android pay entry:%d\n", r.BuyId); });
}

void new_lottery_callback(context_event* ctx) {
    keyedRow<Lo>(
        ctx, g_lottery, g_lotteryRows, setup_lottery_entry, [](const Lo& r) { return r.Id != 0; },
        "found invalid lottery entry\n", [](const Lo& r) { return r.Id; },
        [](const Lo& r) { engine::log("duplicate lottery id:%d\n", r.Id); });
}

void parse_login_reward_days(LoginRewardEntry* rec) {
    for (auto& day : rec->Days) day = LoginRewardDay{};
    // Days are separated by ";" (a ";" at the very end opens no day), prizes by ",".
    std::vector<std::string> pieces;
    std::string text = rec->RewardDay;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    for (size_t dayIndex = 0; dayIndex < pieces.size(); ++dayIndex) {
        if (dayIndex >= 7) {
            engine::log("day overflow:%d, max:%d\n", static_cast<int>(dayIndex), 7);
            return;
        }
        const std::string& piece = pieces[dayIndex];
        LoginRewardDay& day = rec->Days[dayIndex];
        size_t p = 0;
        while (p < piece.size()) {
            size_t comma = piece.find(',', p);
            if (comma == std::string::npos) comma = piece.size();
            std::string number = piece.substr(p, comma - p);
            if (!number.empty()) {
                if (day.count >= 10) {
                    engine::log("reward overflow:%d, max:%d\n", static_cast<int>(day.count), 10);
                    return;
                }
                day.reward[day.count++] = static_cast<uint32_t>(std::atoi(number.c_str()));
            }
            p = comma + 1;
        }
    }
}

void new_login_reward_callback(context_event* ctx) {
    auto rec = beginRow<Lr>(ctx, Continuation::Yes);
    if (!rec) return;
    setupRow(ctx, *rec, setup_login_reward_entry);
    parse_login_reward_days(rec.get());
    if (rec->HallLevel == 0) {
        engine::log("found invalid login reward entry\n");
        return;
    }
    if (g_loginRewards.count(rec->HallLevel)) {
        engine::log("duplicate login reward level:%d\n", rec->HallLevel);
        g_loginRewardRows.duplicate(ctx, std::move(rec));
        return;
    }
    Lr* stored = rec.release();
    g_loginRewards.emplace(stored->HallLevel, stored);
    g_loginRewardRows.stored(ctx, stored);
}

void new_charge_reward_callback(context_event* ctx) {
    auto rec = beginRow<Cr>(ctx, Continuation::No);
    if (!rec) return;
    setupRow(ctx, *rec, setup_charge_reward_entry);
    g_chargeRewards.push_back(rec.release());
}

void new_announcement_callback(context_event* ctx) {
    keyedRow<An>(
        ctx, g_announcements, g_announcementRows, setup_annoucement_entry,
        [](const An& r) { return r.Id != 0 && r.Type != 0; }, "found invalid Annoucement entry\n",
        [](const An& r) { return static_cast<uint32_t>(r.Id); },
        [](const An& r) { engine::log("duplicate Annoucement id:%d, type:%d\n", r.Id, r.Type); });
}

void new_league_callback(context_event* ctx) {
    auto rec = beginRow<Le>(ctx, Continuation::No);
    if (!rec) return;
    setupRow(ctx, *rec, setup_league_entry);
    g_league = std::move(rec);  // the last data row wins
}

void new_viplevel_callback(context_event* ctx) {
    if (ctxRow(ctx) < 5) return;
    setCtxContinuation(ctx, false);
    uint32_t row[2] = {0, 0};
    fillRow(ctx, row, setup_viplevel_entry);
    if (row[0] == 0) {
        engine::log("found invalid viplevel entry\n");
        return;
    }
    if (!g_vipLevels.emplace(row[0], row[1]).second) engine::log("duplicate viplevel:%d,%d\n", row[0], row[1]);
}

// ---- conversions ----
void convert_card_table() {
    for (auto& [k, r] : g_cards) convertTextField(r->ChineseName);
}
void convert_shield_table() {
    for (auto* r : g_shields) convertTextField(r->Name);
}
void convert_treasure_table() {
    for (auto* r : g_treasure) convertTextField(r->Name);
}
void convert_android_pay_table() {
    for (auto& [k, r] : g_androidPay) {
        convertTextField(r->Name);
        convertTextField(r->LocalDesc);
    }
}
void convert_lottery_table() {
    for (auto& [k, r] : g_lottery) convertTextField(r->ChineseName);
}
void convert_announcement_table() {
    for (auto& [k, r] : g_announcements) {
        convertTextField(r->AnouncementName);
        convertTextField(r->StartTime);
        convertTextField(r->EndTime);
        for (char* text : {r->Content, r->AnnouncementOne, r->AnnouncementTwo, r->AnnouncementThree,
                           r->AnnouncementFour, r->AnnouncementFive, r->AnnouncementSix, r->AnnoucementReward}) {
            convertTextField(text);
        }
    }
}

// ---- purges ----
void purgeCardTable() { purgeMap(g_cards); }
void purgeShieldTable() { purgeList(g_shields); }
void purgeTreasureTable() { purgeList(g_treasure); }
void purgeAndroidPayTable() { purgeMap(g_androidPay); }
void purgeLotteryTable() { purgeMap(g_lottery); }
void purgeLoginRewardTable() { purgeMap(g_loginRewards); }
void purgeChargeRewardTable() { purgeList(g_chargeRewards); }
void purgeAnnoucementTable() { purgeMap(g_announcements); }
void purgeLeagueTable() { g_league.reset(); }
void purgeVipLevelTable() { g_vipLevels.clear(); }

// ---- loads ----
bool loadCardTable(const char* dir) {
    purgeCardTable();
    bool ok = loadTable(dir, "card.csv", new_card_callback);
    g_cardRows.reset();
    convert_card_table();
    return ok;
}
bool loadShieldTable(const char* dir) {
    purgeShieldTable();
    bool ok = loadTable(dir, "shields.csv", new_shield_callback);
    convert_shield_table();
    return ok;
}
bool loadTreasureTable(const char* dir) {
    purgeTreasureTable();
    bool ok = loadTable(dir, "treasure.csv", new_treasure_callback);
    convert_treasure_table();
    return ok;
}
bool loadAndroidPay(const char* dir) {
    purgeAndroidPayTable();
    bool ok = loadTable(dir, "android_pay.csv", new_android_pay_callback);
    g_androidPayRows.reset();
    convert_android_pay_table();
    dump_android_pay_table();
    return ok;
}
bool loadLotteryTable(const char* dir) {
    purgeLotteryTable();
    bool ok = loadTable(dir, "lottery.csv", new_lottery_callback);
    g_lotteryRows.reset();
    convert_lottery_table();
    return ok;
}
bool loadLoginRewardTable(const char* dir) {
    purgeLoginRewardTable();
    bool ok = loadTable(dir, "login_reward.csv", new_login_reward_callback);
    g_loginRewardRows.reset();
    return ok;
}
bool loadChargeRewardTable(const char* dir) {
    purgeChargeRewardTable();
    bool ok = loadTable(dir, "charge_reward.csv", new_charge_reward_callback);
    dump_res_charge_reward_table();
    return ok;
}
bool loadAnnouncementTable(const char* dir) {
    purgeAnnoucementTable();
    bool ok = loadTable(dir, "announcement.csv", new_announcement_callback);
    g_announcementRows.reset();
    convert_announcement_table();
    return ok;
}
bool loadLeagueTable(const char* dir) {
    purgeLeagueTable();
    return loadTable(dir, "league.csv", new_league_callback);
}
bool loadVipLevelTable(const char* dir) {
    purgeVipLevelTable();
    return loadTable(dir, "vip.csv", new_viplevel_callback);
}

// ---- dumps ----
void dump_res_card_table() {
    for (auto& [k, r] : g_cards) {
        engine::log("card id:%d, name:%s, type:%d, exp:%d, price:%d\n", r->Id, r->getName(), r->Type, r->Exp, r->Price);
    }
}
void dump_res_shield_table() {
    for (auto* r : g_shields) engine::log("shield, name:%s, shield time:%d, diamonds:%d\n", r->getName(), r->TimeH, r->Diamonds);
}
void dump_res_treasure_table() {
    for (auto* r : g_treasure) {
        engine::log("treasure, name:%s, sell_res_type:%d, sell_percentage:%d, cost_res_type:%d\n", r->getName(),
                    r->SellResource, r->SellPercentage, r->CostResource);
    }
}
void dump_android_pay_table() {
    for (auto& [k, r] : g_androidPay) engine::log("buy id:%d, cost money:%d, gem:%d", r->BuyId, r->CostMoney, r->BuyGemNumber);
}
void dump_res_charge_reward_table() {
    for (auto* r : g_chargeRewards) {
        engine::log("rewardExpCard:%d,%d; rewardProCard:%d,%d; rewardGem:%d; rewardHero:%d", r->RewardExpCardId,
                    r->RewardExpCardNumber, r->RewardProCardId, r->RewardProCardNumber, r->RewardGem, r->RewardHero);
    }
}
void dump_res_login_reward_table() {
    for (auto& [k, r] : g_loginRewards) {
        engine::log("hall level:%d\n", r->HallLevel);
        for (int d = 0; d < 7; ++d) {
            engine::log("\tday:%d\n", d + 1);
            for (uint32_t i = 0; i < r->Days[d].count; ++i) engine::log("\t\treward:%d\n", r->Days[d].reward[i]);
        }
    }
}
void dump_res_annoucement_table() {
    for (auto& [k, r] : g_announcements) engine::log("announcement id: %d, name:%s", r->Id, r->getName());
}
void dump_res_league_table() {
    if (!g_league) return;
    engine::log("league signup:%s - %s, fight:%s - %s\n", g_league->SignupBeginTime, g_league->SignupEndTime,
                g_league->FightBeginTime, g_league->FightEndTime);
}
void dump_res_viplevel_table() {
    for (auto& [level, exp] : g_vipLevels) engine::log("viplevel entry, level:%d, exp:%d\n", level, exp);
}
void dump_res_lottery_table() {
    for (auto& [k, r] : g_lottery) (void)r;
}

// ---- lookups ----
CardEntry* findCard(uint8_t id) { return findIn(g_cards, id); }
const CardTable& getCardTable() { return g_cards; }

ShieldEntry* findShield(uint32_t seconds) {
    for (auto* r : g_shields) {
        if (r->TimeH == seconds) return r;
    }
    return nullptr;
}
const ShieldTable& getShield() { return g_shields; }

TreasureEntry* findTreasure(uint8_t sellResource, uint32_t percentage) {
    for (auto* r : g_treasure) {
        if (r->SellResource == sellResource && r->SellPercentage == percentage) return r;
    }
    return nullptr;
}
const TreasureTable& getTreasure() { return g_treasure; }

AndroidPayEntry* findAndroidPay(uint32_t buyId) { return findIn(g_androidPay, buyId); }
const AndroidPayTable& getAndroidPayTable() { return g_androidPay; }
LotteryEntry* findLottery(uint32_t id) { return findIn(g_lottery, id); }
LotteryEntry* findLottery(uint32_t, uint32_t) { return nullptr; }
const LotteryTable& getLotteryTable() { return g_lottery; }
LoginRewardEntry* findLoginReward(uint32_t hallLevel) { return findIn(g_loginRewards, hallLevel); }
const LoginRewardTable& findLoginRewardTable() { return g_loginRewards; }
ChargeRewardEntry* getChargeRewardEntry() { return g_chargeRewards.empty() ? nullptr : g_chargeRewards.front(); }
AnnouncementEntry* findAnnouncement(uint8_t id) { return findIn(g_announcements, id); }
const AnnouncementTable& getAnnouncementTable() { return g_announcements; }
LeagueEntry* findQuest() { return g_league.get(); }
bool checkSignupOpen(uint32_t) { return true; }
bool checkFightOpen(uint32_t) { return true; }
bool parseSectionArray(std::vector<uint32_t>& list, const char* text) { return parseNumberArray(list, text, 6); }
bool parsePercentageArray(std::vector<uint32_t>& list, const char* text) { return parseNumberArray(list, text, 10); }

uint32_t findNextVipLevelExp(uint32_t level) {
    auto it = g_vipLevels.find(level);
    return it == g_vipLevels.end() ? 0 : it->second;
}

}  // namespace Game
