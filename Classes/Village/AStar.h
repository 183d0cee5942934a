// The path finder: an A* search over the small-tile grid of a map (the village) that answers
// moveable(cell, mode) and getSmallTile(x, y). A pure function of the grid and its inputs: the
// nodes and the open list are allocated once with the map, a search allocates nothing, and a
// node stamped by an earlier search counts as fresh, so no search sees another's state.
//
// Heap ties: among open nodes of equal f the one opened first in this search leaves first (the
// order is total, so every path is the same on every run, whatever the heap's mechanics).
#pragma once

#include <cmath>
#include <cstring>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Base/IntPoint2D.h"
#include "Base/TimeUtil.h"
#include "Village/VillageGrid.h"
#include "engine/log.h"

namespace Game {

template <class Map>
class AStar {
public:
    struct zPathPoint {
        Base::IntPoint2D point;
        float f = 0;
        float g = 0;
        zPathPoint* parent = nullptr;
        uint8_t open = 0;
        uint8_t closed = 0;
        uint32_t stamp = 0;     // the search that last touched the node
        uint32_t order = 0;     // when it was opened in that search (the tie rule)
        uint32_t heapIndex = 0; // its place in the open list while open
    };
    // An open-list entry: f and the opening order packed into one key (f is never negative, so
    // its bits order as the floats do), so the heap compares without reaching the nodes.
    struct OpenEntry {
        uint64_t key;
        zPathPoint* node;
    };

    static constexpr int kFound = 0;
    static constexpr int kNoPath = 3;

    AStar() : nodes_(static_cast<size_t>(kGridSize) * kGridSize) { openList_.reserve(nodes_.size()); }

    // 0 with `out` filled (from the cell before the one where the search stopped back to the
    // first step), or 3 with `out` untouched. A start or goal off the grid finds nothing.
    int findPath_AStar(const Base::IntPoint2D& start, const Base::IntPoint2D& goal, uint8_t range,
                       std::vector<Base::IntPoint2D>& out, unsigned mode, bool ignoreTerrain) {
        const unsigned startMs = getTimeBySecond();
        if (!cellOnGrid(start) || !cellOnGrid(goal)) {
            engine::log("findpath: (%d,%d) to (%d,%d) leaves the grid\n", start.x, start.y, goal.x, goal.y);
            return kNoPath;
        }
        beginSearch();
        zPathPoint* first = node(start);
        first->point = start;
        first->open = 1;
        intoHeap(openList_, first);
        const Map& map = static_cast<const Map&>(*this);
        while (zPathPoint* n = exitHeap(openList_)) {
            n->closed = 1;
            if (std::abs(n->point.x - goal.x) <= range && std::abs(n->point.y - goal.y) <= range) {
                engine::log("findpath :%lu %lu", static_cast<unsigned long>(openList_.size()),
                            static_cast<unsigned long>(getTimeBySecond() - startMs));
                out.clear();
                for (zPathPoint* p = n->parent; p; p = p->parent) out.push_back(p->point);
                if (!out.empty()) out.pop_back();
                openList_.clear();
                return kFound;
            }
            for (const Step& d : kNeighbours) {
                const Base::IntPoint2D p(n->point.x + d.x, n->point.y + d.y);
                if (!ignoreTerrain && !map.moveable(p, mode)) continue;
                if (!cellOnGrid(p)) continue;
                zPathPoint* m = node(p);
                if (m->closed) continue;
                const float g = n->g + ((d.x == 0 || d.y == 0) ? 1.0f : 1.4142135f);
                if (m->open && !(g < m->g)) continue;
                m->point = p;
                m->g = g;
                const float dx = static_cast<float>(std::abs(p.x - goal.x));
                const float dy = static_cast<float>(std::abs(p.y - goal.y));
                const float sum = dx * dx + dy * dy;
                const float dist = static_cast<float>(std::sqrt(static_cast<double>(sum)));
                const float h = dist > 5.0f ? dist : 5.0f;
                m->f = g + 10.0f * h;
                if (!ignoreTerrain) {
                    const SmallTile* tile = map.getSmallTile(p.x, p.y);
                    if (tile && tile->kind == SmallTile::kWall) m->f += 80.0f;
                }
                m->parent = n;
                if (m->open) {
                    sortHeap(openList_, m);
                } else {
                    m->open = 1;
                    intoHeap(openList_, m);
                }
            }
        }
        return kNoPath;
    }

protected:
    ~AStar() = default;

    // Adds an open node and sifts it up.
    void intoHeap(std::vector<OpenEntry>& heap, zPathPoint* n) {
        n->order = nextOrder_++;
        heap.push_back({keyOf(n), n});
        siftUp(heap, heap.size() - 1);
    }
    // The open node that leaves first, or null.
    zPathPoint* exitHeap(std::vector<OpenEntry>& heap) {
        if (heap.empty()) return nullptr;
        zPathPoint* top = heap.front().node;
        const OpenEntry last = heap.back();
        heap.pop_back();
        if (!heap.empty()) siftDown(heap, last);
        return top;
    }
    // After an open node's f was lowered: it can only move up.
    void sortHeap(std::vector<OpenEntry>& heap, zPathPoint* n) {
        heap[n->heapIndex].key = keyOf(n);
        siftUp(heap, n->heapIndex);
    }

private:
    struct Step {
        int x;
        int y;
    };
    static constexpr Step kNeighbours[8] = {{1, 0}, {0, -1}, {0, 1}, {-1, 0}, {1, -1}, {-1, -1}, {-1, 1}, {1, 1}};

    static bool cellOnGrid(const Base::IntPoint2D& c) {
        return c.x >= kGridMin && c.x <= kGridMax && c.y >= kGridMin && c.y <= kGridMax;
    }
    static uint64_t keyOf(const zPathPoint* n) {
        uint32_t bits;
        std::memcpy(&bits, &n->f, sizeof bits);
        return (static_cast<uint64_t>(bits) << 32) | n->order;
    }
    static void place(std::vector<OpenEntry>& heap, size_t i, const OpenEntry& e) {
        heap[i] = e;
        e.node->heapIndex = static_cast<uint32_t>(i);
    }
    static void siftUp(std::vector<OpenEntry>& heap, size_t i) {
        const OpenEntry e = heap[i];
        while (i > 0) {
            const size_t parent = (i - 1) / 2;
            if (heap[parent].key <= e.key) break;
            place(heap, i, heap[parent]);
            i = parent;
        }
        place(heap, i, e);
    }
    // Puts `e` at the root's place and sifts it down towards the smaller child.
    static void siftDown(std::vector<OpenEntry>& heap, const OpenEntry& e) {
        const size_t n = heap.size();
        size_t i = 0;
        for (;;) {
            const size_t l = 2 * i + 1;
            if (l >= n) break;
            const size_t child = (l + 1 < n && heap[l + 1].key < heap[l].key) ? l + 1 : l;
            if (e.key <= heap[child].key) break;
            place(heap, i, heap[child]);
            i = child;
        }
        place(heap, i, e);
    }
    // A new search: every node of an older stamp reads as reset.
    void beginSearch() {
        openList_.clear();
        nextOrder_ = 0;
        if (++stamp_ == 0) {  // the stamps wrapped: reset every node once
            for (zPathPoint& n : nodes_) n = zPathPoint();
            stamp_ = 1;
        }
    }
    zPathPoint* node(const Base::IntPoint2D& c) {
        zPathPoint& n = nodes_[static_cast<size_t>(c.y - kGridMin) * kGridSize + static_cast<size_t>(c.x - kGridMin)];
        if (n.stamp != stamp_) {
            n = zPathPoint();
            n.point = c;
            n.stamp = stamp_;
        }
        return &n;
    }

    std::vector<zPathPoint> nodes_;
    std::vector<OpenEntry> openList_;
    uint32_t stamp_ = 0;
    uint32_t nextOrder_ = 0;
};

}  // namespace Game
