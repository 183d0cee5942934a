/*
 * Turns plain structs into the byte layouts of the server's messages, and turns request frames
 * back into readable log lines. The encoders append fields to a Payload in wire order, so the
 * order of the calls is the format, and runs of zeros stand in for fields that are not filled.
 * Most lists go through arrayOf, which puts a 16-bit count before the records. The request half
 * works from a table of ids, field names and offsets, which requestLine walks to print a frame.
 */
#include "ServerRecords.h"

#include <cstdio>

namespace devserver {

Bytes serverTime(uint32_t now) { return Payload().u32(now); }

// Short form for callers that only know the identity; the remaining fields go out with the
// defaults of UserFields, such as level 1 and no shield.
Bytes userBase(const std::string& uuid, uint32_t uid, const std::string& name) {
    UserFields u;
    u.uuid = uuid;
    u.uid = uid;
    u.name = name;
    return userBase(u);
}

Bytes userBase(const UserFields& u) {
    Payload p;
    // The widths must add up to 276 bytes: 97 on this line, 12 and 51 on the next two, then 16, 96
    // and 4. A field added here has to take its bytes from a neighbouring run of zeros.
    p.text(u.uuid, 64).u32(u.uid).text(u.name, 25).u8(u.level).u8(u.gender).u16(u.exp);
    p.u32(static_cast<uint32_t>(u.trophies)).u32(static_cast<uint32_t>(u.gems)).u32(u.shieldEnd);
    p.u8(u.totalBuilders).u8(u.idleBuilders).zeros(49);
    p.u32(u.loginTime).u32(u.logoutTime).zeros(8);
    p.zeros(96);  // passport: none bound
    p.u32(u.flags);
    return p.bytes();
}

namespace {

// The 16-bit count of an array message, then `put` for each record.
template <class R, class Put>
Bytes arrayOf(const std::vector<R>& records, Put&& put) {
    Payload p;
    // The count is cut to 16 bits while the loop writes every record, so a list has to stay within
    // 65535 entries for the two to agree.
    p.u16(static_cast<uint16_t>(records.size()));
    for (const R& r : records) put(p, r);
    return p.bytes();
}

// Keeps the bit pattern: -3 goes out as 0xFD, and a reader that takes the byte as signed gets -3
// back.
uint8_t signedByte(int8_t v) { return static_cast<uint8_t>(v); }

// Writes 75 bytes, 38 for the player and 37 for the empty clan. battleLogList calls it twice a
// record, so a change of width here moves the fields of a log by twice as much.
void logPlayer(Payload& p, const LogPlayer& side) {
    p.u32(side.uid).text(side.name, 25).u32(side.level).zeros(1).u32(static_cast<uint32_t>(side.trophies));
    p.u32(0).zeros(32).u8(0);  // no clan
}

}  // namespace

Bytes buildingList(const std::vector<BuildingRecord>& records) {
    return arrayOf(records, [](Payload& p, const BuildingRecord& r) {
        p.u16(r.id).u8(r.type).u8(r.level).u8(signedByte(r.x)).u8(signedByte(r.y));
    });
}

Bytes obstacleList(const std::vector<ObstacleRecord>& records) {
    return arrayOf(records, [](Payload& p, const ObstacleRecord& r) {
        p.u16(r.id).u8(r.type).u8(signedByte(r.x)).u8(signedByte(r.y));
    });
}

Bytes buildingValueList(const std::vector<BuildingValue>& records) {
    return arrayOf(records, [](Payload& p, const BuildingValue& r) { p.u16(r.id).u32(r.value); });
}

Bytes troopList(const std::vector<TroopRecord>& records) {
    return arrayOf(records, [](Payload& p, const TroopRecord& r) { p.u8(r.type).u8(r.level).u16(r.count); });
}

Bytes troopLevelList(const std::vector<TroopLevel>& records) {
    return arrayOf(records, [](Payload& p, const TroopLevel& r) { p.u8(r.type).u8(r.level); });
}

Bytes troopTrainQueue(uint16_t barrack, uint32_t startTime, const std::vector<TroopRecord>& troops) {
    Payload p;
    // The barrack and the start time come before the count, which is why this message cannot go
    // through arrayOf.
    p.u16(barrack).u32(startTime).u16(static_cast<uint16_t>(troops.size()));
    for (const TroopRecord& r : troops) p.u8(r.type).u8(r.level).u16(r.count);
    return p;
}

Bytes troopResearchList(const std::vector<ResearchRecord>& records) {
    return arrayOf(records, [](Payload& p, const ResearchRecord& r) { p.u8(r.type).u32(r.startTime); });
}

Bytes heroList(const std::vector<HeroRecord>& records) {
    return arrayOf(records, [](Payload& p, const HeroRecord& r) {
        p.u32(r.type).u32(r.level).u32(r.exp).u32(r.hitPoints).u32(r.extraHitPoints).u32(r.extraDamage);
        p.u32(r.extraDamageDefence).u32(r.extraDamageResource).u32(r.extraDamageHero).u32(r.throne);
    });
}

Bytes endOfStream(uint32_t serverTime) { return Payload().u32(serverTime); }

Bytes accountState(uint32_t state, uint32_t seconds) { return Payload().zeros(72).u32(state).u32(seconds); }

Bytes tokenLoginReply(uint32_t result, uint32_t uid, uint32_t relogin) {
    return Payload().u32(result).u32(uid).zeros(64).u32(relogin);
}

namespace {

// The construction requests' fields, as the client lays them out after the header.
struct RequestField {
    const char* name;
    // Counted from the start of the frame, header included, so the first field of a request sits
    // at 4.
    uint8_t offset;
    enum Kind : uint8_t { U8, S8, U16, U32 } kind;
};
struct Request {
    uint16_t id;
    const char* what;
    // A row with fewer than four fields leaves the rest zero-initialised; their null names end the
    // loop in requestLine.
    RequestField fields[4];
};
// Ids 0x0108, 0x0111 and 0x0115 have no row, and constructionRequestLine depends on that. Each
// offset follows from the widths before it: in "construct" a 16-bit building at 4 puts the type at
// 6, x at 7 and y at 8.
constexpr Request kRequests[] = {
    {0x0103,
     "move",
     {{"building", 4, RequestField::U16}, {"x", 6, RequestField::S8}, {"y", 7, RequestField::S8}}},
    {0x0104,
     "construct",
     {{"building", 4, RequestField::U16},
      {"type", 6, RequestField::U8},
      {"x", 7, RequestField::S8},
      {"y", 8, RequestField::S8}}},
    {0x0105, "upgrade", {{"building", 4, RequestField::U16}}},
    {0x0106, "remove obstacle", {{"obstacle", 4, RequestField::U16}}},
    {0x0107, "collect", {{"building", 4, RequestField::U16}, {"amount", 6, RequestField::U32}}},
    {0x0109, "train troop", {{"barrack", 4, RequestField::U16}, {"troop", 6, RequestField::U8}}},
    {0x010A, "untrain troop", {{"barrack", 4, RequestField::U16}, {"troop", 6, RequestField::U8}}},
    {0x010B, "cancel upgrade", {{"building", 4, RequestField::U16}}},
    {0x010C, "upgrade finished", {{"building", 4, RequestField::U16}}},
    {0x010D, "research troop", {{"laboratory", 4, RequestField::U16}, {"troop", 6, RequestField::U8}}},
    {0x010E, "gem finish", {{"building", 4, RequestField::U16}, {"gems", 6, RequestField::U32}}},
    {0x010F,
     "gem research",
     {{"laboratory", 4, RequestField::U16}, {"type", 6, RequestField::U8}, {"gems", 7, RequestField::U32}}},
    {0x0110, "gem train troops", {{"barrack", 4, RequestField::U16}, {"gems", 6, RequestField::U32}}},
    {0x0112, "troop trained", {{"barrack", 4, RequestField::U16}, {"troop", 6, RequestField::U8}}},
    {0x0113, "research finished", {{"laboratory", 4, RequestField::U16}, {"type", 6, RequestField::U8}}},
    {0x0114, "troop template", {{"kinds", 4, RequestField::U16}}},
    {0x0116, "brew spell", {{"spell", 4, RequestField::U8}}},
    {0x0117, "unbrew spell", {{"spell", 4, RequestField::U8}}},
    {0x0118, "gem brew spells", {{"gems", 4, RequestField::U32}}},
    {0x0119, "spell brewed", {{"spell", 4, RequestField::U8}}},
    {0x011A, "unlock laboratory", {}},
    {0x0900, "hero guard", {{"hero", 4, RequestField::U32}, {"throne", 8, RequestField::U32}}},
    {0x0901,
     "hero card",
     {{"hero", 4, RequestField::U32}, {"card", 8, RequestField::U32}, {"gems", 12, RequestField::U32}}},
    {0x0902, "hero strengthen", {{"hero", 4, RequestField::U32}, {"kind", 8, RequestField::U32}}},
    {0x090F, "buy hero", {{"hero", 4, RequestField::U32}, {"price", 8, RequestField::U32}}},
    {0x0911, "hero healed", {{"hero", 4, RequestField::U32}, {"hit points", 8, RequestField::U32}}},
    {0x0912, "hero gem heal", {{"hero", 4, RequestField::U32}, {"gems", 8, RequestField::U32}}},
};

// Returns a pointer into the static table, or null for an id without a row.
const Request* findRequest(unsigned id) {
    for (const Request& r : kRequests)
        if (r.id == id) return &r;
    return nullptr;
}

// The request's line from its row of the table: its fields by name, then the frame's length.
std::string requestLine(const Bytes& frame) {
    FrameView v{&frame};
    const unsigned id = v.id();
    const Request* r = findRequest(id);
    char part[48];
    // This line stands when the id has no row, so an unlisted request still shows its id and
    // length.
    std::snprintf(part, sizeof part, "shard: request 0x%04x", id);
    std::string line = part;
    if (r) {
        line = std::string("shard: ") + r->what;
        const char* separator = ": ";
        for (const RequestField& f : r->fields) {
            if (!f.name) break;
            // Signed tiles are read as a raw byte and then reinterpreted, so 0xFE prints as -2
            // rather than 254.
            long value = f.kind == RequestField::U8    ? v.u8(f.offset)
                         : f.kind == RequestField::S8  ? static_cast<int8_t>(v.u8(f.offset))
                         : f.kind == RequestField::U16 ? v.u16(f.offset)
                                                       : static_cast<long>(v.u32(f.offset));
            std::snprintf(part, sizeof part, "%s%s %ld", separator, f.name, value);
            line += part;
            separator = ", ";
        }
    }
    // Fields past a short frame's end read as zeros; the length tells.
    std::snprintf(part, sizeof part, " (%u bytes)", v.length());
    return line + part;
}

}  // namespace

// Construction requests, and the training, brewing and research requests of the table.
std::string constructionRequestLine(const Bytes& frame) {
    const unsigned id = FrameView{&frame}.id();
    // Up to 0x010E any id gets a line, with or without a row, so 0x0108 prints in its generic
    // form. Above that only listed ids do: 0x0111 and 0x0115 give an empty string.
    const bool known = findRequest(id) && id >= 0x0103 && id <= 0x011A;
    return known || (id >= 0x0103 && id <= 0x010E) ? requestLine(frame) : std::string();
}

std::string heroRequestLine(const Bytes& frame) {
    const unsigned id = FrameView{&frame}.id();
    // The whole range gets a line, so a hero id without a row, such as 0x0903, prints with just
    // its id and length.
    return id >= 0x0900 && id <= 0x0912 ? requestLine(frame) : std::string();
}

Bytes contentFile(const std::string& name, const Bytes& data) {
    // The size field has 16 bits while the bytes are written in full, so the data must not exceed
    // 65535 bytes.
    return Payload().text(name, 48).u16(static_cast<uint16_t>(data.size())).raw(data.data(), data.size());
}

Bytes battleLogList(const std::vector<BattleLogRecord>& records) {
    return arrayOf(records, [](Payload& p, const BattleLogRecord& r) {
        // The defender goes before the attacker, the reverse of the usual way to name a battle;
        // swapping the two calls would still give a record of the right length.
        p.u32(r.id);
        logPlayer(p, r.defender);
        p.zeros(5);
        logPlayer(p, r.attacker);
        p.zeros(1).u32(r.seed).u8(r.percent).u8(r.stars).u8(signedByte(r.trophies));
        p.u32(static_cast<uint32_t>(r.gold)).u32(static_cast<uint32_t>(r.elixir)).u32(r.time);
        // These 149 bytes bring a log to 328: 159 up to the end of the attacker, 20 for the seed,
        // the result and the time, then this filler.
        p.zeros(4 + 52 + 32 + 60 + 1);  // troops, heroes and what the client does not read
    });
}

Bytes logIdList(const std::vector<uint32_t>& ids) {
    return arrayOf(ids, [](Payload& p, uint32_t id) { p.u32(id); });
}

Bytes clanMailList(const std::vector<MailRecord>& mails) {
    return arrayOf(mails, [](Payload& p, const MailRecord& m) {
        // Fixed widths of 25, 96 and 960 bytes plus the 4-byte time make up the 1085 bytes of a
        // mail.
        p.text(m.name, 25).text(m.title, 96).text(m.body, 960).u32(m.time);
    });
}

Bytes battleTape(uint32_t seconds, const std::vector<protocol::user_tape_node_record_entry>& nodes) {
    Payload p;
    p.u32(seconds).u16(static_cast<uint16_t>(nodes.size()));
    for (const auto& n : nodes) {
        // The coordinates are copied to locals so that raw can take the address of a plain float
        // and write its four bytes as they are. With nine 32-bit integers around them a node comes
        // to 44 bytes.
        const float x = n.x, y = n.y;
        p.u32(n.frame).raw(&x, 4).raw(&y, 4).u32(n.kind).u32(n.type).u32(n.level);
        p.u32(n.extraDamage).u32(n.extraHp).u32(n.extraVsHero).u32(n.extraVsDefence).u32(n.extraVsResource);
    }
    return p.bytes();
}

Bytes revengeConfirm(uint32_t uid, uint32_t logId, uint32_t result) {
    return Payload().u32(uid).u32(logId).u32(result).bytes();
}

}  // namespace devserver
