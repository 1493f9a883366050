// Tile draw tests: spies in place of the setups of every tile-triangle
// member, each keeping the records it is handed and which entry took them,
// and a render state over the tile fixture's context.
#pragma once
#include <new>
#include <utility>
#include <vector>

#include "platform/support/aligned.h"
#include "rastel/canvas/renderstate.h"
#include "rastel/canvas/viewport.h"
#include "rastel/ground/tiletriangle.h"
#include "rastel/raster/rendertarget.h"
#include "tilefixture.h"

namespace groundtest {

struct capture {
    rastel::tilekind kind;
    bool heightblend;
    bool gouraud;
    bool fog, shadow, translucent;
    rastel::trianglerecord record;
};

inline std::vector<capture> captured;

// Entry `slot` of the table of member m: the textured entries
// fog * 4 + shadow * 2 + translucent, then Gouraud 8 + fog.
template <rastel::tilemode m, int slot>
void spy(const rastel::trianglerecord& t) {
    const bool gouraud = slot >= 8;
    captured.push_back({m.kind, m.heightblend, gouraud, gouraud ? slot == 9 : (slot & 4) != 0,
                        !gouraud && (slot & 2) != 0, !gouraud && (slot & 1) != 0, t});
}

struct spymembers {
    template <rastel::tilemode m, int... slots>
    static constexpr rastel::tilesetups spies(std::integer_sequence<int, slots...>) {
        const rastel::trianglesetup entries[] = {&spy<m, slots>...};
        rastel::tilesetups s{};
        for (int fog = 0; fog < 2; ++fog) {
            s.gouraud[fog] = entries[8 + fog];
            for (int shadow = 0; shadow < 2; ++shadow)
                for (int translucent = 0; translucent < 2; ++translucent)
                    s.textured[fog][shadow][translucent] = entries[fog * 4 + shadow * 2 + translucent];
        }
        return s;
    }
    template <rastel::tilemode m>
    static constexpr rastel::tilesetups member() {
        return spies<m>(std::make_integer_sequence<int, 10>{});
    }
};

inline constexpr rastel::tilesetupfamily spyfamily{rastel::membertable<rastel::tilemode, spymembers>};

// Clears the captures before and after; given a render state, hands its tile
// draws the spies while it lives.
class spytables {
public:
    spytables() { captured.clear(); }
    explicit spytables(rastel::renderstate* s) : state(s) {
        captured.clear();
        s->groundsetups = &spyfamily;
    }
    ~spytables() {
        if (state != nullptr) state->groundsetups = nullptr;
        captured.clear();
    }
    spytables(const spytables&) = delete;
    spytables& operator=(const spytables&) = delete;

private:
    rastel::renderstate* state = nullptr;
};

// A tile fixture with a render state of its context, a 64 x 64 viewport
// (depth 0 to 1), the sun along +x in white, and the process-wide values the
// tile draw reads set to known values.
class tiledrawfixture : public tilefixture {
protected:
    void SetUp() override {
        tilefixture::SetUp();
        void* storage = platform::alignedalloc(sizeof(rastel::renderstate), alignof(rastel::renderstate));
        state = new (storage) rastel::renderstate(textures->context);
        rastel::setviewport({0, 0, 64, 64, 0.0f, 1.0f});
        rastel::fogstart = 0.5f;
        rastel::fogscale = 2.0f;
        rastel::fardistance = 0.0f;
        rastel::heightblendcolourvector = rastel::float4(7.0f, 7.0f, 7.0f, 7.0f);
        rastel::rendercontext& c = *textures->context;
        c.sundirection[0] = 1.0f;
        for (uint8_t& s : c.suncolour) s = 255;
    }
    void TearDown() override {
        state->~renderstate();
        platform::alignedfree(state);
        rastel::currentcolourbuffer = nullptr;
        rastel::currentdepthbuffer = nullptr;
        rastel::setviewport({0, 0, 0, 0, 0.0f, 0.0f});
        tilefixture::TearDown();
    }

    rastel::rendercontext& context() { return *textures->context; }

    rastel::renderstate* state = nullptr;
};

}  // namespace groundtest
