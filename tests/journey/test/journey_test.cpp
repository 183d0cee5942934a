// The play-through: a new player's first screens, then the returning player's village through
// every screen the journey knows, each step's picture in build/<preset>/journey with an
// index.html contact sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Base/GameTypes.h"
#include "Journey.h"

namespace {

std::string galleryDir() { return VILLAGE_JOURNEY_DIR; }

// The pictures of an earlier run in this chapter's numbers go first, so the sheet shows this run.
void clearPictures(int first, int count) {
    namespace fs = std::filesystem;
    if (!fs::exists(galleryDir())) return;
    for (const auto& e : fs::directory_iterator(galleryDir())) {
        const std::string name = e.path().filename().string();
        if (e.path().extension() != ".png" || name.size() < 3) continue;
        const int number = std::atoi(name.substr(0, 2).c_str());
        if (number >= first && number < first + count) fs::remove(e.path());
    }
}

void play(journey::Options options, const std::vector<journey::Step>& steps) {
    clearPictures(options.firstPicture, static_cast<int>(steps.size()));
    journey::Journey j(options);
    const journey::StepResult login = j.logIn();
    ASSERT_TRUE(login.empty()) << login;
    for (const journey::Step& step : steps) {
        const journey::StepResult result = j.run(step);
        // Each step stands on the ones before it.
        ASSERT_TRUE(result.empty()) << "step \"" << step.name << "\": " << result;
    }
}

TEST(Journey, ANewPlayerMeetsThePrologueAndTheGuide) {
    journey::Options options;
    options.newPlayer = true;
    options.galleryDir = galleryDir();
    play(options, journey::newPlayerSteps());
}

TEST(Journey, AReturningPlayerGoesThroughEveryScreen) {
    journey::Options options;
    options.galleryDir = galleryDir();
    options.firstPicture = 1 + static_cast<int>(journey::newPlayerSteps().size());
    options.roomToGrow = {{Game::kBuildingCannon}, true};
    play(options, journey::returningPlayerSteps());
}

}  // namespace
