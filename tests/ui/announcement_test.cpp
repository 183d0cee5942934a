// The announcement list from a table written in the test: the highest id first, the designed
// heights of ids 1 to 3, rows of their own for other ids, the time span's tilde only with an end
// time, a notice's paragraphs under its title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataManager/ShopTable.h"
#include "UI/ActivityCenter/UIAnnouncementLayer.h"
#include "engine/files.h"
#include "engine/label.h"
#include "ui_fixture.h"

namespace {

using Game::UIAnnouncementItemLayer;
using Game::UIAnnouncementLayer;

// The announcement table is process-wide, so the destructor purges it for later tests; its body
// runs before the member `f` is torn down.
class Announcements : public ::testing::Test {
protected:
    ~Announcements() override { Game::purgeAnnoucementTable(); }
    // Builds a whole CSV file around the given rows: column names, column types, two filler lines,
    // then the data. A failed assertion here leaves only this helper, and the test goes on.
    void load(const std::vector<std::string>& rows) {
        std::string text =
            "Id,Type,AnouncementName,StartTime,EndTime,Content,AnnouncementOne,AnnouncementTwo\n"
            "int,string,string,string,string,string,string,string\nfixture\nfixture\n";
        for (const std::string& r : rows) text += r + "\n";
        // The writable directory's copy is read before the shipped one.
        f.dir.write("CSV/announcement.csv", text);
        engine::files().setWritablePath(f.dir.str());
        // The purge precedes the load so that the table holds just the rows of this call.
        Game::purgeAnnoucementTable();
        ASSERT_TRUE(Game::loadAnnouncementTable("CSV"));
    }
    // Steps one frame after adding the layer, so the tests see it once it has been on a running
    // scene. Returns null when creation failed, which the callers assert on.
    UIAnnouncementLayer* list() {
        UIAnnouncementLayer* l = UIAnnouncementLayer::create(engine::Size(636, 520), engine::Vec2(0, 0));
        if (l) f.scene->addChild(l);
        f.host.step();
        return l;
    }
    ui_test::UiFixture f;
};

// The box a label covers in its row.
engine::Rect box(engine::Node* n) {
    // A node's position is where its anchor point lies, so the lower left corner is found by going
    // back by the anchor's share of the size: a label 100 wide at x 50 with anchor 0.5 starts at
    // 0. Scale and rotation are not considered.
    const engine::Size s = n->contentSize();
    const engine::Vec2 a = n->anchorPoint();
    return engine::Rect(n->position().x - a.x * s.width, n->position().y - a.y * s.height, s.width, s.height);
}

TEST_F(Announcements, TheHighestIdComesFirstWithTheDesignedHeights) {
    load({"1,activity,Gift,2014-01-01,,Claim it,,", "2,activity,Login,2014-01-01,2014-01-07,Every day,,",
          "3,notice,News,2014-01-01,2014-01-07,,First paragraph,"});
    UIAnnouncementLayer* l = list();
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->numberOfCellsInTableView(l->table()), 3);
    // Indexed by cell, not by id: 387.5 belongs to id 3, 263.5 to id 2 and 248 to id 1, as idAt(i)
    // is 3 - i.
    const float heights[] = {387.5f, 263.5f, 248};
    for (long i = 0; i < 3; ++i) {
        EXPECT_EQ(l->idAt(i), static_cast<uint32_t>(3 - i));
        EXPECT_FLOAT_EQ(l->tableCellSizeForIndex(l->table(), i).height, heights[i]) << i;
    }
    auto* one = UIAnnouncementItemLayer::create(engine::Size(636, 520), 1);
    ASSERT_NE(one, nullptr);
    // The row of id 1 is 15.5 lower than its table cell of 248; the cell height and the item
    // height are separate values for the designed ids.
    EXPECT_FLOAT_EQ(one->contentSize().height, 232.5f);
    EXPECT_FALSE(one->tilde()->isVisible()) << "no end time";
    auto* two = UIAnnouncementItemLayer::create(engine::Size(636, 520), 2);
    EXPECT_TRUE(two->tilde()->isVisible());
    EXPECT_EQ(two->timeCaption()->string(), UIAnnouncementItemLayer::kTimeCaption);
    EXPECT_EQ(two->contentCaption()->string(), UIAnnouncementItemLayer::kContentCaption);
    // The start time begins where its caption ends, so the expected x comes from the caption's
    // measured width and holds for whatever font is in use.
    EXPECT_FLOAT_EQ(two->startTime()->position().x,
                    two->timeCaption()->position().x + two->timeCaption()->contentSize().width);
    auto* news = UIAnnouncementItemLayer::create(engine::Size(636, 520), 3);
    // Row 3 fills AnnouncementOne and leaves AnnouncementTwo empty; the empty column makes no
    // paragraph.
    ASSERT_EQ(news->paragraphs().size(), 1u);
    engine::TextLabel* p = news->paragraphs()[0].get();
    // The paragraph sits its own height plus a gap of 15 below the title's position: with the
    // title at 200 and a height of 40 it is at 145.
    EXPECT_FLOAT_EQ(p->position().y, news->title()->position().y - p->contentSize().height - 15);
}

TEST_F(Announcements, OtherIdsGetRowsOfTheirOwnWithoutOverlaps) {
    load(
        {"4,activity,Festival,2014-02-01,2014-02-09,A long content text that wraps over more than one line "
         "of the row,,",
         "7,notice,Maintenance,2014-01-01,,,The servers rest tonight,They are back at six"});
    UIAnnouncementLayer* l = list();
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->numberOfCellsInTableView(l->table()), 2);
    EXPECT_EQ(l->idAt(0), 7u);
    EXPECT_EQ(l->idAt(1), 4u);
    for (uint32_t id : {4u, 7u}) {
        SCOPED_TRACE(id);
        auto* item = UIAnnouncementItemLayer::create(engine::Size(636, 520), id);
        ASSERT_NE(item, nullptr);
        const float height = item->contentSize().height;
        EXPECT_GT(height, 0);
        // Here the cell is exactly as high as the item. Id 7 is the higher one and therefore cell
        // 0, id 4 is cell 1.
        EXPECT_FLOAT_EQ(l->tableCellSizeForIndex(l->table(), id == 7 ? 0 : 1).height, height);
        std::vector<engine::Node*> texts;
        for (engine::Node* n : item->children())
            if (auto* t = dynamic_cast<engine::TextLabel*>(n); t && t->isVisible()) texts.push_back(t);
        // Keeps the overlap check below from passing on a row with hardly any text.
        ASSERT_GE(texts.size(), 3u);
        for (size_t i = 0; i < texts.size(); ++i) {
            const engine::Rect a = box(texts[i]);
            EXPECT_GE(a.origin.y, UIAnnouncementItemLayer::kDividerY - 0.01f);
            EXPECT_LE(a.origin.y + a.size.height, height + 0.01f);
            // Starting at i + 1 compares each pair once and no label with itself.
            for (size_t j = i + 1; j < texts.size(); ++j) {
                const engine::Rect b = box(texts[j]);
                // Two boxes are apart when one ends before the other begins on at least one axis.
                // The 0.01 lets boxes that touch pass despite float rounding.
                const bool apart = a.origin.x + a.size.width <= b.origin.x + 0.01f ||
                                   b.origin.x + b.size.width <= a.origin.x + 0.01f ||
                                   a.origin.y + a.size.height <= b.origin.y + 0.01f ||
                                   b.origin.y + b.size.height <= a.origin.y + 0.01f;
                EXPECT_TRUE(apart) << i << " and " << j;
            }
        }
    }
}

}  // namespace
