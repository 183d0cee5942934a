// The fuzz target's seeds are files of this writer: they must be what it writes today.
// VILLAGE_WRITE_SEEDS=1 rewrites them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "bsprite/bsprite_file_writer.h"

namespace {

using W = testsupport::BSpriteFileWriter;

// Each entry pairs a seed's file name with the exact bytes it must hold. Nothing here depends on
// time or randomness, so repeated runs build the same input.
std::map<std::string, std::vector<uint8_t>> seeds() {
    std::map<std::string, std::vector<uint8_t>> out;
    out["empty.bin"] = W().bytes();
    W timed;
    for (int i = 0; i < 3; ++i) {
        timed.addModule({8 * i, 0, 8, 8});
        timed.addFrame({{i, 1, 2}}, {0, 0, 8, 8});
    }
    timed.addAnim({{0, 3, 0, 0}, {1, 1, 4, -4}, {2, 2, 0, 0}});
    timed.addAnim({{2, 1, -3, 3}});
    out["timed.bin"] = timed.bytes();
    W placed;
    placed.addModule({0, 0, 10, 20});
    placed.addModule({10, 0, 5, 6});
    placed.addFrame({{0, 3, 4}, {1, -2, 7}}, {-1, -2, 30, 40});
    placed.addFrame({});
    placed.addAnim({{0, 1, 5, 6}, {1, 2, 0, 0}});
    out["placed.bin"] = placed.bytes();
    // A copy, because timed is serialised again below for the truncated seed and must not carry
    // the altered run.
    W past = timed;
    past.setAnimRun(1, 2, 1);  // the counts run past the list
    out["counts_past_the_list.bin"] = past.bytes();
    auto cut = timed.bytes();
    // The file loses its last three bytes, so it ends before its data does.
    cut.resize(cut.size() - 3);
    out["truncated.bin"] = cut;
    return out;
}

TEST(BSpriteSeeds, TheCommittedSeedsAreTheWritersFiles) {
    const std::filesystem::path dir = VILLAGE_BSPRITE_SEEDS_DIR;
    const bool write = std::getenv("VILLAGE_WRITE_SEEDS") != nullptr;
    if (write) std::filesystem::create_directories(dir);
    for (const auto& [name, bytes] : seeds()) {
        if (write) {
            // The stream is destroyed at the end of this block, which flushes and closes the file
            // before it is read back below.
            std::ofstream out(dir / name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        }
        std::ifstream in(dir / name, std::ios::binary);
        // A file that cannot be opened reads as an empty vector, so it shows up as a mismatch. The
        // parentheses around the first argument keep this from parsing as a function declaration.
        std::vector<uint8_t> committed((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
        EXPECT_EQ(committed, bytes) << name << " differs: run this test with VILLAGE_WRITE_SEEDS=1";
    }
}

}  // namespace
