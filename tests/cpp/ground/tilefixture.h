// Tile tests: a current context with a texture cache, an arena, a flat
// ground, and tile descriptions written corner by corner.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "rastel/ground/complexground.h"
#include "rastel/ground/ground.h"
#include "rastel/util/memorymanager/heapstorage.h"
#include "rastel/util/memorymanager/memorymanager.h"
#include "rastel/ground/splitground.h"
#include "support/texturecontext.h"

namespace groundtest {

// One tile description; empty vectors stand for Java's null.
struct tiledata {
    std::vector<int32_t> xs, ys, zs, blends, colours, mapcolours, textures, texturesizes;

    // A triangle of three corners (x, z), colour code, texture id.
    tiledata& triangle(std::initializer_list<std::pair<int32_t, int32_t>> corners, int32_t colour = 0x1234,
                       int32_t texture = -1) {
        for (auto [x, z] : corners) {
            xs.push_back(x);
            zs.push_back(z);
            colours.push_back(colour);
            textures.push_back(texture);
        }
        return *this;
    }
    static rastel::tilearray of(const std::vector<int32_t>& v) {
        return {v.empty() ? nullptr : v.data(), static_cast<int32_t>(v.size())};
    }
    rastel::complextiledata java() const {
        return {of(xs), of(ys), of(zs), of(blends), of(colours), of(mapcolours), of(textures), of(texturesizes)};
    }
};

class tilefixture : public ::testing::Test {
protected:
    void SetUp() override {
        startingtotal = rastel::totalallocated;
        startingtiles = rastel::livetiles;
        textures = std::make_unique<texturecontext>(javaside);
        arena = std::make_unique<rastel::memorymanager>(1u << 20);
    }
    void TearDown() override {
        g.reset();
        arena.reset();
        nogrowth.reset();
        textures.reset();
        EXPECT_EQ(startingtotal, rastel::totalallocated) << "arena bytes left behind";
        EXPECT_EQ(startingtiles, rastel::livetiles) << "tiles left alive";
    }

    // No block of the ground's arena is held from outside the ground and its
    // tiles: a build, whichever way it ended, left no scratch behind.
    bool scratchempty() const {
        if (g == nullptr) return true;
        auto inside = [](const void* handle, const void* object, size_t size) {
            auto* p = static_cast<const uint8_t*>(handle);
            auto* o = static_cast<const uint8_t*>(object);
            return object != nullptr && p >= o && p < o + size;
        };
        for (const rastel::memoryblock* b = g->memory->firstblock; b != nullptr; b = b->next)
            for (const rastel::allocatedmemory* h = b->firsthandle; h != nullptr; h = h->next) {
                bool held = inside(h, g.get(), sizeof(rastel::ground));
                for (int32_t t = 0; t < g->tiles.count && !held; ++t)
                    held = inside(h, g->tiles[t], sizeof(rastel::splitground));
                if (!held) return false;
            }
        return true;
    }

    rastel::ground& flat(int32_t width, int32_t height, int32_t tilesize = 128, uint32_t flags = 0) {
        std::vector<int32_t> zero(size_t(width + 1) * (height + 1), 0);
        g = std::make_unique<rastel::ground>(arena.get(), width, height, zero.data(), zero.data(), tilesize, flags);
        return *g;
    }
    rastel::complexground& build(int32_t x, int32_t z, const tiledata& d, int32_t useblends = 0, bool flag = true) {
        g->addcomplextile(x, z, d.java(), useblends, 0x11223344, flag);
        return *static_cast<rastel::complexground*>(g->tileat(x, z));
    }

    // A new arena of `capacity` bytes that cannot grow, for the out-of-memory
    // paths: the heap's growth fails until the test ends.
    void arenawithoutgrowth(uint32_t capacity) {
        static const rastel::heapstorage failinggrowth{
            rastel::systemheapstorage.allocate, [](void*, size_t, size_t, size_t) -> void* { return nullptr; },
            rastel::systemheapstorage.release};
        g.reset();
        arena.reset();
        nogrowth = std::make_unique<rastel::heapstoragescope>(failinggrowth);
        arena = std::make_unique<rastel::memorymanager>(capacity);
    }

    // The context's Java side, when a test sets one before SetUp.
    fakejni* javaside = nullptr;
    std::unique_ptr<texturecontext> textures;
    std::unique_ptr<rastel::heapstoragescope> nogrowth;
    std::unique_ptr<rastel::memorymanager> arena;
    std::unique_ptr<rastel::ground> g;
    int32_t startingtotal = 0, startingtiles = 0;
};

}  // namespace groundtest
