// Ground triangle setups: drawgroundtriangle<mapping, fog, heightblend,
// shadow, alpha> (40 members). The textured setup's colours, secondary
// colours and u/z, v/z, plus the texture weights of the three-texture kinds
// (full weight for vertex i's own texture, interpolated in screen space and
// not divided by depth), the scale folded into the vertices of singlescaled
// without shadow map, and the copies the ground's span fillers read.
#pragma once
#include "rastel/ground/groundmodes.h"
#include "rastel/ground/groundspan.h"
#include "rastel/raster/texturedtriangle.h"

namespace rastel {

// Texture weights {w0, w1, w0, w1} at the record's vertex 0, 1, 2.
alignas(16) inline constexpr f32x4 vertexweights[3] = {
    {{65535.0f, 0.0f, 65535.0f, 0.0f}}, {{0.0f, 65535.0f, 0.0f, 65535.0f}}, {{0.0f, 0.0f, 0.0f, 0.0f}}};

template <mapping map, bool fog, bool heightblend, bool shadow>
struct groundattributes : texturedattributes<fog, heightblend> {
    using base = texturedattributes<fog, heightblend>;
    static constexpr bool three = map == mapping::triple || map == mapping::triplescaled;
    // The scale acts per vertex only where no shadow map needs the unscaled
    // coordinate.
    static constexpr bool foldscale = map == mapping::singlescaled && !shadow;
    static constexpr uint32_t fields = base::fields | (three ? spanweights : 0u);

    pairattribute weights;

    explicit groundattributes(const trianglerecord& t) : base(t) {
        for (int i = 0; i < 3; ++i) {
            if constexpr (foldscale)
                this->quotients.value[i] =
                    base::quotient(t, i, _mm_mul_ps(simd::load(t.texcoords[i]), simd::load(t.mapscales[0])));
            if constexpr (three) weights.value[i] = simd::load(vertexweights[i]);
        }
    }
    void steps(const triangleorder& o) {
        base::steps(o);
        if constexpr (three) weights.steps(o);
    }
    void upper(spanrecord& s, const triangleorder& o, int64_t skip, simd::i4 longlanes) const {
        base::upper(s, o, skip, longlanes);
        if constexpr (three) weights.upper(s.weights, s.weightsstep, o, skip, longlanes);
    }
    void lower(spanrecord& s, const triangleorder& o, int64_t skip, simd::i4 restartlanes) const {
        base::lower(s, o, skip, restartlanes);
        if constexpr (three) weights.lower(s.lower.weights, s.lower.weightsstep, s.weightsstep, o, skip, restartlanes);
    }
};

// The setup with its span filler as a parameter (tests pass a spy).
template <mapping map, bool fog, bool heightblend, bool shadow, alphamode alpha, void (*filler)(spanrecord&)>
inline void groundsetup(const trianglerecord& t) {
    using attributes = groundattributes<map, fog, heightblend, shadow>;
    spanrecord s;
    s.texels = t.texels;
    if constexpr (attributes::three) {
        s.texels2 = t.texels2;
        s.texels3 = t.texels3;
    }
    if constexpr (alpha == alphamode::constalpha) s.constalpha = t.constalpha;
    if constexpr (shadow) {
        s.shadowmap = t.shadowmap;
        s.shadowmapping = t.shadowmapping;
    }
    if constexpr (map == mapping::singlescaled) {
        if constexpr (shadow) s.mapscales[0] = t.mapscales[0];
        s.mapoffsets[0] = t.mapoffsets[0];
    }
    if constexpr (map == mapping::triplescaled)
        for (int i = 0; i < 3; ++i) {
            s.mapscales[i] = t.mapscales[i];
            s.mapoffsets[i] = t.mapoffsets[i];
        }
    attributes extra(t);
    const triangleorder o = ordertriangle(t);
    extra.steps(o);
    setupframe<filler>(t, s, extra, o);
}

// One texture, no shadow map, opaque: the rasteriser's textured member
// itself; every other member fills through its ground span filler.
template <mapping map, bool fog, bool heightblend, bool shadow, alphamode alpha>
void drawgroundtriangle(const trianglerecord& t) {
    static_assert(alpha == alphamode::opaque || ((map == mapping::single || map == mapping::singlescaled) && !heightblend),
                  "constant alpha only for the one-texture mappings without height blend");
    if constexpr (map == mapping::single && !shadow && alpha == alphamode::opaque)
        drawtexturedtriangle<fog, heightblend, buffers::colourdepth, texel::opaque, addressing::wrap>(t);
    else
        groundsetup<map, fog, heightblend, shadow, alpha, &fillgroundspan<map, fog || heightblend, shadow, alpha>>(t);
}

// The member for a combination of modes, from a table built once. Constant
// alpha exists for single and singlescaled without height blend; for any
// other combination `translucent` is ignored and the opaque member returned.
trianglesetup choosegroundtriangle(mapping map, bool fog, bool heightblend, bool shadowmap, bool translucent);

}  // namespace rastel
