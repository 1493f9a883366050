// Textured triangle setups: drawtexturedtriangle<fog, heightblend, buffers,
// texel, addressing> (80 members). Each prepares a multiply colour and, with
// fog or height blend, an additive secondary colour per vertex, divides the
// texture coordinates by depth once per vertex (u/z, v/z, with the
// reciprocal estimate), and calls one filltexturedspan member per half.
#pragma once
#include "rastel/raster/colourprep.h"
#include "rastel/raster/gouraudtriangle.h"
#include "rastel/raster/texturedspan.h"

namespace rastel {

// Multiply colour M and secondary colour S of each vertex (mixvertex); the
// plain variant multiplies by the record's words and has no S.
template <bool fog, bool heightblend>
struct texturedattributes {
    static constexpr bool withsecondary = fog || heightblend;
    static constexpr uint32_t fields = spancolours | spantexcoords | (withsecondary ? spansecondary : 0u);
    colourattribute multiply, secondary;
    pairattribute quotients;

    explicit texturedattributes(const trianglerecord& t) {
        for (int i = 0; i < 3; ++i) {
            simd::i4 words = simd::load(t.colours[i]);
            simd::f4 c = simd::wordstofloats(words);
            if constexpr (!withsecondary) {
                multiply.start[i] = words;
                multiply.value[i] = c;
            } else {
                vertexmix m = mixvertex<fog, heightblend>(t, i, c);
                multiply.start[i] = simd::floatstowords(m.multiply);
                multiply.value[i] = m.multiply;
                secondary.start[i] = simd::floatstowords(m.secondary);
                secondary.value[i] = m.secondary;
            }
            quotients.value[i] = quotient(t, i, simd::load(t.texcoords[i]));
        }
    }
    // {u/z, v/z} of vertex i's coordinates: the only division by depth on
    // the textured path, by the reciprocal estimate.
    static simd::f4 quotient(const trianglerecord& t, int i, simd::f4 coordinates) {
        float q = simd::reciprocal12(t.vertices[i].lane[2]);
        return _mm_mul_ps(coordinates, simd::splat(q));
    }
    void steps(const triangleorder& o) {
        multiply.steps(o);
        if constexpr (withsecondary) secondary.steps(o);
        quotients.steps(o);
    }
    void upper(spanrecord& s, const triangleorder& o, int64_t skip, simd::i4 longlanes) const {
        multiply.upper(s.colours, s.coloursstep, o, skip, longlanes);
        if constexpr (withsecondary) secondary.upper(s.secondary, s.secondarystep, o, skip, longlanes);
        quotients.upper(s.texcoords, s.texcoordsstep, o, skip, longlanes);
    }
    void lower(spanrecord& s, const triangleorder& o, int64_t skip, simd::i4 restartlanes) const {
        lowerhalf& l = s.lower;
        multiply.lower(l.colours, l.coloursstep, s.coloursstep, o, skip, restartlanes);
        if constexpr (withsecondary) secondary.lower(l.secondary, l.secondarystep, s.secondarystep, o, skip, restartlanes);
        quotients.lower(l.texcoords, l.texcoordsstep, s.texcoordsstep, o, skip, restartlanes);
    }
};

// Which filler a member calls: no depth without a depth buffer; with one,
// texel-alpha faces of the height-blend groups test without writing, every
// other face writes the depth of what it draws.
constexpr depthmode texturedspandepth(bool heightblend, buffers b, texel kind) {
    if (b != buffers::colourdepth) return depthmode::colouronly;
    return kind == texel::texelalpha && heightblend ? depthmode::depthtest : depthmode::depthwrite;
}

template <bool fog, bool heightblend, buffers b, texel kind, addressing address>
void drawtexturedtriangle(const trianglerecord& t) {
    static_assert(b != buffers::depthonly, "depth-only triangles use drawdepthtriangle");
    constexpr bool secondary = fog || heightblend;
    spanrecord s;
    s.texels = t.texels;
    if constexpr (kind == texel::constalpha || kind == texel::colourkeyconstalpha) s.constalpha = t.constalpha;
    texturedattributes<fog, heightblend> extra(t);
    const triangleorder o = ordertriangle(t);
    extra.steps(o);
    setupframe<filltexturedspan<texturedspandepth(heightblend, b, kind), kind, address, secondary>>(t, s, extra, o);
}

// The member for a combination of modes, from a table built once; b is
// colourdepth or colouronly.
trianglesetup choosetexturedtriangle(bool fog, bool heightblend, buffers b, texel kind, addressing address);

// The member a face needs: the texel kind from the texture's kind (0 opaque,
// 1 colour key, 2 per-texel alpha) and the face's translucency (a constant
// alpha in trianglerecord::constalpha), wrap when either wrap flag is set.
trianglesetup choosetexturedtriangle(bool fog, bool heightblend, buffers b, int texturekind, bool wrapu, bool wrapv,
                                     bool translucent);

}  // namespace rastel
