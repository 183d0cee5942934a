// The second format's reader: fixed record widths, the end times walked over the
// animation-frame list, refusal of counts and indexes outside what the file holds, and the
// data cache with its list and lookups.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BSprite/BSpriteDataManager.h"
#include "DataManager/GameTables.h"
#include "Misc/BSprite/BSpriteReader.h"
#include "bsprite/bsprite_file_writer.h"
#include "bsprite/fixture.h"
#include "engine/files.h"

namespace {

using testsupport::BSpriteFileWriter;
using W = BSpriteFileWriter;
using Game::BSpriteData;

// Parses from memory and returns null when the reader refuses the bytes. The name given here is
// the one that appears in the refusal message checked below.
std::unique_ptr<BSpriteData> parse(const std::vector<uint8_t>& bytes) {
    Misc::mem_stream s(bytes);
    return Game::BSpriteReader::readSprite(s, "test.bin");
}

// Two modules, a frame of both and one of the second, an animation of three timed frames and
// one of a single frame.
W sample() {
    // Holds 2 modules, 3 frame modules, 2 frames, 4 animation frames and 2 animations. The cases
    // below rely on these counts to step just past an end. Values such as 300 and -300 do not fit
    // in one byte, so a field read too narrow or without its sign shows up.
    W w;
    w.addModule({1, 2, 10, 20});
    w.addModule({11, 2, 5, -6});
    w.addFrame({{0, 3, -4}, {1, 300, -300}}, {-5, -20, 15, 20});
    w.addFrame({{1, 0, 0}}, {0, 0, 5, 6});
    w.addAnim({{0, 3, 7, -8}, {1, 1, 0, 0}, {0, 2, 0, 0}});
    w.addAnim({{1, 5, 0, 0}});
    return w;
}

// The input is built by a function so that each case can start from its own sample and spoil one
// thing in it.
struct Case {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;
    std::function<void(const BSpriteData*)> expect;  // null data: refused
};

class BSpriteReading : public ::testing::Test {
protected:
    testsupport::BSpriteFiles files_;
    engine::test::TestHost host_{files_.options()};
};

TEST_F(BSpriteReading, Cases) {
    auto refused = [](const char* logged) {
        return [logged](const BSpriteData* d) { EXPECT_EQ(d, nullptr) << logged; };
    };
    const std::vector<Case> cases = {
        {"six header bytes and five zero counts: an empty object",
         [] { return std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; },
         [](const BSpriteData* d) {
             ASSERT_NE(d, nullptr);
             // 6 header bytes plus five 2-byte counts make the 16 bytes above, the shortest file
             // that is accepted.
             EXPECT_TRUE(d->empty());
         }},
        {"fields: signed 16-bit values, unsigned bytes", [] { return sample().bytes(); },
         [](const BSpriteData* d) {
             ASSERT_NE(d, nullptr);
             EXPECT_EQ(d->moduleCount(), 2);
             EXPECT_EQ(d->modules[1].x, 11);
             EXPECT_EQ(d->modules[1].height, -6);
             EXPECT_EQ(d->frameModules[1].module, 1);
             EXPECT_EQ(d->frameModules[1].ox, 300);
             EXPECT_EQ(d->frameModules[1].oy, -300);
             EXPECT_EQ(d->frames[0].count, 2);
             EXPECT_EQ(d->frames[1].first, 2);
             EXPECT_EQ(d->frames[0].x, -5);
             EXPECT_EQ(d->frames[0].height, 20);
             EXPECT_EQ(d->animFrames[0].ox, 7);
             EXPECT_EQ(d->animFrames[0].oy, -8);
             EXPECT_EQ(d->anims[1].first, 3);
         }},
        {"end times add up each animation's times", [] { return sample().bytes(); },
         [](const BSpriteData* d) {
             ASSERT_NE(d, nullptr);
             std::vector<int> ends;
             for (const auto& a : d->animFrames) ends.push_back(a.endTime);
             // The sum starts again with each animation: 3, 3 + 1 = 4, 4 + 2 = 6, and then 5 for
             // the second animation's only frame.
             EXPECT_EQ(ends, (std::vector<int>{3, 4, 6, 5}));
         }},
        {"end times follow the counts from the list's start, not the first indices",
         [] {
             W w = sample();
             w.setAnimRun(1, 1, 0);  // the second animation shows the list's first frame
             return w.bytes();
         },
         [](const BSpriteData* d) {
             ASSERT_NE(d, nullptr);
             // The walk gives the first three entries to animation 0 and the fourth to animation
             // 1, although that animation now points at entry 0. So entry 3 still gets 5, while
             // animFrame follows the first index and returns entry 0.
             EXPECT_EQ(d->animFrames[3].endTime, 5);
             EXPECT_EQ(d->animFrame(1, 0), &d->animFrames[0]);
         }},
        {"bytes after the animations are ignored",
         [] {
             auto b = sample().bytes();
             b.insert(b.end(), {9, 9, 9});
             return b;
         },
         [](const BSpriteData* d) { EXPECT_NE(d, nullptr); }},
        {"counts 3 and 2 over 4 animation frames",
         [] {
             W w = sample();
             w.setAnimRun(0, 3, 0);
             // The run covers entries 2 and 3 of 4 and is valid by itself, but the walk needs 3 +
             // 2 = 5 entries.
             w.setAnimRun(1, 2, 2);  // inside the list, but the walk runs past it
             return w.bytes();
         },
         refused("runs past")},
        {"an animation's run past the list",
         [] {
             W w = sample();
             // The opposite case: the walk needs 3 + 1 = 4 entries and fits, but a run of 1
             // starting at 4 begins past the last index, 3.
             w.setAnimRun(1, 1, 4);
             return w.bytes();
         },
         refused("holds animation frames")},
        {"a frame's run past the frame modules",
         [] {
             W w = sample();
             // A run of 2 starting at 2 would need 4 frame modules, and the sample has 3.
             w.setFrameRun(1, 2, 2);
             return w.bytes();
         },
         refused("holds frame modules")},
        {"a frame module naming a missing module",
         [] {
             W w = sample();
             // Valid module indexes are 0 and 1, so 2 is the first one out of range.
             w.addFrame({{2, 0, 0}});
             return w.bytes();
         },
         refused("names module 2 of 2")},
        {"an animation frame naming a missing frame",
         [] {
             W w = sample();
             w.addAnim({{2, 1, 0, 0}});
             return w.bytes();
         },
         refused("names frame 2 of 2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so a refusal message left by an earlier case cannot satisfy the
        // check below.
        host_.log().clear();
        auto d = parse(c.bytes());
        c.expect(d.get());
        if (!d) {
            EXPECT_TRUE(host_.log().contains("bsprite file test.bin refused: ")) << host_.log().joined();
        }
    }
    // The log was last cleared before the final case, so its message is still there to be checked
    // in full.
    EXPECT_TRUE(host_.log().contains("names frame 2 of 2"));
}

TEST_F(BSpriteReading, RecordsTakeTheirFixedWidths) {
    // One more record of a kind makes the file longer by the record's width.
    auto size = [](int modules, int fmodules, int aframes) {
        W w;
        for (int i = 0; i < modules; ++i) w.addModule({});
        std::vector<W::FModule> parts(fmodules, W::FModule{});
        w.addFrame(parts);
        w.addAnim(std::vector<W::AFrame>(aframes, W::AFrame{}));
        return w.bytes().size();
    };
    EXPECT_EQ(size(2, 1, 1) - size(1, 1, 1), BSpriteData::kModuleSize);
    EXPECT_EQ(size(1, 2, 1) - size(1, 1, 1), 6u);
    EXPECT_EQ(size(1, 1, 2) - size(1, 1, 1), 7u);
    // The header, then for each of the five sections a 2-byte count and one record: 9 for a
    // module, 6 for a frame module, 20 for a frame, 7 for an animation frame and 4 for an
    // animation, 62 bytes in all.
    EXPECT_EQ(size(1, 1, 1), 6u + 2 + 9 + 2 + 6 + 2 + 20 + 2 + 7 + 2 + 4);
    EXPECT_NE(parse(W().bytes()), nullptr);
}

// The sample is 128 bytes long, so cuts of 0 to 127 bytes are tried. As the last section ends
// exactly with the file, losing even one byte has to be noticed.
TEST_F(BSpriteReading, EveryTruncationIsRefused) {
    const auto bytes = sample().bytes();
    ASSERT_NE(parse(bytes), nullptr);
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
        EXPECT_EQ(parse(cut), nullptr) << n;
    }
    // The log is not cleared in the loop, so it holds the messages of the shortest and the longest
    // cuts alike.
    EXPECT_TRUE(host_.log().contains("the file ends in the header"));
    EXPECT_TRUE(host_.log().contains("the file ends in the animations"));
}

// A reader object loads one file. Its buffer can be parsed again through readSprite, but a second
// loadSpriteData fails in init, even for the same file. Another file therefore needs another
// reader.
TEST_F(BSpriteReading, TheReaderReadsItsFileOnce) {
    files_.write("spriteBin/one.bin", sample().bytes());
    Game::BSpriteReader reader;
    auto d = reader.loadSpriteData("spriteBin/one.bin");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->animCount(), 2);
    auto again = reader.readSprite();  // parses its buffer again
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->animFrameCount(), 4);
    host_.log().clear();
    EXPECT_EQ(reader.loadSpriteData("spriteBin/one.bin"), nullptr);
    EXPECT_TRUE(host_.log().contains("function:init")) << host_.log().joined();

    Game::BSpriteReader missing;
    EXPECT_EQ(missing.loadSpriteData("spriteBin/none.bin"), nullptr);
    EXPECT_TRUE(host_.log().contains("bsprite file spriteBin/none.bin cannot be read"));
}

// The cache is a single global object, so it is released after each test; otherwise entries would
// carry over and change the counts.
class BSpriteCache : public BSpriteReading {
protected:
    void TearDown() override { Game::BSpriteDataManager::releaseInstance(); }
    Game::BSpriteDataManager* cache() { return Game::BSpriteDataManager::getInstance(); }
};

TEST_F(BSpriteCache, LoadsTheListedFilesByIndex) {
    const auto& list = Game::BSpriteDataManager::bspriteDataList();
    EXPECT_EQ(list.size(), 178u);
    EXPECT_EQ(list[0].first, "AirDefense_01.bin");
    EXPECT_EQ(list[0].second, "AirDefense_01.png");
    // Drops the four characters of the extension and puts ".png" in their place, so
    // "AirDefense_01.bin" must be paired with "AirDefense_01.png".
    for (const auto& [file, image] : list)
        EXPECT_EQ(file.substr(0, file.size() - 4) + ".png", image);  // every file has its own sheet

    files_.write("spriteBin/AirDefense_01.bin", sample().bytes());
    cache()->loadBSpriteData(0);
    const Game::SpriteEntry* e = cache()->getSpriteEntry("AirDefense_01.bin");
    ASSERT_NE(e, nullptr);
    // The list holds bare names; loading adds the "spriteBin/" directory to the image path, while
    // the entry is still looked up by the bare file name.
    EXPECT_EQ(e->imagePath, "spriteBin/AirDefense_01.png");
    EXPECT_EQ(e->data->animCount(), 2);

    host_.log().clear();
    cache()->loadBSpriteData(1);  // not written
    EXPECT_EQ(cache()->getSpriteEntry(list[1].first), nullptr);
    EXPECT_TRUE(host_.log().contains("spriteBin/AirDefense_02.bin")) << host_.log().joined();
    // Three bytes end inside the six-byte header, so the file is now found but refused. As with
    // the missing file, no entry is added.
    files_.write("spriteBin/AirDefense_02.bin", {1, 2, 3});
    cache()->loadBSpriteData(1);
    EXPECT_EQ(cache()->getSpriteEntry(list[1].first), nullptr);

    // One past the last index, 177, and one below the first. Both are ignored, and only the entry
    // from index 0 is counted.
    cache()->loadBSpriteData(178);
    cache()->loadBSpriteData(-1);
    EXPECT_EQ(cache()->count(), 1u);

    // A name already held keeps its entry.
    const BSpriteData* first = e->data.get();
    // The rejected data is a valid but empty object, so the refusal is due to the name alone.
    // Comparing the data pointers shows that the old entry was not replaced.
    EXPECT_FALSE(cache()->addSpriteEntry("AirDefense_01.bin", {parse(W().bytes()), "other.png"}));
    EXPECT_EQ(cache()->getSpriteEntry("AirDefense_01.bin")->data.get(), first);

    // Clearing keeps the data alive for those that share it.
    std::shared_ptr<const BSpriteData> held = e->data;
    cache()->clearAllAsprite();
    EXPECT_EQ(cache()->count(), 0u);
    EXPECT_EQ(held->animCount(), 2);
}

TEST_F(BSpriteCache, LooksUpByKindThroughTheTables) {
    // The fixture's own root holds only shaders and the sheet, so the tables are found through
    // this additional search path.
    engine::files().addSearchPath(VILLAGE_RESOURCES_DIR);
    ASSERT_GT(Game::loadGameTables("CSV"), 0) << host_.log().joined();
    // Each entry uses its own name as image path, so the lookups can tell from the path which
    // entry they were given. The sprite data is never looked at and stays empty.
    for (const char* name : {"Falsework.bin", "Hall_02.bin", "Barbarian_01.bin"})
        cache()->addSpriteEntry(name, {parse(W().bytes()), name});
    struct Lookup {
        const char* name;
        std::function<const Game::SpriteEntry*()> find;
        const char* expected;  // entry's image path, or null
        const char* logged;
    };
    auto* c = cache();
    // Lookups that fail come in two kinds. A valid type whose sheet is not in the cache just gives
    // null, with no message expected. A type out of range, or a level that the tables have no row
    // for, gives null and is logged.
    const Lookup lookups[] = {
        {"a town hall of level 2", [c] { return c->getSpriteEntry(Game::kBuildingTownHall, 2); },
         "Hall_02.bin", nullptr},
        {"level 0 of any type", [c] { return c->getSpriteEntry(Game::kBuildingCannon, 0); }, "Falsework.bin",
         nullptr},
        {"a barbarian", [c] { return c->getSpriteEntry(Game::kUnitBarbarian, 1); }, "Barbarian_01.bin",
         nullptr},
        {"a sheet the cache lacks", [c] { return c->getSpriteEntry(Game::kUnitArcher, 1); }, nullptr,
         nullptr},
        {"building type 22", [c] { return c->getSpriteEntry(static_cast<Game::BuildingType>(22), 1); },
         nullptr, "invalid building anim sprite type"},
        {"troop type 13", [c] { return c->getSpriteEntry(Game::kUnitClanTroops, 1); }, nullptr,
         "invalid unit anim sprite type"},
        {"a level without a row", [c] { return c->getSpriteEntry(Game::kUnitBarbarian, 200); }, nullptr,
         "function:getUnitAnimSpriteNameByType"},
    };
    for (const Lookup& l : lookups) {
        SCOPED_TRACE(l.name);
        // Emptied before each lookup, so a message can only come from the lookup being checked.
        host_.log().clear();
        const Game::SpriteEntry* e = l.find();
        if (l.expected) {
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->imagePath, l.expected);
        } else {
            EXPECT_EQ(e, nullptr);
        }
        if (l.logged) {
            EXPECT_TRUE(host_.log().contains(l.logged)) << host_.log().joined();
        }
    }
    // The tables are global too, and the fixture's TearDown releases only the cache, so they are
    // dropped here.
    Game::purgeGameTables();
}

}  // namespace
