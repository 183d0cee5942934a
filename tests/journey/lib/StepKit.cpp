/*
 * Finds and operates buildings of the running game by simulated touches, and reports a failure as
 * a sentence. The touch steps build on one another: a building is panned into view, tapped at
 * points the village grid assigns to it, and the bar that comes up is pressed by button tag. An
 * empty StepResult means success, so a caller hands back the first non-empty one and goes no
 * further. The HUD, bar and window are looked up through the Journey on each call, not kept
 * between calls.
 */
#include "StepKit.h"

#include <cmath>
#include <cstdio>

#include "AppDelegate/GameManager.h"
#include "DataManager/BuildingTable.h"
#include "GameManager/BuildManager.h"
#include "SceneManager/VillageLayer.h"
#include "UI/BuildingInfo/BarButtonNodes.h"
#include "UI/BuildingInfoLayer.h"
#include "UI/MessageBox/MessageBoxLayer.h"
#include "UI/Popup/PopupWindow.h"
#include "UI/UIBaseLayer.h"
#include "UI/Upgrade/UpgradeWindow.h"
#include "UI/VillageModeLayer.h"
#include "Village/Building/Building.h"
#include "Village/Village.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/test/touch_injector.h"
#include "engine/ui/control.h"
#include "engine/ui/menu.h"
#include "engine/ui/nine_slice.h"
#include "engine/ui/touch_dispatcher.h"

namespace journey {

Game::BuildingInfoLayer* bar(Journey& j) {
    Game::VillageModeLayer* h = j.hud();
    Game::UIBaseLayer* ui = h ? h->getCurUILayer() : nullptr;
    return ui ? ui->getBuildingInfoLayer() : nullptr;
}

// Only the owner's first child is tested for being a pop-up. If a PopupWindowBase sat behind
// another child, the owner itself would come back.
engine::Node* barWindow(Journey& j) {
    Game::VillageModeLayer* h = j.hud();
    Game::UIBaseLayer* ui = h ? h->getCurUILayer() : nullptr;
    engine::Node* owner = ui ? ui->childByTag(Game::BuildingInfoLayer::kBuildWindowTag) : nullptr;
    if (!owner) return nullptr;
    // A pop-up window sits in its owner; the other windows are the owner.
    if (!owner->children().empty() && dynamic_cast<Game::PopupWindowBase*>(owner->children()[0]))
        return owner->children()[0];
    return owner;
}

namespace {
// The classes of the scene's nodes whose touch handler claimed the touch.
std::string whoClaimed(Journey& j, engine::ui::Touch* touch) {
    // Names are joined in the order findAll yields the nodes, and a nameless node also gets its
    // parent's class. bringIntoView compares the whole string, so a change to the separator, the
    // order or the suffixes would stop it from finding ground to pan on.
    std::string out;
    for (engine::Node* n : engine::test::findAll(j.sceneNode(), [](const engine::Node*) { return true; })) {
        auto* handler = dynamic_cast<engine::ui::TargetedTouchHandler*>(n);
        engine::ui::TargetedEntry* e = handler ? engine::ui::touches().findTargeted(handler) : nullptr;
        if (!e || !e->hasClaimed(touch)) continue;
        out += (out.empty() ? "" : ", ") + engine::test::className(n);
        if (n->name().empty() && n->parent()) out += " in " + engine::test::className(n->parent());
        if (!engine::test::isShown(n)) out += " (hidden)";
    }
    return out;
}

// The visible origin is added so that the point stays in the centre of the visible area when that
// area does not begin at (0, 0).
engine::Vec2 middle() {
    const engine::Director& d = engine::Director::instance();
    return d.visibleOrigin() + engine::Vec2(d.visibleSize().width / 2, d.visibleSize().height / 2);
}
}  // namespace

Game::Building* pickBuilding(Journey& j, int type, const std::function<bool(const Game::Building*)>& accept) {
    Game::Building* best = nullptr;
    float bestDistance = 0;
    for (const auto& [id, b] : j.home()->buildings()) {
        // Buildings still under construction are passed over before `accept` is asked, so the
        // predicate sees finished ones only.
        if (b->getType() != type || b->isConstructBuilding()) continue;
        if (accept && !accept(b)) continue;
        const float d = j.screenPointOf(b).distance(middle());
        // The first candidate is taken at any distance. The strict comparison then keeps the
        // earlier of two equally near ones, and with no candidate the result stays null.
        if (!best || d < bestDistance) {
            best = b;
            bestDistance = d;
        }
    }
    return best;
}

StepResult bringIntoView(Journey& j, const Game::Building* b) {
    std::string path, claimedBy;
    // Each round measures the building's point afresh, as the previous pan moved the map. Ten
    // rounds of at most 250 points limit the total finger travel to 2500.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const engine::Vec2 p = j.screenPointOf(b);
        // Only two negative coordinates count as having no view. A point beyond one edge, such as
        // (-40, 300), is still panned towards.
        if (p.x < 0 && p.y < 0) return describe(b) + " has no view on the map";
        if (j.onScreen(p, 110)) return {};
        char point[48];
        std::snprintf(point, sizeof point, " (%.0f, %.0f)", p.x, p.y);
        path += point;
        // A slow pan of at most 250 points towards it, beginning near the middle of the screen; the
        // finger rests before it lifts, so the map does not glide on.
        engine::Vec2 way = middle() - p;
        const float length = std::sqrt(way.x * way.x + way.y * way.y);
        // Scaling both parts by the same factor keeps the direction: (600, 800) has length 1000
        // and becomes (150, 200), which is 250 long.
        if (length > 250) way = engine::Vec2(way.x * 250 / length, way.y * 250 / length);
        // A finger held on a building may lift it, one on a control (a collect bubble) would
        // press it: the pan starts on bare ground, where only the map takes the finger.
        engine::test::TouchInjector& f = j.fingers();
        Game::VillageLayer* layer = j.gm()->getVillageLayer();
        engine::Vec2 from;
        bool free = false;
        // Tries a grid of 9 columns by 7 rows around the middle, reaching 280 points sideways and
        // 180 up and down. k = 0 gives the offset (-280, -180), and k = 31 the middle itself.
        for (int k = 0; k < 63 && !free; ++k) {
            from = middle() +
                   engine::Vec2(static_cast<float>(k % 9 - 4) * 70, static_cast<float>(k / 9 - 3) * 60);
            const engine::Vec2 ground = layer->touchLocationToMapPos(from);
            // Asked of the grid before the finger goes down, so no touch begins on a building or
            // an obstacle.
            if (j.home()->getBuilding(ground) || j.home()->getObstacle(ground)) continue;
            engine::ui::Touch* touch = f.begin(0, from);
            const std::string claims = whoClaimed(j, touch);
            // The claims are known only once the finger is down. Exactly these two claimants, in
            // this order, mean that the map pans; one more name rejects the point. An accepted
            // touch stays down and becomes the pan below, while a rejected one is cancelled so
            // that finger 0 can try the next point.
            free = claims == "Game::MainScene, Game::BuildUILayer in Game::VillageModeLayer";
            if (attempt == 0 && claimedBy.empty()) claimedBy = claims;
            if (!free) f.cancel(0);
        }
        if (!free) return "no place on the screen where a finger pans the map; it was taken by " + claimedBy;
        constexpr int kMoves = 20;
        // One move per frame, in equal parts: a way of (150, 200) advances by (7.5, 10) each time.
        // Counting starts at 1 because the finger already rests at `from`, and i = 20 ends exactly
        // at `from + way`.
        for (int i = 1; i <= kMoves; ++i) {
            j.host().step();
            const float t = static_cast<float>(i) / kMoves;
            f.move(0, from + engine::Vec2(way.x * t, way.y * t));
        }
        j.host().step(10);
        f.end(0);
        j.advance(0.5);
    }
    char at[64];
    const engine::Vec2 p = j.screenPointOf(b);
    std::snprintf(at, sizeof at, " (%.0f, %.0f)", p.x, p.y);
    return "panning did not bring " + describe(b) + " into view: it went" + path + " to" + at;
}

std::vector<engine::Vec2> pointsOn(Journey& j, const Game::Building* b) {
    std::vector<engine::Vec2> out;
    Game::VillageLayer* layer = j.gm()->getVillageLayer();
    const engine::Vec2 centre = j.screenPointOf(b);
    // Candidates are the centre and then eight directions, 45 degrees apart, at radii of 12, 24,
    // 36 and 48 points, 33 in all. Ring 3 with k = 2 gives about (0, 36) from the centre. The
    // order from the centre outwards makes selectByTouch try the nearest points first.
    for (int ring = 0; ring <= 4 && layer; ++ring) {
        for (int k = 0; k < (ring == 0 ? 1 : 8); ++k) {
            const float angle = static_cast<float>(k) * 0.785398f;
            const engine::Vec2 at =
                centre + engine::Vec2(std::cos(angle), std::sin(angle)) * (12.0f * static_cast<float>(ring));
            if (j.home()->getBuilding(layer->touchLocationToMapPos(at)) == b) out.push_back(at);
        }
    }
    return out;
}

StepResult selectByTouch(Journey& j, const Game::Building* b) {
    // The candidate points are computed from the screen position, so the pan has to be over before
    // pointsOn is asked.
    if (StepResult r = bringIntoView(j, b); !r.empty()) return r;
    const Game::Building* other = nullptr;
    // A bar that belongs to another building does not end the search. That building is remembered
    // for the failure text and the next point is tapped. With no points at all the loop is skipped
    // and the step fails.
    for (engine::Vec2 at : pointsOn(j, b)) {
        j.tap(at);
        j.advance(0.5);
        Game::BuildingInfoLayer* info = bar(j);
        if (info && info->getBuilding() == b) return {};
        if (info && info->getBuilding()) other = info->getBuilding();
    }
    // Where the touch landed on the map against where the building stands, for the reader.
    const engine::Vec2 p = j.screenPointOf(b);
    const Base::IntPoint2D touched = j.gm()->getVillageLayer()->touchLocationToTilePos(p);
    char where[160];
    std::snprintf(where, sizeof where,
                  " (the touch at (%.0f, %.0f) is on tile (%d, %d); the building stands at (%d, %d))", p.x,
                  p.y, touched.x, touched.y, b->getTilePos().x, b->getTilePos().y);
    return "touches on " + describe(b) + " brought up " +
           (other ? "the bar of " + describe(other) : "no bar") + where;
}

StepResult pressBar(Journey& j, int tag) {
    Game::BuildingInfoLayer* info = bar(j);
    if (!info) return "no building bar to press button " + std::to_string(tag) + " on";
    // Nodes that are not a BarButtonNode, or that hold no button, are skipped before the tag is
    // read.
    for (engine::Node* n : info->buttons())
        if (auto* node = dynamic_cast<Game::BarButtonNode*>(n); node && node->button()->tag() == tag)
            return j.pressNode(node->button(), "bar button " + std::to_string(tag));
    return "no button " + std::to_string(tag) + " on the bar of " + describe(info->getBuilding());
}

bool clearOf(engine::Node* hud, engine::Vec2 point, float margin) {
    // Without a HUD nothing can cover the point.
    if (!hud) return true;
    // Only sprites, nine-slices, controls and menu items count as cover. Containers and labels of
    // other classes are ignored, since a container's rectangle may span much more than what is
    // drawn.
    for (engine::Node* n : engine::test::findAll(hud, [](const engine::Node* x) {
             return (dynamic_cast<const engine::Sprite*>(x) ||
                     dynamic_cast<const engine::ui::NineSlice*>(x) ||
                     dynamic_cast<const engine::ui::Control*>(x) ||
                     dynamic_cast<const engine::ui::MenuItem*>(x)) &&
                    engine::test::isShown(x);
         })) {
        // The rectangle grows by `margin` on each side, and its edge counts as clear. With a
        // margin of 10, a box from x = 100 to 150 blocks x between 90 and 160, but not 90 itself.
        const engine::test::WorldRect r = engine::test::worldRect(n);
        if (point.x > r.x - margin && point.x < r.x + r.width + margin && point.y > r.y - margin &&
            point.y < r.y + r.height + margin)
            return false;
    }
    return true;
}

StepResult pressUpgrade(Journey& j, const Game::Building* b, std::string* boxes) {
    if (StepResult r = selectByTouch(j, b); !r.empty()) return r;
    if (StepResult r = pressBar(j, Game::kBuildInfoTagUpgrade); !r.empty()) return r;
    // The cast gives null both when no window opened and when the window is of another kind, so
    // one test covers the two.
    auto* window = dynamic_cast<Game::UpgradeWindowCore*>(barWindow(j));
    if (!window) return "the bar's upgrade button opened no upgrade window";
    // Cleared only after the window is up, so that requests made while selecting and opening do
    // not mix with those of the upgrade.
    j.clearRequests();
    if (StepResult r = j.pressNode(window->updateButton(), "the upgrade window's upgrade button"); !r.empty())
        return r;
    // The top box is looked up again each round, and its texts are read before the answer, while
    // it still stands. The loop ends early when no box is up; a third box would be left
    // unanswered.
    for (int box = 0; box < 2 && j.top<Game::MessageBoxLayer>(); ++box) {
        if (boxes) *boxes += shownTexts(j.top<Game::MessageBoxLayer>()) + " / ";
        if (StepResult r = j.answerBox("confirm"); !r.empty()) return r;
        j.advance(0.3);
    }
    return {};
}

StepResult typeInto(Journey& j, engine::Node* field, const std::string& what, const std::string& words) {
    if (StepResult r = j.pressNode(field, what); !r.empty()) return r;
    // Tested before typing, so a field that ignored the touch is reported instead of the words
    // going nowhere.
    if (!engine::test::Keyboard::isOpen()) return "a touch on " + what + " opened no keyboard";
    engine::test::Keyboard::type(words);
    return {};
}

std::string shownTexts(engine::Node* node) {
    std::string out;
    // A null node gives an empty string. Two shown labels "Gems" and "OK" give "Gems|OK|".
    if (!node) return out;
    for (engine::TextLabel* l : engine::test::findAllOf<engine::TextLabel>(node))
        if (engine::test::isShown(l)) out += l->string() + "|";
    return out;
}

std::string describe(const Game::Building* b) {
    // Null is accepted because pressBar passes on the bar's building without testing it.
    if (!b) return "no building";
    return std::string(b->getName()) + " #" + std::to_string(b->getId()) + " (level " +
           std::to_string(static_cast<int>(b->getLevel())) + ")";
}

}  // namespace journey
