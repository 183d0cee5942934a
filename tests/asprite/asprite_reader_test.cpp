// The animation-file reader: the layouts the header flags select, the index bits, the derived
// rectangles, and refusal of files whose counts or indexes do not fit the bytes they hold.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Asprite/ASprite.h"
#include "asprite/anim_file_writer.h"
#include "engine/log.h"
#include "engine/test/host.h"

namespace {

using testsupport::AnimFileWriter;
using W = AnimFileWriter;

// Files are built with the writer, loaded into a sheet and checked through its accessors. Layout
// tests pair a file with the values expected from it; refusal tests cut a file short, or patch
// counts and indexes in it, and look for an empty sheet and a reason in the log. Where a refused
// load must also drop earlier content, a good file is loaded first. The last tests cover a file
// that cannot be opened and indexes outside the loaded ranges.
constexpr uint32_t kXY = ASprite::kFlagModuleXY;
constexpr uint32_t kXY2 = ASprite::kFlagModuleXY2;
constexpr uint32_t kWH = ASprite::kFlagModuleWH;
constexpr uint32_t kFm16 = ASprite::kFlagFModuleOffset16;
constexpr uint32_t kRects = ASprite::kFlagFrameRects;
constexpr uint32_t kAf16 = ASprite::kFlagAFrameOffset16;

// One module, one frame placing it, one animation of that frame.
W oneOfEach(uint32_t flags, W::FModule fm = {0, 3, 4, 0}, W::Rect rect = {}, W::AFrame af = {0, 2, 5, 6, 0}) {
    W w(flags);
    // Four different values, so that a field read from the wrong place shows up.
    w.addModule({10, 20, 30, 40});
    w.addFrame({fm}, rect);
    w.addAnim({af});
    return w;
}

// The one-of-each file with its frame's or its animation's run rewritten.
std::vector<uint8_t> withFrameRun(int count, int first) {
    W w = oneOfEach(ASprite::kFlagModuleWH);
    // The single frame module stays in the file, so a refusal comes from the run alone.
    w.setFrameRun(0, count, first);
    return w.bytes();
}

std::vector<uint8_t> withAnimRun(int count, int first) {
    W w = oneOfEach(ASprite::kFlagModuleWH);
    // The start is written as 16 bits, so -32768 goes in as 0x8000 and tests that the reader takes
    // it as signed.
    w.setAnimRun(0, count, first);
    return w.bytes();
}

// The file is made by a function, so it is built when its case runs, inside that case's trace.
struct ParseCase {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;
    std::function<void(const ASprite&)> expect;
};

class AspriteReader : public ::testing::Test {
protected:
    engine::test::TestHost host;
};

TEST_F(AspriteReader, LayoutsOfTheHeaderFlags) {
    const std::vector<ParseCase> cases = {
        {"no module fields: 1-byte records (5 for kinds 0xFE, 0xFF), every rectangle 0",
         [] {
             W w(0);
             w.addModule({1, 2, 3, 4, 0x00});
             w.addModule({1, 2, 3, 4, 0xFE});
             w.addModule({1, 2, 3, 4, 0xFF});
             w.addModule({1, 2, 3, 4, 0x7F});
             // Names the module after the two long records. The four records take 1, 5, 5 and 1
             // bytes, and a wrong length for either kind would shift everything that follows.
             w.addFrame({{3, 0, 0, 0}});
             w.addAnim({{0, 1, 0, 0, 0}});
             return w.bytes();
         },
         [](const ASprite& s) {
             EXPECT_EQ(s.GetNbModules(), 4);
             for (int m = 0; m < 4; ++m) {
                 EXPECT_EQ(s.GetModuleX(m) + s.GetModuleY(m) + s.GetModuleWidth(m) + s.GetModuleHeight(m), 0)
                     << m;
             }
             EXPECT_EQ(s.GetFrameModule(0, 0), 3);
             EXPECT_EQ(s.GetNbAnims(), 1);
         }},
        {"position, size", [] { return oneOfEach(kXY | kWH).bytes(); },
         [](const ASprite& s) {
             EXPECT_EQ(s.GetModuleX(0), 10);
             EXPECT_EQ(s.GetModuleY(0), 20);
             EXPECT_EQ(s.GetModuleWidth(0), 30);
             EXPECT_EQ(s.GetModuleHeight(0), 40);
         }},
        {"both position pairs: the second wins",
         [] {
             W w(kXY | kXY2 | kWH);
             // Both position pairs and the longer kind together: the width of 30 comes out right
             // only if all the bytes before it are consumed.
             w.addModule({1, 2, 30, 40, 0xFF, 7, 8});
             return w.bytes();
         },
         [](const ASprite& s) {
             EXPECT_EQ(s.GetModuleX(0), 7);
             EXPECT_EQ(s.GetModuleY(0), 8);
             EXPECT_EQ(s.GetModuleWidth(0), 30);
         }},
        {"one-byte offsets are unsigned: 0xFF is +255",
         [] {
             return oneOfEach(kWH, {0, 0xFF, 0xFE, 0}, {}, {0, 1, 0xFF, 0x80, 0}).bytes();
         },
         [](const ASprite& s) {
             EXPECT_EQ(s.GetFrameModuleX(0, 0), 255);
             EXPECT_EQ(s.GetFrameModuleY(0, 0), 254);
             EXPECT_EQ(s.GetAFrameOffsetX(0, 0, 0), 255);
             EXPECT_EQ(s.GetAFrameOffsetY(0, 0, 0), 128);
         }},
        {"16-bit offsets are signed: 0xFFFF is -1",
         [] {
             return oneOfEach(kWH | kFm16 | kAf16, {0, 0xFFFF, -300, 0}, {}, {0, 1, -2, 0xFFFF, 0}).bytes();
         },
         [](const ASprite& s) {
             EXPECT_EQ(s.GetFrameModuleX(0, 0), -1);
             EXPECT_EQ(s.GetFrameModuleY(0, 0), -300);
             EXPECT_EQ(s.GetAFrameOffsetX(0, 0, 0), -2);
             EXPECT_EQ(s.GetAFrameOffsetY(0, 0, 0), -1);
             // The last argument is a transform: 1 turns the sign of x only, 2 that of y only.
             EXPECT_EQ(s.GetAFrameOffsetX(0, 0, 1), 2);  // mirrored horizontally
             EXPECT_EQ(s.GetAFrameOffsetY(0, 0, 1), -1);
             EXPECT_EQ(s.GetAFrameOffsetY(0, 0, 2), 1);  // mirrored vertically
         }},
        {"frame rectangles: bytes, or 16 bits with signed x and y",
         [] {
             W w(kWH | kRects | kFm16 | kAf16);
             w.addModule({0, 0, 30, 40});
             // A width of 300 does not fit in a byte, and the negative corner needs the signed
             // reading.
             w.addFrame({{0, 0, 0, 0}}, {-15, -40, 300, 40});
             w.addAnim({{0, 1, 4, -6, 0}});
             return w.bytes();
         },
         [](const ASprite& s) {
             EXPECT_EQ(s.GetFrameStartX(0), -15);
             EXPECT_EQ(s.GetFrameStartY(0), -40);
             EXPECT_EQ(s.GetFrameWidth(0), 300);
             // In numbers: x is -15 + 4 = -11 and y is 40 + 6 - 40 = 6.
             EXPECT_EQ(s.GetFrameHeight(0), 40);
             // origin (x + ox, -y - oy - h), size (w, h)
             EXPECT_EQ(s.getCurAframeRect(0, 0), engine::Rect(-11, 6, 300, 40));
         }},
        {"no frame rectangles: the current frame's rectangle has no size",
         [] { return oneOfEach(kWH).bytes(); },
         [](const ASprite& s) {
             EXPECT_EQ(s.GetFrameWidth(0), 0);
             EXPECT_EQ(s.getCurAframeRect(0, 0).size, engine::Size(0, 0));
         }},
        {"index bits 8-9 in the flags: module byte 0x05 with flags 0x40 is module 261",
         [] {
             W w(kWH);
             // Widths run from 1 to 50 and repeat, so module 261 is 12 wide and module 5 is 6
             // wide; a reader that dropped the high bits would give the wrong one.
             for (int m = 0; m < 262; ++m) w.addModule({0, 0, static_cast<uint16_t>(m % 50 + 1), 9});
             w.addFrame({{261, 0, 0, 0}});
             w.addAnim({{0, 3, 0, 0, 0}});
             return w.bytes();
         },
         [](const ASprite& s) {
             EXPECT_EQ(s.GetFrameModule(0, 0), 261);
             // The flags come back as stored, with the index bits still in them.
             EXPECT_EQ(s.GetFModuleFlags(0, 0), 0x40);
             EXPECT_EQ(s.GetFrameModuleWidth(0, 0), 261 % 50 + 1);  // of module 261, not 5
             EXPECT_EQ(s.getFrameRect4OneModule(0), engine::Rect(0, 0, 261 % 50 + 1, 9));
         }},
        {"animation frames and their times; a frame index with high bits",
         [] {
             W w(kWH);
             w.addModule({0, 0, 4, 4});
             for (int f = 0; f < 300; ++f) w.addFrame({{0, 0, 0, 0}});
             w.addAnim({{0, 3, 0, 0, 0}, {1, 1, 0, 0, 0}, {2, 2, 0, 0, 0}});
             // Frame 299 is stored as byte 43 with 0x40 added to the flags, which makes the flags
             // byte 0x45.
             w.addAnim({{299, 7, 0, 0, 5}});
             return w.bytes();
         },
         [](const ASprite& s) {
             EXPECT_EQ(s.GetAFrames(0), 3);
             EXPECT_EQ(s.GetAFrameTime(0, 0), 3);
             EXPECT_EQ(s.GetAFrameTime(0, 2), 2);
             EXPECT_EQ(s.GetAnimTime(0), 6);
             EXPECT_EQ(s.GetIdxAFrame(1, 0), 299);
             // This accessor gives the low byte alone, 43, where GetIdxAFrame() gives the whole
             // index.
             EXPECT_EQ(s.GetAnimFrame(1, 0), 299 & 0xFF);
             // Here the index bits are taken off, unlike the frame module flags above.
             EXPECT_EQ(s.GetAFrameFlags(1, 0), 5);
             // Entry 3 of the shared list does exist, with time 7, but it belongs to animation 1;
             // the accessor has to stop at animation 0's count of 3.
             EXPECT_EQ(s.GetAFrameTime(0, 3), 0);  // past the animation's own frames
             EXPECT_EQ(s.GetAFrames(2), 0);
         }},
        {"power-of-two flag and trailing bytes change nothing",
         [] {
             auto b = oneOfEach(kXY | kWH | ASprite::kFlagPow2Modules).bytes();
             b.insert(b.end(), {1, 2, 3});
             return b;
         },
         [](const ASprite& s) {
             EXPECT_EQ(s.GetModuleWidth(0), 30);
             EXPECT_EQ(s.GetNbAnims(), 1);
         }},
        {"no frames: the rectangles and 8-byte blocks are not there either",
         [] {
             W w(kWH | kRects);
             w.addModule({0, 0, 1, 1});
             // An animation without steps is still counted, and being the last section it shows
             // whether the reader skipped anything after the frame count.
             w.addAnim({});
             return w.bytes();
         },
         [](const ASprite& s) {
             EXPECT_EQ(s.GetNbFrames(), 0);
             EXPECT_EQ(s.GetNbAnims(), 1);
             EXPECT_EQ(s.GetAFrames(0), 0);
         }},
        {"the empty file: five counts of 0", [] { return W(0).bytes(); },
         [](const ASprite& s) { EXPECT_TRUE(s.isEmpty()); }},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASprite s;
        ASSERT_TRUE(s.Load(c.bytes())) << host.log().joined();
        c.expect(s);
    }
}

TEST_F(AspriteReader, ReadsFromAnOffset) {
    // Three bytes that do not belong to the file; the load starts after them.
    std::vector<uint8_t> bytes = {9, 9, 9};
    auto file = oneOfEach(kXY | kWH).bytes();
    bytes.insert(bytes.end(), file.begin(), file.end());
    ASprite s;
    ASSERT_TRUE(s.Load(bytes, 3));
    EXPECT_EQ(s.GetModuleWidth(0), 30);
}

// Every prefix of a complete file is too short somewhere and is refused whole.
TEST_F(AspriteReader, RefusesEveryTruncation) {
    // No optional fields, all of the optional fields, and frame rectangles stored as single bytes.
    for (uint32_t flags : {0u, kXY | kXY2 | kWH | kFm16 | kRects | kAf16, kWH | kRects}) {
        W w(flags);
        w.addModule({1, 2, 3, 4, 0xFF});
        w.addModule({1, 2, 3, 4});
        w.addFrame({{0, 1, 2, 1}, {1, 3, 4, 0}}, {0, 0, 3, 4});
        w.addAnim({{0, 2, 1, 1, 0}});
        const std::vector<uint8_t> full = w.bytes();
        // Starts at length 0, the empty input, and stops one byte short of the whole file.
        for (size_t n = 0; n < full.size(); ++n) {
            ASprite s;
            // Fills the sheet first, so the emptiness checked below shows that a refused load also
            // clears what was there.
            ASSERT_TRUE(s.Load(oneOfEach(kXY | kWH).bytes()));
            host.log().clear();
            std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<long>(n));
            EXPECT_FALSE(s.Load(cut)) << "flags " << flags << " length " << n;
            EXPECT_TRUE(s.isEmpty());
            EXPECT_EQ(s.GetNbFModules() + s.GetNbAFrames(), 0);
            EXPECT_TRUE(host.log().contains("animation file (bytes) refused: ")) << host.log().joined();
        }
        ASprite s;
        // The uncut file loads, so the refusals above are due to the missing bytes and nothing
        // else.
        EXPECT_TRUE(s.Load(full)) << host.log().joined();
    }
}

TEST_F(AspriteReader, RefusesCountsAndIndexesTheFileDoesNotHold) {
    struct Lie {
        const char* name;
        std::function<std::vector<uint8_t>()> bytes;
        // Part of the logged message, matched anywhere in the log, so a case may leave out the
        // offset.
        const char* reason;
    };
    const std::vector<Lie> lies = {
        {"a module count beyond the file",
         [] {
             auto b = W(kWH).bytes();
             // The empty file is 16 bytes: six of header and five 2-byte counts. The patched
             // module count asks for 65535 records of 5 bytes, 327675 in all, where 8 bytes remain
             // after the count.
             b[6] = 0xFF, b[7] = 0xFF;
             return b;
         },
         "module records: need 327675 bytes at offset 8, the file has 8"},
        {"a frame-module count beyond the file",
         [] {
             auto b = oneOfEach(kWH).bytes();
             // Offset 13 is the low byte of the frame-module count. With one-byte offsets a record
             // takes 4 bytes, so 200 of them need 800.
             b[6 + 2 + 5] = 200;  // after one 5-byte module record
             return b;
         },
         "frame-module records: need 800 bytes"},
        {"an animation count beyond the file",
         [] {
             auto b = oneOfEach(kWH).bytes();
             // The file ends with the animation count (2 bytes) and one 4-byte record, so the
             // count's low byte is six from the end. Two records would need 8 bytes.
             b[b.size() - 6] = 2;
             return b;
         },
         "animation records: need 8 bytes"},
        {"a frame module naming a missing module",
         [] {
             return oneOfEach(kWH, {1, 0, 0, 0}).bytes();
         },
         "frame module 0 names module 1 of 1"},
        {"a frame module naming a missing module through its high bits",
         [] {
             // The low byte is 0, a valid module; only the high bits in the flags make the index
             // wrong.
             return oneOfEach(kWH, {256, 0, 0, 0}).bytes();
         },
         "frame module 0 names module 256 of 1"},
        {"a frame running past the frame modules", [] { return withFrameRun(2, 0); },
         "frame 0 holds frame modules 0+2 of 1"},
        {"a frame starting at a negative index", [] { return withFrameRun(1, -1); },
         "frame 0 holds frame modules -1+1 of 1"},
        {"an animation frame naming a missing frame",
         [] {
             return oneOfEach(kWH, {0, 0, 0, 0}, {}, {1, 1, 0, 0, 0}).bytes();
         },
         "animation frame 0 names frame 1 of 1"},
        {"an animation running past the animation frames", [] { return withAnimRun(3, 0); },
         "animation 0 holds animation frames 0+3 of 1"},
        {"an animation starting at a negative index", [] { return withAnimRun(1, -32768); },
         "animation 0 holds animation frames -32768+1 of 1"},
    };
    for (const Lie& lie : lies) {
        SCOPED_TRACE(lie.name);
        // Each reason must come from its own load, not from a message left by the case before.
        host.log().clear();
        ASprite s;
        EXPECT_FALSE(s.Load(lie.bytes()));
        EXPECT_TRUE(s.isEmpty());
        EXPECT_TRUE(host.log().contains(lie.reason)) << host.log().joined();
    }
    // An empty run may start anywhere: nothing is read through it.
    ASprite s;
    // The start of 5000 lies far beyond the single animation frame, yet with a count of 0 the run
    // is accepted.
    EXPECT_TRUE(s.Load(withAnimRun(0, 5000)));
    EXPECT_EQ(s.GetAFrames(0), 0);
}

TEST_F(AspriteReader, AnUnreadableFileLeavesTheSheetEmpty) {
    ASprite s;
    // Gives the sheet content, so the failed load has something to clear.
    ASSERT_TRUE(s.Load(oneOfEach(kWH).bytes()));
    EXPECT_FALSE(s.loadFile("spriteBin/missing.bin", "spriteBin/missing.png"));
    EXPECT_TRUE(s.isEmpty());
    // The image path is taken over even though the animation file could not be read.
    EXPECT_EQ(s.getImagePath(), "spriteBin/missing.png");
    EXPECT_TRUE(host.log().contains("function:loadFile")) << host.log().joined();
}

TEST_F(AspriteReader, AccessorsOutOfRangeAnswerZero) {
    ASprite s;
    ASSERT_TRUE(s.Load(oneOfEach(kXY | kWH | kRects).bytes()));
    // One below the range, the first index past it, and one far outside; the file holds one record
    // of each sort, so 0 is the only valid index.
    for (int bad : {-1, 1, 1000}) {
        EXPECT_EQ(s.GetAFrames(bad), 0);
        EXPECT_EQ(s.GetAFrameTime(0, bad), 0);
        EXPECT_EQ(s.GetAnimTime(bad), 0);
        EXPECT_EQ(s.GetIdxAFrame(bad, 0), 0);
        EXPECT_EQ(s.GetAFrameOffsetX(0, bad, 1), 0);
        EXPECT_EQ(s.GetFModules(bad), 0);
        EXPECT_EQ(s.GetFrameModule(0, bad), 0);
        EXPECT_EQ(s.GetFrameModuleWidth(bad, 0), 0);
        EXPECT_EQ(s.GetFrameWidth(bad), 0);
        EXPECT_EQ(s.GetModuleWidth(bad), 0);
        // Rectangles come back as default ones, the counterpart of zero for the numbers.
        EXPECT_EQ(s.getCurAframeRect(bad, 0), engine::Rect());
        EXPECT_EQ(s.getFrameRect4OneModule(bad), engine::Rect());
    }
}

}  // namespace
