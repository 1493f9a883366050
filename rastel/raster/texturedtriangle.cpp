/*
 * Maps a face's draw modes to one instantiation of drawtexturedtriangle. texturedmode packs fog,
 * height blend, buffers, addressing and texel kind into a mode word. choosemember uses that word
 * to pick the member that texturedmembers::member yields for the same modes. The second overload
 * first turns a texture kind, wrap flags and translucency into a texel kind and addressing.
 */
#include "rastel/raster/texturedtriangle.h"

#include "rastel/raster/membertable.h"
#include "rastel/raster/vertexprep.h"

namespace rastel {

namespace {

// b is colourdepth or colouronly.
struct texturedmode {
    bool fog, heightblend;
    buffers b;
    addressing address;
    // The texel kind has five bits in the word; each other field has two.
    texel kind;
    using word = modeword<texturedmode, modefield<&texturedmode::fog, 2>, modefield<&texturedmode::heightblend, 2>,
                          modefield<&texturedmode::b, 2>, modefield<&texturedmode::address, 2>,
                          modefield<&texturedmode::kind, 5>>;
};

struct texturedmembers {
    template <texturedmode m>
    static constexpr trianglesetup member() {
        // The template arguments run fog, heightblend, b, kind, address, which is not the order
        // the struct declares its fields in.
        return &drawtexturedtriangle<m.fog, m.heightblend, m.b, m.kind, m.address>;
    }
};

}  // namespace

trianglesetup choosetexturedtriangle(bool fog, bool heightblend, buffers b, texel kind, addressing address) {
    // The braces follow field declaration order, so address comes before kind here even though the
    // parameters list kind first.
    return choosemember<texturedmode, texturedmembers>({fog, heightblend, b, address, kind});
}

trianglesetup choosetexturedtriangle(bool fog, bool heightblend, buffers b, int texturekind, bool wrapu, bool wrapv,
                                     bool translucent) {
    // texelkind ignores translucent for per-texel alpha, so those faces reach the same member
    // either way.
    return choosetexturedtriangle(fog, heightblend, b, texelkind(texturekind, translucent), addressingof(wrapu, wrapv));
}

}  // namespace rastel
