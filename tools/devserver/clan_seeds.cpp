// Writes the clan fuzz target's seeds from the development server's fixtures: the clan of the
// login stream, each answer the server pushes, the battle logs and mails of the stream, a replay's
// tape, and all of them in one run. Each seed is a run of [u16 size][whole frame].
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ClanFixture.h"
#include "LoopbackPeer.h"
#include "ServerLogs.h"

using namespace devserver;

namespace {

void append(Bytes& seed, uint16_t id, const Bytes& payload) {
    const Bytes f = plainFrame(id, payload);
    seed.push_back(static_cast<uint8_t>(f.size()));
    seed.push_back(static_cast<uint8_t>(f.size() >> 8));
    seed.insert(seed.end(), f.begin(), f.end());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEED_DIR\n", argv[0]);
        return 2;
    }
    FixtureClan clan;  // the management answers change its members; these requests do not
    const uint32_t now = 1700000000;
    std::vector<std::pair<std::string, Bytes>> seeds;
    Bytes all;
    Bytes stream;
    for (const StreamFrame& f : clanStream(clan, now)) {
        append(stream, f.id, f.payload);
        append(all, f.id, f.payload);
    }
    seeds.emplace_back("login_stream", stream);
    const std::pair<const char*, Bytes> requests[] = {
        {"search", plainFrame(0x0200, Payload().u32(9).u8(4).text("Oak", 4))},
        {"members", plainFrame(0x020E, Payload().u32(clan.id).u32(3))},
        {"chat", plainFrame(0x0210, Payload().u32(10001).u16(6).text("hello", 6))},
    };
    for (const auto& [name, request] : requests) {
        Bytes seed;
        for (const StreamFrame& f : clanAnswer(clan, request, 10001, "Chief", now)) {
            append(seed, f.id, f.payload);
            append(all, f.id, f.payload);
        }
        seeds.emplace_back(name, seed);
    }
    Bytes logs;
    const auto fixture = fixtureLogs(10901, 10902, now - 3600);
    std::vector<StreamFrame> frames = logStream(fixture, 10001, "Chief");
    for (const StreamFrame& f : mailStream(now)) frames.push_back(f);
    frames.push_back({0x021E, mailStream(now + 5)[0].payload});
    frames.back().payload.erase(frames.back().payload.begin(), frames.back().payload.begin() + 2);
    frames.push_back({0x0309, battleTape(fixture[0].seconds, fixture[0].tape)});
    for (const StreamFrame& f : frames) {
        append(logs, f.id, f.payload);
        append(all, f.id, f.payload);
    }
    seeds.emplace_back("logs", logs);
    seeds.emplace_back("all", all);
    for (const auto& [name, bytes] : seeds) {
        std::ofstream out(std::string(argv[1]) + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return 1;
    }
    std::printf("%zu clan seeds written\n", seeds.size());
    return 0;
}
