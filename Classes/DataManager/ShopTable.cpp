/*
 * Reads the shop, card, lottery, reward, announcement, league and VIP level CSV files into private
 * tables and answers lookups in them. A load function purges its table, then hands loadCSVFile a
 * row callback; the callback begins a record, fills it through the matching setup function and its
 * column set, and stores it by key, appends it to a list or, for the league, makes it the single
 * record. Text conversion, where a table has it, follows once the whole file is read. Lookups that
 * return pointers point into these tables, so a reload or purge ends their validity.
 */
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
ChargeRewardTable g_chargeRewards;
AnnouncementTable g_announcements;
// The league file yields a single record, so this is one pointer instead of a table; it is null
// until a row has been read and after a purge.
std::unique_ptr<LeagueEntry> g_league;
// Level to experience; only the number is kept, not the row record.
std::map<uint32_t, uint32_t> g_vipLevels;

// A row of a list table that copies the previous row.
template <class R, class List, class Setup>
void listRow(context_event* ctx, List& list, Setup setup) {
    auto rec = beginRow<R>(ctx, Continuation::Yes);
    if (!rec) return;
    setupRow(ctx, *rec, setup);
    appendRow(ctx, list, std::move(rec));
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

// The cell gives hours; the field holds seconds.
void applyShieldHours(Sh& r, const field_struct* s) {
    // 8 hours are stored as 28800, the unit findShield searches by. When there is no cell the
    // field may hold the value copied from the row before, which is already in seconds and must
    // not be multiplied again.
    if (s) r.TimeH = static_cast<uint32_t>(s->value.i) * 3600u;
}

// Stored with one blank in front of the cell's text.
void applyEndTime(An& r, const field_struct* s) {
    // An empty cell gives a fully empty string, without the leading blank.
    if (!s) {
        r.EndTime[0] = '\0';
        return;
    }
    r.EndTime[0] = ' ';
    // The text starts at the second byte, so one byte less is available: a field of 32 bytes would
    // pass 31 as the size.
    Base::copyBounded(r.EndTime + 1, sizeof r.EndTime - 1, cellText(s));
}

template <size_t I>
void applyWeight(Lo& r, const field_struct* s) {
    r.WeightHall[I] = s ? static_cast<uint32_t>(s->value.i) : 0;
}

// A list of numbers; an empty cell, or a text that does not parse, leaves the field unchanged.
template <auto M, bool Percent>
void applyNumberList(Le& r, const field_struct* s) {
    if (!s) return;
    // Parsing goes into a local list, and the field is replaced only after success; the parsers
    // append, so handing them the field itself would add to what it already holds.
    std::vector<uint32_t> list;
    bool ok = Percent ? parsePercentageArray(list, cellText(s)) : parseSectionArray(list, cellText(s));
    if (ok) r.*M = std::move(list);
}

// A schedule time; an empty cell leaves the field unchanged, a bad text is logged by the parser
// and changes nothing.
template <Timestamp Le::*M>
void applyTimestamp(Le& r, const field_struct* s) {
    if (s) (r.*M).parse(cellText(s));
}

// Splits `text` at the first `n - 1` commas into n unsigned numbers.
bool parseNumberArray(std::vector<uint32_t>& list, const char* text, int n) {
    char copy[960];
    Base::copyBounded(copy, sizeof copy, text ? text : "");
    int commas = 0;
    // The commas are counted before anything is appended, so a refused text leaves the list
    // untouched.
    for (const char* p = copy; *p; ++p) commas += *p == ',';
    if (commas < n - 1) {
        engine::log("format error:%s", copy);
        return false;
    }
    const char* p = copy;
    for (int i = 0; i < n; ++i) {
        list.push_back(static_cast<uint32_t>(std::strtoul(p, nullptr, 10)));
        const char* comma = std::strchr(p, ',');
        // Steps past the comma; after a last number without one, p moves to the terminator and not
        // beyond it, so p stays inside copy.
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
    // The column set is built on the first call and shared by later ones, so it must not depend on
    // the row at hand. An unlisted word in Type becomes 0, and new_card_callback then refuses the
    // row.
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
                                    .custom("TimeH", kCSVTypeInt, applyShieldHours, EmptyCell::Keep)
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
    // Ten columns go into one array, with an instance of applyWeight for each, because the index
    // has to be fixed in the function itself: an apply function receives only the record and the
    // cell.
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
                                    .custom("WeightHall_1", kCSVTypeInt, applyWeight<0>)
                                    .custom("WeightHall_2", kCSVTypeInt, applyWeight<1>)
                                    .custom("WeightHall_3", kCSVTypeInt, applyWeight<2>)
                                    .custom("WeightHall_4", kCSVTypeInt, applyWeight<3>)
                                    .custom("WeightHall_5", kCSVTypeInt, applyWeight<4>)
                                    .custom("WeightHall_6", kCSVTypeInt, applyWeight<5>)
                                    .custom("WeightHall_7", kCSVTypeInt, applyWeight<6>)
                                    .custom("WeightHall_8", kCSVTypeInt, applyWeight<7>)
                                    .custom("WeightHall_9", kCSVTypeInt, applyWeight<8>)
                                    .custom("WeightHall_10", kCSVTypeInt, applyWeight<9>)
                                    .text("Description", &Lo::Description);
    return columns.setup(ctx, *rec, slot);
}

bool setup_login_reward_entry(context_event* ctx, LoginRewardEntry* rec, unsigned slot) {
    // RewardDay is only stored as text here. parse_login_reward_days splits it into Days once the
    // whole row is read.
    static const auto columns = ColumnSet<Lr>()
                                    .integer("HallLevel", &Lr::HallLevel, EmptyCell::Keep)
                                    .text("RewardDay", &Lr::RewardDay, EmptyCell::Keep);
    return columns.setup(ctx, *rec, slot);
}

bool setup_charge_reward_entry(context_event* ctx, ChargeRewardEntry* rec, unsigned slot) {
    static const auto columns =
        ColumnSet<Cr>()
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
    // These strings are the names sought in the file, so a spelling such as AnouncementName or
    // AnnoucementReward can change only together with announcement.csv. EndTime goes through
    // applyEndTime for its leading blank.
    static const auto columns = ColumnSet<An>()
                                    .integer("Id", &An::Id, EmptyCell::Keep)
                                    .word("Type", &An::Type, hash_anouncement_type, EmptyCell::Keep)
                                    .text("AnouncementName", &An::AnouncementName)
                                    .text("StartTime", &An::StartTime)
                                    .custom("EndTime", kCSVTypeString, applyEndTime)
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
    // Of the seven number lists only RewardDivid is read as percentages, with ten numbers; the
    // other six take six numbers each. A schedule time or list whose cell is empty keeps what the
    // record holds, while the plain numbers are marked to be cleared.
    static const auto columns =
        ColumnSet<Le>()
            .custom("SignupBeginTime", kCSVTypeString, applyTimestamp<&Le::SignupBeginTime>, EmptyCell::Keep)
            .custom("SignupEndTime", kCSVTypeString, applyTimestamp<&Le::SignupEndTime>, EmptyCell::Keep)
            .integer("SignupCostGold", &Le::SignupCostGold, EmptyCell::Clear)
            .integer("SignupCostElixir", &Le::SignupCostElixir, EmptyCell::Clear)
            .integer("SignupCostGem", &Le::SignupCostGem, EmptyCell::Clear)
            .integer("SignupMemberLimit", &Le::SignupMemberLimit, EmptyCell::Clear)
            .custom("FightBeginTime", kCSVTypeString, applyTimestamp<&Le::FightBeginTime>, EmptyCell::Keep)
            .custom("FightEndTime", kCSVTypeString, applyTimestamp<&Le::FightEndTime>, EmptyCell::Keep)
            .integer("FightGroupNumber", &Le::FightGroupNumber, EmptyCell::Clear)
            .integer("FightCountdown", &Le::FightCountdown, EmptyCell::Clear)
            .custom("RewardGoldPool", kCSVTypeString, applyNumberList<&Le::RewardGoldPool, false>,
                    EmptyCell::Keep)
            .custom("RewardElixirPool", kCSVTypeString, applyNumberList<&Le::RewardElixirPool, false>,
                    EmptyCell::Keep)
            .custom("RewardGemPool", kCSVTypeString, applyNumberList<&Le::RewardGemPool, false>,
                    EmptyCell::Keep)
            .custom("RewardDivid", kCSVTypeString, applyNumberList<&Le::RewardDivid, true>, EmptyCell::Keep)
            .custom("RewardGoldRound", kCSVTypeString, applyNumberList<&Le::RewardGoldRound, false>,
                    EmptyCell::Keep)
            .custom("RewardElixirRound", kCSVTypeString, applyNumberList<&Le::RewardElixirRound, false>,
                    EmptyCell::Keep)
            .custom("RewardGemRound", kCSVTypeString, applyNumberList<&Le::RewardGemRound, false>,
                    EmptyCell::Keep)
            .integer("PromoteRequireVictory", &Le::PromoteRequireVictory, EmptyCell::Clear)
            .integer("DemoteRequireFailure", &Le::DemoteRequireFailure, EmptyCell::Clear);
    return columns.setup(ctx, *rec, slot);
}

bool setup_viplevel_entry(context_event* ctx, VipLevelRow* rec, unsigned slot) {
    static const auto columns =
        ColumnSet<VipLevelRow>().integer("level", &VipLevelRow::level).integer("exp", &VipLevelRow::exp);
    return columns.setup(ctx, *rec, slot);
}

// ---- row functions ----
void new_card_callback(context_event* ctx) {
    // A card needs an id and a listed type. Id is widened to the map's key type, but findCard
    // takes a byte, so only ids up to 255 can be looked up.
    keyedRow<Ca>(
        ctx, Continuation::Yes, g_cards, setup_card_entry,
        [](const Ca& r) { return r.Id != 0 && r.Type != 0; }, "found invalid card entry\n",
        [](const Ca& r) { return static_cast<uint32_t>(r.Id); },
        [](const Ca& r) { engine::log("duplicate card id:%d, type:%d\n", r.Id, r.Type); });
}

// Shields and treasures are stored without a key or a check, so they are kept as lists and
// searched row by row.
void new_shield_callback(context_event* ctx) { listRow<Sh>(ctx, g_shields, setup_shield_entry); }
void new_treasure_callback(context_event* ctx) { listRow<Tr>(ctx, g_treasure, setup_treasure_entry); }

void new_android_pay_callback(context_event* ctx) {
    // Every row passes the check, which is why there is no message for a refused one. A BuyId of 0
    // is therefore a key like any other.
    keyedRow<Ap>(
        ctx, Continuation::Yes, g_androidPay, setup_android_pay_entry, [](const Ap&) { return true; },
        nullptr, [](const Ap& r) { return r.BuyId; },
        [](const Ap& r) { engine::log("duplicate android pay entry:%d\n", r.BuyId); });
}

void new_lottery_callback(context_event* ctx) {
    keyedRow<Lo>(
        ctx, Continuation::Yes, g_lottery, setup_lottery_entry, [](const Lo& r) { return r.Id != 0; },
        "found invalid lottery entry\n", [](const Lo& r) { return r.Id; },
        [](const Lo& r) { engine::log("duplicate lottery id:%d\n", r.Id); });
}

// Example: "5,6;;7" gives day 1 the prizes 5 and 6, leaves day 2 empty and gives day 3 the prize
// 7; days 4 to 7 stay empty. An empty day keeps its place, while an empty prize, as in "5,,6", is
// skipped and takes none.
void parse_login_reward_days(LoginRewardEntry* rec) {
    // The record may start as a copy of the row before, Days included; without this reset its
    // prizes would be added after the old ones.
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
        // Days has seven places; an eighth day is logged and the seven before it stay filled.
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
                // reward has ten places. An eleventh prize ends the whole parse, not just the day:
                // the ten stored stay, and the days after this one are left empty.
                if (day.count >= 10) {
                    engine::log("reward overflow:%d, max:%d\n", static_cast<int>(day.count), 10);
                    return;
                }
                day.reward[day.count++] = static_cast<uint32_t>(cellNumber(number.c_str()));
            }
            p = comma + 1;
        }
    }
}

void new_login_reward_callback(context_event* ctx) {
    auto rec = beginRow<Lr>(ctx, Continuation::Yes);
    if (!rec) return;
    setupRow(ctx, *rec, setup_login_reward_entry);
    // Has to follow setupRow, which fills the RewardDay text that is split here.
    parse_login_reward_days(rec.get());
    if (rec->HallLevel == 0) {
        engine::log("found invalid login reward entry\n");
        return;
    }
    // Copied out first because std::move(rec) in the same call may already have emptied rec when
    // another argument is evaluated.
    uint32_t level = rec->HallLevel;
    storeRow(ctx, g_loginRewards, level, std::move(rec),
             [](const Lr& r) { engine::log("duplicate login reward level:%d\n", r.HallLevel); });
}

void new_charge_reward_callback(context_event* ctx) {
    // Rows do not continue one another here and none is checked; getChargeRewardEntry hands out
    // just the first.
    auto rec = beginRow<Cr>(ctx, Continuation::No);
    if (!rec) return;
    setupRow(ctx, *rec, setup_charge_reward_entry);
    appendRow(ctx, g_chargeRewards, std::move(rec));
}

void new_announcement_callback(context_event* ctx) {
    keyedRow<An>(
        ctx, Continuation::Yes, g_announcements, setup_annoucement_entry,
        [](const An& r) { return r.Id != 0 && r.Type != 0; }, "found invalid Annoucement entry\n",
        [](const An& r) { return static_cast<uint32_t>(r.Id); },
        [](const An& r) { engine::log("duplicate Annoucement id:%d, type:%d\n", r.Id, r.Type); });
}

void new_league_callback(context_event* ctx) {
    auto rec = beginRow<Le>(ctx, Continuation::No);
    if (!rec) return;
    setupRow(ctx, *rec, setup_league_entry);
    // Replacing the pointer frees the record of an earlier row, so an address taken from
    // findQuest() before a load must not be kept.
    g_league = std::move(rec);  // the last data row wins
}

void new_viplevel_callback(context_event* ctx) {
    // The two member pointers tell the helper which field is the key and which the number stored
    // under it.
    levelNumberRow(ctx, g_vipLevels, setup_viplevel_entry, &VipLevelRow::level, &VipLevelRow::exp,
                   "found invalid viplevel entry\n",
                   [](const VipLevelRow& r) { engine::log("duplicate viplevel:%d,%d\n", r.level, r.exp); });
}

// ---- conversions ----
void convert_card_table() {
    // Only the Chinese name is converted, and only after the whole file is read: a row can start
    // as a copy of the one before, and converting row by row would convert copied text twice.
    for (auto& [k, r] : g_cards) convertTextField(r->ChineseName);
}
void convert_shield_table() {
    for (auto& r : g_shields) convertTextField(r->Name);
}
void convert_treasure_table() {
    for (auto& r : g_treasure) convertTextField(r->Name);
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
        // The braced list needs all eight pointers to have one type, so these fields must share
        // one declared type, array size included; a field of another type needs a call of its own,
        // as the three above have.
        for (auto* text :
             {&r->Content, &r->AnnouncementOne, &r->AnnouncementTwo, &r->AnnouncementThree,
              &r->AnnouncementFour, &r->AnnouncementFive, &r->AnnouncementSix, &r->AnnoucementReward}) {
            convertTextField(*text);
        }
    }
}

// ---- purges ----
void purgeCardTable() { g_cards.clear(); }
// Clearing a table destroys its records, and every pointer a lookup returned from it becomes
// invalid.
void purgeShieldTable() { g_shields.clear(); }
void purgeTreasureTable() { g_treasure.clear(); }
void purgeAndroidPayTable() { g_androidPay.clear(); }
void purgeLotteryTable() { g_lottery.clear(); }
void purgeLoginRewardTable() { g_loginRewards.clear(); }
void purgeChargeRewardTable() { g_chargeRewards.clear(); }
void purgeAnnoucementTable() { g_announcements.clear(); }
void purgeLeagueTable() { g_league.reset(); }
void purgeVipLevelTable() { g_vipLevels.clear(); }

// ---- loads ----
bool loadCardTable(const char* dir) {
    // Purging comes first: rows left from an earlier load would clash with the new ones as
    // duplicates and would go through the conversion a second time. The conversion also runs when
    // loadCSVFile fails, on whatever rows were stored by then.
    purgeCardTable();
    bool ok = loadCSVFile(dir, "card.csv", new_card_callback);
    convert_card_table();
    return ok;
}
bool loadShieldTable(const char* dir) {
    purgeShieldTable();
    bool ok = loadCSVFile(dir, "shields.csv", new_shield_callback);
    convert_shield_table();
    return ok;
}
bool loadTreasureTable(const char* dir) {
    purgeTreasureTable();
    bool ok = loadCSVFile(dir, "treasure.csv", new_treasure_callback);
    convert_treasure_table();
    return ok;
}
bool loadAndroidPay(const char* dir) {
    purgeAndroidPayTable();
    bool ok = loadCSVFile(dir, "android_pay.csv", new_android_pay_callback);
    convert_android_pay_table();
    dump_android_pay_table();
    return ok;
}
bool loadLotteryTable(const char* dir) {
    purgeLotteryTable();
    bool ok = loadCSVFile(dir, "lottery.csv", new_lottery_callback);
    convert_lottery_table();
    return ok;
}
bool loadLoginRewardTable(const char* dir) {
    purgeLoginRewardTable();
    // The loaded columns are a level and a list of numbers, so there is no text to convert.
    bool ok = loadCSVFile(dir, "login_reward.csv", new_login_reward_callback);
    return ok;
}
bool loadChargeRewardTable(const char* dir) {
    purgeChargeRewardTable();
    bool ok = loadCSVFile(dir, "charge_reward.csv", new_charge_reward_callback);
    dump_res_charge_reward_table();
    return ok;
}
bool loadAnnouncementTable(const char* dir) {
    purgeAnnoucementTable();
    bool ok = loadCSVFile(dir, "announcement.csv", new_announcement_callback);
    convert_announcement_table();
    return ok;
}
bool loadLeagueTable(const char* dir) {
    purgeLeagueTable();
    // After the purge a file that cannot be read leaves no league at all, and findQuest() then
    // returns null.
    return loadCSVFile(dir, "league.csv", new_league_callback);
}
bool loadVipLevelTable(const char* dir) {
    purgeVipLevelTable();
    return loadCSVFile(dir, "vip.csv", new_viplevel_callback);
}

// ---- dumps ----
void dump_res_card_table() {
    for (auto& [k, r] : g_cards) {
        engine::log("card id:%d, name:%s, type:%d, exp:%d, price:%d\n", r->Id, r->getName(), r->Type, r->Exp,
                    r->Price);
    }
}
void dump_res_shield_table() {
    for (auto& r : g_shields)
        engine::log("shield, name:%s, shield time:%d, diamonds:%d\n", r->getName(), r->TimeH, r->Diamonds);
}
void dump_res_treasure_table() {
    for (auto& r : g_treasure) {
        engine::log("treasure, name:%s, sell_res_type:%d, sell_percentage:%d, cost_res_type:%d\n",
                    r->getName(), r->SellResource, r->SellPercentage, r->CostResource);
    }
}
void dump_android_pay_table() {
    for (auto& [k, r] : g_androidPay)
        engine::log("buy id:%d, cost money:%d, gem:%d", r->BuyId, r->CostMoney, r->BuyGemNumber);
}
void dump_res_charge_reward_table() {
    for (auto& r : g_chargeRewards) {
        engine::log("rewardExpCard:%d,%d; rewardProCard:%d,%d; rewardGem:%d; rewardHero:%d",
                    r->RewardExpCardId, r->RewardExpCardNumber, r->RewardProCardId, r->RewardProCardNumber,
                    r->RewardGem, r->RewardHero);
    }
}
void dump_res_login_reward_table() {
    for (auto& [k, r] : g_loginRewards) {
        engine::log("hall level:%d\n", r->HallLevel);
        // Seven days are printed whatever the text held, an unfilled one as a bare heading; the
        // inner loop stops at count because places beyond it hold no prize.
        for (int d = 0; d < 7; ++d) {
            engine::log("\tday:%d\n", d + 1);
            for (uint32_t i = 0; i < r->Days[d].count; ++i)
                engine::log("\t\treward:%d\n", r->Days[d].reward[i]);
        }
    }
}
void dump_res_annoucement_table() {
    for (auto& [k, r] : g_announcements) engine::log("announcement id: %d, name:%s", r->Id, r->getName());
}
void dump_res_league_table() {
    // The list below takes addresses inside the record, so it needs one to exist.
    if (!g_league) return;
    engine::log("league signup, fight:\n");
    for (const Timestamp* t : {&g_league->SignupBeginTime, &g_league->SignupEndTime,
                               &g_league->FightBeginTime, &g_league->FightEndTime})
        t->print();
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

// The length must match exactly and is given in seconds: a row whose cell says 24 is found by
// 86400, not by 24. The first matching row wins; null when there is none.
ShieldEntry* findShield(uint32_t seconds) {
    for (auto& r : g_shields) {
        if (r->TimeH == seconds) return r.get();
    }
    return nullptr;
}
const ShieldTable& getShield() { return g_shields; }

TreasureEntry* findTreasure(uint8_t sellResource, uint32_t percentage) {
    for (auto& r : g_treasure) {
        if (r->SellResource == sellResource && r->SellPercentage == percentage) return r.get();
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
ChargeRewardEntry* getChargeRewardEntry() {
    // front() must not be called on an empty list, so that case gives null.
    return g_chargeRewards.empty() ? nullptr : g_chargeRewards.front().get();
}
// A byte is wide enough for ids up to 255; a larger number is cut to its low eight bits by the
// conversion, so 257 would ask for id 1.
AnnouncementEntry* findAnnouncement(uint8_t id) { return findIn(g_announcements, id); }
const AnnouncementTable& getAnnouncementTable() { return g_announcements; }
// Returns the league record, or null before a row is loaded. With no arguments it is a different
// overload from the quest lookup findQuest(questId, node).
LeagueEntry* findQuest() { return g_league.get(); }
bool checkSignupOpen(uint32_t) { return true; }
bool checkFightOpen(uint32_t) { return true; }
// Six numbers, so at least five commas; the numbers are appended to list, and false leaves it as
// it was.
bool parseSectionArray(std::vector<uint32_t>& list, const char* text) {
    return parseNumberArray(list, text, 6);
}
// Ten numbers, so at least nine commas. The values are taken as whole numbers: a "%" sign after
// the digits is passed over, as strtoul stops at it, and "2.5" reads as 2.
bool parsePercentageArray(std::vector<uint32_t>& list, const char* text) {
    return parseNumberArray(list, text, 10);
}

// Asks for the row of level itself, without adding one, so the answer is the exp cell stated
// beside that level.
uint32_t findNextVipLevelExp(uint32_t level) { return numberAt(g_vipLevels, level); }

}  // namespace Game
