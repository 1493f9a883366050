// Small models built directly in C++ for the draw tests, a context with a
// texture cache whose lookups never reach Java (misses find nothing), and a
// render state. Arrays go into the model's arena through its handles.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

#include "platform/support/aligned.h"
#include "rastel/canvas/rendercontext.h"
#include "rastel/canvas/renderstate.h"
#include "rastel/canvas/texturecache/texturecache.h"
#include "rastel/canvas/viewmath.h"
#include "rastel/canvas/viewport.h"
#include "rastel/model/model.h"
#include "rastel/util/memorymanager/memorymanager.h"
#include "support/fakejni.h"

namespace modeltest {

using namespace rastel;

template <uint32_t bytes, uint32_t alignment, class T>
allocatedmemory fill(memorymanager& arena, const std::vector<T>& values) {
    static_assert(sizeof(T) == bytes);
    allocatedmemory h = arena.allocatearray<bytes, alignment>(static_cast<int32_t>(values.size()));
    if (!values.empty()) std::memcpy(h.data, values.data(), values.size() * sizeof(T));
    return h;
}

// What a test says about a model; build() makes the record.
struct modelspec {
    std::vector<float4> positions;
    std::vector<uint16_t> a, b, c;
    std::vector<uint32_t> colours;           // three per face
    std::vector<int16_t> textureids;         // the first faces are textured
    std::vector<float> coords[3];            // u, v per textured face
    std::vector<uint8_t> types, alphas;
    std::vector<float4> normals, sharednormals, facenormals;
    int32_t contrast = 768;
    uint32_t flags = 0;
    bool translucency = false;

    void face(uint16_t va, uint16_t vb, uint16_t vc, uint32_t colour) {
        a.push_back(va); b.push_back(vb); c.push_back(vc);
        for (int k = 0; k < 3; ++k) colours.push_back(colour);
    }
};

struct ownedmodel {
    memorymanager arena{1 << 20};
    model* m;

    explicit ownedmodel(const modelspec& s) {
        m = createmodel();
        m->manager = &arena;
        m->vertexcount = m->normalcount = static_cast<int32_t>(s.positions.size());
        m->positions = fill<16, 16>(arena, s.positions);
        m->facecount = static_cast<uint16_t>(s.a.size());
        m->texturedfacecount = static_cast<uint16_t>(s.textureids.size());
        m->facea = fill<2, 2>(arena, s.a);
        m->faceb = fill<2, 2>(arena, s.b);
        m->facec = fill<2, 2>(arena, s.c);
        m->facecolours = fill<12, 4>(arena, threes(s.colours));
        if (!s.textureids.empty()) {
            m->textureids = fill<2, 2>(arena, s.textureids);
            for (int k = 0; k < 3; ++k) m->texturecoords[k] = fill<4, 4>(arena, s.coords[k]);
        }
        if (!s.types.empty()) m->facetypes = fill<1, 1>(arena, s.types);
        if (!s.alphas.empty()) m->facealphas = fill<1, 1>(arena, s.alphas);
        if (!s.normals.empty()) m->normals = fill<16, 16>(arena, s.normals);
        if (!s.sharednormals.empty()) m->sharednormals = fill<16, 16>(arena, s.sharednormals);
        if (!s.facenormals.empty()) m->facenormals = fill<16, 16>(arena, s.facenormals);
        m->contrast = s.contrast;
        m->flags = s.flags;
        m->hastranslucency = s.translucency ? 1 : 0;
    }
    ~ownedmodel() { destroymodel(m); }
    ownedmodel(const ownedmodel&) = delete;
    ownedmodel& operator=(const ownedmodel&) = delete;

    struct colourtriple { uint32_t c[3]; };
    static std::vector<colourtriple> threes(const std::vector<uint32_t>& colours) {
        std::vector<colourtriple> out(colours.size() / 3);
        if (!out.empty()) std::memcpy(out.data(), colours.data(), out.size() * 12);
        return out;
    }
};

// A context with identity matrices and a texture cache, and a render state.
class drawfixture : public ::testing::Test {
protected:
    fakejni java;
    // The context's Java side, when a test sets one before SetUp; none: its
    // callbacks ask nobody.
    fakejni* javaside = nullptr;
    rendercontext* context = nullptr;
    renderstate* state = nullptr;

    void SetUp() override {
        context = new (platform::alignedalloc(sizeof(rendercontext), 16))
            rendercontext(javaside != nullptr ? javaside->jnienv() : nullptr,
                          javaside != nullptr ? javaside->object() : nullptr, nullptr);
        currentcontext = context;
        context->textures = createtexturecache(java.jnienv(), java.object());
        state = new (platform::alignedalloc(sizeof(renderstate), 16)) renderstate(context);
    }
    void TearDown() override {
        state->~renderstate();
        platform::alignedfree(state);
        context->~rendercontext();
        platform::alignedfree(context);
        currentcontext = nullptr;
        currentcolourbuffer = nullptr;
        currentdepthbuffer = nullptr;
    }

    // Screen x = 32 + world x, y = 32 + world y, depth 0.5 + z / 128, on a
    // 64 x 64 viewport.
    void screenview() {
        const float vp[16] = {1 / 32.0f, 0, 0, 0, 0, 1 / 32.0f, 0, 0, 0, 0, 1 / 64.0f, 0, 0, 0, 0, 1};
        std::memcpy(context->viewprojection, vp, sizeof vp);
        setviewport({0, 0, 64, 64, 0.0f, 1.0f});
    }

    // Loads a texture of the given texels (128 x 128, row by row) with a kind,
    // wrap flags, type and scroll speed; returns its slot.
    textureslot* loadtexture(int16_t id, const std::vector<uint32_t>& texels, int kind, bool wrap, int type = 0) {
        int32_t values[texturedescriptionvalues] = {};
        values[1] = kind;
        values[2] = type;
        values[13] = wrap;
        values[14] = wrap;
        context->textures->settexture(id, texels.data(), values);
        return context->textures->gettexture(id);
    }
};

}  // namespace modeltest
