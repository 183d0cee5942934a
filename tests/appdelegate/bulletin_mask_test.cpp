// The bulletin list over the home village's clan mails and the screen mask of the main scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Base/TimeUtil.h"
#include "DataManager/CountDownText.h"
#include "DataManager/Localization.h"
#include "SceneManager/MainScene.h"
#include "SceneManager/VillageLayer.h"
#include "UI/MaskLayer.h"
#include "UI/UIBulletinItemLayer.h"
#include "UI/UIBulletinLayer.h"
#include "UI/VillageModeLayer.h"
#include "engine/label.h"
#include "engine/test/tree.h"
#include "hud_fixture.h"

namespace apptest {
namespace {

using Game::UIBulletinItemLayer;
using Game::UIBulletinLayer;

// The index goes into the name, title and body, so a test can tell which record a row shows. The
// record starts zeroed, and snprintf cuts each text to its field and ends it with a zero.
protocol::clan_mail_record_entry mail(int i, uint32_t time) {
    protocol::clan_mail_record_entry m{};
    std::snprintf(m.name, sizeof m.name, "sender %d", i);
    std::snprintf(m.title, sizeof m.title, "title %d", i);
    std::snprintf(m.body, sizeof m.body, "text %d", i);
    m.time = time;
    return m;
}

class Bulletin : public HudTest {
protected:
    // Replaces the village's clan mails with `count` records that share one time. A count of 0
    // passes an empty vector, so the pointer may be null and the length is 0.
    void setMails(int count, uint32_t time) {
        std::vector<protocol::clan_mail_record_entry> mails;
        for (int i = 0; i < count; ++i) mails.push_back(mail(i, time));
        home()->unserializeClanMail(mails.data(), static_cast<uint32_t>(mails.size()));
    }
    // The step after adding the list gives the table a frame before a test reads its cells. A
    // function that returns a value cannot use ASSERT, so a failed create is reported here and
    // returned as null, and callers assert again.
    UIBulletinLayer* open() {
        UIBulletinLayer* list = UIBulletinLayer::create(engine::Size(625, 400), engine::Vec2(100, 100));
        EXPECT_NE(list, nullptr);
        if (list) hud()->getModeUI(0)->addChild(list, 2);
        host.step();
        return list;
    }
    // Null when the cell has no child under the row tag, or when that child is of another type.
    // The test of the shortened list relies on this to recognise cells without a row.
    static UIBulletinItemLayer* rowOf(engine::ui::TableViewCell* cell) {
        return dynamic_cast<UIBulletinItemLayer*>(cell->childByTag(UIBulletinLayer::kRowTag));
    }
};

TEST_F(Bulletin, AnEmptyMailListGivesAnEmptyList) {
    setMails(0, 0);
    UIBulletinLayer* list = open();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_TRUE(list->tableView()->usedCells().empty());
    EXPECT_EQ(list->tableView()->touchPriority(), -134);
    list->setTableViewVisible(false);
    EXPECT_FALSE(list->tableView()->isVisible());
}

TEST_F(Bulletin, AMailFromTheFutureIsZeroSecondsOld) {
    // The mail is stamped 30 seconds ahead of now. Its age must be clamped to zero, not shown as a
    // negative or wrapped number of seconds.
    setMails(1, Game::nowtime() + 30);
    UIBulletinLayer* list = open();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->tableView()->usedCells().size(), 1u);
    UIBulletinItemLayer* row = rowOf(list->tableView()->usedCells()[0]);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->label("timeLabel")->string(), Game::countDownText(0) + Game::uiLabelFind("AGO"));
    EXPECT_EQ(row->label("title")->string(), "title 0");
    EXPECT_EQ(row->label("from")->string(), "sender 0");
    EXPECT_EQ(row->label("content")->string(), "text 0");
    EXPECT_EQ(row->label("titleLabel")->string(), Game::uiLabelFind("INBOX_TITLE"));
    // The row takes its width of 625 from the size given in open().
    EXPECT_EQ(row->contentSize(), engine::Size(625, 193.5f));
    EXPECT_NEAR(row->stampSprite()->scale(), 0.85f, 1e-6);
}

TEST_F(Bulletin, AReusedRowShowsItsNewRecord) {
    setMails(12, Game::nowtime());
    UIBulletinLayer* list = open();
    ASSERT_NE(list, nullptr);
    engine::ui::TableView* table = list->tableView();
    // Twelve rows of 193.5 need 2322 points and the view is 400 high, so only a few have cells at
    // once. Their row objects are remembered here to recognise them after the scrolling.
    std::vector<UIBulletinItemLayer*> before;
    for (engine::ui::TableViewCell* c : table->usedCells()) before.push_back(rowOf(c));
    ASSERT_FALSE(before.empty());
    table->setContentOffset(table->maxContainerOffset());
    host.step();
    table->setContentOffset(table->minContainerOffset());
    host.step();
    bool reused = false;
    for (engine::ui::TableViewCell* c : table->usedCells()) {
        UIBulletinItemLayer* row = rowOf(c);
        ASSERT_NE(row, nullptr) << c->idx();
        EXPECT_EQ(row->label("title")->string(), "title " + std::to_string(c->idx()));
        // Without a row that was already there before the scrolling, the title checks would pass
        // on newly made rows alone and prove nothing about reuse.
        reused = reused || std::find(before.begin(), before.end(), row) != before.end();
    }
    EXPECT_TRUE(reused);
}

TEST_F(Bulletin, AListMadeShorterIsNeverReadPast) {
    setMails(12, Game::nowtime());
    UIBulletinLayer* list = open();
    ASSERT_NE(list, nullptr);
    engine::ui::TableView* table = list->tableView();
    // The table was built for twelve records and is not told of the change, so scrolling asks it
    // for indexes that no longer have a mail.
    setMails(1, Game::nowtime());  // a message replaced the list
    table->setContentOffset(table->maxContainerOffset());
    host.step();
    table->setContentOffset(table->minContainerOffset());
    host.step();
    // The list keeps the count it was built with. Index 0 still has a record and gets a row; a
    // cell at a higher index stays without one, and the log says why.
    EXPECT_EQ(list->rowCount(), 12);
    for (engine::ui::TableViewCell* c : table->usedCells()) {
        if (c->idx() == 0)
            EXPECT_NE(rowOf(c), nullptr);
        else
            EXPECT_EQ(rowOf(c), nullptr) << c->idx();
    }
    EXPECT_TRUE(host.log().contains("is past the clan mails"));
}

TEST_F(Bulletin, TheMaskLiesBetweenTheVillageAndTheHud) {
    Game::MaskLayer* mask = nullptr;
    // The mask is looked for among the scene's direct children, because its z order of 1 is
    // compared with siblings there: the village at 0 and the HUD at 2.
    for (engine::Node* child : scene()->children())
        if (auto* m = dynamic_cast<Game::MaskLayer*>(child)) mask = m;
    ASSERT_NE(mask, nullptr);
    ASSERT_NE(mask->maskSprite(), nullptr);
    EXPECT_EQ(mask->zOrder(), 1);
    EXPECT_EQ(scene()->getVillageLayer()->zOrder(), 0);
    EXPECT_EQ(hud()->zOrder(), 2);
    EXPECT_EQ(mask->position(), engine::Director::instance().visibleOrigin());
    const engine::Size v = engine::Director::instance().visibleSize();
    // The sprite is stretched from 568 by 320 to the visible size plus 5 points each way. A
    // visible size of 1136 by 640 would give scales of 1141 / 568 and 645 / 320, each a little
    // over 2.
    EXPECT_FLOAT_EQ(mask->maskSprite()->scaleX(), (v.width + 5) / 568);
    EXPECT_FLOAT_EQ(mask->maskSprite()->scaleY(), (v.height + 5) / 320);
}

}  // namespace
}  // namespace apptest
