/*
 * Checks the scene graph: child order, ownership, entering and leaving, coordinate conversion,
 * inherited color and opacity, drawing order and the text dump. A test host supplies the director,
 * the log and the frames. New nodes belong at first to a frame pool that is emptied by a step or a
 * drain, so a node lives on only if a parent or an explicit retain holds it. The ownership tests
 * measure this through reference counts and the number of live objects. The geometry test at the
 * end covers the rectangles, transforms and colors beneath all this.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/draw.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/test/host.h"
#include "engine/test/tree.h"

namespace {

using namespace engine;
using engine::test::TestHost;

// The node comes back unretained, so it has to be added to a parent or retained before the next
// step or drain.
Node* named(const std::string& name, int tag = kInvalidTag) {
    Node* n = Node::create();
    n->setName(name);
    n->setTag(tag);
    return n;
}

// Reads the children in their current sorted order, so one comparison covers both z and arrival.
std::vector<std::string> order(const Node* parent) {
    std::vector<std::string> out;
    for (const Node* c : parent->children()) out.push_back(c->name());
    return out;
}

TEST(Node, ChildrenSortByZThenArrival) {
    TestHost host;
    Node* root = Node::create();
    root->addChild(named("a"), 1);
    root->addChild(named("b"), 0);
    root->addChild(named("c"), 1);
    root->addChild(named("d"), -1);
    root->addChild(named("e"), 0);
    // d has the lowest z; b and e share 0, a and c share 1, and each pair keeps the order in which
    // it was added.
    EXPECT_EQ(order(root), (std::vector<std::string>{"d", "b", "e", "a", "c"}));
    root->reorderChild(test::byName(root, "b"), 1);  // the latest arrival among z 1
    EXPECT_EQ(order(root), (std::vector<std::string>{"d", "e", "a", "c", "b"}));
    // Setting z on the child itself also re-sorts the parent's list.
    test::byName(root, "a")->setZOrder(5);
    EXPECT_EQ(order(root), (std::vector<std::string>{"d", "e", "c", "b", "a"}));
}

TEST(Node, TagLookupAndRemoval) {
    TestHost host;
    Node* root = Node::create();
    root->addChild(named("x"), 0, 10);
    root->addChild(named("y"), 0, 1000);
    root->addChild(named("z"), 0, 10);
    ASSERT_NE(root->childByTag(10), nullptr);
    // x and z share tag 10, and the lookup gives the first of them.
    EXPECT_EQ(root->childByTag(10)->name(), "x");
    EXPECT_EQ(root->childByTag(42), nullptr);
    // Removes one match only: z still answers to the tag, and two children remain.
    root->removeChildByTag(10);
    EXPECT_EQ(root->childByTag(10)->name(), "z");
    EXPECT_EQ(root->childCount(), 2u);
}

TEST(Node, AddChildRetainsAndRemovalReleases) {
    TestHost host;
    RefPtr<Node> root(Node::create());
    Node* child = Node::create();
    root->addChild(child);
    // Emptying the pool drops the reference from creation, leaving the parent's as the only one.
    host.drain();
    EXPECT_EQ(child->refCount(), 1);
    size_t live = RefCounted::liveCount();
    // The last reference goes here and the child is destroyed at once, so its pointer must not be
    // used afterwards.
    child->removeFromParent();
    EXPECT_EQ(RefCounted::liveCount(), live - 1);
}

TEST(Node, SecondParentIsRefused) {
    TestHost host;
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    a->addChild(c);
    // The second add is refused with a log entry and not treated as a move; moving a node requires
    // removing it from its old parent first.
    b->addChild(c);
    EXPECT_EQ(c->parent(), a);
    EXPECT_EQ(b->childCount(), 0u);
    EXPECT_TRUE(host.log().contains("already has a parent"));
}

TEST(Node, AnAncestorCannotBecomeAChild) {
    TestHost host;
    RefPtr<Node> root(Node::create());
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    leaf->addChild(root.get());  // the root has no parent, but would close a loop
    // A node as its own child is the shortest such loop. It is caught by the same check, which is
    // why the message is expected twice.
    root->addChild(root.get());
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(leaf->childCount(), 0u);
    EXPECT_EQ(root->childCount(), 1u);
    EXPECT_EQ(host.log().count("addChild: the child is this node or one of its ancestors"), 2u)
        << host.log().joined();
}

TEST(Node, FramePoolReleasesWhatNobodyKept) {
    TestHost host;
    size_t before = RefCounted::liveCount();
    Node::create();
    Node* kept = Node::create();
    // The pool still holds its own reference, so the step below brings the count to one and the
    // final release destroys the node.
    kept->retain();
    EXPECT_EQ(RefCounted::liveCount(), before + 2);
    host.step();
    EXPECT_EQ(RefCounted::liveCount(), before + 1);
    kept->release();
    EXPECT_EQ(RefCounted::liveCount(), before);
}

TEST(Node, ObjectsReleasedDuringAFrameLiveUntilItsEnd) {
    TestHost host;
    auto* scene = Scene::create();
    host.runScene(scene);
    Node* child = Node::create();
    scene->addChild(child);
    // Drops the pool's reference to the child, so that the scene's is the only one when the
    // callback starts.
    host.step();
    bool stillAlive = false;
    // The callback follows the count: 1 from the scene, 2 after retain, still 2 once one reference
    // is promised to the pool, and 1 after the removal. The child therefore stays usable until the
    // callback returns and is destroyed when the step empties the pool.
    scene->schedule(
        "t",
        [&](float) {
            child->retain();
            child->releaseLater();  // handed to the pool, as a relogin from a callback would
            child->removeFromParent();
            stillAlive = child->refCount() == 1;
        },
        0, 0);
    size_t live = RefCounted::liveCount();
    host.step();
    EXPECT_TRUE(stillAlive);
    EXPECT_EQ(RefCounted::liveCount(), live - 1);
}

TEST(Node, EnterExitAndCleanupCascade) {
    TestHost host;
    // Logs after the base call when entering and before it when leaving. The base calls pass the
    // event on to the children, so the child enters before its parent in the log and leaves after
    // it.
    struct Probe : Node {
        ENGINE_CREATE_FUNC(Probe)
        void onEnter() override {
            Node::onEnter();
            log->push_back(name() + ".enter");
        }
        void onExit() override {
            log->push_back(name() + ".exit");
            Node::onExit();
        }
        std::vector<std::string>* log = nullptr;
    };
    std::vector<std::string> log;
    auto* scene = Scene::create();
    auto* parent = Probe::create();
    auto* child = Probe::create();
    parent->setName("parent");
    child->setName("child");
    // Both pointers must be set before the scene runs, because the hooks use them without a check.
    parent->log = child->log = &log;
    parent->addChild(child);
    scene->addChild(parent);
    child->schedule(
        "t", [](float) {}, 1);
    EXPECT_FALSE(child->isRunning());
    host.runScene(scene);
    EXPECT_TRUE(child->isRunning());
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"child.enter", "parent.enter", "parent.exit", "child.exit"}));
    // Leaving the tree also removed the timer scheduled on the child, although only its parent was
    // removed directly.
    EXPECT_EQ(host.director().scheduler().timerCount(), 0u);
}

TEST(Node, BoundingBoxInParentSpace) {
    TestHost host;
    Node* n = Node::create();
    n->setContentSize({100, 50});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(200, 100);
    n->setScale(2);
    // Scale 2 makes the box 200 x 100, and the centre anchor stays on (200, 100), so the corner
    // lies at 200 - 100 and 100 - 50.
    Rect box = n->boundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 100);
    EXPECT_FLOAT_EQ(box.origin.y, 50);
    EXPECT_FLOAT_EQ(box.size.width, 200);
    EXPECT_FLOAT_EQ(box.size.height, 100);
}

// One placement of a 100 x 50 node at position (200, 100), with a point given in both spaces. With
// ignoreAnchor set, the position marks the unscaled lower-left corner, while scaling still turns
// about the anchor.
struct Conversion {
    std::string name;
    Vec2 anchor;
    bool ignoreAnchor;
    float scale;
    float rotation;
    Vec2 local;     // a point in node space
    Vec2 expected;  // the same point in world space (parent at the origin)
};

class NodeConversions : public ::testing::TestWithParam<Conversion> {};

// Converts the point out to world space and back again, so an error that only one direction has
// cannot cancel out.
TEST_P(NodeConversions, WorldAndBack) {
    TestHost host;
    const Conversion& c = GetParam();
    Node* parent = Node::create();
    Node* n = Node::create();
    parent->addChild(n);
    n->setContentSize({100, 50});
    n->setAnchorPoint(c.anchor);
    n->ignoreAnchorPointForPosition(c.ignoreAnchor);
    n->setPosition(200, 100);
    n->setScale(c.scale);
    n->setRotation(c.rotation);
    Vec2 world = n->convertToWorldSpace(c.local);
    // Rotation and the inverse work in floating point, hence a tolerance and not equality.
    EXPECT_TRUE(world.fuzzyEquals(c.expected, 1e-3f)) << world.x << "," << world.y;
    Vec2 back = n->convertToNodeSpace(world);
    EXPECT_TRUE(back.fuzzyEquals(c.local, 1e-3f)) << back.x << "," << back.y;
    // The variant relative to the anchor gives the same point less the anchor's offset: with a
    // centre anchor, (50, 25) becomes (0, 0).
    EXPECT_TRUE(n->convertToNodeSpaceAR(world).fuzzyEquals(c.local - n->anchorPointInPoints(), 1e-3f));
}

// For layerScale2 the unscaled layer has its centre at (250, 125). Doubling about that point moves
// the corner to 250 - 100 = 150 and 125 - 50 = 75. For the rotation, the point lies 50 to the
// right of the centre and ends 50 below it, at (200, 50). The function at the end names each case
// after its first field, so those names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(AnchorsAndScales, NodeConversions,
                         ::testing::Values(
                             // A node at anchor (0,0): its lower-left corner is the position.
                             Conversion{"anchor00", {0, 0}, false, 1, 0, {0, 0}, {200, 100}},
                             // A sprite at the centre anchor: the centre sits on the position.
                             Conversion{"anchorCentre", {0.5f, 0.5f}, false, 1, 0, {50, 25}, {200, 100}},
                             Conversion{"anchorCentreScale2", {0.5f, 0.5f}, false, 2, 0, {0, 0}, {100, 50}},
                             // Clockwise 90 degrees: the node's +x points down.
                             Conversion{
                                 "anchorCentreRotate90", {0.5f, 0.5f}, false, 1, 90, {100, 25}, {200, 50}},
                             // A layer: placed by its lower-left corner, scaled about its centre anchor.
                             Conversion{"layerUnscaled", {0.5f, 0.5f}, true, 1, 0, {0, 0}, {200, 100}},
                             Conversion{"layerScale2", {0.5f, 0.5f}, true, 2, 0, {0, 0}, {150, 75}},
                             Conversion{"layerScale2Centre", {0.5f, 0.5f}, true, 2, 0, {50, 25}, {250, 125}},
                             // A village layer with anchor (0,0): scaling keeps its corner on the position.
                             Conversion{"layerAnchor00Scale", {0, 0}, true, 0.5f, 0, {100, 100}, {250, 150}}),
                         [](const auto& info) { return info.param.name; });

TEST(Node, WorldTransformThroughAScaledParent) {
    TestHost host;
    auto* layer = Layer::create();
    // Moves the pivot of the scaling to the corner. The child then lands at 10 + 100 x 0.5 = 60
    // and 20 + 50 = 70; a layer's usual centre anchor would shift both.
    layer->setAnchorPoint({0, 0});
    layer->setScale(0.5f);
    layer->setPosition(10, 20);
    Node* child = Node::create();
    child->setPosition(100, 100);
    layer->addChild(child);
    EXPECT_TRUE(child->convertToWorldSpace({0, 0}).fuzzyEquals({60, 70}));
    EXPECT_TRUE(child->convertToNodeSpace({60, 70}).fuzzyEquals({0, 0}));
    EXPECT_TRUE(layer->convertTouchToNodeSpace({60, 70}).fuzzyEquals({100, 100}));
}

TEST(Node, AnAdditionalTransformFollowsTheNodesOwnUntilCleared) {
    TestHost host;
    Node* n = Node::create();
    n->setPosition(10, 20);
    EXPECT_TRUE(n->convertToWorldSpace({1, 0}).fuzzyEquals({11, 20}));
    n->setAdditionalTransform(AffineTransform::scaling(2, 3));
    EXPECT_TRUE(n->hasAdditionalTransform());
    // The node's own transform comes first: (1, 1) moves to (11, 21) and is then scaled to (22,
    // 63). The other order would give (12, 23).
    EXPECT_TRUE(n->convertToWorldSpace({1, 1}).fuzzyEquals({22, 63}));
    n->clearAdditionalTransform();
    EXPECT_TRUE(n->convertToWorldSpace({1, 1}).fuzzyEquals({11, 21}));
}

TEST(Node, LayersAndScenesFillTheWindowAndIgnoreTheirAnchor) {
    TestHost host;
    host.director().surface().setDesignResolution(1136, 640, ResolutionPolicy::NoBorder);
    auto* layer = Layer::create();
    EXPECT_EQ(layer->contentSize(), (Size{1136, 640}));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(layer->anchorPoint(), (Vec2{0.5f, 0.5f}));
    auto* colour = ColorLayer::create(Color4B(0, 0, 0, 128));
    EXPECT_EQ(colour->contentSize(), (Size{1136, 640}));
    // The alpha of the given color becomes the layer's opacity, while color() returns the other
    // three components.
    EXPECT_EQ(colour->opacity(), 128);
    auto* sized = ColorLayer::create(Color4B(10, 20, 30, 160), 300, 200);
    EXPECT_EQ(sized->contentSize(), (Size{300, 200}));
    EXPECT_EQ(sized->color(), (Color3B{10, 20, 30}));
    EXPECT_EQ(Scene::create()->contentSize(), (Size{1136, 640}));
}

TEST(Node, OpacityCascadesToRgbaChildren) {
    TestHost host;
    auto* parent = ColorLayer::create(Color4B(255, 255, 255, 255), 10, 10);
    auto* child = ColorLayer::create(Color4B(255, 255, 255, 200), 10, 10);
    parent->addChild(child);
    parent->setOpacity(128);
    EXPECT_EQ(child->displayedOpacity(), 200);  // no cascade yet
    parent->setCascadeOpacityEnabled(true);
    // Whole-number arithmetic: 25600 / 255 gives 100.
    EXPECT_EQ(child->displayedOpacity(), 200 * 128 / 255);
    parent->setColor({255, 0, 0});
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->displayedColor(), (Color3B{255, 0, 0}));
    auto* late = ColorLayer::create(Color4B(255, 255, 255, 255), 1, 1);
    // A child added after the cascade was switched on takes the parent's opacity immediately.
    parent->addChild(late);
    EXPECT_EQ(late->displayedOpacity(), 128);
    // The cascade changes the displayed value only, so the child's own opacity is kept for when
    // the parent changes again.
    EXPECT_EQ(child->opacity(), 200);
}

TEST(Node, UserObjectIsRetained) {
    TestHost host;
    Node* n = Node::create();
    // Keeps the node alive through the drain below; the release at the end balances it.
    n->retain();
    Node* data = Node::create();
    n->setUserObject(data);
    host.drain();
    // The pool has let go, so the one remaining reference is the node's hold on its user object.
    EXPECT_EQ(data->refCount(), 1);
    EXPECT_EQ(n->userObject(), data);
    int x = 5;
    // User data is a plain pointer, here to a local variable, and is merely handed back.
    n->setUserData(&x);
    EXPECT_EQ(n->userData(), &x);
    n->release();
}

TEST(Node, VisitDrawsNegativeZFirstAndSkipsHidden) {
    TestHost host;
    // Notes each node as it is about to be drawn, which exposes the traversal order without any
    // real rendering.
    struct Recorder : DrawContext {
        std::vector<std::string> names;
        void willDraw(Node& n) override { names.push_back(n.name()); }
    };
    Node* root = named("root");
    root->addChild(named("front"), 1);
    root->addChild(named("back"), -1);
    Node* hidden = named("hidden");
    hidden->setVisible(false);
    hidden->addChild(named("under-hidden"));
    root->addChild(hidden, 0);
    Recorder r;
    root->visit(r);
    // Children below zero come before their parent and the others after it. The hidden node takes
    // its whole subtree with it, although the child under it is itself visible.
    EXPECT_EQ(r.names, (std::vector<std::string>{"back", "root", "front"}));
}

TEST(TreeDump, StableTextAndPathQueries) {
    TestHost host;
    auto* scene = Scene::create();
    host.runScene(scene);
    Node* panel = named("panel", 1);
    panel->setPosition(10, 20);
    scene->addChild(panel, 3, 1);
    Node* label = named("x", 5);
    panel->addChild(label, 0, 5);
    label->schedule(
        "blink", [](float) {}, 0.5f);
    // Each path segment picks a child of the node reached so far, by tag or by name, and a bare
    // word counts as a name.
    EXPECT_EQ(test::find(scene, "tag:1/name:x"), label);
    EXPECT_EQ(test::find(scene, "tag:1/x"), label);
    EXPECT_EQ(test::find(scene, "tag:2"), nullptr);
    // Finds the label two levels down, so this search is not limited to direct children.
    EXPECT_EQ(test::byTag(scene, 5), label);
    std::string text = test::dump(scene);
    // The comparison is exact, so a change to the dump format shows up here. Depth is two blanks
    // per level. An empty name, an unset ignore-anchor flag and an empty timer list are left out
    // of the line.
    EXPECT_EQ(
        text,
        "engine::Scene tag=-1 z=0 pos=(0,0) anchor=(0.5,0.5) size=(1136,640) scale=(1,1) rot=0 "
        "ignore-anchor=1 "
        "visible=1 running=1\n"
        "  engine::Node name=\"panel\" tag=1 z=3 pos=(10,20) anchor=(0,0) size=(0,0) scale=(1,1) rot=0 "
        "visible=1 "
        "running=1\n"
        "    engine::Node name=\"x\" tag=5 z=0 pos=(0,0) anchor=(0,0) size=(0,0) scale=(1,1) rot=0 visible=1 "
        "running=1 timers=[blink]\n");
    EXPECT_TRUE(test::isShown(label));
}

}  // namespace

namespace {

TEST(Geometry, RectsAndTransforms) {
    using engine::AffineTransform;
    using engine::Rect;
    using engine::Vec2;
    Rect a(0, 0, 10, 10), b(5, 5, 10, 10), c(20, 20, 1, 1);
    // The upper and right edges belong to the rectangle.
    EXPECT_TRUE(a.containsPoint({10, 10}));
    EXPECT_FALSE(a.containsPoint({10.5f, 0}));
    EXPECT_TRUE(a.intersectsRect(b));
    EXPECT_FALSE(a.intersectsRect(c));
    EXPECT_EQ(a.unionWithRect(c), Rect(0, 0, 21, 21));
    EXPECT_EQ(a.intersection(b), Rect(5, 5, 5, 5));
    // The left transform is applied first: (1, 1) scales to (2, 3) and then moves to (7, 10).
    // Moving first would give (12, 24).
    AffineTransform t = AffineTransform::scaling(2, 3).concat(AffineTransform::translation(5, 7));
    EXPECT_EQ(t.apply({1, 1}), (Vec2{7, 10}));
    EXPECT_TRUE(t.invert().apply({7, 10}).fuzzyEquals({1, 1}));
    EXPECT_TRUE(AffineTransform::rotationDegrees(90).apply({1, 0}).fuzzyEquals({0, -1}));  // clockwise
    EXPECT_EQ(t.applyRect(Rect(0, 0, 1, 1)), Rect(5, 7, 2, 3));
    // Going through floats and back must return the same bytes; 51 becomes 0.2, which has no exact
    // binary form.
    EXPECT_EQ(engine::Color4F(engine::Color4B(255, 0, 51, 255)).toColor4B(),
              engine::Color4B(255, 0, 51, 255));
    // Additive blending weights the source by its alpha and adds it to the unchanged destination.
    EXPECT_EQ(engine::BlendFunc::ADDITIVE.src, engine::gl::SRC_ALPHA);
    EXPECT_EQ(engine::BlendFunc::ADDITIVE.dst, engine::gl::ONE);
}

}  // namespace
