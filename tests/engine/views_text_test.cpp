/*
 * Drives the table view, scroll view, text input and edit box through a TestHost and compares what
 * they show and report with worked-out numbers. Where touches or frames matter, the widget is
 * added to a running scene and then fed by TouchInjector, Keyboard or stepped frames. Small
 * delegates write down the calls they get, so a test can check both their content and their order.
 * The layout numbers use a y axis that points up, with a container offset that is zero or negative
 * while the content is larger than the view.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/test/host.h"
#include "engine/test/touch_injector.h"
#include "engine/ui/ime.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text_input.h"

namespace {

using namespace engine;
using namespace engine::ui;
using engine::test::Keyboard;
using engine::test::TestHost;
using engine::test::TouchInjector;

// Ten rows of heights 20, 30, 40, 20, 30 ... (total 290).
struct Rows : TableViewDataSource, TableViewDelegate {
    // The heights repeat every three rows: 20, 30, 40. An eleventh row, index 10, is therefore 30
    // high and takes the total from 290 to 320.
    Size tableCellSizeForIndex(TableView*, long idx) override {
        return Size(100, 20 + 10 * static_cast<float>(idx % 3));
    }
    long numberOfCellsInTableView(TableView*) override { return count; }
    TableViewCell* tableCellAtIndex(TableView* table, long) override {
        // A null result means that no recycled cell is free, and only then is a new one made. The
        // two counters let the tests tell recycling from creation. The index is not set here: the
        // table gives it to the cell.
        TableViewCell* cell = table->dequeueCell();
        if (cell) {
            ++reused;
        } else {
            cell = TableViewCell::create();
            ++made;
        }
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->idx()); }
    long count = 10;
    int made = 0;
    int reused = 0;
    std::vector<long> touched;
};

std::vector<long> indices(TableView* t) {
    std::vector<long> out;
    for (TableViewCell* c : t->usedCells()) out.push_back(c->idx());
    // Sorted, so that the tests do not depend on the order in which the table keeps its cells.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(TableView, PerIndexSizesAndTopDownPositions) {
    TestHost host;
    Rows rows;
    TableView* table = TableView::create(&rows, Size(100, 60));
    table->setVerticalFillOrder(VerticalFillOrder::TopDown);
    table->reloadData();
    EXPECT_EQ(table->container()->contentSize(), Size(100, 290));
    // Row 0 sits at the top of the container, row 1 below it.
    EXPECT_EQ(table->offsetFromIndex(0), Vec2(0, 270));
    // An offset is the lower edge of its row: 290 - 20 = 270 for row 0, 270 - 30 = 240 for row 1
    // and 240 - 40 = 200 for row 2.
    EXPECT_EQ(table->offsetFromIndex(1), Vec2(0, 240));
    EXPECT_EQ(table->offsetFromIndex(2), Vec2(0, 200));
    // The view shows the top 60 points: rows 0 (20) and 1 (30) and the start of row 2.
    EXPECT_EQ(indices(table), (std::vector<long>{0, 1, 2}));
    // These points are in container coordinates: 285 lies within row 0 (270 to 290) and 205 within
    // row 2 (200 to 240).
    EXPECT_EQ(table->indexFromOffset(Vec2(5, 285)), 0);
    EXPECT_EQ(table->indexFromOffset(Vec2(5, 205)), 2);
}

TEST(TableView, CellsLeavingTheViewAreReused) {
    TestHost host;
    Rows rows;
    TableView* table = TableView::create(&rows, Size(100, 60));
    table->setVerticalFillOrder(VerticalFillOrder::TopDown);
    table->reloadData();
    EXPECT_EQ(rows.made, 3);
    // Scroll to the bottom: rows 8 (40) and 9 (20) fill the view, from recycled cells.
    table->setContentOffset(Vec2(0, 0));
    // Row 9 spans 0 to 20 and row 8 spans 20 to 60. Row 7 starts exactly at the view's edge, 60,
    // and gets no cell. Three cells were given back and two taken again, which leaves one free.
    EXPECT_EQ(indices(table), (std::vector<long>{8, 9}));
    EXPECT_EQ(rows.made, 3);
    EXPECT_EQ(rows.reused, 2);
    EXPECT_EQ(table->freeCellCount(), 1u);
    // A reload asks for its cells again but must draw them from the pool, so free and used cells
    // still add up to the three that were made.
    table->reloadData();
    EXPECT_EQ(rows.made, 3);
    EXPECT_EQ(table->freeCellCount() + table->usedCells().size(), 3u);
}

TEST(TableView, TapOnACellTellsTheDelegateADragDoesNot) {
    TestHost host;
    Scene* scene = Scene::create();
    host.runScene(scene);
    Rows rows;
    TableView* table = TableView::create(&rows, Size(100, 60));
    table->setTableDelegate(&rows);
    table->setVerticalFillOrder(VerticalFillOrder::TopDown);
    table->setPosition(Vec2(0, 0));
    scene->addChild(table);
    table->reloadData();
    TouchInjector in;
    in.tap(Vec2(50, 50));  // row 0 (view y 40..60)
    EXPECT_EQ(rows.touched, (std::vector<long>{0}));
    // A move of 30 points turns the touch into a drag, so its end is not reported as a tap and the
    // list keeps its one entry.
    in.begin(1, Vec2(50, 10));
    in.move(1, Vec2(50, 40));
    in.end(1);
    EXPECT_EQ(rows.touched.size(), 1u);
}

TEST(TableView, InsertAndRemoveKeepTheContainerOffset) {
    TestHost host;
    Scene* scene = Scene::create();
    host.runScene(scene);
    Rows rows;
    TableView* table = TableView::create(&rows, Size(100, 60));
    table->setVerticalFillOrder(VerticalFillOrder::TopDown);
    scene->addChild(table);
    table->reloadData();
    ASSERT_EQ(indices(table), (std::vector<long>{0, 1, 2}));
    // The source's count changes before the table is told, because the table asks for the rows and
    // their sizes again during the call. The removal below keeps the same order.
    rows.count = 11;
    table->insertCellAtIndex(0);
    // The container offset is kept: the rows above grew by the new row's height.
    EXPECT_EQ(indices(table), (std::vector<long>{1, 2}));
    // The offset stays at -230, so container y 230 to 290 is in view. In the new height of 320,
    // row 0 spans 300 to 320, row 1 270 to 300 and row 2 230 to 270, which puts row 0 out of
    // sight.
    EXPECT_FLOAT_EQ(table->container()->contentSize().height, 320);
    for (TableViewCell* c : table->usedCells()) EXPECT_EQ(c->position(), table->offsetFromIndex(c->idx()));
    rows.count = 10;
    table->removeCellAtIndex(0);
    EXPECT_EQ(indices(table), (std::vector<long>{0, 1, 2}));
    EXPECT_FLOAT_EQ(table->container()->contentSize().height, 290);
}

// A table taken off the stage during a touch never hears that touch end; back on the stage it
// must take the next touch.
TEST(TableView, LeavingTheStageMidTouchDropsTheTouch) {
    TestHost host;
    Scene* scene = Scene::create();
    host.runScene(scene);
    Rows rows;
    TableView* table = TableView::create(&rows, Size(100, 60));
    // Holds the table while it has no parent; the scene's own reference goes with
    // removeFromParent(), and the table is added again below.
    RefPtr<TableView> keep(table);
    table->setTableDelegate(&rows);
    table->setVerticalFillOrder(VerticalFillOrder::TopDown);
    scene->addChild(table);
    table->reloadData();
    TouchInjector in;
    in.begin(0, Vec2(50, 50));
    // isDragging() is already true once the finger is down, before it has moved.
    ASSERT_TRUE(table->isDragging());
    table->removeFromParent();
    EXPECT_FALSE(table->isDragging());
    in.end(0);
    EXPECT_TRUE(rows.touched.empty());
    scene->addChild(table);
    in.tap(Vec2(50, 50));
    EXPECT_EQ(rows.touched, (std::vector<long>{0}));
}

// One frame of a fling: the bounds hold the content back and take their share of the distance.
TEST(ScrollView, MomentumStepHoldsAndDecays) {
    Vec2 d(10, -4);
    // The step returns the new position and scales the distance in place through d: 0 + 10 = 10,
    // then 10 x 0.5 = 5 is left for the next frame.
    EXPECT_EQ(momentumStep(Vec2(0, 0), d, Vec2(-100, -100), Vec2(100, 100), 0.5f), Vec2(10, -4));
    EXPECT_EQ(d, Vec2(5, -2));
    d = Vec2(10, -4);
    EXPECT_EQ(momentumStep(Vec2(95, 0), d, Vec2(-100, -100), Vec2(100, 100), 0.5f), Vec2(100, -4));
    EXPECT_EQ(d, Vec2(2.5f, -2));  // 5 of the 10 held back by the right bound
    d = Vec2(3, 3);
    // With crossed bounds the lower one wins, so the result is still well defined.
    EXPECT_EQ(momentumStep(Vec2(0, 0), d, Vec2(20, 20), Vec2(10, 10), 1.0f), Vec2(20, 20));  // lo above hi
}

TEST(ScrollView, OffsetStaysInsideWithoutBounce) {
    TestHost host;
    ScrollView* v = ScrollView::create(Size(100, 100));
    v->setContentSize(Size(300, 100));
    v->setBounceable(false);
    v->setContentOffset(Vec2(50, 0));
    // Content 300 wide in a view 100 wide leaves offsets from 100 - 300 = -200 to 0. So 50 is cut
    // to 0, and -500 below is cut to -200.
    EXPECT_EQ(v->contentOffset(), Vec2(0, 0));
    v->setContentOffset(Vec2(-500, 0));
    EXPECT_EQ(v->contentOffset(), Vec2(-200, 0));
    EXPECT_EQ(v->minContainerOffset(), Vec2(-200, 0));
}

TEST(ScrollView, AnimatedOffsetArrivesAfterTheBounceTime) {
    TestHost host;
    Scene* scene = Scene::create();
    host.runScene(scene);
    ScrollView* v = ScrollView::create(Size(100, 100));
    v->setContentSize(Size(300, 100));
    scene->addChild(v);
    // The second argument asks for an animated move, which runs over the host's frames; hence the
    // advance before the check.
    v->setContentOffset(Vec2(-100, 0), true);
    host.advance(ScrollView::kBounceDuration);
    EXPECT_TRUE(v->contentOffset().fuzzyEquals(Vec2(-100, 0)));
}

TEST(ScrollView, DragMovesTheContainer) {
    TestHost host;
    Scene* scene = Scene::create();
    host.runScene(scene);
    ScrollView* v = ScrollView::create(Size(200, 200));
    v->setContentSize(Size(600, 200));
    v->setDirection(ScrollDirection::Horizontal);
    scene->addChild(v);
    TouchInjector in;
    in.begin(0, Vec2(150, 100));
    in.move(0, Vec2(140, 100));  // past the threshold: becomes a drag
    in.move(0, Vec2(100, 110));
    EXPECT_TRUE(v->isTouchMoved());
    // The distance counts from where the drag began, 100 - 140 = -40, and not from the first touch
    // at 150. The 10 points of vertical movement are dropped because the direction is horizontal.
    EXPECT_EQ(v->contentOffset(), Vec2(-40, 0));
    in.end(0);
}

struct Recorder : TextInputDelegate {
    bool onTextFieldInsertText(TextInput*, const char* t, size_t n) override {
        // The text comes as a pointer and a length, so the copy is made with the length and does
        // not rely on a terminator.
        inserts.emplace_back(t, n);
        // True tells the input to drop the insertion; false lets it through, as with the deletions
        // below.
        return refuse;
    }
    bool onTextFieldDeleteBackward(TextInput*, const char* t, size_t n) override {
        deletes.emplace_back(t, n);
        return false;
    }
    std::vector<std::string> inserts, deletes;
    bool refuse = false;
};

TEST(TextInput, InsertAndDeleteUtf8Characters) {
    TestHost host;
    TextInput* input = TextInput::create("type here", "main.ttf", 20);
    Recorder r;
    input->setDelegate(&r);
    EXPECT_EQ(input->string(), "type here");  // the place-holder shows while empty
    ASSERT_TRUE(input->attachWithIME());
    Keyboard::type("a中");
    Keyboard::type("é");
    EXPECT_EQ(input->text(), "a中é");
    // Three characters in six bytes (1 + 3 + 2). Each backspace below takes a whole character, and
    // the delegate is handed its bytes.
    EXPECT_EQ(input->charCount(), 3u);
    Keyboard::backspace();
    EXPECT_EQ(input->text(), "a中");
    Keyboard::backspace();
    EXPECT_EQ(input->text(), "a");
    EXPECT_EQ(r.deletes, (std::vector<std::string>{"é", "中"}));
    // One character is left for two backspaces, so the second meets an empty text and must change
    // nothing. The place-holder then shows again.
    Keyboard::backspace(2);
    EXPECT_EQ(input->text(), "");
    EXPECT_EQ(input->string(), "type here");
}

TEST(TextInput, LineFeedClosesTheKeyboard) {
    TestHost host;
    TextInput* input = TextInput::create("", "main.ttf", 20);
    input->attachWithIME();
    Keyboard::type("ab\ncd");
    // Text before the line feed is kept, and the rest of the same insertion is dropped.
    EXPECT_EQ(input->text(), "ab");
    EXPECT_FALSE(Keyboard::isOpen());
    Keyboard::type("zz");  // nobody listens now
    EXPECT_EQ(input->text(), "ab");
}

TEST(TextInput, DelegateMayRefuseAnInsertion) {
    TestHost host;
    TextInput* input = TextInput::create("", "main.ttf", 20);
    Recorder r;
    r.refuse = true;
    input->setDelegate(&r);
    input->attachWithIME();
    Keyboard::type("xyz");
    EXPECT_EQ(input->text(), "");
    // The typed text reaches the delegate as one piece, so a refusal drops the whole of it.
    EXPECT_EQ(r.inserts, (std::vector<std::string>{"xyz"}));
}

TEST(TextInput, Utf8Helpers) {
    EXPECT_EQ(lastUtf8CharLength(""), 0u);
    EXPECT_EQ(lastUtf8CharLength("ab"), 1u);
    EXPECT_EQ(lastUtf8CharLength("a中"), 3u);
    EXPECT_EQ(lastUtf8CharLength("\xF0\x9F\x98\x80"), 4u);
    // A lone continuation byte counts as one, so deleting from broken text still moves forward.
    EXPECT_EQ(lastUtf8CharLength("\x80"), 1u);
    EXPECT_EQ(utf8Length("中文ab"), 4u);
}

struct BoxDelegate : EditBoxDelegate {
    void editBoxEditingDidBegin(EditBox*) override { calls.push_back("begin"); }
    void editBoxTextChanged(EditBox*, const std::string& t) override { calls.push_back("changed:" + t); }
    void editBoxEditingDidEnd(EditBox*) override { calls.push_back("end"); }
    void editBoxReturn(EditBox*) override { calls.push_back("return"); }
    // One list for the four callbacks, so their order relative to one another can be checked.
    std::vector<std::string> calls;
};

TEST(EditBox, TapOpensTheKeyboardAndReturnEndsInOrder) {
    TestHost host;
    Scene* scene = Scene::create();
    host.runScene(scene);
    EditBox* box = EditBox::create(Size(200, 40), NineSlice::createWithSize(Size(20, 20)));
    box->setPosition(Vec2(300, 300));
    box->setMaxLength(3);
    BoxDelegate d;
    box->setDelegate(&d);
    scene->addChild(box);
    TouchInjector in;
    in.tapNode(box);
    EXPECT_TRUE(box->isEditing());
    Keyboard::type("abcd");
    Keyboard::pressReturn();
    // The limit of 3 cuts "abcd" to "abc", and the change is reported once with the text already
    // cut. The end of editing comes before the return.
    EXPECT_EQ(box->text(), "abc");
    EXPECT_EQ(d.calls, (std::vector<std::string>{"begin", "changed:abc", "end", "return"}));
    EXPECT_FALSE(box->isEditing());
}

}  // namespace

namespace {

TEST(ScrollView, FlingKeepsMovingAndSlowsDown) {
    engine::test::TestHost host;
    engine::Scene* scene = engine::Scene::create();
    host.runScene(scene);
    engine::ui::ScrollView* v = engine::ui::ScrollView::create(engine::Size(200, 200));
    v->setContentSize(engine::Size(2000, 200));
    v->setDirection(engine::ui::ScrollDirection::Horizontal);
    scene->addChild(v);
    engine::test::TouchInjector in;
    in.begin(0, engine::Vec2(150, 100));
    in.move(0, engine::Vec2(140, 100));  // the threshold
    in.move(0, engine::Vec2(120, 100));  // a 20-point step
    in.end(0);
    // The 10-point move only passes the threshold and shifts nothing; the 20-point step after it
    // gives -20.
    EXPECT_FLOAT_EQ(v->contentOffset().x, -20);
    host.step();
    EXPECT_FLOAT_EQ(v->contentOffset().x, -40);  // the last step again, then x 0.95
    host.step();
    // The second frame moves 20 x 0.95 = 19 points: -40 - 19 = -59.
    EXPECT_FLOAT_EQ(v->contentOffset().x, -59);
    host.advance(3.0);
    float settled = v->contentOffset().x;
    host.step(10);
    EXPECT_FLOAT_EQ(v->contentOffset().x, settled);
    // The drag itself gave 20 points and the fling can add less than 400, so the offset stays
    // above -420. The content ends at 200 - 2000 = -1800, so no bound takes part in stopping it.
    EXPECT_GT(settled, -420);  // 20 / (1 - 0.95) at most
}

}  // namespace
