// Feeds every file of the seed directories to a fuzz target once, the way libFuzzer would.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Defined by the fuzz target linked with this driver, whose main stands in for libFuzzer's.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SEED_DIR...\n", argv[0]);
        return 2;
    }
    int count = 0;
    for (int d = 1; d < argc; ++d) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[d])) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            // The extra parentheses keep this from being parsed as a function declaration. An
            // empty file gives a call with size 0.
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            ++count;
        }
    }
    std::printf("%d seed files run\n", count);
    // A run that found no seeds fails, so an empty directory does not pass for a good run.
    return count > 0 ? 0 : 1;
}
