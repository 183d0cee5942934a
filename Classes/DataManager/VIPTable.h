// VIP tables ("vip.csv" levels and "vip-text.csv" description lines).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Game {

// Declared only, as the functions below take it by pointer; includers need no CSV loader header.
struct context_event;

// One level's row. Stored entries have a nonzero Level, because the row callback drops the others.
struct VIPEntry {
    uint32_t Level = 0;
    uint32_t ContinueTime = 0;
    uint32_t Price = 0;
    uint32_t Gem = 0;
    uint32_t Population = 0;
    uint32_t CardTimes = 0;
    uint32_t SoldierTimes = 0;
    uint32_t HeroTimes = 0;
    uint32_t AutoArmy = 0;  // 0 or 1
    uint32_t BuyId = 0;     // android_pay.csv row that sells the level
    float ExtraRewardGold = 0;
    float ExtraRewardElixir = 0;
    // Room for 31 bytes of text and the terminator in each array; the conversion of VipName and
    // CardName works within the same array.
    char Icon[32] = {};
    char VIPCard[32] = {};
    char VipName[32] = {};
    char CardName[32] = {};
};

// The three texts take 3 * 1024 = 3072 bytes per line. The table holds entries by unique_ptr, so
// when the vector grows only the pointers move and entries keep their address.
struct VIPDescEntry {
    uint32_t Level = 0;
    char DescPrefix[1024] = {};
    char DescReward[1024] = {};
    char DescSuffix[1024] = {};

    // 0 prefix, 1 reward, 2 suffix; null otherwise.
    const char* getDesc(int part) const;
};

using VIPTable = std::map<uint32_t, std::unique_ptr<VIPEntry>>;
using VIPDescTable = std::vector<std::unique_ptr<VIPDescEntry>>;

extern VIPDescTable res_vip_desc_table;

bool loadVIPTable(const char* dir);
bool loadVIPDescTable(const char* dir);
VIPEntry* findVIP(unsigned level);
const VIPTable& findVIPTable();
std::vector<VIPDescEntry*> findVIPDesc(unsigned level);
const VIPDescTable& findVIPDescTable();
void purgeVIPTable();
void purgeVIPDescTable();
bool setup_vip_entry(context_event* ctx, VIPEntry* rec, unsigned slot);
bool setup_vip_desc_entry(context_event* ctx, VIPDescEntry* rec, unsigned slot);
void new_vip_callback(context_event* ctx);
void new_vip_desc_callback(context_event* ctx);
void convert_vip_table();
void convert_vip_desc_table();

}  // namespace Game
