/*
 * Checks how table files are fingerprinted and replaced. generate_static_md5 fills a global list
 * of known files with an id and an MD5 digest for each file it can open, and recover_static_file
 * stores a replacement in the writable directory, which later loads prefer over the shipped
 * resource. The tests put files in temporary resource and writable roots, call these functions and
 * then look at the list, the log and the files on disk. A small table of its own shows which copy
 * the CSV loader picked.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Base/StringHash.h"
#include "DataManager/CSVLoader.h"
#include "DataManager/ContentUpdate.h"
#include "support/fixture.h"
#include "support/temp_roots.h"

namespace {

class ContentUpdate : public testsupport::Fixture<testsupport::TempRoots> {
protected:
    // The list is shared by the tests in this process and ends at an entry with a null name.
    // Clearing ids and digests first means that a non-zero id later was set by the test itself.
    void SetUp() override {
        for (Game::content_record* r = Game::get_content_record(); r->name; ++r) {
            r->fileid = 0;
            std::memset(r->digest, 0, sizeof r->digest);
        }
    }
    // Turns the 16 digest bytes into 32 lower-case digits; the buffer holds two digits and the
    // closing zero.
    static std::string hex(const uint8_t* d) {
        std::string out;
        char b[3];
        for (int i = 0; i < 16; ++i) {
            std::snprintf(b, sizeof b, "%02x", d[i]);
            out += b;
        }
        return out;
    }
    // Returns null for a name that is not in the list. Callers use the result unchecked, so they
    // must pass a listed name.
    static Game::content_record* find(const char* name) {
        for (Game::content_record* r = Game::get_content_record(); r->name; ++r)
            if (std::string(r->name) == name) return r;
        return nullptr;
    }
};

// The position in the list is part of what is pinned, so inserting or reordering a file fails
// here, not just removing one.
TEST_F(ContentUpdate, RecordListsTheKnownFilesInOrder) {
    std::vector<std::string> names;
    for (Game::content_record* r = Game::get_content_record(); r->name; ++r) names.push_back(r->name);
    ASSERT_EQ(names.size(), 28u);
    EXPECT_EQ(names.front(), "android_pay.csv");
    EXPECT_EQ(names[18], "robot.csv");
    EXPECT_EQ(names.back(), "vip-text.csv");
}

TEST_F(ContentUpdate, DigestsAreRfc1321AndMissingFilesAreLeftOut) {
    // The RFC 1321 test suite, one vector per file.
    const std::map<std::string, std::pair<std::string, std::string>> vectors = {
        {"android_pay.csv", {"", "d41d8cd98f00b204e9800998ecf8427e"}},
        {"announcement.csv", {"a", "0cc175b9c0f1b6a831c399e269772661"}},
        {"battle_point.csv", {"abc", "900150983cd24fb0d6963f7d28e17f72"}},
        {"buildings.csv", {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"}},
        {"card.csv", {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"}},
        {"characters.csv",
         {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
          "d174ab98d277d9f5a5611c2c9f419d9f"}},
        {"charge_reward.csv",
         {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
          "57edf4a22be3c955ac49da2e2107b67a"}},
    };
    for (const auto& [name, v] : vectors) writeRes("CSV/" + name, v.first);
    // A writable copy wins over the resource, byte-order mark and all.
    writeRes("CSV/hero.csv", "old");
    writeWritable("CSV/hero.csv", "abc");
    engine::LogCapture log;
    // The result is 1 even though many of the listed files do not exist; a missing file is logged
    // and its id stays 0.
    EXPECT_EQ(Game::generate_static_md5("CSV"), 1);
    for (const auto& [name, v] : vectors) {
        Game::content_record* r = find(name.c_str());
        EXPECT_EQ(hex(r->digest), v.second) << name;
        EXPECT_EQ(r->fileid, hashStringInsensitive(name.c_str()));
    }
    // This is the digest of "abc", the writable content, and not of "old".
    EXPECT_EQ(hex(find("hero.csv")->digest), "900150983cd24fb0d6963f7d28e17f72");
    size_t offered = 0;
    for (Game::content_record* r = Game::get_content_record(); r->name; ++r) offered += r->fileid != 0;
    // The seven files of the vectors plus hero.csv.
    EXPECT_EQ(offered, vectors.size() + 1);
    EXPECT_EQ(find("vip.csv")->fileid, 0u);
    EXPECT_TRUE(log.contains("open file error:" + resPath("CSV/vip.csv") + "\n", false));
    // The log prints each byte without a leading zero: the digest starts 90 01 50, which appears
    // as 90150, so the text has 31 digits and not 32. It cannot be compared directly with the
    // output of hex().
    EXPECT_TRUE(log.contains("filename:battle_point.csv, 90150983CD24FB0D6963F7D28E17F72"));
    EXPECT_TRUE(log.contains("writable path:" + writablePath("CSV"), false));
    EXPECT_TRUE(std::filesystem::is_directory(writablePath("CSV")));
}

struct Thing {
    char Name[16];
};
std::vector<std::unique_ptr<Thing>> s_things;
// The row callback handed to newContext. A row that buildRow does not deliver is skipped, so
// s_things holds the rows that were built.
void new_thing(Game::context_event* ctx) {
    static const auto cols = Game::ColumnSet<Thing>().text("Name", &Thing::Name);
    if (auto row = Game::buildRow(ctx, cols, Game::Continuation::No))
        Game::appendRow(ctx, s_things, std::move(row));
}
std::string loadFirstName() {
    // The vector outlives each load, so without this the front would still be the row of an
    // earlier load. An empty result stands for a failed load or a table without rows.
    s_things.clear();
    auto ctx = Game::newContext(new_thing);
    if (!Game::loadCSVTable("CSV", "treasure.csv", ctx.get()) || s_things.empty()) return "";
    return s_things.front()->Name;
}

TEST_F(ContentUpdate, ReplacementIsWrittenAtomicallyAndPreferred) {
    // The first four lines are names, types and two that are skipped, so "shipped" is the first
    // data row and not "a".
    writeRes("CSV/treasure.csv", "Name\nstring\na\nb\nshipped\n");
    EXPECT_EQ(loadFirstName(), "shipped");
    const std::string update = "Name\nstring\na\nb\nupdated\n";
    engine::LogCapture log;
    ASSERT_TRUE(Game::recover_static_file("CSV", "treasure.csv", update.data(), update.size()));
    EXPECT_TRUE(log.contains("write file size:1, size:" + std::to_string(update.size()), false));
    EXPECT_EQ(readFile(writablePath("CSV/treasure.csv")), update);
    EXPECT_EQ(loadFirstName(), "updated");
    // Only the file itself is left in the directory (no temporary file).
    size_t entries = 0;
    // Adds 1 for each regular file, so a leftover temporary file would raise the count to 2.
    for (const auto& e : std::filesystem::directory_iterator(writablePath("CSV")))
        entries += e.is_regular_file();
    EXPECT_EQ(entries, 1u);
    // A second update replaces the first.
    const std::string again = "Name\nstring\na\nb\nagain\n";
    // The last argument is the size of the frame that carried the data. A length equal to it is
    // accepted; the refusal test covers 10 bytes in a frame of 9.
    ASSERT_TRUE(Game::recover_static_file("CSV", "treasure.csv", again.data(), again.size(), again.size()));
    EXPECT_EQ(loadFirstName(), "again");
}

TEST_F(ContentUpdate, UnsafeOrOversizedReplacementsAreRefused) {
    writeWritable("CSV/treasure.csv", "keep");
    const std::string bytes = "Name\nstring\n";
    struct Case {
        const char* name;
        const char* file;
        unsigned len;
        // Upper bound for len. The last case shows that a second, fixed limit applies too: 70000
        // bytes are refused although the frame is given as 100000.
        size_t frame;
    };
    const std::vector<Case> cases = {
        {"parent directory", "../x", 4, 65481},
        {"parent in a known name", "..treasure.csv", 4, 65481},
        {"directory part", "a/b", 4, 65481},
        {"directory before a known name", "CSV/treasure.csv", 4, 65481},
        {"absolute path", "/tmp/treasure.csv", 4, 65481},
        {"unknown name", "passwd", 4, 65481},
        {"empty name", "", 4, 65481},
        {"size larger than the frame", "treasure.csv", 10, 9},
        {"size larger than any frame", "treasure.csv", 70000, 100000},
    };
    // As long as the largest length claimed in the cases, so that reading len bytes would stay
    // inside the buffer.
    std::vector<char> big(70000, 'x');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        EXPECT_FALSE(Game::recover_static_file("CSV", c.file, big.data(), c.len, c.frame));
        EXPECT_TRUE(log.contains("refuse replacement file:")) << log.joined();
    }
    EXPECT_FALSE(Game::recover_static_file("CSV", nullptr, bytes.data(), 4));
    EXPECT_EQ(readFile(writablePath("CSV/treasure.csv")), "keep");
    size_t entries = 0;
    // Walks the whole temporary root and not just CSV, so a file written through "../x" would be
    // counted as well. The one file expected is the original treasure.csv.
    for (const auto& e : std::filesystem::recursive_directory_iterator(root_)) entries += e.is_regular_file();
    EXPECT_EQ(entries, 1u);
}

TEST_F(ContentUpdate, UnwritableDirectoryFailsAndLogs) {
    // A plain file where the directory should be: the write cannot happen.
    writeWritable("CSV", "not a directory");
    engine::LogCapture log;
    EXPECT_FALSE(Game::recover_static_file("CSV", "shields.csv", "x", 1));
    EXPECT_TRUE(log.contains("for write open file:" + writablePath("CSV/shields.csv") + " error:"))
        << log.joined();
}

}  // namespace
