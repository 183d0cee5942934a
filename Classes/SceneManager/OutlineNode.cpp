/*
 * Finds the empty tiles that touch a building, even by a corner, and covers them with fill and
 * edge sprites held as children. setGameMode() stores the mode, clears the children and lets
 * outline() lay them again; the Village overloads wrap the village in a tile test so that both
 * forms share one algorithm. Battle mode keeps these pieces and only shows, hides or blinks them,
 * so setGameMode() must run once the buildings are on the grid. Build mode lays them afresh on
 * every display().
 */
#include "SceneManager/OutlineNode.h"

#include "Base/Coordinates.h"
#include "Village/Village.h"
#include "engine/actions.h"

namespace Game {

namespace {

struct Pieces {
    const char* fill;
    const char* upRight;    // the tile's +y side
    const char* downRight;  // +x
    const char* upLeft;     // -x
    const char* downLeft;   // -y
};
constexpr Pieces kBattlePieces{"rbase.png", "rupright.png", "rdownright.png", "rupleft.png", "rdownleft.png"};
constexpr Pieces kBuildPieces{"wbase.png", "wupright.png", "wdownright.png", "wupleft.png", "wdownleft.png"};

constexpr float kBuildFade = 1.0f;
constexpr float kBlinkHalf = 1.5f;

}  // namespace

OutlineNode* OutlineNode::create(engine::Texture2D* texture, int mode) {
    auto* node = new OutlineNode();
    if (!node->initWithTextureAndMode(texture, mode)) {
        // A node that fails to initialise was never handed to engine::manage, so it is deleted
        // directly.
        delete node;
        return nullptr;
    }
    engine::manage(node);
    return node;
}

bool OutlineNode::initWithTextureAndMode(engine::Texture2D* texture, int mode) {
    if (!texture || !initWithTexture(texture, engine::Rect(), false)) return false;
    mode_ = mode;
    return true;
}

OutlineNode::HasBuilding OutlineNode::gridOf(Village* village) {
    // Captures a bare pointer, so the result must not outlive the village; the callers here use it
    // only during their own call.
    return [village](const Base::IntPoint2D& tile) { return village->hasBuilding(tile); };
}

void OutlineNode::setGameMode(Village* village, int mode) { setGameMode(gridOf(village), mode); }

void OutlineNode::setGameMode(const HasBuilding& grid, int mode) {
    // Stored before outline() runs, because outline() picks the red or the white pieces by mode_.
    mode_ = mode;
    removeAllChildrenWithCleanup(true);
    if (mode != 0 && mode != 1) return;
    outline(grid);
    if (mode == 0)
        for (engine::Node* piece : children()) piece->setVisible(false);
}

// True means the neighbour at (dx, dy) is itself a building or a band tile, so no edge belongs
// between them. With one building tile at (0,0), tile (1,0) gets true towards (1,1), whose
// surrounding block holds (0,0), and false towards (2,0), whose block spans x 1 to 3. A neighbour
// off the grid gives false, which closes the band at the map's rim.
bool OutlineNode::isBorder(const HasBuilding& grid, int x, int y, int dx, int dy) {
    if (!onGrid(x, y) || !onGrid(x + dx, y + dy)) return false;
    for (int by = y + dy - 1; by <= y + dy + 1; ++by)
        for (int bx = x + dx - 1; bx <= x + dx + 1; ++bx)
            if (buildingAt(grid, bx, by)) return true;
    return false;
}

bool OutlineNode::isBorder(Village* village, int x, int y, int dx, int dy) const {
    return isBorder(gridOf(village), x, y, dx, dy);
}

void OutlineNode::outline(Village* village) { outline(gridOf(village)); }

void OutlineNode::outline(const HasBuilding& grid) {
    const Pieces& pieces = mode_ == 1 ? kBattlePieces : kBuildPieces;
    // Fills first so that every edge lies over the fills of its neighbours.
    std::vector<Base::IntPoint2D> band;
    for (int y = kTileMin; y <= kTileMax; ++y) {
        for (int x = kTileMin; x <= kTileMax; ++x) {
            // Building tiles get no fill; the band lies wholly outside them.
            if (grid({x, y})) continue;
            bool nearBuilding = false;
            // All eight neighbours count, so corners are filled too: a single building tile gets 8
            // fills and 12 edges, two on each corner tile and one on each side tile.
            for (int ny = y - 1; ny <= y + 1 && !nearBuilding; ++ny)
                for (int nx = x - 1; nx <= x + 1 && !nearBuilding; ++nx)
                    nearBuilding = (nx != x || ny != y) && buildingAt(grid, nx, ny);
            if (!nearBuilding) continue;
            addPiece(pieces.fill, x, y, kZFill);
            band.emplace_back(x, y);
        }
    }
    struct Side {
        int dx, dy;
        const char* frame;
    };
    const Side sides[] = {
        {0, 1, pieces.upRight}, {-1, 0, pieces.upLeft}, {0, -1, pieces.downLeft}, {1, 0, pieces.downRight}};
    for (const Base::IntPoint2D& t : band)
        for (const Side& s : sides)
            if (!isBorder(grid, t.x, t.y, s.dx, s.dy)) addPiece(s.frame, t.x, t.y, kZEdge);
}

void OutlineNode::addPiece(const char* frame, int tileX, int tileY, int z) {
    engine::Sprite* piece = engine::Sprite::createWithFrameName(frame);
    // A missing frame leaves out this one piece and the rest of the outline is still built.
    if (!piece) return;
    piece->setPosition(
        transformMapPosToCCNodePos(getMapPosOfRectCenter(Base::IntPoint2D(tileX, tileY), 1, 1)));
    addChild(piece, z);
}

void OutlineNode::fadeOutPieces(float seconds) {
    // Faded pieces stay attached, merely transparent, until a rebuild removes them.
    for (engine::Node* piece : children()) piece->runAction(engine::FadeOut::create(seconds));
}

void OutlineNode::display(Village* village) { display(gridOf(village)); }

void OutlineNode::display(const HasBuilding& grid) {
    if (mode_ == 1) {
        for (engine::Node* piece : children()) {
            piece->stopActionByTag(kTagDisplay);
            // disappearBattleBegin() leaves the pieces transparent, so making them visible would
            // not be enough.
            if (auto* sprite = dynamic_cast<engine::Sprite*>(piece)) sprite->setOpacity(255);
            piece->setVisible(true);
        }
    } else if (mode_ == 0) {
        // Buildings may have moved since the last outline, so old pieces are thrown away. The new
        // ones start visible, unlike those setGameMode() makes in this mode.
        removeAllChildrenWithCleanup(true);
        outline(grid);
        fadeOutPieces(kBuildFade);
    }
}

void OutlineNode::disappear() {
    if (mode_ == 1) {
        for (engine::Node* piece : children()) piece->setVisible(false);
    } else if (mode_ == 0) {
        fadeOutPieces(kBuildFade);
    }
}

void OutlineNode::displayBattleBegin(Village*) {
    if (mode_ != 1) return;
    for (engine::Node* piece : children()) {
        // A second call must not leave two blinks running on one piece.
        if (piece->actionByTag(kTagBlink)) piece->stopActionByTag(kTagBlink);
        piece->setVisible(true);
        // Each piece needs its own action, as an action drives a single node; a full cycle takes 3
        // s.
        engine::Action* blink = engine::RepeatForever::create(engine::Sequence::create(
            {engine::FadeOut::create(kBlinkHalf), engine::FadeIn::create(kBlinkHalf)}));
        blink->setTag(kTagBlink);
        piece->runAction(blink);
    }
}

void OutlineNode::disappearBattleBegin() {
    if (mode_ != 1) return;
    for (engine::Node* piece : children()) {
        // The endless blink would otherwise keep changing the opacity and bring the piece back
        // after the fade.
        piece->stopAllActions();
        piece->runAction(engine::FadeOut::create(kBlinkHalf));
    }
}

}  // namespace Game
