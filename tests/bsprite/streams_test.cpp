// The byte streams: little-endian readers that report a short read, a memory stream and a file
// stream that never read or move past their end, and the do-nothing base.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Misc/BSprite/BinStream.h"
#include "bsprite/fixture.h"

namespace {

using Misc::bin_stream;

// 27 bytes laid out for one pass of reads: 1 + 2 + 2 + 4 for the integers, 3 for the text, 1 raw
// byte, then 6 and 8 for the wide integers. Changing a value here means changing the expectation
// at the same place in the little-endian test.
const std::vector<uint8_t> kBytes = {0x01, 0x34, 0x12, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12,
                                     'a',  'b',  'c',  0x99, 0x01, 0x02, 0x03, 0x04, 0x05,
                                     0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E};

// A stream kind: made over some bytes (the file kind writes them first).
struct Kind {
    const char* name;
    // The functions made by kinds() capture the fixture, so a Kind must not outlive the test that
    // built it.
    std::function<std::unique_ptr<bin_stream>(const std::vector<uint8_t>&)> make;
};

class Streams : public ::testing::Test {
protected:
    std::vector<Kind> kinds() {
        return {
            {"memory",
             [this](const std::vector<uint8_t>& bytes) {
                 // The argument may be a temporary, as with make({1, 2, 3, 4}), so the stream is
                 // built over a copy that lives as long as the fixture.
                 held_.push_back(bytes);
                 return std::make_unique<Misc::mem_stream>(held_.back());
             }},
            {"file",
             [this](const std::vector<uint8_t>& bytes) {
                 // The counter gives each stream a file of its own; the short-read test has two
                 // open at once, and a shared name would let the second overwrite the first.
                 const std::string name = "stream" + std::to_string(filesMade_++);
                 files_.write(name, bytes);
                 auto s = std::make_unique<Misc::fs_stream>();
                 EXPECT_EQ(s->open_read(files_.path(name)), 0);
                 return s;
             }},
        };
    }

    testsupport::BSpriteFiles files_;
    std::deque<std::vector<uint8_t>> held_;  // the memory streams' bytes; never moved
    int filesMade_ = 0;
};

// The reads are chained, each starting where the one before stopped, so one reader that consumes
// the wrong number of bytes upsets those after it.
TEST_F(Streams, ReadersAreLittleEndianAndStopAtTheEnd) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        auto s = kind.make(kBytes);
        uint8_t u8 = 0;
        uint16_t u16 = 0;
        int16_t s16 = 0;
        uint32_t u32 = 0;
        uint64_t u64 = 0;
        std::array<char, 4> text{};
        uint8_t byte = 0;
        EXPECT_FALSE(s->eof());
        EXPECT_EQ(s->ReadUInt8(u8), 0);
        EXPECT_EQ(u8, 0x01);
        EXPECT_EQ(s->ReadUInt16(u16), 0);
        EXPECT_EQ(u16, 0x1234);
        EXPECT_EQ(s->ReadSInt16(s16), 0);
        // Bytes FE FF make 0xFFFE, which is -2 as a signed 16-bit value.
        EXPECT_EQ(s16, -2);
        EXPECT_EQ(s->ReadUInt32(u32), 0);
        EXPECT_EQ(u32, 0x12345678u);
        // Three characters need a buffer of four, for the closing zero.
        EXPECT_EQ(s->ReadStr8(3, text), 0);
        EXPECT_STREQ(text.data(), "abc");
        EXPECT_EQ(s->ReadBytes(1, &byte), 0);
        EXPECT_EQ(byte, 0x99);
        EXPECT_EQ(s->ReadUInt48(u64), 0);
        // u64 has eight bytes but six are read: 01 to 06 fill the low 48 bits and the top 16 must
        // come out as zero.
        EXPECT_EQ(u64, 0x060504030201u);
        EXPECT_EQ(s->ReadUInt64(u64), 0);
        EXPECT_EQ(u64, 0x0E0D0C0B0A090807u);
        EXPECT_TRUE(s->eof());
        EXPECT_EQ(s->get_read_pos(), kBytes.size());
        EXPECT_EQ(s->ReadUInt8(u8), -1);
        EXPECT_EQ(s->get_read_pos(), kBytes.size());
    }
}

TEST_F(Streams, EveryReaderReportsAShortRead) {
    struct Case {
        const char* name;
        // The number of bytes the reader takes from the stream, which is not always the size of
        // its buffer.
        size_t need;
        std::function<int(bin_stream&)> read;
    };
    const Case cases[] = {
        {"ReadUInt8", 1,
         [](bin_stream& s) {
             uint8_t v;
             return s.ReadUInt8(v);
         }},
        {"ReadUInt16", 2,
         [](bin_stream& s) {
             uint16_t v;
             return s.ReadUInt16(v);
         }},
        {"ReadSInt16", 2,
         [](bin_stream& s) {
             int16_t v;
             return s.ReadSInt16(v);
         }},
        {"ReadUInt32", 4,
         [](bin_stream& s) {
             uint32_t v;
             return s.ReadUInt32(v);
         }},
        {"ReadUInt48", 6,
         [](bin_stream& s) {
             uint64_t v;
             return s.ReadUInt48(v);
         }},
        {"ReadUInt64", 8,
         [](bin_stream& s) {
             uint64_t v;
             return s.ReadUInt64(v);
         }},
        {"ReadStr8", 5,
         [](bin_stream& s) {
             // Five characters plus the zero. With a buffer of five the reader would refuse even
             // the full-length stream.
             std::array<char, 6> b;
             return s.ReadStr8(5, b);
         }},
        {"ReadBytes", 5,
         [](bin_stream& s) {
             std::array<uint8_t, 5> b;
             return s.ReadBytes(5, b.data());
         }},
    };
    for (const Kind& kind : kinds()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + " " + c.name);
            auto exact = kind.make(std::vector<uint8_t>(c.need, 0x41));
            EXPECT_EQ(c.read(*exact), 0);
            // One byte too few. For ReadUInt8 this is an empty stream, at its end from the start.
            auto shorter = kind.make(std::vector<uint8_t>(c.need - 1, 0x41));
            EXPECT_EQ(c.read(*shorter), -1);
            EXPECT_TRUE(shorter->eof());  // what there was is consumed, nothing more
            EXPECT_EQ(shorter->get_read_pos(), c.need - 1);
        }
    }
}

TEST_F(Streams, PositionsNeverPassTheEnd) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        auto s = kind.make({1, 2, 3, 4});
        EXPECT_EQ(s->advance_read_pos(3), 0);
        EXPECT_EQ(s->get_read_pos(), 3u);
        // 3 + 2 would reach 5 in a 4-byte stream. The move is refused as a whole, not clamped to
        // the end, so the position stays 3.
        EXPECT_EQ(s->advance_read_pos(2), -1);
        EXPECT_EQ(s->get_read_pos(), 3u);
        EXPECT_EQ(s->set_read_pos(5), -1);
        EXPECT_EQ(s->get_read_pos(), 3u);
        EXPECT_EQ(s->set_read_pos(1), 0);
        std::array<uint8_t, 8> buffer{};
        size_t got = 99;
        // Unlike the typed readers, read() treats a partial result as success: 8 bytes are asked
        // for, 3 are left after position 1, and the count tells the caller so.
        EXPECT_EQ(s->read(buffer.data(), buffer.size(), got), 0);
        EXPECT_EQ(got, 3u);  // at most what is left
        EXPECT_EQ(buffer[0], 2);
        EXPECT_EQ(buffer[2], 4);
        EXPECT_TRUE(s->eof());
        // At the end a move by zero still succeeds; a move by one does not.
        EXPECT_EQ(s->advance_read_pos(0), 0);
        EXPECT_EQ(s->advance_read_pos(1), -1);
    }
}

TEST(StreamEdges, TheBaseReadsNothingAndAStringNeedsRoomForItsZero) {
    bin_stream base;
    uint8_t v = 7;
    size_t got = 5;
    // The base reports success with a count of zero, and ReadUInt8 turns that zero count into -1.
    // Both outputs start non-zero so that an untouched count would be noticed.
    EXPECT_EQ(base.read(&v, 1, got), 0);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(base.ReadUInt8(v), -1);
    EXPECT_EQ(base.open_read("anything"), 0);
    EXPECT_EQ(base.set_read_pos(10), 0);
    EXPECT_EQ(base.advance_read_pos(10), 0);
    EXPECT_EQ(base.close(), 0);

    const std::vector<uint8_t> bytes = {'a', 'b', 'c'};
    Misc::mem_stream s(bytes);
    // Room for the three characters but not for the zero. The size is checked before anything is
    // read, so both the position and the buffer stay as they were.
    std::array<char, 3> small{'x', 'x', 'x'};
    EXPECT_EQ(s.ReadStr8(3, small), -1);
    EXPECT_EQ(s.get_read_pos(), 0u);  // nothing read
    EXPECT_EQ(small[0], 'x');

    Misc::fs_stream file;
    EXPECT_EQ(file.open_read("/nonexistent/bsprite/file.bin"), -1);
    // After a failed open the stream behaves like an empty one: reads fail and eof() is true.
    EXPECT_EQ(file.ReadUInt8(v), -1);
    EXPECT_TRUE(file.eof());
}

}  // namespace
