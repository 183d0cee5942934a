// The Boost Graph Library's A* over a village's small-tile grid, as a yardstick for the village's
// own path finder: the grid as an implicit graph (eight neighbours in the village's order, the
// cells a walker may not enter left out), the same step costs, and the village's ranking of a
// node (ten times the distance estimate, at least 5, plus the wall cost on a wall core) as the
// heuristic. The search stops at the first node it takes from the queue within range of the goal.
#pragma once

#include <boost/graph/astar_search.hpp>
#include <boost/graph/graph_traits.hpp>
#include <boost/iterator/counting_iterator.hpp>
#include <boost/iterator/iterator_facade.hpp>
#include <boost/property_map/property_map.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "Base/IntPoint2D.h"
#include "Village/Village.h"
#include "Village/VillageGrid.h"

namespace peer {

inline constexpr int kSide = Game::kGridSize;
inline constexpr int kCells = kSide * kSide;
inline constexpr int kSteps[8][2] = {{1, 0}, {0, -1}, {0, 1}, {-1, 0}, {1, -1}, {-1, -1}, {-1, 1}, {1, 1}};

struct Edge {
    int source = 0;
    int target = 0;
    bool operator==(const Edge&) const = default;
};

// The grid as the search sees it for one kind of walker: a flyer enters every cell and pays no
// wall cost.
struct Grid {
    std::vector<uint8_t> enterable;  // by cell index (y - min) * side + (x - min)
    std::vector<uint8_t> wall;
    bool ignoreTerrain = false;

    static int index(const Base::IntPoint2D& c) {
        return (c.y - Game::kGridMin) * kSide + (c.x - Game::kGridMin);
    }
    static Base::IntPoint2D cell(int i) { return {i % kSide + Game::kGridMin, i / kSide + Game::kGridMin}; }

    // Out edges of a cell: the neighbours in the fixed order that are on the grid and enterable.
    class OutEdges : public boost::iterator_facade<OutEdges, Edge, boost::forward_traversal_tag, Edge> {
    public:
        OutEdges() = default;
        OutEdges(const Grid* g, int v, int k) : g_(g), v_(v), k_(k) { skip(); }

    private:
        friend class boost::iterator_core_access;
        int x() const { return v_ % kSide + kSteps[k_][0]; }
        int y() const { return v_ / kSide + kSteps[k_][1]; }
        bool valid() const {
            const int nx = x(), ny = y();
            if (nx < 0 || ny < 0 || nx >= kSide || ny >= kSide) return false;
            return g_->ignoreTerrain || g_->enterable[static_cast<size_t>(ny * kSide + nx)];
        }
        void skip() {
            while (k_ < 8 && !valid()) ++k_;
        }
        void increment() {
            ++k_;
            skip();
        }
        bool equal(const OutEdges& o) const { return v_ == o.v_ && k_ == o.k_; }
        Edge dereference() const { return {v_, y() * kSide + x()}; }

        const Grid* g_ = nullptr;
        int v_ = 0;
        int k_ = 8;
    };

    // What the Boost graph concepts ask of a graph type.
    using vertex_descriptor = int;
    using edge_descriptor = Edge;
    using directed_category = boost::directed_tag;
    using edge_parallel_category = boost::disallow_parallel_edge_tag;
    struct traversal_category : boost::incidence_graph_tag, boost::vertex_list_graph_tag {};
    using out_edge_iterator = OutEdges;
    using vertex_iterator = boost::counting_iterator<int>;
    using degree_size_type = int;
    using vertices_size_type = int;
    using edges_size_type = int;
    using in_edge_iterator = void;
    using edge_iterator = void;
    using adjacency_iterator = void;
    static int null_vertex() { return -1; }
};

inline std::pair<Grid::OutEdges, Grid::OutEdges> out_edges(int v, const Grid& g) {
    return {Grid::OutEdges(&g, v, 0), Grid::OutEdges(&g, v, 8)};
}
inline int out_degree(int v, const Grid& g) {
    const auto [b, e] = out_edges(v, g);
    return static_cast<int>(std::distance(b, e));
}
inline int source(const Edge& e, const Grid&) { return e.source; }
inline int target(const Edge& e, const Grid&) { return e.target; }
inline std::pair<boost::counting_iterator<int>, boost::counting_iterator<int>> vertices(const Grid&) {
    return {boost::counting_iterator<int>(0), boost::counting_iterator<int>(kCells)};
}
inline int num_vertices(const Grid&) { return kCells; }

// 1.0 for a straight step, 1.4142135 for a diagonal one.
struct StepCost {
    using key_type = Edge;
    using value_type = float;
    using reference = float;
    using category = boost::readable_property_map_tag;
};
inline float get(StepCost, const Edge& e) {
    const int d = std::abs(e.target - e.source);
    return (d == 1 || d == kSide) ? 1.0f : 1.4142135f;
}

struct Ranking : boost::astar_heuristic<Grid, float> {
    Ranking(const Grid& g, const Base::IntPoint2D& goal) : grid(&g), goal(goal) {}
    float operator()(int v) const {
        const Base::IntPoint2D c = Grid::cell(v);
        const float dx = static_cast<float>(std::abs(c.x - goal.x)),
                    dy = static_cast<float>(std::abs(c.y - goal.y));
        const float sum = dx * dx + dy * dy;
        const float d = static_cast<float>(std::sqrt(static_cast<double>(sum)));
        float h = 10.0f * (d > 5.0f ? d : 5.0f);
        if (!grid->ignoreTerrain && grid->wall[static_cast<size_t>(v)]) h += 80.0f;
        return h;
    }
    const Grid* grid;
    Base::IntPoint2D goal;
};

struct Reached {
    int node;
};
struct StopInRange : boost::default_astar_visitor {
    StopInRange(const Base::IntPoint2D& goal, int range) : goal(goal), range(range) {}
    void examine_vertex(int v, const Grid&) const {
        const Base::IntPoint2D c = Grid::cell(v);
        if (std::abs(c.x - goal.x) <= range && std::abs(c.y - goal.y) <= range) throw Reached{v};
    }
    Base::IntPoint2D goal;
    int range;
};

class AStarPeer {
public:
    // The grid as it stands now; the village is not read again.
    explicit AStarPeer(const Game::Village& v) {
        for (Grid* g : {&ground_, &flying_}) {
            g->enterable.assign(kCells, 1);
            g->wall.assign(kCells, 0);
        }
        flying_.ignoreTerrain = true;
        for (int i = 0; i < kCells; ++i) {
            const Base::IntPoint2D c = Grid::cell(i);
            ground_.enterable[static_cast<size_t>(i)] = v.moveable(c, 0);
            const Game::SmallTile* t = v.getSmallTile(c.x, c.y);
            ground_.wall[static_cast<size_t>(i)] = t && t->kind == Game::SmallTile::kWall;
        }
        predecessor_.resize(kCells);
        distance_.resize(kCells);
        cost_.resize(kCells);
        colour_.resize(kCells);
    }

    // The village's answer shape: true with `out` from the cell before the one where the search
    // stopped back to the first step (the start left out); false when no cell in range is reached.
    // `cost` is the way's cost to the cell where it stopped.
    bool find(const Base::IntPoint2D& start, const Base::IntPoint2D& goal, int range, bool ignoreTerrain,
              std::vector<Base::IntPoint2D>& out, float& cost) {
        const Grid& g = ignoreTerrain ? flying_ : ground_;
        const int s = Grid::index(start);
        try {
            boost::astar_search(g, s, Ranking(g, goal), StopInRange(goal, range), predecessor_.data(),
                                cost_.data(), distance_.data(), StepCost{},
                                boost::typed_identity_property_map<int>(), colour_.data(), std::less<float>(),
                                std::plus<float>(), std::numeric_limits<float>::max(), 0.0f);
        } catch (const Reached& r) {
            cost = distance_[static_cast<size_t>(r.node)];
            out.clear();
            for (int p = predecessor_[static_cast<size_t>(r.node)]; p != s;
                 p = predecessor_[static_cast<size_t>(p)]) {
                out.push_back(Grid::cell(p));
            }
            return true;
        }
        return false;
    }

private:
    Grid ground_, flying_;
    std::vector<int> predecessor_;
    std::vector<float> distance_, cost_;
    std::vector<boost::default_color_type> colour_;
};

}  // namespace peer
