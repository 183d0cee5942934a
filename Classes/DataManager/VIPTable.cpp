/*
 * Fills the two VIP tables from CSV and answers lookups by level. Each load empties its container,
 * passes a row callback to the CSV loader, and converts the text fields once the rows are in.
 * Level rows go into a map with one entry per level; description rows go into a vector, where
 * several lines may share a level. Both containers own their entries, so a pointer handed out by a
 * lookup dies with the next load or purge of that table.
 */
#include "DataManager/VIPTable.h"

#include "DataManager/TableCommon.h"

namespace Game {

using namespace table;

VIPDescTable res_vip_desc_table;

namespace {

// Keyed by the entry's own Level. Code outside this file reads it through findVIP and
// findVIPTable.
VIPTable g_vip;

using V = VIPEntry;
using VD = VIPDescEntry;

}  // namespace

// The result points into the entry's own arrays and lives as long as the entry. A part that was
// never filled gives "", not null.
const char* VIPDescEntry::getDesc(int part) const {
    switch (part) {
        case 0:
            return DescPrefix;
        case 1:
            return DescReward;
        case 2:
            return DescSuffix;
        default:
            return nullptr;
    }
}

// The column set is built on the first call and reused for later rows. Level is kept on an empty
// cell like the rest.
bool setup_vip_entry(context_event* ctx, VIPEntry* rec, unsigned slot) {
    // An empty cell never writes: it keeps the value copied from the previous row.
    static const auto columns = ColumnSet<V>()
                                    .integer("Level", &V::Level, EmptyCell::Keep)
                                    .integer("ContinueTime", &V::ContinueTime, EmptyCell::Keep)
                                    .integer("Price", &V::Price, EmptyCell::Keep)
                                    .integer("Gem", &V::Gem, EmptyCell::Keep)
                                    .integer("Population", &V::Population, EmptyCell::Keep)
                                    .integer("CardTimes", &V::CardTimes, EmptyCell::Keep)
                                    .integer("SoldierTimes", &V::SoldierTimes, EmptyCell::Keep)
                                    .integer("HeroTimes", &V::HeroTimes, EmptyCell::Keep)
                                    .boolean("AutoArmy", &V::AutoArmy, EmptyCell::Keep)
                                    .integer("BuyId", &V::BuyId, EmptyCell::Keep)
                                    .real("ExtraRewardGold", &V::ExtraRewardGold, EmptyCell::Keep)
                                    .real("ExtraRewardElixir", &V::ExtraRewardElixir, EmptyCell::Keep)
                                    .text("Icon", &V::Icon, EmptyCell::Keep)
                                    .text("VIPCard", &V::VIPCard, EmptyCell::Keep)
                                    .text("VipName", &V::VipName, EmptyCell::Keep)
                                    .text("CardName", &V::CardName, EmptyCell::Keep);
    return columns.setup(ctx, *rec, slot);
}

// Only Level asks for EmptyCell::Keep; the three texts use the column set's default. A line with a
// blank Level cell therefore stays with the level of the line it was copied from.
bool setup_vip_desc_entry(context_event* ctx, VIPDescEntry* rec, unsigned slot) {
    static const auto columns = ColumnSet<VD>()
                                    .integer("Level", &VD::Level, EmptyCell::Keep)
                                    .text("DescPrefix", &VD::DescPrefix)
                                    .text("DescReward", &VD::DescReward)
                                    .text("DescSuffix", &VD::DescSuffix);
    return columns.setup(ctx, *rec, slot);
}

// An entry starts with Level 0, so a row that never received a level fails the check and is
// dropped with a log line.
void new_vip_callback(context_event* ctx) {
    keyedRow<V>(
        ctx, Continuation::Yes, g_vip, setup_vip_entry, [](const V& r) { return r.Level != 0; },
        "found invalid vip entry\n", [](const V& r) { return r.Level; },
        [](const V& r) { engine::log("duplicate vip level:%d\n", r.Level); });
}

// Does by hand what keyedRow does for the map, because a vector has no key: a second line for
// level 3 is another line of text, not a duplicate to report.
void new_vip_desc_callback(context_event* ctx) {
    auto rec = beginRow<VD>(ctx, Continuation::Yes);
    if (!rec) return;
    setupRow(ctx, *rec, setup_vip_desc_entry);
    if (rec->Level == 0) {
        engine::log("found invalid vip entry\n");
        return;
    }
    appendRow(ctx, res_vip_desc_table, std::move(rec));
}

// Rewrites the names in place over the whole map; Icon and VIPCard stay as they were read.
void convert_vip_table() {
    for (auto& [k, r] : g_vip) {
        convertTextField(r->VipName);
        convertTextField(r->CardName);
    }
}

void convert_vip_desc_table() {
    for (auto& r : res_vip_desc_table) {
        convertTextField(r->DescPrefix);
        convertTextField(r->DescReward);
        convertTextField(r->DescSuffix);
    }
}

void purgeVIPTable() { g_vip.clear(); }

void purgeVIPDescTable() { res_vip_desc_table.clear(); }

// The purge comes first, so a failed load leaves no entries of the previous one. The conversion
// runs even when the load reports failure, so rows that did get in are converted too.
bool loadVIPTable(const char* dir) {
    purgeVIPTable();
    bool ok = loadCSVFile(dir, "vip.csv", new_vip_callback);
    convert_vip_table();
    return ok;
}

bool loadVIPDescTable(const char* dir) {
    purgeVIPDescTable();
    bool ok = loadCSVFile(dir, "vip-text.csv", new_vip_desc_callback);
    convert_vip_desc_table();
    return ok;
}

VIPEntry* findVIP(unsigned level) { return findIn(g_vip, level); }

const VIPTable& findVIPTable() { return g_vip; }

// Scans the whole table, since lines are not indexed by level, and keeps table order. A level
// without lines gives an empty vector; the pointers in it are borrowed from the table.
std::vector<VIPDescEntry*> findVIPDesc(unsigned level) {
    std::vector<VIPDescEntry*> out;
    for (auto& r : res_vip_desc_table) {
        if (r->Level == level) out.push_back(r.get());
    }
    return out;
}

const VIPDescTable& findVIPDescTable() { return res_vip_desc_table; }

}  // namespace Game
