// Plays the returning player's journey round after round in one process against the development
// server (each round ends with the relogins of its settings steps) and prints the peak resident
// set of each round, so that a leak shows as a growing series.
//   village_journey_memory [--rounds N] [--gallery DIR]   (20 rounds by default; with a gallery
//   every step's picture is drawn too, numbered on through the rounds)
// The peak is the kernel's high-water mark (VmHWM), reset after each round through
// /proc/self/clear_refs; where the reset is refused the figure is the peak since the start.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Base/GameTypes.h"
#include "Journey.h"

namespace {

long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
            return std::atol(line.c_str() + n + 1);
    return -1;
}

bool resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 20;
    journey::Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--gallery") == 0 && i + 1 < argc) {
            options.galleryDir = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--rounds N] [--gallery DIR]\n", argv[0]);
            return 2;
        }
    }
    if (rounds < 2) rounds = 2;

    options.roomToGrow = {{Game::kBuildingCannon}, true};
    journey::Journey j(options);
    if (journey::StepResult r = j.logIn(); !r.empty()) {
        std::fprintf(stderr, "login: %s\n", r.c_str());
        return 1;
    }
    const std::vector<journey::Step> steps = journey::returningPlayerSteps();
    std::vector<long> peaks;
    bool resets = resetPeak();
    for (int round = 1; round <= rounds; ++round) {
        for (const journey::Step& step : steps) {
            if (journey::StepResult r = j.run(step); !r.empty()) {
                std::fprintf(stderr, "round %d, step \"%s\": %s\n", round, step.name.c_str(), r.c_str());
                // The game's last lines, for the reader.
                const auto& records = j.host().log().records();
                size_t from = records.size() > 40 ? records.size() - 40 : 0;
                for (size_t k = 0; k < records.size(); ++k)
                    if (records[k].text.find("UNAVAILABLE") != std::string::npos) {
                        from = k > 30 ? k - 30 : 0;
                        break;
                    }
                for (size_t k = from; k < records.size() && k < from + 45; ++k)
                    std::fprintf(stderr, "  | %s\n", records[k].text.c_str());
                return 1;
            }
        }
        j.host().log().clear();  // the captured log is the test host's, not the game's
        const long peak = statusKb("VmHWM");
        peaks.push_back(peak);
        std::printf("round %2d: peak RSS %ld kB, RSS %ld kB\n", round, peak, statusKb("VmRSS"));
        std::fflush(stdout);
        resets = resetPeak() && resets;
    }
    if (!resets) std::printf("(the peak could not be reset: each figure is the peak since the start)\n");
    const double change =
        100.0 * static_cast<double>(peaks.back() - peaks[1]) / static_cast<double>(peaks[1]);
    std::printf("round %d against round 2: %+.2f %%\n", rounds, change);
    return change <= 5.0 ? 0 : 1;
}
