/*
 * Picks the untextured Gouraud setup for a mode. The four two-valued fields pack into a word from
 * 0 to 15, which indexes a compile-time table of drawgouraudtriangle instantiations.
 */
#include "rastel/raster/gouraudtriangle.h"

#include "rastel/raster/membertable.h"

namespace rastel {

namespace {

// b is colourdepth or colouronly.
struct gouraudmode {
    bool fog, heightblend;
    buffers b;
    alphamode alpha;
    using word = modeword<gouraudmode, modefield<&gouraudmode::fog, 2>, modefield<&gouraudmode::heightblend, 2>,
                          modefield<&gouraudmode::b, 2>, modefield<&gouraudmode::alpha, 2>>;
};

struct gouraudmembers {
    template <gouraudmode m>
    static constexpr trianglesetup member() {
        return &drawgouraudtriangle<m.fog, m.heightblend, m.b, m.alpha>;
    }
};

}  // namespace

trianglesetup choosegouraudtriangle(bool fog, bool heightblend, buffers b, alphamode alpha) {
    // For example, fog on, no height blend, colouronly and constalpha give 1 + 0 + 1×4 + 1×8 =
    // word 13.
    return choosemember<gouraudmode, gouraudmembers>({fog, heightblend, b, alpha});
}

}  // namespace rastel
