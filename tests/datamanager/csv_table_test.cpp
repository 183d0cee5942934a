// The CSV rules, shown on a small table written the way every game table is written.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DataManager/CSVLoader.h"
#include "DataManager/NameTables.h"
#include "support/fixture.h"
#include "support/temp_roots.h"

namespace {

// ---- A table in the house pattern -------------------------------------------------------------

struct ThingEntry {
    // Zero means the name was not recognised. new_thing_callback drops such a row, so a stored
    // entry has a non-zero TID.
    uint32_t TID;
    uint16_t Level;
    char Name[8];
    int32_t Cost;  // stored only from a non-empty cell
    bool Wall;     // an empty cell always clears
    float Scale;
    // Larger than the 1023 characters that one cell delivers, so CellValues meets the loader's own
    // limit and not this field's.
    char Note[1100];
};

// Owns the rows under the key TID << 16 | Level. It outlives each test, so old rows stay until
// loadThingTable clears them.
std::map<uint32_t, std::unique_ptr<ThingEntry>> s_things;

// Binds header names to fields. The set is built on the first call and then shared by every row.
// Name, Scale and Note take the default for empty cells, which ContinuationRowsKeepTheRowAbove
// shows: the value above is kept when column 1 is empty too, and the field is cleared when column
// 1 is filled.
const Game::ColumnSet<ThingEntry>& thingColumns() {
    static const auto cols = Game::ColumnSet<ThingEntry>()
                                 .word("TID", &ThingEntry::TID, Game::hash_building_type)
                                 .integer("Level", &ThingEntry::Level)
                                 .text("Name", &ThingEntry::Name)
                                 .integer("Cost", &ThingEntry::Cost, Game::EmptyCell::Keep)
                                 .boolean("Wall", &ThingEntry::Wall, Game::EmptyCell::Clear)
                                 .real("Scale", &ThingEntry::Scale)
                                 .text("Note", &ThingEntry::Note);
    return cols;
}

bool setup_thing_entry(Game::context_event* ctx, ThingEntry* e, unsigned slot) {
    return thingColumns().setup(ctx, *e, slot);
}

// Begins the row, fills it, refuses a zero TID and stores the rest by key. An invalid row returns
// before storeRow, so it does not become the row that a later line continues. A duplicate does
// reach storeRow and does become that row, although the map keeps the earlier entry.
void new_thing_callback(Game::context_event* ctx) {
    auto row = Game::beginRow<ThingEntry>(ctx, Game::Continuation::Yes);
    if (!row) return;
    Game::setupRow(ctx, *row, setup_thing_entry);
    if (row->TID == 0) {
        engine::log("found invalid thing entry\n");
        return;
    }
    // Level is 16 bits wide, so it cannot run into the TID half: TID 2 and level 1 give 0x20001.
    // The key is worked out before the call below because that call moves row away.
    uint32_t key = row->TID << 16 | row->Level;
    Game::storeRow(ctx, s_things, key, std::move(row), [](const ThingEntry& e) {
        engine::log("duplicate thing id:%d, level:%d\n", e.TID, e.Level);
    });
}

// Clearing first frees the entries of the previous load, so pointers from findThing end here. When
// the file cannot be opened, the table stays empty.
bool loadThingTable(const char* dir, const char* file = "things.csv") {
    s_things.clear();
    return Game::loadCSVFile(dir, file, new_thing_callback);
}

// Must build the key exactly as new_thing_callback does. The map still owns the entry that is
// returned, and nullptr means no such key.
const ThingEntry* findThing(uint32_t tid, uint32_t level) {
    auto it = s_things.find(tid << 16 | level);
    return it == s_things.end() ? nullptr : it->second.get();
}

// A list table: every row is kept, no key test.
struct WordEntry {
    char Word[32];
    int32_t Weight;
};
std::vector<std::unique_ptr<WordEntry>> s_words;

// With Continuation::No an empty first cell is an ordinary empty value: ",2" after "foo,1" gives
// an empty Word, not "foo".
void new_word_callback(Game::context_event* ctx) {
    static const auto cols =
        Game::ColumnSet<WordEntry>().text("Word", &WordEntry::Word).integer("Weight", &WordEntry::Weight);
    auto row = Game::buildRow(ctx, cols, Game::Continuation::No);
    if (row) Game::appendRow(ctx, s_words, std::move(row));
}

// Rows 1 and 2 name and type the columns, and rows 3 and 4 are skipped. The first data line is
// therefore row 5 in log messages.
const std::string kHead =
    "TID,Level,Name,Cost,Wall,Scale,Note\nstring,int,string,int,boolean,float,string\nfree text\nmore free "
    "text\n";

class CsvTable : public testsupport::Fixture<testsupport::TempRoots> {};

TEST_F(CsvTable, ByteOrderMarkLoadsLikeThePlainFile) {
    std::string body =
        kHead + "TID_BUILDING_WALL,1,Wall,10,true,1.5,x\nTID_BUILDING_WALL,2,Wall,20,false,2.5,y\n";
    writeRes("CSV/things.csv", body);
    // The mark sits directly before the first header name. If it were not stripped, that name
    // would no longer read TID and the rows would get no valid key.
    writeRes("CSV/bom.csv", "\xEF\xBB\xBF" + body);
    engine::LogCapture log;
    ASSERT_TRUE(loadThingTable("CSV", "bom.csv"));
    EXPECT_TRUE(log.contains("found BOM csv file\n", false));
    ASSERT_EQ(s_things.size(), 2u);
    // A copy, not a pointer, because the second load clears the map and frees this entry.
    const ThingEntry withMark = *findThing(2, 1);
    ASSERT_TRUE(loadThingTable("CSV", "things.csv"));
    ASSERT_EQ(s_things.size(), 2u);
    const ThingEntry* plain = findThing(2, 1);
    EXPECT_EQ(withMark.TID, plain->TID);
    EXPECT_STREQ(withMark.Name, plain->Name);
    EXPECT_EQ(withMark.Cost, plain->Cost);
    EXPECT_EQ(withMark.Wall, plain->Wall);
    EXPECT_FLOAT_EQ(withMark.Scale, plain->Scale);
    EXPECT_STREQ(withMark.Note, plain->Note);
    EXPECT_EQ(findThing(2, 2)->Cost, 20);
}

// Blank lines are dropped before rows are counted, so one among the header lines moves the start
// of the data.
TEST_F(CsvTable, BlankLinesAreNotRows) {
    struct Case {
        const char* name;
        std::string file;
        size_t rows;
    };
    const std::vector<Case> cases = {
        {"only blank data lines", kHead + "\n\n\r\n\n", 0},
        {"blank lines between rows",
         kHead + "\nTID_BUILDING_WALL,1,a,1,true,1,n\n\n\nTID_BUILDING_WALL,2,b,1,true,1,n\n", 2},
        // The blank third line makes the fifth line row 4 (ignored); data start one line later.
        {"blank third line shifts the data",
         "TID,Level,Name,Cost,Wall,Scale,Note\nstring,int,string,int,boolean,float,string\n\nfree\n"
         "TID_BUILDING_WALL,1,a,1,true,1,n\nTID_BUILDING_WALL,2,b,1,true,1,n\n",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeRes("CSV/things.csv", c.file);
        ASSERT_TRUE(loadThingTable("CSV"));
        EXPECT_EQ(s_things.size(), c.rows);
    }
    // The table still holds the last case. Names, types and "free" are rows 1 to 3, level 1 falls
    // on row 4 and is skipped, and level 2 is row 5.
    EXPECT_NE(findThing(2, 2), nullptr);
    EXPECT_EQ(findThing(2, 1), nullptr);
}

TEST_F(CsvTable, ContinuationRowsKeepTheRowAbove) {
    writeRes("CSV/things.csv", kHead +
                                   "TID_BUILDING_CANNON,1,Cannon,100,true,1.5,first\n"
                                   ",2,,,,,\n"                            // continuation: copies
                                   "TID_BUILDING_CANNON,3,,,,,\n"         // column 1 filled: clears
                                   ",4,\"Gun, big\",,,,\"two\nlines\"\n"  // quoted comma and line break
                                   ",5\n");                               // short row: slots keep values
    ASSERT_TRUE(loadThingTable("CSV"));
    ASSERT_EQ(s_things.size(), 5u);
    // TID_BUILDING_CANNON looks up to 9. The line for level 2 has an empty TID cell, so finding it
    // under 9 shows that the TID is copied down as well.
    const ThingEntry* l2 = findThing(9, 2);
    EXPECT_STREQ(l2->Name, "Cannon");
    EXPECT_EQ(l2->Cost, 100);
    EXPECT_FALSE(l2->Wall);  // rule E: an empty cell always clears
    EXPECT_FLOAT_EQ(l2->Scale, 1.5f);
    EXPECT_STREQ(l2->Note, "first");
    const ThingEntry* l3 = findThing(9, 3);
    EXPECT_STREQ(l3->Name, "");
    EXPECT_EQ(l3->Cost, 100);  // rule N: kept even with column 1 filled
    EXPECT_FLOAT_EQ(l3->Scale, 0.0f);
    const ThingEntry* l4 = findThing(9, 4);
    EXPECT_STREQ(l4->Name, "Gun, bi");  // cut to the field's capacity less one
    EXPECT_STREQ(l4->Note, "two\nlines");
    const ThingEntry* l5 = findThing(9, 5);
    EXPECT_STREQ(l5->Note, "two\nlines");
}

// Numbers are read as far as they go: 12abc gives 12 and abc gives 0. Booleans ignore case, and an
// unknown word such as yes is logged and counts as false.
TEST_F(CsvTable, CellValues) {
    std::string longCell(5000, 'q');
    writeRes("CSV/things.csv", kHead +
                                   "TID_BUILDING_WALL,1,a,12abc,TrUe,2.25,n\n"
                                   "TID_BUILDING_WALL,2,a,abc,yes,-1e2,n\n"
                                   "TID_BUILDING_WALL,3,a,-7,FALSE,x,\"" +
                                   longCell +
                                   "\"\n"
                                   "  TID_BUILDING_WALL\t, 4 ,a,+5,false,.5,n\n");
    engine::LogCapture log;
    ASSERT_TRUE(loadThingTable("CSV"));
    EXPECT_EQ(findThing(2, 1)->Cost, 12);
    EXPECT_TRUE(findThing(2, 1)->Wall);
    EXPECT_FLOAT_EQ(findThing(2, 1)->Scale, 2.25f);
    EXPECT_EQ(findThing(2, 2)->Cost, 0);
    EXPECT_FALSE(findThing(2, 2)->Wall);
    // Row 6 is the second data line after four header rows. Fields count from 1, so Wall is field
    // 5.
    EXPECT_TRUE(log.contains("unrecognize boolean field at row:6,field:5\n", false));
    EXPECT_FLOAT_EQ(findThing(2, 2)->Scale, -100.0f);
    EXPECT_EQ(findThing(2, 3)->Cost, -7);
    EXPECT_EQ(std::string(findThing(2, 3)->Note), std::string(1023, 'q'));
    ASSERT_NE(findThing(2, 4), nullptr);  // spaces and tabs around unquoted cells dropped
    EXPECT_EQ(findThing(2, 4)->Cost, 5);
    EXPECT_EQ(log.count("unrecognize boolean"), 1u);
}

// Two kinds of bad type line. Level is bound as an integer but declared string, and "integer" is
// not a type word the loader knows, so it becomes type 0. Neither field is filled, which is why
// the row is found under level 0 with Cost 0.
TEST_F(CsvTable, WrongTypeCellIsLoggedAndTheRowKept) {
    writeRes("CSV/things.csv",
             "TID,Level,Name,Cost\nstring,string,string,integer\na\nb\n"
             "TID_BUILDING_WALL,1,a,5\n");
    engine::LogCapture log;
    ASSERT_TRUE(loadThingTable("CSV"));
    EXPECT_TRUE(log.contains("field type mismatch at row:5,field:2\n", false)) << log.joined();
    EXPECT_TRUE(log.contains("error field type:0 at row:5, field:4\n", false)) << log.joined();
    ASSERT_EQ(s_things.size(), 1u);
    EXPECT_EQ(findThing(2, 0)->Cost, 0);
}

TEST_F(CsvTable, ZeroAndDuplicateKeysAreDropped) {
    writeRes("CSV/things.csv", kHead +
                                   "TID_BUILDING_MORTAR,1,first,1,true,1,n\n"
                                   "NOT_A_BUILDING,1,bad,2,true,1,n\n"
                                   ",2,,3,,,\n"  // continues the first row, not the invalid one
                                   "TID_BUILDING_MORTAR,1,second,4,true,1,n\n"
                                   ",3,,,,,\n");  // continues the duplicate
    engine::LogCapture log;
    ASSERT_TRUE(loadThingTable("CSV"));
    EXPECT_EQ(log.count("found invalid thing entry\n", false), 1u);
    EXPECT_EQ(log.count("duplicate thing id:14, level:1\n", false), 1u);
    // Five lines leave levels 1, 2 and 3. The unknown building and the second level 1 are dropped,
    // yet level 3 takes its name and its Cost of 4 from that dropped duplicate.
    ASSERT_EQ(s_things.size(), 3u);
    EXPECT_STREQ(findThing(14, 1)->Name, "first");
    EXPECT_STREQ(findThing(14, 2)->Name, "first");
    EXPECT_STREQ(findThing(14, 3)->Name, "second");
    EXPECT_EQ(findThing(14, 3)->Cost, 4);
}

TEST_F(CsvTable, ListTablesKeepEveryRow) {
    writeRes("CSV/words.csv", "Word,Weight\nstring,int\nx\ny\nfoo,1\nfoo,1\n,2\nbar\n");
    // new_word_callback only appends, and this test calls loadCSVTable directly, so the list has
    // to be emptied by hand.
    s_words.clear();
    auto ctx = Game::newContext(new_word_callback);
    ASSERT_NE(Game::loadCSVTable("CSV", "words.csv", ctx.get()), nullptr);
    ASSERT_EQ(s_words.size(), 4u);
    EXPECT_STREQ(s_words[2]->Word, "");
    EXPECT_EQ(s_words[2]->Weight, 2);
    EXPECT_STREQ(s_words[3]->Word, "bar");
    EXPECT_EQ(s_words[3]->Weight, 2);  // missing trailing cell: the slot keeps its value
}

// Cost sits in column 96 with 77 in its cell. That it stays 0 shows the column is ignored, while
// columns 1 and 2 still give the row its key.
TEST_F(CsvTable, HundredColumnsIgnoreTheLastFive) {
    std::string names, types, row;
    for (int c = 1; c <= 100; ++c) {
        const char* name = c == 1 ? "TID" : c == 2 ? "Level" : c == 96 ? "Cost" : "Other";
        names += std::string(c > 1 ? "," : "") + name;
        types += std::string(c > 1 ? "," : "") + (c == 1 ? "string" : "int");
        row += std::string(c > 1 ? "," : "") + (c == 1 ? "TID_BUILDING_WALL" : c == 2 ? "1" : "77");
    }
    writeRes("CSV/things.csv", names + "\n" + types + "\na\nb\n" + row + "\n");
    ASSERT_TRUE(loadThingTable("CSV"));
    ASSERT_NE(findThing(2, 1), nullptr);
    EXPECT_EQ(findThing(2, 1)->Cost, 0);
}

// Field 2 has a value but no name, and field 4 lies past the header. Both cells are logged, and
// the row is still stored with level 3.
TEST_F(CsvTable, HeaderMessagesAndUnnamedCells) {
    writeRes("CSV/things.csv", "TID,,Level\nstring,,int\na\nb\nTID_BUILDING_WALL,9,3,extra\n");
    engine::LogCapture log;
    ASSERT_TRUE(loadThingTable("CSV"));
    EXPECT_TRUE(log.contains("the first row should not exist null field:2\n", false));
    EXPECT_TRUE(log.contains("the second row should not exist null field:2\n", false));
    EXPECT_TRUE(log.contains("unexpected error at field:2\n", false));
    EXPECT_TRUE(log.contains("unexpected error at field:4\n", false));
    EXPECT_NE(findThing(2, 3), nullptr);
}

TEST_F(CsvTable, WritableCopyIsReadFirstAndMissingFilesFail) {
    engine::LogCapture log;
    EXPECT_FALSE(loadThingTable("CSV"));
    EXPECT_TRUE(log.contains("open file error:" + resPath("CSV/things.csv") + "\n", false)) << log.joined();
    writeRes("CSV/things.csv", kHead + "TID_BUILDING_WALL,1,res,1,true,1,n\n");
    ASSERT_TRUE(loadThingTable("CSV"));
    EXPECT_STREQ(findThing(2, 1)->Name, "res");
    writeWritable("CSV/things.csv", kHead + "TID_BUILDING_WALL,1,new,1,true,1,n\n");
    // Leaves only the messages of the load that has both files to choose from.
    log.clear();
    ASSERT_TRUE(loadThingTable("CSV"));
    EXPECT_STREQ(findThing(2, 1)->Name, "new");
    EXPECT_TRUE(log.contains("get file:CSV/things.csv data from:" + writablePath("CSV/things.csv"), false));
}

// The text is converted in place, so the longer UTF-8 form has to fit the same array. Two
// characters grow from 4 bytes to 6, and the ending zero makes 7 of the 8.
TEST_F(CsvTable, TextFieldsConvertFromGb2312) {
    char field[8] = "\xD6\xD0\xCE\xC4";  // "中文" in GB2312
    EXPECT_TRUE(Game::convertTextField(field));
    EXPECT_STREQ(field, "\xE4\xB8\xAD\xE6\x96\x87");
    char small[5] = "\xD6\xD0\xCE\xC4";  // the UTF-8 form needs 7 bytes: cut at a character boundary
    EXPECT_TRUE(Game::convertTextField(small));
    EXPECT_STREQ(small, "\xE4\xB8\xAD");
    char bad[8] = "\xD6\xFF!";
    // Started after the good conversions, so the one record counted below belongs to the failed
    // call.
    engine::LogCapture log;
    EXPECT_FALSE(Game::convertTextField(bad));
    EXPECT_STREQ(bad, "\xD6\xFF!");  // kept as read, not another row's text
    EXPECT_EQ(log.records().size(), 1u);
}

}  // namespace
