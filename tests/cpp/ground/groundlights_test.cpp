// Ground point lights: strengths by hand, the mask walk against the walk as
// written, records, splits, intensities, removal, refusals, and a long
// random run against a plain model of which lights each tile holds.
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <vector>

#include "rastel/ground/splitground.h"
#include "support/nativethrow.h"
#include "tilefixture.h"

using namespace rastel;
using groundtest::tiledata;
using groundtest::tilefixture;

namespace {

using tilekey = std::pair<int64_t, int64_t>;

// The walk as written: every tile of the light's square, z outer; a row
// outside the grid skips (last x - first x) entries, a tile outside the
// grid in a row inside takes none.
std::map<tilekey, int64_t> referencewalk(const ground& g, int32_t x, int32_t z, int32_t range) {
    const int64_t r = int64_t(range) - (g.tilesize >> 1);
    const int64_t x0 = (x - r) >> g.tileshift, x1 = (x + r) >> g.tileshift;
    const int64_t z0 = (z - r) >> g.tileshift, z1 = (z + r) >> g.tileshift;
    std::map<tilekey, int64_t> entries;
    int64_t i = 0;
    for (int64_t tz = z0; tz <= z1; ++tz) {
        if (tz < 0 || tz > g.height - 1) {
            i += x1 - x0;
            continue;
        }
        for (int64_t tx = x0; tx <= x1; ++tx)
            if (tx >= 0 && tx <= g.width - 1) entries[{tx, tz}] = i++;
    }
    return entries;
}

class groundlights : public tilefixture {
protected:
    // Every slot an empty complex tile (no triangles: never split).
    void emptytiles() {
        for (int32_t i = 0; i < g->tiles.count; ++i) g->tiles[i] = new complexground(1);
    }
    static tiledata square() {
        tiledata d;
        d.triangle({{0, 0}, {128, 0}, {128, 128}}).triangle({{0, 0}, {128, 128}, {0, 128}});
        return d;
    }
    const tilelightrecord* record(int32_t x, int32_t z) const {
        const genericground* t = g->tileat(x, z);
        if (t == nullptr || t->tilelights.isnull()) return nullptr;
        return &t->tilelights.as<tilelightrecord>()[t->lightindex];
    }
    // A light whose mask holds m at every entry its walk reads.
    void add(int32_t id, int32_t x, int32_t y, int32_t z, int32_t range, int32_t m = 1, uint32_t colour = 0xFFFFFF) {
        const int64_t entries = g->lightmaskentries(x, z, range);
        std::vector<int32_t> mask(size_t(entries) + 1, m);  // never null, as Java's empty array
        g->addlight(id, x, y, z, range, colour, mask.data(), entries);
    }
    int32_t freecount() const {
        int32_t n = 0;
        for (const lightnode* node = g->freelights.next; node != &g->freelights; node = node->next) ++n;
        return n;
    }
};

const float4 up(0.0f, -1.0f, 0.0f, 1.0f);

// Strengths worked by hand: len 100 straight above with reach 200 gives
// (1 - 1/4) x 1 x 2, limited to 1; at (0, -60, 80) 0.6 x 0.75 x 2 = 0.9.
TEST_F(groundlights, FalloffByHand) {
    struct row {
        const char* name;
        groundpoint light;
        float4 normal;
        int64_t range;
        int32_t strength;
    } rows[] = {
        {"above, limited to 1", {0, -100, 0}, up, 200, 256},
        {"slanted", {0, -60, 80}, up, 200, 230},
        {"slanted along x", {80, -60, 0}, up, 200, 230},
        {"just beyond reach", {0, -100, 0}, up, 99, 0},
        {"reach 0", {0, -100, 0}, up, 0, 0},
        {"under the ground", {0, 100, 0}, up, 200, 0},
        {"edge normal", {0, -100, 0}, float4(0, 0, 0, 1), 200, 0},
        {"tilted normal", {-30, -40, 0}, float4(0.6f, -0.8f, 0.0f, 1.0f), 100, 107},  // 0.28 x 0.75 x 2
        {"on the vertex", {0, 0, 0}, up, 1, 256},
        {"on the vertex, reach 0", {0, 0, 0}, up, 0, 0},
        {"on the vertex, negative reach", {0, 0, 0}, up, -5, 0},
    };
    for (const row& r : rows) {
        const groundpoint vertex{5000, 7, -3000};
        const groundpoint light{vertex.x + r.light.x, vertex.y + r.light.y, vertex.z + r.light.z};
        EXPECT_EQ(r.strength, pointlightfalloff(light, vertex, r.normal, r.range)) << r.name;
    }
}

// Above the centre of inner tile (1, 1) of a flat ground the four corners
// lie alike: len = sqrt(64^2 + 64^2 + 100^2), att = 1 - (len / 200)^2,
// d = 100 / len: strength trunc(256 x 2 x d x att) = 206 at each. Only the
// entry of (1, 1) is set: entry 4 + 3 + 1, after the row below the grid.
TEST_F(groundlights, EqualStrengthsAboveAnInnerTile) {
    flat(3, 3);
    emptytiles();
    ASSERT_EQ(13, g->lightmaskentries(192, 192, 264));
    std::vector<int32_t> mask(13, 0);
    mask[8] = 1;
    g->addlight(7, 192, -100, 192, 264, 0x102030, mask.data(), 13);
    const tilelightrecord* r = record(1, 1);
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(1, r->count);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(206, r->strength[c][0]) << c;
    EXPECT_EQ(1, r->masks[0]);
    EXPECT_EQ(&g->lightnodes[0], r->nodes[0]);
    EXPECT_EQ(7, g->lightnodes[0].id);
    EXPECT_EQ(0x102030u, g->lightnodes[0].colour);
    EXPECT_EQ(0, g->lightnodes[0].intensity);
    for (int32_t x = 0; x < 3; ++x)
        for (int32_t z = 0; z < 3; ++z)
            if (x != 1 || z != 1) {
                EXPECT_EQ(nullptr, record(x, z)) << x << "," << z;
            }
    EXPECT_TRUE(g->isvalid());
}

// Tile size 128 and range 64: reach 0, the light's own tile only, all its
// strengths 0: no record anywhere, yet the light holds a node.
TEST_F(groundlights, ZeroReachTakesANodeAndLightsNothing) {
    flat(3, 3);
    emptytiles();
    EXPECT_EQ(1, g->lightmaskentries(192, 192, 64));
    add(1, 192, -10, 192, 64);
    for (int32_t i = 0; i < 9; ++i) EXPECT_TRUE(g->tiles[i]->tilelights.isnull());
    EXPECT_EQ(1, g->lightsinuse());
}

// Lights at each grid corner and edge, inside and beyond the grid: every
// tile that gets a record took the entry the written walk gives it, shown by
// a mask of distinct values; tiles the walk does not reach get none.
TEST_F(groundlights, MaskWalkAtGridEdgesAndCorners) {
    flat(4, 3);  // 512 x 384
    const std::pair<int32_t, int32_t> places[] = {{0, 0},     {512, 384}, {512, 0},  {0, 384},  {256, 0},
                                                  {256, 384}, {0, 192},   {512, 192}, {256, 192}, {-200, 500},
                                                  {700, -100}};
    int32_t checked = 0;
    for (auto [x, z] : places) {
        SCOPED_TRACE(testing::Message() << "light at " << x << ", " << z);
        g.reset();
        flat(4, 3);
        emptytiles();
        const auto walk = referencewalk(*g, x, z, 364);  // reach 300
        int64_t entries = 0;
        for (auto& [tile, i] : walk) entries = std::max(entries, i + 1);
        ASSERT_EQ(entries, g->lightmaskentries(x, z, 364));
        std::vector<int32_t> mask(static_cast<size_t>(entries) + 1);
        for (size_t i = 0; i < mask.size(); ++i) mask[i] = int32_t(i) + 6;  // 6 on: no split line
        g->addlight(1, x, -50, z, 364, 0, mask.data(), entries);
        for (int32_t tx = 0; tx < 4; ++tx)
            for (int32_t tz = 0; tz < 3; ++tz) {
                const tilelightrecord* r = record(tx, tz);
                auto it = walk.find({tx, tz});
                if (it == walk.end()) {
                    EXPECT_EQ(nullptr, r) << tx << "," << tz;
                } else if (r != nullptr) {
                    EXPECT_EQ(uint8_t(mask[size_t(it->second)]), r->masks[0]) << tx << "," << tz;
                    ++checked;
                }
            }
        EXPECT_TRUE(g->isvalid());
    }
    EXPECT_GT(checked, 40);
}

// Five lights over one tile: the fifth is not stored there. 256 lights: the
// last finds no node and changes nothing.
TEST_F(groundlights, FourLightsPerTileAnd255PerGround) {
    flat(3, 3);
    emptytiles();
    for (int32_t id = 0; id < 5; ++id) add(id, 192, -50, 192, 300);
    const tilelightrecord* r = record(1, 1);
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(4, r->count);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(k, r->nodes[k]->id);
    for (int32_t id = 5; id < 255; ++id) add(id, 192, -50, 192, 64);
    EXPECT_EQ(255, g->lightsinuse());
    EXPECT_EQ(0, freecount());
    add(255, 192, -50, 192, 300);
    EXPECT_EQ(255, g->lightsinuse());
    EXPECT_EQ(254, g->usedlights.next->id);
    EXPECT_TRUE(g->isvalid());
}

TEST_F(groundlights, AllZeroMaskStillTakesANode) {
    flat(3, 3);
    emptytiles();
    add(9, 192, -50, 192, 300, 0);
    EXPECT_EQ(1, g->lightsinuse());
    for (int32_t i = 0; i < 9; ++i) EXPECT_TRUE(g->tiles[i]->tilelights.isnull());
    g->removelight(9);
    EXPECT_EQ(0, g->lightsinuse());
}

// Masks 3 and 5 split along the anti-diagonal, other half masks along the
// diagonal, and classify; 1 neither splits nor classifies.
TEST_F(groundlights, MaskChoosesTheSplitLine) {
    for (int32_t m : {1, 2, 3, 4, 5, 6, 200}) {
        SCOPED_TRACE(m);
        g.reset();
        flat(3, 3);
        complexground& before = build(1, 1, square());
        add(1, 192, -50, 192, 300, m);
        auto* tile = dynamic_cast<complexground*>(g->tileat(1, 1));
        auto* split = dynamic_cast<splitground*>(tile);
        if (m == 1) {
            EXPECT_EQ(&before, tile);
            EXPECT_TRUE(tile->lightclasses.isnull());
        } else {
            ASSERT_NE(nullptr, split);
            EXPECT_EQ(&before, split->source);
            EXPECT_EQ(m == 3 || m == 5, split->alongsum);
            EXPECT_EQ(uint32_t(split->shadedtriangles()), split->lightclasses.count<1>());
            EXPECT_EQ(m == 3 || m == 5 ? 4 : 2, split->shadedtriangles());
        }
        EXPECT_EQ(uint8_t(m), record(1, 1)->masks[0]);
        EXPECT_TRUE(g->isvalid());
    }
}

// A split tile on a ground that keeps shadows is marked dirty, so that its
// square is made at its next draw; a tile whose split would need more than
// 256 vertices stays whole and is classified.
TEST_F(groundlights, SplitMarksDirtyAndTooBigStaysWhole) {
    flat(3, 3, 128, groundkeepshadows);
    build(1, 1, square());
    tiledata big;
    for (int k = 0; k < 84; ++k) big.triangle({{k + 2, 0}, {0, k + 2}, {k + 2, 1}});
    complexground& whole = build(0, 1, big);
    add(1, 128, -50, 192, 300, 2);
    EXPECT_NE(nullptr, dynamic_cast<splitground*>(g->tileat(1, 1)));
    EXPECT_EQ(1, g->dirtytiles.as<uint8_t>()[g->tileindex(1, 1)]);
    EXPECT_EQ(0, g->dirtytiles.as<uint8_t>()[g->tileindex(1, 0)]);
    EXPECT_EQ(&whole, g->tileat(0, 1));
    ASSERT_EQ(84u, whole.lightclasses.count<1>());
    for (int k = 0; k < 84; ++k) EXPECT_EQ(lightcrosses, whole.lightclasses.as<uint8_t>()[k]);
    EXPECT_NE(nullptr, record(0, 1));
    EXPECT_TRUE(g->isvalid());
}

// Remove the second of three: strengths, nodes and masks move down, and the
// next intensities go to the first and the third. The last light gives up
// the record; a split tile stays split.
TEST_F(groundlights, RemovingTheMiddleLight) {
    flat(3, 3);
    build(1, 1, square());
    add(10, 150, -50, 150, 300, 2);
    add(20, 192, -50, 192, 300, 4);
    add(30, 230, -50, 230, 300, 6);
    tilelightrecord before = *record(1, 1);
    ASSERT_EQ(3, before.count);
    ASSERT_NE(before.strength[0][0], before.strength[0][2]);
    g->removelight(20);
    const tilelightrecord* r = record(1, 1);
    ASSERT_EQ(2, r->count);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(before.strength[c][0], r->strength[c][0]);
        EXPECT_EQ(before.strength[c][2], r->strength[c][1]);
    }
    EXPECT_EQ(before.nodes[0], r->nodes[0]);
    EXPECT_EQ(before.nodes[2], r->nodes[1]);
    EXPECT_EQ(2, r->masks[0]);
    EXPECT_EQ(6, r->masks[1]);
    const float values[] = {0.25f, 0.5f};
    g->setlightintensities(values, 2);
    EXPECT_EQ(64, before.nodes[0]->intensity);
    EXPECT_EQ(128, before.nodes[2]->intensity);
    EXPECT_EQ(before.nodes[1], g->freelights.next) << "the freed node is taken last";

    g->removelight(99);
    EXPECT_EQ(2, g->lightsinuse());
    g->removelight(10);
    g->removelight(30);
    genericground* tile = g->tileat(1, 1);
    EXPECT_TRUE(tile->tilelights.isnull());
    EXPECT_EQ(0xFFFF, tile->lightindex);
    EXPECT_NE(nullptr, dynamic_cast<splitground*>(tile));
    EXPECT_TRUE(g->isvalid());
}

// Half-tile lights after the last one went: on the same line the split tile
// is kept and classified again, on the other its source is cut anew and the
// old split tile goes without its source.
TEST_F(groundlights, HalfTileLightsAgainAfterRemoval) {
    flat(3, 3);
    complexground& source = build(1, 1, square());
    add(1, 192, -50, 192, 300, 2);
    auto* first = dynamic_cast<splitground*>(g->tileat(1, 1));
    ASSERT_NE(nullptr, first);
    g->removelight(1);
    add(2, 192, -50, 192, 300, 4);
    EXPECT_EQ(first, g->tileat(1, 1));
    ASSERT_NE(nullptr, record(1, 1));
    g->removelight(2);
    const int32_t tiles = livetiles;
    add(3, 192, -50, 192, 300, 5);
    auto* second = dynamic_cast<splitground*>(g->tileat(1, 1));
    ASSERT_NE(nullptr, second);
    EXPECT_TRUE(second->alongsum);
    EXPECT_EQ(&source, second->source);
    EXPECT_EQ(4, second->shadedtriangles());
    EXPECT_EQ(tiles, livetiles);
    EXPECT_EQ(5, record(1, 1)->masks[0]);
    EXPECT_TRUE(g->isvalid());
}

// Values clamped to 0..1 before x 256, NaN as 0; oldest light first; a new
// light on a reused node starts at 0.
TEST_F(groundlights, Intensities) {
    flat(3, 3);
    emptytiles();
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float values[] = {-1.0f, nan, 0.5f, 1.0f, 2.0f, inf, -inf, 0.999f, 1e-3f};
    const uint16_t expected[] = {0, 0, 128, 256, 256, 256, 0, 255, 0};
    for (int32_t id = 0; id < 9; ++id) add(id, 192, -50, 192, 64);
    g->setlightintensities(values, 9);
    for (int32_t id = 0; id < 9; ++id) EXPECT_EQ(expected[id], g->lightnodes[id].intensity) << id;

    g->removelight(3);  // node 3 (256) to the front of the free list
    for (int32_t id = 9; id <= 255; ++id) add(id, 192, -50, 192, 64);
    ASSERT_EQ(&g->lightnodes[3], g->usedlights.next);
    EXPECT_EQ(0, g->lightnodes[3].intensity);
}

TEST_F(groundlights, IntensityRefusalsChangeNothing) {
    flat(3, 3);
    emptytiles();
    const float one[] = {1.0f};
    g->setlightintensities(nullptr, 0);  // no light in use: nothing to set
    add(1, 192, -50, 192, 64);
    add(2, 192, -50, 192, 64);
    EXPECT_TRUE(throwsnative<ArrayIndexOutOfBoundsException>([&] { g->setlightintensities(one, 1); }));
    EXPECT_TRUE(throwsnative<NullPointerException>([&] { g->setlightintensities(nullptr, 0); }));
    EXPECT_EQ(0, g->lightnodes[0].intensity);
    EXPECT_EQ(0, g->lightnodes[1].intensity);
}

// A mask shorter than the walk reads, or null, is refused before a node is
// taken; ranges at the ends of int: the square in 64 bits, its part outside
// the grid counted, not walked.
TEST_F(groundlights, MaskAndRangeRefusals) {
    flat(3, 3);
    emptytiles();
    std::vector<int32_t> mask(12, 1);
    EXPECT_TRUE(throwsnative<ArrayIndexOutOfBoundsException>(
        [&] { g->addlight(1, 192, -50, 192, 264, 0, mask.data(), 12); }));
    EXPECT_TRUE(throwsnative<NullPointerException>([&] { g->addlight(1, 192, -50, 192, 264, 0, nullptr, 0); }));
    EXPECT_TRUE(throwsnative<ArrayIndexOutOfBoundsException>(
        [&] { g->addlight(1, 192, -50, 192, INT_MAX, 0, mask.data(), 12); }));
    EXPECT_EQ(0, g->lightsinuse());
    EXPECT_EQ(255, freecount());
    EXPECT_GT(g->lightmaskentries(192, 192, INT_MAX), int64_t(1) << 48);
    g->addlight(2, 0, 0, 0, INT_MIN, 0, mask.data(), 0);  // an empty square
    EXPECT_EQ(1, g->lightsinuse());
    EXPECT_TRUE(g->isvalid());
}

// The record block cannot be had: the light is not added at all.
TEST_F(groundlights, RecordBlockOutOfMemoryAddsNoLight) {
    arenawithoutgrowth(32768);
    flat(30, 30);
    emptytiles();
    EXPECT_TRUE(throwsnative<OutOfMemory>([&] { add(1, 1920, -500, 1920, 2064); }));
    EXPECT_EQ(0, g->lightsinuse());
    EXPECT_EQ(255, freecount());
    for (int32_t i = 0; i < g->tiles.count; ++i) EXPECT_TRUE(g->tiles[i]->tilelights.isnull());
    EXPECT_TRUE(g->isvalid());
}

// A manager that runs a hook when it is out of space (Java's ia.l).
struct hookedmanager : memorymanager {
    using memorymanager::memorymanager;
    void outofspace() override {
        if (onoutofspace) onoutofspace();
    }
    std::function<void()> onoutofspace;
};

// A JVM may pin Java's mask in place, and Java may rewrite it while the
// record block asks for room: the light takes no more records than it
// counted. The light reaches all nine tiles; the mask set only (1, 1).
TEST_F(groundlights, AMaskRewrittenWhileRoomIsAskedForTakesNoMoreRecords) {
    auto* hooked = new hookedmanager(10);  // grows just enough each time
    arena.reset(hooked);
    flat(3, 3);
    emptytiles();
    std::vector<int32_t> mask(13, 0);
    mask[8] = 1;
    int asked = 0;
    hooked->onoutofspace = [&] {
        ++asked;
        std::fill(mask.begin(), mask.end(), 1);
    };
    g->addlight(7, 192, -100, 192, 264, 0, mask.data(), 13);
    hooked->onoutofspace = nullptr;
    ASSERT_GT(asked, 0) << "the record block found room";
    int32_t lit = 0;
    for (int32_t x = 0; x < 3; ++x)
        for (int32_t z = 0; z < 3; ++z) lit += record(x, z) != nullptr;
    EXPECT_EQ(1, lit);
    EXPECT_EQ(1, g->lightsinuse());
    EXPECT_TRUE(g->isvalid());
}

// Long random runs of adds, removals and intensities over a ground of mixed
// tiles (two triangles, one crossing triangle, no triangles, empty slots)
// and masks 0 to 5, against a plain model: the lights in use with their
// intensities, and per tile the lights it holds, their masks and strengths,
// and the line it was last split along. The model finds the tiles a light
// reaches through the walk as written and pointlightfalloff.
TEST_F(groundlights, RandomRunAgainstAModel) {
    struct modellight {
        int32_t id;
        lightnode* node;
        uint16_t intensity;
    };
    struct modelentry {
        lightnode* node;
        uint8_t mask;
        uint16_t strength[4];
    };
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        auto uniform = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(random); };
        g.reset();
        std::vector<int32_t> h;
        for (int32_t x = 0; x <= 6; ++x)
            for (int32_t z = 0; z <= 5; ++z) h.push_back(uniform(-40, 40));
        g = std::make_unique<ground>(arena.get(), 6, 5, h.data(), h.data(), 128, 0);
        tiledata crossing;
        crossing.triangle({{100, 20}, {20, 100}, {90, 10}}).triangle({{0, 0}, {128, 0}, {0, 128}});
        std::vector<bool> hastriangles(30);
        for (int32_t x = 0; x < 6; ++x)
            for (int32_t z = 0; z < 5; ++z) {
                const int32_t kind = uniform(0, 3), t = g->tileindex(x, z);
                if (kind == 0) build(x, z, square());
                if (kind == 1) build(x, z, crossing);
                if (kind == 2) g->tiles[t] = new complexground(1);
                hastriangles[size_t(t)] = kind <= 1;
            }
        std::vector<modellight> lights;
        std::vector<std::vector<modelentry>> held(30);
        std::vector<int> line(30, -1);

        for (int step = 0; step < 400; ++step) {
            const int op = uniform(0, 19);
            if (op < 11) {
                const int32_t id = uniform(0, 30), x = uniform(-200, 968), y = uniform(-300, 50),
                              z = uniform(-200, 840), range = uniform(0, 400);
                const auto walk = referencewalk(*g, x, z, range);
                int64_t entries = 0;
                for (auto& [tile, i] : walk) entries = std::max(entries, i + 1);
                std::vector<int32_t> mask(static_cast<size_t>(entries) + 1);  // never null, as Java's empty array
                for (int32_t& m : mask) m = uniform(0, 9) < 3 ? 0 : uniform(1, 5);
                g->addlight(id, x, y, z, range, uint32_t(step), mask.data(), entries);
                lights.push_back({id, g->usedlights.next, 0});
                const groundpoint light{x, y, z};
                for (auto& [tile, i] : walk) {
                    const int32_t tx = int32_t(tile.first), tz = int32_t(tile.second), t = g->tileindex(tx, tz);
                    const int32_t m = mask[size_t(i)];
                    if (m == 0 || g->tiles[t] == nullptr) continue;
                    modelentry e{lights.back().node, uint8_t(m), {}};
                    const int32_t cx[4] = {tx, tx, tx + 1, tx + 1}, cz[4] = {tz, tz + 1, tz + 1, tz};
                    bool lit = false;
                    for (int c = 0; c < 4; ++c) {
                        const int32_t v = g->vertexindex(cx[c], cz[c]);
                        const groundpoint vertex{cx[c] * 128, g->heights.as<int32_t>()[v], cz[c] * 128};
                        e.strength[c] = uint16_t(pointlightfalloff(light, vertex, g->normals.as<float4>()[v], range - 64));
                        lit = lit || e.strength[c] != 0;
                    }
                    if (!lit) continue;
                    std::vector<modelentry>& list = held[size_t(t)];
                    if (list.empty() && m != 1 && hastriangles[size_t(t)]) line[size_t(t)] = m == 3 || m == 5;
                    if (list.size() < 4) list.push_back(e);
                }
            } else if (op < 16) {
                const int32_t id = uniform(0, 32);
                g->removelight(id);
                auto it = std::find_if(lights.begin(), lights.end(), [&](const modellight& l) { return l.id == id; });
                if (it != lights.end()) {
                    for (auto& list : held)
                        std::erase_if(list, [&](const modelentry& e) { return e.node == it->node; });
                    lights.erase(it);
                }
            } else {
                std::vector<float> values(lights.size());
                for (size_t i = 0; i < values.size(); ++i) {
                    values[i] = std::uniform_real_distribution<float>(-0.5f, 1.5f)(random);
                    const float v = values[i];
                    lights[i].intensity = v <= 0.0f ? 0 : v >= 1.0f ? 256 : uint16_t(v * 256.0f);
                }
                g->setlightintensities(values.data(), int64_t(values.size()));
            }

            SCOPED_TRACE(step);
            ASSERT_TRUE(g->isvalid());
            ASSERT_EQ(int32_t(lights.size()), g->lightsinuse());
            const lightnode* node = g->usedlights.prev;
            for (const modellight& l : lights) {
                ASSERT_EQ(l.node, node);
                ASSERT_EQ(l.id, node->id);
                ASSERT_EQ(l.intensity, node->intensity);
                node = node->prev;
            }
            for (int32_t t = 0; t < 30; ++t) {
                const genericground* tile = g->tiles[t];
                if (tile == nullptr) continue;
                const std::vector<modelentry>& list = held[size_t(t)];
                ASSERT_EQ(list.empty(), tile->tilelights.isnull()) << "tile " << t;
                if (line[size_t(t)] >= 0) {
                    auto* split = dynamic_cast<const splitground*>(tile);
                    ASSERT_NE(nullptr, split) << "tile " << t;
                    ASSERT_EQ(line[size_t(t)] == 1, split->alongsum) << "tile " << t;
                }
                if (list.empty()) continue;
                const tilelightrecord& r = tile->tilelights.as<tilelightrecord>()[tile->lightindex];
                ASSERT_EQ(list.size(), r.count) << "tile " << t;
                for (size_t k = 0; k < list.size(); ++k) {
                    ASSERT_EQ(list[k].node, r.nodes[k]);
                    ASSERT_EQ(list[k].mask, r.masks[k]);
                    for (int c = 0; c < 4; ++c) ASSERT_EQ(list[k].strength[c], r.strength[c][k]);
                }
            }
        }
    }
}

}  // namespace
