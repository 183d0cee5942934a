// Cost of the per-frame network work: cutting and unscrambling frames, scrambling a frame for
// sending, and a draw of the battle generator.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Base/Random.h"
#include "NetManager/Scrambler.h"
#include "NetManager/SocketBuffer.h"

static void BM_CutFrames(benchmark::State& state) {
    const unsigned frameSize = static_cast<unsigned>(state.range(0));
    std::vector<char> stream(frameSize * 16);
    // Each frame opens with its own length in two bytes, and that length counts those two bytes:
    // at size 94 the second frame starts at offset 94, and the stream is 1504 bytes.
    for (unsigned f = 0; f < 16; ++f) {
        uint16_t len = static_cast<uint16_t>(frameSize);
        std::memcpy(stream.data() + f * frameSize, &len, 2);
    }
    Game::SocketBuffer buffer;
    for (auto _ : state) {
        buffer.append(stream.data(), static_cast<unsigned>(stream.size()));
        // One append holds 16 frames, so this runs until null; each frame returned belongs to the
        // caller, hence the free.
        while (char* frame = buffer.new_object()) {
            benchmark::DoNotOptimize(frame);
            std::free(frame);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
// 65535 is the largest length two bytes hold; 65536 would be cast to 0.
BENCHMARK(BM_CutFrames)->Arg(8)->Arg(94)->Arg(4096)->Arg(65535);

static void BM_Scramble(benchmark::State& state) {
    std::vector<char> frame(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        Game::encrylight(frame.data(), static_cast<int>(frame.size()));
        // Makes the compiler treat the frame's bytes as read, so the writes are kept.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Scramble)->Arg(80)->Arg(65533);

static void BM_RandomBetween(benchmark::State& state) {
    // Seeded outside the loop, so seeding is untimed and each run starts from the same seed.
    Game::setSeed(1);
    for (auto _ : state) benchmark::DoNotOptimize(Game::randomBetween(-100, 1000));
}
BENCHMARK(BM_RandomBetween);
