// A render context and an arena for ground tests, grounds built from heights
// given as [x][z] tables, and a tile class that draws nothing and marks its
// shadow outline with one known byte.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

#include "platform/support/aligned.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/shadow.h"
#include "rastel/ground/genericground.h"
#include "rastel/ground/ground.h"
#include "rastel/util/memorymanager/memorymanager.h"

namespace groundtest {

// The outline is one byte, texel (0, 0); `rendered` counts the calls.
struct testtile : rastel::genericground {
    using genericground::genericground;
    void rendershadow(rastel::ground&, int32_t, int32_t, rastel::shadow* target) override {
        ++rendered;
        if (target->bytes.count<1>() > 0) target->bytes.as<uint8_t>()[0] = 1;
    }
    void draw(rastel::renderstate*, rastel::ground&, int32_t, int32_t) override {}
    void drawtopdown(rastel::renderstate*, rastel::ground&, int32_t, int32_t, float, float, float) override {}
    int rendered = 0;
};

class groundfixture : public ::testing::Test {
protected:
    void SetUp() override {
        startingtotal = rastel::totalallocated;
        startingtiles = rastel::livetiles;
        void* storage = platform::alignedalloc(sizeof(rastel::rendercontext), alignof(rastel::rendercontext));
        context = new (storage) rastel::rendercontext(nullptr, nullptr, nullptr);
        rastel::currentcontext = context;
        arena = std::make_unique<rastel::memorymanager>(1u << 20);
    }
    void TearDown() override {
        arena.reset();
        context->~rendercontext();
        platform::alignedfree(context);
        rastel::currentcontext = nullptr;
        EXPECT_EQ(startingtotal, rastel::totalallocated) << "arena bytes left behind";
        EXPECT_EQ(startingtiles, rastel::livetiles) << "tiles left alive";
    }

    // Heights h(x, z) flattened x-major, rows of height + 1.
    template <class F>
    static std::vector<int32_t> heightsof(int32_t width, int32_t height, F h) {
        std::vector<int32_t> flat;
        for (int32_t x = 0; x <= width; ++x)
            for (int32_t z = 0; z <= height; ++z) flat.push_back(h(x, z));
        return flat;
    }

    std::unique_ptr<rastel::ground> flatground(int32_t width, int32_t height, int32_t tilesize, uint32_t flags) {
        std::vector<int32_t> zero(static_cast<size_t>(width + 1) * (height + 1), 0);
        return std::make_unique<rastel::ground>(arena.get(), width, height, zero.data(), zero.data(), tilesize,
                                                flags);
    }

    // A test tile in every slot of the ground.
    static void filltiles(rastel::ground& g, uint32_t tileflags = 1) {
        for (int32_t i = 0; i < g.tiles.count; ++i) g.tiles[i] = new testtile(tileflags);
    }

    rastel::rendercontext* context = nullptr;
    std::unique_ptr<rastel::memorymanager> arena;
    int32_t startingtotal = 0;
    int32_t startingtiles = 0;
};

}  // namespace groundtest
