/*
 * Builds node trees from layout markup and checks what comes out: bound members, resolved
 * callbacks, parsed geometry and running timelines. A reader looks up each element in a loader
 * registry, creates its node, and offers names to the root or to an owner object. The fixture
 * supplies the images, the font, the layout files and a host that runs frames, and most tests
 * start from it. The resolution scale and the wrong-kind switch are static, so they carry over
 * between tests: the fixture resets both, and a test that changes them does so after building its
 * fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asset_fixtures.h"
#include "engine/label.h"
#include "engine/layout/layout.h"
#include "engine/progress_node.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/test/host.h"
#include "engine/texture.h"
#include "engine/ui/control.h"
#include "engine/ui/menu.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/scroll_view.h"

namespace {

using namespace engine;
using namespace engine::layout;
using engine::test::TestHost;

// Holds one element of each bound kind, with nested ones to show that binding reaches below the
// root's direct children. The root has ten direct children; titleLabel, tab and content sit one
// level deeper. The onTab callback is one the window leaves unresolved, and ownerPart is addressed
// to the owner instead of the window. "Open" has a call key exactly at its end and chains to
// "Idle", which has no successor.
const char* kWindow = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout version="1">
  <color-layer class="TestWindow" size="100%,100%" color="0,0,0" opacity="0">
    <node name="anyNode" position="10,20" tag="7"/>
    <layer name="plainLayer"/>
    <color-layer name="shade" size="50%,25%" color="10,20,30" opacity="128"/>
    <sprite name="backgroundSprite" frame="panel.png" position="50%,50%" anchor="0.5,0.5">
      <text-label name="titleLabel" text="Hello" font="main.ttf" font-size="20" position="10,10s"/>
    </sprite>
    <nine-slice name="frame" frame="panel.png" insets="2,2,4,4" preferred-size="100,50"/>
    <bitmap-label name="priceLabel" fnt="Numbers.fnt" text="12"/>
    <button name="closeButton" position="100,100" on-touch-up-inside="onClose">
      <background state="normal" frame="panel.png"/>
    </button>
    <menu name="tabMenu">
      <menu-item-image name="tab" normal="panel.png" selected="panel.png" on-activate="onTab"/>
    </menu>
    <scroll-view name="list" view-size="200,100" direction="vertical">
      <node name="content" size="200,400"/>
    </scroll-view>
    <node name="ownerPart" bind="owner"/>
  </color-layer>
  <timeline name="Open" length="0.5" next="Idle">
    <track node="backgroundSprite" property="scale">
      <key t="0" value="0.2"/>
      <key t="0.5" value="1" ease="sine-out"/>
    </track>
    <call t="0.5" name="onOpened"/>
  </timeline>
  <timeline name="Idle" length="0.25"/>
</layout>
)";

// Plays the window class of a real screen: the reader hands it nodes, asks it for callbacks and
// tells it when loading is over. It records what it receives, so the tests can compare order and
// counts afterwards.
struct TestWindow : ColorLayer, MemberBinder, CallbackResolver, LoadListener {
    ENGINE_CREATE_FUNC(TestWindow)
    bool bindMember(RefCounted* target, std::string_view name, Node* node) override {
        // A name meant for another target, such as ownerPart, is left out of the recorded order.
        if (target != this) return true;
        // Recorded before the name is matched, so a name without a member, such as "content",
        // still appears in the order.
        order.emplace_back(name);
        // With the switch on, a plain node is bound to a text label member, which makes the kind
        // check in LAYOUT_BIND fail. The comma expressions run the binding first and then yield
        // true, so the result is the same when the check fails.
        if (name == "anyNode")
            return wrongKind ? (LAYOUT_BIND(wrong, node), true) : (LAYOUT_BIND(anyNode, node), true);
        if (name == "plainLayer") return LAYOUT_BIND(plainLayer, node), true;
        if (name == "shade") return LAYOUT_BIND(shade, node), true;
        if (name == "backgroundSprite") return LAYOUT_BIND(backgroundSprite, node), true;
        if (name == "titleLabel") return LAYOUT_BIND(titleLabel, node), true;
        if (name == "frame") return LAYOUT_BIND(frame, node), true;
        if (name == "priceLabel") return LAYOUT_BIND(priceLabel, node), true;
        if (name == "closeButton") return LAYOUT_BIND(closeButton, node), true;
        if (name == "tabMenu") return LAYOUT_BIND(tabMenu, node), true;
        if (name == "tab") return LAYOUT_BIND(tab, node), true;
        if (name == "list") return LAYOUT_BIND(list, node), true;
        return true;
    }
    ControlCallback resolveControl(RefCounted* target, std::string_view name) override {
        // The callback captures the window by bare pointer and does not keep it alive, so it may
        // be called only while the window exists.
        if (target == this && name == "onClose") return [this](RefCounted*, ui::ControlEvent) { ++closes; };
        return {};
    }
    // An empty function for every name; this is what produces the "not resolved" log entry for
    // onTab.
    MenuCallback resolveMenu(RefCounted*, std::string_view) override { return {}; }
    CallCallback resolveCall(RefCounted* target, std::string_view name) override {
        if (target == this && name == "onOpened") return [this](Node*) { ++opened; };
        return {};
    }
    void onLoaded(Node* node, NodeLoader*) override {
        ++loaded;
        // Taken at the moment of the call, so the test can tell whether the children were already
        // attached.
        childrenWhenLoaded = node->childCount();
    }

    // Static because binding happens inside the read, before a test has a window on which it could
    // set a member.
    static inline bool wrongKind = false;
    std::vector<std::string> order;
    RefPtr<Node> anyNode;
    RefPtr<TextLabel> wrong;
    RefPtr<Layer> plainLayer;
    RefPtr<ColorLayer> shade;
    RefPtr<Sprite> backgroundSprite;
    RefPtr<TextLabel> titleLabel;
    RefPtr<ui::NineSlice> frame;
    RefPtr<BitmapLabel> priceLabel;
    RefPtr<ui::Button> closeButton;
    RefPtr<ui::Menu> tabMenu;
    RefPtr<ui::MenuItemImage> tab;
    RefPtr<ui::ScrollView> list;
    int closes = 0, opened = 0, loaded = 0;
    size_t childrenWhenLoaded = 0;
};

// Replaces only the creation of the node. Size, color and opacity are still applied by the
// inherited color layer loader.
struct TestWindowLoader : ColorLayerLoader {
    Node* createNode(Node*, LayoutReader&) override { return TestWindow::create(); }
};

// Stands for an object outside the tree that asked for some of its nodes. It notes the names
// addressed to it and passes over those meant for the window.
struct Owner : RefCounted, MemberBinder {
    bool bindMember(RefCounted* target, std::string_view name, Node*) override {
        if (target == this) names.emplace_back(name);
        return true;
    }
    std::vector<std::string> names;
};

// The folder is declared before the host, so it is destroyed after it and the files exist for as
// long as the host does.
struct Fixture {
    assets_test::TempDir dir;
    TestHost host;
    Fixture() {
        dir.writePng("ui.png", 64, 64);
        dir.writePng("Numbers.png", 64, 32);
        dir.write("Numbers.fnt",
                  "<bitmap-font line-height=\"32\" base=\"26\" texture=\"Numbers.png\">"
                  "<glyph code=\"49\" rect=\"0,0,20,32\" offset=\"0,0\" advance=\"20\"/>"
                  "<glyph code=\"50\" rect=\"20,0,20,32\" offset=\"0,0\" advance=\"20\"/></bitmap-font>");
        dir.write("layouts/TestWindow.layout", kWindow);
        // The color-layer element is never closed, so parsing fails before its class name matters.
        dir.write("layouts/Broken.layout", "<layout><color-layer class=\"TestWindow\"></layout>");
        host.setResourceRoot(dir.str());
        Texture2D* t = textures().addImage(dir.file("ui.png"));
        // The frame covers 40 x 30 of the 64 x 64 image; a button whose background is this frame
        // takes that size.
        spriteFrames().addFrame(SpriteFrame::create(t, Rect(0, 0, 40, 30)), "panel.png");
        // Both values are static and may have been changed by an earlier test.
        TestWindow::wrongKind = false;
        LayoutReader::setResolutionScale(1.0f);
    }
    // Registers the window's loader beside the default ones, then reads by the old file name,
    // which maps to layouts/TestWindow.layout. The result is null when the read fails or the root
    // is of another class. The caller gets a plain pointer: the tree must be retained or added to
    // a scene before frames are run.
    TestWindow* read(RefCounted* owner = nullptr) {
        LoaderRegistry* registry = LoaderRegistry::createDefault();
        registry->add("TestWindow", manage(new TestWindowLoader()));
        LayoutReader reader(registry);
        return dynamic_cast<TestWindow*>(reader.read("TestWindow.ccbi", owner));
    }
};

TEST(Layout, BindsEveryKindInDocumentOrder) {
    Fixture f;
    TestWindow* w = f.read();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->anyNode && w->plainLayer && w->shade && w->backgroundSprite && w->titleLabel && w->frame &&
                w->priceLabel && w->closeButton && w->tabMenu && w->tab && w->list);
    // A parent comes before its children: backgroundSprite precedes titleLabel, and list precedes
    // content. ownerPart is absent because the window is not its target.
    EXPECT_EQ(w->order, (std::vector<std::string>{"anyNode", "plainLayer", "shade", "backgroundSprite",
                                                  "titleLabel", "frame", "priceLabel", "closeButton",
                                                  "tabMenu", "tab", "list", "content"}));
    EXPECT_EQ(w->anyNode->position(), Vec2(10, 20));
    EXPECT_EQ(w->anyNode->tag(), 7);
    EXPECT_EQ(w->shade->contentSize(), Size(568, 160));  // half and a quarter of 1136 x 640
    EXPECT_EQ(w->shade->opacity(), 128);
    // Half of 1136 x 640, the size of the parent that the percentages refer to.
    EXPECT_EQ(w->backgroundSprite->position(), Vec2(568, 320));
    EXPECT_EQ(w->titleLabel->string(), "Hello");
    EXPECT_EQ(w->titleLabel->parent(), w->backgroundSprite.get());
    EXPECT_EQ(w->frame->contentSize(), Size(100, 50));
    EXPECT_EQ(w->frame->capInsets(), Rect(2, 2, 4, 4));
    EXPECT_EQ(w->priceLabel->string(), "12");
    EXPECT_EQ(w->list->viewSize(), Size(200, 100));
    EXPECT_EQ(w->list->container()->childCount(), 1u);  // scroll-view children go into its container
    EXPECT_EQ(w->closeButton->contentSize(), Size(40, 30));
}

TEST(Layout, ControlCallbacksResolveByName) {
    Fixture f;
    TestWindow* w = f.read();
    ASSERT_TRUE(w && w->closeButton);
    w->closeButton->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(w->closes, 1);
    // The unresolved menu callback costs a log entry but not the window, which was still built
    // with its menu.
    EXPECT_TRUE(f.host.log().contains("menu callback onTab not resolved"));
}

TEST(Layout, WrongKindStoresNullAndLogsTheFailedCheck) {
    Fixture f;
    // Set after the fixture, whose constructor turns it off, and before the read, during which the
    // members are bound.
    TestWindow::wrongKind = true;
    TestWindow* w = f.read();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->wrong);
    // The failed check logs the name of the enclosing function, so this holds only while
    // LAYOUT_BIND is used directly inside bindMember.
    EXPECT_TRUE(f.host.log().contains("function:bindMember line:"));
}

TEST(Layout, LoadedNotificationComesAfterTheChildren) {
    Fixture f;
    TestWindow* w = f.read();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->loaded, 1);
    // All ten direct children are already there, including ownerPart; nested nodes are not part of
    // this count.
    EXPECT_EQ(w->childrenWhenLoaded, 10u);
}

TEST(Layout, TwoReadsGiveIndependentTrees) {
    Fixture f;
    TestWindow* a = f.read();
    TestWindow* b = f.read();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_NE(a->titleLabel.get(), b->titleLabel.get());
    // Changing one tree must not show in the other, even though both come from the same layout
    // text.
    a->titleLabel->setString("changed");
    EXPECT_EQ(b->titleLabel->string(), "Hello");
}

TEST(Layout, OwnerTargetReceivesItsMembers) {
    Fixture f;
    RefPtr<Owner> owner(manage(new Owner()));
    TestWindow* w = f.read(owner.get());
    ASSERT_NE(w, nullptr);
    // Just the one element marked for the owner; names addressed to the window are filtered out by
    // the target check.
    EXPECT_EQ(owner->names, (std::vector<std::string>{"ownerPart"}));
}

// Goes through the ways a read can fail: bad syntax, a missing file, an unknown element, no root
// node, and a timeline length that is not a number. In the last case the root itself is valid, yet
// the whole read gives null instead of a tree without its timeline.
TEST(Layout, MalformedOrMissingFileYieldsNothing) {
    Fixture f;
    LayoutReader reader(LoaderRegistry::createDefault());
    EXPECT_EQ(reader.read("Broken"), nullptr);
    EXPECT_TRUE(f.host.log().contains("syntax error"));
    EXPECT_EQ(reader.read("Missing.ccbi"), nullptr);
    EXPECT_EQ(reader.readFromText("<layout><unknown-kind/></layout>"), nullptr);
    EXPECT_EQ(reader.readFromText("<layout/>"), nullptr);
    EXPECT_EQ(reader.readFromText("<layout><node/><timeline name=\"x\" length=\"abc\"/></layout>"), nullptr);
}

// Reads keep the parsed file while its text is unchanged: a file rewritten on disk is read anew.
TEST(Layout, AFileRewrittenOnDiskIsReadAnew) {
    Fixture f;
    LayoutReader reader(LoaderRegistry::createDefault());
    f.dir.write("layouts/Swap.layout", "<layout><node position=\"1,2\"/></layout>");
    // Both results are retained, so two live objects are compared and a reused address cannot blur
    // the check below.
    RefPtr<Node> first(reader.read("Swap"));
    RefPtr<Node> again(reader.read("Swap"));
    ASSERT_TRUE(first && again);
    EXPECT_NE(first.get(), again.get());
    EXPECT_EQ(again->position(), Vec2(1, 2));
    // The new text has the same length as the old one, so comparing sizes would not reveal the
    // change.
    f.dir.write("layouts/Swap.layout", "<layout><node position=\"3,4\"/></layout>");
    RefPtr<Node> rewritten(reader.read("Swap"));
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(rewritten->position(), Vec2(3, 4));
    // Once the file is broken the read fails; the earlier good parse is not used in its place.
    f.dir.write("layouts/Swap.layout", "<layout><node>");
    EXPECT_EQ(reader.read("Swap"), nullptr);
    EXPECT_TRUE(f.host.log().contains("syntax error"));
}

TEST(Layout, PointsParseAsTwoTrimmedNumbers) {
    TestHost host;  // drains the engine-managed registry
    LayoutReader::setResolutionScale(2.0f);
    LayoutReader reader(LoaderRegistry::createDefault());
    const std::string longZero = std::string(80, '0') + "7";  // past the in-place buffer
    // Percentages are taken from the reference size 100 x 200, so "50%,25%" gives 50 and 50. The
    // suffix s multiplies by the resolution scale, so "4s" gives 8 at scale 2, while a bare number
    // stays as written. Blanks around a number or before its % are accepted, but exactly two
    // numbers must be present.
    struct Case {
        std::string text;
        bool ok;
        Vec2 value;
    } cases[] = {
        {"1,2", true, Vec2(1, 2)},
        {" 1.5 ,\t-2 ", true, Vec2(1.5f, -2)},
        {"50%,25%", true, Vec2(50, 50)},
        {"3 %,1e1", true, Vec2(3, 10)},
        {"4s,2", true, Vec2(8, 2)},
        {longZero + ",1", true, Vec2(7, 1)},
        {"1," + longZero, true, Vec2(1, 7)},
        {"1,2,3", false, {}},
        {"1", false, {}},
        {",2", false, {}},
        {"1,", false, {}},
        {"1 2,3", false, {}},
        {"a,1", false, {}},
        {"%,1", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        // The odd starting value shows that a failed parse leaves the output untouched, even when
        // the first number was readable, as in "1,2,3".
        Vec2 out(-9, -9);
        EXPECT_EQ(reader.parseVec2(c.text, out, Size(100, 200)), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.value : Vec2(-9, -9)) << c.text;
    }
    // Restored by hand because a test without the fixture would otherwise inherit scale 2.
    LayoutReader::setResolutionScale(1.0f);
}

TEST(Layout, FileNamesAndUnits) {
    EXPECT_EQ(LayoutReader::resourcePathFor("CastleInfoLayer.ccbi"), "layouts/CastleInfoLayer.layout");
    EXPECT_EQ(LayoutReader::resourcePathFor("MailLayer"), "layouts/MailLayer.layout");
    // The folder in the given name is dropped along with the extension, and the result always lies
    // under layouts/.
    EXPECT_EQ(LayoutReader::resourcePathFor("ccbi/cloud-open.ccbi"), "layouts/cloud-open.layout");
    Fixture f;
    // Has to follow the fixture, whose constructor sets the scale back to 1.
    LayoutReader::setResolutionScale(2.0f);
    TestWindow* w = f.read();
    ASSERT_TRUE(w && w->titleLabel);
    // Only the coordinate with the suffix is scaled, so x stays 10.
    EXPECT_EQ(w->titleLabel->position(), Vec2(10, 20));  // "10s" at scale 2
    LayoutReader::setResolutionScale(1.0f);
}

TEST(Layout, PositionsFromTheCornersOfTheParent) {
    Fixture f;
    LayoutReader reader(LoaderRegistry::createDefault());
    // Offsets from a top or right edge count inwards: in a parent of 200 x 100, "10,20" from the
    // top right gives 200 - 10 = 190 and 100 - 20 = 80. From the center they are simply added, 100
    // - 10 = 90 and 50 + 5 = 55. Without a reference the lower-left corner applies.
    Node* n = reader.readFromText(
        "<layout><node size=\"200,100\">"
        "<node position=\"10,20\" position-ref=\"top-right\"/>"
        "<node position=\"10,20\" position-ref=\"top-left\"/>"
        "<node position=\"10,20\" position-ref=\"bottom-right\"/>"
        "<node position=\"-10,5\" position-ref=\"center\"/>"
        "<node position=\"10%,50%\"/></node></layout>");
    ASSERT_NE(n, nullptr);
    // The children share one z order and so keep their order in the text, which is what makes the
    // indexes below valid.
    const auto& c = n->children();
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0]->position(), Vec2(190, 80));
    EXPECT_EQ(c[1]->position(), Vec2(10, 80));
    EXPECT_EQ(c[2]->position(), Vec2(190, 20));
    EXPECT_EQ(c[3]->position(), Vec2(90, 55));
    EXPECT_EQ(c[4]->position(), Vec2(20, 50));
}

// A class without a loader falls back to the loader of its element, so the tree and its children
// survive and only a log entry tells of the missing class.
TEST(Layout, UnknownClassIsBuiltAsItsKind) {
    Fixture f;
    LayoutReader reader(LoaderRegistry::createDefault());
    Node* n = reader.readFromText(
        "<layout><layer class=\"NoSuchWindow\"><sprite frame=\"panel.png\"/></layer></layout>");
    ASSERT_NE(n, nullptr);
    EXPECT_NE(dynamic_cast<Layer*>(n), nullptr);
    EXPECT_EQ(n->childCount(), 1u);
    EXPECT_TRUE(f.host.log().contains("unknown class NoSuchWindow"));
}

TEST(Layout, LabelItemsAndProgressBars) {
    Fixture f;
    LayoutReader reader(LoaderRegistry::createDefault());
    Node* n = reader.readFromText(
        "<layout><node><menu><menu-item-label text=\"Go\" font-size=\"20\"/></menu>"
        "<progress frame=\"panel.png\" type=\"bar\" midpoint=\"0,0\" change-rate=\"1,0\" percentage=\"40\"/>"
        "</node></layout>");
    ASSERT_NE(n, nullptr);
    ASSERT_EQ(n->childCount(), 2u);
    auto* item = dynamic_cast<ui::MenuItemLabel*>(n->children()[0]->children().at(0));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(dynamic_cast<TextLabel*>(item->label())->string(), "Go");
    auto* bar = dynamic_cast<ProgressNode*>(n->children()[1]);
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->percentage(), 40);
    // Shows that the attributes used above are known to their loaders, which a correct percentage
    // alone would not prove for midpoint or change-rate.
    EXPECT_FALSE(f.host.log().contains("has no attribute"));
}

// A kind's attribute whose value does not parse is logged like a common one, not taken silently.
TEST(Layout, BadValuesOfKindAttributesAreLogged) {
    struct Case {
        const char* element;
        const char* text;
    };
    const Case cases[] = {
        {"<button touch-priority=\"high\"><background frame=\"panel.png\"/></button>",
         "\"high\" for touch-priority"},
        {"<button title-color=\"red\"><background frame=\"panel.png\"/></button>", "\"red\" for title-color"},
        {"<button preferred-size=\"big\"><background frame=\"panel.png\"/></button>",
         "\"big\" for preferred-size"},
        {"<nine-slice frame=\"panel.png\" preferred-size=\"1\"/>", "\"1\" for preferred-size"},
        {"<menu touch-priority=\"x\"/>", "\"x\" for touch-priority"},
        {"<progress frame=\"panel.png\" percentage=\"half\"/>", "\"half\" for percentage"},
        {"<progress frame=\"panel.png\" midpoint=\"0\"/>", "\"0\" for midpoint"},
        {"<scroll-view view-size=\"10,10\" touch-priority=\"-\"/>", "\"-\" for touch-priority"},
    };
    // A new fixture for each row brings a new log, so a message can come only from the element
    // under test.
    for (const Case& c : cases) {
        Fixture f;
        LayoutReader reader(LoaderRegistry::createDefault());
        Node* n = reader.readFromText(std::string("<layout><node>") + c.element + "</node></layout>");
        ASSERT_NE(n, nullptr) << c.element;
        // A bad value does not cost the element: it is still built and attached.
        EXPECT_EQ(n->childCount(), 1u) << c.element;
        EXPECT_TRUE(f.host.log().contains(std::string("bad value ") + c.text)) << c.element;
    }
}

TEST(Layout, TimelineRunsToItsCompletionAndChains) {
    Fixture f;
    Scene* scene = Scene::create();
    f.host.runScene(scene);
    TestWindow* w = f.read();
    ASSERT_NE(w, nullptr);
    // The scene now keeps the window alive while frames run, and being in a running scene lets its
    // timelines move.
    scene->addChild(w);
    TimelinePlayer* player = timelines(w);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->names(), (std::vector<std::string>{"Open", "Idle"}));
    EXPECT_FLOAT_EQ(player->duration("Open"), 0.5f);
    std::vector<std::string> done;
    player->setCompletion([&](const std::string& name) { done.push_back(name); });
    ASSERT_TRUE(player->run("Open"));
    // Starting a timeline applies the key at time 0 at once, before any frame has run.
    EXPECT_FLOAT_EQ(w->backgroundSprite->scaleX(), 0.2f);
    f.host.advance(0.25);
    EXPECT_GT(w->backgroundSprite->scaleX(), 0.2f);
    EXPECT_LT(w->backgroundSprite->scaleX(), 1.0f);
    EXPECT_TRUE(done.empty());
    // This step lands exactly on the end of "Open". The last key, the call key at 0.5, the
    // completion callback and the start of "Idle" all happen within it.
    f.host.advance(0.25);
    EXPECT_FLOAT_EQ(w->backgroundSprite->scaleX(), 1.0f);
    EXPECT_EQ(done, (std::vector<std::string>{"Open"}));
    EXPECT_EQ(w->opened, 1);
    EXPECT_EQ(player->running(), "Idle");
    f.host.advance(0.25);
    EXPECT_EQ(done, (std::vector<std::string>{"Open", "Idle"}));
    EXPECT_EQ(player->lastCompleted(), "Idle");
    // "Idle" names no successor, so the player comes to rest after it.
    EXPECT_TRUE(player->running().empty());
    EXPECT_FALSE(player->run("NoSuchTimeline"));
}

// Uses properties that jump instead of blending, and a call key sent to the owner. The steps reach
// 0.4, 0.6, 0.8 and 1.1 seconds, so each key time falls between two checks and the change can be
// assigned to one step.
TEST(Layout, SteppedTracksAndCallKeysOfTheOwner) {
    Fixture f;
    Texture2D* t = textures().addImage(f.dir.file("ui.png"));
    spriteFrames().addFrame(SpriteFrame::create(t, Rect(0, 0, 10, 10)), "star_on.png");
    struct Calls : RefCounted, CallbackResolver {
        CallCallback resolveCall(RefCounted* target, std::string_view name) override {
            if (target == this && name == "ding") return [this](Node*) { ++dings; };
            return {};
        }
        int dings = 0;
    };
    // The owner is not part of the tree, so it is retained here to outlast the frames run below.
    RefPtr<Calls> owner(manage(new Calls()));
    LayoutReader reader(LoaderRegistry::createDefault());
    // The sprite is found by its id, where the window layout above names its track's node through
    // the name attribute.
    Node* n = reader.readFromText(
        "<layout><node><sprite id=\"star\" frame=\"panel.png\" visible=\"false\"/></node>"
        "<timeline name=\"star1\" length=\"1\">"
        "<track node=\"star\" property=\"visible\"><key t=\"0\" value=\"false\"/><key t=\"0.5\" "
        "value=\"true\"/></track>"
        "<track node=\"star\" property=\"frame\"><key t=\"0\" value=\"panel.png\"/><key t=\"0.75\" "
        "value=\"star_on.png\"/></track>"
        "<track node=\"star\" property=\"position\"><key t=\"0\" value=\"0,0\"/><key t=\"1\" "
        "value=\"100,10s\" ease=\"instant\"/></track>"
        "<call t=\"0.5\" name=\"ding\" target=\"owner\"/></timeline></layout>",
        owner.get());
    ASSERT_NE(n, nullptr);
    Scene* scene = Scene::create();
    f.host.runScene(scene);
    scene->addChild(n);
    auto* star = dynamic_cast<Sprite*>(n->children().at(0));
    ASSERT_TRUE(timelines(n)->run("star1"));
    f.host.advance(0.4);
    EXPECT_FALSE(star->isVisible());
    EXPECT_EQ(star->position(), Vec2(0, 0));  // an instant key holds until its time
    f.host.advance(0.2);
    EXPECT_TRUE(star->isVisible());
    EXPECT_EQ(owner->dings, 1);
    EXPECT_EQ(star->displayName(), "panel.png");
    f.host.advance(0.2);
    EXPECT_EQ(star->displayName(), "star_on.png");
    // This goes past the length of 1, yet the last position key is still applied and the call key
    // does not fire a second time.
    f.host.advance(0.3);
    EXPECT_EQ(star->position(), Vec2(100, 10));
    EXPECT_EQ(owner->dings, 1);
    EXPECT_EQ(timelines(n)->lastCompleted(), "star1");
}

TEST(Layout, AutoplayStartsOnlyInARunningScene) {
    Fixture f;
    LayoutReader reader(LoaderRegistry::createDefault());
    // The track names no node, so it animates the root itself.
    Node* n = reader.readFromText(
        "<layout autoplay=\"Fade\"><color-layer opacity=\"0\"/>"
        "<timeline name=\"Fade\" length=\"1\"><track property=\"opacity\"><key t=\"0\" value=\"0\"/>"
        "<key t=\"1\" value=\"255\"/></track></timeline></layout>");
    ASSERT_NE(n, nullptr);
    // Without this reference the tree would be released by the frames below, since no scene holds
    // it yet.
    RefPtr<Node> keep(n);
    f.host.step(30);
    auto* layer = dynamic_cast<ColorLayer*>(n);
    EXPECT_EQ(layer->opacity(), 0);  // not in a scene yet: held
    Scene* scene = Scene::create();
    f.host.runScene(scene);
    scene->addChild(n);
    f.host.advance(1.0);
    // The full second passes after the node entered the scene; the earlier steps did not use up
    // any of the timeline.
    EXPECT_EQ(layer->opacity(), 255);
    EXPECT_EQ(timelines(n)->lastCompleted(), "Fade");
}

}  // namespace
