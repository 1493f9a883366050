#include "rastel/model/faceloops.h"

#include <algorithm>
#include <array>
#include <utility>

#include "rastel/canvas/boundtarget.h"
#include "rastel/canvas/renderstate.h"
#include "rastel/canvas/texturecache/textureslot.h"
#include "rastel/canvas/viewmath.h"
#include "rastel/model/billboards.h"
#include "rastel/model/model.h"
#include "rastel/model/modeltextures.h"
#include "rastel/model/pointlights.h"
#include "rastel/model/sunlight.h"
#include "rastel/util/simd/simd.h"

namespace rastel {

namespace {

// Addresses of the model's arrays. A texture lookup may call Java, which may
// allocate in the model's arena and move its blocks: the loop takes them
// again after every lookup.
struct facearrays {
    const uint16_t *a, *b, *c;
    const uint32_t* colours;
    const int16_t* textureids;
    const float* coords[3];  // (u, v) per textured face
    const uint8_t* types;
    const uint8_t* alphas;
    const float4 *positions, *normals, *sharednormals, *facenormals;

    explicit facearrays(const model& m) { take(m); }
    void take(const model& m) {
        a = m.corners(0);
        b = m.corners(1);
        c = m.corners(2);
        colours = m.facecolourdata();
        textureids = m.textureiddata();
        for (int k = 0; k < 3; ++k) coords[k] = m.texturecoorddata(k);
        types = m.facetypedata();
        alphas = m.facealphadata();
        positions = m.positiondata();
        normals = m.normaldata();
        sharednormals = m.sharednormaldata();
        facenormals = m.facenormaldata();
    }
    uint8_t type(int f) const { return types != nullptr ? types[f] : 0; }
    uint8_t alpha(int f) const { return alphas != nullptr ? alphas[f] : 0; }
};

constexpr uint8_t invisiblealpha = 255;
constexpr uint8_t unlittexture = 6;

// One draw of one model through one member.
template <bool pointlights, bool fog, bool heightblend, buffers b>
class faceloopdraw {
    static constexpr bool colour = b != buffers::depthonly;

public:
    faceloopdraw(model& m_, renderstate& state_, const rendercontext& context_)
        : m(m_), state(state_), context(context_), setups(memberfacesetups<pointlights, fog, heightblend, b>),
          arrays(m_) {
        // The factor is rounded to a float once; contrast 0 gives infinity.
        smoothfactor = 768.0f / static_cast<float>(m.contrast);
        flatfactor = 512.0f / static_cast<float>(m.contrast);
    }

    void faces() {
        const int count = m.facecount;
        if (m.hastranslucency == 0) {
            for (int f = 0; f < count; ++f)
                if (arrays.type(f) != facehidden) face(f);
            return;
        }
        // Opaque faces first: no alpha and no per-texel alpha.
        for (int f = 0; f < count; ++f) {
            if (arrays.type(f) == facehidden || arrays.alpha(f) != 0) continue;
            if (textured(f)) {
                const textureslot* slot = lookup(f);
                if (slot != nullptr && slot->info.kind == texturetexelalpha) continue;
            }
            face(f);
        }
        for (int f = 0; f < count; ++f) {
            uint8_t alpha = arrays.alpha(f);
            if (arrays.type(f) == facehidden || alpha == invisiblealpha) continue;
            bool texelalpha = false;
            if (textured(f)) {
                const textureslot* slot = lookup(f);
                texelalpha = slot != nullptr && slot->info.kind == texturetexelalpha;
            }
            if (texelalpha || alpha != 0) face(f);
        }
    }

private:
    bool textured(int f) const { return f < m.texturedfacecount; }

    // The slot of a textured face's texture, or null; no cache, no slot.
    // targetchanged when the request changed the render target.
    const textureslot* lookup(int f) {
        const boundtarget before = currenttarget();
        const textureslot* slot = modeltexture(arrays.textureids[f]);
        requirestillbound(before);
        arrays.take(m);
        return slot;
    }

    void face(int f) {
        const int va = arrays.a[f], vb = arrays.b[f], vc = arrays.c[f];
        const float4& sa = state.screenvertices[va];
        const float4& sb = state.screenvertices[vb];
        const float4& sc = state.screenvertices[vc];
        if (!survivescull(&sa.x, &sb.x, &sc.x)) return;
        simd::store(t.vertices[0], sa.load());
        simd::store(t.vertices[1], sb.load());
        simd::store(t.vertices[2], sc.load());
        if constexpr (!colour) {
            setups.depth(t);
        } else {
            if constexpr (heightblend) {
                // E per corner and of 1.0; a corner at full blend drops the face.
                __m128 heights = _mm_setr_ps(state.blendheights[va], state.blendheights[vb],
                                             state.blendheights[vc], 1.0f);
                __m128 e = _mm_mul_ps(_mm_sub_ps(heights, _mm_set1_ps(context.heightblendoffset)),
                                      _mm_set1_ps(context.heightblendscale));
                e = _mm_min_ps(_mm_max_ps(e, _mm_setzero_ps()), _mm_set1_ps(1.0f));
                if ((_mm_movemask_ps(_mm_cmpeq_ps(e, _mm_set1_ps(1.0f))) & 7) != 0) return;
                simd::store(t.blendfactors, e);
                simd::store(t.blendcolour, heightblendcolourvector.load());
            }
            uint32_t corners[3] = {arrays.colours[3 * f], arrays.colours[3 * f + 1], arrays.colours[3 * f + 2]};
            const textureslot* slot = textured(f) ? lookup(f) : nullptr;
            const int vertex[3] = {va, vb, vc};
            light(f, slot, vertex, corners);
            // Bytes B, G, R, A as 8.8 words 0-3; words 4-7 zero.
            for (int k = 0; k < 3; ++k)
                simd::store(t.colours[k], _mm_unpacklo_epi8(_mm_setzero_si128(),
                                                            _mm_cvtsi32_si128(static_cast<int32_t>(corners[k]))));
            const uint8_t alpha = arrays.alpha(f);
            if (alpha != 0) t.constalpha = (255u - alpha) * 0x00010001u;
            if (slot == nullptr || slot->texels == nullptr) {
                setups.gouraud[alpha != 0 ? 1 : 0](t);
                return;
            }
            const __m128 scroll = _mm_setr_ps(slot->uscroll[0], slot->vscroll[0], slot->uscroll[0], slot->vscroll[0]);
            for (int k = 0; k < 3; ++k) {
                const float u = arrays.coords[k][2 * f], v = arrays.coords[k][2 * f + 1];
                simd::store(t.texcoords[k], _mm_add_ps(_mm_setr_ps(u, v, u, v), scroll));
            }
            t.texels = slot->texels;
            texel kind;
            if (slot->info.kind == texturetexelalpha) kind = texel::texelalpha;
            else if (slot->info.kind == texturecolourkey) kind = alpha != 0 ? texel::colourkeyconstalpha : texel::colourkey;
            else kind = alpha != 0 ? texel::constalpha : texel::opaque;
            const addressing address = slot->info.wraps() ? addressing::wrap : addressing::clamp;
            setups.textured[static_cast<int>(kind)][static_cast<int>(address)](t);
        }
    }

    // The sun term, and in the point-lit members the point lights after it.
    void light(int f, const textureslot* slot, const int (&vertex)[3], uint32_t (&corners)[3]) {
        if constexpr (!pointlights) {
            if (m.facenormals.count<16>() == 0) return;
        }
        if (slot != nullptr && slot->info.type == unlittexture) return;
        const uint8_t type = arrays.type(f);
        if (type == facesmooth) {
            // Only a normal recomputation can leave them absent here.
            if (arrays.normals == nullptr) return;
            for (int k = 0; k < 3; ++k) {
                const int v = vertex[k];
                const float4* normal = &arrays.normals[v];
                if (arrays.sharednormals != nullptr && !(arrays.sharednormals[v].w == 0.0f))
                    normal = &arrays.sharednormals[v];
                corners[k] = vertexlight(context, *normal, corners[k], smoothfactor);
                if constexpr (pointlights)
                    corners[k] = pointlightterm(context, m.locallightpositions, corners[k],
                                                arrays.positions[v].load(), normal->load());
            }
        } else if (type == faceflat) {
            if (arrays.facenormals == nullptr) return;
            const float4& normal = arrays.facenormals[f];
            for (int k = 0; k < 3; ++k) {
                corners[k] = vertexlight(context, normal, corners[k], flatfactor);
                if constexpr (pointlights)
                    corners[k] = pointlightterm(context, m.locallightpositions, corners[k],
                                                arrays.positions[vertex[k]].load(), normal.load());
            }
        }
    }

    model& m;
    renderstate& state;
    const rendercontext& context;
    const facesetups& setups;
    facearrays arrays;
    float smoothfactor, flatfactor;
    trianglerecord t;
};

}  // namespace

template <bool pointlights, bool fog, bool heightblend, buffers b>
void drawfaces(model& m, renderstate& state, const float* transform) {
    const rendercontext& context = *currentcontext;
    alignas(16) float mvp[16];
    multiplymatrices(mvp, transform, context.viewprojection);

    // Faces use only the vertices below normalcount, at most the work area's.
    const float4* positions = m.positiondata();
    const int projected = std::min(m.normalcount, renderstatevertices);
    for (int i = 0; i < projected; ++i) {
        __m128 s = screenproject(transformpoint(mvp, positions[i].load()));
        state.screenvertices[i].store(_mm_shuffle_ps(s, s, _MM_SHUFFLE(2, 2, 1, 0)));  // x, y, depth, depth
    }
    if constexpr (heightblend && b != buffers::depthonly) {
        // The negated world y of each vertex.
        const int blended = std::min(m.vertexcount, renderstatevertices);
        for (int i = 0; i < blended; ++i) {
            const float4& p = positions[i];
            state.blendheights[i] = -(((p.x * transform[1] + p.y * transform[5]) + p.z * transform[9]) + transform[13]);
        }
    }
    faceloopdraw<pointlights, fog, heightblend, b> loop(m, state, context);
    loop.faces();
    // The depth-only members place and look up billboards like the
    // colour-and-depth ones; without a colour buffer their blit draws nothing.
    drawbillboards<b == buffers::colouronly ? buffers::colouronly : buffers::colourdepth>(m, transform);
}

namespace {

// Mode word: bit 0 point lights, bit 1 fog, bit 2 height blend, bit 3 colour
// only; 16 and 17 are the depth-only members without and with height blend.
template <unsigned mode>
constexpr faceloop faceloopmember() {
    if constexpr (mode >= 16) {
        return &drawfaces<false, false, mode == 17, buffers::depthonly>;
    } else {
        constexpr buffers b = (mode & 8) != 0 ? buffers::colouronly : buffers::colourdepth;
        return &drawfaces<(mode & 1) != 0, (mode & 2) != 0, (mode & 4) != 0, b>;
    }
}

template <unsigned mode>
facesetups* facesetupsmember() {
    if constexpr (mode >= 16) {
        return &memberfacesetups<false, false, mode == 17, buffers::depthonly>;
    } else {
        constexpr buffers b = (mode & 8) != 0 ? buffers::colouronly : buffers::colourdepth;
        return &memberfacesetups<(mode & 1) != 0, (mode & 2) != 0, (mode & 4) != 0, b>;
    }
}

template <unsigned... modes>
constexpr std::array<faceloop, sizeof...(modes)> faceloops(std::integer_sequence<unsigned, modes...>) {
    return {faceloopmember<modes>()...};
}

template <unsigned... modes>
std::array<facesetups*, sizeof...(modes)> facesetuptables(std::integer_sequence<unsigned, modes...>) {
    return {facesetupsmember<modes>()...};
}

constexpr auto faceloopmembers = faceloops(std::make_integer_sequence<unsigned, 18>{});

unsigned faceloopmode(bool pointlights, bool fog, bool heightblend, buffers b) {
    if (b == buffers::depthonly) return heightblend ? 17u : 16u;
    return (pointlights ? 1u : 0u) | (fog ? 2u : 0u) | (heightblend ? 4u : 0u) | (b == buffers::colouronly ? 8u : 0u);
}

}  // namespace

faceloop choosefaceloop(bool pointlights, bool fog, bool heightblend, buffers b) {
    return faceloopmembers[faceloopmode(pointlights, fog, heightblend, b)];
}

facesetups& facesetupsfor(bool pointlights, bool fog, bool heightblend, buffers b) {
    static const auto tables = facesetuptables(std::make_integer_sequence<unsigned, 18>{});
    return *tables[faceloopmode(pointlights, fog, heightblend, b)];
}

}  // namespace rastel
