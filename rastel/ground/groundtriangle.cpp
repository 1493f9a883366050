/*
 * Picks the triangle setup for a ground draw mode from a table that choosemember builds over the
 * combinations of groundmode's fields, each entry given by groundmembers::member at compile time.
 */
#include "rastel/ground/groundtriangle.h"

#include "rastel/raster/membertable.h"

namespace rastel {

namespace {

struct groundmode {
    mapping map;
    bool fog, heightblend, shadow;
    alphamode alpha;
    using word = modeword<groundmode, modefield<&groundmode::map, 4>, modefield<&groundmode::fog, 2>,
                          modefield<&groundmode::heightblend, 2>, modefield<&groundmode::shadow, 2>,
                          modefield<&groundmode::alpha, 2>>;
};

constexpr bool hasconstalpha(mapping map, bool heightblend) {
    return (map == mapping::single || map == mapping::singlescaled) && !heightblend;
}

struct groundmembers {
    template <groundmode m>
    static constexpr trianglesetup member() {
        // Constant alpha is kept only for the one-texture mappings without height blend; every
        // other combination folds to opaque, so translucent is ignored there and
        // drawgroundtriangle's static_assert holds.
        constexpr alphamode alpha = hasconstalpha(m.map, m.heightblend) ? m.alpha : alphamode::opaque;
        // This case takes the plain textured setup, as drawgroundtriangle does.
        if constexpr (m.map == mapping::single && !m.shadow && alpha == alphamode::opaque)
            return &drawtexturedtriangle<m.fog, m.heightblend, buffers::colourdepth, texel::opaque, addressing::wrap>;
        else
            return &drawgroundtriangle<m.map, m.fog, m.heightblend, m.shadow, alpha>;
    }
};

}  // namespace

trianglesetup choosegroundtriangle(mapping map, bool fog, bool heightblend, bool shadowmap, bool translucent) {
    return choosemember<groundmode, groundmembers>(
        {map, fog, heightblend, shadowmap, translucent ? alphamode::constalpha : alphamode::opaque});
}

}  // namespace rastel
