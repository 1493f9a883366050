// The ground shadow map: adds and subtracts against a plain byte-array
// model of the map, clipping, dirty marks, the sun projection, the tiles'
// squares against a scalar recount, and the strips that hold them.
#include <climits>
#include <functional>
#include <cstring>
#include <random>
#include <set>

#include "groundfixture.h"
#include "rastel/ground/groundshadow.h"

using namespace rastel;
using groundtest::groundfixture;

namespace {

std::unique_ptr<shadow> makeshadow(memorymanager* arena, int32_t w, int32_t h, const std::vector<uint8_t>& bytes,
                                   int32_t ox = 0, int32_t oz = 0) {
    auto s = std::make_unique<shadow>(arena, w, h);
    s->width = w;
    s->height = h;
    s->originx = ox;
    s->originz = oz;
    s->endx = ox + w;
    s->endz = oz + h;
    if (!bytes.empty()) std::memcpy(s->bytes.data, bytes.data(), bytes.size());
    return s;
}

std::unique_ptr<shadow> solidshadow(memorymanager* arena, int32_t w, int32_t h, int32_t ox = 0, int32_t oz = 0) {
    return makeshadow(arena, w, h, std::vector<uint8_t>(size_t(w) * h, 1), ox, oz);
}

// The map as the Part's loops leave it, written the slow way: every shadow
// byte that lands inside the border is added, and the tile under every
// texel of the clipped rectangle is marked.
struct mapmodel {
    int32_t width, height, n, tilesx, tilesz;
    std::vector<uint8_t> bytes;
    std::set<std::pair<int32_t, int32_t>> dirty;

    explicit mapmodel(const ground& g)
        : width(g.groundshadow->width), height(g.groundshadow->height), n(g.groundshadow->texelspertile),
          tilesx(g.width), tilesz(g.height), bytes(size_t(width) * height, 0) {}

    void combine(const shadow& s, int64_t x, int64_t z, int sign) {
        for (int64_t j = 0; j < s.height; ++j) {
            for (int64_t i = 0; i < s.width; ++i) {
                int64_t gx = x + s.originx + 1 + i, gz = z + s.originz + 1 + j;
                if (gx < 1 || gz < 1 || gx > width - 2 || gz > height - 2) continue;
                uint8_t& b = bytes[size_t(gz * width + gx)];
                b = uint8_t(b + sign * s.bytes.as<uint8_t>()[j * s.width + i]);
                dirty.insert({int32_t((gx - 1) / n), int32_t((gz - 1) / n)});
            }
        }
    }

    // The tile's square by the five-texel rule.
    uint8_t squarebyte(int32_t x, int32_t z, int32_t a, int32_t b) const {
        int32_t gx = x * n + 1 + a, gz = z * n + 1 + b, k = 0;
        for (auto [dx, dz] : {std::pair{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}})
            k += bytes[size_t((gz + dz) * width + gx + dx)] != 0;
        return uint8_t(255 - 9 * k);
    }
};

class shadowmaptest : public groundfixture {
protected:
    void build(int32_t width, int32_t height, int32_t tilesize) {
        g = flatground(width, height, tilesize, 0x10);
        filltiles(*g);
        model = std::make_unique<mapmodel>(*g);
    }
    void TearDown() override {
        g.reset();
        groundfixture::TearDown();
    }

    const uint8_t* map() const { return g->groundshadow->bytes.as<uint8_t>(); }

    ::testing::AssertionResult matchesmodel() const {
        for (size_t i = 0; i < model->bytes.size(); ++i)
            if (map()[i] != model->bytes[i])
                return ::testing::AssertionFailure() << "map byte " << i % model->width << "," << i / model->width
                                                     << ": " << int(map()[i]) << " != " << int(model->bytes[i]);
        for (int32_t x = 0; x < g->width; ++x)
            for (int32_t z = 0; z < g->height; ++z)
                if ((g->dirtytiles.as<uint8_t>()[g->tileindex(x, z)] != 0) != (model->dirty.count({x, z}) != 0))
                    return ::testing::AssertionFailure() << "dirty mark of tile " << x << "," << z;
        return ::testing::AssertionSuccess();
    }

    // Rebuilds tile (x, z) and compares its square with the model's recount.
    ::testing::AssertionResult squarematches(int32_t x, int32_t z) {
        genericground& tile = *g->tiles[g->tileindex(x, z)];
        g->buildtileshadowmap(tile, x, z);
        model->dirty.erase({x, z});
        if (tile.tileshadow == nullptr) return ::testing::AssertionFailure() << "no square";
        for (int32_t b = 0; b < model->n; ++b)
            for (int32_t a = 0; a < model->n; ++a)
                if (tile.tileshadow[b * 256 + a] != model->squarebyte(x, z, a, b))
                    return ::testing::AssertionFailure() << "square " << x << "," << z << " texel " << a << "," << b;
        return ::testing::AssertionSuccess();
    }

    // Every arena byte outside the map and the dirty marks, to show that an
    // add wrote nowhere else (no allocation happens in between).
    std::vector<uint8_t> outsidemap() const {
        std::vector<uint8_t> bytes;
        for (memoryblock* b = arena->firstblock; b != nullptr; b = b->next)
            if (b != g->groundshadow->bytes.block && b != g->dirtytiles.block)
                bytes.insert(bytes.end(), b->data, b->data + b->length);
        return bytes;
    }

    std::unique_ptr<ground> g;
    std::unique_ptr<mapmodel> model;
};

TEST_F(shadowmaptest, AddThenSubtractRestoresTheBytesButLeavesTilesDirty) {
    build(4, 4, 128);
    std::mt19937 random(5);
    std::vector<uint8_t> bytes(20 * 13);
    for (auto& b : bytes) b = uint8_t(random());
    auto s = makeshadow(arena.get(), 20, 13, bytes, 2, -1);
    g->groundshadow->add(*s, 9, 7);
    model->combine(*s, 9, 7, 1);
    EXPECT_TRUE(matchesmodel());
    g->groundshadow->subtract(*s, 9, 7);
    model->combine(*s, 9, 7, -1);
    EXPECT_TRUE(matchesmodel());
    for (size_t i = 0; i < model->bytes.size(); ++i) ASSERT_EQ(0, map()[i]);
    ASSERT_EQ(4u, model->dirty.size());  // texels 12..31 x 7..19: tiles 0 and 1 along both
    for (auto [x, z] : std::set(model->dirty)) {
        ASSERT_TRUE(squarematches(x, z));
        const uint8_t* square = g->tiles[g->tileindex(x, z)]->tileshadow;
        for (int32_t b = 0; b < 16; ++b)
            for (int32_t a = 0; a < 16; ++a) EXPECT_EQ(255, square[b * 256 + a]);
    }
    EXPECT_TRUE(matchesmodel()) << "dirty marks cleared by the rebuild";
}

TEST_F(shadowmaptest, ClipsAtTheBorderOnEverySide) {
    build(4, 3, 128);  // map 66 x 50: interior 1..64 x 1..48
    struct row {
        const char* name;
        int32_t x, z, ox, oz;
    } rows[] = {
        {"left", -4, 10, 0, 0},      {"top", 10, -3, 0, 0},       {"right", 62, 10, 0, 0},
        {"bottom", 10, 46, 0, 0},    {"top left", -3, -2, 0, 0},  {"bottom right", 61, 45, 0, 0},
        {"origin left", 3, 10, -7, 0}, {"origin below", 10, 40, 0, 6},
        {"beyond left", -6, 10, 0, 0}, {"beyond right", 64, 10, 0, 0}, {"beyond bottom", 3, 48, 0, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        auto s = solidshadow(arena.get(), 6, 5, r.ox, r.oz);
        std::vector<uint8_t> before = outsidemap();
        g->groundshadow->add(*s, r.x, r.z);
        model->combine(*s, r.x, r.z, 1);
        EXPECT_TRUE(matchesmodel());
        EXPECT_EQ(before, outsidemap());
        EXPECT_TRUE(g->isvalid());
    }
    // The border itself stays 0 on all four sides.
    for (int32_t gx = 0; gx < 66; ++gx) EXPECT_EQ(0, map()[gx] | map()[49 * 66 + gx]);
    for (int32_t gz = 0; gz < 50; ++gz) EXPECT_EQ(0, map()[gz * 66] | map()[gz * 66 + 65]);
    // Corners reached: texels 1 and width - 2 / height - 2.
    EXPECT_EQ(1, map()[1 * 66 + 1]);
    EXPECT_EQ(1, map()[48 * 66 + 64]);
}

TEST_F(shadowmaptest, PositionsNearTheIntegerLimitsChangeNothing) {
    build(2, 2, 128);
    auto s = solidshadow(arena.get(), 8, 8, 4, 4);
    for (auto [x, z] : {std::pair{INT_MAX, 0}, {INT_MIN, 0}, {0, INT_MAX}, {0, INT_MIN}, {INT_MAX - 5, INT_MAX - 5},
                        {INT_MIN + 1, 3}}) {
        g->groundshadow->add(*s, x, z);
        g->groundshadow->subtract(*s, z, x);
        g->addshadow(s.get(), x, 0, z);
        g->addshadow(s.get(), x, x, z);
    }
    EXPECT_TRUE(matchesmodel());
}

// A 3 x 3 block across the edge between tiles (0, 0) and (1, 0): map
// texels 16..18 x 5..7, tile 0 ending at 16. Values by the number k of
// non-zero texels among each one and its four neighbours: 255 - 9k.
TEST_F(shadowmaptest, SquareValuesCountNeighboursAcrossTileEdges) {
    build(2, 2, 128);
    auto block = solidshadow(arena.get(), 3, 3);
    g->groundshadow->add(*block, 15, 4);
    model->combine(*block, 15, 4, 1);
    ASSERT_TRUE(matchesmodel());
    ASSERT_TRUE(squarematches(0, 0));
    ASSERT_TRUE(squarematches(1, 0));
    const uint8_t* left = g->tiles[g->tileindex(0, 0)]->tileshadow;
    const uint8_t* right = g->tiles[g->tileindex(1, 0)]->tileshadow;
    auto at = [](const uint8_t* square, int a, int b) { return int(square[b * 256 + a]); };
    EXPECT_EQ(219, at(left, 15, 5));   // block's left edge, middle: k = 4
    EXPECT_EQ(228, at(left, 15, 4));   // block corner: k = 3
    EXPECT_EQ(246, at(left, 14, 5));   // beside the block: k = 1
    EXPECT_EQ(255, at(left, 14, 3));   // diagonal to the corner: k = 0
    EXPECT_EQ(210, at(right, 0, 5));   // the centre: k = 5
    EXPECT_EQ(219, at(right, 1, 5));   // right edge, middle
    EXPECT_EQ(246, at(right, 2, 5));
}

TEST_F(shadowmaptest, OverlappingShadowsDarkenOnce) {
    build(1, 1, 128);
    auto s = solidshadow(arena.get(), 4, 4);
    g->groundshadow->add(*s, 2, 2);
    g->groundshadow->add(*s, 4, 4);
    model->combine(*s, 2, 2, 1);
    model->combine(*s, 4, 4, 1);
    EXPECT_EQ(2, map()[(4 + 1) * 18 + 4 + 1]);
    ASSERT_TRUE(squarematches(0, 0));
    EXPECT_EQ(210, g->tiles[0]->tileshadow[4 * 256 + 4]);  // sums of 2 count as one shadow each
}

TEST_F(shadowmaptest, DirtyMarksFollowTheTileSquareSize) {
    struct row {
        int32_t tilesize, x, z, w;
        std::set<std::pair<int32_t, int32_t>> tiles;
    } rows[] = {
        {64, 8, 0, 1, {{1, 0}}},              // n = 8: texel 9 is tile 1, not 0
        {64, 7, 0, 2, {{0, 0}, {1, 0}}},
        {64, 47, 47, 9, {{5, 5}}},            // clamped to the last tile
        {256, 32, 40, 1, {{1, 1}}},           // n = 32: texel 33 is tile 1, not 2
        {256, 95, 95, 1, {{2, 2}}},
        {256, 0, 0, 96, {{0, 0}, {1, 0}, {2, 0}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.tilesize);
        build(r.tilesize == 64 ? 6 : 3, r.tilesize == 64 ? 6 : 3, r.tilesize);
        auto s = solidshadow(arena.get(), r.w, 1);
        g->groundshadow->add(*s, r.x, r.z);
        std::set<std::pair<int32_t, int32_t>> marked;
        for (int32_t x = 0; x < g->width; ++x)
            for (int32_t z = 0; z < g->height; ++z)
                if (g->dirtytiles.as<uint8_t>()[g->tileindex(x, z)]) marked.insert({x, z});
        EXPECT_EQ(r.tiles, marked);
        model->combine(*s, r.x, r.z, 1);
        EXPECT_TRUE(matchesmodel());
    }
}

TEST_F(shadowmaptest, SunProjectionMovesShadowsByTheSlopes) {
    build(3, 3, 128);
    auto s = solidshadow(arena.get(), 2, 2);
    g->addshadow(s.get(), 64, 0, 40);  // y = 0: (64 >> 3, 40 >> 3)
    model->combine(*s, 8, 5, 1);
    EXPECT_TRUE(matchesmodel());
    context->shadowslopex = 256;
    context->shadowslopez = -128;
    g->addshadow(s.get(), 128, 64, 40);  // x - 64, z + 32
    model->combine(*s, 8, 9, 1);
    EXPECT_TRUE(matchesmodel());
    g->removeshadow(s.get(), 128, 64, 40);
    model->combine(*s, 8, 9, -1);
    g->addshadow(nullptr, 0, 0, 0);
    EXPECT_TRUE(matchesmodel());

    auto plain = flatground(2, 2, 128, 0);  // no map: nothing to do
    plain->addshadow(s.get(), 64, 0, 40);
    plain->removeshadow(s.get(), 64, 0, 40);
}

TEST_F(shadowmaptest, SquaresFillStripsOfFifteen) {
    build(4, 4, 128);
    auto everywhere = solidshadow(arena.get(), 70, 70);
    g->groundshadow->add(*everywhere, -2, -2);
    std::vector<genericground*> order;
    for (int32_t x = 0; x < 4; ++x)
        for (int32_t z = 0; z < 4; ++z) {
            genericground& tile = *g->tiles[g->tileindex(x, z)];
            g->buildtileshadowmap(tile, x, z);
            order.push_back(&tile);
        }
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(4 + 16 * i, order[i]->shadowcolumn);
        EXPECT_EQ(order[0]->shadowstrip.block, order[i]->shadowstrip.block);
        EXPECT_EQ(order[i]->shadowstrip.as<uint8_t>() + order[i]->shadowcolumn, order[i]->tileshadow);
        EXPECT_EQ(3, order[i]->tileshadowshift);
    }
    EXPECT_EQ(16u * 256 + 1, order[0]->shadowstrip.count<1>());
    EXPECT_EQ(4, order[15]->shadowcolumn);
    EXPECT_NE(order[0]->shadowstrip.block, order[15]->shadowstrip.block);
    // Columns 0 to 3 and right of the last square stay 0.
    const uint8_t* strip = order[0]->shadowstrip.as<uint8_t>();
    for (int32_t row = 0; row < 16; ++row)
        for (int32_t c : {0, 3, 244, 255}) EXPECT_EQ(0, strip[row * 256 + c]);
    EXPECT_TRUE(g->isvalid());
}

TEST_F(shadowmaptest, TilesWithoutSquaresOrMarksGetNone) {
    build(2, 2, 128);
    genericground& tile = *g->tiles[0];
    tile.tileshadow = reinterpret_cast<uint8_t*>(&tile);
    tile.tileshadowshift = 9;
    g->buildtileshadowmap(tile, 0, 0);
    EXPECT_EQ(nullptr, tile.tileshadow);
    EXPECT_EQ(0, tile.tileshadowshift);
    EXPECT_TRUE(tile.shadowstrip.isnull());
}

TEST_F(shadowmaptest, SquarePointerFollowsItsStripAfterCompaction) {
    build(2, 2, 128);
    allocatedmemory filler = arena->allocatearray<1, 1>(5000);
    auto s = solidshadow(arena.get(), 3, 3);
    g->groundshadow->add(*s, 1, 1);
    model->combine(*s, 1, 1, 1);
    ASSERT_TRUE(squarematches(0, 0));
    genericground& tile = *g->tiles[0];
    const uint8_t* before = tile.tileshadow;
    filler.release();
    arena->compact();
    ASSERT_NE(before, tile.shadowstrip.as<uint8_t>() + tile.shadowcolumn) << "the strip did not move";
    g->buildtileshadowmap(tile, 0, 0);  // not dirty: only re-pointed
    EXPECT_EQ(tile.shadowstrip.as<uint8_t>() + tile.shadowcolumn, tile.tileshadow);
    EXPECT_EQ(210, tile.tileshadow[2 * 256 + 2]);  // the centre of the block
}

// A manager that runs a hook when it is out of space (Java's ia.l).
struct hookedmanager : memorymanager {
    using memorymanager::memorymanager;
    void outofspace() override {
        if (onoutofspace) onoutofspace();
    }
    std::function<void()> onoutofspace;
};

// Squares of 128 texels: a strip holds one. The first tile's strip asks for
// room, and meanwhile another tile is drawn, which starts and fills a strip
// of its own: the first square still lies inside its strip.
using shadowstriptest = groundfixture;

TEST_F(shadowstriptest, AStripStartedWhileRoomIsAskedForLeavesEachSquareInsideItsStrip) {
    hookedmanager small(10);
    {
        context->shadowshift = 0;
        std::vector<int32_t> zero(3 * 2, 0);
        ground g(&small, 2, 1, zero.data(), zero.data(), 128, groundkeepshadows);
        filltiles(g);
        ASSERT_EQ(128, g.groundshadow->texelspertile);
        auto everywhere = solidshadow(&small, 260, 130);
        g.groundshadow->add(*everywhere, -1, -1);
        genericground& first = *g.tiles[g.tileindex(0, 0)];
        genericground& second = *g.tiles[g.tileindex(1, 0)];
        int asked = 0;
        small.onoutofspace = [&] {
            if (asked++ == 0) g.buildtileshadowmap(second, 1, 0);
        };
        g.buildtileshadowmap(first, 0, 0);
        small.onoutofspace = nullptr;
        ASSERT_GT(asked, 0) << "the strip found room";
        EXPECT_EQ(firststripcolumn, first.shadowcolumn);
        EXPECT_EQ(firststripcolumn, second.shadowcolumn);
        EXPECT_NE(first.shadowstrip.block, second.shadowstrip.block);
        // Texels off the map's edge see the shadow on themselves and all four neighbours.
        // (The strips moved as the arena grew: read through them.)
        for (genericground* tile : {&first, &second}) {
            const uint8_t* square = tile->shadowstrip.as<uint8_t>() + tile->shadowcolumn;
            for (int32_t b = 1; b < 127; ++b)
                for (int32_t a = 1; a < 127; ++a) ASSERT_EQ(255 - 5 * 9, square[b * striprowbytes + a]) << a << "," << b;
        }
        EXPECT_TRUE(g.isvalid());
    }
    context->shadowshift = 3;
}

// Thousands of random adds and subtracts against the model, every
// invariant after each, and random rebuilds against the recount.
class randomshadows : public shadowmaptest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(randomshadows, AgreeWithTheModel) {
    build(3, 4, GetParam());
    std::mt19937 random(static_cast<unsigned>(GetParam()));
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    struct placed {
        std::unique_ptr<shadow> s;
        int32_t x, z;
    };
    std::vector<placed> added;
    for (int step = 0; step < 3000; ++step) {
        SCOPED_TRACE(step);
        int action = pick(0, 9);
        if (action < 5 || added.empty()) {
            int32_t w = pick(1, 40), h = pick(1, 40);
            std::vector<uint8_t> bytes(size_t(w) * h);
            for (auto& b : bytes) b = pick(0, 2) == 0 ? 0 : uint8_t(pick(1, 255));
            placed p{makeshadow(arena.get(), w, h, bytes, pick(-5, 5), pick(-5, 5)),
                     pick(-45, model->width + 5), pick(-45, model->height + 5)};
            g->groundshadow->add(*p.s, p.x, p.z);
            model->combine(*p.s, p.x, p.z, 1);
            added.push_back(std::move(p));
        } else if (action < 8) {
            size_t k = size_t(pick(0, int(added.size()) - 1));
            g->groundshadow->subtract(*added[k].s, added[k].x, added[k].z);
            model->combine(*added[k].s, added[k].x, added[k].z, -1);
            added.erase(added.begin() + std::ptrdiff_t(k));
        } else {
            int32_t x = pick(0, g->width - 1), z = pick(0, g->height - 1);
            if (g->dirtytiles.as<uint8_t>()[g->tileindex(x, z)]) {
                ASSERT_TRUE(squarematches(x, z));
            }
        }
        ASSERT_TRUE(g->isvalid());
        ASSERT_TRUE(arena->isvalid());
        ASSERT_TRUE(matchesmodel());
    }
}

INSTANTIATE_TEST_SUITE_P(SquareSizes, randomshadows, ::testing::Values(64, 128, 256));

}  // namespace
