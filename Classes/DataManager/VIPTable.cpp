#include "DataManager/VIPTable.h"

#include "DataManager/TableBinding.h"

namespace Game {

using namespace table;

VIPDescTable res_vip_desc_table;

namespace {

VIPTable g_vip;
RowHolder<VIPEntry> g_vipRows;

using V = VIPEntry;
using VD = VIPDescEntry;

}  // namespace

const char* VIPDescEntry::getDesc(int part) const {
    switch (part) {
        case 0: return DescPrefix;
        case 1: return DescReward;
        case 2: return DescSuffix;
        default: return nullptr;
    }
}

bool setup_vip_entry(context_event* ctx, VIPEntry* rec, field_struct* slot) {
    // An empty cell never writes: it keeps the value copied from the previous row.
    static const ColumnSet<V> columns{
        intCol<&V::Level>("Level", Rule::N),
        intCol<&V::ContinueTime>("ContinueTime", Rule::N),
        intCol<&V::Price>("Price", Rule::N),
        intCol<&V::Gem>("Gem", Rule::N),
        intCol<&V::Population>("Population", Rule::N),
        intCol<&V::CardTimes>("CardTimes", Rule::N),
        intCol<&V::SoldierTimes>("SoldierTimes", Rule::N),
        intCol<&V::HeroTimes>("HeroTimes", Rule::N),
        boolCol<&V::AutoArmy>("AutoArmy", Rule::N),
        intCol<&V::BuyId>("BuyId", Rule::N),
        floatCol<&V::ExtraRewardGold>("ExtraRewardGold", Rule::N),
        floatCol<&V::ExtraRewardElixir>("ExtraRewardElixir", Rule::N),
        textCol<&V::Icon>("Icon", Rule::N),
        textCol<&V::VIPCard>("VIPCard", Rule::N),
        textCol<&V::VipName>("VipName", Rule::N),
        textCol<&V::CardName>("CardName", Rule::N),
    };
    return columns.setup(ctx, *rec, *slot);
}

bool setup_vip_desc_entry(context_event* ctx, VIPDescEntry* rec, field_struct* slot) {
    static const ColumnSet<VD> columns{
        intCol<&VD::Level>("Level", Rule::N),
        textCol<&VD::DescPrefix>("DescPrefix"),
        textCol<&VD::DescReward>("DescReward"),
        textCol<&VD::DescSuffix>("DescSuffix"),
    };
    return columns.setup(ctx, *rec, *slot);
}

void new_vip_callback(context_event* ctx) {
    if (ctxRow(ctx) < 5) return;
    auto rec = beginRow<V>(ctx, true, true);
    fillRow(ctx, rec.get(), setup_vip_entry);
    if (rec->Level == 0) {
        engine::log("found invalid vip entry\n");
        return;
    }
    if (g_vip.count(rec->Level)) {
        engine::log("duplicate vip level:%d\n", rec->Level);
        g_vipRows.duplicate(ctx, std::move(rec));
        return;
    }
    V* stored = rec.release();
    g_vip.emplace(stored->Level, stored);
    g_vipRows.stored(ctx, stored);
}

void new_vip_desc_callback(context_event* ctx) {
    if (ctxRow(ctx) < 5) return;
    auto rec = beginRow<VD>(ctx, true, true);
    fillRow(ctx, rec.get(), setup_vip_desc_entry);
    if (rec->Level == 0) {
        engine::log("found invalid vip entry\n");
        return;
    }
    VD* stored = rec.release();
    res_vip_desc_table.push_back(stored);
    setCtxPrevious(ctx, stored);
}

void convert_vip_table() {
    for (auto& [k, r] : g_vip) {
        convertField(r->VipName, sizeof r->VipName);
        convertField(r->CardName, sizeof r->CardName);
    }
}

void convert_vip_desc_table() {
    for (auto* r : res_vip_desc_table) {
        convertField(r->DescPrefix, sizeof r->DescPrefix);
        convertField(r->DescReward, sizeof r->DescReward);
        convertField(r->DescSuffix, sizeof r->DescSuffix);
    }
}

void purgeVIPTable() {
    for (auto& [k, r] : g_vip) delete r;
    g_vip.clear();
}

void purgeVIPDescTable() {
    for (auto* r : res_vip_desc_table) delete r;
    res_vip_desc_table.clear();
}

bool loadVIPTable(const char* dir) {
    purgeVIPTable();
    bool ok = loadTable(dir, "vip.csv", new_vip_callback);
    g_vipRows.reset();
    convert_vip_table();
    return ok;
}

bool loadVIPDescTable(const char* dir) {
    purgeVIPDescTable();
    bool ok = loadTable(dir, "vip-text.csv", new_vip_desc_callback);
    convert_vip_desc_table();
    return ok;
}

VIPEntry* findVIP(unsigned level) {
    auto it = g_vip.find(level);
    return it == g_vip.end() ? nullptr : it->second;
}

const VIPTable& findVIPTable() { return g_vip; }

std::vector<VIPDescEntry*> findVIPDesc(unsigned level) {
    std::vector<VIPDescEntry*> out;
    for (auto* r : res_vip_desc_table) {
        if (r->Level == level) out.push_back(r);
    }
    return out;
}

const VIPDescTable& findVIPDescTable() { return res_vip_desc_table; }

}  // namespace Game
