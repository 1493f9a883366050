/*
 * Projects the model's vertices into the render state, and for height-blended colour members also
 * records each vertex's blend height, then builds a faceloopdraw that walks the faces against
 * those arrays. The draw reads the model's arrays through an arenaview of facearrays, and after
 * each texture lookup it re-reads the sun and blend settings, since the lookup may call Java.
 * faceloopmembers maps a mode to its drawfaces instance. makefacesetups fills the triangle setups
 * each member passes a face to.
 */
#include "rastel/model/faceloops.h"

#include <algorithm>

#include "rastel/canvas/boundtarget.h"
#include "rastel/canvas/renderstate.h"
#include "rastel/canvas/texturecache/textureslot.h"
#include "rastel/canvas/viewmath.h"
#include "rastel/model/billboards.h"
#include "rastel/model/model.h"
#include "rastel/model/modeltextures.h"
#include "rastel/model/pointlights.h"
#include "rastel/raster/depthtriangle.h"
#include "rastel/raster/texturedtriangle.h"
#include "rastel/raster/vertexprep.h"
#include "rastel/util/memorymanager/arenaview.h"
#include "rastel/util/simd/simd.h"

namespace rastel {

namespace {

// The model's arrays the loop reads, through an arenaview: a texture lookup
// may call Java, which may move the model's blocks.
struct facearrays {
    const model& m;
    const uint16_t *a, *b, *c;
    const uint32_t* colours;
    const int16_t* textureids;
    const float* coords[3];  // (u, v) per textured face
    const uint8_t* types;
    const uint8_t* alphas;
    const float4 *positions, *normals, *sharednormals, *facenormals;

    explicit facearrays(const model& m) : m(m) {}
    // Reads every array pointer from the model again, so no pointer held across a block move is
    // used.
    void take() {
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
    // An absent array reads as 0 for every face; for alphas, 0 means opaque, which sends the face
    // to the first pass.
    uint8_t type(int f) const { return types != nullptr ? types[f] : 0; }
    uint8_t alpha(int f) const { return alphas != nullptr ? alphas[f] : 0; }
};

// Faces of this alpha are drawn by neither pass; the constant alpha would give them zero coverage.
constexpr uint8_t invisiblealpha = 255;

// One draw of one model through one member.
template <bool pointlights, bool fog, bool heightblend, buffers b>
class faceloopdraw {
    // Depth-only members skip colour, lighting and texture work and call only the depth setup.
    static constexpr bool colour = b != buffers::depthonly;

public:
    faceloopdraw(model& m_, renderstate& state_, const rendercontext& context_, const facesetups& setups_)
        : m(m_), state(state_), context(context_), setups(setups_), arrays(m_) {
        takesettings();
        // The factor is rounded to a float once; contrast 0 gives infinity.
        smoothfactor = 768.0f / static_cast<float>(m.contrast);
        // With contrast 256, smoothfactor is 3.0 and flatfactor 2.0.
        flatfactor = 512.0f / static_cast<float>(m.contrast);
    }

    void faces() {
        const int count = m.facecount;
        // Without translucency, one pass in face order suffices and no face needs a texture lookup
        // before it is drawn.
        if (m.hastranslucency == 0) {
            for (int f = 0; f < count; ++f)
                if (arrays->type(f) != facehidden) face(f);
            return;
        }
        // Opaque faces first: no alpha and no per-texel alpha.
        for (int f = 0; f < count; ++f) {
            // A face with alpha waits for the second pass.
            if (arrays->type(f) == facehidden || arrays->alpha(f) != 0) continue;
            if (textured(f)) {
                const textureslot* slot = lookup(f);
                // A null slot counts as opaque. Only a texture with per-texel alpha defers a face
                // of alpha 0.
                if (slot != nullptr && slot->info.kind == texturetexelalpha) continue;
            }
            face(f);
        }
        for (int f = 0; f < count; ++f) {
            uint8_t alpha = arrays->alpha(f);
            // Together with the first pass, this draws each non-hidden face exactly once, except
            // faces of alpha 255.
            if (arrays->type(f) == facehidden || alpha == invisiblealpha) continue;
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
        const textureslot* slot = modeltexture(arrays->textureids[f]);
        // The lookup may run Java that changes the bound target, so the target is checked against
        // the one held before the call.
        requirestillbound(before);
        takesettings();
        return slot;
    }

    void face(int f) {
        const int va = arrays->a[f], vb = arrays->b[f], vc = arrays->c[f];
        const float4& sa = state.screenvertices[va];
        const float4& sb = state.screenvertices[vb];
        const float4& sc = state.screenvertices[vc];
        // A culled face costs no colour copy, lighting or texture lookup.
        if (!survivescull(&sa.x, &sb.x, &sc.x)) return;
        // Each screen vertex holds x, y, depth, depth, as drawfaces stored it.
        simd::store(t.vertices[0], sa.load());
        simd::store(t.vertices[1], sb.load());
        simd::store(t.vertices[2], sc.load());
        if constexpr (!colour) {
            setups.depth(t);
        } else {
            if constexpr (heightblend) {
                // E per corner (and of 1.0, unread); a corner at full blend drops the face.
                const simd::f4 e = blend.factors(_mm_setr_ps(state.blendheights[va], state.blendheights[vb],
                                                             state.blendheights[vc], 1.0f));
                // At full blend the corner's colour would be entirely the blend colour, so nothing
                // else is set up for the face.
                if (heightblending::reachesfull(e)) return;
                heightblending::store(t, e, heightblendcolourvector.load());
            }
            // Copies the face's stored colours, so lighting changes only these copies and the
            // model's colours stay unlit for the next draw.
            uint32_t corners[3] = {arrays->colours[3 * f], arrays->colours[3 * f + 1], arrays->colours[3 * f + 2]};
            const textureslot* slot = textured(f) ? lookup(f) : nullptr;
            const int vertex[3] = {va, vb, vc};
            light(f, slot, vertex, corners);
            storecornercolours(t, corners);
            const uint8_t alpha = arrays->alpha(f);
            // For example, alpha 64 gives (255 - 64) = 191 in each 16-bit half, 0x00BF00BF.
            if (alpha != 0) t.constalpha = (255u - alpha) * 0x00010001u;
            if (slot == nullptr || slot->texels == nullptr) {
                // Index 1 is the constant-alpha setup, matching the order makefacesetups builds
                // them in.
                setups.gouraud[alpha != 0 ? 1 : 0](t);
                return;
            }
            // The texture's scroll, from its first entries, shifts every corner's (u, v). The pair
            // is duplicated to fill both halves of the vector.
            const __m128 scroll = _mm_setr_ps(slot->uscroll[0], slot->vscroll[0], slot->uscroll[0], slot->vscroll[0]);
            for (int k = 0; k < 3; ++k) {
                // Each coords array holds two floats per textured face: u at 2f and v at 2f + 1.
                const float u = arrays->coords[k][2 * f], v = arrays->coords[k][2 * f + 1];
                simd::store(t.texcoords[k], _mm_add_ps(_mm_setr_ps(u, v, u, v), scroll));
            }
            t.texels = slot->texels;
            const texel kind = texelkind(slot->info.kind, alpha != 0);
            const addressing address = addressingof(slot->info.wrapu, slot->info.wrapv);
            // kind ranges over five texel kinds and address over two addressings, the shape
            // makefacesetups fills.
            setups.textured[static_cast<int>(kind)][static_cast<int>(address)](t);
        }
    }

    // The sun term, and in the point-lit members the point lights after it.
    void light(int f, const textureslot* slot, const int (&vertex)[3], uint32_t (&corners)[3]) {
        if constexpr (!pointlights) {
            // Members without point lights leave corners unlit when the facenormals block holds no
            // 16-byte entries.
            if (m.facenormals.count<16>() == 0) return;
        }
        // An unlit texture keeps the unlit colour. A face with no slot is still lit.
        if (slot != nullptr && slot->info.type == textureunlit) return;
        const uint8_t type = arrays->type(f);
        if (type == facesmooth) {
            // Only a normal recomputation can leave them absent here.
            if (arrays->normals == nullptr) return;
            for (int k = 0; k < 3; ++k) {
                const int v = vertex[k];
                const float4* normal = &arrays->normals[v];
                // A shared normal whose w is 0 counts as absent, and the vertex's own normal is
                // used instead.
                if (arrays->sharednormals != nullptr && !(arrays->sharednormals[v].w == 0.0f))
                    normal = &arrays->sharednormals[v];
                corners[k] = sunlitcolour(sun, *normal, corners[k], smoothfactor);
                // The point lights add to the sun-lit colour, at the vertex position and with the
                // same normal the sun term used.
                if constexpr (pointlights)
                    corners[k] = pointlightterm(context, m.locallightpositions, corners[k],
                                                arrays->positions[v].load(), normal->load());
            }
        } else if (type == faceflat) {
            // Flat faces light all three corners with the one face normal and the flat factor.
            if (arrays->facenormals == nullptr) return;
            const float4& normal = arrays->facenormals[f];
            for (int k = 0; k < 3; ++k) {
                corners[k] = sunlitcolour(sun, normal, corners[k], flatfactor);
                if constexpr (pointlights)
                    corners[k] = pointlightterm(context, m.locallightpositions, corners[k],
                                                arrays->positions[vertex[k]].load(), normal.load());
            }
        }
    }

    model& m;
    renderstate& state;
    const rendercontext& context;
    const facesetups& setups;
    // The context's sun and blend as the corner preparation reads them; a
    // Java callback may change them, so every lookup takes them again.
    void takesettings() {
        sun = context.sun();
        blend = {context.heightblendoffset, context.heightblendscale};
    }

    arenaview<facearrays> arrays;
    sunlight sun;
    heightblending blend;
    float smoothfactor, flatfactor;
    trianglerecord t;
};

}  // namespace

template <bool pointlights, bool fog, bool heightblend, buffers b>
void drawfaces(model& m, renderstate& state, const float* transform, const facesetups& setups) {
    const rendercontext& context = *currentcontext;
    // Aligned so the matrix can be read with 16-byte vector loads.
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
            // The dot product with transform entries 1, 5, 9 and 13 gives the transformed y. The
            // explicit grouping fixes the order of the float additions.
            state.blendheights[i] = -(((p.x * transform[1] + p.y * transform[5]) + p.z * transform[9]) + transform[13]);
        }
    }
    // Built only after both arrays are filled, since face() reads screenvertices and blendheights
    // by vertex index.
    faceloopdraw<pointlights, fog, heightblend, b> loop(m, state, context, setups);
    loop.faces();
    // The depth-only members place and look up billboards like the
    // colour-and-depth ones; without a colour buffer their blit draws nothing.
    drawbillboards<b == buffers::colouronly ? buffers::colouronly : buffers::colourdepth>(m, transform);
}

namespace {

struct faceloopmembers {
    template <faceloopmode m>
    static constexpr faceloop member() {
        // Depth-only modes always take the instance with point lights and fog off, so modes that
        // differ only in those two share one function.
        if constexpr (m.b == buffers::depthonly) return &drawfaces<false, false, m.heightblend, buffers::depthonly>;
        else return &drawfaces<m.pointlights, m.fog, m.heightblend, m.b>;
    }
};

// The other families' choosers are not constexpr, so the table is made when
// the library loads.
facesetups makefacesetups(const faceloopmode& m) {
    // Value-initialized, so entries a member never uses stay null. The depth-only table holds only
    // the depth setup.
    facesetups s{};
    if (m.b == buffers::depthonly) {
        s.depth = &drawdepthtriangle;
        return s;
    }
    s.gouraud[0] = choosegouraudtriangle(m.fog, m.heightblend, m.b, alphamode::opaque);
    s.gouraud[1] = choosegouraudtriangle(m.fog, m.heightblend, m.b, alphamode::constalpha);
    // Five texel kinds times two addressings gives the ten textured setups.
    for (int kind = 0; kind < 5; ++kind)
        for (int address = 0; address < 2; ++address)
            s.textured[kind][address] = choosetexturedtriangle(m.fog, m.heightblend, m.b, static_cast<texel>(kind),
                                                               static_cast<addressing>(address));
    return s;
}

}  // namespace

// Built once, at static initialization, from makefacesetups.
const facesetupfamily memberfacesetups{maketable<faceloopmode>(&makefacesetups)};

faceloop choosefaceloop(const faceloopmode& mode) { return choosemember<faceloopmode, faceloopmembers>(mode); }

}  // namespace rastel
