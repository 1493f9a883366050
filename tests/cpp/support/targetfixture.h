// A context bound to a sprite laid over a guarded pixel block: guard bands of
// known words before and after the target catch any store outside it.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <random>
#include <vector>

#include "platform/support/aligned.h"
#include "rastel/canvas/depthtarget.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/sprite.h"
#include "rastel/raster/rendertarget.h"

constexpr uint32_t guardword = 0xDEADBEEFu;
constexpr int guardwords = 64;

struct guardedblock {
    uint32_t* block;
    int64_t count;
    guardedblock(int64_t elements) : count(elements) {
        block = static_cast<uint32_t*>(platform::alignedalloc(size_t(elements + 2 * guardwords) * 4, 64));
        for (int64_t i = 0; i < elements + 2 * guardwords; ++i) block[i] = guardword;
    }
    ~guardedblock() { platform::alignedfree(block); }
    guardedblock(const guardedblock&) = delete;
    uint32_t* data() { return block + guardwords; }  // 64 * 4 bytes in: still 64-byte aligned
    bool guardsintact() const {
        for (int i = 0; i < guardwords; ++i)
            if (block[i] != guardword || block[guardwords + count + i] != guardword) return false;
        return true;
    }
};

class targetfixture : public ::testing::Test {
protected:
    rastel::rendercontext* context = nullptr;

    void SetUp() override {
        void* storage = platform::alignedalloc(sizeof(rastel::rendercontext), 16);
        context = new (storage) rastel::rendercontext(nullptr, nullptr, nullptr);
        rastel::currentcontext = context;
    }
    void TearDown() override {
        context->bindcanvas(nullptr);
        context->~rendercontext();
        platform::alignedfree(context);
    }

    // A sprite record over borrowed pixels, never freed through the record.
    static rastel::sprite over(uint32_t* pixels, int32_t width, int32_t height) {
        return rastel::sprite{0, 0, 0, 0, width, height, width, pixels};
    }

    static std::vector<uint32_t> randomwords(size_t count, uint32_t seed) {
        std::mt19937 random(seed);
        std::vector<uint32_t> words(count);
        for (auto& w : words) w = random();
        return words;
    }
};
