#include "ClanFixture.h"

#include <algorithm>

#include "LoopbackPeer.h"

namespace devserver {

namespace {

// The first 114 bytes of the clan record: a search's summary.
Payload& summary(Payload& p, const FixtureClan& c) {
    return p.u32(c.id)
        .text(c.name, 32)
        .u8(c.badge)
        .text(c.description, 64)
        .u8(c.joinType)
        .u32(c.requiredTrophies)
        .u32(static_cast<uint32_t>(c.totalPoints))
        .u16(static_cast<uint16_t>(c.members.size()))
        .u16(c.capacity);
}

}  // namespace

std::vector<StreamFrame> clanStream(const FixtureClan& c, uint32_t now) {
    Payload record;
    summary(record, c).text(c.leader, 33);
    Payload troops;
    troops.u16(static_cast<uint16_t>(c.troops.size()));
    for (const auto& t : c.troops) troops.u8(t.type).u8(t.level).u16(t.count);
    return {{0x003B, record.bytes()},
            {0x003C, Payload().u8(c.playerTitle).bytes()},
            {0x003D, troops.bytes()},
            {0x0048, Payload().u32(now - c.secondsSinceRequest).bytes()}};
}

std::vector<StreamFrame> clanAnswer(const FixtureClan& c, const Bytes& frame, uint32_t uid,
                                    const std::string& name, uint32_t now) {
    const FrameView v{&frame};
    switch (v.id()) {
        case 0x0200: {  // search: the clan when its name holds the searched one
            if (frame.size() < 9) return {};
            const std::string wanted = v.text(9, std::min<size_t>(v.u8(8), frame.size() - 9));
            const bool found = c.name.find(wanted) != std::string::npos;
            Payload p;
            p.u32(v.u32(4)).u8(found ? 1 : 0);
            if (found) summary(p, c);
            return {{0x0201, p.bytes()}};
        }
        case 0x020E: {  // members of the clan asked for
            if (frame.size() < 12) return {};
            const bool ours = v.u32(4) == c.id;
            Payload p;
            p.zeros(4).u32(v.u32(8)).u16(ours ? static_cast<uint16_t>(c.members.size()) : 0);
            if (ours)
                for (const FixtureClanMember& m : c.members)
                    p.u32(m.uid)
                        .text(m.name, 25)
                        .u8(30)
                        .u8(0)
                        .u16(static_cast<uint16_t>(m.order))
                        .u8(m.title)
                        .zeros(4)
                        .u32(10)
                        .u32(5)
                        .zeros(10);
            return {{0x020F, p.bytes()}};
        }
        case 0x0210: {  // chat: the line comes back as a clan event
            if (frame.size() < 10) return {};
            const size_t n = std::min<size_t>(v.u16(8), frame.size() - 10);
            const std::string text = v.text(10, n);
            Payload p;
            p.u32(now).u32(uid).text(name, 25).u8(c.playerTitle).u8(0).u32(0).u32(now).u8(3).text(text, 360);
            return {{0x0219, p.bytes()}};
        }
        default:
            return {};
    }
}

}  // namespace devserver
