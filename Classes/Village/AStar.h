// The path finder: an A* search over the small-tile grid of a map (a village's tile grid) that answers
// moveableTile(tile, mode) and smallTiles() (its grid row by row). A pure function of the grid and
// its inputs: the nodes and the open list are allocated once, by the map's first search (most
// maps a client makes never search), later searches allocate nothing, and a node stamped by an
// earlier search counts as fresh, so no search sees another's state.
//
// Heap ties: among open nodes of equal f the one opened first in this search leaves first (the
// order is total, so every path is the same on every run, whatever the heap's mechanics).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "Base/IntPoint2D.h"
#include "Base/TimeUtil.h"
#include "Village/VillageGrid.h"
#include "engine/log.h"

namespace Game {

template <class Map>
class AStar {
public:
    // One node per cell of the grid and of a one-cell border round it that reads as closed in
    // every search, so a step needs no bounds check. The cell follows from the node's place, f
    // lives in the open list.
    // No member initialisers: a trivial type, so the fresh grid is copied in one block, not
    // node by node. zPathPoint{} is all zero.
    struct zPathPoint {
        float g;          // cost of the best known way from the start
        uint16_t mark;    // stamp_: open in this search; stamp_ + 1: closed; older: fresh
        uint16_t parent;  // the node the best known way arrives from; kNone for the start
        uint16_t order;   // when it was opened in this search (the tie rule)
    };
    static_assert(std::is_trivial_v<zPathPoint>);

    static constexpr int kFound = 0;
    static constexpr int kNoPath = 3;

    AStar() = default;

    // 0 with `out` filled (from the cell before the one where the search stopped back to the
    // first step), or 3 with `out` untouched. A start or goal off the grid finds nothing.
    int findPath_AStar(const Base::IntPoint2D& start, const Base::IntPoint2D& goal, uint8_t range,
                       std::vector<Base::IntPoint2D>& out, unsigned mode, bool ignoreTerrain) {
        const unsigned startMs = getTimeBySecond();
        if (!cellOnGrid(start) || !cellOnGrid(goal)) {
            engine::log("findpath: (%d,%d) to (%d,%d) leaves the grid\n", start.x, start.y, goal.x, goal.y);
            return kNoPath;
        }
        const int found =
            ignoreTerrain ? search<true>(start, goal, range, mode) : search<false>(start, goal, range, mode);
        if (found < 0) return kNoPath;
        engine::log("findpath :%lu %lu", static_cast<unsigned long>(openCount_),
                    static_cast<unsigned long>(getTimeBySecond() - startMs));
        out.clear();
        for (uint16_t p = nodes_[static_cast<size_t>(found)].parent; p != kNone; p = nodes_[p].parent) {
            out.push_back(cellOfNode(p));
        }
        if (!out.empty()) out.pop_back();
        return kFound;
    }

protected:
    ~AStar() = default;

    static const std::vector<zPathPoint>& freshNodes() {
        static const std::vector<zPathPoint> fresh = [] {
            std::vector<zPathPoint> n(kNodes);
            for (size_t i = 0; i < kNodes; ++i) n[i].mark = onBorder(i) ? kBorder : 0;
            return n;
        }();
        return fresh;
    }

    // Open-list entries are f's bits (never negative, so they order as the floats do), then the
    // opening order, then the node: one integer compare ranks two entries.
    static uint64_t entry(float f, uint16_t order, uint16_t node) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return (static_cast<uint64_t>(bits) << 32) | (static_cast<uint64_t>(order) << 16) | node;
    }
    // Adds an open entry. The open list is a 4-ary min-heap in openList_[0, openSize_).
    void intoHeap(uint64_t* heap, uint64_t e) { siftUp(heap, openSize_++, e); }
    // The entry that leaves first; the heap must not be empty. The hole at the root goes down
    // along the least children to a leaf and the last entry rises from there: the last entry
    // mostly belongs near the leaves, so this spares a compare with it at every level.
    uint64_t exitHeap(uint64_t* heap) {
        const uint64_t top = heap[0];
        const size_t n = --openSize_;
        const uint64_t last = heap[n];
        if (n == 0) return top;
        uint64_t* h = heap;
        size_t i = 0;
        for (;;) {
            const size_t c = 4 * i + 1;
            size_t best;
            if (c + 3 <
                n) {  // all four children: pick without branches, which would guess wrong half the time
                const uint64_t v0 = h[c], v1 = h[c + 1], v2 = h[c + 2], v3 = h[c + 3];
                const size_t a = c + (v1 < v0), b = c + 2 + (v3 < v2);
                const uint64_t va = std::min(v0, v1), vb = std::min(v2, v3);
                best = a ^ ((a ^ b) & (size_t{0} - static_cast<size_t>(vb < va)));
            } else if (c < n) {
                best = c;
                for (size_t k = c + 1; k < n; ++k) {
                    if (h[k] < h[best]) best = k;
                }
            } else {
                break;
            }
            h[i] = h[best];
            i = best;
        }
        siftUp(h, i, last);
        return top;
    }
    // After an open node's f was lowered: its new entry goes in and the old one, ranking behind
    // it, is dropped when it comes out after the node was closed.
    void sortHeap(uint64_t* heap, uint64_t lowered) { intoHeap(heap, lowered); }

private:
    // Puts the entry into the hole at i or above it, moving the entries that rank behind it down.
    static void siftUp(uint64_t* h, size_t i, uint64_t e) {
        while (i > 0) {
            const size_t parent = (i - 1) / 4;
            if (h[parent] <= e) break;
            h[i] = h[parent];
            i = parent;
        }
        h[i] = e;
    }

    static constexpr int kSide = kGridSize + 2;
    static constexpr size_t kNodes = static_cast<size_t>(kSide) * kSide;
    static constexpr uint16_t kBorder = 0xFFFF;
    static constexpr uint16_t kNone = 0xFFFF;
    static constexpr uint64_t kNoEntry = ~uint64_t{0};  // above every entry (no f has all bits set)
    static constexpr float kWallCost = 80.0f;
    // A goal whose cells reach no more than this many enterable cells round them is walled off.
    static constexpr int kFloodBudget = 64;
    static constexpr int kFloodRange = 3;

    struct Step {
        int node;  // offset in the nodes
        int tile;  // offset in the map's grid
        int x;
        int y;
    };
    static constexpr Step step(int x, int y) { return {y * kSide + x, y * kGridSize + x, x, y}; }
    // The neighbour order: the four straight steps, then the four diagonal ones.
    static constexpr Step kNeighbours[8] = {step(1, 0),  step(0, -1),  step(0, 1),  step(-1, 0),
                                            step(1, -1), step(-1, -1), step(-1, 1), step(1, 1)};

    static bool cellOnGrid(const Base::IntPoint2D& c) {
        return c.x >= kGridMin && c.x <= kGridMax && c.y >= kGridMin && c.y <= kGridMax;
    }
    static bool onBorder(size_t i) {
        const size_t x = i % kSide, y = i / kSide;
        return x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1;
    }
    static int nodeOf(const Base::IntPoint2D& c) {
        return (c.y - kGridMin + 1) * kSide + (c.x - kGridMin + 1);
    }
    static Base::IntPoint2D cellOfNode(int node) {
        return Base::IntPoint2D(node % kSide - 1 + kGridMin, node / kSide - 1 + kGridMin);
    }
    // The map's grid index of a node off the border.
    static int tileOf(int node) { return (node / kSide - 1) * kGridSize + node % kSide - 1; }

    // Ten times the distance estimate for |dx|, |dy|: the squares summed in single precision,
    // the root taken in double and converted back, at least 5.
    static const float* tenTimesEstimate() {
        static const std::array<float, kGridSize* kGridSize> table = [] {
            std::array<float, kGridSize * kGridSize> t{};
            for (int dy = 0; dy < kGridSize; ++dy) {
                for (int dx = 0; dx < kGridSize; ++dx) {
                    const float fx = static_cast<float>(dx), fy = static_cast<float>(dy);
                    const float sum = fx * fx + fy * fy;
                    const float dist = static_cast<float>(std::sqrt(static_cast<double>(sum)));
                    t[static_cast<size_t>(dy * kGridSize + dx)] = 10.0f * (dist > 5.0f ? dist : 5.0f);
                }
            }
            return t;
        }();
        return table.data();
    }

    // A new stamp: every node of an older one reads as fresh.
    void beginSearch() {
        if (nodes_.empty()) {
            // A copy of the fresh grid made once: a village is made for every visit, replay and
            // battle, and many never look for a path.
            nodes_ = freshNodes();
            flood_.reserve(kFloodBudget + kNodes / 8);
        }
        if (stamp_ >= kBorder - 3) {  // the stamps ran out: reset every node once
            for (zPathPoint& n : nodes_) {
                if (n.mark != kBorder) n.mark = 0;
            }
            stamp_ = 0;
        }
        stamp_ += 2;
    }

    // The search proper; the node where it stopped, or -1 when the open list ran empty.
    template <bool kIgnoreTerrain>
    int search(const Base::IntPoint2D& start, const Base::IntPoint2D& goal, uint8_t range, unsigned mode) {
        const Map& map = static_cast<const Map&>(*this);
        const SmallTile* tiles = map.smallTiles();
        const int first = nodeOf(start);
        const int goalX = goal.x - kGridMin + 1, goalY = goal.y - kGridMin + 1;
        if (!kIgnoreTerrain && walledOff(tiles, first, goalX, goalY, range, mode)) return -1;
        beginSearch();
        const uint16_t open = stamp_, closed = static_cast<uint16_t>(stamp_ + 1);
        const float* estimate = tenTimesEstimate();
        const unsigned span = 2u * range;
        // Made at the first search: most villages (a visit's, a replay's) never search. Not
        // zeroed: only the entries below openSize_ are read, each written first.
        if (!openList_)  // a lowered node is pushed again, at most once per step
            openList_ = std::make_unique_for_overwrite<uint64_t[]>(8 * kNodes);
        openSize_ = 0;
        nodes_[static_cast<size_t>(first)] = {0.0f, open, kNone, 0};
        uint16_t nextOrder = 1;
        openCount_ = 1;
        // The least entry the search holds back from the heap: on an open way the next node to
        // leave is mostly a child of the last, which then never goes through the heap. The heap
        // and the held entry together are the open list, so the order nodes leave in is the same.
        uint64_t held = entry(0.0f, 0, static_cast<uint16_t>(first));
        while (held != kNoEntry || openSize_ > 0) {
            uint64_t e;
            if (held != kNoEntry && (openSize_ == 0 || held < openList_[0])) {
                e = held;
                held = kNoEntry;
            } else {
                e = exitHeap(openList_.get());
            }
            const int n = static_cast<int>(e & 0xFFFF);
            zPathPoint& cur = nodes_[static_cast<size_t>(n)];
            if (cur.mark == closed) continue;  // an entry left behind when its node was lowered
            cur.mark = closed;
            --openCount_;
            const int x = n % kSide, y = n / kSide;
            if (static_cast<unsigned>(x - goalX + range) <= span &&
                static_cast<unsigned>(y - goalY + range) <= span) {
                return n;
            }
            const int tile = (y - 1) * kGridSize + x - 1;
            const float curG = cur.g;
#pragma GCC unroll 8
            for (const Step& d : kNeighbours) {
                const int p = n + d.node;
                zPathPoint& m = nodes_[static_cast<size_t>(p)];
                if (m.mark > open) continue;  // closed, or the border
                const SmallTile& t = tiles[tile + d.tile];
                if (!kIgnoreTerrain && !Map::moveableTile(t, mode)) continue;
                const float g = curG + ((d.x == 0 || d.y == 0) ? 1.0f : 1.4142135f);
                const bool isOpen = m.mark == open;
                if (isOpen && !(g < m.g)) continue;
                m.g = g;
                const int dx = std::abs(x + d.x - goalX), dy = std::abs(y + d.y - goalY);
                float f = g + estimate[dy * kGridSize + dx];
                if (!kIgnoreTerrain && t.kind == SmallTile::kWall) f += kWallCost;
                m.parent = static_cast<uint16_t>(n);
                if (!isOpen) {
                    m.mark = open;
                    m.order = nextOrder++;
                    ++openCount_;
                }
                // A lowered node's new entry goes in like a new one (sortHeap); the old one, ranking
                // behind it, is dropped when it comes out after the node was closed.
                uint64_t add = entry(f, m.order, static_cast<uint16_t>(p));
                if (add < held) std::swap(add, held);
                if (add != kNoEntry) intoHeap(openList_.get(), add);
            }
        }
        return -1;
    }

    // True when no enterable cell round the goal connects to the start: the search would close
    // every cell it can reach and fail. Floods the goal's cells a little way; a flood that grows
    // past its budget or meets the start leaves the answer to the search.
    bool walledOff(const SmallTile* tiles, int first, int goalX, int goalY, int range, unsigned mode) {
        if (range > kFloodRange) return false;
        const int startX = first % kSide, startY = first / kSide;
        if (std::abs(startX - goalX) <= range && std::abs(startY - goalY) <= range) return false;
        beginSearch();
        const uint16_t seen = stamp_;
        flood_.clear();
        for (int y = std::max(1, goalY - range); y <= std::min(kGridSize, goalY + range); ++y) {
            for (int x = std::max(1, goalX - range); x <= std::min(kGridSize, goalX + range); ++x) {
                const int n = y * kSide + x;
                if (!Map::moveableTile(tiles[tileOf(n)], mode)) continue;
                nodes_[static_cast<size_t>(n)].mark = seen;
                flood_.push_back(static_cast<uint16_t>(n));
            }
        }
        int budget = kFloodBudget;
        while (!flood_.empty()) {
            const int n = flood_.back();
            flood_.pop_back();
            const int x = n % kSide, y = n / kSide;
            if (std::abs(x - startX) <= 1 && std::abs(y - startY) <= 1) return false;
            const int tile = (y - 1) * kGridSize + x - 1;
            for (const Step& d : kNeighbours) {
                const int p = n + d.node;
                zPathPoint& m = nodes_[static_cast<size_t>(p)];
                if (m.mark >= seen) continue;  // flooded already, or the border
                if (!Map::moveableTile(tiles[tile + d.tile], mode)) continue;
                if (--budget < 0) return false;
                m.mark = seen;
                flood_.push_back(static_cast<uint16_t>(p));
            }
        }
        return true;
    }

    std::vector<zPathPoint> nodes_;
    std::unique_ptr<uint64_t[]> openList_;
    std::vector<uint16_t> flood_;
    size_t openSize_ = 0;   // entries in the open list
    size_t openCount_ = 0;  // open nodes, without the entries left behind
    uint16_t stamp_ = 0;
};

}  // namespace Game
